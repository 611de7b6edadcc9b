/*
 * Turns check results and set-up comparisons into the exact bytes the program prints, as plain
 * text or as one line of JSON. The text reports escape names, messages and values through
 * TerminalSafeText before joining them, so a line break inside a file name cannot start a new
 * output line. The JSON reports take names raw, because JsonLine serialises the finished object
 * and then escapes the controls the library leaves. Nothing here writes to a stream or keeps
 * state: each report is returned as a string that already ends its lines.
 */
#include "check_report.h"

#include "core/texts.h"
#include "deffile/definition_format.h"

#include <nlohmann/json.hpp>
#include <wx/intl.h>

#include <cstdio>

const char* const StandardInputName = "(standard input)";

namespace
{
void AppendEscape(std::string& out, const char* format, unsigned code)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, code);
    out += escaped;
}

} // namespace

std::string TerminalSafeText(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();)
    {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80)
        {
            if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if ((c < 0x20 && c != '\t') || c == 0x7f)
                AppendEscape(out, "\\x%02x", c);
            else
                out += char(c);
            ++i;
            continue;
        }
        // Zero means that no valid sequence starts here. The remaining size is passed so that a
        // sequence cut off by the end of the string is not read past it.
        const std::size_t length = Utf8SequenceLength(bytes.data() + i, bytes.size() - i);
        if (length == 0)
        {
            // A single byte that is not UTF-8; only C1 codes act on a terminal.
            if (c <= 0x9f)
                AppendEscape(out, "\\x%02x", c);
            else
                out += char(c);
            ++i;
            continue;
        }
        // Reading the next byte is in range: c is at least 0x80, so a valid sequence has two bytes
        // or more.
        const unsigned char next = static_cast<unsigned char>(bytes[i + 1]);
        const bool c1 = c == 0xC2 && next <= 0x9F;
        const bool separator = c == 0xE2 && next == 0x80 && length == 3 &&
                               (bytes[i + 2] == '\xa8' || bytes[i + 2] == '\xa9');
        if (c1)
            AppendEscape(out, "\\u%04x", next);
        else if (separator)
            AppendEscape(out, "\\u%04x", 0x2000u + (static_cast<unsigned char>(bytes[i + 2]) & 0x3f));
        else
            out.append(bytes, i, length);
        // Steps over the whole sequence, so that a continuation byte is not judged alone. In C3 80
        // (À) the 80 would otherwise be escaped as a C1 control.
        i += length;
    }
    return out;
}

std::string TextReport(const std::string& name, const std::vector<FileProblem>& problems)
{
    const std::string file = TerminalSafeText(name);
    if (problems.empty())
        return file + ": ok\n";
    std::string out;
    for (const FileProblem& problem : problems)
    {
        out += file;
        if (problem.kind != ProblemKind::Unreadable)
            out += ":" + std::to_string(problem.line > 0 ? problem.line : 1);
        out += ": ";
        out += ProblemSeverityName(problem.kind);
        // Messages are escaped like the name, which keeps each problem on one line whatever its
        // message contains.
        out += ": " + TerminalSafeText(Utf8(problem.message));
        if (problem.lastLine > problem.line)
            // TRANSLATORS: a range of lines, with an en dash between them.
            out += Utf8(wxString::Format(Translated(wxTRANSLATE(" (lines %d–%d)")), problem.line,
                                         problem.lastLine));
        out += " [";
        out += ProblemKindName(problem.kind);
        out += "]\n";
    }
    return out;
}

namespace
{
nlohmann::ordered_json ProblemJson(const FileProblem& problem)
{
    nlohmann::ordered_json line = nullptr, lastLine = nullptr, keyword = nullptr;
    if (problem.line > 0)
    {
        line = problem.line;
        lastLine = problem.lastLine;
    }
    if (!problem.keyword.empty())
        keyword = Utf8(problem.keyword);
    return {{"line", line},
            {"last_line", lastLine},
            {"keyword", keyword},
            {"kind", ProblemKindName(problem.kind)},
            {"severity", ProblemSeverityName(problem.kind)},
            {"message", Utf8(problem.message)}};
}

nlohmann::ordered_json ProblemsJson(const std::vector<FileProblem>& problems)
{
    // Starts as an explicit array so that no problems come out as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const FileProblem& problem : problems)
        list.push_back(ProblemJson(problem));
    return list;
}

// One line of JSON.
std::string JsonLine(const nlohmann::ordered_json& report)
{
    // An indent of -1 keeps the object on one line, and false leaves non-ASCII text as UTF-8. With
    // the replace handler, a name that is not UTF-8 gives U+FFFD instead of an exception.
    const std::string dumped =
        report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The library leaves DEL and C1 controls raw, which a terminal swallows or
    // acts on. After the dump they can only stand inside strings, as valid
    // UTF-8, so escaping them there keeps the JSON valid and every character.
    std::string out;
    out.reserve(dumped.size() + 1);
    for (std::size_t i = 0; i < dumped.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(dumped[i]);
        if (c == 0x7f)
            out += "\\u007f";
        else if (c == 0xC2 && i + 1 < dumped.size() &&
                 static_cast<unsigned char>(dumped[i + 1]) <= 0x9F)
            AppendEscape(out, "\\u%04x", static_cast<unsigned char>(dumped[++i]));
        else
            out += char(c);
    }
    return out + "\n";
}
} // namespace

