/*
 * Drives the real frame by picking instrument, camera and mode, and checks which dependent rows
 * the form then builds, where they stand, what they offer and what they leave in the observation
 * record. The fixture looks up controls and labels afresh after each pick, because a pick can
 * destroy a row and build it anew. Expected choices and child counts come from the form's own
 * tables, while positions and label texts are written out here. The first test runs many cases on
 * one frame, so their order matters; the others start with their own picks.
 */
#include "gui_support.h"

#include "app/my_frame.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
class DependentRows : public FrameTest
{
protected:
    // Matches the exact position and gives an empty string where no label stands. One comparison
    // thus checks both that a label is there and what it says, or with "" that the place is
    // vacant.
    wxString LabelAt(const wxPoint& position) const
    {
        for (wxWindow* child : frame->FormArea()->GetChildren())
            if (wxStaticText* label = dynamic_cast<wxStaticText*>(child))
                if (label->GetPosition() == position)
                    return label->GetLabelText();
        return wxString();
    }
    // Null when the row is not built or the control is no combo box, so tests check that the row
    // is there before they use the result.
    wxComboBox* Box(int id) const { return dynamic_cast<wxComboBox*>(Control(id)); }
    std::size_t ChildCount() const { return frame->FormArea()->GetChildren().size(); }
    // The row's controls and their labels, as the table of inputs has them.
    static std::size_t ChildrenOf(FormRow row)
    {
        // An input with a label counts two children, one without counts one. The fixed form's six
        // inputs with five labels make 11.
        std::size_t children = 0;
        for (const FormInputInfo& info : FormInputs)
            if (info.row == row)
                children += info.label ? 2 : 1;
        return children;
    }
    // The fixed form: five labels and six inputs.
    const std::size_t FixedChildren = ChildrenOf(RowAlways);
};

std::vector<wxString> EntriesOf(const wxComboBox* box)
{
    std::vector<wxString> entries;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        entries.push_back(box->GetString(i));
    return entries;
}

std::vector<wxString> EntriesOf(const ChoiceList& list)
{
    return std::vector<wxString>(list.entries, list.entries + list.count);
}
} // namespace

