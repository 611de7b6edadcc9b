/*
 * Compares the catalogue of instruments, cameras and dispersers, and the drop-down lists and code
 * maps derived from it, with values written out here. Lists and names are reached through an
 * instrument's label and a camera's label, while codes and labels are turned into each other by
 * LookUp on two tables. Those tables and YearChoices are shared globals filled by BuildCodeTables,
 * so a test that reads them builds them first. The test that shortens the year list builds it
 * again before it ends, since other tests in the process see the same list.
 */
#include "form/catalogues.h"
#include "support/examples.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

TEST(Catalogues, ListsHaveTheirEntriesInOrder)
{
    EXPECT_EQ(MonthNames.count, 12);
    EXPECT_EQ(MonthNames.entries[0], "January");
    EXPECT_EQ(MonthNames.entries[11], "December");
    EXPECT_EQ(InstrumentChoices.count, int(Instruments.size()));
    EXPECT_EQ(ModeChoices.count, 2);
    EXPECT_EQ(CameraChoices("ORVEX").entries[0], "SHORT f/2");
    EXPECT_EQ(DisperserChoices("ORVEX", "LONG f/4").count, 5);
    // Both of ORVEX's cameras have five dispersers, so a count cannot tell whether the right
    // camera's list came back; the entries are compared in the next test.
    EXPECT_EQ(DisperserChoices("ORVEX", "SHORT f/2").count, 5);
    EXPECT_EQ(DisperserChoices("TALM2", "").count, 5);
    EXPECT_EQ(DisperserChoices("TALM3", "").count, 8);
    EXPECT_EQ(DisperserChoices("TALM3", "").entries[5], "VPH blue");
}

// Each instrument's lists, straight from the table, in the drop-downs' order.
TEST(Catalogues, EveryInstrumentOffersItsOwnLists)
{
    // ORVEX with an empty camera is expected to get what SHORT f/2 gets: its grisms, their name
    // and its direct grating. The two cameras' labels differ in letter case, "150 line" against
    // "150 Line", and the difference must stay, because a label alone is the key to its code.
    const struct
    {
        const char* instrument;
        const char* camera;
        std::vector<const char*> cameras;
        std::vector<const char*> dispersers;
        const char* dispersersName;
        bool gratingWithAngle;
        const char* directGrating;
    } cases[] = {
        {"TALM2", "", {}, {"Low", "med Blue", "med Red", "high Blue", "high Red"},
         "TALM2's grisms", false, "TALM_direct_grism"},
        {"TALM3", "", {},
         {"low", "med blue", "med red", "high blue", "high red", "VPH blue", "VPH red", "VPH all"},
         "TALM3's grisms", false, "TALM_direct_grism"},
        {"ORVEX", "SHORT f/2", {"SHORT f/2", "LONG f/4"},
         {"150 line", "200 line", "300 line", "300 line red", "600 line"}, "ORVEX's grisms", false,
         "ORVEX_grism_direct"},
        {"ORVEX", "", {"SHORT f/2", "LONG f/4"},
         {"150 line", "200 line", "300 line", "300 line red", "600 line"}, "ORVEX's grisms", false,
         "ORVEX_grism_direct"},
        {"ORVEX", "LONG f/4", {"SHORT f/2", "LONG f/4"},
         {"150 Line", "300 Line", "600 Line", "1200 Line", "MOE"}, "ORVEX's gratings", true,
         "ORVEX_direct"},
    };
    // Every instrument of the table has its case.
    for (const InstrumentInfo& instrument : Instruments)
        EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                                [&](const auto& c) { return instrument.label == std::string(c.instrument); }))
            << instrument.label;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.instrument) + " / " + c.camera);
        const ChoiceList& cameras = CameraChoices(c.instrument);
        // Stops the test on a wrong count, as the loop below indexes both lists by this one count
        // and would read past the end of the shorter.
        ASSERT_EQ(cameras.count, int(c.cameras.size()));
        for (int i = 0; i < cameras.count; ++i)
            EXPECT_EQ(cameras.entries[i], c.cameras[i]);
        const ChoiceList& dispersers = DisperserChoices(c.instrument, c.camera);
        ASSERT_EQ(dispersers.count, int(c.dispersers.size()));
        for (int i = 0; i < dispersers.count; ++i)
            EXPECT_EQ(dispersers.entries[i], c.dispersers[i]);
        EXPECT_STREQ(DisperserChoicesName(c.instrument, c.camera), c.dispersersName);
        // An instrument without a camera list still has a camera record, found under the empty
        // label; it carries the dispersers and the direct grating. That is why this pointer must
        // not be null even where the list above has no entries.
        const CameraInfo* camera = FindCamera(c.instrument, c.camera);
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->gratingWithAngle, c.gratingWithAngle);
        EXPECT_STREQ(camera->directGrating, c.directGrating);
        EXPECT_EQ(FindInstrument(c.instrument)->HasCamera(), !c.cameras.empty());
    }
    // The macro is spliced into string literals of expected messages, so it has to agree with the
    // name the form uses.
    EXPECT_STREQ(InstrumentsName, INSTRUMENTS_SAID);
    EXPECT_STREQ(FindInstrument("ORVEX")->camerasName, "ORVEX's cameras");
    for (int i = 0; i < InstrumentChoices.count; ++i)
        EXPECT_EQ(InstrumentChoices.entries[i], Instruments[i].label);
}

