// Undo and Redo across the whole form: a step brings back every value and
// row together, typing in one field is one step, Open and Restore start
// anew, and Undo back to the saved state leaves nothing unsaved.
#include "gui_support.h"
#include "gtk_probe.h"

#include "app/my_frame.h"
#include "core/copy_keeper.h"
#include "core/state_folder.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace
{
class UndoRedo : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        TempFolder::RemoveTree(StateFolder());
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        TempFolder::RemoveTree(StateFolder());
    }
    wxMenuItem* Item(int id) const { return frame->GetMenuBar()->FindItem(id); }
    std::string Label(int id) const { return Item(id)->GetItemLabel().utf8_str().data(); }
    // Typed a key at a time, as the toolkit reports it.
    void TypeKeys(int id, const wxString& text)
    {
        for (std::size_t n = 1; n <= text.size(); ++n)
            Type(id, text.substr(0, n));
    }
    void FillOrvexSpectroscopic()
    {
        FillOrvexLong();
        Type(ID_GRATING_ORDER, "2");
        Type(ID_MISALIGNMENT, "0.3");
    }
    // What the form shows, control by control: a row that is not there reads
    // "(none)".
    std::vector<wxString> Shown() const
    {
        std::vector<wxString> shown;
        for (int id : {ID_MONTH, ID_YEAR, ID_INSTRUMENT, ID_MASK, ID_DEWAR_OFFSET, ID_CAMERA,
                       ID_MODE, ID_DISPERSER, ID_GRATING_ORDER, ID_GRATING_ANGLE,
                       ID_MISALIGNMENT})
            shown.push_back(ValueOf(id));
        wxCheckBox* nodShuffle = dynamic_cast<wxCheckBox*>(Control(ID_NOD_SHUFFLE));
        shown.push_back(nodShuffle ? (nodShuffle->GetValue() ? "ticked" : "clear") : "(none)");
        return shown;
    }

    TempFolder folder;
};
} // namespace

// The mistake of the TALM3 pick, undone and redone value for value and row
// for row, with the labels naming the instrument.
TEST_F(UndoRedo, AnInstrumentChangeComesBackWithEveryDependentValue)
{
    FillOrvexSpectroscopic();
    Tick(ID_NOD_SHUFFLE, true);
    const ObservationRecord before = ObservationSettings;
    const std::vector<wxString> shownBefore = Shown();
    EXPECT_EQ(Label(wxID_UNDO), "&Undo N&&S\tCtrl+Z");
    // Shown as written: "Undo N&S", not "Undo NS" with S as its access key.
    EXPECT_EQ(frame->GetMenuBar()->FindItem(wxID_UNDO)->GetItemLabelText(), "Undo N&S");

    Pick(ID_INSTRUMENT, "TALM3");
    ASSERT_EQ(Control(ID_CAMERA), nullptr);
    EXPECT_TRUE(ObservationSettings.mode.empty());
    const ObservationRecord after = ObservationSettings;
    const std::vector<wxString> shownAfter = Shown();
    EXPECT_EQ(Label(wxID_UNDO), "&Undo Instrument\tCtrl+Z");
    EXPECT_EQ(Label(wxID_REDO), "&Redo\tShift+Ctrl+Z");
    EXPECT_FALSE(Item(wxID_REDO)->IsEnabled());

    Run(wxID_UNDO);
    EXPECT_EQ(ObservationSettings, before);
    EXPECT_EQ(Shown(), shownBefore);
    EXPECT_EQ(ValueOf(ID_CAMERA), "LONG f/4");
    EXPECT_EQ(ValueOf(ID_GRATING_ANGLE), "12.5");
    EXPECT_EQ(Label(wxID_REDO), "&Redo Instrument\tShift+Ctrl+Z");
    EXPECT_TRUE(Item(wxID_REDO)->IsEnabled());

    Run(wxID_REDO);
    EXPECT_EQ(ObservationSettings, after);
    EXPECT_EQ(Shown(), shownAfter);
    Run(wxID_UNDO);
    EXPECT_EQ(Shown(), shownBefore);
    // Each earlier input is a step of its own, back to the empty form.
    Run(wxID_UNDO);
    EXPECT_FALSE(ObservationSettings.nodAndShuffle);
    EXPECT_EQ(Label(wxID_REDO), "&Redo N&&S\tShift+Ctrl+Z");
    while (Item(wxID_UNDO)->IsEnabled())
        Run(wxID_UNDO);
    EXPECT_EQ(ObservationSettings, ObservationRecord());
    EXPECT_EQ(Label(wxID_UNDO), "&Undo\tCtrl+Z");
    EXPECT_EQ(Control(ID_CAMERA), nullptr);
}

