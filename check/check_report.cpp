#include "check_report.h"

#include <nlohmann/json.hpp>

#include <cstdio>

const char* const StandardInputName = "(standard input)";

namespace
{
std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}
} // namespace

std::string EscapedText(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
    {
        switch (c)
        {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
                out += escaped;
            }
            else
            {
                out += c;
            }
        }
    }
    return out;
}

std::string TextReport(const std::string& name, const std::vector<FileProblem>& problems)
{
    const std::string file = EscapedText(name);
    if (problems.empty())
        return file + ": ok\n";
    std::string out;
    for (const FileProblem& problem : problems)
    {
        out += file;
        if (problem.line > 0)
            out += ":" + std::to_string(problem.line);
        if (problem.lastLine > problem.line)
            out += "-" + std::to_string(problem.lastLine);
        out += ": " + EscapedText(Utf8(problem.message)) + "\n";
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
                        {"message", Utf8(problem.message)}});
    }
    const nlohmann::ordered_json report = {{"file", name}, {"ok", problems.empty()}, {"problems", list}};
    return report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
