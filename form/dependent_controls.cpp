#include "app/my_frame.h"
#include "catalogues.h"
#include "form_controls.h"
#include "observation_settings.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

// RowAlways stands first, and its controls are never destroyed.
bool rowsBuilt[FormRowCount] = {true};
bool& cameraRowBuilt = rowsBuilt[RowCamera];
bool& disperserRowsBuilt = rowsBuilt[RowDisperser];
bool& gratingAngleRowBuilt = rowsBuilt[RowGratingAngle];

void CreateRows(wxWindow* parent, std::initializer_list<FormRow> rows)
{
    const ObservationRecord& s = ObservationSettings;
    for (int i = 0; i < FormInputCount; ++i)
        if (std::find(rows.begin(), rows.end(), FormInputs[i].row) != rows.end() &&
            InputOnForm(FormInput(i), s))
            CreateInput(parent, FormInput(i), s);
    for (const FormRow row : rows)
        if (RowOnForm(row, s))
            rowsBuilt[row] = true;
}

namespace
{
// Destroys the labels and controls of the row's inputs, forgets their marks
// and clears the row's flag.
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
    rowsBuilt[row] = false;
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
    const bool wasBuilt = cameraRowBuilt;
    if (wasBuilt)
        DestroyRow(RowCamera);
    const bool shown = RowOnForm(RowCamera, ObservationSettings);
    if (wasBuilt || shown)
        ClearRow(RowCamera, ObservationSettings);
    if (shown)
    {
        // Made as every other label is, with no colour of its own: the
        // theme's shows on a dark theme too.
        CreateRows(parent, {RowCamera});
        RemakeInputsBelow(parent, RowCamera);
    }
    ArrangeInputs();
}

// The fixed inputs that stand below a dependent row (the mode's, below the
// camera's) are made again after it, so that a screen reader's walk through
// the form's children follows the screen. Each keeps what it shows, which
// the record may no longer hold, and the focus.
void RemakeInputsBelow(wxWindow* parent, FormRow row)
{
    int below = 0;
    for (int i = 0; i < FormInputCount; ++i)
        if (FormInputs[i].row == row)
            below = i + 1;
    for (int i = below; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        const FormInputInfo& info = FormInputs[i];
        wxWindow* control = InputControl(input);
        if (info.row != RowAlways || !control)
            continue;
        // Its label would stay behind, and a second be made.
        wxCHECK2_MSG(!info.label || info.labelControl, continue, "an input remade needs its label's pointer");
        const bool focused = wxWindow::FindFocus() == control;
        wxComboBox* box = dynamic_cast<wxComboBox*>(control);
        wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(control);
        wxCheckBox* check = dynamic_cast<wxCheckBox*>(control);
        const wxString text = box ? box->GetValue() : field ? field->GetValue() : wxString();
        const bool ticked = check && check->GetValue();
        if (info.labelControl)
            (*info.labelControl)->Destroy();
        control->Destroy();
        CreateInput(parent, input, ObservationSettings);
        // Shown again without an event: nothing changed.
        control = InputControl(input);
        if ((box = dynamic_cast<wxComboBox*>(control)) && box->HasFlag(wxCB_READONLY))
            ShowChoice(box, text);
        else if (box)
            box->ChangeValue(text);
        else if ((field = dynamic_cast<wxTextCtrl*>(control)))
            field->ChangeValue(text);
        else if ((check = dynamic_cast<wxCheckBox*>(control)))
            check->SetValue(ticked);
        if (focused)
            control->SetFocus();
    }
}

void MyFrame::BuildDisperserRows(wxWindow* parent)
{
    if (disperserRowsBuilt)
    {
        DestroyRow(RowDisperser);
        ClearDisperserFields();
    }
    if (gratingAngleRowBuilt)
        DestroyRow(RowGratingAngle);
    if (RowOnForm(RowDisperser, ObservationSettings))
        CreateDisperserRows(parent);
    ArrangeInputs();
}

void MyFrame::CreateDisperserRows(wxWindow* parent)
{
    ClearDisperserFields();
    // Made in the order they stand on the screen, which a screen reader's
    // walk through the form's children follows: the angle's row stands
    // among the disperser's.
    CreateRows(parent, {RowDisperser, RowGratingAngle});
}

// The rows follow what the input decides. A new instrument brings cameras
// of its own, and its mode is chosen anew: empty, like the mode drop-down
// cleared below, so Save asks for a mode. A new camera or mode keeps the
// other choices, and their drop-downs keep showing them.
void MyFrame::RecordRowsChoice(FormInput input)
{
    wxComboBox* box = dynamic_cast<wxComboBox*>(InputControl(input));
    wxString* field = InputField(input, ObservationSettings);
    if (!box || !field)
        return;
    *field = box->GetValue();
    if (input == InputInstrument)
    {
        ObservationSettings.mode.clear();
        BuildCameraRow(FormArea());
        ShowChoice(modeBox, wxString());
    }
    BuildDisperserRows(FormArea());
    RefreshMarks();
    NoteChange(input, false);
}
