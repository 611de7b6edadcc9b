#include "definition_check.h"

#include "definition_files.h"
#include "definition_format.h"
#include "form/catalogues.h"
#include "core/texts.h"

#include <algorithm>
#include <set>

#include <wx/intl.h>

namespace
{
// Works through one parsed file: builds the settings as the form can show
// them and notes every change on the way.
class Judgement
{
public:
    // Keeps references only, and s_ is the settings inside opened, so Apply writes straight into
    // the caller's result. Both arguments must outlive this object.
    Judgement(const ParsedDefinition& parsed, OpenedDefinition& opened)
        : parsed_(parsed), opened_(opened), s_(opened.settings)
    {
    }

    void Apply(const ObservationRecord& before);
    void FindChanges();

private:
    bool Find(FileSetting setting, wxString& value) const
    {
        const SettingLine& at = parsed_.settings[setting];
        if (at.line == 0)
            return false;
        value = at.value;
        return true;
    }

    void Note(ProblemKind kind, FileSetting setting, const wxString& message)
    {
        const int line = parsed_.settings[setting].line;
        opened_.changes.push_back({kind, line, line, FileSettings[setting].keyword, message});
        judged_[setting] = true;
    }

    void Fit(FileSetting setting, wxString& field, const wxString& what)
    {
        const wxScopedCharBuffer utf8 = field.utf8_str();
        if (utf8.length() <= LongestInputBytes)
            return;
        // Cut before the character that would not fit whole.
        std::size_t cut = LongestInputBytes;
        while (cut > 0 && (static_cast<unsigned char>(utf8.data()[cut]) & 0xC0) == 0x80)
            --cut;
        const wxString kept = wxString::FromUTF8(utf8.data(), cut);
        Note(ProblemKind::TooLong, setting,
             // TRANSLATORS: %1$s is a file keyword, the others are counts of characters.
             wxString::Format(_("%s is %s characters long; the form keeps the first %s"), what,
                              CountText(field.length()), CountText(kept.length())));
        field = kept;
    }

    // A label the input offers among its entries, or nothing.
    void Choose(FormInput input, FileSetting setting, const wxString& stored, const wxString& label,
                const InputChoiceList& choices, wxString& field)
    {
        if (stored.empty())
            return;
        const wxString keyword = FileSettings[setting].keyword;
        if (label.empty())
        {
            Note(ProblemKind::UnknownCode, setting,
                 // TRANSLATORS: a file keyword and its value, as in "MODE 'SLIT'".
                 wxString::Format(_("%s %s is not a known code; left empty"), keyword, ValueQuoted(stored)));
        }
        else if (!ChoiceListHas(choices.list, label) || !choices.name)
        {
            Note(ProblemKind::NotAChoice, setting,
                 // TRANSLATORS: a file keyword, its value, and what the form offers,
                 // as in "INSTRUMENT 'TALM9' is not one of TALM2, TALM3 and ORVEX".
                 wxString::Format(_("%s %s is not one of %s; left empty"), keyword, ValueQuoted(stored),
                                  wxGetTranslation(choices.name)));
        }
        else
        {
            field = label;
            return;
        }
        opened_.leftEmpty.push_back(input);
    }

    // Whether a Save writes this setting from values the form holds; where
    // one it needs is missing, the missing value says it all.
    bool Written(FileSetting setting) const
    {
        const InputSet& needs = FileSettings[setting].needs;
        for (int i = 0; i < FormInputCount; ++i)
        {
            const FormInput input = FormInput(i);
            if (needs.Has(input) && InputOnForm(input, s_) && InputValue(input, s_).empty())
                return false;
        }
        return true;
    }

