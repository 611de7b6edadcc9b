// The shown file as other programs change it: seen when it happens, told in
// a bar below the form, taken at once when nothing here is unsaved, and
// otherwise merged, reloaded or kept as the user chooses.
#include "my_frame.h"

#include "deffile/definition_check.h"
#include "deffile/definition_files.h"
#include "deffile/definition_format.h"
#include "deffile/definition_merge.h"
#include "deffile/definition_parse.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "core/texts.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/fswatcher.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

// Tells whether a visible top-level window of this program is modal, by asking GTK for all of
// them, which also covers dialogs the toolkit did not make. Without GTK 3 the answer is false.
bool ModalWindowShown()
{
    bool shown = false;
#ifdef __WXGTK3__
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
    {
        GtkWindow* window = GTK_WINDOW(item->data);
        shown = shown || (gtk_window_get_modal(window) && gtk_widget_get_visible(GTK_WIDGET(window)));
    }
    // Only the list is the caller's to free; the windows in it still belong to GTK.
    g_list_free(windows);
#endif
    return shown;
}

namespace
{
wxString ShownName()
{
    return CurlyQuoted(wxFileName(ObservationSettings.currentPath).GetFullName());
}

bool ContentReadsAsSetUp(const FileContent& content)
{
    // The kind is tested first, so bytes are looked at only when the content was really read.
    return content.kind == FileContent::Kind::Bytes && ReadsAsSetUp(content.bytes);
}

// "Changed there: Year, Mask (changed in both places)."
wxString ChangedThereText(const MergeResult& sides, const ObservationRecord& settings)
{
    if (sides.changedThere.empty())
        return "No value changed there.";
    wxString text = "Changed there: ";
    for (std::size_t i = 0; i < sides.changedThere.size(); ++i)
    {
        const FormInput input = sides.changedThere[i];
        text += (i ? ", " : "") + InputMissingName(input, settings);
        if (std::find(sides.changedBoth.begin(), sides.changedBoth.end(), input) !=
            sides.changedBoth.end())
            text += " (changed in both places)";
    }
    return text + ".";
}
} // namespace

// Gives the common starting point of a three-way merge: the set-up in the content last remembered
// for the file, not in the file as it is now. A file remembered as absent counts as a default
// set-up. On false, base is untouched, and the callers here fall back on a default record.
bool MyFrame::BaseSetUp(ObservationRecord& base) const
{
    if (!onDisk.known)
        return false;
    switch (onDisk.content.kind)
    {
    case FileContent::Kind::Bytes:
        base = SetUpOfText(onDisk.content.bytes, ObservationSettings.currentPath);
        return true;
    case FileContent::Kind::Nothing:
        base = ObservationRecord();
        base.currentPath = ObservationSettings.currentPath;
        return true;
    default:
        return false;
    }
}

// Drops the old watches and starts again for the current path. onDisk must already describe that
// path, or nothing is watched. Without a running event loop watchWanted stays true, which records
// that the watch is still to be set up.
void MyFrame::WatchShownFile()
{
    watchWanted = true;
    // The system's reports reach the window through a running event loop.
    if (!wxEventLoopBase::GetActive())
        return;
    watchWanted = false;
    diskCheckPending = false;
    watchedFiles.clear();
    if (watcher)
        watcher->RemoveAll();
    const wxScopedCharBuffer narrow = ObservationSettings.currentPath.fn_str();
    if (narrow.length() == 0 || !onDisk.known || onDisk.path != narrow.data())
        return;
    if (!watcher)
    {
        watcher.reset(new wxFileSystemWatcher);
        watcher->SetOwner(this);
    }
    // A folder that cannot be watched leaves the window as it was before
    // watching: a Save still compares.
    wxLogNull quiet;
    wxFileName file(ObservationSettings.currentPath);
    file.MakeAbsolute();
    std::vector<wxFileName> files(1, file);
    // A link's target may change in a folder of its own.
    if (char* target = realpath(narrow.data(), nullptr))
    {
        const wxFileName resolved(wxString(target, *wxConvFileName));
        std::free(target);
        if (resolved.GetPath() != file.GetPath())
            files.push_back(resolved);
    }
    const int events = wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME | wxFSW_EVENT_MODIFY;
    // The folders are watched rather than the files: a program that saves by renaming a new file
    // over the old one would leave a watch on the file behind, and a deleted file can be seen
    // coming back.
    for (const wxFileName& watched : files)
    {
        const wxFileName folder = wxFileName::DirName(watched.GetPath());
        if (folder.DirExists())
            watcher->Add(folder, events);
        watchedFiles.push_back(watched.GetFullName());
    }
}

