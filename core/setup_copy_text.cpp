#include "setup_copy_text.h"

#include "form/catalogues.h"
#include "form/form_inputs.h"
#include "texts.h"

#include <vector>

namespace
{
const char* const CopyHeader = "zelvane unsaved set-up 1";
const char* const NothingOnDisk = "nothing-on-disk";

// One value on one line: backslashes, line breaks and CRs escaped.
std::string Escaped(const std::string& bytes)
{
    std::string out;
    for (const char c : bytes)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

bool Unescaped(std::string_view text, std::string& bytes)
{
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            bytes += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        if (text[i] == '\\')
            bytes += '\\';
        else if (text[i] == 'n')
            bytes += '\n';
        else if (text[i] == 'r')
            bytes += '\r';
        else
            return false;
    }
    return true;
}

bool IsChoiceOrEmpty(const ChoiceList& choices, const wxString& value)
{
    return value.empty() || ChoiceListHas(choices, value);
}

// What the form can show: every pick one of its list, and nothing in a row
// that these choices leave off the form. A typed drop-down (the year) takes
// what is not listed.
bool FormCanShow(const ObservationRecord& s)
{
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        const ChoiceList* choices = InputChoices(input, s);
        if (choices && InputKind(input) == DropDown && !IsChoiceOrEmpty(*choices, InputValue(input, s)))
            return false;
        if (!InputOnForm(input, s) && InputHasValue(input, s))
            return false;
    }
    return true;
}

// A tick box's line: its key, then 1 for ticked or 0.
std::string TickLine(FormInput input, bool ticked)
{
    return std::string(FormInputs[input].copyKey) + (ticked ? " 1" : " 0");
}
} // namespace

std::string SetUpCopyText(const ObservationRecord& setUp, const std::optional<FileContent>& onDisk)
{
    std::string text = std::string(CopyHeader) + "\n";
    for (const FormInputInfo& input : FormInputs)
        if (input.value)
            text += std::string(input.copyKey) + " " + Escaped(Utf8(setUp.*input.value)) + "\n";
    for (int i = 0; i < FormInputCount; ++i)
        if (FormInputs[i].tick)
            text += TickLine(FormInput(i), InputTicked(FormInput(i), setUp)) + "\n";
    const wxScopedCharBuffer path = setUp.currentPath.fn_str();
    text += "path " + Escaped(std::string(path.data(), path.length())) + "\n";
    if (onDisk && onDisk->kind == FileContent::Kind::Bytes)
        text += "on-disk " + Escaped(onDisk->bytes) + "\n";
    else if (onDisk && onDisk->kind == FileContent::Kind::Nothing)
        text += std::string(NothingOnDisk) + "\n";
    return text;
}

namespace
{
// The input whose copy key the line starts with; FormInputCount for none.
FormInput InputOfCopyLine(std::string_view line)
{
    const std::string_view key = line.substr(0, line.find(' '));
    int input = 0;
    while (input < FormInputCount && key != FormInputs[input].copyKey)
        ++input;
    return FormInput(input);
}

// Takes one input's line into the record: false for damage.
bool TakeCopyLine(FormInput input, std::string_view line, ObservationRecord& read)
{
    if (InputKind(input) == TickBox)
    {
        if (line != TickLine(input, false) && line != TickLine(input, true))
            return false;
        read.*FormInputs[input].tick = line == TickLine(input, true);
        return true;
    }
    const std::size_t keyLength = std::string_view(FormInputs[input].copyKey).size();
    std::string bytes;
    if (keyLength == line.size() || !Unescaped(line.substr(keyLength + 1), bytes))
        return false;
    const wxString value = wxString::FromUTF8(bytes.c_str(), bytes.size());
    if (value.empty() && !bytes.empty())
        return false;
    read.*FormInputs[input].value = value;
    return true;
}
} // namespace

bool ReadSetUpCopyText(const std::string& text, ObservationRecord& setUp,
                       std::optional<FileContent>* onDisk)
{
    ObservationRecord read;
    if (!text.empty() && text.back() != '\n')
        return false; // cut short
    const std::vector<std::string_view> lines = LinesOf(text);
    if (lines.empty() || lines[0] != CopyHeader)
        return false;
    // The header, the inputs' lines, the path, and what was on the disk
    // (copies of 1.3.0 do not say). Each input is found by its key, once:
    // copies of 1.5.0 and before list the mode before the camera, and a
    // copy kept before an input was added has no line for it, which leaves
    // the input empty.
    bool taken[FormInputCount] = {};
    std::size_t pathLine = 1;
    for (; pathLine < lines.size(); ++pathLine)
    {
        const FormInput input = InputOfCopyLine(lines[pathLine]);
        if (input == FormInputCount)
            break;
        if (taken[input] || !TakeCopyLine(input, lines[pathLine], read))
            return false;
        taken[input] = true;
    }
    if (lines.size() != pathLine + 1 && lines.size() != pathLine + 2)
        return false;
    std::string disk;
    const bool withDisk = lines.size() == pathLine + 2;
    const bool nothing = withDisk && lines.back() == NothingOnDisk;
    if (withDisk && !nothing &&
        (lines.back().compare(0, 8, "on-disk ") != 0 || !Unescaped(lines.back().substr(8), disk)))
        return false;
    std::string bytes;
    const std::string_view path = lines[pathLine];
    if (path.compare(0, 5, "path ") != 0 || !Unescaped(path.substr(5), bytes))
        return false;
    read.currentPath = FileNameText(bytes);
    if (!FormCanShow(read))
        return false;
    const int month = MonthNames.count;
    for (int i = 0; i < month; ++i)
        if (MonthNames.entries[i] == read.month)
            read.monthIndex = i;
    setUp = read;
    if (onDisk && !withDisk)
        onDisk->reset();
    else if (onDisk)
        *onDisk = nothing ? FileContent::None() : FileContent::Of(disk);
    return true;
}
