// A save writes on a thread of its own: the window takes keys while it is
// held, says "Saving..." when it takes long, and saves the set-up as it stood
// at Ctrl+S; whatever comes next waits for it, and nothing is lost.
#include "gui_support.h"

#include "app/my_frame.h"
#include "app/disk_change_bar.h"
#include "app/save_job.h"
#include "form/form_controls.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/app.h>
#include <wx/statusbr.h>

#include <chrono>
#include <thread>

namespace
{
std::string MaskLine(const std::string& mask)
{
    return "MASK                  " + mask + "\n";
}

class SaveInFlight : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteWhole(path, OrvexLongFile);
        wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(path));
        Type(ID_MASK, "first");
    }
    void TearDown() override
    {
        Release();
        if (frame)
        {
            frame->WaitForSave();
            FrameTest::TearDown();
        }
    }
    // A save started now waits before it writes, until released.
    void Hold() { SaveJob::Hold(true); }
    void Release() { SaveJob::Hold(false); }
    // Released from another thread while the window waits for the save.
    std::thread ReleaseSoon()
    {
        return std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            SaveJob::Hold(false);
        });
    }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }
    // The title, as idle time brings it up to date.
    bool Unsaved() const
    {
        wxYield();
        return frame->GetTitle().StartsWith("*");
    }

    TempFolder folder;
    const std::string path = folder / "night.zelset";
};
} // namespace

TEST_F(SaveInFlight, TypingWhileHeldIsTakenAndLeftUnsavedAndTheFileHoldsTheSetUpOfCtrlS)
{
    Hold();
    frame->ProcessCommand(wxID_SAVE);
    ASSERT_TRUE(frame->SaveInFlight());
    Type(ID_MASK, "typed meanwhile");
    EXPECT_EQ(ValueOf(ID_MASK), "typed meanwhile");
    // Told once the save takes long; nothing written while it is held.
    EXPECT_TRUE(YieldUntil([this] { return Status() == wxString::FromUTF8("Saving…"); }, "\"Saving…\""));
    EXPECT_EQ(ReadWhole(path), OrvexLongFile);
    EXPECT_TRUE(Unsaved());

    Release();
    EXPECT_TRUE(YieldUntil([this] { return !frame->SaveInFlight(); }, "the save to land"));
    EXPECT_NE(ReadWhole(path).find(MaskLine("first")), std::string::npos) << ReadWhole(path);
    EXPECT_TRUE(Unsaved()) << "what was typed meanwhile is not saved";
    EXPECT_TRUE(frame->HasUnsavedChanges());
    EXPECT_NE(Status(), wxString::FromUTF8("Saving…"));
    // The file changed by this window's own save brings no bar, and the
    // next save asks nothing (a question would fail the test).
    EXPECT_TRUE(ReportsHandled(folder.Path()));
    EXPECT_FALSE(frame->DiskBarShown());
    Run(wxID_SAVE);
    EXPECT_NE(ReadWhole(path).find(MaskLine("typed meanwhile")), std::string::npos) << ReadWhole(path);
    EXPECT_FALSE(Unsaved());
}

TEST_F(SaveInFlight, ASecondSaveWaitsForTheFirstAndSavesWhatWasTypedSince)
{
    Hold();
    frame->ProcessCommand(wxID_SAVE);
    Type(ID_MASK, "second");
    std::thread release = ReleaseSoon();
    Run(wxID_SAVE);
    release.join();
    EXPECT_FALSE(frame->SaveInFlight());
    EXPECT_NE(ReadWhole(path).find(MaskLine("second")), std::string::npos) << ReadWhole(path);
    EXPECT_FALSE(Unsaved());
}

TEST_F(SaveInFlight, ClosingWaitsForTheSaveAndTheFileIsWhole)
{
    Hold();
    frame->ProcessCommand(wxID_SAVE);
    std::thread release = ReleaseSoon();
    // Nothing is unsaved once the save lands: no question.
    frame->Close(false);
    release.join();
    ASSERT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
    std::string expected = OrvexLongFile;
    expected.replace(expected.find(MaskLine("testmask")), MaskLine("testmask").size(), MaskLine("first"));
    EXPECT_EQ(ReadWhole(path), expected);
    EXPECT_TRUE(Gone(frame));
    frame = nullptr;
}

TEST_F(SaveInFlight, AnotherProgramsSaveFoundByTheWriterIsAskedAboutOnTheWindowsThread)
{
    Hold();
    frame->ProcessCommand(wxID_SAVE);
    std::string theirs = OrvexLongFile;
    theirs.replace(theirs.find(MaskLine("testmask")), MaskLine("testmask").size(), MaskLine("theirs"));
    WriteWhole(path, theirs);
    Release();
    // Cancel: nothing is written over their save.
    wxTEST_DIALOG(frame->WaitForSave(), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_EQ(ReadWhole(path), theirs);
    EXPECT_TRUE(frame->HasUnsavedChanges());
}

TEST_F(SaveInFlight, OpenWaitsForTheSaveInFlight)
{
    const std::string other = folder / "other.zelset";
    WriteWhole(other, OrvexLongFile);
    Hold();
    frame->ProcessCommand(wxID_SAVE);
    std::thread release = ReleaseSoon();
    // Nothing is unsaved once the save lands: only the chooser comes.
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(other));
    release.join();
    EXPECT_NE(ReadWhole(path).find(MaskLine("first")), std::string::npos) << ReadWhole(path);
    EXPECT_EQ(ValueOf(ID_MASK), "testmask");
    EXPECT_FALSE(Unsaved());
}

TEST_F(SaveInFlight, TheBarsReloadDuringASaveTakesEffectOnceTheSaveHasAsked)
{
    std::string theirs = OrvexLongFile;
    theirs.replace(theirs.find(MaskLine("testmask")), MaskLine("testmask").size(), MaskLine("theirs"));
    WriteWhole(path, theirs);
    ASSERT_TRUE(YieldUntil([this] { return frame->DiskBarShown(); }, "the bar"));
    Hold();
    frame->ProcessCommand(wxID_SAVE);
    std::thread release = ReleaseSoon();
    wxWindow* reload = frame->DiskBar()->Button(BarReload);
    ASSERT_TRUE(reload && reload->IsShown());
    wxCommandEvent click(wxEVT_BUTTON, reload->GetId());
    click.SetEventObject(reload);
    // The save finds their text and asks first; Cancel writes nothing, and
    // the Reload then takes their set-up.
    wxTEST_DIALOG(reload->ProcessWindowEvent(click), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    release.join();
    EXPECT_FALSE(frame->SaveInFlight());
    EXPECT_EQ(ReadWhole(path), theirs);
    EXPECT_EQ(ValueOf(ID_MASK), "theirs");
    EXPECT_FALSE(frame->HasUnsavedChanges());
}