    const ParsedDefinition& parsed_;
    OpenedDefinition& opened_;
    ObservationRecord& s_;
    // Indexed like parsed_.settings and set by Note alone.
    bool judged_[SettingCount] = {}; // settings that have a change noted already
};

void Judgement::Apply(const ObservationRecord& before)
{
    s_.currentPath = before.currentPath;
    s_.monthIndex = parsed_.monthIndex >= 0 ? parsed_.monthIndex : before.monthIndex;
    for (int i = 0; i < SettingCount; ++i)
    {
        const FileSetting setting = FileSetting(i);
        const FileSettingInfo& info = FileSettings[setting];
        const FormInput input = info.holds.First();
        wxString stored;
        // A line of a row the lines above leave off the form is not taken.
        if (!InputOnForm(input, s_) || !Find(setting, stored))
            continue;
        wxString& field = *InputField(input, s_);
        switch (info.reading)
        {
        case LineReading::Derived:
            break;
        case LineReading::Text:
            field = stored;
            Fit(setting, field, info.keyword);
            break;
        case LineReading::Label:
            Choose(input, setting, stored, stored, NamedInputChoices(input, s_), field);
            break;
        case LineReading::Code:
            Choose(input, setting, stored, LookUp(CodeToLabel, stored), NamedInputChoices(input, s_), field);
            break;
        case LineReading::Date:
            if (parsed_.month.empty())
            {
                Note(ProblemKind::NotAChoice, setting,
                     wxString::Format(_("DATE month %s is not a month from 1 to 12; left empty"),
                                      ValueQuoted(stored.BeforeFirst('/'))));
                opened_.leftEmpty.push_back(input);
            }
            s_.month = parsed_.month;
            s_.year = parsed_.year;
            Fit(setting, s_.year, SettingValueName(setting, InputYear));
            break;
        case LineReading::Grating:
        {
            wxString code = stored;
            if (code.Replace("_NS", "") > 0)
                s_.nodAndShuffle = true;
            if (!code.empty())
                Choose(input, setting, stored, LookUp(CodeToLabel, code), NamedInputChoices(input, s_), field);
            break;
        }
        }
    }
}

void Judgement::FindChanges()
{
    const std::vector<DefinitionLine> written = DefinitionLines(s_);
    for (int setting = 0; setting < SettingCount; ++setting)
    {
        if (judged_[setting] || parsed_.settings[setting].line == 0)
            continue;
        const wxString& stored = parsed_.settings[setting].value;
        const wxString& value = written[setting].Value();
        if (stored == value)
            continue;
        const FileSetting at = FileSetting(setting);
        const wxString keyword = FileSettings[at].keyword;
        if (!Written(at))
            continue;
        if (at == SettingDetector)
            Note(ProblemKind::Detector, at,
                 wxString::Format(_("DEWAR %s will be saved as %s (from instrument, camera and date)"),
                                  ValueQuoted(stored), ValueQuoted(value)));
        else
            Note(ProblemKind::Changed, at,
                 value.empty() ? wxString::Format(_("%s %s will be saved empty"), keyword, ValueQuoted(stored))
                               : wxString::Format(_("%s %s will be saved as %s"), keyword, ValueQuoted(stored),
                                                  ValueQuoted(value)));
    }

    std::vector<FileProblem>& changes = opened_.changes;
    // Before all else of line 1, where it stands.
    if (parsed_.byteOrderMark)
        changes.insert(changes.begin(),
                       {ProblemKind::ByteOrderMark, 1, 1, wxString(),
                        _("begins with a byte-order mark; it will not be saved")});
    // Said whatever else is said of the line: nothing else tells that the
    // bytes after the NUL are lost.
    for (int setting = 0; setting < SettingCount; ++setting)
    {
        const SettingLine& at = parsed_.settings[setting];
        if (!at.cutAtNul)
            continue;
        const wxString keyword = FileSettings[setting].keyword;
        changes.push_back({ProblemKind::NulByte, at.line, at.line, keyword,
                           // TRANSLATORS: %s is a file keyword, then what came
                           // before the NUL byte, in quotation marks.
                           wxString::Format(_("%s has a NUL byte after %s; what follows it will not "
                                              "be saved"),
                                            keyword, ValueQuoted(at.value))});
    }
    for (int setting = 0; setting < SettingCount; ++setting)
    {
        if (!parsed_.settings[setting].notUtf8 || judged_[setting])
            continue;
        const wxString keyword = FileSettings[setting].keyword;
        changes.push_back({ProblemKind::NotUtf8, parsed_.settings[setting].line,
                           parsed_.settings[setting].line, keyword,
                           wxString::Format(_("%s is not UTF-8; it will be saved as UTF-8"), keyword)});
    }
    for (const std::pair<int, int>& line : parsed_.overridden)
    {
        const wxString keyword = FileSettings[line.second].keyword;
        changes.push_back({ProblemKind::Repeated, line.first, line.first, keyword,
                           wxString::Format(_("%s is given again on line %d; this line will not be saved"),
                                            keyword, parsed_.settings[line.second].line)});
    }
    // Named by what they hold too: a number alone is hard to find again.
    wxString first;
    for (std::size_t i = 0; i < parsed_.otherLines.size(); ++i)
    {
        const int line = parsed_.otherLines[i];
        const wxString holds = ValueQuoted(parsed_.otherTexts[i]);
        // A run of lines is one change. Random bytes make thousands.
        if (!changes.empty() && changes.back().kind == ProblemKind::NotASetting &&
            changes.back().lastLine + 1 == line)
        {
            changes.back().lastLine = line;
            // TRANSLATORS: what the first and the last line of the run hold,
            // in quotation marks, shortened where they are long.
            changes.back().message =
                wxString::Format(_("%s to %s are not zelset settings; they will not be saved"), first,
                                 holds);
        }
        else
        {
            first = holds;
            // TRANSLATORS: %s is what the line holds, in quotation marks,
            // shortened where it is long.
            changes.push_back({ProblemKind::NotASetting, line, line, wxString(),
                               wxString::Format(_("%s is not a zelset setting; it will not be saved"),
                                                holds)});
        }
    }
    std::stable_sort(opened_.changes.begin(), opened_.changes.end(),
                     [](const FileProblem& a, const FileProblem& b) { return a.line < b.line; });
}

// The numbers a form marks, where their inputs are on the form.
void CheckNumbers(const ParsedDefinition& parsed, const ObservationRecord& s,
                  std::vector<FileProblem>& problems)
{
    std::set<wxString> cut;
    for (const FileProblem& problem : problems)
        if (problem.kind == ProblemKind::TooLong)
            cut.insert(problem.keyword);
    for (int setting = 0; setting < SettingCount; ++setting)
    {
        const FileSettingInfo& info = FileSettings[setting];
        for (int i = 0; i < FormInputCount; ++i)
        {
            const FormInput input = FormInput(i);
            if (!info.holds.Has(input))
                continue;
            // Every input but the numbers' takes any text.
            const wxString& value = InputValue(input, s);
            if (!InputOnForm(input, s) || NumberWellFormed(input, value) || cut.count(info.keyword))
                continue;
            const int at = parsed.settings[setting].line;
            problems.push_back({ProblemKind::NotANumber, at, at, info.keyword,
                                SettingValueName(FileSetting(setting), input) + " " + ValueQuoted(value) +
                                    ": " + NumberHint(input)});
        }
    }
}

// Where the file differs from zelvane's layout of its own values; lines
// reported as not settings or repeated are left out, being reported.
void CheckLayout(const std::string& text, const ParsedDefinition& parsed, const ObservationRecord& s,
                 const std::vector<FileProblem>& changes, std::vector<FileProblem>& problems)
{
    std::vector<std::string> relaid;
    const std::vector<DefinitionLine> written = DefinitionLines(s);
    for (int setting = 0; setting < SettingCount; ++setting)
    {
        const SettingLine& at = parsed.settings[setting];
        relaid.push_back(KeywordField(written[setting].keyword) +
                         ToNarrow(at.line > 0 ? at.value : written[setting].Value()));
    }

    std::set<int> dropped;
    for (const FileProblem& change : changes)
        if (change.kind == ProblemKind::NotASetting || change.kind == ProblemKind::Repeated)
            for (int line = change.line; line <= change.lastLine; ++line)
                dropped.insert(line);
    std::vector<std::pair<int, std::string>> have;
    int number = 0;
    // The mark is a finding of its own, not one of layout.
    for (const std::string_view line : LinesOf(PastByteOrderMark(text)))
    {
        ++number;
        if (dropped.count(number))
            continue;
        bool ignored = false;
        // A line cut at a NUL byte is named as such: its layout is that of
        // what comes before the NUL.
        const std::string read(line.substr(0, line.find('\0')));
        have.push_back({number, parsed.notUtf8 ? ToNarrow(FromFileText(read, ignored)) : read});
    }

    std::size_t i = 0;
    while (i < have.size() && i < relaid.size() && have[i].second == relaid[i])
        ++i;
    if (i == have.size() && i == relaid.size())
    {
        // Given at the last line, which is where the LF is wanting.
        if (!text.empty() && text.back() != '\n')
            problems.push_back({ProblemKind::Layout, number, number, wxString(),
                                _("not laid out as zelvane writes it (no LF at the end)")});
        return;
    }
    const int line = i < have.size() ? have[i].first : number + 1;
    problems.push_back({ProblemKind::Layout, line, line, wxString(),
                        _("not laid out as zelvane writes it")});
}
} // namespace

