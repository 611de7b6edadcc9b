/*
 * Quotes values and words sizes for the program's texts.
 */
#include "texts.h"

wxString CurlyQuoted(const wxString& value)
{
    return wxString::FromUTF8("\u201c") + value + wxString::FromUTF8("\u201d");
}

std::string SizeText(unsigned long long bytes)
{
    const char* const units[] = {"bytes", "KiB", "MiB", "GiB"};
    int unit = 0;
    // Divides only while exact: 2048 gives "2 KiB", 1536 stays "1536 bytes".
    for (; unit < 3 && bytes >= 1024 && bytes % 1024 == 0; ++unit)
        bytes /= 1024;
    return std::to_string(bytes) + " " + units[unit];
}
