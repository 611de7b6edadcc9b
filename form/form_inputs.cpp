/*
 * Describes each input of the form by one table row and answers questions about an input by
 * indexing that table with its FormInput value, so the rows must stand in the enum's order. Texts
 * are only marked for translation in the table and are translated at each call. A row reaches the
 * record through a pointer to member, value for text or tick for a check box, and the comparing,
 * copying and clearing functions build on these two. Which rows exist is worked out from the
 * instrument, camera and mode of the record passed in; nothing is remembered between calls.
 */
#include "form_inputs.h"

#include "catalogues.h"
#include "control_ids.h"

#include <algorithm>

#include <wx/intl.h>

namespace
{
// Fills the label place of an input that has no label of its own, as the year, which shares the
// date's.
const FormPlace noPlace = {0, 0, 0, 0};
const char MarkedGrismLabel[] = wxTRANSLATE("&Grism");

wxString Translated(const char* text)
{
    // Table texts may be null, as the year's label is; they come out as an empty string here, so
    // callers need no test of their own.
    return text ? wxGetTranslation(text) : wxString();
}

// "Mas&k" reads "Mask", "&N&&S" "N&S", and a key given after the text, as
// Japanese and Chinese give it, goes with its brackets: "マスク(&K)".
wxString WithoutAccessKey(const wxString& marked)
{
    wxString text = marked;
    // Only a bracketed key of one character at the very end is cut. In "Camera(&C)" the bracket
    // opens at 6, and 6 + 4 is the length, 10; brackets elsewhere in the text stay.
    const size_t open = text.rfind(wxS("(&"));
    if (open != wxString::npos && open + 4 == text.length() && text.Last() == ')')
        text.erase(open);
    wxString plain;
    for (wxString::const_iterator c = text.begin(); c != text.end(); ++c)
    {
        // Steps over the "&" and takes the next character as it is, which is how "&&" leaves one
        // "&". A lone "&" at the end stops the loop, since the end iterator must be neither read
        // nor advanced.
        if (*c == '&' && ++c == text.end())
            break;
        plain += *c;
    }
    return plain;
}

// The drop-downs' lists, by the settings the dependent ones turn on, with
// their names in sentences.
InputChoiceList Months(const ObservationRecord&)
{
    return {MonthNames, nullptr};
}
InputChoiceList Years(const ObservationRecord&)
{
    return {YearChoices, nullptr};
}
InputChoiceList InstrumentList(const ObservationRecord&)
{
    return {InstrumentChoices, InstrumentsName};
}
InputChoiceList Modes(const ObservationRecord&)
{
    return {ModeChoices, wxTRANSLATE("the modes")};
}
InputChoiceList Cameras(const ObservationRecord& s)
{
    // An instrument that is not found leaves the list without a name, so the pointer is tested
    // before camerasName is read.
    const InstrumentInfo* instrument = FindInstrument(s.instrument);
    return {CameraChoices(s.instrument), instrument ? instrument->camerasName : nullptr};
}
InputChoiceList Dispersers(const ObservationRecord& s)
{
    return {DisperserChoices(s.instrument, s.camera), DisperserChoicesName(s.instrument, s.camera)};
}
} // namespace

// The controls' program-wide references (form_controls.h), defined beside
// the table that names them so that the core links without the window.
wxComboBox* monthBox;
// Like the other globals here, this starts out null. The table stores the addresses of these
// pointers, not their values, so a control made later is reached through the table without
// changing it.
wxComboBox* yearBox;
wxComboBox* instrumentBox;
wxTextCtrl* maskField;
wxTextCtrl* dewarOffsetField;
wxComboBox* modeBox;
wxStaticText* modeLabel;
wxStaticText* cameraLabel;
wxComboBox* cameraBox;
wxStaticText* nodShuffleLabel;
wxCheckBox* nodShuffleBox;
wxStaticText* misalignmentLabel;
wxTextCtrl* misalignmentField;
wxStaticText* gratingOrderLabel;
wxTextCtrl* gratingOrderField;
wxStaticText* disperserLabel;
wxComboBox* disperserBox;
wxStaticText* gratingAngleLabel;
wxTextCtrl* gratingAngleField;

// clang-format off
const char MarkedGratingLabel[] = wxTRANSLATE("&Grating");

