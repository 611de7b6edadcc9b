#include "definition_format.h"

#include <wx/intl.h>

#include "core/texts.h"
#include "form/catalogues.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <cwchar>

std::string ToNarrow(const wxString& text)
{
    // Settings are mostly ASCII, which is the same in every UTF-8 text; the
    // C library's conversion costs more than the rest of a check.
    const wchar_t* const wide = text.wc_str();
    const std::size_t length = text.length();
    std::size_t i = 0;
    // The cast matters where wchar_t is signed: a negative value becomes a huge one and is not
    // taken for ASCII.
    while (i < length && static_cast<unsigned long>(wide[i]) < 0x80)
        ++i;
    if (i == length)
        return std::string(wide, wide + length);
    const wxScopedCharBuffer narrow = text.mb_str(wxConvLibc);
    if (!narrow.data())
        return std::string();
    return std::string(narrow.data(), narrow.length());
}

wxString FromNarrow(const std::string& text)
{
    return wxString(text.c_str(), wxConvLibc);
}

std::size_t Utf8SequenceLength(const char* text, std::size_t length)
{
    const unsigned char* c = reinterpret_cast<const unsigned char*>(text);
    if (length == 0)
        return 0;
    if (*c < 0x80)
        return 1;
    // The length of the sequence and the range its second byte must be in,
    // which rules out overlong forms, surrogates and code points past
    // U+10FFFF.
    std::size_t more;
    // For example, E0 80 80 is overlong and fails because 80 is below A0, and ED A0 80 would be
    // the surrogate U+D800 and fails because A0 is above 9F.
    unsigned char low = 0x80, high = 0xBF;
    if (*c >= 0xC2 && *c <= 0xDF)
        more = 1;
    else if (*c >= 0xE0 && *c <= 0xEF)
    {
        more = 2;
        if (*c == 0xE0)
            low = 0xA0;
        else if (*c == 0xED)
            high = 0x9F;
    }
    else if (*c >= 0xF0 && *c <= 0xF4)
    {
        more = 3;
        if (*c == 0xF0)
            low = 0x90;
        else if (*c == 0xF4)
            high = 0x8F;
    }
    else
        return 0;
    // The length is tested first so that c[1] is not read past the end. E2 82 with nothing after
    // it has length 2 and needs 2 more bytes, so it gives 0.
    if (length <= more || c[1] < low || c[1] > high)
        return 0;
    for (std::size_t i = 2; i <= more; ++i)
        if (c[i] < 0x80 || c[i] > 0xBF)
            return 0;
    return more + 1;
}

bool IsUtf8(const char* text, std::size_t length)
{
    std::size_t at = 0;
    while (at < length)
    {
        // The length passed is at least 1 inside the loop, so 0 can only mean a malformed
        // sequence, and any other result moves forward. Empty text counts as UTF-8.
        const std::size_t sequence = Utf8SequenceLength(text + at, length - at);
        if (sequence == 0)
            return false;
        at += sequence;
    }
    return true;
}

// Sets notUtf8 but does not clear it, so the caller must start it at false and can use one flag
// across several values.
wxString FromFileText(const std::string& text, bool& notUtf8)
{
    const std::size_t length = std::min(text.size(), std::strlen(text.c_str()));
    bool ascii = true;
    for (std::size_t i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii)
    {
        // Widened by hand: the toolkit's own ASCII conversion goes through
        // the C library's, at several times the cost.
        wchar_t buffer[256];
        if (length <= sizeof buffer / sizeof buffer[0])
        {
            std::copy(text.begin(), text.begin() + std::ptrdiff_t(length), buffer);
            return wxString(buffer, length);
        }
        return wxString::FromAscii(text.c_str(), length);
    }
    if (IsUtf8(text.c_str(), length))
    {
        const wxString wide = FromNarrow(text);
        // The text holds at least one byte past ASCII here, so an empty result means that the C
        // library's converter refused it. It is then read as Latin-1 and flagged, although its
        // bytes are well-formed.
        if (!wide.empty())
            return wide;
    }
    // Older tools wrote Latin-1; every byte is a character there.
    notUtf8 = true;
    return wxString(text.c_str(), wxConvISO8859_1, length);
}

