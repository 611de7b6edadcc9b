// File > New, the templates to start from, Save as Template and Open Recent.
#include "my_frame.h"

#include "message_box.h"
#include "recent_files.h"

#include "core/state_folder.h"
#include "core/templates.h"
#include "core/texts.h"
#include "deffile/definition_check.h"
#include "deffile/definition_files.h"
#include "deffile/definition_format.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/textdlg.h>

#include <cstring>
#include <sys/stat.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
// A file's name as a menu shows it: every "&" its own, no tab to start an
// accelerator.
wxString MenuText(const std::string& bytes)
{
    wxString text = FileNameText(bytes);
    text.Replace("&", "&&");
    text.Replace("\t", " ");
    return text;
}

void EmptyMenu(wxMenu* menu)
{
    while (menu->GetMenuItemCount() > 0)
        menu->Destroy(menu->FindItemByPosition(0));
}

// The item's tooltip says where the file lies; its help text, which the
// status bar shows, too.
void GiveTooltip(wxMenuItem* item, const wxString& text)
{
#ifdef __WXGTK3__
    if (GtkWidget* widget = item->GetMenuItem())
        gtk_widget_set_tooltip_text(widget, text.utf8_str().data());
#else
    (void)item;
    (void)text;
#endif
}
} // namespace

void ShowReadError(wxWindow* parent, const wxString& path, const wxString& reason)
{
    ShowMessageBox(parent, wxString::Format(_("Error reading zelset file %s"), path), _("File Error"),
                   wxOK | wxICON_EXCLAMATION, reason);
}

void MyFrame::OnNew(wxCommandEvent& WXUNUSED(event))
{
    if (!MayLoseChanges(false))
        return;
    HideDiskBar();
    ShowSettings(ObservationRecord());
    StartHistory();
    for (int i = 0; i < FormInputCount; ++i)
        ForgetMarks(FormInput(i));
    RefreshMarks();
    NameNoFile();
}

// The form names no file, as at start: the watch of the file shown until
// now stops, and the copy of unsaved work is an untitled window's.
void MyFrame::NameNoFile()
{
    ObservationSettings.currentPath.clear();
    document.Forget();
    watch.Forget();
    WatchShownFile();
    ShowPath(wxString());
    // Unsaved exactly while it holds something: an empty form asks nothing.
    document.MarkSaved(FormatDefinition(ObservationRecord()));
    KeepCopyNow();
    UpdateTitle();
}

// As Open reads a file, warnings and all; then the form names no file, so
// that a Save asks where to write and never writes over the template.
void MyFrame::TakeTemplate(const wxString& path)
{
    if (!MayLoseChanges(false))
        return;
    const wxScopedCharBuffer narrow = path.fn_str();
    std::vector<FileProblem> changes;
    ReadReport why;
    if (ReadDefinition(narrow.data(), &changes, &why) != 0)
    {
        ShowReadError(this, path, DescribeReadProblem(why.problem));
        return;
    }
    HideDiskBar();
    NameNoFile();
    const ReadWarning warning = WarningAfterRead(changes, {}, path, WarningPlace::MessageBox);
    if (!warning.lines.empty())
        ShowMessageBox(this, warning.heading, _("File Warning"), wxOK | wxICON_WARNING, warning.lines);
}

void MyFrame::OnTemplateChosen(wxCommandEvent& event)
{
    const std::size_t index = std::size_t(event.GetId() - ID_TEMPLATE_FIRST);
    if (index < templatePaths.size())
        TakeTemplate(FileNameText(templatePaths[index]));
}

