/*
 * Checks how the text of a definition file becomes form settings. Text goes through
 * ParseDefinition, which splits it into keywords and notes whether it was UTF-8, and then
 * OpenDefinition, which turns the result into settings on top of an earlier record and lists what
 * will not be saved. The tables of cases compare whole records, so a field set by mistake fails as
 * surely as one left out. The code tables have to be built before any text is read, which the
 * fixture does.
 */
#include "deffile/definition_check.h"
#include "deffile/definition_format.h"
#include "deffile/definition_parse.h"
#include "form/catalogues.h"
#include "support/examples.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class DefinitionParse : public ::testing::Test
{
protected:
    // Runs before each test, so no test depends on another having built the tables that turn codes
    // such as TALM_low into form names such as Low.
    void SetUp() override { BuildCodeTables(); }
};

// Returns the settings alone and drops the list of changes; a test that needs that list calls
// OpenDefinition itself. Without a second argument the text is read over an empty record.
ObservationRecord Read(const std::string& text, const ObservationRecord& before = {})
{
    return OpenDefinition(ParseDefinition(text), before).settings;
}
} // namespace

TEST_F(DefinitionParse, ExamplesReadBackToTheirSettings)
{
    for (const Example& example : Examples())
    {
        // Writer and reader are checked against each other here. A mistake they share would pass,
        // so the next check reads the fixed example text as well.
        EXPECT_EQ(Read(FormatDefinition(example.setUp)), example.setUp) << example.file;
        EXPECT_EQ(Read(example.file), example.setUp) << example.file;
    }
}