const char* ProblemKindName(ProblemKind kind)
{
    switch (kind)
    {
    case ProblemKind::Unreadable:  return "unreadable";
    case ProblemKind::Missing:     return "missing";
    case ProblemKind::NotAChoice:  return "not-a-choice";
    case ProblemKind::UnknownCode: return "unknown-code";
    case ProblemKind::Detector:    return "detector";
    case ProblemKind::NotUtf8:     return "not-utf8";
    case ProblemKind::NotANumber:  return "not-a-number";
    case ProblemKind::NotASetting: return "not-a-setting";
    case ProblemKind::Repeated:    return "repeated";
    case ProblemKind::Changed:     return "changed";
    case ProblemKind::TooLong:     return "too-long";
    case ProblemKind::Layout:      return "layout";
    case ProblemKind::InterruptedSave: return "interrupted-save";
    case ProblemKind::NulByte:     return "nul-byte";
    case ProblemKind::ByteOrderMark: return "byte-order-mark";
    }
    return "";
}

const char* ProblemSeverityName(ProblemKind kind)
{
    switch (kind)
    {
    case ProblemKind::Unreadable:
    case ProblemKind::Missing:
    case ProblemKind::NotAChoice:
    case ProblemKind::UnknownCode:
    case ProblemKind::NotANumber:  return "error";
    case ProblemKind::Layout:      return "note";
    // A newly added kind counts as a warning until it is given a case here.
    default:                       return "warning";
    }
}

