// Two set-ups side by side, input by input, as zelset-check --compare and the
// window's Compare With... show them. Each side is read as Open reads it, so
// spacing, line order and blank lines never count; what a side's file holds
// that the form cannot hold is kept apart, in Open's words.
//
//   ComparedSide file;
//   if (!ReadComparedFile(path, file, why)) ... refuse, saying why
//   SetUpComparison c = CompareSetUps(file, SideOfForm(ObservationSettings));
//   for (FormInput input : c.differences)
//       ... ComparedInputName(input, c), ComparedValue(input, c.a), ComparedValue(input, c.b)
//   record = TakenFromB(record, c, {input});  // the value from the other side
//
// Three sides too: what the question before a Save over a change made
// elsewhere says changed there (ChangedOnDiskText), which merges them.
#ifndef ZELVANE_DEFFILE_DEFINITION_COMPARE_H
#define ZELVANE_DEFFILE_DEFINITION_COMPARE_H

#include "definition_check.h"
#include "definition_settings.h"
#include "form/form_inputs.h"
#include "form/observation_settings.h"

#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

struct ComparedSide
{
    // As the form shows it: inputs that are not on the form are empty.
    ObservationRecord setUp;
    // Whether the side gives the setting's line; a form gives every one.
    bool hasLine[SettingCount] = {};
    // The file's lines that the form cannot hold, as Open warns of them
    // (ChangeText gives "line 12: ..."), in line order; none for a form.
    std::vector<FileProblem> unheld;
    // Those lines' text, blanks collapsed, sorted: what "same" compares.
    std::vector<std::string> unheldLines;
};

// A side read from definition text. Text that does not read as a set-up
// (ParseSetUp) gives a side of empty inputs and lines none of which the
// form holds; ReadComparedFile refuses it.
ComparedSide SideOfText(const std::string& text);
// The same for the text parsed already.
ComparedSide SideOfParsed(const std::string& text, const ParsedDefinition& parsed);
// The form's own record as a side: nothing unheld, every line given.
ComparedSide SideOfForm(const ObservationRecord& form);

struct SetUpComparison
{
    ComparedSide a, b;
    // The inputs whose values differ, in the form's order.
    std::vector<FormInput> differences;
    // No input differs, and both sides hold the same lines the form cannot
    // hold (the same text, spacing and order aside).
    bool same = true;
};

SetUpComparison CompareSetUps(ComparedSide a, ComparedSide b);
SetUpComparison CompareSetUpTexts(const std::string& a, const std::string& b);

// The line that holds the input: its setting, and "MASK", "DATE" (month
// and year), "GRATING" (disperser and N&S).
FileSetting SettingOfInput(FormInput input);
const wchar_t* KeywordOfInput(FormInput input);

// The input's value on that side as the window shows it (the month in the
// program's language, N&S "on" or "off"); nothing where the side's file
// lacks the input's line.
std::optional<wxString> ComparedValue(FormInput input, const ComparedSide& side);
// The same, but as the form shows the record, line or not.
wxString ShownValue(FormInput input, const ObservationRecord& setUp);

// The input's name in the form's words: as the first side shows it where
// it is on that side's form, else as the second does (a disperser is a
// Grating or a Grism).
wxString ComparedInputName(FormInput input, const SetUpComparison& comparison);

// The inputs a take of the second side's value of input gives the first:
// the input alone, but while the sides differ in instrument, camera or mode,
// which decide the rows, any of those or of the rows' inputs brings them
// all, as a merge takes them (the form holds no row of the other side's
// without the choices that bring it).
std::vector<FormInput> TakenWith(FormInput input, const SetUpComparison& comparison);
// record with the second side's values of the inputs, each with those
// TakenWith brings; its path and the rest are kept.
ObservationRecord TakenFromB(const ObservationRecord& record, const SetUpComparison& comparison,
                             const std::vector<FormInput>& inputs);

// Reads a file as Open reads it into a side; a null path reads standard
// input. False, with why in the user's words ("cannot be read: no such
// file", "not a zelset file: ..."), when it gives no set-up.
bool ReadComparedFile(const char* path, ComparedSide& side, wxString& why);

// What the question before a Save writes over a change made elsewhere lists:
// a line for each input changed there since the base, "Dewar Offset File:
// “offsets.txt” when opened here, “theirs.txt” there", in the form's names
// and order, with the value here too where both places changed it; one
// line instead when what is there is no set-up any more. Without a base
// (nothing was there), every input whose value there differs from here.
wxString ChangedOnDiskText(const std::optional<ParsedDefinition>& found, const ObservationRecord* base,
                           const ObservationRecord& here, const wxString& baseWhen);

#endif
