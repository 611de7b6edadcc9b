/*
 * Tests the form's shared choice lists and the two code tables: their sizes, some of their
 * entries, and lookups from label to code and back. BuildCodeTables fills these globals, so the
 * tests that read the tables or the years call it first and do not depend on which test ran
 * before. The year test shortens the year list for a moment and builds it again before it ends.
 */
#include "form/catalogues.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(Catalogues, ListsHaveTheirEntriesInOrder)
{
    EXPECT_EQ(MonthNames.count, 12);
    EXPECT_EQ(MonthNames.entries[0], "January");
    EXPECT_EQ(MonthNames.entries[11], "December");
    EXPECT_EQ(InstrumentChoices.count, 3);
    EXPECT_EQ(ModeChoices.count, 2);
    EXPECT_EQ(CameraChoices.entries[0], "SHORT f/2");
    EXPECT_EQ(GratingChoices.count, 5);
    EXPECT_EQ(GrismChoices.count, 5);
    EXPECT_EQ(Talm2Dispersers.count, 5);
    EXPECT_EQ(Talm3Dispersers.count, 8);
    EXPECT_EQ(Talm3Dispersers.entries[5], "VPH blue");
}

// Set-ups are made for the coming nights: the list runs through next year.
TEST(Catalogues, YearsRunFrom2003ThroughNextYear)
{
    BuildCodeTables();
    const std::time_t now = std::time(nullptr);
    const int nextYear = std::gmtime(&now)->tm_year + 1900 + 1;
    // Both ends count: with 2025 as next year the list has 2025 - 2003 + 1 = 23 entries. ASSERT
    // stops on a mismatch, before the count serves as an index.
    ASSERT_EQ(YearChoices.count, nextYear - 2003 + 1);
    EXPECT_EQ(YearChoices.entries[0], "2003");
    EXPECT_EQ(YearChoices.entries[2017 - 2003], "2017");
    EXPECT_EQ(YearChoices.entries[YearChoices.count - 1], wxString::Format("%d", nextYear));

    BuildYearChoices(2004);
    ASSERT_EQ(YearChoices.count, 2);
    EXPECT_EQ(YearChoices.entries[1], "2004");
    // Without this the list ending in 2004 would stay for later tests in the same run.
    BuildCodeTables();
}

TEST(Catalogues, CodeTablesAreInversesAndRebuildingChangesNothing)
{
    BuildCodeTables();
    const StringTable codes = CodeToLabel, labels = LabelToCode;
    BuildCodeTables();
    EXPECT_EQ(CodeToLabel, codes);
    EXPECT_EQ(LabelToCode, labels);
    // Equal sizes and the loop below prove the inverse: if two codes shared a label, LabelToCode
    // could return only one of them and the other would fail.
    EXPECT_EQ(CodeToLabel.size(), 27u);
    EXPECT_EQ(LabelToCode.size(), 27u);
    EXPECT_TRUE(FileKeywords.empty());
    for (const auto& pair : CodeToLabel)
        EXPECT_EQ(LookUp(LabelToCode, pair.second), pair.first);

    // Every label the drop-downs offer for a coded field has a code.
    for (const ChoiceList* list : {&ModeChoices, &CameraChoices, &GratingChoices,
                                   &GrismChoices, &Talm2Dispersers, &Talm3Dispersers})
        for (int i = 0; i < list->count; ++i)
            EXPECT_FALSE(LookUp(LabelToCode, list->entries[i]).empty()) << list->entries[i];
}

// Some labels differ in letter case alone yet have different codes, such as "Low" and "low", so a
// lookup that ignored case would mix them up.
TEST(Catalogues, LookUpsAreExactAndGiveEmptyForMissingKeys)
{
    BuildCodeTables();
    const struct
    {
        const StringTable& table;
        const char* key;
        const char* expected;
    } cases[] = {
        {LabelToCode, "150 Line", "ORVEX_150A"},
        {LabelToCode, "150 line", "ORVEX_grism_150"},
        {LabelToCode, "Low", "TALM_low"},
        {LabelToCode, "low", "TALM3_low"},
        {LabelToCode, "SPECTROSCOPIC", "SPEC"},
        {LabelToCode, "DIRECT", "DIRECT"},
        {LabelToCode, "MOE", "MOE"},
        {LabelToCode, "VPH red", "TALM3_VPHred"},
        {LabelToCode, "VPH blue", "TALM3_VPHblue"},
        {CodeToLabel, "SPEC", "SPECTROSCOPIC"},
        {LabelToCode, "LONG", ""},       // a code, not a label
        {LabelToCode, "long f/4", ""},   // letter case differs
        {LabelToCode, "", ""},
        {CodeToLabel, "TALM_direct_grism", ""},
        {CodeToLabel, "ORVEX_direct", ""},
        {CodeToLabel, "ORVEX_grism_direct", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LookUp(c.table, c.key), c.expected) << c.key;
}
