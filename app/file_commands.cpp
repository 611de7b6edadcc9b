#include "my_frame.h"

#include "message_box.h"
#include "recent_files.h"
#include "save_job.h"

#include "core/command_line.h"
#include "deffile/definition_check.h"
#include "deffile/definition_compare.h"
#include "deffile/definition_files.h"
#include "deffile/definition_format.h"
#include "deffile/definition_merge.h"
#include "deffile/definition_parse.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "core/texts.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <cstring>
#include <sys/stat.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
// The usual text for the file at path, and under it the reason in plain words.
void ShowFileError(wxWindow* parent, const wxString& format, const wxString& path, long icon,
                   const wxString& reason)
{
    wxString text;
    text.Printf(format, path);
    ShowMessageBox(parent, text, _("File Error"), wxOK | icon, reason);
}
} // namespace

wxString ZelsetWildcard()
{
    // TRANSLATORS: a file chooser's filter: the text before "|" is shown,
    // "*.zelset" after it must stay.
    return _("zelset files (*.zelset)|*.zelset");
}

wxString ShownFileFolder()
{
    if (ObservationSettings.currentPath.empty())
        return wxString();
    wxFileName name(ObservationSettings.currentPath);
    name.MakeAbsolute();
    return name.GetPath();
}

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
    WaitForSave();
    if (!MayLoseChanges(false))
        return;
    // Titled, so that the window manager and a screen reader can name it.
    wxFileDialog dialog(this, _("Open zelset file"), ShownFileFolder(), "", ZelsetWildcard(), wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK)
        return;
    OpenDefinitionFile(ChosenFilePath(dialog));
}

