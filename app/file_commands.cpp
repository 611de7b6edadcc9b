#include "my_frame.h"

#include "deffile/definition_files.h"
#include "form/observation_settings.h"

#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace
{
wxString ZelsetWildcard()
{
    return wxGetTranslation("zelset files (*.zelset)|*.zelset");
}

void ShowFileError(wxWindow* parent, const char* format, long icon)
{
    wxString text;
    text.Printf(format, ObservationSettings.currentPath);
    wxMessageBox(text, "File Error", wxOK | icon, parent);
}
} // namespace

void MyFrame::OnOpen(wxCommandEvent& WXUNUSED(event))
{
    wxFileDialog dialog(this, "", "", "", ZelsetWildcard(), wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK)
        return;
    OpenDefinitionFile(dialog.GetPath());
}

void MyFrame::OpenDefinitionFile(const wxString& path)
{
    ObservationSettings.currentPath = path;
    SetStatusText(ObservationSettings.currentPath);

    const wxScopedCharBuffer narrow = ObservationSettings.currentPath.mb_str(wxConvLibc);
    if (ReadDefinition(narrow.data()) != 0)
    {
        ShowFileError(this, "Error reading zelset file %s", wxICON_EXCLAMATION);
        // Whatever is there is not ours: the next Save must ask before
        // writing over it.
        if (SomethingExistsAt(narrow.data()))
            ObservationSettings.currentPath.clear();
    }
}

void MyFrame::SaveWithDialog(long failureIcon)
{
    wxFileDialog dialog(this, "", "", "", ZelsetWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK)
        return;
    ObservationSettings.currentPath = dialog.GetPath();
    const wxScopedCharBuffer path = ObservationSettings.currentPath.mb_str(wxConvLibc);
    if (WriteDefinition(path.data()) != 0)
        ShowFileError(this, "Error writing zelset file %s", failureIcon);
    else
        SetStatusText(ObservationSettings.currentPath);
}

void MyFrame::OnSaveAs(wxCommandEvent& WXUNUSED(event))
{
    SaveWithDialog(wxICON_INFORMATION);
}

void MyFrame::OnSave(wxCommandEvent& WXUNUSED(event))
{
    if (ObservationSettings.currentPath.empty())
    {
        SaveWithDialog(wxICON_EXCLAMATION);
        return;
    }
    const wxScopedCharBuffer path = ObservationSettings.currentPath.mb_str(wxConvLibc);
    if (WriteDefinition(path.data()) != 0)
        ShowFileError(this, "Error writing zelset file %s", wxICON_EXCLAMATION);
}

void MyFrame::OnAbout(wxCommandEvent& WXUNUSED(event))
{
    wxMessageBox("This is the Mac OS X version of zelvane 27Feb14", "About zelvane",
                 wxOK | wxICON_INFORMATION, this);
}
