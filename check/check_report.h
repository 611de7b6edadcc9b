// How zelset-check prints what it found for a file: one problem per line in
// the form compilers print, which Vim's quickfix, Emacs's compilation mode and
// CI problem matchers read, or one JSON object per file (JSON Lines) for
// scripts.
#ifndef ZELVANE_CHECK_CHECK_REPORT_H
#define ZELVANE_CHECK_CHECK_REPORT_H

#include "deffile/definition_check.h"
#include "deffile/definition_compare.h"

#include <string>
#include <vector>

// What "-" is called in the output, as grep calls it.
extern const char* const StandardInputName;

// The bytes as given, but for what would break the one line or act on a
// terminal: C0 controls other than tab, DEL, C1 controls (as UTF-8 or as
// single bytes) and the Unicode line separators, written as "\n", "\r",
// "\x1b", "\x85", "\u0085", "\u2028". A backslash stays a backslash, so
// that editors open the file by the name printed.
std::string TerminalSafeText(const std::string& bytes);

// "FILE:LINE: SEVERITY: message [kind]" for each problem; a run of lines is
// given at its first, with "(lines FIRST-LAST)" before the kind, and a
// problem of the whole file at line 1. Only a file that cannot be read has
// no line. "FILE: ok" when there is none; each line ends with LF.
std::string TextReport(const std::string& name, const std::vector<FileProblem>& problems);

// {"file": ..., "ok": ..., "problems": [{"line", "last_line", "keyword",
// "kind", "severity", "message"}]} and LF. Bytes of the name that are not
// UTF-8 come out as U+FFFD; DEL and C1 controls are escaped as \u007f ... so
// that no character is lost on a terminal.
std::string JsonReport(const std::string& name, const std::vector<FileProblem>& problems);

// zelset-check --compare A B: a line for each input that differs, "Mask:
// “testmask” in a.zelset, “othermask” in b.zelset", in the user's language;
// then, under a line that names the file, each side's lines that the form
// cannot hold, in Open's words. Nothing when the set-ups are the same.
// Names are printed as TextReport prints them.
std::string CompareTextReport(const std::string& nameA, const std::string& nameB,
                              const SetUpComparison& comparison);

// {"a": ..., "b": ..., "same": ..., "differences": [{"keyword", "input", "a",
// "b"}], "unheld": {"a": [...], "b": [...]}} and LF, in English: a value is
// the form's text (N&S true or false), null where that side lacks the line;
// the unheld lines are problems as JsonReport gives them.
std::string CompareJsonReport(const std::string& nameA, const std::string& nameB,
                              const SetUpComparison& comparison);

#endif
