// How zelset-check prints what it found for a file: one problem per line in
// the GNU style that editors, grep and CI logs understand, or one JSON object
// per file (JSON Lines) for scripts.
#ifndef ZELVANE_CHECK_CHECK_REPORT_H
#define ZELVANE_CHECK_CHECK_REPORT_H

#include "deffile/definition_check.h"

#include <string>
#include <vector>

// What "-" is called in the output, as grep calls it.
extern const char* const StandardInputName;

// The bytes as given, but with backslashes and control characters escaped
// ("\\", "\n", "\t", "\r", "\x1b"), so that one line stays one problem.
std::string EscapedText(const std::string& bytes);

// "FILE:LINE: message" for each problem (LINE a range "12-13" for a run of
// lines), "FILE: message" for one without a line, or "FILE: ok"; each line
// ends with LF.
std::string TextReport(const std::string& name, const std::vector<FileProblem>& problems);

// {"file": ..., "ok": ..., "problems": [{"line", "last_line", "keyword",
// "kind", "message"}]} and LF. Bytes that are not UTF-8 come out as U+FFFD.
std::string JsonReport(const std::string& name, const std::vector<FileProblem>& problems);

#endif
