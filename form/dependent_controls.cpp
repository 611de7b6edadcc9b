#include "app/my_frame.h"
#include "catalogues.h"
#include "form_controls.h"
#include "observation_settings.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

int cameraRowBuilt;
int disperserRowsBuilt;
int gratingAngleRowBuilt;

namespace
{
// Destroys the labels and controls of the row's inputs and forgets their
// marks; the caller clears the row's flag.
void DestroyRow(FormRow row)
{
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        if (FormInputs[i].row != row)
            continue;
        if (wxStaticText** label = FormInputs[i].labelControl)
            (*label)->Destroy();
        if (wxWindow* control = InputControl(input))
            control->Destroy();
        ForgetMarks(input);
    }
}

// The disperser's rows and the angle's below them.
void ClearDisperserFields()
{
    ClearRow(RowDisperser, ObservationSettings);
    ClearRow(RowGratingAngle, ObservationSettings);
}
} // namespace

// Whenever a row is removed or re-created, the fields it showed are emptied
// too: what the form shows is what Save writes.
void MyFrame::BuildCameraRow(wxWindow* parent)
{
    const bool wasBuilt = cameraRowBuilt == 1;
    if (wasBuilt)
    {
        DestroyRow(RowCamera);
        cameraRowBuilt = 0;
    }
    const bool shown = InputOnForm(InputCamera, ObservationSettings);
    if (wasBuilt || shown)
        ClearRow(RowCamera, ObservationSettings);
    if (shown)
    {
        // Made as every other label is, with no colour of its own: the
        // theme's shows on a dark theme too.
        cameraLabel = CreateLabel(parent, InputCamera);
        CreateDropDown(cameraBox, parent, InputCamera, CameraChoices(ObservationSettings.instrument));
        cameraRowBuilt = 1;
        RemakeModeRow(parent);
    }
    ArrangeInputs();
}

// The mode's row stands below the camera's: made again after it, so that a
// screen reader's walk through the form's children follows the screen. It
// keeps its choice and the focus.
void RemakeModeRow(wxWindow* parent)
{
    const wxString mode = modeBox->GetValue();
    const bool focused = wxWindow::FindFocus() == modeBox;
    modeLabel->Destroy();
    modeBox->Destroy();
    modeLabel = CreateLabel(parent, InputMode);
    CreateDropDown(modeBox, parent, InputMode, ModeChoices);
    ShowChoice(modeBox, mode);
    if (focused)
        modeBox->SetFocus();
}

void MyFrame::BuildDisperserRows(wxWindow* parent)
{
    if (disperserRowsBuilt == 1)
    {
        DestroyRow(RowDisperser);
        ClearDisperserFields();
        disperserRowsBuilt = 0;
    }
    if (gratingAngleRowBuilt == 1)
    {
        DestroyRow(RowGratingAngle);
        gratingAngleRowBuilt = 0;
    }
    const ObservationRecord& s = ObservationSettings;
    if (InputOnForm(InputDisperser, s))
        CreateDisperserRows(parent);
    ArrangeInputs();
}

void MyFrame::CreateDisperserRows(wxWindow* parent)
{
    const ObservationRecord& s = ObservationSettings;
    ClearDisperserFields();
    // Made in the order they stand on the screen, which a screen reader's
    // walk through the form's children follows.
    disperserLabel = CreateLabel(parent, InputDisperser, InputMarkedLabel(InputDisperser, s));
    CreateDropDown(disperserBox, parent, InputDisperser,
                   DisperserChoices(s.instrument, s.camera));
    // Its ampersand is shown as it is written; N is its access key.
    const FormInputInfo& nodShuffle = FormInputs[InputNodShuffle];
    nodShuffleLabel = CreateLabel(parent, InputNodShuffle);
    nodShuffleBox = new wxCheckBox(parent, nodShuffle.id, "", ScaledPosition(nodShuffle.place));

    gratingOrderLabel = CreateLabel(parent, InputGratingOrder);
    CreateTextField(gratingOrderField, parent, InputGratingOrder);
    if (InputOnForm(InputGratingAngle, s))
    {
        gratingAngleLabel = CreateLabel(parent, InputGratingAngle);
        CreateTextField(gratingAngleField, parent, InputGratingAngle);
        gratingAngleRowBuilt = 1;
    }
    misalignmentLabel = CreateLabel(parent, InputMisalignment);
    CreateTextField(misalignmentField, parent, InputMisalignment);
    disperserRowsBuilt = 1;
}

void MyFrame::OnInstrumentSelected(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.instrument = instrumentBox->GetValue();
    // Empty, like the mode drop-down cleared below, so Save asks for a mode.
    ObservationSettings.mode.clear();
    BuildCameraRow(FormArea());
    ShowChoice(modeBox, wxString());
    BuildDisperserRows(FormArea());
    RefreshMarks();
    NoteChange(InputInstrument, false);
}

// The mode stays as chosen, and its drop-down keeps showing it.
void MyFrame::OnCameraSelected(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.camera = cameraBox->GetValue();
    BuildDisperserRows(FormArea());
    RefreshMarks();
    NoteChange(InputCamera, false);
}

void MyFrame::OnModeSelected(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.mode = modeBox->GetValue();
    BuildDisperserRows(FormArea());
    RefreshMarks();
    NoteChange(InputMode, false);
}

void MyFrame::OnNodShuffleClicked(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.nodAndShuffle = nodShuffleBox->GetValue();
    NoteChange(InputNodShuffle, false);
}
