#include "form_inputs.h"

#include "catalogues.h"
#include "control_ids.h"

#include <algorithm>

namespace
{
const FormPlace noPlace = {0, 0, 0, 0};
} // namespace

// clang-format off
#define FIELD(member) &ObservationRecord::member
const FormInputInfo FormInputs[FormInputCount] = {
    // id                label                    label place          place                 spoken name               missing name              key  record field            copy key
    {ID_MONTH,          "Observation Date",       {35, 45, -1, -1},    {195, 40, 100, 30},   "Observation Date",       "Observation Date",       'v', FIELD(month),           "month"},
    {ID_YEAR,           nullptr,                  noPlace,             {300, 40, 70, 30},    "Observation Year",       "Observation Year",       0,   FIELD(year),            "year"},
    {ID_INSTRUMENT,     "Instrument",             {35, 95, -1, -1},    {195, 95, 100, 30},   "Instrument",             "Instrument",             'i', FIELD(instrument),      "instrument"},
    {ID_MASK,           "Mask",                   {35, 145, -1, -1},   {195, 145, 200, 23},  "Mask",                   "Mask",                   'k', FIELD(mask),            "mask"},
    {ID_DEWAR_OFFSET,   "Dewar Offset File",      {35, 195, -1, -1},   {195, 195, 200, 23},  "Dewar Offset File",      "Dewar Offset File",      'w', FIELD(dewarOffsetFile), "dewar-offset-file"},
    {ID_CAMERA,         "Camera",                 {35, 245, -1, -1},   {195, 245, 100, 30},  "Camera",                 "Camera",                 'c', FIELD(camera),          "camera"},
    {ID_MODE,           "Mode",                   {35, 295, -1, -1},   {195, 295, 160, 30},  "Mode",                   "Mode",                   'o', FIELD(mode),            "mode"},
    {ID_DISPERSER,      GrismLabelText,           {35, 345, -1, -1},   {195, 345, 100, 30},  GrismLabelText,           GrismLabelText,           'g', FIELD(disperser),       "disperser"},
    {ID_NOD_SHUFFLE,    "N&S",                    {340, 345, -1, -1},  {375, 345, -1, -1},   "N&S",                    "N&S",                    'n', nullptr,                "nod-and-shuffle"},
    {ID_GRATING_ORDER,  "Grating Order",          {35, 395, -1, -1},   {195, 395, 30, 23},   "Grating Order",          "Grating Order",          'd', FIELD(gratingOrder),    "grating-order"},
    {ID_GRATING_ANGLE,  "Grating Angle",          {35, 445, -1, -1},   {195, 445, 53, 23},   "Grating Angle",          "Grating Angle",          'a', FIELD(gratingAngle),    "grating-angle"},
    {ID_MISALIGNMENT,   "Disperser Misalignment", {35, 495, -1, -1},   {195, 495, 53, 23},   "Disperser Misalignment", "Disperser Misalignment", 's', FIELD(misalignment),    "misalignment"},
};
#undef FIELD
// clang-format on

bool UsesGrating(const ObservationRecord& s)
{
    return s.instrument == OrvexLabel && s.camera == LongCameraLabel;
}

bool InputOnForm(FormInput input, const ObservationRecord& s)
{
    switch (input)
    {
    case InputCamera:
        return s.instrument == OrvexLabel;
    case InputDisperser:
    case InputNodShuffle:
    case InputGratingOrder:
    case InputMisalignment:
        return s.mode == SpectroscopicLabel;
    case InputGratingAngle:
        return s.mode == SpectroscopicLabel && UsesGrating(s);
    default:
        return input >= 0 && input < FormInputCount;
    }
}

wxString InputLabel(FormInput input, const ObservationRecord& s)
{
    if (input == InputDisperser && UsesGrating(s))
        return GratingLabel;
    const char* label = FormInputs[input].label;
    return label ? wxString(label) : wxString();
}

wxString InputSpokenName(FormInput input, const ObservationRecord& s)
{
    if (input == InputDisperser)
        return InputLabel(input, s);
    return FormInputs[input].spokenName;
}

wxString InputMissingName(FormInput input, const ObservationRecord& s)
{
    if (input == InputDisperser)
        return InputLabel(input, s);
    return FormInputs[input].missingName;
}

const wxString& InputValue(FormInput input, const ObservationRecord& s)
{
    static const wxString none;
    if (input < 0 || input >= FormInputCount || !FormInputs[input].value)
        return none;
    return s.*FormInputs[input].value;
}

wxString* InputField(FormInput input, ObservationRecord& s)
{
    if (input < 0 || input >= FormInputCount || !FormInputs[input].value)
        return nullptr;
    return &(s.*FormInputs[input].value);
}

namespace
{
bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// An optional sign, then digits with at most one point among them (when a
// point is allowed), and at least one digit.
bool IsNumber(const wxString& text, bool pointAllowed)
{
    wxString::const_iterator c = text.begin();
    if (c != text.end() && (*c == '+' || *c == '-'))
        ++c;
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
    if (text.empty())
        return true;
    switch (input)
    {
    case InputYear:
        return text.length() == 4 && std::all_of(text.begin(), text.end(), IsDigit);
    case InputGratingOrder:
        return IsNumber(text, false);
    case InputGratingAngle:
    case InputMisalignment:
        return IsNumber(text, true);
    default:
        return true;
    }
}

wxString NumberHint(FormInput input)
{
    switch (input)
    {
    case InputYear:
        return "Observation Year takes four digits, such as 2014";
    case InputGratingOrder:
        return "Grating Order takes a whole number, such as 1";
    case InputGratingAngle:
        return "Grating Angle takes a decimal number with a point, such as 12.5";
    case InputMisalignment:
        return "Disperser Misalignment takes a decimal number with a point, such as 0.5";
    default:
        return wxString();
    }
}
