// Reading definition text back into a set-up. Parsing and applying are kept
// apart so that nothing changes until the whole file has been read.
#ifndef ZELVANE_DEFFILE_DEFINITION_PARSE_H
#define ZELVANE_DEFFILE_DEFINITION_PARSE_H

#include "definition_settings.h"
#include "form/catalogues.h"
#include "form/observation_settings.h"

#include <string>
#include <string_view>
#include <vector>

// Where a setting stands in the file; line numbers count from 1, blank
// lines included, and 0 is a setting the file lacks.
struct SettingLine
{
    int line = 0;         // the line whose value counts: the last one
    bool notUtf8 = false; // its text was read as Latin-1
    // A NUL byte stood in its value: the value is what came before it,
    // which is all a field can hold, and the line says so when judged.
    bool cutAtNul = false;
    wxString value;
};

struct ParsedDefinition
{
    StringTable keywords; // every keyword but DATE; the later line wins
    SettingLine settings[SettingCount];
    std::vector<std::pair<int, int>> overridden; // line and setting given again later
    std::vector<int> otherLines;                  // lines with a word that is no setting
    std::vector<wxString> otherTexts;             // what each of them holds, as LineExcerpt has it
    wxString month;       // empty when the DATE month is not 1 to 12
    int monthIndex = -1;  // -1 while no DATE line gave a valid month
    wxString year;
    bool notUtf8 = false; // some text was read as Latin-1
    // The text began with UTF-8's byte-order mark, which is read past.
    bool byteOrderMark = false;
};

// UTF-8's byte-order mark, as some editors begin a file with it.
const char* const ByteOrderMark = "\xEF\xBB\xBF";
// The text after a byte-order mark at its start; all of it without one.
std::string_view PastByteOrderMark(std::string_view text);

ParsedDefinition ParseDefinition(const std::string& text);

// What a line holds, to name it by: without the blanks around it, read as
// values are (UTF-8, else Latin-1), control characters but the tab and invisible marks
// written as \xNN or \uNNNN so that nothing in it acts on a terminal, breaks
// a line or hides, and cut
// with "…" after LongestExcerpt characters.
const std::size_t LongestExcerpt = 40;
wxString LineExcerpt(std::string_view line);

#endif
