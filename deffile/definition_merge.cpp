/*
 * Merges two edited copies of a set-up that share a base. A first pass finds, group by group,
 * whether either side changed it and whether the two agree; a second pass needs those finished
 * answers to copy into here's record what changed only there and to list the rest.
 */
#include "definition_merge.h"


#include <algorithm>

MergePart PartOf(FormInput input)
{
    return FormInputs[input].part;
}

std::vector<FormInput> DifferingInputs(const ObservationRecord& a, const ObservationRecord& b)
{
    std::vector<FormInput> inputs;
    for (int i = 0; i < FormInputCount; ++i)
        if (!SameInput(FormInput(i), a, b))
            inputs.push_back(FormInput(i));
    return inputs;
}

MergeResult MergeSides(const ObservationRecord& base, const ObservationRecord& there,
                       const ObservationRecord& here)
{
    MergeResult result;
    result.merged = here;
    // Each input is a group of its own, but for the rows' unit while the
    // sides' rows differ: group FormInputCount.
    const bool unit = !SameRows(there, here);
    // The unit shares index FormInputCount, one past the last input, hence the extra slot in the
    // arrays below.
    const auto groupOf = [unit](int input) {
        return unit && PartOf(FormInput(input)) == PartInstrumentUnit ? int(FormInputCount) : input;
    };
    bool changedThere[FormInputCount + 1] = {}, changedHere[FormInputCount + 1] = {};
    bool alike[FormInputCount + 1];
    std::fill(std::begin(alike), std::end(alike), true);
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        const int g = groupOf(i);
        changedThere[g] = changedThere[g] || !SameInput(input, base, there);
        changedHere[g] = changedHere[g] || !SameInput(input, base, here);
        alike[g] = alike[g] && SameInput(input, there, here);
    }
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        const int g = groupOf(i);
        if (!changedThere[g])
            continue;
        if (!changedHere[g])
            TakeInput(input, there, result.merged);
        const bool inputThere = !SameInput(input, base, there);
        if (inputThere)
            result.changedThere.push_back(input);
        // Both sides changed this group, so merged keeps here's value, which it has held since it
        // was copied from here.
        if (!changedHere[g])
            continue;
        // In the unit, the inputs that either side changed are named.
        if (inputThere || !SameInput(input, base, here))
        {
            // alike speaks for the whole group: within the unit, an input both sides changed to
            // the same value is still a conflict if another of its inputs differs.
            result.changedBoth.push_back(input);
            if (!alike[g])
                result.conflicts.push_back(input);
        }
    }
    return result;
}
