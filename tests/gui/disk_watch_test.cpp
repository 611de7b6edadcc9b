// The window sees another program's change of its file when it happens:
// with nothing unsaved it takes the file at once, as a step Undo takes back;
// with unsaved changes a bar offers Merge, Reload and Keep Mine, and a merge
// keeps both sides' work field by field.
#include "gui_support.h"

#include "app/disk_change_bar.h"
#include "app/my_frame.h"
#include "core/state_folder.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/app.h>
#include <wx/menu.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace
{
const std::string Name = "\xe2\x80\x9cnight.zelset\xe2\x80\x9d";

// The question before a Save writes over a change, its message and the
// lines under its first; answered Cancel.
class ExpectQuestion : public wxExpectModalBase<wxMessageDialog, ExpectQuestion>
{
public:
    ExpectQuestion(const std::string& message, const std::string& line)
        : message_(wxString::FromUTF8(message.c_str())), line_(wxString::FromUTF8(line.c_str()))
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), message_);
        EXPECT_EQ(dialog->GetExtendedMessage().AfterFirst('\n'), line_);
        return wxID_CANCEL;
    }

private:
    wxString message_, line_;
};

class DiskWatch : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteWhole(path, OrvexLongFile);
        wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(path));
    }

    // Lets the system's report reach the window and its idle time, until
    // done holds.
    template <class Done> bool Settle(Done done)
    {
        return bool(YieldUntil(done, "the watch's report"));
    }
    // For a change that must bring nothing: until the system's reports of
    // it have been handled.
    void SettleAll()
    {
        EXPECT_TRUE(ReportsHandled(folder.Path()));
    }
    bool BarSays(const std::string& text)
    {
        return Settle([&] { return frame->DiskBarText() == wxString::FromUTF8(text.c_str()); });
    }
    // As sed -i saves: a new file renamed over the old.
    void SavedByRename(const std::string& text)
    {
        WriteWhole(folder / "sed.tmp", text);
        ASSERT_EQ(rename((folder / "sed.tmp").c_str(), path.c_str()), 0);
    }
    // As a click sends it: from the button, which must show, up to the bar.
    void Press(const char* button) { PressBarButton(button); }
    wxString UndoLabel() const { return frame->GetMenuBar()->FindItem(wxID_UNDO)->GetItemLabelText(); }

    TempFolder folder;
    const std::string path = folder / "night.zelset";
};
} // namespace

// Nothing unsaved: the file is taken at once, by rename or in place, and
// Undo Reload brings back what the window had.
TEST_F(DiskWatch, WithNothingUnsavedTheFileIsReloaded)
{
    SavedByRename(Replaced(OrvexLongFile, "testmask", "sedmask"));
    ASSERT_TRUE(BarSays(Name + " changed on disk and was reloaded.\nChanged there: Mask."));
    EXPECT_EQ(ObservationSettings.mask, "sedmask");
    EXPECT_FALSE(frame->HasUnsavedChanges());
    EXPECT_EQ(UndoLabel(), "Undo Reload");

    WriteWhole(path, Replaced(OrvexLongFile, "GR_ANGLE              12.5", "GR_ANGLE              30"));
    ASSERT_TRUE(Settle([] { return ObservationSettings.gratingAngle == "30"; }));
    EXPECT_EQ(ObservationSettings.mask, "testmask");
    EXPECT_EQ(frame->DiskBarText(),
              wxString::FromUTF8((Name + " changed on disk and was reloaded.\nChanged there: Mask, "
                                         "Grating Angle.").c_str()));

    frame->ProcessCommand(wxID_UNDO);
    EXPECT_EQ(ObservationSettings.mask, "sedmask");
    EXPECT_EQ(ObservationSettings.gratingAngle, "12.5");
    EXPECT_TRUE(frame->HasUnsavedChanges());
}

