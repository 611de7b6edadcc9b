#include "form_inputs.h"

#include "catalogues.h"
#include "control_ids.h"

#include <algorithm>

#include <wx/intl.h>

namespace
{
const FormPlace noPlace = {0, 0, 0, 0};
const char MarkedGrismLabel[] = wxTRANSLATE("&Grism");

wxString Translated(const char* text)
{
    return text ? wxGetTranslation(text) : wxString();
}

// "Mas&k" reads "Mask", "&N&&S" "N&S", and a key given after the text, as
// Japanese and Chinese give it, goes with its brackets: "マスク(&K)".
wxString WithoutAccessKey(const wxString& marked)
{
    wxString text = marked;
    const size_t open = text.rfind(wxS("(&"));
    if (open != wxString::npos && open + 4 == text.length() && text.Last() == ')')
        text.erase(open);
    wxString plain;
    for (wxString::const_iterator c = text.begin(); c != text.end(); ++c)
    {
        if (*c == '&' && ++c == text.end())
            break;
        plain += *c;
    }
    return plain;
}
} // namespace

// clang-format off
const char MarkedGratingLabel[] = wxTRANSLATE("&Grating");

#define FIELD(member) &ObservationRecord::member
// TRANSLATORS: the form's labels carry their access key after "&"; each
// must be unique on the form and differ from the menus' F, E and H (Alt+key
// moves to the input). Their names without "&" are the names below.
const FormInputInfo FormInputs[FormInputCount] = {
    // id                label                                 label place          place                 spoken name                            missing name                           record field            copy key
    {ID_MONTH,          wxTRANSLATE("Obser&vation Date"),      {35, 45, -1, -1},    {195, 40, 100, 30},   wxTRANSLATE("Observation Date"),       wxTRANSLATE("Observation Date"),       FIELD(month),           "month"},
    {ID_YEAR,           nullptr,                               noPlace,             {300, 40, 70, 30},    wxTRANSLATE("Observation Year"),       wxTRANSLATE("Observation Year"),       FIELD(year),            "year"},
    {ID_INSTRUMENT,     wxTRANSLATE("&Instrument"),            {35, 95, -1, -1},    {195, 95, 100, 30},   wxTRANSLATE("Instrument"),             wxTRANSLATE("Instrument"),             FIELD(instrument),      "instrument"},
    {ID_MASK,           wxTRANSLATE("Mas&k"),                  {35, 145, -1, -1},   {195, 145, 200, 23},  wxTRANSLATE("Mask"),                   wxTRANSLATE("Mask"),                   FIELD(mask),            "mask"},
    {ID_DEWAR_OFFSET,   wxTRANSLATE("De&war Offset File"),     {35, 195, -1, -1},   {195, 195, 200, 23},  wxTRANSLATE("Dewar Offset File"),      wxTRANSLATE("Dewar Offset File"),      FIELD(dewarOffsetFile), "dewar-offset-file"},
    {ID_CAMERA,         wxTRANSLATE("&Camera"),                {35, 245, -1, -1},   {195, 245, 100, 30},  wxTRANSLATE("Camera"),                 wxTRANSLATE("Camera"),                 FIELD(camera),          "camera"},
    {ID_MODE,           wxTRANSLATE("M&ode"),                  {35, 295, -1, -1},   {195, 295, 160, 30},  wxTRANSLATE("Mode"),                   wxTRANSLATE("Mode"),                   FIELD(mode),            "mode"},
    {ID_DISPERSER,      MarkedGrismLabel,                      {35, 345, -1, -1},   {195, 345, 100, 30},  GrismLabel,                            GrismLabel,                            FIELD(disperser),       "disperser"},
    // TRANSLATORS: nod and shuffle, short; its "&&" is one ampersand shown.
    {ID_NOD_SHUFFLE,    wxTRANSLATE("&N&&S"),                  {340, 345, -1, -1},  {375, 345, -1, -1},   wxTRANSLATE("N&S"),                    wxTRANSLATE("N&S"),                    nullptr,                "nod-and-shuffle"},
    {ID_GRATING_ORDER,  wxTRANSLATE("Grating Or&der"),         {35, 395, -1, -1},   {195, 395, 30, 23},   wxTRANSLATE("Grating Order"),          wxTRANSLATE("Grating Order"),          FIELD(gratingOrder),    "grating-order"},
    {ID_GRATING_ANGLE,  wxTRANSLATE("Grating &Angle"),         {35, 445, -1, -1},   {195, 445, 53, 23},   wxTRANSLATE("Grating Angle"),          wxTRANSLATE("Grating Angle"),          FIELD(gratingAngle),    "grating-angle"},
    {ID_MISALIGNMENT,   wxTRANSLATE("Di&sperser Misalignment"),{35, 495, -1, -1},   {195, 495, 53, 23},   wxTRANSLATE("Disperser Misalignment"), wxTRANSLATE("Disperser Misalignment"), FIELD(misalignment),    "misalignment"},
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

wxString InputMarkedLabel(FormInput input, const ObservationRecord& s)
{
    if (input == InputDisperser && UsesGrating(s))
        return Translated(MarkedGratingLabel);
    return Translated(FormInputs[input].label);
}

// "Mas&k" and "マスク(&K)" read "Mask" and "マスク".
wxString InputLabel(FormInput input, const ObservationRecord& s)
{
    return WithoutAccessKey(InputMarkedLabel(input, s));
}

wxString InputSpokenName(FormInput input, const ObservationRecord& s)
{
    if (input == InputDisperser)
        return Translated(UsesGrating(s) ? GratingLabel : GrismLabel);
    return Translated(FormInputs[input].spokenName);
}

wxString InputMissingName(FormInput input, const ObservationRecord& s)
{
    if (input == InputDisperser)
        return InputSpokenName(input, s);
    return Translated(FormInputs[input].missingName);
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
        return _("Observation Year takes four digits, such as 2014");
    case InputGratingOrder:
        return _("Grating Order takes a whole number, such as 1");
    case InputGratingAngle:
        // TRANSLATORS: the file and the form take a point, never a comma, in every language.
        return _("Grating Angle takes a decimal number with a point, such as 12.5");
    case InputMisalignment:
        return _("Disperser Misalignment takes a decimal number with a point, such as 0.5");
    default:
        return wxString();
    }
}
