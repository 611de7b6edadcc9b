// Both programs read their arguments the same way: with the toolkit's
// parser, before anything else starts, --help and --version on standard
// output, and a usage error as one line on standard error.
#ifndef ZELVANE_APP_COMMAND_LINE_H
#define ZELVANE_APP_COMMAND_LINE_H

#include <wx/cmdline.h>

#include <string>
#include <vector>

// Exit status for a command line that cannot be used, or output that could
// not be written.
const int UsageErrorStatus = 2;

// Writes all of data to the descriptor, waiting where a non-blocking pipe is
// full; false with errno set when it cannot (a full disk, a closed pipe,
// which then gives EPIPE rather than ending the program at once).
bool WriteOutput(int fd, const std::string& data);

// Says on standard error that the output could not be written (errno says
// why) and gives the status to exit with. A closed pipe ends the program
// quietly by SIGPIPE instead, as it ends the standard tools.
int OutputError(const char* program);

// Parses argv against the parser's description, which need not declare
// --help and --version: both are added, in the GNU forms. usage is the
// command line as --help's first line shows it ("zelset-check [OPTION]...
// FILE..."). Returns -1 when the program should go on, else the status to
// exit with (0 after --help or --version).
int ReadArguments(wxCmdLineParser& parser, int argc, char** argv, const char* program,
                  const char* usage, const wxString& summary);

// A usage error found after parsing, printed like the parser's own.
int UsageError(const char* program, const wxString& message);

// The bytes of the arguments that are no options ("-" counts as one), in
// order, whatever they are: the parser's copies have been through a
// conversion and may name another file.
std::vector<std::string> Operands(int argc, char** argv);

// Made absolute against the current folder, which later may change.
std::string AbsolutePath(const std::string& path);

// "1.4.0", as --version prints it.
const char* ProgramVersion();

#endif