TEST_F(DefinitionParse, ReaderCases)
{
    const struct
    {
        const char* why;
        // A std::string, not a char pointer, because two cases hold a NUL and pass their length:
        // "MASK ab\0cd\n" is 11 bytes, and a plain literal would end at ab.
        std::string text;
        // A case sets just the fields its text should fill; an empty function means that the text
        // changes nothing.
        std::function<void(ObservationRecord&)> expected; // applied to empty settings
    } cases[] = {
        {"DATE 3/2014", "DATE 3/2014\n",
         [](ObservationRecord& s) {
             s.month = "March";
             // The index counts from zero while the file counts from one: 3 in the file gives 2
             // here.
             s.monthIndex = 2;
             s.year = "2014";
         }},
        {"DATE 12/2017", "DATE 12/2017",
         [](ObservationRecord& s) {
             s.month = "December";
             s.monthIndex = 11;
             s.year = "2017";
         }},
        {"leading zero", "DATE 03/2014",
         [](ObservationRecord& s) {
             s.month = "March";
             s.monthIndex = 2;
             s.year = "2014";
         }},
        {"no slash gives no year", "DATE 7\n",
         [](ObservationRecord& s) {
             // The month is taken even when the slash is missing; the year then stays empty.
             s.month = "July";
             s.monthIndex = 6;
         }},
        {"month 13 stays empty, index kept", "DATE 13/2015\n",
         [](ObservationRecord& s) { s.year = "2015"; }},
        {"month 0", "DATE 0/2015\n", [](ObservationRecord& s) { s.year = "2015"; }},
        {"negative month", "DATE -3/2015\n", [](ObservationRecord& s) { s.year = "2015"; }},
        {"no digits", "DATE x/2015\n", [](ObservationRecord& s) { s.year = "2015"; }},
        {"later DATE wins", "DATE 3/2014\nDATE 4/2015\n",
         [](ObservationRecord& s) {
             s.month = "April";
             s.monthIndex = 3;
             s.year = "2015";
         }},
        {"MODE SPEC without instrument", "MODE SPEC\nGRATING TALM_low\nGR_ORDER 2\n",
         [](ObservationRecord& s) {
             s.mode = "SPECTROSCOPIC";
             s.disperser = "Low";
             // Disperser and order depend on the mode, not on an instrument being named.
             s.gratingOrder = "2";
         }},
        {"MODE SPECTROSCOPIC is not a code",
         "MODE SPECTROSCOPIC\nGRATING TALM_low\nGR_ORDER 2\nD_ALIGNROT 1\n",
         [](ObservationRecord&) {}},
        {"camera only for ORVEX", "INSTRUMENT TALM3\nCAMERA LONG\n",
         [](ObservationRecord& s) { s.instrument = "TALM3"; }},
        {"ORVEX long with _NS and angle",
         "INSTRUMENT ORVEX\nCAMERA LONG\nMODE SPEC\nGRATING ORVEX_600A_NS\nGR_ANGLE 12.5\n",
         [](ObservationRecord& s) {
             s.instrument = "ORVEX";
             s.camera = "LONG f/4";
             s.mode = "SPECTROSCOPIC";
             s.disperser = "600 Line";
             // The _NS ending is split from the grating code: it sets this flag, and ORVEX_600A
             // alone names the disperser.
             s.nodAndShuffle = true;
             s.gratingAngle = "12.5";
         }},
        {"short camera ignores the angle",
         "INSTRUMENT ORVEX\nCAMERA SHORT\nMODE SPEC\nGR_ANGLE 12.5\n",
         [](ObservationRecord& s) {
             s.instrument = "ORVEX";
             s.camera = "SHORT f/2";
             s.mode = "SPECTROSCOPIC";
         }},
        {"direct mode ignores the disperser lines",
         "INSTRUMENT TALM2\nMODE DIRECT\nGRATING TALM_low_NS\nGR_ORDER 0\n",
         [](ObservationRecord& s) {
             s.instrument = "TALM2";
             // Disperser, order and the _NS flag all stay at their defaults, though the file has
             // lines for them.
             s.mode = "DIRECT";
         }},
        {"code missing from the table", "MODE SPEC\nGRATING ORVEX_direct\n",
         [](ObservationRecord& s) { s.mode = "SPECTROSCOPIC"; }},
        {"CR LF line ends", "INSTRUMENT TALM2\r\nMASK m1\r\nDATE 5/2010\r\n",
         [](ObservationRecord& s) {
             s.instrument = "TALM2";
             s.mask = "m1";
             s.month = "May";
             s.monthIndex = 4;
             s.year = "2010";
         }},
        {"inner white space is kept, outer dropped", "  MASK \t deep  field \t\r\n",
         [](ObservationRecord& s) { s.mask = "deep  field"; }},
        {"repeated keyword: later wins", "MASK a\nMASK b\n",
         [](ObservationRecord& s) { s.mask = "b"; }},
        {"keyword without value is empty", "MASK a\nMASK\n", [](ObservationRecord&) {}},
        {"letter case matters", "mask a\nInstrument TALM2\n", [](ObservationRecord&) {}},
        {"blank lines and no final LF", "\n\n   \nDEWOFF off.txt",
         [](ObservationRecord& s) { s.dewarOffsetFile = "off.txt"; }},
        {"text that is not UTF-8 is read as Latin-1", "MASK d\xe9""ep field\nDEWOFF d\xc3\xa9\n",
         [](ObservationRecord& s) {
             // The literal is split after \xa9 because a hex escape takes every hex digit that
             // follows, and the e of "ep" is one.
             s.mask = wxString::FromUTF8("d\xc3\xa9""ep field");
             s.dewarOffsetFile = wxString::FromUTF8("d\xc3\xa9");
         }},
        {"Latin-1 value by value: a UTF-8 one stays UTF-8",
         "MASK \xc3\xa9\xff\nDEWOFF \xc3\xa9\n",
         [](ObservationRecord& s) {
             // The byte ff makes the whole value invalid UTF-8, so each byte becomes a character
             // of its own: c3, a9 and ff give three. The same c3 a9 without ff, in DEWOFF, is one
             // character.
             s.mask = wxString::FromUTF8("\xc3\x83\xc2\xa9\xc3\xbf");
             s.dewarOffsetFile = wxString::FromUTF8("\xc3\xa9");
         }},
        {"NUL ends a value", std::string("MASK ab\0cd\n", 11),
         [](ObservationRecord& s) { s.mask = "ab"; }},
        // Found by fuzzing: a blank before a NUL must not stay in the value,
        // or the next save writes a value that reads back differently.
        {"blank before NUL", std::string("DEWOFF off.txt\f\0PEC\r\n", 21),
         [](ObservationRecord& s) { s.dewarOffsetFile = "off.txt"; }},
        {"empty file", "", [](ObservationRecord&) {}},
    };
    for (const auto& c : cases)
    {
        // Starts from defaults, so a month of 13, 0, -3 or x must leave both the month name and
        // the index untouched while the year is still read.
        ObservationRecord expected;
        c.expected(expected);
        EXPECT_EQ(Read(c.text), expected) << c.why;
    }
}

