// The shown file as other programs change it: seen when it happens, told in
// a bar below the form, taken at once when nothing here is unsaved, and
// otherwise merged, reloaded or kept as the user chooses.
#include "my_frame.h"

#include "disk_change_bar.h"

#include "deffile/definition_check.h"
#include "deffile/definition_files.h"
#include "deffile/definition_format.h"
#include "deffile/definition_merge.h"
#include "deffile/definition_parse.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "core/texts.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/fswatcher.h>
#include <wx/intl.h>

#include <algorithm>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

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

// "Changed there: Year, Mask (changed in both places)."
wxString ChangedThereText(const MergeResult& sides, const ObservationRecord& settings)
{
    if (sides.changedThere.empty())
        return _("No value changed there.");
    std::vector<wxString> names;
    for (const FormInput input : sides.changedThere)
    {
        wxString name = InputName(input, settings);
        if (std::find(sides.changedBoth.begin(), sides.changedBoth.end(), input) !=
            sides.changedBoth.end())
            // TRANSLATORS: an input's name, in the list of what another
            // program changed.
            name = wxString::Format(_("%s (changed in both places)"), name);
        names.push_back(name);
    }
    // TRANSLATORS: %s lists the names of the inputs another program changed.
    return wxString::Format(_("Changed there: %s."), NamesText(names));
}

// Those changes as Open warns of them, in the bar: its line on a line of
// its own below the text, and the changes, which the bar shows in full.
ReadWarning BarWarning(const std::vector<FileProblem>& changes)
{
    ReadWarning warning = WarningAfterRead(changes, {}, ShownName(), WarningPlace::Bar);
    if (!warning.heading.empty())
        warning.heading = "\n" + warning.heading;
    return warning;
}

// A reload or a merge as the history keeps it: what the window believed
// was on disk before and after it, and what the bar said once it was taken.
struct DiskStep : StepNote
{
    std::optional<FileOnDisk> before, after;
    wxString text, details;
};
} // namespace

std::optional<ObservationRecord> MyFrame::BaseSetUp() const
{
    const std::optional<FileOnDisk>& onDisk = document.OnDisk();
    if (!onDisk)
        return std::nullopt;
    switch (onDisk->content.kind)
    {
    case FileContent::Kind::Bytes:
        return SetUpOf(ParseDefinition(onDisk->content.bytes), ObservationSettings.currentPath);
    case FileContent::Kind::Nothing:
    {
        ObservationRecord base;
        base.currentPath = ObservationSettings.currentPath;
        return base;
    }
    default:
        return std::nullopt;
    }
}

void MyFrame::WatchShownFile()
{
    watch.WantFollow();
    // The system's reports reach the window through a running event loop.
    if (!wxEventLoopBase::GetActive())
        return;
    const wxScopedCharBuffer narrow = ObservationSettings.currentPath.fn_str();
    const bool known = narrow.length() != 0 && document.Knows(narrow.data());
    // Unwatched, the window is as it was before watching: a Save still
    // compares. That is said once, and only as far as it is true.
    const ShownFileWatch::Reach reach =
        watch.Follow(this, known ? ObservationSettings.currentPath : wxString(), WatchPollId());
    if (reach == ShownFileWatch::Reach::Whole || reach == toldReach)
        return;
    toldReach = reach;
    if (reach == ShownFileWatch::Reach::None)
        ShowStatusNote(_("Changes made elsewhere are not watched: the system's limit is reached."));
    else
        ShowStatusNote(_("Changes to the file are watched, but a folder above it being moved or "
                         "replaced is not seen."));
}

void MyFrame::OnFileSystemChange(wxFileSystemWatcherEvent& event)
{
    if (watch.Take(event))
        wxWakeUpIdle();
}

void MyFrame::OnWatchPoll(wxTimerEvent& WXUNUSED(event))
{
    if (watch.TakePoll())
        wxWakeUpIdle();
}