// Written as Save writes, into the user's own folder, which is made for the
// user alone where it is missing; nothing of the form's own file changes.
void MyFrame::OnSaveAsTemplate(wxCommandEvent& WXUNUSED(event))
{
    const std::vector<FormInput> missing = MissingInputs(ObservationSettings);
    if (!missing.empty())
    {
        MarkMissing(missing);
        ShowMissingValuesMessage();
        return;
    }
    wxString name;
    std::string path;
    const std::string folder = UserTemplateFolder();
    for (;;)
    {
        wxTextEntryDialog dialog(this, _("Name of the template:"), _("Save as Template"), name);
        if (dialog.ShowModal() != wxID_OK)
            return;
        name = dialog.GetValue();
        name.Trim(true).Trim(false);
        const wxScopedCharBuffer narrow = name.fn_str();
        const std::string bytes(narrow.data(), narrow.length());
        if (!TemplateNameAllowed(bytes))
        {
            ShowMessageBox(this, _("The template was not saved"), _("Save as Template"),
                           wxOK | wxICON_INFORMATION,
                           _("A template's name cannot be empty, start with “.” or hold “/”."));
            continue;
        }
        path = folder + "/" + bytes + ".zelset";
        struct stat st;
        if (folder.empty() || lstat(path.c_str(), &st) != 0)
            break;
        // TRANSLATORS: %s is the template's name in quotation marks.
        if (ShowMessageBox(this, wxString::Format(_("Replace the template %s?"), CurlyQuoted(name)),
                           _("Save as Template"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING,
                           _("A template of that name exists; its set-up will be replaced by the form's."),
                           {_("&Replace"), _("&Cancel")}) == wxID_YES)
            break;
    }
    wxString reason;
    std::string why;
    int error = 0;
    if (folder.empty())
        reason = _("neither XDG_DATA_HOME nor HOME is set to an absolute path");
    else if (!TrustedStateFolder(folder, true, why, error))
        // Its own words are of the state folder: the templates' is named.
        reason = error != 0 ? wxString(std::strerror(error))
                            : wxString::Format(_("the folder %s belongs to someone else, is a link, or "
                                                 "others may write to it"),
                                               FileNameText(folder));
    else
    {
        WriteReport report;
        if (WriteDefinitionText(path.c_str(), FormatDefinition(ObservationSettings), report))
        {
            // TRANSLATORS: %s is the template's name in quotation marks.
            ShowStatusNote(wxString::Format(_("Saved as the template %s"), CurlyQuoted(name)));
            return;
        }
        reason = FileNameText(DescribeWriteReport(report));
    }
    ShowMessageBox(this, wxString::Format(_("Error writing zelset file %s"), FileNameText(path)), _("File Error"),
                   wxOK | wxICON_EXCLAMATION, reason);
}

void MyFrame::OnRecentChosen(wxCommandEvent& event)
{
    const std::size_t index = std::size_t(event.GetId() - ID_RECENT_FIRST);
    if (index >= recentPaths.size())
        return;
    const std::string path = recentPaths[index];
    // Gone since the menu was made: refused as Open refuses it, and the
    // form stays as it is.
    std::string text;
    ReadReport why;
    if (!ReadDefinitionText(path.c_str(), text, why))
    {
        ShowReadError(this, FileNameText(path), DescribeReadProblem(why.problem));
        return;
    }
    OpenNamedFile(FileNameText(path));
}

void MyFrame::OnClearRecent(wxCommandEvent& WXUNUSED(event))
{
    ClearRecentFiles();
    recentPaths.clear();
}

// Both submenus are made as the File menu opens, never at start.
void MyFrame::OnMenuOpen(wxMenuEvent& event)
{
    event.Skip();
    if (event.GetMenu() != fileMenu)
        return;
    BuildTemplateMenu();
    BuildRecentMenu();
}

void MyFrame::BuildTemplateMenu()
{
    EmptyMenu(templateMenu);
    std::size_t own = 0;
    const std::vector<SetUpTemplate> listed = ListTemplates(TemplateFolders(), &own);
    templatePaths.clear();
    for (std::size_t i = 0; i < listed.size() && i < TemplatesListed; ++i)
    {
        // The user's own above those shipped.
        if (i == own && own > 0)
            templateMenu->AppendSeparator();
        templatePaths.push_back(listed[i].path);
        const wxString folder = FileNameText(listed[i].path.substr(0, listed[i].path.rfind('/')));
        GiveTooltip(templateMenu->Append(ID_TEMPLATE_FIRST + int(i), MenuText(listed[i].name), folder), folder);
    }
    if (templatePaths.empty())
        templateMenu->Append(ID_NO_TEMPLATES, _("No Templates"))->Enable(false);
}

void MyFrame::BuildRecentMenu()
{
    EmptyMenu(recentMenu);
    recentPaths = RecentFiles(RecentListed);
    for (std::size_t i = 0; i < recentPaths.size(); ++i)
    {
        const std::string& path = recentPaths[i];
        const std::size_t slash = path.rfind('/');
        const wxString folder = FileNameText(slash == 0 ? "/" : path.substr(0, slash));
        GiveTooltip(recentMenu->Append(ID_RECENT_FIRST + int(i), MenuText(path.substr(slash + 1)), folder),
                    folder);
    }
    if (recentPaths.empty())
        recentMenu->Append(ID_NO_RECENT, _("No Recent Files"))->Enable(false);
    recentMenu->AppendSeparator();
    recentMenu->Append(ID_CLEAR_RECENT, _("&Clear List"), _("Take zelvane's files off the list of recent files"))
        ->Enable(!recentPaths.empty() && RecentFilesOurs());
}