// Shortens the pointers to members in the table, and is undefined again right after it. Such a
// pointer names a field of any record; the functions below apply it with .* to the record they are
// given.
#define FIELD(member) &ObservationRecord::member
// TRANSLATORS: the form's labels carry their access key after "&"; each
// must be unique on the form and differ from the menus' F, E and H (Alt+key
// moves to the input). Their names without "&" are the names beside them.
const FormInputInfo FormInputs[FormInputCount] = {
    // id                label                                 name                                   label place          place                 row              control                          label control        record field            copy key
    //                   choices          merge part          decides rows  tick                 number          hint, with an example; description
    {ID_MONTH,          wxTRANSLATE("Obser&vation Date"),      wxTRANSLATE("Observation Date"),       {35, 45, -1, -1},    {195, 40, 100, 30},   RowAlways,       &monthBox,                       nullptr,             FIELD(month),           "month",
                        Months,          PartMonth,          false,        nullptr,             AnyText,        nullptr, nullptr},
    {ID_YEAR,           nullptr,                               wxTRANSLATE("Observation Year"),       noPlace,             {300, 40, 70, 30},    RowAlways,       {&yearBox, TypedDropDown},       nullptr,             FIELD(year),            "year",
                        Years,           PartYear,           false,        nullptr,             FourDigits,     wxTRANSLATE("Observation Year takes four digits, such as 2014"), nullptr},
    {ID_INSTRUMENT,     wxTRANSLATE("&Instrument"),            wxTRANSLATE("Instrument"),             {35, 95, -1, -1},    {195, 95, 100, 30},   RowAlways,       &instrumentBox,                  nullptr,             FIELD(instrument),      "instrument",
                        InstrumentList,  PartInstrumentUnit, true,         nullptr,             AnyText,        nullptr, nullptr},
    {ID_MASK,           wxTRANSLATE("Mas&k"),                  wxTRANSLATE("Mask"),                   {35, 145, -1, -1},   {195, 145, 200, 23},  RowAlways,       &maskField,                      nullptr,             FIELD(mask),            "mask",
                        nullptr,         PartMask,           false,        nullptr,             AnyText,        nullptr, nullptr},
    {ID_DEWAR_OFFSET,   wxTRANSLATE("De&war Offset File"),     wxTRANSLATE("Dewar Offset File"),      {35, 195, -1, -1},   {195, 195, 200, 23},  RowAlways,       &dewarOffsetField,               nullptr,             FIELD(dewarOffsetFile), "dewar-offset-file",
                        nullptr,         PartDewarOffset,    false,        nullptr,             AnyText,        nullptr, nullptr},
    {ID_CAMERA,         wxTRANSLATE("&Camera"),                wxTRANSLATE("Camera"),                 {35, 245, -1, -1},   {195, 245, 100, 30},  RowCamera,       &cameraBox,                      &cameraLabel,        FIELD(camera),          "camera",
                        Cameras,         PartInstrumentUnit, true,         nullptr,             AnyText,        nullptr, nullptr},
    {ID_MODE,           wxTRANSLATE("M&ode"),                  wxTRANSLATE("Mode"),                   {35, 295, -1, -1},   {195, 295, 160, 30},  RowAlways,       &modeBox,                        &modeLabel,          FIELD(mode),            "mode",
                        Modes,           PartInstrumentUnit, true,         nullptr,             AnyText,        nullptr, nullptr},
    {ID_DISPERSER,      MarkedGrismLabel,                      GrismLabel,                            {35, 345, -1, -1},   {195, 345, 100, 30},  RowDisperser,    &disperserBox,                   &disperserLabel,     FIELD(disperser),       "disperser",
                        Dispersers,      PartInstrumentUnit, false,        nullptr,             AnyText,        nullptr, nullptr},
    // TRANSLATORS: nod and shuffle, short; its "&&" is one ampersand shown.
    {ID_NOD_SHUFFLE,    wxTRANSLATE("&N&&S"),                  wxTRANSLATE("N&S"),                    {340, 345, -1, -1},  {375, 345, -1, -1},   RowDisperser,    &nodShuffleBox,                  &nodShuffleLabel,    nullptr,                "nod-and-shuffle",
                        nullptr,         PartInstrumentUnit, false,        FIELD(nodAndShuffle), AnyText,       nullptr,
                        // TRANSLATORS: what a screen reader says of the N&S check box.
                        wxTRANSLATE("Nod and shuffle")},
    {ID_GRATING_ORDER,  wxTRANSLATE("Grating Or&der"),         wxTRANSLATE("Grating Order"),          {35, 395, -1, -1},   {195, 395, 30, 23},   RowDisperser,    &gratingOrderField,              &gratingOrderLabel,  FIELD(gratingOrder),    "grating-order",
                        nullptr,         PartInstrumentUnit, false,        nullptr,             WholeNumber,    wxTRANSLATE("Grating Order takes a whole number, such as 1"), nullptr},
    {ID_GRATING_ANGLE,  wxTRANSLATE("Grating &Angle"),         wxTRANSLATE("Grating Angle"),          {35, 445, -1, -1},   {195, 445, 53, 23},   RowGratingAngle, &gratingAngleField,              &gratingAngleLabel,  FIELD(gratingAngle),    "grating-angle",
                        nullptr,         PartInstrumentUnit, false,        nullptr,             DecimalNumber,
                        // TRANSLATORS: the file and the form take a point, never a comma, in every language.
                        wxTRANSLATE("Grating Angle takes a decimal number with a point, such as 12.5"), nullptr},
    {ID_MISALIGNMENT,   wxTRANSLATE("Di&sperser Misalignment"),wxTRANSLATE("Disperser Misalignment"), {35, 495, -1, -1},   {195, 495, 53, 23},   RowDisperser,    &misalignmentField,              &misalignmentLabel,  FIELD(misalignment),    "misalignment",
                        nullptr,         PartInstrumentUnit, false,        nullptr,             DecimalNumber,  wxTRANSLATE("Disperser Misalignment takes a decimal number with a point, such as 0.5"), nullptr},
};
#undef FIELD
// clang-format on

