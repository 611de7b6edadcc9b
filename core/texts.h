// How the program's texts put a value, a size and a list of names, and how
// a text read from a file falls into lines.
#ifndef ZELVANE_CORE_TEXTS_H
#define ZELVANE_CORE_TEXTS_H

#include <wx/string.h>

#include <string>
#include <string_view>
#include <vector>

// A value as the program's texts quote it: “value”.
wxString CurlyQuoted(const wxString& value);

// "1 MiB", "512 bytes": a size as a person reads it.
std::string SizeText(unsigned long long bytes);

// "Mask, Mode": names listed in a sentence.
wxString NamesText(const std::vector<wxString>& names);

// The lines of text, split at LF and without it; a last line without LF
// counts too. They point into text.
std::vector<std::string_view> LinesOf(std::string_view text);

#endif
