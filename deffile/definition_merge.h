// Three sides of one set-up: the base (what a window last read from or
// wrote to its file), there (what the file holds now) and here (what the
// form shows). Each side's changes are found against the base, part by part,
// so that both sides' work can be kept.
#ifndef ZELVANE_DEFFILE_DEFINITION_MERGE_H
#define ZELVANE_DEFFILE_DEFINITION_MERGE_H

#include "form/form_inputs.h"
#include "form/observation_settings.h"

#include <string>
#include <vector>

// The part an input belongs to (MergePart, in form_inputs.h).
MergePart PartOf(FormInput input);

// The inputs that do not hold the same, in the form's order.
std::vector<FormInput> DifferingInputs(const ObservationRecord& a, const ObservationRecord& b);

struct MergeResult
{
    // What a merge makes: each part (or input) changed only there taken
    // from there, every other kept from here.
    ObservationRecord merged;
    // Inputs whose value there differs from the base, in the form's order;
    // for the unit, only those of its inputs that differ.
    std::vector<FormInput> changedThere;
    // Inputs of parts changed in both places to different values; here's
    // value is kept for these.
    std::vector<FormInput> conflicts;
    // Inputs of parts changed in both places, alike or not.
    std::vector<FormInput> changedBoth;
};

// here keeps its path.
MergeResult MergeSides(const ObservationRecord& base, const ObservationRecord& there,
                       const ObservationRecord& here);

#endif