std::string JsonReport(const std::string& name, const std::vector<FileProblem>& problems)
{
    return JsonLine({{"file", name}, {"ok", problems.empty()}, {"problems", ProblemsJson(problems)}});
}

namespace
{
// A translated format filled with bytes, so that names stay exactly the
// bytes they are: "%s" takes the next argument, "%2$s" the second.
std::string FormatBytes(const wxString& format, const std::vector<std::string>& arguments)
{
    const std::string text = Utf8(format);
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A lone percent sign at the very end is copied as text.
        if (text[i] != '%' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        // Each conversion takes the next argument by default; "%%" gives its turn back below.
        std::size_t j = i + 1, index = next++;
        if (text[j] == '%')
        {
            out += '%';
            i = j;
            --next;
            continue;
        }
        std::size_t digits = j;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        if (digits > j && digits < text.size() && text[digits] == '$')
        {
            // Positions count from one: for "%2$s" the index becomes 1 and j moves on to the "s".
            index = std::stoul(text.substr(j, digits - j)) - 1;
            j = digits + 1;
        }
        // Arguments are appended without being scanned again, so a percent sign in a file name
        // stays text. A conversion other than "s", or one with no matching argument, adds nothing.
        if (j < text.size() && text[j] == 's' && index < arguments.size())
            out += arguments[index];
        i = j;
    }
    return out;
}

// The name must already be escaped by the caller; only the value is escaped here.
std::string SideText(FormInput input, const ComparedSide& side, const std::string& name)
{
    const std::optional<wxString> value = ComparedValue(input, side);
    if (!value)
        // TRANSLATORS: a file keyword, as in "no MASK line in a.zelset".
        return FormatBytes(_("no %s line in %s"), {Utf8(KeywordOfInput(input)), name});
    // TRANSLATORS: a value in quotation marks, and a file's name, as in
    // "“testmask” in a.zelset".
    return FormatBytes(_("%s in %s"), {TerminalSafeText(Utf8(CurlyQuoted(*value))), name});
}
} // namespace

std::string CompareTextReport(const std::string& nameA, const std::string& nameB,
                              const SetUpComparison& comparison)
{
    if (comparison.same)
        return std::string();
    const std::string a = TerminalSafeText(nameA), b = TerminalSafeText(nameB);
    std::string out;
    for (const FormInput input : comparison.differences)
        // TRANSLATORS: an input's name, then its value in each file, as in
        // "Mask: “testmask” in a.zelset, “othermask” in b.zelset".
        out += FormatBytes(_("%s: %s, %s"), {Utf8(ComparedInputName(input, comparison)),
                                             SideText(input, comparison.a, a),
                                             SideText(input, comparison.b, b)}) +
               "\n";
    // Pairs of pointers let one loop serve both sides without copying them, each with its escaped
    // name.
    for (const auto& [side, name] : {std::pair(&comparison.a, &a), std::pair(&comparison.b, &b)})
    {
        if (side->unheld.empty())
            continue;
        out += FormatBytes(_("Lines in %s that the form cannot hold:"), {*name}) + "\n";
        for (const FileProblem& problem : side->unheld)
            out += "  " + TerminalSafeText(Utf8(ChangeText(problem))) + "\n";
    }
    return out;
}

std::string CompareJsonReport(const std::string& nameA, const std::string& nameB,
                              const SetUpComparison& comparison)
{
    nlohmann::ordered_json differences = nlohmann::ordered_json::array();
    // The return type is spelled out because the three returns differ: null for a missing line, a
    // boolean for a tick box, a string otherwise. A missing line thus stays distinct from false
    // and from an empty value.
    const auto value = [](FormInput input, const ComparedSide& side) -> nlohmann::ordered_json {
        if (!side.hasLine[SettingOfInput(input)])
            return nullptr;
        if (InputKind(input) == TickBox)
            return InputTicked(input, side.setUp);
        return Utf8(InputValue(input, side.setUp));
    };
    for (const FormInput input : comparison.differences)
        differences.push_back({{"keyword", Utf8(KeywordOfInput(input))},
                               {"input", Utf8(ComparedInputName(input, comparison))},
                               {"a", value(input, comparison.a)},
                               {"b", value(input, comparison.b)}});
    // Unlike the text form, this gives an object even when the set-ups are the same.
    return JsonLine({{"a", nameA},
                     {"b", nameB},
                     {"same", comparison.same},
                     {"differences", differences},
                     {"unheld",
                      {{"a", ProblemsJson(comparison.a.unheld)}, {"b", ProblemsJson(comparison.b.unheld)}}}});
}
