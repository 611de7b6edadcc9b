/*
 * Builds each side of a comparison as a ComparedSide and compares the two input by input.
 * Definition text, from a string, a path or standard input, goes through SideOfParsed, while a
 * form's record goes through SideOfForm; CompareSetUps then joins two sides, and the functions
 * that show or take values work from its result. ReadComparedFile also refuses text that holds no
 * setting, which SideOfText lets through. ChangedOnDiskText stands apart: it builds no sides, but
 * sets what was found on disk against the record here, through a merge where there is a base.
 */
#include "definition_compare.h"

#include "definition_files.h"
#include "definition_merge.h"
#include "definition_parse.h"
#include "core/texts.h"

#include <wx/intl.h>

#include <algorithm>
#include <set>
#include <unistd.h>

namespace
{
// The blanks the parser skips, so that a line's spacing is lost alike.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}

// Joins the line's words with single spaces: "  MASK \t a.txt " and "MASK a.txt" both give "MASK
// a.txt". A line of blanks gives an empty string.
std::string Collapsed(std::string_view line)
{
    std::string words;
    std::size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t begin = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        // After trailing blanks no word is left and i equals begin; without this test the result
        // would end in a space and differ from the same line without them.
        if (i > begin)
            words += (words.empty() ? "" : " ") + std::string(line.substr(begin, i - begin));
    }
    return words;
}
} // namespace

ComparedSide SideOfParsed(const std::string& text, const ParsedDefinition& parsed)
{
    ComparedSide side;
    OpenedDefinition opened = OpenDefinition(parsed, ObservationRecord());
    side.setUp = opened.settings;
    for (int setting = 0; setting < SettingCount; ++setting)
        side.hasLine[setting] = parsed.settings[setting].line > 0;
    side.unheld = std::move(opened.changes);

    std::set<int> numbers;
    for (const FileProblem& problem : side.unheld)
        for (int line = problem.line; line <= problem.lastLine; ++line)
            numbers.insert(line);
    const std::vector<std::string_view> lines = LinesOf(text);
    for (const int number : numbers)
        if (number >= 1 && std::size_t(number) <= lines.size())
            side.unheldLines.push_back(Collapsed(lines[std::size_t(number) - 1]));
    // CompareSetUps compares these lists element by element, so sorting is what makes line order
    // not count. Repeats stay: a line held twice on one side and once on the other still makes the
    // sides differ.
    std::sort(side.unheldLines.begin(), side.unheldLines.end());
    return side;
}

ComparedSide SideOfText(const std::string& text)
{
    return SideOfParsed(text, ParseDefinition(text));
}

ComparedSide SideOfForm(const ObservationRecord& form)
{
    ComparedSide side;
    side.setUp = form;
    // What the form keeps of rows it does not show is neither seen nor saved.
    const ObservationRecord empty;
    // The question is put to form, which stays unchanged, and not to side.setUp, which this loop
    // is emptying.
    for (int i = 0; i < FormInputCount; ++i)
        if (!InputOnForm(FormInput(i), form))
            TakeInput(FormInput(i), empty, side.setUp);
    std::fill(std::begin(side.hasLine), std::end(side.hasLine), true);
    return side;
}

SetUpComparison CompareSetUps(ComparedSide a, ComparedSide b)
{
    SetUpComparison comparison;
    comparison.differences = DifferingInputs(a.setUp, b.setUp);
    // The sides can differ with no input to list, as when one file has an extra line that the form
    // cannot hold; a caller must not take empty differences for same.
    comparison.same = comparison.differences.empty() && a.unheldLines == b.unheldLines;
    // Moved only now, since the lines above still read both sides.
    comparison.a = std::move(a);
    comparison.b = std::move(b);
    return comparison;
}

SetUpComparison CompareSetUpTexts(const std::string& a, const std::string& b)
{
    return CompareSetUps(SideOfText(a), SideOfText(b));
}

FileSetting SettingOfInput(FormInput input)
{
    for (int setting = 0; setting < SettingCount; ++setting)
        if (FileSettings[setting].holds.Has(input))
            return FileSetting(setting);
    // One past the last setting stands for "no line holds it"; callers test for it before using
    // the result as an index.
    return SettingCount;
}

const wchar_t* KeywordOfInput(FormInput input)
{
    const FileSetting setting = SettingOfInput(input);
    return setting < SettingCount ? FileSettings[setting].keyword : L"";
}

wxString ShownValue(FormInput input, const ObservationRecord& setUp)
{
    if (InputKind(input) == TickBox)
        // TRANSLATORS: N&S is on or off.
        return InputTicked(input, setUp) ? _("on") : _("off");
    // The month in the language it is shown in.
    const wxString& value = InputValue(input, setUp);
    // An empty month is returned as it is, because gettext catalogues keep their header under the
    // empty string.
    return input == InputMonth && !value.empty() ? wxGetTranslation(value) : value;
}