// Only sets a flag, so the several reports that one save can cause end in one check. Names are
// compared without their folders; a namesake that slips through does no harm, because
// CheckShownFile compares contents.
void MyFrame::OnFileSystemChange(wxFileSystemWatcherEvent& event)
{
    const auto ours = [this](const wxFileName& name) {
        return std::find(watchedFiles.begin(), watchedFiles.end(), name.GetFullName()) !=
               watchedFiles.end();
    };
    // A lost report (the system's queue overflowed) may have been ours.
    if (!event.IsError() && !ours(event.GetPath()) &&
        !(event.GetChangeType() == wxFSW_EVENT_RENAME && ours(event.GetNewPath())))
        return;
    diskCheckPending = true;
    // Idle time might otherwise not come until the user's next move.
    wxWakeUpIdle();
}

// Compares the file with two memories: lastSeen, the content met at the last look, and
// onDisk.content, the one the form is based on. The first keeps one change from being told twice,
// and the second decides whether there is a change at all. The tests run from absent through
// unreadable to readable, and only a readable file can reach the form.
void MyFrame::CheckShownFile()
{
    diskCheckPending = false;
    const wxScopedCharBuffer path = ObservationSettings.currentPath.fn_str();
    if (path.length() == 0 || !onDisk.known || onDisk.path != path.data())
        return;
    const FileContent now = ContentAt(path.data());
    // A touch, or the same bytes under a new inode, is no change.
    if (now == lastSeen)
        return;
    lastSeen = now;
    // If the file went from A to B and back to A, it again holds what the form started from, and
    // the question about B has lost its point.
    if (now == onDisk.content)
    {
        HideDiskBar();
        return;
    }
    if (now.kind == FileContent::Kind::Nothing)
    {
        // The form keeps its values, and a Save writes the file anew.
        ShowDiskBar(ShownName() + " is no longer on disk.", false);
        return;
    }
    if (!ContentReadsAsSetUp(now))
    {
        ShowDiskBar(ShownName() + " has changed on disk and can no longer be read as a set-up: " +
                        (now.kind == FileContent::Kind::Large
                             ? wxString("it is larger than a set-up can be")
                         : now.kind == FileContent::Kind::Unopenable
                             ? wxString("it cannot be read")
                             : wxString("it is not a zelset file")) +
                        ". The form is unchanged.",
                    false);
        return;
    }
    if (!HasUnsavedChanges())
    {
        ReloadFrom(now, true);
        return;
    }
    // Merge and Reload act on this copy, so they take the content that the bar's words describe
    // even if the file has changed again by the time of the press.
    offered = now;
    ObservationRecord base;
    if (!BaseSetUp(base))
        base = ObservationRecord();
    const MergeResult sides =
        MergeSides(base, SetUpOfText(now.bytes, ObservationSettings.currentPath), ObservationSettings);
    ShowDiskBar(ShownName() + " has changed on disk.\n" + ChangedThereText(sides, ObservationSettings),
                true);
}

// Puts a complete set-up into the form as a single step of the history, under the form's own path.
// The rows are compared before ShowSettings because now refers to the live record and is no copy;
// the history notes that record, so it has to come after.
void MyFrame::ShowWholeStep(const ObservationRecord& settings, FormInput step)
{
    ObservationRecord state = settings;
    state.currentPath = ObservationSettings.currentPath;
    const ObservationRecord& now = ObservationSettings;
    const bool sameRows = state.instrument == now.instrument && state.camera == now.camera &&
                          state.mode == now.mode;
    ShowSettings(state, !sameRows);
    history.NoteWhole(step, ObservationSettings);
    RefreshMarks();
    UpdateEditMenu();
}

