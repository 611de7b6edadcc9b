// A save killed between its exchange and the exchange back leaves the text
// it wrote at the name and the other program's save in its own file beside
// it. The next start with the copy restored, and a plain Open, offer theirs
// in the bar as a change, naming that file, never the window's own text;
// Merge and Reload put theirs back at the name, and nothing is lost. A file
// missing after a kill in the moment without a file: Open names what the
// save left, and what each holds.
#include "gui_support.h"

#include "app/disk_change_bar.h"
#include "app/my_frame.h"
#include "carefulwrite/write_steps.h"
#include "core/own_backups.h"
#include "core/state_folder.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/app.h>

#include <algorithm>

namespace
{
class SetAsideSave : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        TempFolder::RemoveTree(StateFolder());
        WriteWhole(path, OrvexLongFile);
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        TempFolder::RemoveTree(StateFolder());
    }
    // What the writer leaves when killed at the exchange back: its text at
    // the name, and theirs under its own name for the save of ours over
    // what was read.
    void CutShortAtTheExchangeBack(const std::string& other = std::string())
    {
        aside = folder / careful::SaveFileName("night.zelset", ours, FileContent::Of(OrvexLongFile),
                                               OwnBackupEnding);
        WriteWhole(aside, other.empty() ? theirs : other);
        WriteWhole(path, ours);
    }
    std::string AsideName() const { return aside.substr(aside.rfind('/') + 1); }
    std::string Heading() const
    {
        return "A save cut short set another program's save of \xe2\x80\x9cnight.zelset\xe2\x80\x9d "
               "aside in " + AsideName() + "; the file holds the text that save wrote.";
    }
    // Open's File Warning names their save; the form shows the file's text.
    void OpenNamingIt()
    {
        wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(path),
                      ExpectMessage("An interrupted save of zelset file " + path + " left a backup",
                                    "File Warning", wxICON_WARNING,
                                    "a save set another program's save aside in " + AsideName()));
        EXPECT_EQ(ObservationSettings.mask, "tonight");
    }
    bool BarSays(const std::string& text)
    {
        return bool(YieldUntil([&] { return frame->DiskBarText() == wxString::FromUTF8(text.c_str()); },
                               "the bar"));
    }

    TempFolder folder;
    const std::string path = folder / "night.zelset";
    const std::string ours = Replaced(OrvexLongFile, "testmask", "tonight");
    const std::string theirs = Replaced(Replaced(OrvexLongFile, "offsets.txt", "theirs.txt"),
                                        "GR_ANGLE              12.5", "GR_ANGLE              20");
    std::string aside;
};
} // namespace

// Restored after the kill: the bar offers their save, against what was
// read before, and Merge takes both sides' work; the file gets theirs back,
// the next Save writes the merge without a question, and ours stays kept.
TEST_F(SetAsideSave, ARestoredSetUpIsOfferedTheSaveItSetAside)
{
    wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(path));
    Type(ID_MASK, "tonight");
    frame->KeepCopyNow();
    EndSession();
    StartAgain();
    CutShortAtTheExchangeBack();
    wxTEST_DIALOG(frame->OfferLeftCopies(), AnswerLeftCopy(wxID_YES, path, true));
    ASSERT_TRUE(BarSays(Heading() + "\nChanged there: Dewar Offset File, Grating Angle."));
    EXPECT_TRUE(frame->DiskBar()->OffersChoice());
    PressBarButton(BarMerge);
    EXPECT_EQ(ObservationSettings.mask, "tonight");
    EXPECT_EQ(ObservationSettings.dewarOffsetFile, "theirs.txt");
    EXPECT_EQ(ObservationSettings.gratingAngle, "20");
    EXPECT_EQ(ReadWhole(path), theirs);
    EXPECT_EQ(ReadWhole(aside), ours);
    RunCommand(*frame, wxID_SAVE); // any question fails the test
    EXPECT_EQ(ReadWhole(path), Replaced(theirs, "testmask", "tonight"));
    EXPECT_FALSE(frame->HasUnsavedChanges());
}

// A plain Open of the file the kill left: the box names theirs, the bar
// offers it; Reload takes it and puts it back at the name, Keep Mine keeps
// the file as it is and theirs where it lies.
TEST_F(SetAsideSave, OpenOffersTheSaveSetAside)
{
    CutShortAtTheExchangeBack();
    const auto open = [&] {
        OpenNamingIt();
        return BarSays(Heading() + "\nChanged there: Mask, Dewar Offset File, Grating Angle.");
    };
    ASSERT_TRUE(open());
    PressBarButton(BarKeepMine);
    EXPECT_FALSE(frame->DiskBarShown());
    EXPECT_EQ(ReadWhole(path), ours);
    EXPECT_EQ(ReadWhole(aside), theirs);

    ASSERT_TRUE(open());
    PressBarButton(BarReload);
    EXPECT_EQ(ObservationSettings.mask, "testmask");
    EXPECT_EQ(ObservationSettings.gratingAngle, "20");
    EXPECT_FALSE(frame->HasUnsavedChanges());
    EXPECT_EQ(ReadWhole(path), theirs);
    EXPECT_EQ(ReadWhole(aside), ours);
    // Now the file's own text, no longer a change.
    YieldUntil([] { return false; }, "nothing");
    EXPECT_FALSE(frame->DiskBar() && frame->DiskBar()->OffersChoice());
}

// Their text is no set-up: the bar names where it lies, and offers nothing
// to merge or reload.
TEST_F(SetAsideSave, ASetAsideTextThatIsNoSetUpIsNamed)
{
    CutShortAtTheExchangeBack("Important notes by the other program\n");
    OpenNamingIt();
    ASSERT_TRUE(BarSays(Heading()));
    EXPECT_FALSE(frame->DiskBar()->OffersChoice());
    EXPECT_EQ(ReadWhole(path), ours);
}

// Killed in the moment without a file, where the exchange is refused: what
// was moved aside and what was being written, each named for what it holds.
TEST_F(SetAsideSave, OpenOfAMissingFileNamesWhatTheSaveLeft)
{
    const std::optional<FileContent> read = FileContent::Of(OrvexLongFile);
    const std::string moved = careful::SaveFileName("night.zelset", ours, read, OwnBackupEnding);
    const std::string written = careful::SaveFileName("night.zelset", ours, read, OwnBackupEnding);
    WriteWhole(folder / moved, OrvexLongFile);
    WriteWhole(folder / written, ours);
    ASSERT_EQ(unlink(path.c_str()), 0);
    std::vector<std::pair<std::string, std::string>> lines = {
        {moved, "an interrupted save left the previous text in " + moved},
        {written, "an interrupted save left the text it was saving in " + written}};
    std::sort(lines.begin(), lines.end());
    // As a recent file or a start with the file opens it: the chooser
    // takes no file that is not there.
    wxTEST_DIALOG(frame->OpenNamedFile(wxString::FromUTF8(path.c_str())),
                  ExpectMessage("Error reading zelset file " + path, "File Error", wxICON_EXCLAMATION,
                                "no such file\n" + lines[0].second + "\n" + lines[1].second));
    EXPECT_EQ(ReadWhole(folder / moved), OrvexLongFile);
    EXPECT_EQ(ReadWhole(folder / written), ours);
}
