// zelset-check FILE...: every problem that stands between a stored definition
// and zelvane opening it without a word and saving the same bytes back, one
// per line, or "FILE: ok"; --compare A B: what differs between two set-ups.
// Needs no display.
#include "core/command_line.h"
#include "core/texts.h"
#include "core/translations.h"
#include "core/utf8_locale.h"
#include "check_report.h"
#include "deffile/definition_files.h"
#include "form/catalogues.h"

#include <algorithm>
#include <wx/intl.h>
#include <string>
#include <unistd.h>

namespace
{
// Given for a problem of whatever severity, so a file with nothing but a note also ends in this
// status.
const int SomeProblemStatus = 1;

// --compare A B: 0 the same set-up, 1 they differ, 2 a file gives none, as
// cmp and diff have it.
int Compare(const std::vector<std::string>& files, bool json)
{
    ComparedSide sides[2];
    bool readable = true;
    for (int i = 0; i < 2; ++i)
    {
        wxString why;
        if (ReadComparedFile(files[i] == "-" ? nullptr : files[i].c_str(), sides[i], why))
            continue;
        // Both are named where both fail.
        readable = false;
        const wxScopedCharBuffer utf8 = why.utf8_str();
        const std::string name = files[i] == "-" ? StandardInputName : files[i];
        if (!WriteOutput(STDERR_FILENO, "zelset-check: " + TerminalSafeText(name) + ": " +
                                            std::string(utf8.data(), utf8.length()) + "\n"))
            return OutputError("zelset-check");
    }
    if (!readable)
        return UsageErrorStatus;
    const SetUpComparison comparison = CompareSetUps(std::move(sides[0]), std::move(sides[1]));
    const std::string names[2] = {files[0] == "-" ? StandardInputName : files[0],
                                  files[1] == "-" ? StandardInputName : files[1]};
    const std::string out = json ? CompareJsonReport(names[0], names[1], comparison)
                                 : CompareTextReport(names[0], names[1], comparison);
    if (!WriteOutput(STDOUT_FILENO, out))
        return OutputError("zelset-check");
    return comparison.same ? 0 : SomeProblemStatus;
}
} // namespace

int main(int argc, char** argv)
{
    UseUtf8CharacterType();
    // Text and --help in the user's language; --json is read by programs
    // and stays English, so its catalogue goes once the options are read.
    UseEnvironmentLanguage(true);
    wxCmdLineParser parser;
    parser.AddSwitch("q", "quiet", _("print only the files that have problems"));
    parser.AddLongSwitch("json", _("print one JSON object per file and line (JSON Lines)"));
    parser.AddLongSwitch("compare", _("compare the set-ups of two files, input by input"));
    parser.AddParam("FILE", wxCMD_LINE_VAL_STRING,
                    wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
    const int status = ReadArguments(
        parser, argc, argv, "zelset-check",
        "zelset-check [OPTION]... FILE...\n  or:  zelset-check --compare [--json] FILE1 FILE2",
        // TRANSLATORS: "FILE: ok", the sample lines' "error", "warning",
        // "note" and "[detector]", the JSON and the kinds stay as they are:
        // programs and editors read them.
        _("Check zelset definition files. \"FILE: ok\" when zelvane opens the file\n"
        "without a word, nothing is missing or marked, and Save writes the same bytes\n"
        "back; else one problem per line, as compilers print them:\n"
        "  night.zelset:7: warning: DEWAR 'Mos1' will be saved as 'Mos3' (from instrument, camera and date) [detector]\n"
        "  night.zelset:1: error: Missing: Grating [missing]\n"
        "error: the set-up cannot be saved or run as it stands; warning: a Save would\n"
        "change or drop what the file holds; note: layout only.\n"
        "--json prints one object per file and line:\n"
        "  {\"file\":\"night.zelset\",\"ok\":false,\"problems\":[{\"line\":7,\"last_line\":7,\n"
        "   \"keyword\":\"DEWAR\",\"kind\":\"detector\",\"severity\":\"warning\",\"message\":\"...\"}]}\n"
        "Kinds: unreadable, missing, not-a-choice, unknown-code, detector, not-utf8,\n"
        "not-a-number, not-a-setting, repeated, changed, too-long, layout,\n"
        "interrupted-save, nul-byte, byte-order-mark.\n"
        "FILE - is standard input. Exit status: 0 all files ok, 1 a file has problems,\n"
        "2 usage error or the output could not be written.") +
            "\n\n" +
            wxString::Format(
            // TRANSLATORS: the JSON stays as it is: programs read it. The
            // values come in quotation marks.
            _("--compare reads two files as zelvane opens them and compares the set-ups,\n"
              "not the bytes: spacing, line order and blank lines do not count. One line\n"
              "per input that differs, with both values:\n"
              "  Mask: %s in a.zelset, %s in b.zelset\n"
              "then the lines either file holds that the form cannot hold. With --json:\n"
              "  {\"a\":\"a.zelset\",\"b\":\"b.zelset\",\"same\":false,\"differences\":[{\"keyword\":\"MASK\",\n"
              "   \"input\":\"Mask\",\"a\":\"testmask\",\"b\":\"othermask\"}],\"unheld\":{\"a\":[],\"b\":[]}}\n"
              "Exit status: 0 the same set-up, 1 they differ, 2 a file cannot be read as a\n"
              "set-up, a usage error, or the output could not be written."),
            CurlyQuoted("testmask"), CurlyQuoted("othermask")));
    if (status >= 0)
        return status;
    const std::vector<std::string> files = Operands(argc, argv);
    const bool compare = parser.Found("compare");
    if (compare && files.size() != 2)
        return UsageError("zelset-check", _("--compare takes two files"));
    if (compare && parser.Found("quiet"))
        return UsageError("zelset-check", _("--quiet cannot be used with --compare"));
    if (files.empty())
        return UsageError("zelset-check", _("no file given"));
    if (std::count(files.begin(), files.end(), "-") > 1)
        return UsageError("zelset-check", _("standard input can be read only once"));

    const bool quiet = parser.Found("quiet");
    const bool json = parser.Found("json");
    if (json)
        UseLanguage(wxString(), false);
    if (compare)
        return Compare(files, json);
    int result = 0;
    std::string out;
    // The state folder's backups are listed once for the whole run.
    const LeftBackupSearch backups = DefinitionBackupSearch();
    for (const std::string& file : files)
    {
        const bool standardInput = file == "-";
        const std::vector<FileProblem> problems =
            standardInput ? CheckDefinitionStream(STDIN_FILENO) : CheckDefinitionFile(file.c_str(), &backups);
        if (!problems.empty())
            result = SomeProblemStatus;
        else if (quiet)
            continue;
        const std::string name = standardInput ? StandardInputName : file;
        out += json ? JsonReport(name, problems) : TextReport(name, problems);
        if (out.size() > 64 * 1024)
        {
            if (!WriteOutput(STDOUT_FILENO, out))
                return OutputError("zelset-check");
            out.clear();
        }
    }
    if (!WriteOutput(STDOUT_FILENO, out))
        return OutputError("zelset-check");
    return result;
}