OpenedDefinition OpenDefinition(const ParsedDefinition& parsed, const ObservationRecord& before)
{
    OpenedDefinition opened;
    Judgement judgement(parsed, opened);
    judgement.Apply(before);
    judgement.FindChanges();
    return opened;
}

wxString ChangeText(const FileProblem& change)
{
    if (change.line == 0)
        return change.message;
    if (change.lastLine > change.line)
        // TRANSLATORS: a range of lines, with an en dash between them.
        return wxString::Format(Translated(wxTRANSLATE("lines %d–%d: %s")), change.line, change.lastLine,
                                change.message);
    return wxString::Format(_("line %d: %s"), change.line, change.message);
}

wxString ChangesText(const std::vector<FileProblem>& changes)
{
    wxString text;
    for (const FileProblem& change : changes)
        text += (text.empty() ? "" : "\n") + ChangeText(change);
    return text;
}

ReadWarning WarningAfterRead(const std::vector<FileProblem>& changes,
                             const std::vector<FileProblem>& backups, const wxString& file,
                             WarningPlace place)
{
    ReadWarning warning;
    if (changes.empty() && backups.empty())
        return warning;
    std::vector<FileProblem> all = changes;
    all.insert(all.end(), backups.begin(), backups.end());
    warning.lines = ChangesText(all);
    if (changes.empty())
        warning.heading = wxString::Format(_("An interrupted save of zelset file %s left a backup"), file);
    else if (place == WarningPlace::Bar)
        // TRANSLATORS: a sentence in the bar below the form; its Details
        // button shows the lines it speaks of.
        warning.heading =
            wxString::Format(_("Some lines of zelset file %s will not be saved as they are."), file);
    else
        // TRANSLATORS: a message box's heading; the lines it speaks of stand under it.
        warning.heading =
            wxString::Format(_("Some lines of zelset file %s will not be saved as they are"), file);
    return warning;
}

