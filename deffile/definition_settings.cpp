#include "definition_settings.h"

#include "definition_format.h"
#include "form/catalogues.h"

namespace
{
wxString DateValue(const ObservationRecord& s)
{
    return wxString() << s.monthIndex + 1 << wxS('/') << s.year;
}

wxString ModeCode(const ObservationRecord& s)
{
    return LookUp(LabelToCode, s.mode);
}

// A direct image names the instrument's and camera's own way of taking it.
wxString GratingValue(const ObservationRecord& s)
{
    if (s.mode == SpectroscopicLabel)
    {
        wxString grating = LookUp(LabelToCode, s.disperser);
        if (s.nodAndShuffle)
            grating += wxS("_NS");
        return grating;
    }
    return s.instrument.Contains(wxS("TALM")) ? wxS("TALM_direct_grism")
           : CameraCode(s) == wxS("LONG")     ? wxS("ORVEX_direct")
                                              : wxS("ORVEX_grism_direct");
}
} // namespace

FormInput InputSet::First() const
{
    int input = 0;
    while (input < FormInputCount && !Has(FormInput(input)))
        ++input;
    return FormInput(input);
}

// clang-format off
const FileSettingInfo FileSettings[SettingCount] = {
    // keyword          holds                               needs                                                   made
    {wxS("INSTRUMENT"), {InputInstrument},                  {},                                                     nullptr},
    {wxS("MASK"),       {InputMask},                        {},                                                     nullptr},
    {wxS("DATE"),       {InputMonth, InputYear},            {InputMonth, InputYear},                                DateValue},
    {wxS("DEWOFF"),     {InputDewarOffset},                 {},                                                     nullptr},
    {wxS("CAMERA"),     {InputCamera},                      {InputInstrument},                                      CameraCode},
    {wxS("MODE"),       {InputMode},                        {},                                                     ModeCode},
    {wxS("DEWAR"),      {},                                 {InputInstrument, InputCamera, InputMonth, InputYear},  DetectorFor},
    {wxS("GRATING"),    {InputDisperser, InputNodShuffle},  {InputMode, InputInstrument, InputCamera},              GratingValue},
    {wxS("GR_ORDER"),   {InputGratingOrder},                {InputMode},                                            nullptr},
    {wxS("D_ALIGNROT"), {InputMisalignment},                {InputMode},                                            nullptr},
    {wxS("GR_ANGLE"),   {InputGratingAngle},                {InputMode, InputInstrument, InputCamera},              nullptr},
};
// clang-format on

int SettingIndex(const wxString& keyword)
{
    // Random bytes make thousands of lines that are none; their first
    // letter tells most of them apart at once.
    const wxString::size_type length = keyword.length();
    const wxUniChar first = length ? keyword[0] : wxUniChar(' ');
    if (length < 4 || length > 10 ||
        (first != 'C' && first != 'D' && first != 'G' && first != 'I' && first != 'M'))
        return -1;
    for (int i = 0; i < SettingCount; ++i)
        if (keyword == FileSettings[i].keyword)
            return i;
    return -1;
}

wxString SettingValueName(FileSetting setting, FormInput input)
{
    const wxString keyword = FileSettings[setting].keyword;
    return setting == SettingDate && input == InputYear ? keyword + wxS(" year") : keyword;
}
