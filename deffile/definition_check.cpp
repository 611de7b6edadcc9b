#include "definition_check.h"

#include "definition_files.h"
#include "definition_format.h"
#include "definition_parse.h"
#include "form/catalogues.h"

namespace
{
wxString Quoted(const wxString& text)
{
    return "'" + text + "'";
}

// The value the reader took for a keyword, when the file has the keyword.
bool FileValue(const ParsedDefinition& parsed, const wxString& keyword, wxString& value)
{
    if (keyword == "DATE")
    {
        value = parsed.date;
        return parsed.hasDate;
    }
    const StringTable::const_iterator found = parsed.keywords.find(keyword);
    if (found == parsed.keywords.end())
        return false;
    value = found->second;
    return true;
}

void CheckCodes(const ParsedDefinition& parsed, const ObservationRecord& s,
                std::vector<wxString>& problems)
{
    const auto unknown = [&](const char* keyword, const wxString& code) {
        if (!code.empty() && LookUp(CodeToLabel, code).empty())
            problems.push_back(wxString("unknown ") + keyword + " code " + Quoted(code));
    };
    wxString code;
    if (FileValue(parsed, "MODE", code))
        unknown("MODE", code);
    if (s.instrument == "ORVEX" && FileValue(parsed, "CAMERA", code))
        unknown("CAMERA", code);
    if (s.mode == "SPECTROSCOPIC" && FileValue(parsed, "GRATING", code))
    {
        code.Replace("_NS", "");
        unknown("GRATING", code);
    }
}

// The detector follows from instrument, camera and date, once those are there.
void CheckDetector(const ParsedDefinition& parsed, const ObservationRecord& s,
                   std::vector<wxString>& problems)
{
    wxString stored;
    if (!FileValue(parsed, "DEWAR", stored) || s.month.empty() || s.year.empty() ||
        s.instrument.empty() || (s.instrument == "ORVEX" && s.camera.empty()))
        return;
    const wxString derived = DetectorFor(s);
    if (stored != derived)
        problems.push_back("DEWAR is " + Quoted(stored) + " but instrument, camera and date give " +
                           Quoted(derived));
}

// Splits LF-terminated text into lines; a last line without LF counts too.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size())
    {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// A complete set-up: values that a Save would change, and anything else in
// which the file differs from what a Save writes.
void CheckRoundTrip(const std::string& text, const ParsedDefinition& parsed,
                    const ObservationRecord& s, std::vector<wxString>& problems)
{
    const std::vector<std::string> written = Lines(FormatDefinition(s));
    // What zelvane would write if it kept the file's values: where the file
    // differs from this, it is laid out differently.
    std::string relaid;
    for (const std::string& line : written)
    {
        const std::string keywordField = line.substr(0, KeywordFieldWidth);
        const wxString keyword = FromNarrow(keywordField.substr(0, keywordField.find(' ')));
        const wxString value = FromNarrow(line.substr(KeywordFieldWidth));
        wxString stored;
        const bool present = FileValue(parsed, keyword, stored);
        if (present && stored != value && keyword != "DEWAR")
            problems.push_back(keyword + " is " + Quoted(stored) + " but a save writes " +
                               Quoted(value));
        relaid += keywordField + ToNarrow(present ? stored : value) + "\n";
    }

    std::string fileText = text;
    if (parsed.notUtf8)
    {
        // Compared as zelvane reads it; the encoding is reported already.
        fileText.clear();
        bool ignored = false;
        for (const std::string& line : Lines(text))
            fileText += ToNarrow(FromFileText(line, ignored)) + "\n";
    }
    if (fileText == relaid)
        return;
    const std::vector<std::string> have = Lines(fileText), want = Lines(relaid);
    std::size_t line = 0;
    while (line < have.size() && line < want.size() && have[line] == want[line])
        ++line;
    const bool onlyFinalLf = line == have.size() && line == want.size();
    problems.push_back(wxString::Format("not laid out as zelvane writes it (%s)",
                                        onlyFinalLf ? wxString("no LF at the end")
                                                    : wxString::Format("from line %zu", line + 1)));
}
} // namespace

std::vector<wxString> CheckDefinitionText(const std::string& text)
{
    std::vector<wxString> problems;
    const ParsedDefinition parsed = ParseDefinition(text);
    const ObservationRecord s = ApplyDefinition(parsed, ObservationRecord());
    if (parsed.notUtf8)
        problems.push_back("not UTF-8");
    CheckCodes(parsed, s, problems);
    const wxString missing = MissingValuesText(s);
    if (!missing.empty())
        problems.push_back(missing);
    CheckDetector(parsed, s, problems);
    if (missing.empty())
        CheckRoundTrip(text, parsed, s, problems);
    return problems;
}

std::vector<wxString> CheckDefinitionFile(const char* path)
{
    std::string text;
    ReadProblem why = ReadProblem::None;
    if (!ReadDefinitionText(path, text, why))
        return {wxString("cannot be read: ") + DescribeReadProblem(why)};
    return CheckDefinitionText(text);
}