void MyFrame::ReloadFrom(const FileContent& there, bool told)
{
    const wxScopedCharBuffer path = ObservationSettings.currentPath.fn_str();
    const ParsedDefinition parsed = ParseDefinition(there.bytes);
    const OpenedDefinition opened = OpenDefinition(parsed, ObservationSettings);
    // The base has to be worked out before RememberOnDisk is given the new content, because
    // BaseSetUp reads onDisk. It then stands for both the starting point and this window's side,
    // so that only the file's changes are listed.
    ObservationRecord base;
    if (!BaseSetUp(base))
        base = ObservationRecord();
    const MergeResult sides = MergeSides(base, opened.settings, base);
    FileKeywords = parsed.keywords;
    ShowWholeStep(opened.settings, StepReload);
    // ShowWholeStep refreshes the marks, so the inputs the file left empty are marked after it.
    MarkMissing(opened.leftEmpty);
    RememberOnDisk(path.data(), there, false);
    MarkSaved();
    // A reload that came by itself is explained in the bar; one the user asked for just closes it.
    if (told)
        ShowDiskBar(ShownName() + " changed on disk and was reloaded.\n" +
                        ChangedThereText(sides, ObservationSettings),
                    false);
    else
        HideDiskBar();
    // What Open says of a file a Save would change.
    if (!opened.changes.empty())
    {
        // ShowModal runs an event loop of its own, so the box comes last, once the form, its
        // history and the remembered content agree.
        wxMessageDialog box(this,
                            wxString::Format("Saving will change zelset file %s",
                                             ObservationSettings.currentPath),
                            "File Warning", wxOK | wxICON_WARNING);
        box.SetExtendedMessage(ChangesText(opened.changes));
        box.ShowModal();
    }
}

// Takes the file's changes into the form and keeps the form's own where both changed the same
// input. With Year 2020 in the base, 2021 there and 2022 here, 2022 stays and the bar names Year.
void MyFrame::MergeWith(const FileContent& there)
{
    const wxScopedCharBuffer path = ObservationSettings.currentPath.fn_str();
    ObservationRecord base;
    if (!BaseSetUp(base))
        base = ObservationRecord();
    MergeResult sides;
    // These starting values serve for a file that cannot be read as a set-up: the merge equals the
    // form, no step is noted and no conflict is told.
    sides.merged = ObservationSettings;
    ObservationRecord thereSetUp = ObservationSettings;
    const bool readable = ContentReadsAsSetUp(there);
    if (readable)
    {
        const ParsedDefinition parsed = ParseDefinition(there.bytes);
        thereSetUp = OpenDefinition(parsed, ObservationSettings).settings;
        sides = MergeSides(base, thereSetUp, ObservationSettings);
    }
    // A merge that alters nothing here adds no step that Undo would seem to ignore.
    if (sides.merged != ObservationSettings)
        ShowWholeStep(sides.merged, StepMerge);
    RememberOnDisk(path.data(), there, false);
    // The next Save writes the merge without a question; what the file
    // holds is what it would write for the file's own set-up.
    savedSetUp = readable ? FormatDefinition(thereSetUp) : std::string();
    UpdateCopy();
    if (!sides.conflicts.empty())
        ShowDiskBar("Merged with " + ShownName() + " on disk. Changed in both places, this "
                                                   "window's values were kept: " +
                        InputNames(sides.conflicts, ObservationSettings) + ".",
                    false);
    else
        HideDiskBar();
}

void MyFrame::OnDiskBarButton(wxCommandEvent& event)
{
    // An id other than these two counts as keeping the form. That branch touches neither offered
    // nor the form's values.
    switch (event.GetId())
    {
    case ID_BAR_MERGE:
        MergeWith(offered);
        break;
    case ID_BAR_RELOAD:
        ReloadFrom(offered, false);
        break;
    default:
        // Keep Mine: the next Save asks.
        HideDiskBar();
        break;
    }
}
