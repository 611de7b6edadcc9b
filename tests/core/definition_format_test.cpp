/*
 * Checks how a set-up record becomes the text of a file, and the rules around that step. Most
 * tests copy the long-camera example, change a few fields and look at one result: the written
 * lines from FormatDefinition, the missing values, or the detector worked out by DetectorFor.
 * ValuesOf splits the written text back into keywords and values, so a case needs to name only the
 * lines it cares about. The documented examples fix the complete text and the order of its lines.
 * The tests on the fixture rely on the code tables being built first.
 */
#include "core/texts.h"
#include "deffile/definition_format.h"
#include "deffile/definition_settings.h"
#include "form/catalogues.h"
#include "support/examples.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

namespace
{
class DefinitionFormat : public ::testing::Test
{
protected:
    void SetUp() override { BuildCodeTables(); }
};

// Keyword to value of one formatted file, checking the fixed layout on the way.
std::map<std::string, std::string> ValuesOf(const std::string& text)
{
    // A line is a keyword padded with blanks to KeywordFieldWidth, then the value up to the end of
    // the line. A line of exactly that width has an empty value. A keyword written twice would
    // leave one entry, which the count in WriterCases would reveal.
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        EXPECT_GE(line.size(), KeywordFieldWidth) << line;
        const std::string field = line.substr(0, KeywordFieldWidth);
        values[field.substr(0, field.find(' '))] = line.substr(KeywordFieldWidth);
    }
    return values;
}
} // namespace

TEST_F(DefinitionFormat, DocumentedExamplesComeOutByteForByte)
{
    for (const Example& example : Examples())
        EXPECT_EQ(FormatDefinition(example.setUp), example.file);
}

// The table's lines stand in the order of the documented
// examples, which is the order a Save writes, and each keyword is found by
// its name.
TEST_F(DefinitionFormat, TheTableOfLinesIsInTheWrittenOrder)
{
    for (const Example& example : Examples())
    {
        const std::vector<std::string_view> lines = LinesOf(example.file);
        // Must hold before the loop below, which indexes lines up to SettingCount.
        ASSERT_EQ(lines.size(), std::size_t(SettingCount));
        for (int i = 0; i < SettingCount; ++i)
            EXPECT_EQ(lines[i].substr(0, KeywordFieldWidth), KeywordField(FileSettings[i].keyword)) << i;
    }
    // Getting each line's own place back also shows that no keyword stands in the table twice,
    // since a lookup by name could return only one of the two places.
    for (int i = 0; i < SettingCount; ++i)
        EXPECT_EQ(SettingIndex(FileSettings[i].keyword), i);
    // Near misses: another case, a letter short or over, no letter at all.
    for (const char* none : {"mask", "MAS", "MASKS", "DEWARS", "", "\xc3\x89TAT", "SLOT"})
        EXPECT_EQ(SettingIndex(wxString::FromUTF8(none)), -1) << none;
}