void MyFrame::CheckShownFile()
{
    watch.Looked();
    const wxScopedCharBuffer path = ObservationSettings.currentPath.fn_str();
    if (path.length() == 0 || !document.Knows(path.data()))
        return;
    const FileContent now = RegularContentAt(path.data());
    if (!watch.Found(now))
        return;
    if (now == document.OnDisk()->content)
    {
        HideDiskBar();
        return;
    }
    if (now.kind == FileContent::Kind::Nothing)
    {
        // The form keeps its values, and a Save writes the file anew.
        // TRANSLATORS: %s is the file's name in quotation marks.
        ShowDiskBar(wxString::Format(_("%s is no longer on disk."), ShownName()), false);
        return;
    }
    const std::optional<ParsedDefinition> parsed = ParseSetUp(now);
    if (!parsed)
    {
        // TRANSLATORS: the first %s is the file's name in quotation marks,
        // the second why it is no set-up ("it cannot be read").
        ShowDiskBar(wxString::Format(_("%s has changed on disk and can no longer be read as a set-up: "
                                       "%s. The form is unchanged."),
                                     ShownName(), DescribeContent(now)),
                    false);
        return;
    }
    if (!HasUnsavedChanges())
    {
        ReloadFrom(now, *parsed, true);
        return;
    }
    OfferChange(now, *parsed);
}

void MyFrame::OfferChange(const FileContent& there, const ParsedDefinition& parsed)
{
    watch.Offer(there);
    const MergeResult sides = MergeSides(BaseSetUp().value_or(ObservationRecord()),
                                         SetUpOf(parsed, ObservationSettings.currentPath), ObservationSettings);
    const ReadWarning warning = BarWarning(SaveWouldChange(parsed, ObservationSettings));
    // TRANSLATORS: %s is the file's name in quotation marks.
    ShowDiskBar(wxString::Format(_("%s has changed on disk."), ShownName()) + "\n" +
                    ChangedThereText(sides, ObservationSettings) + warning.heading,
                true, warning.lines);
}

void MyFrame::ShowWholeStep(const ObservationRecord& settings, FormStep::Kind step,
                            std::shared_ptr<const StepNote> note)
{
    ObservationRecord state = settings;
    state.currentPath = ObservationSettings.currentPath;
    const ObservationRecord& now = ObservationSettings;
    ShowSettings(state, !SameRows(state, now));
    document.History().NoteWhole(step, ObservationSettings, std::move(note));
    RefreshMarks();
    UpdateEditMenu();
}

void MyFrame::ReloadFrom(const FileContent& there, const ParsedDefinition& parsed, bool told)
{
    const wxScopedCharBuffer path = ObservationSettings.currentPath.fn_str();
    const OpenedDefinition opened = OpenDefinition(parsed, ObservationSettings);
    const ObservationRecord base = BaseSetUp().value_or(ObservationRecord());
    const MergeResult sides = MergeSides(base, opened.settings, base);
    auto step = std::make_shared<DiskStep>();
    step->before = document.OnDisk();
    FileKeywords = parsed.keywords;
    ShowWholeStep(opened.settings, FormStep::Kind::Reload, step);
    MarkMissing(opened.leftEmpty);
    document.Remember(path.data(), there, false, FileOnDisk::Taken::Reloaded);
    watch.Saw(there);
    step->after = document.OnDisk();
    MarkSaved();
    // What Open would warn of goes into the bar, so that typing goes on.
    const ReadWarning warning = BarWarning(opened.changes);
    // TRANSLATORS: %s is the file's name in quotation marks.
    step->text = wxString::Format(_("%s changed on disk and was reloaded."), ShownName()) + "\n" +
                 ChangedThereText(sides, ObservationSettings) + warning.heading;
    step->details = warning.lines;
    if (told || !opened.changes.empty())
        ShowDiskBar(step->text, false, step->details);
    else
        HideDiskBar();
}

