// A Save never writes over what was saved elsewhere without asking: the
// question names each field that differs, Cancel writes nothing, Save
// Anyway writes this window's set-up; the same bytes, a touch and a removed
// file ask nothing; a copy of unsaved work restored after a crash asks too.
#include "gui_support.h"

#include "app/my_frame.h"
#include "core/left_copies.h"
#include "core/state_folder.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/app.h>

#include <sys/stat.h>
#include <utime.h>

namespace
{
const char* const Lost = "If you save, the changes made there will be lost.\n";

// Checks the question before writing over a change made elsewhere, then
// answers it: wxID_YES is "Save Anyway", wxID_NO "Merge", wxID_CANCEL
// "Cancel" (Escape). Where what is there is no set-up, the question offers
// no Merge, and "Save Anyway" is wxID_OK.
class AnswerChanged : public wxExpectModalBase<wxMessageDialog, AnswerChanged>
{
public:
    AnswerChanged(int answer, const std::string& message, const std::string& lines,
                  bool mergeOffered = true)
        : answer_(answer), message_(wxString::FromUTF8(message.c_str())),
          extended_(wxString::FromUTF8((Lost + lines).c_str())), mergeOffered_(mergeOffered)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), "File Changed on Disk");
        EXPECT_EQ(dialog->GetMessage(), message_);
        EXPECT_EQ(dialog->GetExtendedMessage(), extended_);
        const long style = dialog->GetMessageDialogStyle();
        if (mergeOffered_)
        {
            EXPECT_EQ(dialog->GetYesLabel(), "Save _Anyway");
            EXPECT_EQ(dialog->GetNoLabel(), "_Merge");
        }
        else
        {
            EXPECT_FALSE(style & (wxYES_NO | wxNO)) << "Merge is offered";
            EXPECT_TRUE(style & wxOK);
            EXPECT_EQ(dialog->GetOKLabel(), "Save _Anyway");
        }
        EXPECT_EQ(dialog->GetCancelLabel(), "_Cancel");
        EXPECT_TRUE(style & wxCANCEL_DEFAULT) << "Cancel is the default";
        return answer_;
    }

private:
    int answer_;
    wxString message_, extended_;
    bool mergeOffered_;
};

const std::string SinceOpened = "\xe2\x80\x9cnight.zelset\xe2\x80\x9d has changed on disk since it "
                                "was opened here.";
const std::string SinceSaved = "\xe2\x80\x9cnight.zelset\xe2\x80\x9d has changed on disk since it "
                               "was last saved here.";

std::string Curly(const std::string& value)
{
    return "\xe2\x80\x9c" + value + "\xe2\x80\x9d";
}

// A line of the question: the value as this window had it, the value there.
std::string Line(const std::string& name, const std::string& base, const std::string& there,
                 bool saved = false)
{
    return name + ": " + Curly(base) + (saved ? " when last saved here, " : " when opened here, ") +
           Curly(there) + " there";
}

class ChangedOnDisk : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        TempFolder::RemoveTree(StateFolder());
        WriteWhole(path, OrvexLongFile);
        wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(path));
    }
    void TearDown() override
    {
        if (frame)
            FrameTest::TearDown();
        TempFolder::RemoveTree(StateFolder());
    }
    // Another program saves the file, as editors do: a new file renamed
    // over it.
    void SavedElsewhere(const std::string& text)
    {
        WriteWhole(folder / "elsewhere", text);
        ASSERT_EQ(rename((folder / "elsewhere").c_str(), path.c_str()), 0);
    }
    std::string Theirs() const
    {
        return Replaced(Replaced(OrvexLongFile, "offsets.txt", "theirs.txt"),
                        "GR_ANGLE              12.5", "GR_ANGLE              20");
    }

    TempFolder folder;
    const std::string path = folder / "night.zelset";
};
} // namespace

