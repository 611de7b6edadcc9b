#include "my_frame.h"

#include "core/command_line.h"
#include "core/state_folder.h"
#include "deffile/definition_check.h"
#include "deffile/definition_files.h"
#include "deffile/definition_format.h"
#include "deffile/definition_merge.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "core/texts.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <cstring>
#include <sys/stat.h>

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
    // As root with a user's HOME the list is the user's, and GTK would
    // write it as root: it is left alone.
    if (BelongsToAnotherAccount(g_get_user_data_dir()))
        return;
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
    // Titled, so that the window manager and a screen reader can name it.
    wxFileDialog dialog(this, _("Open zelset file"), folder, "", ZelsetWildcard(), wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK)
        return;
    OpenDefinitionFile(ChosenFilePath(dialog));
}

void MyFrame::OpenNamedFile(const wxString& path)
{
    const wxScopedCharBuffer narrow = path.fn_str();
    if (MayLoseChanges(false, ShowsFile(std::string(narrow.data(), narrow.length()))))
        OpenDefinitionFile(path);
}

bool MyFrame::ShowsFile(const std::string& path) const
{
    const wxScopedCharBuffer shown = ObservationSettings.currentPath.fn_str();
    if (shown.length() == 0)
        return false;
    if (path == shown.data())
        return true;
    struct stat a, b;
    return stat(path.c_str(), &a) == 0 && stat(shown.data(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

void MyFrame::RememberOnDisk(const char* path, const FileContent& content, bool saved)
{
    onDisk.known = true;
    onDisk.saved = saved;
    onDisk.path = path;
    onDisk.content = content;
    lastSeen = content;
    struct stat st;
    const bool found = stat(path, &st) == 0;
    onDisk.device = found ? st.st_dev : 0;
    onDisk.inode = found ? st.st_ino : 0;
}

MyFrame::ChangeAnswer MyFrame::AskAboutChange(const FileContent& found)
{
    const wxString name = wxFileName(ObservationSettings.currentPath).GetFullName();
    const bool wasThere = onDisk.content.kind != FileContent::Kind::Nothing;
    const wxString since = !wasThere      ? "since this window took its name."
                           : onDisk.saved ? "since it was last saved here."
                                          : "since it was opened here.";
    wxMessageDialog box(this, CurlyQuoted(name) + " has changed on disk " + since, "File Changed on Disk",
                        wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    // With nothing there before, every value there is new.
    ObservationRecord base;
    const bool knowsBase = wasThere && BaseSetUp(base);
    const std::string there =
        found.kind == FileContent::Kind::Bytes ? found.bytes : std::string(LargestDefinitionFile + 1, ' ');
    box.SetExtendedMessage("If you save, the changes made there will be lost.\n" +
                           ChangedOnDiskText(there, knowsBase ? &base : nullptr, ObservationSettings,
                                             onDisk.saved ? "when last saved here"
                                                          : "when opened here"));
    box.SetYesNoCancelLabels("Save &Anyway", "&Merge", "&Cancel");
    switch (box.ShowModal())
    {
    case wxID_YES:
        return SaveOverChange;
    case wxID_NO:
        return MergeChange;
    default:
        return KeepChange;
    }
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

bool MyFrame::MayLoseChanges(bool closing, bool again)
{
    if (!HasUnsavedChanges())
        return true;
    const wxString name = wxFileName(ObservationSettings.currentPath).GetFullName();
    const wxString before = closing ? "before closing?"
                            : again ? "before opening it again?"
                                    : "before opening another file?";
    const wxString question = name.empty()
                                  ? "Save the set-up " + before
                                  : "Save changes to " + CurlyQuoted(name) + " " + before;
    wxMessageDialog box(this, question, "Unsaved Changes",
                        wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_WARNING);
    // Said again here while no copy is kept: a crash now would lose them.
    box.SetExtendedMessage("If you don't save, your changes will be lost." +
                           (CopyFailureText().empty() ? wxString()
                                                      : "\nThey are not kept safe meanwhile: " +
                                                            CopyFailureText() + "."));
    box.SetYesNoCancelLabels("&Save", closing ? "Close &without Saving" : "Open &without Saving",
                             "&Cancel");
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
    // What the bar said was of the file shown until now.
    HideDiskBar();
    ObservationSettings.currentPath = path;
    ShowPath(ObservationSettings.currentPath);

    // The toolkit's file-name conversion gives back the name's own bytes.
    const wxScopedCharBuffer narrow = ObservationSettings.currentPath.fn_str();
    std::vector<FileProblem> changes;
    ReadReport why;
    if (ReadDefinition(narrow.data(), &changes, &why) != 0)
    {
        ShowFileError(this, "Error reading zelset file %s", wxICON_EXCLAMATION,
                      DescribeReadProblem(why.problem));
        // Whatever is there is not ours: the next Save must ask before
        // writing over it.
        if (SomethingExistsAt(narrow.data()))
            ObservationSettings.currentPath.clear();
        else
        {
            // Nothing there yet: a file that appears later is a change there.
            RememberOnDisk(narrow.data(), FileContent::None(), false);
            WatchShownFile();
        }
        return;
    }
    MarkSaved();
    WatchShownFile();
    AddToRecentFiles(path);
    // A first form of a backup cut short goes; the file was not touched.
    const std::vector<FileProblem> backups = LeftBackupProblems(narrow.data(), nullptr, true);
    const bool saveChanges = !changes.empty();
    changes.insert(changes.end(), backups.begin(), backups.end());
    if (changes.empty())
        return;
    const wxString first = saveChanges ? "Saving will change zelset file %s"
                                       : "An interrupted save of zelset file %s left a backup";
    wxMessageDialog box(this, wxString::Format(first, path), "File Warning", wxOK | wxICON_WARNING);
    box.SetExtendedMessage(ChangesText(changes));
    box.ShowModal();
}

// Writes the form to currentPath, or says why it could not.
bool MyFrame::SaveTo(long failureIcon)
{
    const wxScopedCharBuffer path = ObservationSettings.currentPath.fn_str();
    SaveReport saving;
    const WriteReport& why = saving.write;
    // Compared with what this window last read or wrote there: a change
    // made elsewhere meanwhile is not written over without asking.
    FileContent expected;
    const bool compare = onDisk.known && onDisk.path == path.data();
    if (compare)
        expected = onDisk.content;
    int failed = WriteDefinition(path.data(), &saving, compare ? &expected : nullptr);
    while (failed != 0 && why.problem == WriteProblem::ChangedOnDisk)
    {
        const FileContent found = why.foundContent;
        switch (AskAboutChange(found))
        {
        case KeepChange:
            return false;
        case MergeChange:
            // Nothing is written: the merge is seen before it is saved.
            MergeWith(found);
            return false;
        case SaveOverChange:
            break;
        }
        // What the question showed; anything newer asks again.
        expected = found;
        failed = WriteDefinition(path.data(), &saving, &expected);
    }
    if (failed == 0)
    {
        if (!saving.incomplete)
            AddToRecentFiles(ObservationSettings.currentPath);
        if (why.outcome == WriteOutcome::SavedNotPermanent)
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
        else if (why.backupLeft != 0)
        {
            const wxString backup(why.backup.c_str(), *wxConvFileName);
            wxMessageDialog box(this, "The set-up was saved, but its backup could not be removed",
                                "File Warning", wxOK | wxICON_WARNING);
            box.SetExtendedMessage(backup + " is left: " + wxString(std::strerror(why.backupLeft)) +
                                   ". It holds the text the file had before this save; zelvane "
                                   "will name it when the file is opened again.");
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
    // Refused before a name is asked for, which would be asked in vain.
    const std::vector<FormInput> missing = MissingInputs(ObservationSettings);
    if (!missing.empty())
    {
        MarkMissing(missing);
        ShowMissingValuesMessage();
        return;
    }
    wxFileDialog dialog(this, _("Save zelset file"), "", "", ZelsetWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK)
        return;
    ObservationSettings.currentPath = ChosenFilePath(dialog);
    if (SaveTo(failureIcon))
        ShowPath(ObservationSettings.currentPath);
    WatchShownFile();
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
    wxMessageDialog box(this, "This is the Mac OS X version of zelvane 27Feb14", "About zelvane",
                        wxOK | wxICON_INFORMATION);
    // Which release this is, as --version says it.
    box.SetExtendedMessage(wxString("zelvane ") + ProgramVersion());
    box.ShowModal();
}