void MyFrame::MergeWith(const FileContent& there)
{
    // What is no set-up has nothing to merge; taken as the file's text, the
    // next Save would write over it without a question.
    const std::optional<ParsedDefinition> parsed = ParseSetUp(there);
    if (!parsed)
        return;
    const wxScopedCharBuffer path = ObservationSettings.currentPath.fn_str();
    const OpenedDefinition opened = OpenDefinition(*parsed, ObservationSettings);
    const ObservationRecord& thereSetUp = opened.settings;
    const MergeResult sides =
        MergeSides(BaseSetUp().value_or(ObservationRecord()), thereSetUp, ObservationSettings);
    const ReadWarning warning = BarWarning(opened.changes);
    auto step = std::make_shared<DiskStep>();
    step->before = document.OnDisk();
    if (sides.merged != ObservationSettings)
        ShowWholeStep(sides.merged, FormStep::Kind::Merge, step);
    document.Remember(path.data(), there, false, FileOnDisk::Taken::Merged);
    watch.Saw(there);
    step->after = document.OnDisk();
    // The next Save writes the merge without a question; what the file
    // holds is what it would write for the file's own set-up.
    document.MarkSaved(FormatDefinition(thereSetUp));
    UpdateCopy();
    // TRANSLATORS: %s is the file's name in quotation marks.
    wxString text = wxString::Format(_("Merged with %s on disk."), ShownName());
    if (!sides.conflicts.empty())
        // TRANSLATORS: %s lists the names of inputs.
        text += " " + wxString::Format(_("Changed in both places, this window's values were kept: %s."),
                                       InputNames(sides.conflicts, ObservationSettings));
    step->details = warning.lines;
    // Redone, the bar says again what was taken.
    step->text = text + "\n" + ChangedThereText(sides, ObservationSettings) + warning.heading;
    if (!sides.conflicts.empty() || !warning.lines.empty())
        ShowDiskBar(text + warning.heading, false, step->details);
    else
        HideDiskBar();
}

void MyFrame::FollowDiskStep(const StepNote* note, bool undone)
{
    const DiskStep* step = dynamic_cast<const DiskStep*>(note);
    if (!step)
        return;
    // Only while nothing else has changed what the window believes: after
    // a Save since, the file holds that.
    if (document.OnDisk() != (undone ? step->after : step->before))
    {
        // An offer of a later change stays until it is answered.
        if (!(diskBar && diskBar->OffersChoice()))
            HideDiskBar();
        return;
    }
    document.RememberAgain(undone ? step->before : step->after);
    UpdateCopy();
    // The file may have changed again since the step: what it holds now is
    // what is offered.
    const std::optional<ParsedDefinition> seen = ParseSetUp(watch.LastSeen());
    const FileContent& now = seen ? watch.LastSeen() : step->after->content;
    // Undone, the file's change is one this window has not taken; redone,
    // it is taken, unless the file has moved on since.
    if (!document.OnDisk() || now != document.OnDisk()->content)
        OfferChange(now, seen ? *seen : ParseDefinition(now.bytes));
    else
        ShowDiskBar(step->text, false, step->details);
}

BarMessage MyFrame::DiskMessage(const wxString& text, bool offerChoice, const wxString& details)
{
    // A save in flight lands first; one that went through took the bar away.
    // Merge and Reload first put a save set aside back at the name.
    const auto answer = [this](bool take, std::function<void()> act) {
        return [this, take, act] {
            WaitForSave();
            if (!DiskBarShown())
                return;
            SettleSetAsideSave(take);
            act();
        };
    };
    // Keep Mine: the next Save asks.
    const auto hide = [this] { HideDiskBar(); };
    BarMessage message;
    message.kind = offerChoice ? BarMessage::Kind::Question : BarMessage::Kind::Info;
    message.text = text;
    message.details = details;
    // Keys of their own: the form's labels and the menus have the others.
    if (offerChoice)
        message.actions = {{_("&Merge"), answer(true, [this] { MergeWith(watch.Offered()); })},
                           {_("&Reload"), answer(true, [this] { ReloadFrom(watch.Offered(), ParseDefinition(watch.Offered().bytes), false); })},
                           {_("Kee&p Mine"), answer(false, hide)}};
    else
        message.actions = {{_("C&lose"), answer(false, hide)}};
    return message;
}