// What a reload took was never opened here: a later question says it was
// reloaded.
TEST_F(DiskWatch, AReloadedValueIsSaidToBeReloaded)
{
    SavedByRename(Replaced(OrvexLongFile, "offsets.txt", "third.txt"));
    ASSERT_TRUE(Settle([] { return ObservationSettings.dewarOffsetFile == "third.txt"; }));
    Type(ID_MASK, "mine");
    SavedByRename(Replaced(OrvexLongFile, "offsets.txt", "fourth.txt"));
    wxTEST_DIALOG(Run(wxID_SAVE),
                  ExpectQuestion(Name + " has changed on disk since it was reloaded here.",
                                 "Dewar Offset File: \xe2\x80\x9cthird.txt\xe2\x80\x9d when reloaded "
                                 "here, \xe2\x80\x9c" "fourth.txt\xe2\x80\x9d there"));
}

// A touch, or the same bytes under a new inode, is no change; a removal
// keeps the form, and Save writes the file anew without a question.
TEST_F(DiskWatch, TouchSameBytesAndRemoval)
{
    utime(path.c_str(), nullptr);
    SavedByRename(OrvexLongFile);
    SettleAll();
    EXPECT_FALSE(frame->DiskBarShown());
    EXPECT_EQ(UndoLabel(), "Undo");

    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_TRUE(BarSays(Name + " is no longer on disk."));
    EXPECT_EQ(ObservationSettings.mask, "testmask");
    Type(ID_MASK, "again");
    Run(wxID_SAVE); // a question here would fail the test
    EXPECT_EQ(ReadWhole(path), Replaced(OrvexLongFile, "testmask", "again"));
    EXPECT_FALSE(frame->DiskBarShown());
}

// Unsaved changes here: a bar names what changed there; Merge takes it and
// keeps what changed here, as one step; the next Save asks nothing.
TEST_F(DiskWatch, MergeOfDisjointFields)
{
    Type(ID_MASK, "mine");
    wxWindow* typing = Control(ID_MASK);
    typing->SetFocus();
    SavedByRename(Replaced(OrvexLongFile, "offsets.txt", "theirs.txt"));
    ASSERT_TRUE(BarSays(Name + " has changed on disk.\nChanged there: Dewar Offset File."));
    EXPECT_EQ(ObservationSettings.mask, "mine") << "nothing is taken before the user says";
    Press(BarMerge);
    EXPECT_EQ(ObservationSettings.mask, "mine");
    EXPECT_EQ(ObservationSettings.dewarOffsetFile, "theirs.txt");
    EXPECT_FALSE(frame->DiskBarShown());
    EXPECT_EQ(UndoLabel(), "Undo Merge");
    Run(wxID_SAVE);
    EXPECT_EQ(ReadWhole(path), Replaced(Replaced(OrvexLongFile, "offsets.txt", "theirs.txt"),
                                        "testmask", "mine"));
    frame->ProcessCommand(wxID_UNDO);
    EXPECT_EQ(ObservationSettings.dewarOffsetFile, "offsets.txt");
    EXPECT_EQ(ObservationSettings.mask, "mine");
}

// Changed in both places: to the same value it is that value; to others
// this window's value stays, and the bar says so by name.
TEST_F(DiskWatch, MergeOfTheSameValueAndOfAConflict)
{
    Type(ID_MASK, "both");
    Type(ID_GRATING_ORDER, "2");
    SavedByRename(Replaced(Replaced(OrvexLongFile, "testmask", "both"), "GR_ORDER              1",
                           "GR_ORDER              3"));
    ASSERT_TRUE(BarSays(Name + " has changed on disk.\nChanged there: Mask (changed in both "
                               "places), Grating Order (changed in both places)."));
    Press(BarMerge);
    EXPECT_EQ(ObservationSettings.mask, "both");
    EXPECT_EQ(ObservationSettings.gratingOrder, "2");
    EXPECT_EQ(frame->DiskBarText(),
              wxString::FromUTF8(("Merged with " + Name +
                                  " on disk. Changed in both places, this window's values were "
                                  "kept: Grating Order.").c_str()));
}

