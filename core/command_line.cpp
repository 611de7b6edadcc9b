#include "command_line.h"

#include <wx/intl.h>
#include <wx/msgout.h>
#include <wx/tokenzr.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace
{
// The parser writes its complaints through the message output; they are
// collected so that the first one can be given as one line.
class CollectMessages : public wxMessageOutput
{
public:
    // Appends, so that a later message does not replace the first, which is the one ReadArguments
    // shows.
    void Output(const wxString& text) override { collected += text; }
    wxString collected;
};

bool Print(int fd, const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return WriteOutput(fd, std::string(utf8.data(), utf8.length()));
}
} // namespace

bool WriteOutput(int fd, const std::string& data)
{
    // This holds for the whole process and is not undone on return.
    std::signal(SIGPIPE, SIG_IGN);
    std::size_t done = 0;
    while (done < data.size())
    {
        // A write may take only part: if 60 of 100 bytes go, the next turn starts at byte 60 with
        // 40 left.
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n >= 0)
        {
            done += std::size_t(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        // A non-blocking reader that is slow: wait until it has room.
        pollfd ready = {fd, POLLOUT, 0};
        // Waits without a time limit. If a signal interrupts it or the reader goes away, the loop
        // tries the write again, which then reports any error itself.
        if (poll(&ready, 1, -1) < 0 && errno != EINTR)
            return false;
    }
    return true;
}

int OutputError(const char* program)
{
    const int error = errno;
    // A reader that has gone away (| head) ends us quietly, as it ends cat.
    if (error == EPIPE)
    {
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
        return UsageErrorStatus;
    }
    Print(STDERR_FILENO,
          wxString::Format(_("%s: cannot write the output: %s") + "\n", program, std::strerror(error)));
    return UsageErrorStatus;
}

int UsageError(const char* program, const wxString& message)
{
    // TRANSLATORS: the program's name, the problem, and the program's name again.
    Print(STDERR_FILENO, wxString::Format(_("%s: %s (see %s --help)") + "\n", program, message, program));
    return UsageErrorStatus;
}

namespace
{
// The GNU layout: the usage line first, then what the program does, the
// options, and where to report faults.
wxString HelpText(wxCmdLineParser& parser, const char* usage, const wxString& summary)
{
    const wxString options = parser.GetUsageString().AfterFirst('\n');
    // TRANSLATORS: the command line, what the program does, its options, and
    // an address. The command line and the options themselves stay in English.
    return wxString::Format(_("Usage: %s\n%s\n\nOptions:\n%s\nReport faults to: %s\n"), usage,
                            summary, options, ZELVANE_CONTACT);
}

} // namespace

const char* ProgramVersion()
{
    return ZELVANE_VERSION;
}

namespace
{
wxString VersionText(const char* program)
{
    const wxString name = wxString(program) == "zelvane" ? wxString("zelvane")
                                                         : wxString(program) + " (zelvane)";
    // TRANSLATORS: the first line is the program and its version; the
    // program's name, the copyright holder and the licence's name stay.
    return wxString::Format(_("%s %s\n"
                              "Copyright (C) 2026 The zelvane developers\n"
                              "License BSD-3-Clause: <https://spdx.org/licenses/BSD-3-Clause.html>\n"
                              "This is free software: you are free to change and redistribute it.\n"
                              "There is NO WARRANTY, to the extent permitted by law.\n"),
                            name, ZELVANE_VERSION);
}
} // namespace

int ReadArguments(wxCmdLineParser& parser, int argc, char** argv, const char* program,
                  const char* usage, const wxString& summary)
{
    parser.SetCmdLine(argc, argv);
    parser.AddSwitch("h", "help", _("show this help and exit"), wxCMD_LINE_OPTION_HELP);
    parser.AddLongSwitch("version", _("show the version and exit"));

    CollectMessages messages;
    wxMessageOutput* const previous = wxMessageOutput::Set(&messages);
    const int result = parser.Parse(false);
    wxMessageOutput::Set(previous);

    if (result == -1)
        return Print(STDOUT_FILENO, HelpText(parser, usage, summary)) ? 0 : OutputError(program);
    if (result != 0)
    {
        wxString first = wxStringTokenizer(messages.collected, "\n").GetNextToken();
        if (first.empty())
            first = _("cannot use these arguments");
        first.Trim();
        if (first.EndsWith("."))
            first.RemoveLast();
        first = first.Left(1).Lower() + first.Mid(1);
        return UsageError(program, first);
    }
    if (parser.Found("version"))
        return Print(STDOUT_FILENO, VersionText(program)) ? 0 : OutputError(program);
    return -1;
}

std::vector<std::string> Operands(int argc, char** argv)
{
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        // Only the first "--" is dropped: "-- -x --" gives "-x" and "--". An option's value in an
        // argument of its own would count as an operand, so options here must be plain switches.
        if (!optionsEnded && argument == "--")
            optionsEnded = true;
        else if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-')
            operands.push_back(argument);
    }
    return operands;
}

std::string AbsolutePath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    std::vector<char> folder(4096);
    // ERANGE means the buffer is too small, so it is doubled and asked again: 4096, 8192 and so
    // on. On any other error, such as a removed folder, the path is returned still relative.
    while (!getcwd(folder.data(), folder.size()))
    {
        if (errno != ERANGE)
            return path;
        folder.resize(folder.size() * 2);
    }
    std::string absolute = folder.data();
    // In the root folder getcwd gives "/", and this keeps "a" from becoming "//a".
    if (absolute.empty() || absolute.back() != '/')
        absolute += '/';
    return absolute + path;
}