int LeadingInteger(const wxString& text)
{
    wxString::const_iterator c = text.begin();
    while (c != text.end() && (*c == ' ' || (*c >= '\t' && *c <= '\r')))
        ++c;
    bool negative = false;
    if (c != text.end() && (*c == '+' || *c == '-'))
    {
        negative = *c == '-';
        ++c;
    }
    long long value = 0;
    // Capping at 2^40 after each digit keeps the next multiplication by ten well inside long long,
    // while staying far above INT_MAX, so that the final clamp still sees an oversized number.
    // "99999999999" gives 2147483647, and text without leading digits gives 0.
    for (; c != text.end() && *c >= '0' && *c <= '9'; ++c)
        value = std::min<long long>(value * 10 + (*c - '0'), 1LL << 40);
    if (negative)
        value = -value;
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

wxString CameraCode(const ObservationRecord& settings)
{
    const InstrumentInfo* instrument = FindInstrument(settings.instrument);
    if (!instrument || !instrument->HasCamera())
        return wxString();
    for (const CameraInfo& camera : instrument->cameras)
        if (settings.camera == camera.camera.label)
            return camera.camera.code;
    return wxString();
}

std::vector<FormInput> MissingInputs(const ObservationRecord& s)
{
    std::vector<FormInput> missing;
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        const wxString& value = InputValue(input, s);
        // N&S has no text to miss. "blank" is refused for the angle of a
        // camera that sets its grating at an angle, in either mode; an empty
        // value only where the form shows its row.
        const bool blankAngle = input == InputGratingAngle && UsesGrating(s) && value == wxS("blank");
        if (blankAngle || (FormInputs[i].value && InputOnForm(input, s) && value.empty()))
            missing.push_back(input);
    }
    return missing;
}

wxString InputNames(const std::vector<FormInput>& inputs, const ObservationRecord& settings)
{
    std::vector<wxString> names;
    for (FormInput input : inputs)
        names.push_back(InputName(input, settings));
    return NamesText(names);
}

wxString MissingValuesText(const ObservationRecord& s)
{
    const wxString text = InputNames(MissingInputs(s), s);
    // TRANSLATORS: %s lists the inputs that need a value, "Mask, Mode".
    return text.empty() ? text : wxString::Format(_("Missing: %s"), text);
}

bool HasAllValues(const ObservationRecord& s)
{
    return MissingInputs(s).empty();
}

wxString DetectorFor(const ObservationRecord& s)
{
    const CameraInfo* camera = FindCamera(s.instrument, s.camera);
    if (!camera)
        return wxString();
    // Detectors were swapped at fixed dates; the date is compared in single
    // precision so that each boundary month falls on the side it always has.
    const int y = LeadingInteger(s.year);
    const int m = s.monthIndex + 1;
    const float t = static_cast<float>(m / 12.0 + y);
    for (const DetectorSwap& swap : camera->detectors)
        if (t < swap.until)
            return swap.detector;
    return wxString();
}

std::vector<DefinitionLine> DefinitionLines(const ObservationRecord& s)
{
    // The record's own text is referred to, not copied.
    std::vector<DefinitionLine> lines;
    lines.reserve(SettingCount);
    for (const FileSettingInfo& setting : FileSettings)
    {
        const FormInput input = setting.holds.First();
        if (setting.made)
            lines.push_back({setting.keyword, nullptr, setting.made(s)});
        else if (InputOnForm(input, s))
            lines.push_back({setting.keyword, &InputValue(input, s), wxString()});
        else
            lines.push_back({setting.keyword, nullptr, wxS("0")});
    }
    return lines;
}

std::string KeywordField(const wchar_t* keyword)
{
    // Keywords are ASCII.
    std::string field(keyword, keyword + std::wcslen(keyword));
    field.resize(KeywordFieldWidth, ' ');
    return field;
}

std::string FormatDefinition(const ObservationRecord& s)
{
    std::string out;
    for (const DefinitionLine& line : DefinitionLines(s))
        out += KeywordField(line.keyword) + ToNarrow(line.Value()) + "\n";
    return out;
}
