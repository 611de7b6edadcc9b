// The eleven lines of a definition file, in the order zelvane writes them:
// each line's keyword, where a Save takes its value from, and the inputs it
// holds and depends on. Reading and writing a file go by this one table (the
// reader's quick filter of keywords included), so that they cannot disagree
// about a line; judging a file finds and reports its lines through it, but
// takes each line's value into the record in steps of its own
// (Judgement::Apply), which a new line needs too.
#ifndef ZELVANE_DEFFILE_DEFINITION_SETTINGS_H
#define ZELVANE_DEFFILE_DEFINITION_SETTINGS_H

#include "form/form_inputs.h"
#include "form/observation_settings.h"

#include <wx/string.h>

#include <initializer_list>

enum FileSetting
{
    SettingInstrument,
    SettingMask,
    SettingDate,
    SettingDewarOffset,
    SettingCamera,
    SettingMode,
    SettingDetector,
    SettingGrating,
    SettingGratingOrder,
    SettingMisalignment,
    SettingGratingAngle,
    SettingCount
};

// A few of the form's inputs.
class InputSet
{
public:
    constexpr InputSet(std::initializer_list<FormInput> inputs) : bits_(0)
    {
        for (const FormInput input : inputs)
            bits_ |= 1u << input;
    }
    constexpr bool Has(FormInput input) const { return (bits_ >> input & 1u) != 0; }
    // The first of them in the form's order; FormInputCount for none.
    FormInput First() const;

private:
    unsigned bits_;
};

struct FileSettingInfo
{
    const wchar_t* keyword;
    // The inputs whose values Open reads from the line.
    InputSet holds;
    // The inputs that must have values before a Save writes the line from
    // the form's values: while one of them on the form is empty, the line
    // is not judged, as the missing value says it all.
    InputSet needs;
    // What a Save writes, made from the settings; where null, the text of
    // the one input the line holds, and "0" while that input is off the
    // form (the numbers of a direct image).
    wxString (*made)(const ObservationRecord& settings);
};

extern const FileSettingInfo FileSettings[SettingCount];

// The keyword's setting, or -1 when it is no setting.
int SettingIndex(const wxString& keyword);

// The keyword alone, or "DATE year" for the part of a line that holds two
// inputs, as the judgement's messages name a value.
wxString SettingValueName(FileSetting setting, FormInput input);

#endif
