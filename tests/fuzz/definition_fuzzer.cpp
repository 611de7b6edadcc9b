// Any bytes may arrive as a definition file. Reading and checking them must
// never crash or hang; a set-up read from them that is complete enough to
// save must be written as well-formed lines, a keyword each, that read back
// to the same set-up; bytes the checker finds ok must be exactly what a save
// writes, with nothing for Open to warn about; and the checker's JSON must be
// valid and name the same problems as its text; a value cut at a NUL byte is
// named.
#include "core/utf8_locale.h"
#include "check/check_report.h"
#include "deffile/definition_check.h"
#include "deffile/definition_format.h"
#include "deffile/definition_parse.h"
#include "form/catalogues.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

void RequireLayout(const std::string& text)
{
    Require(!text.empty() && text.back() == '\n', "the file ends with LF");
    static const char* const keywords[] = {"INSTRUMENT", "MASK",    "DATE",     "DEWOFF",
                                           "CAMERA",     "MODE",    "DEWAR",    "GRATING",
                                           "GR_ORDER",   "D_ALIGNROT", "GR_ANGLE"};
    std::size_t begin = 0;
    for (const char* keyword : keywords)
    {
        const std::size_t end = text.find('\n', begin);
        Require(end != std::string::npos, "a line for each keyword");
        const std::string line = text.substr(begin, end - begin);
        std::string field(keyword);
        field.resize(KeywordFieldWidth, ' ');
        Require(line.compare(0, KeywordFieldWidth, field) == 0,
                "each line starts with its keyword padded to 22 characters");
        begin = end + 1;
    }
    Require(begin == text.size(), "nothing after the last keyword's line");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UseUtf8CharacterType();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const OpenedDefinition opened = OpenDefinition(ParseDefinition(bytes), ObservationRecord());
    const ObservationRecord& read = opened.settings;
    const std::vector<FileProblem> problems = CheckDefinitionText(bytes);
    const bool ok = problems.empty();
    Require(!ok || (HasAllValues(read) && FormatDefinition(read) == bytes),
            "a file the checker finds ok is what a save writes");
    Require(!ok || opened.changes.empty(), "a file the checker finds ok opens without a warning");
    Require(problems.size() >= opened.changes.size(), "the checker names every change Open names");
    const ParsedDefinition parsed = ParseDefinition(bytes);
    for (const SettingLine& setting : parsed.settings)
        Require(!setting.cutAtNul ||
                    std::any_of(opened.changes.begin(), opened.changes.end(),
                                [&setting](const FileProblem& change) {
                                    return change.kind == ProblemKind::NulByte && change.line == setting.line;
                                }),
                "a value cut at a NUL byte is named with its line");

    // The name is made of the same bytes, so odd names are tried too.
    const std::string name = bytes.substr(0, 16);
    const std::string text = TextReport(name, problems);
    const nlohmann::json json = nlohmann::json::parse(JsonReport(name, problems), nullptr, false);
    Require(!json.is_discarded(), "the JSON is valid");
    Require(json["ok"] == ok, "JSON and text agree on ok");
    std::size_t lines = 0;
    for (const char c : text)
        lines += c == '\n';
    Require(json["problems"].size() == (ok ? 0 : lines), "one line of text for each problem in JSON");
    for (std::size_t i = 0; i < problems.size(); ++i)
    {
        Require(json["problems"][i]["kind"] == ProblemKindName(problems[i].kind),
                "JSON names the same problems");
        Require(json["problems"][i]["severity"] == ProblemSeverityName(problems[i].kind),
                "JSON gives each problem its severity");
    }
    if (!HasAllValues(read))
        return 0;

    const std::string written = FormatDefinition(read);
    RequireLayout(written);
    const ObservationRecord again = OpenDefinition(ParseDefinition(written), ObservationRecord()).settings;
    Require(again == read, "what is written reads back to the same set-up");
    Require(FormatDefinition(again) == written, "writing again gives the same bytes");
    return 0;
}
