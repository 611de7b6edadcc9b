// What the form knows about each of its inputs: where it sits, what it is
// called on screen, to a screen reader and in the list of missing values, the
// row that brings it onto the form, the controls that show it, and what its
// value must look like. The missing values, the error marks, the Tab order,
// the accessible names, the copy of unsaved work and the large-text layout
// read this one table. The rows' builders take each control's place and label
// from it but name their inputs themselves, and the merge gives each input
// its part in a switch of its own (PartOf): a new input is a row here and an
// entry in those.
#ifndef ZELVANE_FORM_FORM_INPUTS_H
#define ZELVANE_FORM_FORM_INPUTS_H

#include "observation_settings.h"

#include <wx/string.h>

class wxCheckBox;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

// In the order the form reads: top to bottom, then left to right.
enum FormInput
{
    InputMonth,
    InputYear,
    InputInstrument,
    InputMask,
    InputDewarOffset,
    InputCamera,
    InputMode,
    InputDisperser,
    InputNodShuffle,
    InputGratingOrder,
    InputGratingAngle,
    InputMisalignment,
    FormInputCount
};

// A place in the design's pixels, at the text size the form was drawn for.
// A width or height of -1 is the toolkit's default.
struct FormPlace
{
    int x, y, width, height;
};

// The row of the form an input stands in, which the settings bring and take
// away as a whole.
enum FormRow
{
    RowAlways,
    RowCamera,    // the instrument's camera, for one that has cameras
    RowDisperser, // the spectroscopic rows
    RowGratingAngle
};

// What the input's text must look like; empty text always passes.
enum NumberKind
{
    AnyText,
    FourDigits,    // a year
    WholeNumber,   // an optional sign, digits
    DecimalNumber, // an optional sign, digits with at most one point
};

// The program-wide pointer that holds the input's control: exactly one is
// set. The window makes and destroys the controls; the core never follows
// these.
struct ControlReference
{
    constexpr ControlReference(wxComboBox** b) : box(b) {}
    constexpr ControlReference(wxTextCtrl** f) : field(f) {}
    constexpr ControlReference(wxCheckBox** c) : check(c) {}
    wxComboBox** box = nullptr;
    wxTextCtrl** field = nullptr;
    wxCheckBox** check = nullptr;
};

struct FormInputInfo
{
    int id;               // the control's identifier
    const char* label;    // the label beside it, "&" before its access key; null when it has none
    // The label without its key, as a screen reader and the list of missing
    // values say it; the year, which stands beside the date's label, has a
    // name of its own. (The disperser's label and name follow the settings.)
    const char* name;
    FormPlace labelPlace; // unused without a label
    FormPlace place;
    FormRow row;
    ControlReference control;
    wxStaticText** labelControl; // the label's program-wide pointer; null where no builder remakes it
    wxString ObservationRecord::*value; // its field in the record; null for N&S
    const char* copyKey;                // its key in the copy of unsaved work
    NumberKind number;
    const char* hint;        // what the input takes, with an example; null for any text
    const char* description; // what a screen reader says of it beyond its name, if anything
};

extern const FormInputInfo FormInputs[FormInputCount];
// The disperser's label where it is a grating, "&" before its access key.
extern const char MarkedGratingLabel[];

// Whether the row, and the input, are on the form while the settings hold
// these choices.
bool RowOnForm(FormRow row, const ObservationRecord& settings);
bool InputOnForm(FormInput input, const ObservationRecord& settings);

// The disperser is a "Grating" where the camera takes one set at an angle
// (ORVEX's long camera), else a "Grism".
bool UsesGrating(const ObservationRecord& settings);

// The label with its access key marked, as the label shows it.
wxString InputMarkedLabel(FormInput input, const ObservationRecord& settings);
// The label, and the name a screen reader and the list of missing values
// use, in these settings, in the language the program speaks.
wxString InputLabel(FormInput input, const ObservationRecord& settings);
wxString InputName(FormInput input, const ObservationRecord& settings);
// The accessible description, in the program's language; empty for none.
wxString InputDescription(FormInput input);

// The record's text for the input; N&S has none and gives the empty string.
const wxString& InputValue(FormInput input, const ObservationRecord& settings);
// The record's field for the input; N&S has none and gives null.
wxString* InputField(FormInput input, ObservationRecord& settings);
// Whether the input holds anything: text, or N&S ticked.
bool InputHasValue(FormInput input, const ObservationRecord& settings);
// Gives the input the value it has in from (the month with its index).
void TakeInput(FormInput input, const ObservationRecord& from, ObservationRecord& to);
// Empties every input of the row.
void ClearRow(FormRow row, ObservationRecord& settings);

// Whether the text is of the input's kind of number. Empty text and every
// input that takes any text pass.
bool NumberWellFormed(FormInput input, const wxString& text);
// A GTK entry holds at most this many bytes of UTF-8 (its buffer's limit,
// less the terminating NUL); a longer value cannot be shown whole.
const std::size_t LongestInputBytes = 65534;

// What the input expects, for a tooltip; empty for inputs without a rule.
wxString NumberHint(FormInput input);

#endif