bool UsesGrating(const ObservationRecord& s)
{
    // A camera that is not found counts as one without a grating, so the disperser is then called
    // a grism and the angle row stays away.
    const CameraInfo* camera = FindCamera(s.instrument, s.camera);
    return camera && camera->gratingWithAngle;
}

bool RowOnForm(FormRow row, const ObservationRecord& s)
{
    switch (row)
    {
    case RowAlways:       return true;
    case RowCamera:
    {
        const InstrumentInfo* instrument = FindInstrument(s.instrument);
        return instrument && instrument->HasCamera();
    }
    case RowDisperser:    return s.mode == SpectroscopicLabel;
    // Needs the mode as well as the camera, so the angle row is never on the form without the
    // disperser rows. Leaving the spectroscopic mode takes both away, whatever the camera.
    case RowGratingAngle: return s.mode == SpectroscopicLabel && UsesGrating(s);
    }
    return false;
}

bool InputOnForm(FormInput input, const ObservationRecord& s)
{
    // The range is tested before the table is read, so FormInputCount, which InputOfId gives for
    // an unknown identifier, is simply not on the form.
    return input >= 0 && input < FormInputCount && RowOnForm(FormInputs[input].row, s);
}

wxString InputMarkedLabel(FormInput input, const ObservationRecord& s)
{
    // The table holds the grism wording; the grating's replaces it here. InputName makes the same
    // test, so the visible label and the spoken name change together. The input must be in the
    // table, as there is no range test.
    if (input == InputDisperser && UsesGrating(s))
        return Translated(MarkedGratingLabel);
    return Translated(FormInputs[input].label);
}

// "Mas&k" and "マスク(&K)" read "Mask" and "マスク".
wxString InputLabel(FormInput input, const ObservationRecord& s)
{
    return WithoutAccessKey(InputMarkedLabel(input, s));
}

wxString InputName(FormInput input, const ObservationRecord& s)
{
    if (input == InputDisperser && UsesGrating(s))
        return Translated(GratingLabel);
    return Translated(FormInputs[input].name);
}

wxString InputDescription(FormInput input)
{
    return Translated(FormInputs[input].description);
}

// Outside the table: no input, which holds no text.
ControlKind InputKind(FormInput input)
{
    return input >= 0 && input < FormInputCount ? FormInputs[input].control.kind : TextField;
}

const ChoiceList* InputChoices(FormInput input, const ObservationRecord& s)
{
    // A text field or tick box has a null choices function, which must not be called.
    if (input < 0 || input >= FormInputCount || !FormInputs[input].choices)
        return nullptr;
    // The InputChoiceList returned by the call is gone after this line, but its list member is a
    // reference, so the address is that of the list it refers to and not of a part of the
    // temporary.
    return &FormInputs[input].choices(s).list;
}

InputChoiceList NamedInputChoices(FormInput input, const ObservationRecord& s)
{
    // Calls the function without testing it, so a text field or tick box, whose choices are null,
    // must not be passed.
    return FormInputs[input].choices(s);
}

FormInput InputOfId(int id)
{
    int input = 0;
    // The row's index is the input's value, so running off the end gives FormInputCount.
    while (input < FormInputCount && FormInputs[input].id != id)
        ++input;
    return FormInput(input);
}

const wxString& InputValue(FormInput input, const ObservationRecord& s)
{
    // The result is a reference, so the empty string must outlive the call; a local or temporary
    // one would leave it dangling.
    static const wxString none;
    if (input < 0 || input >= FormInputCount || !FormInputs[input].value)
        return none;
    return s.*FormInputs[input].value;
}

