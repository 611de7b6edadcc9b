// What stands between a stored definition and a clean round trip through
// zelvane: whether it opens, and whether its Save would write the same bytes
// back with nothing missing.
#ifndef ZELVANE_DEFFILE_DEFINITION_CHECK_H
#define ZELVANE_DEFFILE_DEFINITION_CHECK_H

#include <wx/string.h>

#include <string>
#include <vector>

// Every problem of the text, in words for a person; empty when zelvane would
// write the text back byte for byte.
std::vector<wxString> CheckDefinitionText(const std::string& text);

// The same for a file, or why it cannot be read ("cannot be read: a folder").
std::vector<wxString> CheckDefinitionFile(const char* path);

#endif