TEST_F(DefinitionFormat, WriterCases)
{
    const struct
    {
        const char* why;
        std::function<void(ObservationRecord&)> change;
        // Only the keywords the case is about; the other lines are checked just for being there.
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"short camera writes no angle", [](ObservationRecord& s) { s.camera = "SHORT f/2"; },
         {{"CAMERA", "SHORT"}, {"GR_ANGLE", "0"}, {"GRATING", "ORVEX_600A"}}},
        {"an empty angle, as older files have it, is written empty",
         [](ObservationRecord& s) { s.gratingAngle = ""; }, {{"GR_ANGLE", ""}}},
        {"nod and shuffle appends _NS", [](ObservationRecord& s) { s.nodAndShuffle = true; },
         {{"GRATING", "ORVEX_600A_NS"}}},
        {"TALM2 spectroscopic with _NS",
         [](ObservationRecord& s) {
             // The record still has the example's long camera and its angle, but TALM2 writes
             // CAMERA empty and GR_ANGLE as 0. DEWAR follows the instrument too.
             s.instrument = "TALM2";
             s.disperser = "med Blue";
             s.nodAndShuffle = true;
         },
         {{"CAMERA", ""}, {"DEWAR", "TALM2"}, {"GRATING", "TALM_med_blue_NS"}, {"GR_ANGLE", "0"}}},
        {"TALM2 direct ignores the disperser",
         [](ObservationRecord& s) {
             s.instrument = "TALM2";
             s.mode = "DIRECT";
             // Set on purpose: in direct mode the grating is TALM_direct_grism without _NS, and
             // the order and alignment are written as 0.
             s.nodAndShuffle = true;
         },
         {{"MODE", "DIRECT"}, {"GRATING", "TALM_direct_grism"}, {"GR_ORDER", "0"},
          {"D_ALIGNROT", "0"}, {"GR_ANGLE", "0"}}},
        {"ORVEX long direct", [](ObservationRecord& s) { s.mode = "DIRECT"; },
         {{"GRATING", "ORVEX_direct"}, {"GR_ANGLE", "0"}}},
        {"ORVEX short direct",
         [](ObservationRecord& s) {
             s.mode = "DIRECT";
             s.camera = "SHORT f/2";
         },
         {{"GRATING", "ORVEX_grism_direct"}}},
        {"unknown labels give empty codes",
         [](ObservationRecord& s) {
             s.disperser = "600 line";
             // Differs from the real label only in case, and labels must match exactly. The set-up
             // is then written as one without the long camera: CAMERA is empty, the angle is 0,
             // and the disperser gets a grism code.
             s.camera = "long f/4";
             s.nodAndShuffle = true;
         },
         {{"CAMERA", ""}, {"GRATING", "ORVEX_grism_600_NS"}, {"GR_ANGLE", "0"}}},
        {"a disperser without code leaves _NS alone",
         [](ObservationRecord& s) {
             // No code is found for this label, so the suffix is added to an empty text and stands
             // alone.
             s.disperser = "Grating X";
             s.nodAndShuffle = true;
         },
         {{"GRATING", "_NS"}}},
        {"typed values are written whole",
         [](ObservationRecord& s) {
             s.mask = "deep field";
             s.year = "2026";
             s.month = "January";
             // The index counts from 0 while the file counts from 1, so January's 0 is written as
             // 1 and December's 11 as 12. Name and index are set together to keep the record
             // consistent.
             s.monthIndex = 0;
         },
         {{"MASK", "deep field"}, {"DATE", "1/2026"}}},
        {"December without leading zero",
         [](ObservationRecord& s) {
             s.month = "December";
             s.monthIndex = 11;
             s.year = "2017";
         },
         {{"DATE", "12/2017"}}},
        {"non-ASCII text is UTF-8", [](ObservationRecord& s) { s.mask = wxString::FromUTF8("d\xc3\xa9"); },
         {{"MASK", "d\xc3\xa9"}}},
    };
    for (const auto& c : cases)
    {
        // A new copy for each case, so that no change carries over to the next.
        ObservationRecord s = OrvexLongExample();
        c.change(s);
        const std::string text = FormatDefinition(s);
        const auto values = ValuesOf(text);
        // With the count of line ends below, this shows that every setting is written exactly
        // once, on a line of its own, even where its value is empty.
        EXPECT_EQ(values.size(), std::size_t(SettingCount)) << c.why;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), SettingCount) << c.why;
        for (const auto& expected : c.expected)
            EXPECT_EQ(values.at(expected.first), expected.second) << c.why << ": " << expected.first;
    }
}

