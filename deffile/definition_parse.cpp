#include "definition_parse.h"

#include "definition_format.h"

#include <algorithm>

namespace
{
// The white space of the "C" locale, which the keyword files have always used.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' ||
           c == '\n';
}

void ReadDate(const wxString& value, ParsedDefinition& parsed)
{
    const int slash = value.Find('/');
    const wxString number = slash == wxNOT_FOUND ? value : value.Left(slash);
    const int n = LeadingInteger(number);
    if (n >= 1 && n <= MonthNames.count)
    {
        parsed.monthIndex = n - 1;
        parsed.month = MonthNames.entries[n - 1];
    }
    else
    {
        parsed.month.clear();
    }
    parsed.year = slash == wxNOT_FOUND ? wxString() : value.Mid(slash + 1);
}

void ReadLine(const std::string& text, std::size_t begin, std::size_t end, int number,
              ParsedDefinition& parsed)
{
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    std::size_t keywordEnd = begin;
    while (keywordEnd < end && !IsBlank(text[keywordEnd]))
        ++keywordEnd;
    if (keywordEnd == begin)
        return;

    // The value is the rest of the line, so inner white space survives.
    std::size_t valueBegin = keywordEnd;
    while (valueBegin < end && IsBlank(text[valueBegin]))
        ++valueBegin;
    // A field cannot hold a NUL byte: the value is what comes before it
    // (blanks before it still end the value), and the cut is kept, to be
    // named, never made in silence.
    const std::size_t nul = text.find('\0', valueBegin);
    const bool cutAtNul = nul < end;
    std::size_t valueEnd = std::min(end, nul);
    while (valueEnd > valueBegin && IsBlank(text[valueEnd - 1]))
        --valueEnd;

    bool notUtf8 = false;
    const wxString keyword = FromFileText(text.substr(begin, keywordEnd - begin), notUtf8);
    const wxString value = FromFileText(text.substr(valueBegin, valueEnd - valueBegin), notUtf8);
    parsed.notUtf8 = parsed.notUtf8 || notUtf8;
    const int setting = SettingIndex(keyword);
    if (setting < 0)
    {
        parsed.otherLines.push_back(number);
    }
    else
    {
        SettingLine& at = parsed.settings[setting];
        if (at.line > 0)
            parsed.overridden.push_back({at.line, setting});
        at.line = number;
        at.notUtf8 = notUtf8;
        at.cutAtNul = cutAtNul;
        at.value = value;
    }
    if (keyword == wxS("DATE"))
        ReadDate(value, parsed);
    else
        parsed.keywords[keyword] = value;
}

} // namespace

const wchar_t* const SettingKeywords[SettingCount] = {
    wxS("INSTRUMENT"), wxS("MASK"),     wxS("DATE"),       wxS("DEWOFF"),
    wxS("CAMERA"),     wxS("MODE"),     wxS("DEWAR"),      wxS("GRATING"),
    wxS("GR_ORDER"),   wxS("D_ALIGNROT"), wxS("GR_ANGLE")};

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
        if (keyword == SettingKeywords[i])
            return i;
    return -1;
}

ParsedDefinition ParseDefinition(const std::string& text)
{
    ParsedDefinition parsed;
    int number = 0;
    std::size_t begin = 0;
    while (begin < text.size())
    {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        ReadLine(text, begin, end, ++number, parsed);
        begin = end + 1;
    }
    return parsed;
}