TEST_F(ChangedOnDisk, ASaveOverAChangeMadeElsewhereAsksFieldByField)
{
    Type(ID_MASK, "tonight");
    SavedElsewhere(Theirs());
    // Only what changed there; the mask typed here is no change there.
    const std::string lines = Line("Dewar Offset File", "offsets.txt", "theirs.txt") + "\n" +
                              Line("Grating Angle", "12.5", "20");
    // Cancel writes nothing and leaves the form unsaved; the next Save asks again.
    wxTEST_DIALOG(Run(wxID_SAVE), AnswerChanged(wxID_CANCEL, SinceOpened, lines));
    EXPECT_EQ(ReadWhole(path), Theirs());
    EXPECT_TRUE(frame->HasUnsavedChanges());
    EXPECT_EQ(ObservationSettings.mask, "tonight");
    wxTEST_DIALOG(Run(wxID_SAVE), AnswerChanged(wxID_CANCEL, SinceOpened, lines));
    // Save from the question before closing: Cancel there keeps the window.
    wxTEST_DIALOG(Run(wxID_EXIT), AnswerUnsaved(wxID_YES),
                  AnswerChanged(wxID_CANCEL, SinceOpened, lines));
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
    EXPECT_EQ(ReadWhole(path), Theirs());

    wxTEST_DIALOG(Run(wxID_SAVE), AnswerChanged(wxID_YES, SinceOpened, lines));
    const std::string ours = Replaced(OrvexLongFile, "testmask", "tonight");
    EXPECT_EQ(ReadWhole(path), ours);
    EXPECT_FALSE(frame->HasUnsavedChanges());

    // After a Save, what it wrote is compared; a change in place too.
    Type(ID_GRATING_ORDER, "2");
    WriteWhole(path, Replaced(ours, "GR_ORDER              1", "GR_ORDER              3"));
    wxTEST_DIALOG(Run(wxID_SAVE),
                  AnswerChanged(wxID_CANCEL, SinceSaved,
                                "Grating Order, changed in both places: " + Curly("1") +
                                    " when last saved here, " + Curly("3") + " there, " +
                                    Curly("2") + " here"));
}

// Merge in the question takes what changed there, keeps what changed here,
// and writes nothing; the next Save writes the merge without asking.
TEST_F(ChangedOnDisk, MergeInTheQuestionShowsTheMergeBeforeSaving)
{
    Type(ID_MASK, "tonight");
    SavedElsewhere(Theirs());
    const std::string lines = Line("Dewar Offset File", "offsets.txt", "theirs.txt") + "\n" +
                              Line("Grating Angle", "12.5", "20");
    wxTEST_DIALOG(Run(wxID_SAVE), AnswerChanged(wxID_NO, SinceOpened, lines));
    EXPECT_EQ(ReadWhole(path), Theirs());
    EXPECT_EQ(ObservationSettings.mask, "tonight");
    EXPECT_EQ(ObservationSettings.dewarOffsetFile, "theirs.txt");
    EXPECT_EQ(ObservationSettings.gratingAngle, "20");
    EXPECT_TRUE(frame->HasUnsavedChanges());
    Run(wxID_SAVE); // a question here would fail the test
    EXPECT_EQ(ReadWhole(path), Replaced(Theirs(), "testmask", "tonight"));
}

// A value that came from a merge was never opened here: the
// question says how this window took it, after Undo and Redo too.
TEST_F(ChangedOnDisk, AValueTakenByAMergeIsSaidToBeMerged)
{
    Type(ID_MASK, "tonight");
    const std::string third = Replaced(OrvexLongFile, "offsets.txt", "third.txt");
    SavedElsewhere(third);
    wxTEST_DIALOG(Run(wxID_SAVE),
                  AnswerChanged(wxID_NO, SinceOpened, Line("Dewar Offset File", "offsets.txt", "third.txt")));
    ASSERT_EQ(ObservationSettings.dewarOffsetFile, "third.txt");
    const std::string sinceMerged = "\xe2\x80\x9cnight.zelset\xe2\x80\x9d has changed on disk since it "
                                    "was merged here.";
    const std::string fourth = Replaced(OrvexLongFile, "offsets.txt", "fourth.txt");
    const std::string merged = "Dewar Offset File: " + Curly("third.txt") + " when merged here, " +
                               Curly("fourth.txt") + " there";
    for (const bool undone : {false, true})
    {
        SCOPED_TRACE(undone ? "after Undo and Redo" : "after the merge");
        if (undone)
        {
            Run(wxID_UNDO);
            ASSERT_EQ(ObservationSettings.dewarOffsetFile, "offsets.txt");
            Run(wxID_REDO);
            ASSERT_EQ(ObservationSettings.dewarOffsetFile, "third.txt");
        }
        SavedElsewhere(fourth);
        wxTEST_DIALOG(Run(wxID_SAVE), AnswerChanged(wxID_CANCEL, sinceMerged, merged));
        SavedElsewhere(third);
    }
    EXPECT_EQ(ReadWhole(path), third);
}

