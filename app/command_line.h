// Both programs read their arguments the same way: with the toolkit's
// parser, before anything else starts, --help and --version on standard
// output, and a usage error as one line on standard error.
#ifndef ZELVANE_APP_COMMAND_LINE_H
#define ZELVANE_APP_COMMAND_LINE_H

#include <wx/cmdline.h>

// Exit status for a command line that cannot be used.
const int UsageErrorStatus = 2;

// Parses argv against the parser's description, which need not declare
// --help and --version: both are added. Returns -1 when the program should
// go on, else the status to exit with (0 after --help or --version).
int ReadArguments(wxCmdLineParser& parser, int argc, char** argv, const char* program,
                  const char* summary);

// A usage error found after parsing, printed like the parser's own.
int UsageError(const char* program, const wxString& message);

// Made absolute against the current folder, which later may change.
wxString AbsolutePath(const wxString& path);

#endif
