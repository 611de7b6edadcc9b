// What zelvane makes of a stored definition: the set-up the form shows, and
// everything in which a Save straight after opening would not write back what
// the file holds. The window's warning after Open and zelset-check both only
// present these findings, so they cannot disagree about a file.
#ifndef ZELVANE_DEFFILE_DEFINITION_CHECK_H
#define ZELVANE_DEFFILE_DEFINITION_CHECK_H

#include "carefulwrite/careful_write.h"
#include "carefulwrite/left_backups.h"
#include "definition_parse.h"
#include "form/form_inputs.h"

struct ReadReport;

#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

enum class ProblemKind
{
    Unreadable,
    Missing,
    NotAChoice,  // a value the form does not offer in this set-up
    UnknownCode, // a MODE, CAMERA or GRATING code zelvane does not know
    Detector,    // a DEWAR other than instrument, camera and date give
    NotUtf8,
    NotANumber,  // a number or year the form marks
    NotASetting, // a line that is none of the table's settings
    Repeated,    // a keyword given again later
    Changed,     // a value a Save writes differently
    TooLong,     // a value longer than its input holds
    Layout,      // spacing, line ends, order, the final line break
    InterruptedSave, // a backup that an interrupted save left beside the file
    NulByte,         // a NUL byte in a value, which ends what a field holds
    ByteOrderMark    // UTF-8's byte-order mark before the first line
};

// "not-a-choice", "unknown-code", ... as scripts see them.
const char* ProblemKindName(ProblemKind kind);

// "error" when the set-up cannot be saved or run as it stands, "warning"
// when a Save would change or drop what the file holds, "note" for layout.
const char* ProblemSeverityName(ProblemKind kind);

struct FileProblem
{
    ProblemKind kind;
    int line;         // from 1; 0 when it belongs to no line (the missing values)
    int lastLine;     // the end of a run of lines, else the same as line
    wxString keyword; // empty when it belongs to no keyword
    wxString message;
};

struct OpenedDefinition
{
    ObservationRecord settings;
    // Inputs left empty because the form does not offer the file's value.
    std::vector<FormInput> leftEmpty;
    // What a Save straight away would change, in the file's line order.
    std::vector<FileProblem> changes;
};

// The settings the form holds after reading, and every change a Save of
// them would make to what the file holds. Every form field comes from the
// file or is empty; currentPath, and monthIndex without a valid DATE, stay.
// A value the form cannot offer in that set-up is left empty, and a value
// longer than an input holds is cut to what it holds. Layout alone is no
// change: nothing of the file's content is lost by it.
OpenedDefinition OpenDefinition(const ParsedDefinition& parsed, const ObservationRecord& before);
// What a Save straight after taking the file would change in it, as Open
// warns of it; nothing for a file that does not read as a set-up (ParseSetUp).
std::vector<FileProblem> SaveWouldChange(const std::optional<ParsedDefinition>& there,
                                         const ObservationRecord& before);
// The set-up the form shows for parsed text, as Open shows it, with the path
// given.
ObservationRecord SetUpOf(const ParsedDefinition& parsed, const wxString& path);

// "line 7: ..." or "lines 12-13: ...".
wxString ChangeText(const FileProblem& change);
// One change a line, as the File Warning lists them.
wxString ChangesText(const std::vector<FileProblem>& changes);

// What a window warns of once it has read a file, so that Open and a reload
// say it alike: a line each for what a Save straight after would change,
// then for the backups interrupted saves left; and the heading above them,
// which names the file as given. Both are empty when there is neither.
struct ReadWarning
{
    wxString heading;
    wxString lines;
};
// A message box's heading stands alone; the bar's is a sentence of its own,
// its lines behind its Details button.
enum class WarningPlace
{
    MessageBox,
    Bar
};
ReadWarning WarningAfterRead(const std::vector<FileProblem>& changes,
                             const std::vector<FileProblem>& backups, const wxString& file,
                             WarningPlace place);

// Every problem of the text: the changes, numbers the form marks, values
// missing, and a layout other than zelvane's. Empty exactly when zelvane
// opens the text without a word and a Save writes the same bytes back.
std::vector<FileProblem> CheckDefinitionText(const std::string& text);

// The backups that interrupted saves of the file left, as problems of the
// whole file: "an interrupted save left the previous text in
// NAME.zelvane-backup~". Without a search, one is made for this file alone;
// tidy as LeftBackupSearch::Find has it.
std::vector<FileProblem> LeftBackupProblems(const char* path,
                                           const LeftBackupSearch* search = nullptr,
                                           bool tidy = false);

// Why Open could not read the file: the reason, and where the file is
// missing, a line for each file a save cut short in its moment without a
// file left beside it, as zelset-check names them.
wxString CannotOpenText(const char* path, const ReadReport& why);

// The same for a file, or why it cannot be read ("a folder"), and the
// backups interrupted saves of it left.
std::vector<FileProblem> CheckDefinitionFile(const char* path,
                                            const LeftBackupSearch* search = nullptr);
// The same for what is read from an open descriptor (standard input).
std::vector<FileProblem> CheckDefinitionStream(int fd);

#endif
