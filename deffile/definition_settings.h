// The lines of a definition file, in the order zelvane writes them: each
// line's keyword, where a Save takes its value from, the inputs it holds and
// depends on, and how Open takes its value into the record, judged against
// the choices its input offers. Reading, judging and writing a file go by this one
// table (the reader's quick filter of keywords included), so that they cannot
// disagree about a line.
#ifndef ZELVANE_DEFFILE_DEFINITION_SETTINGS_H
#define ZELVANE_DEFFILE_DEFINITION_SETTINGS_H

#include "form/catalogues.h"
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

// How Open takes a line's value into the input it holds.
enum class LineReading
{
    Derived, // nothing: a Save makes the line from other values (DEWAR)
    Text,    // as it stands, cut to what the input can show
    Label,   // the label itself, where the input offers it
    Code,    // a code, as the label the input offers for it
    Date,    // "month/year", the month as the form names it
    Grating  // a disperser's code, "_NS" after it for N&S ticked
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
    // Open takes the line only while the first input it holds is on the
    // form, in the table's order, so that a line's choices may turn on the
    // values of the lines above it.
    // A Label, Code or Grating line's value must be one of the choices its
    // first input offers (FormInputs) in the set-up read so far.
    LineReading reading;
};

extern const FileSettingInfo FileSettings[SettingCount];

// The keyword's setting, or -1 when it is no setting.
int SettingIndex(const wxString& keyword);

// The keyword alone, or "DATE year" for the part of a line that holds two
// inputs, as the judgement's messages name a value.
wxString SettingValueName(FileSetting setting, FormInput input);

#endif
