#include "check_report.h"

#include "core/texts.h"
#include "deffile/definition_format.h"

#include <nlohmann/json.hpp>
#include <wx/intl.h>

#include <cstdio>

const char* const StandardInputName = "(standard input)";

namespace
{
std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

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

std::string JsonReport(const std::string& name, const std::vector<FileProblem>& problems)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const FileProblem& problem : problems)
    {
        nlohmann::ordered_json line = nullptr, lastLine = nullptr, keyword = nullptr;
        if (problem.line > 0)
        {
            line = problem.line;
            lastLine = problem.lastLine;
        }
        if (!problem.keyword.empty())
            keyword = Utf8(problem.keyword);
        list.push_back({{"line", line},
                        {"last_line", lastLine},
                        {"keyword", keyword},
                        {"kind", ProblemKindName(problem.kind)},
                        {"severity", ProblemSeverityName(problem.kind)},
                        {"message", Utf8(problem.message)}});
    }
    const nlohmann::ordered_json report = {{"file", name}, {"ok", problems.empty()}, {"problems", list}};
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
