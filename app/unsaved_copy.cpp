#include "unsaved_copy.h"

#include "message_box.h"

#include "core/copy_keeper.h"
#include "core/left_copies.h"
#include "core/state_folder.h"
#include "core/texts.h"
#include "deffile/definition_files.h"
#include "form/form_controls.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/statusbr.h>

#include <vector>

const int UnsavedCopy::RetryMs;

UnsavedCopy::UnsavedCopy(wxEvtHandler* owner, int retryId) : retry_(owner, retryId)
{
}

UnsavedCopy::~UnsavedCopy() = default;

SetUpCopyKeeper& UnsavedCopy::MadeKeeper()
{
    if (!keeper_)
        keeper_.reset(new SetUpCopyKeeper(StateFolder(), [] { wxWakeUpIdle(); }));
    return *keeper_;
}

// Handed to the keeper's thread at once: typing never waits for it, and
// while it writes one copy only the latest change waits to be written.
void UnsavedCopy::Keep(const std::string& text)
{
    if (text == copied_)
        return;
    MadeKeeper().Keep(text);
    copied_ = text;
}

void UnsavedCopy::Drop()
{
    if (!copied_.empty())
        MadeKeeper().Remove();
    copied_.clear();
    DropRestored();
}

void UnsavedCopy::Discard()
{
    if (keeper_)
    {
        keeper_->Remove();
        keeper_->Flush();
    }
    DropRestored();
    copied_.clear();
}

void UnsavedCopy::Flush()
{
    if (keeper_)
        keeper_->Flush();
}

void UnsavedCopy::Retry()
{
    copied_.clear();
}

void UnsavedCopy::ShowState(wxFrame& frame, const wxString& path)
{
    CopyFailure failure;
    const bool failing = keeper_ && keeper_->Failing(failure);
    if (restoredFrom_ && !failing && keeper_ && keeper_->HasCopy())
        DropRestored();
    const wxString whole = failing ? FileNameText(failure.whole) : wxString();
    if (whole == failure_)
        return;
    failure_ = whole;
    wxStatusBar* status = frame.GetStatusBar();
    if (!failing)
    {
        retry_.Stop();
        status->UnsetToolTip();
        frame.SetStatusText(path);
        return;
    }
    // The reason must be seen: where the whole sentence does not fit the
    // status bar, the words before the colon are shortened.
    // The reason was chosen on the keeper's thread; it is told in the form's language.
    const wxString brief = wxGetTranslation(FileNameText(failure.brief));
    // TRANSLATORS: %s is why, e.g. "the disk is full".
    wxString text = wxString::Format(_("Unsaved changes are not kept safe: %s"), brief);
    if (status->GetTextExtent(text).GetWidth() > status->GetClientSize().GetWidth() - Scaled(24))
        // TRANSLATORS: the same, shortened for a narrow status bar.
        text = wxString::Format(_("Not kept safe: %s"), brief);
    frame.SetStatusText(text);
    status->SetToolTip(whole);
    retry_.Start(RetryMs);
}

void UnsavedCopy::DropRestored()
{
    if (!restoredFrom_)
        return;
    restoredFrom_->Remove();
    restoredFrom_.reset();
}

void UnsavedCopy::OfferLeftCopies(wxWindow* parent,
                                  const std::function<void(const LeftCopy&)>& restore)
{
    std::vector<LeftCopy> copies = FindLeftCopies(StateFolder());
    for (LeftCopy& copy : copies)
    {
        const wxString& file = copy.SetUp().currentPath;
        // TRANSLATORS: %s is the set-up's file, or "never saved".
        wxString details = wxString::Format(_("File: %s"), file.empty() ? _("never saved") : file) +
                           "\n" +
                           // TRANSLATORS: %s is a date and time, 2027-01-02 21:40:00.
                           wxString::Format(_("Copy made: %s"),
                                            wxDateTime(copy.Made()).Format("%Y-%m-%d %H:%M:%S"));
        const wxScopedCharBuffer path = file.fn_str();
        const FileContent now = file.empty() ? FileContent::None() : RegularContentAt(path.data());
        // A file gone since is written anew without a question.
        const bool changedSince = copy.DiskContent() && now.kind != FileContent::Kind::Nothing &&
                                  now != *copy.DiskContent();
        if (changedSince)
            details += "\n" + wxString::Format(
                                  // TRANSLATORS: %s is the file's name in quotes.
                                  _("%s has changed on disk since then."),
                                  CurlyQuoted(wxFileName(file).GetFullName()));
        const int answer = ShowMessageBox(parent, _("A set-up was not saved when zelvane last closed"),
                                          _("Unsaved Set-up"), wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION,
                                          details, {_("&Restore"), _("&Discard")});
        if (answer == wxID_NO)
        {
            copy.Remove();
            continue;
        }
        if (answer != wxID_YES)
            return; // left for a later start
        restore(copy);
        if (keeper_ && keeper_->HasCopy())
            copy.Remove();
        else
            restoredFrom_.reset(new LeftCopy(std::move(copy)));
        return;
    }
}
