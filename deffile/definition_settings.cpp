/*
 * Holds the table that describes a definition file's lines, the functions that make the values a
 * plain input cannot supply, and the lookup from a keyword to its row. SettingIndex returns a row
 * number that callers use as a FileSetting, so the rows must stand in the enum's order. A cheap
 * test of length and first letter, built from the same table, runs before the comparison with each
 * keyword.
 */
#include "definition_settings.h"

#include "definition_format.h"
#include "form/catalogues.h"

#include <algorithm>
#include <bitset>
#include <cwchar>

namespace
{
// monthIndex counts from 0 and the file from 1: index 3 with the year 2020 gives "4/2020", with no
// zero padded in front. ReadDate takes the 1 off again.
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
    // The disperser and the nod-and-shuffle tick play no part here; a pair that FindCamera does
    // not know gives an empty value.
    const CameraInfo* camera = FindCamera(s.instrument, s.camera);
    return camera ? wxString(camera->directGrating) : wxString();
}

} // namespace

// Scans from the lowest input up, so the order in which a row lists its inputs does not matter.
// The bound is tested before Has, which keeps the shift within the form's inputs.
FormInput InputSet::First() const
{
    int input = 0;
    while (input < FormInputCount && !Has(FormInput(input)))
        ++input;
    return FormInput(input);
}

// clang-format off
const FileSettingInfo FileSettings[SettingCount] = {
    // keyword          holds                               needs                                                   made          reading
    {wxS("INSTRUMENT"), {InputInstrument},                  {},                                                     nullptr,      LineReading::Label},
    {wxS("MASK"),       {InputMask},                        {},                                                     nullptr,      LineReading::Text},
    {wxS("DATE"),       {InputMonth, InputYear},            {InputMonth, InputYear},                                DateValue,    LineReading::Date},
    {wxS("DEWOFF"),     {InputDewarOffset},                 {},                                                     nullptr,      LineReading::Text},
    {wxS("CAMERA"),     {InputCamera},                      {InputInstrument},                                      CameraCode,   LineReading::Code},
    {wxS("MODE"),       {InputMode},                        {},                                                     ModeCode,     LineReading::Code},
    {wxS("DEWAR"),      {},                                 {InputInstrument, InputCamera, InputMonth, InputYear},  DetectorFor,  LineReading::Derived},
    {wxS("GRATING"),    {InputDisperser, InputNodShuffle},  {InputMode, InputInstrument, InputCamera},              GratingValue, LineReading::Grating},
    {wxS("GR_ORDER"),   {InputGratingOrder},                {InputMode},                                            nullptr,      LineReading::Text},
    {wxS("D_ALIGNROT"), {InputMisalignment},                {InputMode},                                            nullptr,      LineReading::Text},
    {wxS("GR_ANGLE"),   {InputGratingAngle},                {InputMode, InputInstrument, InputCamera},              nullptr,      LineReading::Text},
};
// clang-format on

namespace
{
// What the table's keywords have in common, to turn away most lines that
// are none at once: random bytes make thousands of them. Taken from the
// table, so that a keyword added there is never filtered out.
struct KeywordShapes
{
    KeywordShapes()
    {
        for (const FileSettingInfo& setting : FileSettings)
        {
            const wxString::size_type length = std::wcslen(setting.keyword);
            shortest = std::min(shortest, length);
            longest = std::max(longest, length);
            // The mask keeps the index below the bitset's 128 bits, as set throws beyond them.
            firsts.set(std::size_t(setting.keyword[0]) & 0x7f);
        }
    }
    bool Fits(const wxString& keyword) const
    {
        const wxString::size_type length = keyword.length();
        // With the present table this passes lengths 4 (MASK) to 10 (INSTRUMENT). It also turns
        // away an empty keyword before its first character is read below.
        if (length < shortest || length > longest)
            return false;
        const wxUniChar first = keyword[0];
        // IsAscii must come first, since test throws for a value of 128 or more.
        return first.IsAscii() && firsts.test(first.GetValue());
    }
    wxString::size_type shortest = wxString::npos;
    wxString::size_type longest = 0;
    std::bitset<128> firsts;
};
} // namespace

// Passing the filter proves nothing: "MASKS" has a fitting length and first letter, yet matches no
// row and gives -1. The comparison heeds case, so "mask" is no setting either.
int SettingIndex(const wxString& keyword)
{
    static const KeywordShapes shapes;
    if (!shapes.Fits(keyword))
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