TEST_F(UndoRedo, TypingInOneFieldIsOneStep)
{
    TypeKeys(ID_MASK, "MASK12");
    TypeKeys(ID_DEWAR_OFFSET, "off.txt");
    TypeKeys(ID_MASK, "MASK123");
    EXPECT_EQ(Label(wxID_UNDO), "&Undo Mask\tCtrl+Z");
    Run(wxID_UNDO);
    EXPECT_EQ(ValueOf(ID_MASK), "MASK12");
    EXPECT_EQ(Label(wxID_UNDO), "&Undo Dewar Offset File\tCtrl+Z");
    Run(wxID_UNDO);
    EXPECT_EQ(ValueOf(ID_DEWAR_OFFSET), "");
    EXPECT_EQ(ValueOf(ID_MASK), "MASK12");
    Run(wxID_UNDO);
    EXPECT_EQ(ValueOf(ID_MASK), "");
    EXPECT_FALSE(Item(wxID_UNDO)->IsEnabled());
    // The focus is on the input the step changed, its text selected.
    Run(wxID_REDO);
    EXPECT_EQ(ValueOf(ID_MASK), "MASK12");
    EXPECT_TRUE(YieldUntil([this] { return wxWindow::FindFocus() == Control(ID_MASK); }, "the focus"));
    long from = 0, to = 0;
    maskField->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 6);

    // The focus leaving a field ends its step.
    dewarOffsetField->SetFocus();
    EXPECT_TRUE(YieldUntil([this] { return wxWindow::FindFocus() == Control(ID_DEWAR_OFFSET); }, "the focus"));
    maskField->SetFocus();
    EXPECT_TRUE(YieldUntil([this] { return wxWindow::FindFocus() == Control(ID_MASK); }, "the focus"));
    TypeKeys(ID_MASK, "MASK12X");
    Run(wxID_UNDO);
    EXPECT_EQ(ValueOf(ID_MASK), "MASK12");
}

TEST_F(UndoRedo, ANewChangeAfterUndoDropsRedo)
{
    Pick(ID_INSTRUMENT, "ORVEX");
    Pick(ID_CAMERA, "SHORT f/2");
    Run(wxID_UNDO);
    EXPECT_TRUE(Item(wxID_REDO)->IsEnabled());
    Type(ID_MASK, "m");
    EXPECT_FALSE(Item(wxID_REDO)->IsEnabled());
    Run(wxID_REDO);
    EXPECT_EQ(ValueOf(ID_CAMERA), "");
    EXPECT_EQ(ValueOf(ID_MASK), "m");
}

// Marks follow the values as after typing them: an angle that is not a
// number is marked again when Undo brings it back.
TEST_F(UndoRedo, MarksFollowTheValuesBroughtBack)
{
    FillOrvexLong();
    Type(ID_MASK, "other");
    Type(ID_GRATING_ANGLE, "12,5");
    ASSERT_TRUE(ShowsError(gratingAngleField));
    Run(wxID_UNDO);
    EXPECT_EQ(ValueOf(ID_GRATING_ANGLE), "12.5");
    EXPECT_TRUE(gratingAngleField->GetToolTipText().empty());
    EXPECT_FALSE(ShowsError(gratingAngleField));
    Run(wxID_REDO);
    EXPECT_EQ(ValueOf(ID_GRATING_ANGLE), "12,5");
    EXPECT_FALSE(gratingAngleField->GetToolTipText().empty());
    EXPECT_TRUE(ShowsError(gratingAngleField));
}

