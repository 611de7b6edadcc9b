/*
 * Merges two set-ups that grew from one base, so that changes made on either side survive where
 * they do not collide. Inputs are grouped into parts, and a part is taken over whole or not at
 * all. MergeSides compares both sides with the base through SamePart, copies with TakePart, then
 * reports input by input. The remaining functions judge and read file text as a set-up and name
 * inputs for messages.
 */
#include "definition_merge.h"

#include "definition_check.h"
#include "definition_files.h"
#include "definition_parse.h"

#include <algorithm>

MergePart PartOf(FormInput input)
{
    switch (input)
    {
    case InputMonth:       return PartMonth;
    case InputYear:        return PartYear;
    case InputMask:        return PartMask;
    case InputDewarOffset: return PartDewarOffset;
    // Inputs without a case of their own fall into the unit, so a new one also needs its field
    // copied in the default branch of TakePart.
    default:               return PartInstrumentUnit;
    }
}

bool SameInput(FormInput input, const ObservationRecord& a, const ObservationRecord& b)
{
    if (input == InputNodShuffle)
        return a.nodAndShuffle == b.nodAndShuffle;
    return InputValue(input, a) == InputValue(input, b);
}

namespace
{
bool SamePart(MergePart part, const ObservationRecord& a, const ObservationRecord& b)
{
    for (int i = 0; i < FormInputCount; ++i)
        if (PartOf(FormInput(i)) == part && !SameInput(FormInput(i), a, b))
            return false;
    return true;
}

void TakePart(MergePart part, const ObservationRecord& from, ObservationRecord& to)
{
    switch (part)
    {
    // Both month fields move together: a differing index would put another month into the DATE
    // line and the detector choice.
    case PartMonth:
        to.month = from.month;
        to.monthIndex = from.monthIndex;
        break;
    case PartYear:        to.year = from.year; break;
    case PartMask:        to.mask = from.mask; break;
    case PartDewarOffset: to.dewarOffsetFile = from.dewarOffsetFile; break;
    default:
        // All eight fields are copied together, so the merged record cannot pair one side's camera
        // with the other side's disperser.
        to.instrument = from.instrument;
        to.camera = from.camera;
        to.mode = from.mode;
        to.disperser = from.disperser;
        to.nodAndShuffle = from.nodAndShuffle;
        to.gratingOrder = from.gratingOrder;
        to.gratingAngle = from.gratingAngle;
        to.misalignment = from.misalignment;
        break;
    }
}
} // namespace

MergeResult MergeSides(const ObservationRecord& base, const ObservationRecord& there,
                       const ObservationRecord& here)
{
    MergeResult result;
    // Starting from here means that conflicting parts keep this side's values, as do fields that
    // belong to no part, such as the path.
    result.merged = here;
    bool changedThere[MergePartCount], changedHere[MergePartCount], alike[MergePartCount];
    for (int p = 0; p < MergePartCount; ++p)
    {
        const MergePart part = MergePart(p);
        changedThere[p] = !SamePart(part, base, there);
        changedHere[p] = !SamePart(part, base, here);
        alike[p] = SamePart(part, there, here);
        // With base mask "a" and "b" there, an unchanged "a" here becomes "b". If here has "c", it
        // stays "c" and is listed as a conflict; if here also has "b", both changed but nothing
        // conflicts.
        if (changedThere[p] && !changedHere[p])
            TakePart(part, there, result.merged);
    }
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        const int p = PartOf(input);
        if (!changedThere[p])
            continue;
        const bool inputThere = !SameInput(input, base, there);
        if (inputThere)
            result.changedThere.push_back(input);
        if (!changedHere[p])
            continue;
        // In the unit, the inputs that either side changed are named.
        if (inputThere || !SameInput(input, base, here))
        {
            // If there changed the camera and here the disperser, both inputs are listed as
            // conflicts, though neither was changed twice, because the unit cannot be split.
            result.changedBoth.push_back(input);
            if (!alike[p])
                result.conflicts.push_back(input);
        }
    }
    return result;
}

bool ReadsAsSetUp(const std::string& text)
{
    // Tested before parsing, so oversized text never reaches the parser. After that, one setting
    // found on a line is enough.
    if (text.size() > std::size_t(LargestDefinitionFile))
        return false;
    const ParsedDefinition parsed = ParseDefinition(text);
    return std::any_of(std::begin(parsed.settings), std::end(parsed.settings),
                       [](const SettingLine& setting) { return setting.line > 0; });
}

ObservationRecord SetUpOfText(const std::string& text, const wxString& path)
{
    // A fresh record is used so that values now in the form cannot fill gaps in the text; only the
    // path is carried in.
    ObservationRecord before;
    before.currentPath = path;
    return OpenDefinition(ParseDefinition(text), before).settings;
}

wxString InputNames(const std::vector<FormInput>& inputs, const ObservationRecord& settings)
{
    wxString names;
    for (FormInput input : inputs)
        names += (names.empty() ? "" : ", ") + InputMissingName(input, settings);
    return names;
}
