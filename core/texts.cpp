#include "texts.h"

wxString CurlyQuoted(const wxString& value)
{
    return wxString::FromUTF8("\u201c") + value + wxString::FromUTF8("\u201d");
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
    wxString text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i ? wxS(", ") : wxS("")) + names[i];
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