void MyFrame::OpenNamedFile(const wxString& path)
{
    WaitForSave();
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

MyFrame::ChangeAnswer MyFrame::AskAboutChange(const FileContent& found)
{
    // Asked only of a file this window knows.
    const FileOnDisk onDisk = document.OnDisk().value_or(FileOnDisk());
    const wxString name = wxFileName(ObservationSettings.currentPath).GetFullName();
    const bool wasThere = onDisk.content.kind != FileContent::Kind::Nothing;
    // Said of how this window last took what was there: a value merged or
    // reloaded was never opened here.
    const FileOnDisk::Taken taken = onDisk.taken;
    // TRANSLATORS: %s is the file's name in quotation marks.
    const wxString changed =
        !wasThere      ? _("%s did not exist when it was opened here; it has since been created on disk.")
        : onDisk.saved ? _("%s has changed on disk since it was last saved here.")
        : taken == FileOnDisk::Taken::Merged   ? _("%s has changed on disk since it was merged here.")
        : taken == FileOnDisk::Taken::Reloaded ? _("%s has changed on disk since it was reloaded here.")
                                               : _("%s has changed on disk since it was opened here.");
    // With nothing there before, every value there is new.
    const std::optional<ObservationRecord> base = wasThere ? BaseSetUp() : std::nullopt;
    // What a merge cannot keep, as Open would warn of it.
    const std::optional<ParsedDefinition> there = ParseSetUp(found);
    const std::vector<FileProblem> unkept = SaveWouldChange(there, ObservationSettings);
    // TRANSLATORS: follows a value of the file, as in "“offsets.txt” when
    // last saved here, “theirs.txt” there".
    const wxString baseWhen = onDisk.saved                          ? _("when last saved here")
                              : taken == FileOnDisk::Taken::Merged   ? _("when merged here")
                              : taken == FileOnDisk::Taken::Reloaded ? _("when reloaded here")
                                                                     : _("when opened here");
    const wxString extended =
        _("If you save, the changes made there will be lost.") + "\n" +
        ChangedOnDiskText(there, base ? &*base : nullptr, ObservationSettings, baseWhen) +
        (unkept.empty() ? wxString()
                        : "\n" + wxString(_("After Merge, saving will change the file there:")) + "\n" +
                              ChangesText(unkept));
    // A merge is one of set-ups: what is none is written over or kept.
    const bool mergeable = there.has_value();
    switch (ShowMessageBox(this, wxString::Format(changed, CurlyQuoted(name)), _("File Changed on Disk"),
                           (mergeable ? wxYES_NO : wxOK) | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING,
                           extended,
                           {_("Save &Anyway"), mergeable ? _("&Merge") : wxString(), _("&Cancel")}))
    {
    case wxID_YES:
    case wxID_OK:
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
        refusal = wxString::Format(wxPLURAL("%zu file was dropped; drop one zelset file to open it.",
                                            "%zu files were dropped; drop one zelset file to open it.",
                                            paths.size()),
                                   paths.size());
    else if (wxDirExists(paths[0]))
        refusal = wxString::Format(_("%s is a folder; drop one zelset file to open it."), paths[0]);
    if (refusal.empty())
    {
        OpenNamedFile(paths[0]);
        return;
    }
    ShowMessageBox(this, _("Only one zelset file can be opened at a time"), _("Cannot Open"),
                   wxOK | wxICON_INFORMATION, refusal);
}

bool MyFrame::MayLoseChanges(bool closing, bool again)
{
    if (!HasUnsavedChanges())
        return true;
    const wxString name = wxFileName(ObservationSettings.currentPath).GetFullName();
    wxString question;
    if (name.empty())
        question = closing ? _("Save the set-up before closing?")
                   : again ? _("Save the set-up before opening it again?")
                           : _("Save the set-up before opening another file?");
    else
        // TRANSLATORS: %s is the file's name in quotation marks.
        question = wxString::Format(closing ? _("Save changes to %s before closing?")
                                    : again ? _("Save changes to %s before opening it again?")
                                            : _("Save changes to %s before opening another file?"),
                                    CurlyQuoted(name));
    // Said again here while no copy is kept: a crash now would lose them.
    // TRANSLATORS: %s says why a copy of the changes cannot be kept.
    const wxString extended = _("If you don't save, your changes will be lost.") +
                              (CopyFailureText().empty()
                                   ? wxString()
                                   : "\n" + wxString::Format(_("They are not kept safe meanwhile: %s."),
                                                             CopyFailureText()));
    switch (ShowMessageBox(this, question, _("Unsaved Changes"),
                           wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_WARNING, extended,
                           {_("&Save"), closing ? _("Close &without Saving") : _("Open &without Saving"),
                            _("&Cancel")}))
    {
    case wxID_YES:
        // Exactly Ctrl+S; only a save that went through lets the close or
        // the Open go on.
        Save();
        WaitForSave();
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
        ShowFileError(this, _("Error reading zelset file %s"), path, wxICON_EXCLAMATION,
                      CannotOpenText(narrow.data(), why));
        // Whatever is there is not ours: the next Save must ask before
        // writing over it.
        if (SomethingExistsAt(narrow.data()))
            ObservationSettings.currentPath.clear();
        else
        {
            // Nothing there yet: a file that appears later is a change there.
            document.Remember(narrow.data(), FileContent::None(), false);
            watch.Saw(FileContent::None());
            WatchShownFile();
        }
        return;
    }
    MarkSaved();
    WatchShownFile();
    AddToRecentFiles(path);
    // A first form of a backup cut short goes; the file was not touched.
    const std::vector<FileProblem> backups = LeftBackupProblems(narrow.data(), nullptr, true);
    const ReadWarning warning = WarningAfterRead(changes, backups, path, WarningPlace::MessageBox);
    if (!warning.lines.empty())
        ShowMessageBox(this, warning.heading, _("File Warning"), wxOK | wxICON_WARNING, warning.lines);
    OfferSetAsideSave();
}

// Starts writing the form, as it is now, to target, which becomes the file
// the window shows once it is written; else nothing of the window changes.
void MyFrame::SaveTo(const wxString& target, long failureIcon)
{
    std::string text;
    if (!TextToSave(text))
        return;
    const wxScopedCharBuffer path = target.fn_str();
    // Compared with what this window last read or wrote there: a change
    // made elsewhere meanwhile is not written over without asking.
    const bool compare = document.Knows(path.data());
    StartSave(target, text,
              compare ? std::optional<FileContent>(document.OnDisk()->content) : std::nullopt,
              failureIcon);
}

bool MyFrame::SaveEnded(const SaveJob& job, long failureIcon)
{
    const WriteReport& why = job.Report();
    if (!job.Saved() && why.problem == WriteProblem::ChangedOnDisk)
    {
        // Nothing was written.
        const FileContent found = *why.found;
        // Two other programs in the moment of the save: the file holds the
        // last one's text, which the question is about; the other's is kept.
        if (!why.displaced.empty())
            ShowMessageBox(this, _("Other programs changed the file while the set-up was being saved"),
                           _("File Warning"), wxOK | wxICON_WARNING,
                           // TRANSLATORS: %s is the path of the file that
                           // keeps the other program's text.
                           wxString::Format(_("The file holds what one of them saved, and the "
                                              "set-up was not written. What the other wrote is "
                                              "kept in %s."),
                                            FileNameText(why.displaced)));
        switch (AskAboutChange(found))
        {
        case KeepChange:
            return false;
        case MergeChange:
            // Nothing is written: the merge is seen before it is saved. The
            // file is the one the window knows, which is the one it shows.
            ObservationSettings.currentPath = saveTarget;
            MergeWith(found);
            return false;
        case SaveOverChange:
            break;
        }
        // What the question showed; anything newer asks again. The set-up
        // is the one asked to be saved.
        StartSave(saveTarget, job.Text(), found, failureIcon);
        return false;
    }
    if (job.Saved())
    {
        ObservationSettings.currentPath = saveTarget;
        TookSave(job.Path().c_str(), job.Text());
        if (recentOnLanding)
            AddToRecentFiles(ObservationSettings.currentPath);
        if (!why.displaced.empty())
            ShowMessageBox(this,
                           _("The set-up was saved, but another program saved the file in the "
                             "same moment"),
                           _("File Warning"), wxOK | wxICON_WARNING,
                           // TRANSLATORS: %s is the path of the file that
                           // keeps the other program's text.
                           wxString::Format(_("What the other program saved could not be put back, "
                                              "and is kept in %s."),
                                            FileNameText(why.displaced)));
        if (why.outcome == WriteOutcome::SavedNotPermanent)
        {
            // Not a save that left the old file: the new text is in it.
            // TRANSLATORS: %s is the disk's error.
            ShowMessageBox(this,
                           wxString::Format(_("The set-up was saved, but the disk reported an "
                                              "error while making it permanent: %s"),
                                            FileNameText(DescribeWriteProblem(why.problem))),
                           _("File Error"), wxOK | wxICON_WARNING,
                           why.backup.empty()
                               ? wxString()
                               : wxString::Format(_("The previous text is kept in %s."),
                                                  FileNameText(why.backup)));
        }
        else if (why.backupLeft != 0)
        {
            const wxString backup = FileNameText(why.backup);
            ShowMessageBox(this, _("The set-up was saved, but its backup could not be removed"),
                           _("File Warning"), wxOK | wxICON_WARNING,
                           // TRANSLATORS: the first %s is the backup's path, the second the system's reason.
                           wxString::Format(_("%s is left: %s. It holds the text the file had "
                                              "before this save; zelvane will name it when the "
                                              "file is opened again."),
                                            backup, wxString(std::strerror(why.backupLeft))));
        }
        return true;
    }
    ShowFileError(this, _("Error writing zelset file %s"), saveTarget, failureIcon,
                  FileNameText(DescribeWriteReport(why)));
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
    // In the shown file's folder with its name, a new name one edit away.
    wxFileDialog dialog(this, _("Save zelset file"), ShownFileFolder(),
                        wxFileName(ObservationSettings.currentPath).GetFullName(), ZelsetWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // A file not written is not the window's: its title, status bar, Save's
    // target and the watch stay with the file it showed. Once it is, they
    // go with it when the save lands.
    SaveTo(ChosenFilePath(dialog), failureIcon);
    saveNamesFile = SaveInFlight();
}

void MyFrame::OnSaveAs(wxCommandEvent& WXUNUSED(event))
{
    WaitForSave();
    SaveWithDialog(wxICON_INFORMATION);
}

void MyFrame::OnSave(wxCommandEvent& WXUNUSED(event))
{
    Save();
}

// A save in flight ends first: the next one may have to ask about it.
void MyFrame::Save()
{
    WaitForSave();
    if (ObservationSettings.currentPath.empty())
        SaveWithDialog(wxICON_EXCLAMATION);
    else
        SaveTo(ObservationSettings.currentPath, wxICON_EXCLAMATION);
}

void MyFrame::OnAbout(wxCommandEvent& WXUNUSED(event))
{
    // Under it, which release this is, as --version says it.
    // TRANSLATORS: "zelvane 27Feb14" is the program's name and build; keep it as it is.
    ShowMessageBox(this, _("This is the Mac OS X version of zelvane 27Feb14"),
                   // TRANSLATORS: the program's name "zelvane" stays as it is.
                   _("About zelvane"), wxOK | wxICON_INFORMATION, wxString("zelvane ") + ProgramVersion());
}
