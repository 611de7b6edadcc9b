#include "my_frame.h"

#include "deffile/definition_check.h"
#include "deffile/definition_files.h"
#include "form/observation_settings.h"

#include <wx/filedlg.h>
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
void ShowFileError(wxWindow* parent, const char* format, long icon, const char* reason)
{
    wxString text;
    text.Printf(format, ObservationSettings.currentPath);
    wxMessageDialog box(parent, text, "File Error", wxOK | icon);
    box.SetExtendedMessage(reason);
    box.ShowModal();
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

void MyFrame::OnOpen(wxCommandEvent& WXUNUSED(event))
{
    wxFileDialog dialog(this, "", "", "", ZelsetWildcard(), wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK)
        return;
    OpenDefinitionFile(ChosenFilePath(dialog));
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
    WriteProblem why = WriteProblem::None;
    if (WriteDefinition(path.data(), &why) == 0)
        return true;
    ShowFileError(this, "Error writing zelset file %s", failureIcon, DescribeWriteProblem(why));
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
