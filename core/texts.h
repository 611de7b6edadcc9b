// How the program's texts put a value and a size.
#ifndef ZELVANE_CORE_TEXTS_H
#define ZELVANE_CORE_TEXTS_H

#include <wx/string.h>

#include <string>

// A value as the program's texts quote it: “value”.
wxString CurlyQuoted(const wxString& value);

// "1 MiB", "512 bytes": a size as a person reads it.
std::string SizeText(unsigned long long bytes);

#endif