std::vector<FileProblem> CheckDefinitionText(const std::string& text)
{
    const ParsedDefinition parsed = ParseDefinition(text);
    const OpenedDefinition opened = OpenDefinition(parsed, ObservationRecord());
    // A copy, because CheckLayout needs the changes by themselves while problems is being added
    // to.
    std::vector<FileProblem> problems = opened.changes;
    CheckNumbers(parsed, opened.settings, problems);
    const wxString missing = MissingValuesText(opened.settings);
    // Layout is compared only for a complete set of values; otherwise the missing ones are
    // reported instead.
    if (missing.empty())
        CheckLayout(text, parsed, opened.settings, opened.changes, problems);
    std::stable_sort(problems.begin(), problems.end(), [](const FileProblem& a, const FileProblem& b) {
        // Problems of a line in line order; those of the whole file last.
        return (a.line == 0 ? 1 << 30 : a.line) < (b.line == 0 ? 1 << 30 : b.line);
    });
    // Added after the sort, which keeps it at the very end.
    if (!missing.empty())
        problems.push_back({ProblemKind::Missing, 0, 0, wxString(), missing});
    return problems;
}

namespace
{
std::vector<FileProblem> BackupProblems(const char* path, const LeftBackupSearch* search, bool tidy,
                                        const FileSeen* seen)
{
    std::vector<FileProblem> problems;
    const LeftBackupSearch ownSearch =
        search ? LeftBackupSearch(std::string(), OwnBackupEnding) : DefinitionBackupSearch();
    const LeftBackupSearch& backups = search ? *search : ownSearch;
    const std::string& spare = backups.SpareFolder();
    for (const LeftFile& left : backups.FindLeft(path, tidy, seen))
    {
        const std::string& backup = left.path;
        // One beside the file is named as a file beside it is.
        const bool beside = spare.empty() || backup.compare(0, spare.size() + 1, spare + "/") != 0;
        const wxString name(beside ? backup.substr(backup.rfind('/') + 1).c_str() : backup.c_str(),
                            *wxConvFileName);
        wxString text;
        switch (left.holds)
        {
        case LeftHolds::PreviousText:
            text = wxString::Format(_("an interrupted save left the previous text in %s"), name);
            break;
        case LeftHolds::OtherSave:
            text = wxString::Format(_("a save set another program's save aside in %s"), name);
            break;
        case LeftHolds::OwnSave:
            text = wxString::Format(_("an interrupted save left the text it was saving in %s"), name);
            break;
        }
        problems.push_back({ProblemKind::InterruptedSave, 0, 0, wxString(), text});
    }
    return problems;
}
} // namespace

std::vector<FileProblem> LeftBackupProblems(const char* path, const LeftBackupSearch* search,
                                           bool tidy)
{
    return BackupProblems(path, search, tidy, nullptr);
}

wxString CannotOpenText(const char* path, const ReadReport& why)
{
    wxString text = DescribeReadProblem(why.problem);
    if (why.problem == ReadProblem::Missing)
        for (const FileProblem& left : BackupProblems(path, nullptr, false, nullptr))
            text += "\n" + left.message;
    return text;
}

std::vector<FileProblem> CheckDefinitionFile(const char* path, const LeftBackupSearch* search)
{
    std::string text;
    ReadReport why;
    FileSeen seen;
    if (!ReadDefinitionText(path, text, why, &seen))
    {
        std::vector<FileProblem> problems = {{ProblemKind::Unreadable, 0, 0, wxString(), CannotBeReadText(why)}};
        // A save without the exchange cut short in its moment without a
        // file left what it moved aside and what it wrote.
        if (why.problem == ReadProblem::Missing)
            for (const FileProblem& left : BackupProblems(path, search, false, nullptr))
                problems.push_back(left);
        return problems;
    }
    std::vector<FileProblem> problems = CheckDefinitionText(text);
    const std::vector<FileProblem> backups = BackupProblems(path, search, false, &seen);
    problems.insert(problems.end(), backups.begin(), backups.end());
    return problems;
}

std::vector<FileProblem> CheckDefinitionStream(int fd)
{
    std::string text;
    ReadReport why;
    if (!ReadDefinitionStream(fd, text, why))
        return {{ProblemKind::Unreadable, 0, 0, wxString(), CannotBeReadText(why)}};
    return CheckDefinitionText(text);
}

std::vector<FileProblem> SaveWouldChange(const std::optional<ParsedDefinition>& there,
                                         const ObservationRecord& before)
{
    if (!there)
        return {};
    return OpenDefinition(*there, before).changes;
}

ObservationRecord SetUpOf(const ParsedDefinition& parsed, const wxString& path)
{
    ObservationRecord before;
    before.currentPath = path;
    return OpenDefinition(parsed, before).settings;
}
