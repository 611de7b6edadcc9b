// What the form knows about each of its inputs: where it sits, what it is
// called on screen, to a screen reader and in the list of missing values, the
// row that brings it onto the form, the control that shows it and the list it
// offers, its place in the record, its part in a merge, and what its value
// must look like. The rows' builders, the binding of the inputs' events, the
// missing values, the error marks, the Tab order, the accessible names, the
// copy of unsaved work, the merge and the large-text layout read this one
// table: a new input is a row here and a field in the record.
#ifndef ZELVANE_FORM_FORM_INPUTS_H
#define ZELVANE_FORM_FORM_INPUTS_H

#include "observation_settings.h"

#include <wx/string.h>

struct ChoiceList;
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
const int FormRowCount = RowGratingAngle + 1;

// What the input's text must look like; empty text always passes.
enum NumberKind
{
    AnyText,
    FourDigits,    // a year
    WholeNumber,   // an optional sign, digits
    DecimalNumber, // an optional sign, digits with at most one point
};

// The kind of control that shows the input.
enum ControlKind
{
    DropDown,      // picked from its list only
    TypedDropDown, // picked from its list, or typed (the year)
    TextField,
    TickBox
};

// The program-wide pointer that holds the input's control, and its kind:
// exactly one pointer is set, of the kind's type. The window makes and
// destroys the controls; the core never follows these.
struct ControlReference
{
    constexpr ControlReference(wxComboBox** b, ControlKind k = DropDown) : kind(k), box(b) {}
    constexpr ControlReference(wxTextCtrl** f) : kind(TextField), field(f) {}
    constexpr ControlReference(wxCheckBox** c) : kind(TickBox), check(c) {}
    ControlKind kind;
    wxComboBox** box = nullptr;
    wxTextCtrl** field = nullptr;
    wxCheckBox** check = nullptr;
};

// Month, year, mask and dewar offset file stand alone. Instrument, camera
// and mode decide which rows exist: where two sides of a merge differ in
// them, they and their rows are one unit, and a side that changed any of
// them changed the whole unit. Where they agree, every input stands alone.
enum MergePart
{
    PartMonth,
    PartYear,
    PartInstrumentUnit,
    PartMask,
    PartDewarOffset
};

// The entries a drop-down offers in a set-up, and what they are called in a
// sentence ("ORVEX's gratings"); null where the list has no such name, or
// the set-up offers none.
struct InputChoiceList
{
    const ChoiceList& list;
    const char* name;
};
typedef InputChoiceList (*ChoicesOfSettings)(const ObservationRecord& settings);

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
    // The label's program-wide pointer; null where no builder remakes it: set
    // for the dependent rows and the fixed inputs below them.
    wxStaticText** labelControl;
    wxString ObservationRecord::*value; // its text in the record; null for a tick box
    const char* copyKey;                // its key in the copy of unsaved work
    ChoicesOfSettings choices;          // a drop-down's list; null for the others
    MergePart part;
    // Its value decides which rows show and what they offer: the rows are
    // made again when it changes.
    bool decidesRows;
    bool ObservationRecord::*tick; // a tick box's tick in the record; null for the others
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

// The input's control kind, and the list a drop-down offers in these
// settings (null for the other kinds).
ControlKind InputKind(FormInput input);
const ChoiceList* InputChoices(FormInput input, const ObservationRecord& settings);
// The list with its name in a sentence; the input must be a drop-down.
InputChoiceList NamedInputChoices(FormInput input, const ObservationRecord& settings);
// The input of this control identifier; FormInputCount for none.
FormInput InputOfId(int id);

// The record's text for the input; a tick box has none and gives the empty
// string.
const wxString& InputValue(FormInput input, const ObservationRecord& settings);
// The record's field for the input; a tick box has none and gives null.
wxString* InputField(FormInput input, ObservationRecord& settings);
// Whether a tick box's input is ticked; false for the other kinds.
bool InputTicked(FormInput input, const ObservationRecord& settings);
// Whether the input holds anything: text, or a tick.
bool InputHasValue(FormInput input, const ObservationRecord& settings);
// Whether the input holds the same in both (a tick box by its tick).
bool SameInput(FormInput input, const ObservationRecord& a, const ObservationRecord& b);
// Whether both settings bring the same rows with the same lists: every
// input that decides the rows holds the same.
bool SameRows(const ObservationRecord& a, const ObservationRecord& b);
// How many inputs keep text in the record, and how many a tick.
int TextInputCount();
int TickInputCount();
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