wxString* InputField(FormInput input, ObservationRecord& s)
{
    if (input < 0 || input >= FormInputCount || !FormInputs[input].value)
        return nullptr;
    // Points into the caller's record, so writing through it changes that record, and it is valid
    // only as long as the record is.
    return &(s.*FormInputs[input].value);
}

bool InputTicked(FormInput input, const ObservationRecord& s)
{
    return input >= 0 && input < FormInputCount && FormInputs[input].tick && s.*FormInputs[input].tick;
}

bool InputHasValue(FormInput input, const ObservationRecord& s)
{
    return InputKind(input) == TickBox ? InputTicked(input, s) : !InputValue(input, s).empty();
}

bool SameInput(FormInput input, const ObservationRecord& a, const ObservationRecord& b)
{
    // A tick box has no text, and InputValue would give the same empty string for both records;
    // without this branch a changed tick would pass as no change.
    if (InputKind(input) == TickBox)
        return InputTicked(input, a) == InputTicked(input, b);
    return InputValue(input, a) == InputValue(input, b);
}

bool SameRows(const ObservationRecord& a, const ObservationRecord& b)
{
    for (int i = 0; i < FormInputCount; ++i)
        if (FormInputs[i].decidesRows && !SameInput(FormInput(i), a, b))
            return false;
    return true;
}

int TextInputCount()
{
    // Counted from the table, so a new row is included without a change here. As it stands, eleven
    // inputs have text and one, nod and shuffle, has a tick.
    return int(std::count_if(std::begin(FormInputs), std::end(FormInputs),
                             [](const FormInputInfo& info) { return info.value != nullptr; }));
}

int TickInputCount()
{
    return int(std::count_if(std::begin(FormInputs), std::end(FormInputs),
                             [](const FormInputInfo& info) { return info.tick != nullptr; }));
}

void TakeInput(FormInput input, const ObservationRecord& from, ObservationRecord& to)
{
    if (input < 0 || input >= FormInputCount)
        return;
    // A tick box gives a null field and is skipped here, while a text input has a null tick and is
    // skipped below. The other fields of the target keep their values.
    if (wxString* field = InputField(input, to))
        *field = InputValue(input, from);
    if (bool ObservationRecord::*tick = FormInputs[input].tick)
        to.*tick = from.*tick;
    // The month's place in the list goes with its name.
    if (input == InputMonth)
        to.monthIndex = from.monthIndex;
}

void ClearRow(FormRow row, ObservationRecord& s)
{
    // Taking each value from a newly made record resets texts and ticks alike. Only inputs of this
    // very row are touched: clearing RowDisperser leaves the grating angle, which has a row of its
    // own.
    const ObservationRecord empty;
    for (int i = 0; i < FormInputCount; ++i)
        if (FormInputs[i].row == row)
            TakeInput(FormInput(i), empty, s);
}

namespace
{
bool IsDigit(wxUniChar c)
{
    // Accepts the ASCII digits only; full-width digits and those of other scripts do not pass.
    return c >= '0' && c <= '9';
}

// An optional sign, then digits with at most one point among them (when a
// point is allowed), and at least one digit.
bool IsNumber(const wxString& text, bool pointAllowed)
{
    wxString::const_iterator c = text.begin();
    if (c != text.end() && (*c == '+' || *c == '-'))
        ++c;
    // Whether a digit was seen is kept apart from the point, so "-" and "." fail at the end, while
    // "5." and ".5" pass. In "1.2.3" the second point ends the loop with false, as does the comma
    // in "12,5".
    bool digits = false, point = false;
    for (; c != text.end(); ++c)
    {
        if (IsDigit(*c))
            digits = true;
        else if (*c == '.' && pointAllowed && !point)
            point = true;
        else
            return false;
    }
    return digits;
}
} // namespace

bool NumberWellFormed(FormInput input, const wxString& text)
{
    // Empty text passes because a value still missing is a matter for InputHasValue, not for the
    // number's form.
    if (text.empty() || input < 0 || input >= FormInputCount)
        return true;
    switch (FormInputs[input].number)
    {
    case FourDigits:
        // Length alone is not enough: "+201" has four characters, but its sign is no digit, so it
        // fails.
        return text.length() == 4 && std::all_of(text.begin(), text.end(), IsDigit);
    case WholeNumber:
        // "-1" passes, while "1.0" fails at its point.
        return IsNumber(text, false);
    case DecimalNumber:
        return IsNumber(text, true);
    case AnyText:
        break;
    }
    return true;
}

wxString NumberHint(FormInput input)
{
    // An input that takes any text has a null hint in the table, which becomes the empty string.
    // The index is not tested, so the input must be in the table.
    return Translated(FormInputs[input].hint);
}
