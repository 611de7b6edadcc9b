// What the form knows about each of its inputs: where it sits, what it is
// called on screen, to a screen reader and in the list of missing values, when
// it is on the form, and what its value must look like. The missing values,
// the error marks, the Tab order, the accessible names and the large-text
// layout all read this one table.
#ifndef ZELVANE_FORM_FORM_INPUTS_H
#define ZELVANE_FORM_FORM_INPUTS_H

#include "observation_settings.h"

#include <wx/string.h>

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

struct FormInputInfo
{
    int id;               // the control's identifier
    const char* label;    // the label beside it, "&" before its access key; null when it has none
    FormPlace labelPlace; // unused without a label
    FormPlace place;
    const char* spokenName;  // the accessible name
    const char* missingName; // the name in the list of missing values
    wxString ObservationRecord::*value; // its field in the record; null for N&S
    const char* copyKey;                // its key in the copy of unsaved work
};

extern const FormInputInfo FormInputs[FormInputCount];
// The disperser's label where it is a grating, "&" before its access key.
extern const char MarkedGratingLabel[];

// Whether the input is on the form while the settings hold these choices.
bool InputOnForm(FormInput input, const ObservationRecord& settings);

// The disperser is a "Grating" with ORVEX's long camera, else a "Grism".
bool UsesGrating(const ObservationRecord& settings);

// The label with its access key marked, as the label shows it.
wxString InputMarkedLabel(FormInput input, const ObservationRecord& settings);
// The label, accessible name and missing-value name in these settings, in
// the language the program speaks.
wxString InputLabel(FormInput input, const ObservationRecord& settings);
wxString InputSpokenName(FormInput input, const ObservationRecord& settings);
wxString InputMissingName(FormInput input, const ObservationRecord& settings);

// The record's text for the input; N&S has none and gives the empty string.
const wxString& InputValue(FormInput input, const ObservationRecord& settings);
// The record's field for the input; N&S has none and gives null.
wxString* InputField(FormInput input, ObservationRecord& settings);

// The year takes four digits, Grating Order a whole number, the angle and
// the misalignment a decimal number with a point. Empty text and every other
// input pass.
bool NumberWellFormed(FormInput input, const wxString& text);
// A GTK entry holds at most this many bytes of UTF-8 (its buffer's limit,
// less the terminating NUL); a longer value cannot be shown whole.
const std::size_t LongestInputBytes = 65534;

// What the input expects, for a tooltip; empty for inputs without a rule.
wxString NumberHint(FormInput input);

#endif