std::optional<wxString> ComparedValue(FormInput input, const ComparedSide& side)
{
    const FileSetting setting = SettingOfInput(input);
    // No value means that the line is absent, while an empty string means an input shown without a
    // value. An input that no setting holds skips the hasLine test, which would otherwise read
    // past the array.
    if (setting < SettingCount && !side.hasLine[setting])
        return std::nullopt;
    return ShownValue(input, side.setUp);
}

wxString ComparedInputName(FormInput input, const SetUpComparison& comparison)
{
    const ObservationRecord& a = comparison.a.setUp;
    return InputName(input, InputOnForm(input, a) ? a : comparison.b.setUp);
}

std::vector<FormInput> TakenWith(FormInput input, const SetUpComparison& comparison)
{
    const ObservationRecord &a = comparison.a.setUp, &b = comparison.b.setUp;
    if (SameRows(a, b) || PartOf(input) != PartInstrumentUnit)
        return {input};
    std::vector<FormInput> unit;
    for (int i = 0; i < FormInputCount; ++i)
        if (PartOf(FormInput(i)) == PartInstrumentUnit)
            unit.push_back(FormInput(i));
    return unit;
}

ObservationRecord TakenFromB(const ObservationRecord& record, const SetUpComparison& comparison,
                             const std::vector<FormInput>& inputs)
{
    ObservationRecord taken = record;
    // Two inputs of the instrument unit bring the whole unit twice; both rounds read the same
    // comparison.b.
    for (const FormInput input : inputs)
        for (const FormInput brought : TakenWith(input, comparison))
            TakeInput(brought, comparison.b.setUp, taken);
    return taken;
}

bool ReadComparedFile(const char* path, ComparedSide& side, wxString& why)
{
    std::string text;
    ReadReport problem;
    const bool read = path ? ReadDefinitionText(path, text, problem)
                           : ReadDefinitionStream(STDIN_FILENO, text, problem);
    if (!read)
    {
        why = CannotBeReadText(problem);
        return false;
    }
    // The readers have already refused text over the size limit, so a failure here means that no
    // setting was found, as the message says.
    const std::optional<ParsedDefinition> parsed = ParseSetUp(text);
    if (!parsed)
    {
        why = _("not a zelset file: none of its lines is a setting");
        return false;
    }
    // Set only on success; on either failure the caller's side is left as it was.
    side = SideOfParsed(text, *parsed);
    return true;
}

wxString ChangedOnDiskText(const std::optional<ParsedDefinition>& found, const ObservationRecord* base,
                           const ObservationRecord& here, const wxString& baseWhen)
{
    if (!found)
        return _("The file there can no longer be read as a set-up.");
    const ObservationRecord there = SetUpOf(*found, here.currentPath);
    wxString lines;
    const auto add = [&](const wxString& line) { lines += (lines.empty() ? "" : "\n") + line; };
    if (!base)
    {
        // Nothing was there before: every value that differs from here.
        for (const FormInput input : DifferingInputs(there, here))
            // TRANSLATORS: an input's name, its value in the file on disk, and its value here.
            add(wxString::Format(_("%s: %s there, %s here"), InputName(input, here),
                                 CurlyQuoted(ShownValue(input, there)),
                                 CurlyQuoted(ShownValue(input, here))));
    }
    else
    {
        // Inputs changed only here are left out, since the loop goes through changedThere alone.
        const MergeResult sides = MergeSides(*base, there, here);
        for (FormInput input : sides.changedThere)
        {
            // With "a.txt" in the base, "b.txt" there and "c.txt" here, the line gives all three
            // values; an input changed only there gets the base's value and the one there.
            const bool both = std::find(sides.changedBoth.begin(), sides.changedBoth.end(),
                                        input) != sides.changedBoth.end();
            // TRANSLATORS: an input's name; its value before, followed by "when
            // opened here" or "when last saved here"; its value in the file on
            // disk; and (in the second) its value here.
            const wxString line =
                both ? wxString::Format(_("%s, changed in both places: %s %s, %s there, %s here"),
                                        InputName(input, here), CurlyQuoted(ShownValue(input, *base)),
                                        baseWhen, CurlyQuoted(ShownValue(input, there)),
                                        CurlyQuoted(ShownValue(input, here)))
                     : wxString::Format(_("%s: %s %s, %s there"), InputName(input, here),
                                        CurlyQuoted(ShownValue(input, *base)), baseWhen,
                                        CurlyQuoted(ShownValue(input, there)));
            add(line);
        }
    }
    // No input was listed, as when only spacing or line order changed on disk.
    if (lines.empty())
        return _("The values are the same; only the file's text is different.");
    return lines;
}