// The refused save's list and the completeness check are one rule: each case
// names what is missing, by the form's names and in the form's order.
TEST_F(DefinitionFormat, MissingValuesByTheFormsNames)
{
    const struct
    {
        const char* why;
        std::function<void(ObservationRecord&)> change;
        const char* missing; // "" when the set-up is complete
    } cases[] = {
        {"the example", [](ObservationRecord&) {}, ""},
        {"no month", [](ObservationRecord& s) { s.month = ""; }, "Observation Date"},
        {"no year", [](ObservationRecord& s) { s.year = ""; }, "Observation Year"},
        {"no instrument: no camera asked for either", [](ObservationRecord& s) { s.instrument = ""; },
         "Instrument"},
        {"no mask", [](ObservationRecord& s) { s.mask = ""; }, "Mask"},
        {"no dewar offset file", [](ObservationRecord& s) { s.dewarOffsetFile = ""; },
         "Dewar Offset File"},
        {"no mode: the disperser rows are not asked for",
         [](ObservationRecord& s) {
             s.mode = "";
             // With no mode chosen it is not yet known whether these rows apply, so only the mode
             // is named although all four are empty.
             s.disperser = s.gratingOrder = s.misalignment = s.gratingAngle = "";
         },
         "Mode"},
        {"a mask of spaces is present", [](ObservationRecord& s) { s.mask = " "; }, ""},
        {"ORVEX without camera", [](ObservationRecord& s) { s.camera = ""; }, "Camera"},
        {"TALM3 without camera",
         [](ObservationRecord& s) {
             s.instrument = "TALM3";
             // The camera is asked for with ORVEX, as the case before shows; a TALM3 set-up is
             // complete without one.
             s.camera = "";
         },
         ""},
        {"the long camera's disperser is a grating", [](ObservationRecord& s) { s.disperser = ""; },
         "Grating"},
        {"every other disperser is a grism",
         [](ObservationRecord& s) {
             s.instrument = "TALM2";
             s.disperser = "";
         },
         "Grism"},
        {"spectroscopic without order", [](ObservationRecord& s) { s.gratingOrder = ""; },
         "Grating Order"},
        {"spectroscopic without misalignment", [](ObservationRecord& s) { s.misalignment = ""; },
         "Disperser Misalignment"},
        {"direct ignores the disperser fields",
         [](ObservationRecord& s) {
             // The same four fields as in the case without a mode, but direct mode has no use for
             // them, so nothing is missing.
             s.mode = "DIRECT";
             s.disperser = s.gratingOrder = s.misalignment = s.gratingAngle = "";
         },
         ""},
        {"an empty angle where the form shows it", [](ObservationRecord& s) { s.gratingAngle = ""; },
         "Grating Angle"},
        {"an empty angle on the short camera passes",
         [](ObservationRecord& s) {
             s.camera = "SHORT f/2";
             s.gratingAngle = "";
         },
         ""},
        {"angle \"blank\" on the long camera", [](ObservationRecord& s) { s.gratingAngle = "blank"; },
         "Grating Angle"},
        {"angle \"blank\" in direct mode too",
         [](ObservationRecord& s) {
             s.mode = "DIRECT";
             // Unlike an empty angle, which direct mode ignores, the word "blank" is refused on
             // the long camera in either mode. On the short camera it passes, as the next case
             // shows.
             s.gratingAngle = "blank";
         },
         "Grating Angle"},
        {"angle \"blank\" on the short camera",
         [](ObservationRecord& s) {
             s.camera = "SHORT f/2";
             s.gratingAngle = "blank";
         },
         ""},
        {"several, in the form's order",
         [](ObservationRecord& s) {
             // Cleared roughly in reverse, so the expected order can come only from the form. With
             // the camera gone the disperser is called Grism and no longer Grating, and the angle,
             // still filled in, is not named.
             s.misalignment = s.disperser = s.camera = s.mask = s.year = s.month = "";
         },
         "Observation Date, Observation Year, Mask, Camera, Grism, "
         "Disperser Misalignment"},
        {"an empty form",
         [](ObservationRecord& s) { s = ObservationRecord(); },
         "Observation Date, Observation Year, Instrument, Mask, "
         "Dewar Offset File, Mode"},
    };
    for (const auto& c : cases)
    {
        ObservationRecord s = OrvexLongExample();
        c.change(s);
        const std::string missing = c.missing;
        // The text, the yes-or-no answer and the list of inputs are checked against the same
        // expectation, so the three functions cannot drift apart unnoticed.
        EXPECT_EQ(MissingValuesText(s), missing.empty() ? wxString() : "Missing: " + missing) << c.why;
        EXPECT_EQ(HasAllValues(s), missing.empty()) << c.why;
        EXPECT_EQ(MissingInputs(s).empty(), missing.empty()) << c.why;
    }
}

