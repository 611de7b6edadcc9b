// A window's copy of its unsaved work: the text last handed to the keeper,
// the keeper, the copy the set-up was restored from, and what the status bar
// says while the copy cannot be kept, with the timer that tries again.
#ifndef ZELVANE_APP_UNSAVED_COPY_H
#define ZELVANE_APP_UNSAVED_COPY_H

#include <wx/string.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>

class LeftCopy;
class SetUpCopyKeeper;
class wxFrame;
class wxWindow;

class UnsavedCopy
{
public:
    // The timer that tries again sends a wxEVT_TIMER of retryId to owner,
    // whose handler calls Retry.
    UnsavedCopy(wxEvtHandler* owner, int retryId);
    // The keeper finishes the copy it was asked for before it goes.
    ~UnsavedCopy();

    // The set-up has unsaved changes, and this is its copy's text: handed to
    // the keeper's thread at once unless it is what was handed last.
    void Keep(const std::string& text);
    // There are no unsaved changes: the copy goes, and so does the one the
    // set-up was restored from.
    void Drop();
    // The changes are given up as the window closes: the same, done now.
    void Discard();
    // Waits until what was asked of the keeper is on the disk.
    void Flush();
    // The timer's turn: the next Keep hands its text again, even the same.
    void Retry();

    // Said in the frame's status bar whenever keeping the copy starts
    // failing, and gone (path shown again) once a copy is written again;
    // meanwhile the timer runs. The restored copy goes once this window's
    // own holds the set-up.
    void ShowState(wxFrame& frame, const wxString& path);
    // The copy the set-up was restored from goes.
    void DropRestored();

    // Offers back, one at a time, the set-ups that zelvanes no longer
    // running left unsaved; restore shows the one taken in the window and
    // keeps its copy. The old copy is held until this window's own is kept.
    void OfferLeftCopies(wxWindow* parent, const std::function<void(const LeftCopy&)>& restore);

    // Where the copy is kept; null before the first.
    SetUpCopyKeeper* Keeper() const { return keeper_.get(); }
    // While the copy cannot be kept: why, with the folder; else empty.
    const wxString& FailureText() const { return failure_; }

    // Between tries while the copy cannot be kept.
    static const int RetryMs = 3000;

private:
    SetUpCopyKeeper& MadeKeeper();

    // What was handed to the keeper last; empty while there is no copy.
    std::string copied_;
    std::unique_ptr<SetUpCopyKeeper> keeper_;
    // The copy this window's set-up was restored from, held until the
    // window's own copy is written (a full disk may keep it from that for a
    // while) or the set-up is saved or given up; then it goes, so that a
    // later crash offers the set-up once.
    std::unique_ptr<LeftCopy> restoredFrom_;
    wxString failure_;
    wxTimer retry_;
};

#endif