// History lasts across Save; Undo back to the saved state leaves nothing
// unsaved: no question on closing, no copy left.
TEST_F(UndoRedo, UndoToTheSavedStateLeavesNothingUnsaved)
{
    FillOrvexLong();
    const std::string path = folder / "night.zelset";
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path));
    EXPECT_TRUE(Item(wxID_UNDO)->IsEnabled());
    TypeKeys(ID_MASK, "other");
    frame->KeepCopyNow();
    ASSERT_TRUE(frame->Copy().Keeper()->HasCopy());
    Run(wxID_UNDO);
    EXPECT_FALSE(frame->HasUnsavedChanges());
    frame->KeepCopyNow();
    EXPECT_FALSE(frame->Copy().Keeper()->HasCopy());
    frame->Close(false); // no question: a dialog here would fail the test
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
    EXPECT_TRUE(Gone(frame));
    frame = new MyFrame("zelvane");
}

TEST_F(UndoRedo, OpenAndRestoreStartANewHistory)
{
    Type(ID_MASK, "typed");
    const std::string path = folder / "night.zelset";
    WriteWhole(path, OrvexLongFile);
    wxTEST_DIALOG(Run(wxID_OPEN), AnswerUnsaved(wxID_NO), ChooseFile(path));
    EXPECT_FALSE(Item(wxID_UNDO)->IsEnabled());
    EXPECT_EQ(Label(wxID_UNDO), "&Undo\tCtrl+Z");
    Run(wxID_UNDO);
    EXPECT_EQ(ValueOf(ID_MASK), "testmask");

    // A copy left by a session that ended, restored in a new window.
    Type(ID_MASK, "tonight");
    EndSession();
    StartAgain();
    wxTEST_DIALOG(frame->OfferLeftCopies(), AnswerLeftCopy(wxID_YES, path));
    EXPECT_EQ(ValueOf(ID_MASK), "tonight");
    EXPECT_FALSE(Item(wxID_UNDO)->IsEnabled());
    EXPECT_FALSE(Item(wxID_REDO)->IsEnabled());
}

// The Edit menu's clipboard items act on the focused field as its own keys
// do, and a cut and a paste are steps of their own.
TEST_F(UndoRedo, CutCopyPasteAndSelectAllOnAField)
{
    TypeKeys(ID_MASK, "abcdef");
    maskField->SetFocus();
    EXPECT_TRUE(YieldUntil([this] { return wxWindow::FindFocus() == Control(ID_MASK); }, "the focus"));
    maskField->SetSelection(0, 3);
    Run(wxID_CUT);
    EXPECT_TRUE(YieldUntil([this] { return ValueOf(ID_MASK) == "def"; }, "the cut"));
    maskField->SetInsertionPointEnd();
    Run(wxID_PASTE);
    EXPECT_TRUE(YieldUntil([this] { return ValueOf(ID_MASK) == "defabc"; }, "the paste"));
    EXPECT_EQ(ValueOf(ID_MASK), "defabc");
    Run(wxID_SELECTALL);
    long from = 0, to = 0;
    maskField->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 6);
    Run(wxID_COPY);
    dewarOffsetField->SetFocus();
    EXPECT_TRUE(YieldUntil([this] { return wxWindow::FindFocus() == Control(ID_DEWAR_OFFSET); }, "the focus"));
    Run(wxID_PASTE);
    EXPECT_TRUE(YieldUntil([this] { return ValueOf(ID_DEWAR_OFFSET) == "defabc"; }, "the paste"));

    Run(wxID_UNDO);
    EXPECT_EQ(ValueOf(ID_DEWAR_OFFSET), "");
    Run(wxID_UNDO);
    EXPECT_EQ(ValueOf(ID_MASK), "def");
    Run(wxID_UNDO);
    EXPECT_EQ(ValueOf(ID_MASK), "abcdef");
    Run(wxID_UNDO);
    EXPECT_EQ(ValueOf(ID_MASK), "");
}
