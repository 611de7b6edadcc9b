#include "texts.h"

#include <wx/intl.h>

wxString CurlyQuoted(const wxString& value)
{
    // The msgid is the English marks themselves, in UTF-8: looked up as
    // such, whatever the C library's character type.
    static const char englishMarks[] =
        // TRANSLATORS: a file's name or a value in quotation marks, as your
        // language writes them: „%s“ in German, « %s » in French (U+202F
        // inside), «%s» in Spanish, 「%s」 in Japanese.
        wxTRANSLATE("“%s”");
    return wxString::Format(Translated(englishMarks), value);
}

wxString ValueQuoted(const wxString& value)
{
    // TRANSLATORS: a value read from a file; put it in the same quotation
    // marks as “%s”. English keeps the plain ones its readers match.
    return wxString::Format(_("'%s'"), value);
}

wxString CountText(unsigned long long count)
{
    // TRANSLATORS: what groups a count's digits in threes, as in "70,000":
    // "." in German and Spanish, U+202F in French.
    const wxString group = wxGETTEXT_IN_CONTEXT("digit groups", ",");
    const std::string digits = std::to_string(count);
    wxString grouped;
    for (std::size_t i = 0; i < digits.length(); ++i)
    {
        if (i > 0 && (digits.length() - i) % 3 == 0)
            grouped += group;
        grouped += digits[i];
    }
    return grouped;
}

wxString SizeText(unsigned long long bytes)
{
    int unit = 0;
    for (; unit < 3 && bytes >= 1024 && bytes % 1024 == 0; ++unit)
        bytes /= 1024;
    const wxString count = CountText(bytes);
    switch (unit)
    {
    // TRANSLATORS: %s is a count of bytes.
    case 0:  return wxString::Format(wxPLURAL("%s byte", "%s bytes", bytes), count);
    // TRANSLATORS: sizes in units of 1024 bytes: "Kio", "Mio", "Gio" in French.
    case 1:  return wxString::Format(_("%s KiB"), count);
    case 2:  return wxString::Format(_("%s MiB"), count);
    default: return wxString::Format(_("%s GiB"), count);
    }
}

wxString Translated(const char* utf8)
{
    return wxGetTranslation(wxString::FromUTF8(utf8));
}

wxString NamesText(const std::vector<wxString>& names)
{
    // TRANSLATORS: what stands between two names of a list, as in "Mask,
    // Mode"; Japanese and Chinese write "、" with no space.
    const wxString between = wxGETTEXT_IN_CONTEXT("between names", ", ");
    wxString text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i ? between : wxString()) + names[i];
    return text;
}

std::vector<std::string_view> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size())
    {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

wxString FileNameText(const std::string& bytes)
{
    return wxString(bytes.c_str(), *wxConvFileName);
}

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}