// The dates each camera's detector was swapped on, compared in single
// precision; the last is in use still.
TEST(Catalogues, EachCameraHasItsDetectorSwaps)
{
    const struct
    {
        const char* instrument;
        const char* camera;
        std::vector<std::pair<float, const char*>> swaps;
    } cases[] = {
        {"TALM2", "", {{StillInUse, "TALM2"}}},
        {"TALM3", "", {{StillInUse, "TALM3"}}},
        {"ORVEX", "SHORT f/2", {{2005.667f, "SITE"}, {2008.333f, "SITE2"}, {StillInUse, "E2V"}}},
        {"ORVEX", "", {{2005.667f, "SITE"}, {2008.333f, "SITE2"}, {StillInUse, "E2V"}}},
        {"ORVEX", "LONG f/4", {{2011.833f, "SITE"}, {StillInUse, "Mos3"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.instrument) + " / " + c.camera);
        const CameraInfo* camera = FindCamera(c.instrument, c.camera);
        ASSERT_NE(camera, nullptr);
        // A missing or additional swap ends the test here, before the loop indexes the detectors
        // by the expected list's size.
        ASSERT_EQ(camera->detectors.size(), c.swaps.size());
        for (std::size_t i = 0; i < c.swaps.size(); ++i)
        {
            // The comparison is exact, with no tolerance, so the f on the expected literals
            // matters: 2005.667 as a double is not the same number as 2005.667f.
            EXPECT_EQ(camera->detectors[i].until, c.swaps[i].first);
            EXPECT_STREQ(camera->detectors[i].detector, c.swaps[i].second);
        }
    }
}

// None is another's: an instrument the table does not hold offers nothing
// and takes no camera. Before one is chosen, the form offers TALM2's
// dispersers, named so.
TEST(Catalogues, AnInstrumentNotInTheTableHasNoLists)
{
    // Near misses are refused too: "talm2" differs in letter case alone and "ORVEX " by one
    // trailing blank.
    for (const char* instrument : {"", "talm2", "TALM9", "ORVEX "})
    {
        SCOPED_TRACE(instrument);
        EXPECT_EQ(FindInstrument(instrument), nullptr);
        EXPECT_EQ(FindCamera(instrument, "LONG f/4"), nullptr);
        EXPECT_EQ(CameraChoices(instrument).count, 0);
        // The empty label has no record, cameras or camera list either, but it does get
        // dispersers, so it leaves the loop here and is checked below.
        if (*instrument == '\0')
            continue;
        EXPECT_EQ(DisperserChoices(instrument, "").count, 0);
        EXPECT_EQ(DisperserChoices(instrument, "LONG f/4").count, 0);
        EXPECT_EQ(DisperserChoicesName(instrument, ""), nullptr);
    }
    // Compares addresses: the very list of TALM2 is handed out, not an equal one, and the camera
    // given is ignored while no instrument is chosen.
    EXPECT_EQ(&DisperserChoices("", "LONG f/4"), &DisperserChoices("TALM2", ""));
    EXPECT_STREQ(DisperserChoicesName("", ""), "TALM2's grisms");
}

// Set-ups are made for the coming nights: the list runs through next year.
TEST(Catalogues, YearsRunFrom2003ThroughNextYear)
{
    BuildCodeTables();
    const std::time_t now = std::time(nullptr);
    // tm_year counts from 1900. In 2014 it is 114, so nextYear is 2015 and the list holds 2015 -
    // 2003 + 1 = 13 entries.
    const int nextYear = std::gmtime(&now)->tm_year + 1900 + 1;
    ASSERT_EQ(YearChoices.count, nextYear - 2003 + 1);
    EXPECT_EQ(YearChoices.entries[0], "2003");
    EXPECT_EQ(YearChoices.entries[2017 - 2003], "2017");
    EXPECT_EQ(YearChoices.entries[YearChoices.count - 1], wxString::Format("%d", nextYear));

    // The argument is the last year listed, not a count. The old entries have to go, or the count
    // would not be 2.
    BuildYearChoices(2004);
    ASSERT_EQ(YearChoices.count, 2);
    EXPECT_EQ(YearChoices.entries[1], "2004");
    BuildCodeTables();
}

TEST(Catalogues, CodeTablesAreInversesAndRebuildingChangesNothing)
{
    BuildCodeTables();
    // Copies, so that the second build cannot change what it is compared with.
    const StringTable codes = CodeToLabel, labels = LabelToCode;
    BuildCodeTables();
    EXPECT_EQ(CodeToLabel, codes);
    EXPECT_EQ(LabelToCode, labels);
    // No two choices share a code or a label: the modes, the cameras of
    // the instruments that have them, and every camera's dispersers.
    std::size_t choices = std::size_t(ModeChoices.count);
    // With the lists expected above and one camera record for each TALM, this counts 2 modes, 5
    // dispersers for TALM2, 8 for TALM3 and 1 + 5 for each of ORVEX's two cameras, 27 in all. The
    // nameless camera of a TALM is not counted, as it has no code.
    for (const InstrumentInfo& instrument : Instruments)
        for (const CameraInfo& camera : instrument.cameras)
            choices += (instrument.HasCamera() ? 1 : 0) + camera.dispersers.size();
    // A repeated key would fall onto the entry already there and leave the table smaller than the
    // number of choices, so equal sizes show that codes and labels are each unique.
    EXPECT_EQ(CodeToLabel.size(), choices);
    EXPECT_EQ(LabelToCode.size(), choices);
    EXPECT_TRUE(FileKeywords.empty());
    // One direction is enough, because the two tables were just found to be the same size.
    for (const auto& pair : CodeToLabel)
        EXPECT_EQ(LookUp(LabelToCode, pair.second), pair.first);

    // Every label the drop-downs offer for a coded field has a code.
    std::vector<const ChoiceList*> lists = {&ModeChoices};
    for (const InstrumentInfo& instrument : Instruments)
    {
        lists.push_back(&CameraChoices(instrument.label));
        for (const CameraInfo& camera : instrument.cameras)
            lists.push_back(&DisperserChoices(instrument.label, camera.camera.label));
    }
    for (const ChoiceList* list : lists)
        for (int i = 0; i < list->count; ++i)
            EXPECT_FALSE(LookUp(LabelToCode, list->entries[i]).empty()) << list->entries[i];

    // Each code the table gives reads back as its label, and its label as it.
    for (const InstrumentInfo& instrument : Instruments)
        for (const CameraInfo& camera : instrument.cameras)
        {
            // A copy, as the camera's own choice is added to it and the catalogue must stay as it
            // is.
            std::vector<CodedChoice> coded = camera.dispersers;
            if (instrument.HasCamera())
                coded.push_back(camera.camera);
            for (const CodedChoice& choice : coded)
            {
                EXPECT_EQ(LookUp(CodeToLabel, choice.code), choice.label) << choice.code;
                EXPECT_EQ(LookUp(LabelToCode, choice.label), choice.code) << choice.label;
            }
        }
}

// The last three rows are the codes written for direct mode. No drop-down offers them, so they
// have no label. "DIRECT" is both a code and a label, while "LONG" is a code only and is not found
// among the labels.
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
