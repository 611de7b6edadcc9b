// Three sides of a set-up merged: the rows are one unit only where the two
// sides show different rows; otherwise each input is merged on its own.
#include "deffile/definition_merge.h"
#include "support/examples.h"

#include <gtest/gtest.h>

// Both sides start as copies of one base and each changes a single field, so every conflict comes
// from those two edits alone.
TEST(MergeSides, RowsAreOneUnitOnlyWhereTheSidesRowsDiffer)
{
    const ObservationRecord base = OrvexLongExample();
    const struct
    {
        const char* what;
        // A pointer to member picks the field this side changes, so one loop can edit a different
        // field in each case.
        wxString ObservationRecord::*there;
        const char* thereValue;
        wxString ObservationRecord::*here;
        const char* hereValue;
        const char* angle, *order, *mode; // merged
        // Where both sides clash the value from here wins: 30 there and 40 here give 40 and list
        // the angle. In the last case IMAGING there is dropped with its row, and both edited
        // inputs are listed.
        std::vector<FormInput> conflicts;
    } cases[] = {
        {"same rows, other inputs", &ObservationRecord::gratingAngle, "30", &ObservationRecord::gratingOrder,
         "2", "30", "2", "SPECTROSCOPIC", {}},
        {"same rows, one input", &ObservationRecord::gratingAngle, "30", &ObservationRecord::gratingAngle,
         "40", "40", "1", "SPECTROSCOPIC", {InputGratingAngle}},
        {"other rows there", &ObservationRecord::mode, "IMAGING", &ObservationRecord::gratingOrder, "2",
         "12.5", "2", "SPECTROSCOPIC", {InputMode, InputGratingOrder}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObservationRecord there = base, here = base;
        there.*c.there = c.thereValue;
        here.*c.here = c.hereValue;
        const MergeResult result = MergeSides(base, there, here);
        EXPECT_EQ(result.merged.gratingAngle, c.angle);
        EXPECT_EQ(result.merged.gratingOrder, c.order);
        EXPECT_EQ(result.merged.mode, c.mode);
        // The vectors are compared in order, so InputMode must come before InputGratingOrder.
        EXPECT_EQ(result.conflicts, c.conflicts);
    }
}
