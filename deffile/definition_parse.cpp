#include "definition_parse.h"

#include "definition_format.h"
#include "core/texts.h"

#include <algorithm>
#include <cstdio>

namespace
{
// The white space of the "C" locale, which the keyword files have always used.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' ||
           c == '\n';
}

// Splits at the first slash: "3/2024" gives monthIndex 2, month "March" and year "2024". Without a
// slash the year is emptied. A number outside 1 to 12 empties the month but leaves monthIndex as
// it was.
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

void ReadLine(std::string_view line, int number, ParsedDefinition& parsed)
{
    const std::size_t end = line.size();
    std::size_t begin = 0;
    while (begin < end && IsBlank(line[begin]))
        ++begin;
    std::size_t keywordEnd = begin;
    while (keywordEnd < end && !IsBlank(line[keywordEnd]))
        ++keywordEnd;
    if (keywordEnd == begin)
        return;

    // The value is the rest of the line, so inner white space survives.
    std::size_t valueBegin = keywordEnd;
    while (valueBegin < end && IsBlank(line[valueBegin]))
        ++valueBegin;
    // A field cannot hold a NUL byte: the value is what comes before it
    // (blanks before it still end the value), and the cut is kept, to be
    // named, never made in silence.
    const std::size_t nul = line.find('\0', valueBegin);
    const bool cutAtNul = nul < end;
    std::size_t valueEnd = std::min(end, nul);
    while (valueEnd > valueBegin && IsBlank(line[valueEnd - 1]))
        --valueEnd;

    bool notUtf8 = false;
    const wxString keyword = FromFileText(std::string(line.substr(begin, keywordEnd - begin)), notUtf8);
    const wxString value =
        FromFileText(std::string(line.substr(valueBegin, valueEnd - valueBegin)), notUtf8);
    parsed.notUtf8 = parsed.notUtf8 || notUtf8;
    const int setting = SettingIndex(keyword);
    if (setting < 0)
    {
        parsed.otherLines.push_back(number);
        parsed.otherTexts.push_back(LineExcerpt(line.substr(begin)));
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
    if (setting == SettingDate)
        ReadDate(value, parsed);
    else
        parsed.keywords[keyword] = value;
}

} // namespace

wxString LineExcerpt(std::string_view line)
{
    std::size_t end = line.size();
    while (end > 0 && IsBlank(line[end - 1]))
        --end;
    std::size_t begin = 0;
    while (begin < end && IsBlank(line[begin]))
        ++begin;
    // More bytes than the excerpt can show are never read: four a character
    // at most, and an escape takes four bytes' room.
    std::size_t cut = std::min(end, begin + (LongestExcerpt + 1) * 4);
    // Cut between characters, so that UTF-8 stays UTF-8.
    while (cut < end && cut > begin && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
        --cut;
    const bool longer = cut < end;
    std::string bytes;
    char escaped[8];
    for (std::size_t i = begin; i < cut; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7f)
        {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            bytes += escaped;
        }
        else
            bytes += char(c);
    }
    bool latin1 = false;
    const wxString read = FromFileText(bytes, latin1);
    wxString excerpt;
    std::size_t shown = 0;
    for (wxString::const_iterator at = read.begin(); at != read.end(); ++at, ++shown)
    {
        if (shown == LongestExcerpt)
            return excerpt + wxString::FromUTF8("\xe2\x80\xa6");
        const wxUniChar c = *at;
        // C1 controls, the line and paragraph separators, and the marks
        // that are drawn as nothing or turn the text's direction.
        const unsigned code = unsigned(c.GetValue());
        if ((code >= 0x80 && code <= 0x9f) || (code >= 0x200b && code <= 0x200f) ||
            (code >= 0x2028 && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069) || code == 0xfeff)
            excerpt += wxString::Format("\\u%04x", code);
        else
            excerpt += c;
    }
    return longer ? excerpt + wxString::FromUTF8("\xe2\x80\xa6") : excerpt;
}

std::string_view PastByteOrderMark(std::string_view text)
{
    const std::string_view mark(ByteOrderMark);
    return text.substr(0, mark.size()) == mark ? text.substr(mark.size()) : text;
}

ParsedDefinition ParseDefinition(const std::string& text)
{
    ParsedDefinition parsed;
    const std::string_view read = PastByteOrderMark(text);
    parsed.byteOrderMark = read.size() != text.size();
    int number = 0;
    for (const std::string_view line : LinesOf(read))
        ReadLine(line, ++number, parsed);
    return parsed;
}
