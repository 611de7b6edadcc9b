// Program-wide, non-owning references to the form's controls (the frame owns
// them; the table of inputs names them and form_inputs.cpp defines them), the
// flags that say which rows exist, and the controls' builders.
#ifndef ZELVANE_FORM_FORM_CONTROLS_H
#define ZELVANE_FORM_FORM_CONTROLS_H

#include "control_ids.h"
#include "form_inputs.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <initializer_list>
#include <vector>

class wxCheckBox;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;
class wxWindow;
struct ChoiceList;

// Always on the form.
extern wxComboBox* monthBox;
extern wxComboBox* yearBox;
extern wxComboBox* instrumentBox;
extern wxTextCtrl* maskField;
extern wxTextCtrl* dewarOffsetField;
extern wxComboBox* modeBox;
extern wxStaticText* modeLabel;

// Whether each row's controls exist, by row; RowAlways's always do once the
// window has made them. The controls below are valid only while their row's
// flag is set; the builders test the flags, which the names reach too.
extern bool rowsBuilt[FormRowCount];
extern bool& cameraRowBuilt;
extern bool& disperserRowsBuilt;
extern bool& gratingAngleRowBuilt;

extern wxStaticText* cameraLabel;
extern wxComboBox* cameraBox;
extern wxStaticText* nodShuffleLabel;
extern wxCheckBox* nodShuffleBox;
extern wxStaticText* misalignmentLabel;
extern wxTextCtrl* misalignmentField;
extern wxStaticText* gratingOrderLabel;
extern wxTextCtrl* gratingOrderField;
extern wxStaticText* disperserLabel;
extern wxComboBox* disperserBox;
extern wxStaticText* gratingAngleLabel;
extern wxTextCtrl* gratingAngleField;

// The form is laid out in the design's pixels at 96 dpi; with larger desktop
// text every position and size grows by this factor (never below 1), set
// when the window is made.
extern double FormScale;
int Scaled(int pixels);
wxPoint ScaledPosition(const FormPlace& place);
wxPoint ScaledLabelPosition(const FormPlace& place);
wxSize ScaledSize(const FormPlace& place);

// Inputs, and what sits right of the label column, start at or right of this
// x in the design.
const int InputColumn = 195;
// How far the inputs stand right of the design: what the widest label in the
// program's language needs beyond the widest English one (0 in English),
// set when the window is made.
extern int FormShift;
// That shift for labels made on the parent.
int LabelShift(wxWindow* parent);

// The input's label at its place, with the given text ("&" before its
// access key; its table text, translated, when none is given).
wxStaticText* CreateLabel(wxWindow* parent, FormInput input, const wxString& text = wxString());
// Gives the label that text, whose access key moves the focus to the input.
void GiveAccessKey(wxStaticText* label, FormInput input, const wxString& text);
// The input's label, if it has one, and its control at their places, as
// the table gives them: a drop-down offering its list in these settings,
// which starts with no text, a text field, or a tick box.
void CreateInput(wxWindow* parent, FormInput input, const ObservationRecord& settings);
// Makes, in the form's order, every input of these rows that the record's
// settings put on the form, and sets the flags of the rows made.
void CreateRows(wxWindow* parent, std::initializer_list<FormRow> rows);
// Shows the entry with this label, or nothing when the label is empty or not
// listed. Nothing is sent to the handlers.
void ShowChoice(wxComboBox* box, const wxString& label);
// Shows the settings' value for the input in its control, if it is on the
// form. Picks go through ShowChoice; the typed fields send their text event.
void ShowInputValue(FormInput input, const ObservationRecord& settings);
// A line break pasted into a value would split its line in the file; the
// form's fields keep only the first line of what is pasted.
void KeepToOneLine(wxWindow* control);

// Makes the fixed inputs below the row again, after it (the mode's, after
// the camera's), each showing what it showed.
void RemakeInputsBelow(wxWindow* parent, FormRow row);

// The input's control while it is on the form, else null.
wxWindow* InputControl(FormInput input);

// After every build of the rows: Tab follows the form's reading order and
// every input carries the name a screen reader speaks.
void ArrangeInputs();

// Marks the inputs a refused save found missing; each keeps its mark until
// its value arrives or its row goes.
void MarkMissing(const std::vector<FormInput>& inputs);
// Brings every input's error look up to date with the record: missing and
// still empty, or a number that is not well formed.
void RefreshMarks();
// The input's control is gone: forget that a refused save marked it.
void ForgetMarks(FormInput input);

#endif
