// A Save's write runs on a thread of its own; the window draws and takes
// keys meanwhile, and takes what the save did once it is over.
#include "my_frame.h"

#include "recent_files.h"
#include "save_job.h"

#include "form/observation_settings.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/utils.h>

namespace
{
// A save quicker than this is not told in the status bar.
const int SavingNoteDelayMs = 500;
} // namespace

void MyFrame::StartSave(const wxString& target, const std::string& text,
                        const std::optional<FileContent>& expected, long failureIcon)
{
    saveTarget = target;
    saveFailureIcon = failureIcon;
    // The desktop's list of recent files is synced too.
    const RecentFile recent = RecentFileOf(target);
    recentOnLanding = recent.byManager;
    const wxScopedCharBuffer path = target.fn_str();
    saveJob.reset(new SaveJob(
        std::string(path.data(), path.length()), text, expected, [recent] { AddRecentFile(recent); },
        [] { wxWakeUpIdle(); }));
    savingTimer.StartOnce(SavingNoteDelayMs);
}

void MyFrame::OnSavingTimer(wxTimerEvent& WXUNUSED(event))
{
    if (!saveJob || savingTold)
        return;
    noteBeforeSaving = statusNote;
    savingTold = true;
    // TRANSLATORS: the status bar while a save is still being written.
    ShowStatusNote(_("Saving…"));
}

void MyFrame::SaveLanded()
{
    if (!saveJob || !saveJob->Done())
        return;
    // Taken before anything is asked or told: the question's own loop
    // must not take the same save again.
    const std::unique_ptr<SaveJob> job = std::move(saveJob);
    savingTimer.Stop();
    // What the status bar said before, unless something else took its place.
    if (savingTold && statusNote == _("Saving…"))
    {
        if (noteBeforeSaving.empty())
            ShowPath(statusPath);
        else
            ShowStatusNote(noteBeforeSaving);
    }
    savingTold = false;
    const bool saved = SaveEnded(*job, saveFailureIcon);
    // Saving anyway over another program's change starts the save again.
    if (saveJob)
        return;
    // A Save As not written leaves the window with the file it showed.
    if (saveNamesFile && saved)
    {
        ShowPath(ObservationSettings.currentPath);
        WatchShownFile();
    }
    saveNamesFile = false;
}

void MyFrame::WaitForSave()
{
    while (saveJob)
    {
        if (!saveJob->Done())
        {
            wxBusyCursor busy;
            saveJob->Wait();
        }
        SaveLanded();
    }
}