// Instrument, camera, mode and their rows are one unit: changed only there
// it comes whole, rows and all; changed in both places this window's stays.
TEST_F(DiskWatch, MergeOfTheInstrumentUnit)
{
    Type(ID_MASK, "mine");
    SavedByRename(Talm3DirectFile);
    ASSERT_TRUE(Settle([this] { return frame->DiskBarShown(); }));
    Press(BarMerge);
    EXPECT_EQ(ObservationSettings.instrument, "TALM3");
    EXPECT_EQ(ObservationSettings.mode, "DIRECT");
    EXPECT_EQ(Control(ID_CAMERA), nullptr) << "TALM3 has no camera row";
    EXPECT_EQ(Control(ID_GRATING_ORDER), nullptr);
    EXPECT_EQ(ObservationSettings.mask, "mine");

    Type(ID_MASK, "mine2");
    Pick(ID_INSTRUMENT, "ORVEX");
    SavedByRename(Replaced(Talm3DirectFile, "MODE                  DIRECT",
                           "MODE                  SPEC"));
    // The bar of the first merge gives way to the offer of the second.
    ASSERT_TRUE(Settle(
        [this] { return frame->DiskBarShown() && frame->DiskBar()->Button(BarMerge); }));
    Press(BarMerge);
    EXPECT_EQ(ObservationSettings.instrument, "ORVEX");
    EXPECT_NE(Control(ID_CAMERA), nullptr);
}