TEST_F(DependentRows, EachInstrumentCameraAndModeShowsItsRows)
{
    // Each case starts from what the one before it left. Case 1 chooses SPECTROSCOPIC, then case 2
    // picks ORVEX, which clears the mode, so it expects a camera row but no disperser group. The
    // first case must stay first, as it needs a form with no instrument chosen.
    const struct
    {
        const char* instrument; // "" for the one chosen before, none at first
        const char* camera;
        const char* mode;
        bool cameraRow;
        const char* disperserLabel; // "" for no disperser group
        const ChoiceList* entries;
        bool angleRow;
    } cases[] = {
        // First, while the new form has none chosen: TALM2's grisms.
        {"", "", "SPECTROSCOPIC", false, "Grism", &DisperserChoices("TALM2", ""), false},
        {"ORVEX", "", "", true, "", nullptr, false},
        {"ORVEX", "LONG f/4", "DIRECT", true, "", nullptr, false},
        {"TALM2", "", "DIRECT", false, "", nullptr, false},
        {"TALM3", "", "", false, "", nullptr, false},
        {"ORVEX", "LONG f/4", "SPECTROSCOPIC", true, "Grating", &DisperserChoices("ORVEX", "LONG f/4"), true},
        {"ORVEX", "SHORT f/2", "SPECTROSCOPIC", true, "Grism", &DisperserChoices("ORVEX", "SHORT f/2"), false},
        {"ORVEX", "", "SPECTROSCOPIC", true, "Grism", &DisperserChoices("ORVEX", "SHORT f/2"), false},
        {"TALM3", "", "SPECTROSCOPIC", false, "Grism", &DisperserChoices("TALM3", ""), false},
        {"TALM2", "", "SPECTROSCOPIC", false, "Grism", &DisperserChoices("TALM2", ""), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.instrument) + " / " + c.camera + " / " + c.mode);
        // The instrument goes first because picking it clears camera and mode; picked later, it
        // would undo the other two.
        if (*c.instrument)
            Pick(ID_INSTRUMENT, c.instrument);
        if (*c.camera)
            Pick(ID_CAMERA, c.camera);
        if (*c.mode)
            Pick(ID_MODE, c.mode);

        EXPECT_EQ(Control(ID_CAMERA) != nullptr, c.cameraRow);
        EXPECT_EQ(LabelAt({35, 245}), c.cameraRow ? "Camera" : "");
        if (c.cameraRow)
        {
            EXPECT_EQ(Box(ID_CAMERA)->GetPosition(), wxPoint(195, 245));
            // Looks the cameras up by the case's own instrument, so a case that expects a camera
            // row has to name one and cannot leave it "".
            EXPECT_EQ(EntriesOf(Box(ID_CAMERA)), EntriesOf(CameraChoices(c.instrument)));
            EXPECT_EQ(LabelAt({35, 245}), "Camera");
        }
        // The disperser, N&S, the order and the misalignment come and go as one group, so one flag
        // stands for all four.
        const bool group = *c.disperserLabel != '\0';
        EXPECT_EQ(LabelAt({35, 345}), c.disperserLabel);
        EXPECT_EQ(Control(ID_DISPERSER) != nullptr, group);
        EXPECT_EQ(Control(ID_NOD_SHUFFLE) != nullptr, group);
        EXPECT_EQ(Control(ID_GRATING_ORDER) != nullptr, group);
        EXPECT_EQ(Control(ID_MISALIGNMENT) != nullptr, group);
        // Of the cases above, just ORVEX with LONG f/4 in SPECTROSCOPIC expects the angle row.
        // With no camera chosen, ORVEX offers the SHORT f/2 grisms and no angle.
        EXPECT_EQ(Control(ID_GRATING_ANGLE) != nullptr, c.angleRow);
        EXPECT_EQ(LabelAt({35, 445}), c.angleRow ? "Grating Angle" : "");
        if (group)
        {
            // The entries pointer is null in the cases without a group, so it may be followed only
            // in here.
            EXPECT_EQ(EntriesOf(Box(ID_DISPERSER)), EntriesOf(*c.entries));
            EXPECT_EQ(Box(ID_DISPERSER)->GetValue(), "");
            EXPECT_EQ(LabelAt({340, 345}), "N&S");
            EXPECT_EQ(LabelAt({35, 395}), "Grating Order");
            EXPECT_EQ(LabelAt({35, 495}), "Disperser Misalignment");
            EXPECT_EQ(Control(ID_GRATING_ORDER)->GetSize(), wxSize(30, 23));
            EXPECT_EQ(Control(ID_MISALIGNMENT)->GetPosition(), wxPoint(195, 495));
            EXPECT_EQ(Control(ID_NOD_SHUFFLE)->GetPosition(), wxPoint(375, 345));
        }
        if (c.angleRow)
        {
            EXPECT_EQ(Control(ID_GRATING_ANGLE)->GetPosition(), wxPoint(195, 445));
            EXPECT_EQ(Control(ID_GRATING_ANGLE)->GetSize(), wxSize(53, 23));
        }
        // Nothing left behind and nothing twice: the fixed form, plus the
        // camera row's, the disperser group's and the angle row's.
        EXPECT_EQ(ChildCount(), FixedChildren + (c.cameraRow ? ChildrenOf(RowCamera) : 0) +
                                    (group ? ChildrenOf(RowDisperser) : 0) +
                                    (c.angleRow ? ChildrenOf(RowGratingAngle) : 0));
        // The form's own flags must agree with the controls found above, or a later rebuild would
        // start from a wrong idea of which rows exist.
        EXPECT_EQ(cameraRowBuilt, c.cameraRow);
        EXPECT_EQ(disperserRowsBuilt, group);
        EXPECT_EQ(gratingAngleRowBuilt, c.angleRow);
    }
}

// A fixed colour would vanish under a dark theme.
TEST_F(DependentRows, NoLabelHasAColourOfItsOwn)
{
    // Brings in the camera row, so a label made after the frame was built is checked along with
    // the fixed ones.
    Pick(ID_INSTRUMENT, "ORVEX");
    for (wxWindow* child : frame->FormArea()->GetChildren())
    {
        if (dynamic_cast<wxStaticText*>(child))
        {
            EXPECT_FALSE(child->UseForegroundColour()) << child->GetLabel().utf8_str().data();
        }
    }
}