// Lines there that the form cannot hold are named, in Open's words, before
// a merge and its save would drop them.
TEST_F(ChangedOnDisk, TheQuestionNamesLinesAMergeCannotKeep)
{
    Type(ID_MASK, "tonight");
    SavedElsewhere(Theirs() + "OBSERVER Smith\n");
    wxTEST_DIALOG(Run(wxID_SAVE),
                  AnswerChanged(wxID_CANCEL, SinceOpened,
                                Line("Dewar Offset File", "offsets.txt", "theirs.txt") + "\n" +
                                    Line("Grating Angle", "12.5", "20") +
                                    "\nAfter Merge, saving will change the file there:\nline " +
                                    LineAfter(Theirs()) +
                                    ": 'OBSERVER Smith' is not a zelset setting; it will not be saved"));
}

// A file of more than 1 MiB is asked about once; Save Anyway then writes.
TEST_F(ChangedOnDisk, SaveAnywayWritesOverAVeryLargeFile)
{
    Type(ID_MASK, "tonight");
    SavedElsewhere(std::string(3 * 1024 * 1024 / 2, 'x'));
    wxTEST_DIALOG(Run(wxID_SAVE),
                  AnswerChanged(wxID_OK, SinceOpened,
                                "The file there can no longer be read as a set-up.", false));
    EXPECT_EQ(ReadWhole(path), Replaced(OrvexLongFile, "testmask", "tonight"));
}

// A path with nothing at it when the window took it: a file that appears
// there later is a change like any other.
TEST_F(ChangedOnDisk, AFileThatAppearsAtAPathWithNothingIsAskedAbout)
{
    const std::string later = folder / "later.zelset";
    wxTEST_DIALOG(frame->OpenDefinitionFile(wxString(later.c_str(), *wxConvFileName)),
                  wxExpectModal<wxMessageDialog>(wxID_OK));
    Type(ID_MASK, "mine");
    WriteWhole(later, Theirs());
    wxTEST_DIALOG(Run(wxID_SAVE),
                  AnswerChanged(wxID_CANCEL,
                                "\xe2\x80\x9clater.zelset\xe2\x80\x9d did not exist when it was "
                                "opened here; it has since been created on disk.",
                                "Mask: " + Curly("testmask") + " there, " + Curly("mine") +
                                    " here\nDewar Offset File: " + Curly("theirs.txt") +
                                    " there, " + Curly("offsets.txt") + " here\nGrating Angle: " +
                                    Curly("20") + " there, " + Curly("12.5") + " here"));
    EXPECT_EQ(ReadWhole(later), Theirs());
}

// Same bytes with a new time, or rewritten by another program, are no
// change; a file removed since is written anew.
TEST_F(ChangedOnDisk, TheSameBytesAndARemovedFileAskNothing)
{
    Type(ID_MASK, "one");
    utime(path.c_str(), nullptr);
    SavedElsewhere(OrvexLongFile);
    Run(wxID_SAVE); // a question here would fail the test
    const std::string one = Replaced(OrvexLongFile, "testmask", "one");
    EXPECT_EQ(ReadWhole(path), one);

    Type(ID_MASK, "two");
    SavedElsewhere(one);
    Run(wxID_SAVE);
    Type(ID_MASK, "three");
    ASSERT_EQ(unlink(path.c_str()), 0);
    Run(wxID_SAVE);
    EXPECT_EQ(ReadWhole(path), Replaced(OrvexLongFile, "testmask", "three"));
}