TEST_F(DefinitionParse, TellsWhetherAllTextWasUtf8)
{
    const struct
    {
        const char* text;
        // One flag for the whole text, though decoding is decided value by value. The refused
        // sequences sit just outside the legal ranges: f4 90 80 80 would be U+110000, and ed a0 80
        // would be U+D800.
        bool notUtf8;
    } cases[] = {
        {"MASK deep\n", false},
        {"MASK d\xc3\xa9\n", false},
        {"MASK d\xe9\n", true},
        {"FOO \xff\n", true},             // even in a line nothing reads
        {"MASK \xc0\xaf\n", true},       // an overlong "/"
        {"MASK \xed\xa0\x80\n", true},  // a surrogate
        {"MASK \xf4\x90\x80\x80\n", true}, // past U+10FFFF
        {"MASK \xf0\x9f\x94\xad\n", false}, // U+1F52D
        {"MASK \xe2\x82\n", true},       // cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDefinition(c.text).notUtf8, c.notUtf8) << c.text;
}

TEST_F(DefinitionParse, KeywordsAreKeptExceptDate)
{
    const ParsedDefinition parsed =
        ParseDefinition("DATE 1/2003\nDEWAR SITE\nFOO bar baz\nFOO qux\nLONE\n");
    // The later FOO replaces the whole earlier value, and LONE is kept with an empty value, so it
    // can be told from a keyword that is absent.
    const StringTable expected = {{"DEWAR", "SITE"}, {"FOO", "qux"}, {"LONE", ""}};
    EXPECT_EQ(parsed.keywords, expected);
}

TEST_F(DefinitionParse, ReadingReplacesEverythingButPathAndMonthIndex)
{
    ObservationRecord before = OrvexLongExample();
    before.currentPath = "/data/a.zelset";
    // With no DATE line the index stays 7 while the month name is cleared, so the two need not
    // agree after a read.
    before.monthIndex = 7;
    ObservationRecord expected;
    expected.currentPath = "/data/a.zelset";
    expected.monthIndex = 7;
    expected.instrument = "TALM2";
    EXPECT_EQ(Read("INSTRUMENT TALM2\n", before), expected);
}

// A line that is no setting is named by what it holds, shortened and with
// nothing in it that acts on a terminal, breaks a line or hides.
TEST_F(DefinitionParse, ALineIsNamedByAnExcerptOfWhatItHolds)
{
    // The ellipsis U+2026 as its three UTF-8 bytes. It comes on top of the forty characters kept,
    // so a cut excerpt has forty-one.
    const std::string e = "\xe2\x80\xa6";
    const struct
    {
        const char* why;
        std::string line, excerpt;
    } cases[] = {
        {"a word and its value", "OBSERVER Smith", "OBSERVER Smith"},
        {"blanks around it and a CR", "  \tOBSERVER  Smith \r", "OBSERVER  Smith"},
        {"forty characters are shown whole", std::string(40, 'a'), std::string(40, 'a')},
        {"longer is cut with an ellipsis", std::string(41, 'a'), std::string(40, 'a') + e},
        {"a very long line", std::string(100000, 'b'), std::string(40, 'b') + e},
        {"cut between characters, not bytes", Replaced(std::string(300, '.'), ".", "\xc3\xa9"),
         Replaced(std::string(40, '.'), ".", "\xc3\xa9") + e},
        {"Latin-1 is read as values are", "NOTE d\xe9j\xe0", "NOTE d\xc3\xa9j\xc3\xa0"},
        {"controls, DEL and NUL are escaped", std::string("a\x1b[31m\x7f\0b", 9), "a\\x1b[31m\\x7f\\x00b"},
        {"a tab stays a tab", "EXPTIME\t  1200", "EXPTIME\t  1200"},
        {"C1 controls and separators", "a\xc2\x9b\xe2\x80\xa8z", "a\\u009b\\u2028z"},
        {"marks that hide or turn the text", "a\xe2\x80\xae\xe2\x80\x8b\xef\xbb\xbfz",
         "a\\u202e\\u200b\\ufeffz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(LineExcerpt(c.line).utf8_str()), c.excerpt) << c.why;

    const std::string orvex = OrvexLongFile;
    // CAMERA opens the fifth line of the example, so the foreign line put in front of it takes
    // number 5, counted from one. If CAMERA were missing, substr would throw.
    const std::size_t fifth = orvex.find("CAMERA");
    const OpenedDefinition opened = OpenDefinition(
        ParseDefinition(orvex.substr(0, fifth) + "OBSERVER Smith\n" + orvex.substr(fifth)),
        ObservationRecord());
    // The whole text is compared, so the example's own lines must report no change.
    EXPECT_EQ(ChangesText(opened.changes), "line 5: 'OBSERVER Smith' is not a zelset setting; it will not be saved");
}
