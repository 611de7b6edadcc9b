// The copy of unsaved work as a part of its own, in a plain frame with a
// status bar: what it says while the copy cannot be kept, what it hands the
// keeper again, and when the copy a set-up was restored from goes.
#include "gui_support.h"

#include "app/unsaved_copy.h"
#include "core/copy_keeper.h"
#include "core/left_copies.h"
#include "core/setup_copy_text.h"
#include "core/state_folder.h"
#include "form/catalogues.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/frame.h>
#include <wx/statusbr.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace
{
const int RetryId = 6200;

class UnsavedCopyPart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildCodeTables();
        TempFolder::RemoveTree(StateFolder());
        state = std::getenv("XDG_STATE_HOME");
        // A file where the state folder would be made: no copy is kept.
        blocked = home / "blocked";
        WriteWhole(blocked, "");
        frame = new wxFrame(nullptr, wxID_ANY, "zelvane");
        frame->CreateStatusBar(1, wxSTB_DEFAULT_STYLE & ~wxSTB_SHOW_TIPS); // as the window has it
        frame->Show(true);
        copy.reset(new UnsavedCopy(frame, RetryId));
    }
    void TearDown() override
    {
        copy.reset();
        setenv("XDG_STATE_HOME", state.c_str(), 1);
        TempFolder::RemoveTree(StateFolder());
        frame->Destroy();
        EXPECT_TRUE(Gone(frame));
    }
    void Block() { setenv("XDG_STATE_HOME", blocked.c_str(), 1); }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }
    wxString ToolTip() const { return frame->GetStatusBar()->GetToolTipText(); }

    TempFolder home;
    std::string state, blocked;
    wxFrame* frame = nullptr;
    std::unique_ptr<UnsavedCopy> copy;
};
} // namespace

// The same text is handed to the keeper once; after a failure only the
// retry hands it again, and once it is written the path is said again.
TEST_F(UnsavedCopyPart, WhatCannotBeKeptIsSaidUntilARetryKeepsIt)
{
    Block();
    const std::string text = SetUpCopyText(OrvexLongExample());
    copy->Keep(text);
    copy->Flush();
    copy->ShowState(*frame, "/nights/night.zelset");
    EXPECT_TRUE(Status().EndsWith("kept safe: the state folder cannot be reached")) << Status();
    EXPECT_TRUE(copy->FailureText().Contains(wxString::FromUTF8((blocked + "/zelvane").c_str())))
        << copy->FailureText();
    EXPECT_EQ(ToolTip(), copy->FailureText());

    ASSERT_EQ(unlink(blocked.c_str()), 0);
    copy->Keep(text);
    copy->Flush();
    copy->ShowState(*frame, "/nights/night.zelset");
    EXPECT_FALSE(copy->FailureText().empty()) << "the same text was handed again";

    copy->Retry();
    copy->Keep(text);
    copy->Flush();
    copy->ShowState(*frame, "/nights/night.zelset");
    EXPECT_EQ(Status(), "/nights/night.zelset");
    EXPECT_TRUE(ToolTip().empty());
    EXPECT_TRUE(copy->FailureText().empty());
    ASSERT_TRUE(copy->Keeper()->HasCopy());
    EXPECT_EQ(ReadWhole(copy->Keeper()->CopyPath()), text);

    copy->Drop();
    copy->Flush();
    EXPECT_FALSE(copy->Keeper()->HasCopy());
}

// A restored copy is held, offered to no other start, until this window's
// own copy is written; then it goes.
TEST_F(UnsavedCopyPart, TheCopyRestoredFromGoesOnceTheWindowsOwnIsKept)
{
    const std::string left = StateFolder();
    {
        SetUpCopyKeeper keeper(left, nullptr);
        keeper.Keep(SetUpCopyText(OrvexLongExample()));
    }
    ObservationRecord restored;
    const auto restore = [&](const LeftCopy& taken) {
        restored = taken.SetUp();
        Block();
        copy->Keep(SetUpCopyText(taken.SetUp()));
        copy->Flush();
    };
    wxTEST_DIALOG(copy->OfferLeftCopies(frame, restore), AnswerLeftCopy(wxID_YES, "never saved"));
    EXPECT_EQ(restored, OrvexLongExample());
    copy->ShowState(*frame, "...");
    EXPECT_FALSE(copy->FailureText().empty());
    EXPECT_FALSE(TempFolder::EntriesOf(left).empty()) << "the restored copy went before one was kept";
    EXPECT_TRUE(FindLeftCopies(left).empty()) << "offered while it is held";

    ASSERT_EQ(unlink(blocked.c_str()), 0);
    copy->Retry();
    copy->Keep(SetUpCopyText(OrvexLongExample()));
    copy->Flush();
    copy->ShowState(*frame, "...");
    EXPECT_TRUE(copy->FailureText().empty());
    EXPECT_TRUE(TempFolder::EntriesOf(left).empty());
}