// The cases sit in pairs on either side of each change of detector. The short camera goes from
// SITE to SITE2 between 8/2005 and 9/2005, and to E2V between 3/2008 and 4/2008. The long camera
// goes from SITE to Mos3 between 9/2011 and 10/2011.
TEST_F(DefinitionFormat, DetectorBoundaryMonths)
{
    const struct
    {
        const char* instrument;
        const char* camera;
        int month; // 1 to 12
        // Text, as typed in the form, so it can hold anything. A year too large for a 32-bit int
        // must still count as a late one and give Mos3.
        const char* year;
        const char* detector;
    } cases[] = {
        {"ORVEX", "SHORT f/2", 8, "2005", "SITE"},
        {"ORVEX", "SHORT f/2", 9, "2005", "SITE2"},
        {"ORVEX", "SHORT f/2", 3, "2008", "SITE2"},
        {"ORVEX", "SHORT f/2", 4, "2008", "E2V"},
        {"ORVEX", "LONG f/4", 9, "2011", "SITE"},
        {"ORVEX", "LONG f/4", 10, "2011", "Mos3"},
        {"ORVEX", "LONG f/4", 1, "2026", "Mos3"},
        {"ORVEX", "SHORT f/2", 12, "2004", "SITE"},
        {"ORVEX", "", 4, "2008", "E2V"},           // no camera: the short row
        {"ORVEX", "SHORT f/2", 4, "x2014", "SITE"}, // no leading digits: year 0
        {"ORVEX", "LONG f/4", 4, " 2014", "Mos3"},  // atoi skips leading blanks
        {"ORVEX", "LONG f/4", 4, "99999999999", "Mos3"},
        {"TALM3", "LONG f/4", 1, "2003", "TALM3"},
        {"TALM2", "", 12, "2017", "TALM2"},
        {"talm2", "", 12, "2017", ""}, // instruments compare exactly; no other's detector
        {"", "LONG f/4", 12, "2017", ""},
    };
    for (const auto& c : cases)
    {
        // Only these four fields are filled in: the detector depends on the month's index, and the
        // month's name stays empty.
        ObservationRecord s;
        s.instrument = c.instrument;
        s.camera = c.camera;
        s.monthIndex = c.month - 1;
        s.year = c.year;
        EXPECT_EQ(DetectorFor(s), c.detector)
            << c.instrument << " " << c.camera << " " << c.month << "/" << c.year;
    }
}

// One bad byte empties the whole text instead of being dropped or replaced. LeadingInteger skips
// blanks, takes a sign and stops at the first character that is no digit, so "  -12abc" gives -12;
// with no digits at the start it gives 0.
TEST(NarrowText, InvalidTextBecomesEmpty)
{
    EXPECT_EQ(FromNarrow("d\xc3\xa9"), wxString::FromUTF8("d\xc3\xa9"));
    EXPECT_EQ(FromNarrow("bad \xff byte"), "");
    EXPECT_EQ(ToNarrow(wxString::FromUTF8("d\xc3\xa9")), "d\xc3\xa9");
    EXPECT_EQ(LeadingInteger("  -12abc"), -12);
    EXPECT_EQ(LeadingInteger("abc"), 0);
}