// What is there now is no set-up: one line says so. Save As elsewhere asks
// nothing.
TEST_F(ChangedOnDisk, AFileThatIsNoSetUpAnyMoreSaysSoInOneLine)
{
    Type(ID_MASK, "tonight");
    SavedElsewhere("\x89PNG\r\n\x1a\n");
    wxTEST_DIALOG(Run(wxID_SAVE),
                  AnswerChanged(wxID_CANCEL, SinceOpened,
                                "The file there can no longer be read as a set-up.", false));
    wxTEST_DIALOG(Run(wxID_SAVEAS), ChooseFile(folder / "other.zelset"));
    EXPECT_EQ(ReadWhole(folder / "other.zelset"), Replaced(OrvexLongFile, "testmask", "tonight"));
    EXPECT_EQ(ReadWhole(path), "\x89PNG\r\n\x1a\n");
}

// Another program's notes over the shown file are no set-up: the question
// offers no Merge, and whatever it is answered, the next Save asks again
// while the notes are there; nothing is written over them unasked.
TEST_F(ChangedOnDisk, NotesOverTheFileAreNeverMergedAndAskedAboutAgain)
{
    Type(ID_MASK, "tonight");
    const std::string notes = "Important notes by the other program\nsecond line of the notes\n";
    SavedElsewhere(notes);
    ASSERT_TRUE(YieldUntil([this] { return frame->DiskBarText().Contains("can no longer be read"); },
                           "the bar"));
    const std::string noSetUp = "The file there can no longer be read as a set-up.";
    for (int round = 0; round < 2; ++round)
    {
        wxTEST_DIALOG(Run(wxID_SAVE), AnswerChanged(wxID_CANCEL, SinceOpened, noSetUp, false));
        EXPECT_EQ(ReadWhole(path), notes);
        EXPECT_EQ(ObservationSettings.mask, "tonight");
        EXPECT_TRUE(frame->HasUnsavedChanges());
    }
    // Only Save Anyway writes over them.
    wxTEST_DIALOG(Run(wxID_SAVE), AnswerChanged(wxID_OK, SinceOpened, noSetUp, false));
    EXPECT_EQ(ReadWhole(path), Replaced(OrvexLongFile, "testmask", "tonight"));
    EXPECT_FALSE(frame->HasUnsavedChanges());
}

// Two windows on one file, one after the other as the program allows: the
// second to save is asked.
TEST_F(ChangedOnDisk, TheSecondWindowToSaveIsAsked)
{
    Type(ID_DEWAR_OFFSET, "theirs.txt");
    MyFrame* first = frame;
    const ObservationRecord firstSetUp = ObservationSettings;
    frame = new MyFrame("zelvane");
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(path));
    Type(ID_MASK, "tonight");
    const ObservationRecord secondSetUp = ObservationSettings;

    // The program's one record is the form's: each window saves its own.
    std::swap(frame, first);
    ObservationSettings = firstSetUp;
    Run(wxID_SAVE);
    std::swap(frame, first);
    ObservationSettings = secondSetUp;
    wxTEST_DIALOG(Run(wxID_SAVE),
                  AnswerChanged(wxID_CANCEL, SinceOpened,
                                Line("Dewar Offset File", "offsets.txt", "theirs.txt")));
    first->Destroy();
}

// After a crash: the copy knows what was on the disk; the offer says the
// file changed since, and the first Save after Restore asks.
TEST_F(ChangedOnDisk, ARestoredSetUpAsksBeforeWritingOverAChange)
{
    Type(ID_MASK, "tonight");
    frame->KeepCopyNow();
    EndSession();
    SavedElsewhere(Theirs());

    StartAgain();
    std::vector<LeftCopy> copies = FindLeftCopies(StateFolder());
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_TRUE(copies[0].DiskContent());
    EXPECT_TRUE(*copies[0].DiskContent() == FileContent::Of(OrvexLongFile));
    copies.clear();
    wxTEST_DIALOG(frame->OfferLeftCopies(), AnswerLeftCopy(wxID_YES, path, true));
    EXPECT_EQ(ObservationSettings.mask, "tonight");
    wxTEST_DIALOG(Run(wxID_SAVE),
                  AnswerChanged(wxID_YES, SinceOpened,
                                Line("Dewar Offset File", "offsets.txt", "theirs.txt") + "\n" +
                                    Line("Grating Angle", "12.5", "20")));
    EXPECT_EQ(ReadWhole(path), Replaced(OrvexLongFile, "testmask", "tonight"));
}
