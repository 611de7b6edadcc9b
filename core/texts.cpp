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
    return wxString::Format(wxGetTranslation(wxString::FromUTF8(englishMarks)), value);
}

wxString ValueQuoted(const wxString& value)
{
    // TRANSLATORS: a value read from a file; put it in the same quotation
    // marks as “%s”. English keeps the plain ones its readers match.
    return wxString::Format(_("'%s'"), value);
}

std::string SizeText(unsigned long long bytes)
{
    const char* const units[] = {"bytes", "KiB", "MiB", "GiB"};
    int unit = 0;
    for (; unit < 3 && bytes >= 1024 && bytes % 1024 == 0; ++unit)
        bytes /= 1024;
    return std::to_string(bytes) + " " + units[unit];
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
