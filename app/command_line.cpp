/*
 * Runs the caller's parser with its messages diverted into a string, then turns the outcome into
 * output and a return value. Parse failures go out through the same UsageError that callers can
 * use. AbsolutePath stands apart and reads the current folder at each call.
 */
#include "command_line.h"

#include <wx/filefn.h>
#include <wx/msgout.h>
#include <wx/tokenzr.h>

#include <cstdio>

namespace
{
// The parser writes its complaints through the message output; they are
// collected so that the first one can be given as one line.
class CollectMessages : public wxMessageOutput
{
public:
    void Output(const wxString& text) override { collected += text; }
    wxString collected;
};

void Print(std::FILE* stream, const wxString& text)
{
    // Written as UTF-8 whatever the locale's encoding.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    std::fwrite(utf8.data(), 1, utf8.length(), stream);
}
} // namespace

int UsageError(const char* program, const wxString& message)
{
    Print(stderr, wxString::Format("%s: %s (see %s --help)\n", program, message, program));
    return UsageErrorStatus;
}

int ReadArguments(wxCmdLineParser& parser, int argc, char** argv, const char* program,
                  const char* summary)
{
    parser.SetCmdLine(argc, argv);
    parser.AddSwitch("h", "help", "show this help and exit", wxCMD_LINE_OPTION_HELP);
    parser.AddLongSwitch("version", "show the version and exit");
    parser.SetLogo(summary);

    CollectMessages messages;
    // The collector lives on this stack frame, so the previous target must be back before any
    // return.
    wxMessageOutput* const previous = wxMessageOutput::Set(&messages);
    const int result = parser.Parse(false);
    wxMessageOutput::Set(previous);

    if (result == -1)
    {
        Print(stdout, parser.GetUsageString());
        return 0;
    }
    if (result != 0)
    {
        wxString first = wxStringTokenizer(messages.collected, "\n").GetNextToken();
        if (first.empty())
            first = "cannot use these arguments";
        // Trailing space goes first, or it would hide the full stop: "Bad value. " becomes "bad
        // value".
        first.Trim();
        if (first.EndsWith("."))
            first.RemoveLast();
        first = first.Left(1).Lower() + first.Mid(1);
        return UsageError(program, first);
    }
    if (parser.Found("version"))
    {
        Print(stdout, wxString::Format("%s %s\n", program, ZELVANE_VERSION));
        return 0;
    }
    return -1;
}

wxString AbsolutePath(const wxString& path)
{
    // Empty stays empty rather than becoming the folder itself.
    if (path.empty() || path.StartsWith("/"))
        return path;
    wxString folder = wxGetCwd();
    // In "/", "a" gives "/a", not "//a"; "../a" keeps its dots.
    if (!folder.EndsWith("/"))
        folder += "/";
    return folder + path;
}
