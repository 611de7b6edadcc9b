// zelset-check FILE...: for each file one line, "FILE: ok" when zelvane would
// open it and its Save would write the same bytes back with nothing missing,
// else the file's problems. Needs no display.
#include "app/command_line.h"
#include "app/utf8_locale.h"
#include "deffile/definition_check.h"
#include "form/catalogues.h"

#include <cstdio>
#include <string>

namespace
{
const int SomeProblemStatus = 1;

void Append(std::string& out, const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    out.append(utf8.data(), utf8.length());
}
} // namespace

int main(int argc, char** argv)
{
    UseUtf8CharacterType();
    wxCmdLineParser parser;
    parser.AddSwitch("q", "quiet", "print only the files that have problems");
    parser.AddParam("FILE", wxCMD_LINE_VAL_STRING,
                    wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
    const int status = ReadArguments(
        parser, argc, argv, "zelset-check",
        "Check zelset definition files: \"FILE: ok\" when zelvane opens the file and\n"
        "saves the same bytes back, else every problem found.\n"
        "Exit status: 0 all files ok, 1 a file has problems, 2 usage error.");
    if (status >= 0)
        return status;
    if (parser.GetParamCount() == 0)
        return UsageError("zelset-check", "no file given");

    BuildCodeTables();
    const bool quiet = parser.Found("quiet");
    int result = 0;
    std::string out;
    for (std::size_t i = 0; i < parser.GetParamCount(); ++i)
    {
        const wxString name = parser.GetParam(i);
        const std::vector<wxString> problems = CheckDefinitionFile(name.mb_str(wxConvLibc));
        if (!problems.empty())
            result = SomeProblemStatus;
        else if (quiet)
            continue;
        Append(out, name);
        out += ":";
        if (problems.empty())
            out += " ok";
        for (std::size_t p = 0; p < problems.size(); ++p)
        {
            out += p == 0 ? " " : "; ";
            Append(out, problems[p]);
        }
        out += "\n";
        if (out.size() > 64 * 1024)
        {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? result : SomeProblemStatus;
}
