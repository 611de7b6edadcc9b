// The definition file as text: what a complete set-up is, the detector it
// implies, and the table's keyword lines written for it.
#ifndef ZELVANE_DEFFILE_DEFINITION_FORMAT_H
#define ZELVANE_DEFFILE_DEFINITION_FORMAT_H

#include "definition_settings.h"
#include "form/form_inputs.h"
#include "form/observation_settings.h"

#include <string>
#include <vector>

// Every keyword is padded to this width, so values start at column 23.
const std::size_t KeywordFieldWidth = 22;

// Narrow text is UTF-8 through the C library's converter; a value it cannot
// convert becomes the empty string. FromNarrow stops at a NUL byte.
std::string ToNarrow(const wxString& text);
wxString FromNarrow(const std::string& text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool IsUtf8(const char* text, std::size_t length);
// The length of the well-formed UTF-8 sequence that text starts with (1 for
// ASCII), or 0 when it starts with none.
std::size_t Utf8SequenceLength(const char* text, std::size_t length);

// Text from a definition file, up to a NUL byte: UTF-8 where it is, else
// Latin-1, as older tools wrote it (then notUtf8 is set).
wxString FromFileText(const std::string& text, bool& notUtf8);

// The integer at the start of text, read the way atoi reads it, but clamped
// to int instead of overflowing.
int LeadingInteger(const wxString& text);

// The inputs whose values the set-up needs and lacks, in the form's order.
std::vector<FormInput> MissingInputs(const ObservationRecord& settings);
// "Mask, Dewar Offset File": the inputs' names in these settings.
wxString InputNames(const std::vector<FormInput>& inputs, const ObservationRecord& settings);
// "Missing: Mask, Mode" by the names the form shows; empty when none is.
wxString MissingValuesText(const ObservationRecord& settings);
// False when a value the set-up needs is missing; then nothing may be written.
bool HasAllValues(const ObservationRecord& settings);

// The chosen camera's code ("SHORT", "LONG"), empty while none is chosen or
// the instrument has none.
wxString CameraCode(const ObservationRecord& settings);

// The DEWAR value, from instrument, camera and date; empty for an
// instrument not in the table.
wxString DetectorFor(const ObservationRecord& settings);

// A keyword and the value a Save writes after it: a field of the settings
// it was made from, or text derived from them.
struct DefinitionLine
{
    const wchar_t* keyword;
    const wxString* field;
    wxString derived;
    const wxString& Value() const { return field ? *field : derived; }
};

// The table's lines' keywords and values, in the file's order, as
// FileSettings has them; valid while the settings are.
std::vector<DefinitionLine> DefinitionLines(const ObservationRecord& settings);

// The keyword padded with spaces to KeywordFieldWidth.
std::string KeywordField(const wchar_t* keyword);

// The table's LF-terminated lines of any settings, missing values empty; the
// writer saves them only for settings that have all values.
std::string FormatDefinition(const ObservationRecord& settings);

#endif
