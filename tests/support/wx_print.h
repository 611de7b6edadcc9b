// Lets test failures show wxStrings as text.
#ifndef ZELVANE_TESTS_WX_PRINT_H
#define ZELVANE_TESTS_WX_PRINT_H

#include <wx/string.h>

#include <ostream>

inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_str().data() << '"';
}

#endif