// Reload takes the file as it is, and Undo Reload brings this window's
// set-up back; Keep Mine hides the bar, and the next Save asks.
TEST_F(DiskWatch, ReloadAndKeepMine)
{
    Type(ID_MASK, "mine");
    SavedByRename(Replaced(OrvexLongFile, "offsets.txt", "theirs.txt"));
    ASSERT_TRUE(Settle([this] { return frame->DiskBarShown(); }));
    Press(BarReload);
    EXPECT_EQ(ObservationSettings.mask, "testmask");
    EXPECT_EQ(ObservationSettings.dewarOffsetFile, "theirs.txt");
    EXPECT_FALSE(frame->HasUnsavedChanges());
    frame->ProcessCommand(wxID_UNDO);
    EXPECT_EQ(ObservationSettings.mask, "mine");
    EXPECT_EQ(ObservationSettings.dewarOffsetFile, "offsets.txt");

    // Undone, the reload is no longer taken: the base is again what was
    // opened, and a later change there is named against it.
    SavedByRename(Replaced(OrvexLongFile, "offsets.txt", "third.txt"));
    ASSERT_TRUE(BarSays(Name + " has changed on disk.\nChanged there: Dewar Offset File."));
    Press(BarKeepMine);
    EXPECT_FALSE(frame->DiskBarShown());
    EXPECT_EQ(ObservationSettings.mask, "mine");
    wxTEST_DIALOG(Run(wxID_SAVE), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_EQ(ReadWhole(path), Replaced(OrvexLongFile, "offsets.txt", "third.txt"));
}

// A file that no longer reads as a set-up changes nothing in the form.
TEST_F(DiskWatch, AFileThatIsNoSetUpChangesNothing)
{
    SavedByRename("\x89PNG\r\n\x1a\n");
    ASSERT_TRUE(BarSays(Name + " has changed on disk and can no longer be read as a set-up: it is "
                               "not a zelset file. The form is unchanged."));
    EXPECT_EQ(ObservationSettings.mask, "testmask");
    EXPECT_EQ(ObservationSettings.instrument, "ORVEX");
}

// The name made a link to what is no regular file: the watch judges it
// before opening, as Open does, and never opens it (a FIFO's open, which
// inotify reports, stands for a device's, which may act).
TEST_F(DiskWatch, WhatIsNoRegularFileIsNeverOpened)
{
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int opens = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(opens, 0);
    ASSERT_GE(inotify_add_watch(opens, fifo.c_str(), IN_OPEN), 0);
    for (const char* target : {"fifo", "/dev/null"})
    {
        SCOPED_TRACE(target);
        WriteWhole(folder / "sed.tmp", Replaced(OrvexLongFile, "testmask", target));
        ASSERT_EQ(rename((folder / "sed.tmp").c_str(), path.c_str()), 0);
        ASSERT_TRUE(Settle([&] { return ObservationSettings.mask == target; }));
        ASSERT_EQ(unlink(path.c_str()), 0);
        ASSERT_EQ(symlink(target, path.c_str()), 0);
        ASSERT_TRUE(BarSays(Name + " has changed on disk and can no longer be read as a set-up: it "
                                   "cannot be read. The form is unchanged."));
        char events[4096];
        EXPECT_LT(read(opens, events, sizeof events), 0) << "the FIFO was opened";
        EXPECT_EQ(ObservationSettings.mask, target);
        // Nor does the question before a Save open it.
        Type(ID_MASK, "mine");
        wxTEST_DIALOG(Run(wxID_SAVE), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
        EXPECT_LT(read(opens, events, sizeof events), 0) << "the FIFO was opened by Save";
        ASSERT_EQ(unlink(path.c_str()), 0);
        Type(ID_MASK, target);
    }
    close(opens);
}

// The bar sits below the form and the window grows to hold it; nothing of
// the form moves.
TEST_F(DiskWatch, TheBarNeverMovesTheForm)
{
    const wxPoint mask = Control(ID_MASK)->GetPosition();
    const int height = frame->GetClientSize().y;
    Type(ID_MASK, "mine");
    SavedByRename(Replaced(OrvexLongFile, "offsets.txt", "theirs.txt"));
    ASSERT_TRUE(Settle([this] { return frame->DiskBarShown(); }));
    EXPECT_EQ(Control(ID_MASK)->GetPosition(), mask);
    EXPECT_EQ(frame->DiskBar()->GetPosition().y, height);
    EXPECT_EQ(frame->GetClientSize().y, height + frame->DiskBar()->GetSize().y);
    Press(BarKeepMine);
    EXPECT_EQ(frame->GetClientSize().y, height);
}

namespace
{
struct TakenWay
{
    const char* name;
    bool merge;      // with unsaved changes, by the bar's Merge; else reloaded at once
    const char* taken; // what the bar says once it is taken, and again after Redo
};

class TakenChange : public DiskWatch, public ::testing::WithParamInterface<TakenWay>
{
};

const TakenWay TakenWays[] = {
    {"Merge", true, "Merged with \xe2\x80\x9cnight.zelset\xe2\x80\x9d on disk.\nChanged there: Dewar Offset File."},
    {"Reload", false,
     "\xe2\x80\x9cnight.zelset\xe2\x80\x9d changed on disk and was reloaded.\nChanged there: Dewar Offset File."},
};
} // namespace

// Undo of a merge or a reload takes back what the window believes is on
// disk: the bar offers the change again, and Save asks before writing over
// it. Redo takes it again and says so. Both put the focus in the input the
// step changed.
TEST_P(TakenChange, UndoAndRedoCarryWhatIsOnDisk)
{
    const TakenWay& way = GetParam();
    const std::string theirs = Replaced(OrvexLongFile, "offsets.txt", "theirs.txt");
    if (way.merge)
        Type(ID_MASK, "mine");
    SavedByRename(theirs);
    if (way.merge)
    {
        ASSERT_TRUE(BarSays(Name + " has changed on disk.\nChanged there: Dewar Offset File."));
        Press(BarMerge);
    }
    else
        ASSERT_TRUE(BarSays(way.taken));
    ASSERT_EQ(ObservationSettings.dewarOffsetFile, "theirs.txt");
    Control(ID_YEAR)->SetFocus();

    frame->ProcessCommand(wxID_UNDO);
    EXPECT_EQ(ObservationSettings.dewarOffsetFile, "offsets.txt");
    EXPECT_EQ(frame->DiskBarText(),
              wxString::FromUTF8((Name + " has changed on disk.\nChanged there: Dewar Offset File.").c_str()))
        << "never said to be taken once undone";
    EXPECT_TRUE(YieldUntil([this] { return wxWindow::FindFocus() == Control(ID_DEWAR_OFFSET); }, "the focus"));
    wxTEST_DIALOG(Run(wxID_SAVE), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_EQ(ReadWhole(path), theirs) << "their change is not written over without a question";

    Control(ID_YEAR)->SetFocus();
    frame->ProcessCommand(wxID_REDO);
    EXPECT_EQ(ObservationSettings.dewarOffsetFile, "theirs.txt");
    EXPECT_EQ(frame->DiskBarText(), wxString::FromUTF8(way.taken));
    EXPECT_TRUE(YieldUntil([this] { return wxWindow::FindFocus() == Control(ID_DEWAR_OFFSET); }, "the focus"));
    Run(wxID_SAVE); // a question here would fail the test
    EXPECT_EQ(ReadWhole(path), way.merge ? Replaced(theirs, "testmask", "mine") : theirs);
}

INSTANTIATE_TEST_SUITE_P(Ways, TakenChange, ::testing::ValuesIn(TakenWays),
                         [](const ::testing::TestParamInfo<TakenWay>& info) { return info.param.name; });

// Lines the form cannot hold, and anything else Open would warn of, are
// named in the bar before a merge or a save loses them, in Open's words; a
// reload with nothing unsaved says them there too, with no box taking the
// keys, and the typing goes on where it was.
TEST_F(DiskWatch, WhatASaveWouldDropIsNamedInTheBar)
{
    const std::string theirs = std::string(OrvexLongFile) + "OBSERVER Smith\n";
    const std::string details = "line " + LineAfter(OrvexLongFile) +
                                ": 'OBSERVER Smith' is not a zelset setting; it will not be saved";
    const std::string dropped = "\nSome lines of zelset file " + Name + " will not be saved as they are.";
    Control(ID_MASK)->SetFocus();
    SavedByRename(theirs);
    ASSERT_TRUE(BarSays(Name + " changed on disk and was reloaded.\nNo value changed there." + dropped));
    EXPECT_EQ(frame->DiskBarDetails(), details);
    EXPECT_TRUE(YieldUntil([this] { return wxWindow::FindFocus() == Control(ID_MASK); }, "the focus"));

    Type(ID_MASK, "mine");
    SavedByRename(Replaced(theirs, "offsets.txt", "theirs.txt"));
    ASSERT_TRUE(BarSays(Name + " has changed on disk.\nChanged there: Dewar Offset File." + dropped));
    EXPECT_EQ(frame->DiskBarDetails(), details);
    Press(BarMerge);
    EXPECT_EQ(frame->DiskBarText(), wxString::FromUTF8(("Merged with " + Name + " on disk." + dropped).c_str()));
    EXPECT_EQ(frame->DiskBarDetails(), details);
}

// With the same rows on both sides, each input of the rows is merged on
// its own: an order changed here and an angle changed there are both kept.
TEST_F(DiskWatch, RowsThatAgreeAreMergedFieldByField)
{
    Type(ID_GRATING_ORDER, "2");
    SavedByRename(Replaced(OrvexLongFile, "GR_ANGLE              12.5", "GR_ANGLE              30"));
    ASSERT_TRUE(BarSays(Name + " has changed on disk.\nChanged there: Grating Angle."));
    Press(BarMerge);
    EXPECT_EQ(ObservationSettings.gratingOrder, "2");
    EXPECT_EQ(ObservationSettings.gratingAngle, "30");
    EXPECT_FALSE(frame->DiskBarShown()) << "nothing was changed in both places";
}

// A file far larger than a set-up is judged by what fstat says, never
// read: the bar says so at once, and Save Anyway writes over it after one
// question.
TEST_F(DiskWatch, AHugeFileIsJudgedWithoutReadingIt)
{
    const std::string big = folder / "big";
    WriteWhole(big, "");
    ASSERT_EQ(truncate(big.c_str(), 12LL << 30), 0);
    ASSERT_EQ(rename(big.c_str(), path.c_str()), 0);
    ASSERT_TRUE(BarSays(Name + " has changed on disk and can no longer be read as a set-up: it is "
                               "larger than a set-up can be. The form is unchanged."));
    Type(ID_MASK, "mine");
    wxTEST_DIALOG(Run(wxID_SAVE), wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_EQ(ReadWhole(path), Replaced(OrvexLongFile, "testmask", "mine"));
}

// The shown name is a link to a file beside it: a change to the target,
// in place or by rename, is seen.
TEST_F(DiskWatch, ALinkToAFileInTheSameFolderIsFollowed)
{
    const std::string real = folder / "real.zelset";
    WriteWhole(real, OrvexLongFile);
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(symlink("real.zelset", path.c_str()), 0);
    wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(path));
    WriteWhole(real, Replaced(OrvexLongFile, "testmask", "inplace"));
    ASSERT_TRUE(Settle([] { return ObservationSettings.mask == "inplace"; }));
    WriteWhole(folder / "sed.tmp", Replaced(OrvexLongFile, "testmask", "renamed"));
    ASSERT_EQ(rename((folder / "sed.tmp").c_str(), real.c_str()), 0);
    EXPECT_TRUE(Settle([] { return ObservationSettings.mask == "renamed"; }));
}

// The file's folder removed and made again, or moved aside and made anew:
// the file is found again once it is back.
TEST_F(DiskWatch, TheFileIsFoundAgainWhenItsFolderComesBack)
{
    for (const bool moved : {false, true})
    {
        SCOPED_TRACE(moved ? "moved aside" : "removed");
        const std::string inner = folder / (moved ? "moved" : "removed");
        const std::string file = inner + "/night.zelset";
        ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
        WriteWhole(file, OrvexLongFile);
        wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(file));
        if (moved)
            ASSERT_EQ(rename(inner.c_str(), (inner + ".old").c_str()), 0);
        else
            TempFolder::RemoveTree(inner);
        ASSERT_TRUE(BarSays(Name + " is no longer on disk."));
        ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
        WriteWhole(file, Replaced(OrvexLongFile, "testmask", "back"));
        EXPECT_TRUE(Settle([] { return ObservationSettings.mask == "back"; }));
        if (moved)
        {
            // The folder moved aside is no longer the file's.
            WriteWhole(inner + ".old/night.zelset", Replaced(OrvexLongFile, "testmask", "aside"));
            SettleAll();
            EXPECT_EQ(ObservationSettings.mask, "back");
        }
    }
}

// Any folder above the file's replaced: moved away, or removed, and made
// again with the file. The file is found anew, and taken as any change.
TEST_F(DiskWatch, AFolderHigherUpReplacedIsSeen)
{
    const std::string top = folder / "top", file = top + "/mid/night.zelset";
    for (const bool moved : {true, false})
    {
        SCOPED_TRACE(moved ? "moved away" : "removed");
        ASSERT_EQ(mkdir(top.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((top + "/mid").c_str(), 0700), 0);
        WriteWhole(file, OrvexLongFile);
        wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(file));
        if (moved)
            ASSERT_EQ(rename(top.c_str(), (folder / "away").c_str()), 0);
        else
            TempFolder::RemoveTree(top);
        ASSERT_TRUE(BarSays(Name + " is no longer on disk."));
        // Made again at once, as a sync or an unpacked copy makes it.
        ASSERT_EQ(mkdir(top.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((top + "/mid").c_str(), 0700), 0);
        WriteWhole(file, Replaced(OrvexLongFile, "testmask", "anew"));
        ASSERT_TRUE(Settle([] { return ObservationSettings.mask == "anew"; }));
        // With typing here, a later change brings the bar.
        Type(ID_MASK, "mine");
        WriteWhole(file, Replaced(Replaced(OrvexLongFile, "testmask", "anew"), "offsets.txt", "theirs.txt"));
        EXPECT_TRUE(BarSays(Name + " has changed on disk.\nChanged there: Dewar Offset File."))
            << frame->DiskBarText();
        TempFolder::RemoveTree(top);
        TempFolder::RemoveTree(folder / "away");
        ASSERT_TRUE(BarSays(Name + " is no longer on disk."));
        frame->ProcessCommand(wxID_UNDO);
    }
}

// Undone after the file changed again, a merge offers what the file holds
// now, not what it held when merged; Reload then takes that.
TEST_F(DiskWatch, UndoneMergeOffersTheFileAsItIsNow)
{
    Type(ID_MASK, "mine");
    const std::string theirs = Replaced(OrvexLongFile, "offsets.txt", "theirs.txt");
    SavedByRename(theirs);
    ASSERT_TRUE(BarSays(Name + " has changed on disk.\nChanged there: Dewar Offset File."));
    Press(BarMerge);
    const std::string later = Replaced(theirs, "12.5", "20.0");
    SavedByRename(later);
    ASSERT_TRUE(Settle([this] { return frame->DiskBarShown(); }));
    frame->ProcessCommand(wxID_UNDO);
    EXPECT_EQ(ObservationSettings.dewarOffsetFile, "offsets.txt");
    EXPECT_TRUE(frame->DiskBarText().Contains("Dewar Offset File, Grating Angle")) << frame->DiskBarText();
    Press(BarReload);
    EXPECT_EQ(ObservationSettings.gratingAngle, "20.0");
    EXPECT_FALSE(frame->HasUnsavedChanges());
}
