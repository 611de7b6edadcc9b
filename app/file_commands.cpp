#include "my_frame.h"

#include "deffile/definition_check.h"
#include "deffile/definition_files.h"
#include "deffile/definition_format.h"
#include "form/observation_settings.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
wxString ZelsetWildcard()
{
    return wxGetTranslation("zelset files (*.zelset)|*.zelset");
}

// The usual text, and under it the reason in plain words.
void ShowFileError(wxWindow* parent, const char* format, long icon, const wxString& reason)
{
    wxString text;
    text.Printf(format, ObservationSettings.currentPath);
    wxMessageDialog box(parent, text, "File Error", wxOK | icon);
    box.SetExtendedMessage(reason);
    box.ShowModal();
}

// The desktop's list of recently used files, which the file chooser's
// "Recent" place and the desktop's own lists offer.
void AddToRecentFiles(const wxString& path)
{
#ifdef __WXGTK3__
    const wxScopedCharBuffer narrow = path.fn_str();
    gchar* uri = g_filename_to_uri(narrow.data(), nullptr, nullptr);
    if (!uri)
        return;
    GtkRecentData data = {};
    data.mime_type = const_cast<gchar*>("text/x-zelset");
    data.app_name = const_cast<gchar*>("zelvane");
    data.app_exec = const_cast<gchar*>("zelvane %f");
    gtk_recent_manager_add_full(gtk_recent_manager_get_default(), uri, &data);
    g_free(uri);
#else
    (void)path;
#endif
}
} // namespace

wxString ChosenFilePath(const wxFileDialog& dialog)
{
    wxString path = dialog.GetPath();
#ifdef __WXGTK3__
    if (path.empty())
    {
        if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog.GetHandle())))
        {
            path = wxString(name, *wxConvFileName);
            g_free(name);
        }
    }
#endif
    return path;
}

// Asked before the chooser comes up, so that a chooser cancelled then
// changes nothing. It starts in the current file's folder.
void MyFrame::OnOpen(wxCommandEvent& WXUNUSED(event))
{
    if (!MayLoseChanges(false))
        return;
    const wxString folder = wxPathOnly(ObservationSettings.currentPath);
    wxFileDialog dialog(this, "", folder, "", ZelsetWildcard(), wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK)
        return;
    OpenDefinitionFile(ChosenFilePath(dialog));
}

void MyFrame::OpenNamedFile(const wxString& path)
{
    if (MayLoseChanges(false))
        OpenDefinitionFile(path);
}

void MyFrame::OpenDroppedFiles(const wxArrayString& paths)
{
    wxString refusal;
    if (paths.size() != 1)
        refusal = wxString::Format("%zu files were dropped; drop one zelset file to open it.",
                                   paths.size());
    else if (wxDirExists(paths[0]))
        refusal = wxString::Format("%s is a folder; drop one zelset file to open it.", paths[0]);
    if (refusal.empty())
    {
        OpenNamedFile(paths[0]);
        return;
    }
    wxMessageDialog box(this, "Only one zelset file can be opened at a time", "Cannot Open",
                        wxOK | wxICON_INFORMATION);
    box.SetExtendedMessage(refusal);
    box.ShowModal();
}

bool MyFrame::MayLoseChanges(bool closing)
{
    if (!HasUnsavedChanges())
        return true;
    const wxString name = wxFileName(ObservationSettings.currentPath).GetFullName();
    const wxString before = closing ? "before closing?" : "before opening another file?";
    const wxString question = name.empty()
                                  ? "Save the set-up " + before
                                  : wxString::FromUTF8("Save changes to \u201c") + name +
                                        wxString::FromUTF8("\u201d ") + before;
    wxMessageDialog box(this, question, "Unsaved Changes",
                        wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_WARNING);
    box.SetExtendedMessage("If you don't save, your changes will be lost.");
    box.SetYesNoCancelLabels("Save", closing ? "Close without Saving" : "Open without Saving",
                             "Cancel");
    switch (box.ShowModal())
    {
    case wxID_YES:
        // Exactly Ctrl+S; only a save that went through lets the close or
        // the Open go on.
        Save();
        return !HasUnsavedChanges();
    case wxID_NO:
        return true;
    default:
        return false;
    }
}

void MyFrame::OpenDefinitionFile(const wxString& path)
{
    ObservationSettings.currentPath = path;
    SetStatusText(ObservationSettings.currentPath);

    // The toolkit's file-name conversion gives back the name's own bytes.
    const wxScopedCharBuffer narrow = ObservationSettings.currentPath.fn_str();
    std::vector<FileProblem> changes;
    ReadProblem why = ReadProblem::None;
    if (ReadDefinition(narrow.data(), &changes, &why) != 0)
    {
        ShowFileError(this, "Error reading zelset file %s", wxICON_EXCLAMATION,
                      DescribeReadProblem(why));
        // Whatever is there is not ours: the next Save must ask before
        // writing over it.
        if (SomethingExistsAt(narrow.data()))
            ObservationSettings.currentPath.clear();
        return;
    }
    MarkSaved();
    AddToRecentFiles(path);
    const std::vector<FileProblem> backups = LeftBackupProblems(narrow.data());
    changes.insert(changes.end(), backups.begin(), backups.end());
    if (changes.empty())
        return;
    wxMessageDialog box(this, wxString::Format("Saving will change zelset file %s", path),
                        "File Warning", wxOK | wxICON_WARNING);
    box.SetExtendedMessage(ChangesText(changes));
    box.ShowModal();
}

// Writes the form to currentPath, or says why it could not.
bool MyFrame::SaveTo(long failureIcon)
{
    const wxScopedCharBuffer path = ObservationSettings.currentPath.fn_str();
    WriteReport why;
    bool written = false;
    if (WriteDefinition(path.data(), &why, &written) == 0)
    {
        if (written)
            AddToRecentFiles(ObservationSettings.currentPath);
        if (written && why.savedNotPermanent)
        {
            // Not a save that left the old file: the new text is in it.
            wxMessageDialog box(this,
                                "The set-up was saved, but the disk reported an error while making "
                                "it permanent: " +
                                    wxString(DescribeWriteProblem(why.problem)),
                                "File Error", wxOK | wxICON_WARNING);
            if (!why.backup.empty())
                box.SetExtendedMessage("The previous text is kept in " +
                                       wxString(why.backup.c_str(), *wxConvFileName) + ".");
            box.ShowModal();
        }
        return true;
    }
    ShowFileError(this, "Error writing zelset file %s", failureIcon,
                  wxString(DescribeWriteReport(why).c_str(), *wxConvFileName));
    return false;
}

void MyFrame::SaveWithDialog(long failureIcon)
{
    wxFileDialog dialog(this, "", "", "", ZelsetWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK)
        return;
    ObservationSettings.currentPath = ChosenFilePath(dialog);
    if (SaveTo(failureIcon))
        SetStatusText(ObservationSettings.currentPath);
}

void MyFrame::OnSaveAs(wxCommandEvent& WXUNUSED(event))
{
    SaveWithDialog(wxICON_INFORMATION);
}

void MyFrame::OnSave(wxCommandEvent& WXUNUSED(event))
{
    Save();
}

void MyFrame::Save()
{
    if (ObservationSettings.currentPath.empty())
        SaveWithDialog(wxICON_EXCLAMATION);
    else
        SaveTo(wxICON_EXCLAMATION);
}

void MyFrame::OnAbout(wxCommandEvent& WXUNUSED(event))
{
    wxMessageBox("This is the Mac OS X version of zelvane 27Feb14", "About zelvane",
                 wxOK | wxICON_INFORMATION, this);
}