// What the form shows is what Save writes: a rebuilt row empties the fields
// it shows, and a camera change keeps the mode.
TEST_F(DependentRows, ARebuiltRowEmptiesTheFieldsItShows)
{
    Pick(ID_INSTRUMENT, "ORVEX");
    Pick(ID_CAMERA, "LONG f/4");
    Pick(ID_MODE, "SPECTROSCOPIC");
    Pick(ID_DISPERSER, "600 Line");
    Type(ID_GRATING_ORDER, "12");
    Type(ID_MISALIGNMENT, "0.5");
    Type(ID_GRATING_ANGLE, "123.456");
    Tick(ID_NOD_SHUFFLE, true);
    // A reference and not a copy, so the checks after each later pick read the record as it is
    // then.
    const ObservationRecord& s = ObservationSettings;
    EXPECT_EQ(s.disperser, "600 Line");
    EXPECT_EQ(s.gratingOrder, "12");
    EXPECT_EQ(s.misalignment, "0.5");
    EXPECT_EQ(s.gratingAngle, "123.456");
    EXPECT_TRUE(s.nodAndShuffle);

    // LONG f/4 to SHORT f/2 swaps gratings for grisms. The old "600 Line" would be no valid
    // choice, so the group is built anew and its fields start empty.
    Pick(ID_CAMERA, "SHORT f/2");
    EXPECT_EQ(s.camera, "SHORT f/2");
    EXPECT_EQ(s.mode, "SPECTROSCOPIC");
    EXPECT_EQ(Box(ID_MODE)->GetValue(), "SPECTROSCOPIC");
    EXPECT_EQ(LabelAt({35, 345}), "Grism");
    EXPECT_EQ(Box(ID_DISPERSER)->GetValue(), "");
    EXPECT_EQ(s.disperser, "");
    EXPECT_EQ(s.gratingOrder, "");
    EXPECT_EQ(s.misalignment, "");
    EXPECT_EQ(s.gratingAngle, "");
    EXPECT_FALSE(s.nodAndShuffle);
    // The box is checked as well as the record, since a tick left on the screen would disagree
    // with what is saved.
    EXPECT_FALSE(dynamic_cast<wxCheckBox*>(Control(ID_NOD_SHUFFLE))->GetValue());

    // Gives the group a value again, so that leaving SPECTROSCOPIC has something to clear from the
    // record.
    Pick(ID_DISPERSER, "300 line red");
    Pick(ID_MODE, "DIRECT");
    EXPECT_EQ(s.disperser, "");
    Pick(ID_MODE, "SPECTROSCOPIC");
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(Control(ID_GRATING_ORDER))->GetValue(), "");

    // A new instrument clears the mode it showed, and the camera row.
    Pick(ID_INSTRUMENT, "TALM3");
    EXPECT_EQ(s.mode, "");
    EXPECT_EQ(Box(ID_MODE)->GetValue(), "");
    EXPECT_EQ(s.camera, "");
    // Going back to ORVEX does not bring back the SHORT f/2 chosen earlier: the camera is
    // forgotten, not hidden.
    Pick(ID_INSTRUMENT, "ORVEX");
    EXPECT_EQ(s.camera, "");
    EXPECT_EQ(Box(ID_CAMERA)->GetValue(), "");
}

TEST_F(DependentRows, ChoosingTheSameInstrumentAgainRebuilds)
{
    Pick(ID_INSTRUMENT, "ORVEX");
    Pick(ID_CAMERA, "LONG f/4");
    Pick(ID_MODE, "SPECTROSCOPIC");
    // The same value is picked a second time, and the form must treat it as a new choice, not skip
    // it as no change.
    Pick(ID_INSTRUMENT, "ORVEX");
    EXPECT_EQ(Control(ID_DISPERSER), nullptr);
    EXPECT_EQ(Box(ID_CAMERA)->GetValue(), "");
    EXPECT_EQ(Box(ID_MODE)->GetValue(), "");
    // Only the camera row stands beside the fixed form. A second copy of it, or a disperser
    // control left behind, would raise the count.
    EXPECT_EQ(ChildCount(), FixedChildren + ChildrenOf(RowCamera));
}

TEST_F(DependentRows, CameraInDirectModeCreatesNothing)
{
    Pick(ID_INSTRUMENT, "ORVEX");
    // The mode is set before the camera here, so the camera pick meets a mode that has no
    // disperser rows to rebuild.
    Pick(ID_MODE, "DIRECT");
    Pick(ID_CAMERA, "SHORT f/2");
    EXPECT_EQ(ObservationSettings.camera, "SHORT f/2");
    EXPECT_EQ(ObservationSettings.mode, "DIRECT");
    EXPECT_EQ(Box(ID_MODE)->GetValue(), "DIRECT");
    EXPECT_EQ(ChildCount(), FixedChildren + ChildrenOf(RowCamera));
}

TEST_F(DependentRows, NodAndShuffleFollowsItsBox)
{
    // The mode alone builds the N&S box, even with no instrument chosen.
    Pick(ID_MODE, "SPECTROSCOPIC");
    Tick(ID_NOD_SHUFFLE, true);
    EXPECT_TRUE(ObservationSettings.nodAndShuffle);
    Tick(ID_NOD_SHUFFLE, false);
    EXPECT_FALSE(ObservationSettings.nodAndShuffle);
    // The empty text comes last, so clearing the input is seen to clear the record too and not
    // leave "12" in it.
    for (const char* text : {"1", "12", ""})
    {
        Type(ID_GRATING_ORDER, text);
        EXPECT_EQ(ObservationSettings.gratingOrder, text);
    }
}
