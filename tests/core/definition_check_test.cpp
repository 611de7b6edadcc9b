/*
 * Feeds definition texts and files to the checker and compares its whole report, flattened to one
 * string, so that a problem's line, severity, wording, kind and place in the order are all tested
 * at once. The same edited texts then go through OpenDefinition and SaveWouldChange, which must
 * describe the changes in the checker's words. The warning shown after a read and the text and
 * JSON reports are tested with problems made by hand, so those tests need neither a definition nor
 * the code tables.
 */
#include "check/check_report.h"
#include "deffile/definition_check.h"
#include "carefulwrite/write_steps.h"
#include "deffile/definition_files.h"
#include "core/own_backups.h"
#include "form/catalogues.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

namespace
{
// The checker's lines for the file f, joined by " | ".
std::string Joined(const std::vector<FileProblem>& problems)
{
    // For example "f:1: a\nf:2: b\n" becomes "f:1: a | f:2: b"; the separator is put before each
    // line but the first.
    std::string report = TextReport("f", problems), joined;
    for (std::size_t begin = 0; begin < report.size();)
    {
        // Each line of the report, the last included, has to end with LF, as TextReport's do.
        // Without one, find gives npos, and npos + 1 is 0, the start of the report again.
        const std::size_t end = report.find('\n', begin);
        joined += (joined.empty() ? "" : " | ") + report.substr(begin, end - begin);
        begin = end + 1;
    }
    return joined;
}

// Fills the code tables before each test of the fixture, because reading a definition turns codes
// such as LONG into labels through them. With empty tables, codes that are fine would be reported
// as unknown.
class DefinitionCheck : public ::testing::Test
{
protected:
    void SetUp() override { BuildCodeTables(); }
};
} // namespace

// "f: ok" stands only for a report with no problem at all, so the examples must also be laid out
// exactly as zelvane writes them; even a layout note would fail here.
TEST_F(DefinitionCheck, EveryExampleChecksClean)
{
    for (const Example& example : Examples())
        EXPECT_EQ(Joined(CheckDefinitionText(example.file)), "f: ok") << example.file;
}

TEST_F(DefinitionCheck, EveryProblemOfAStoredFileIsNamedWithItsLine)
{
    const std::string orvex = OrvexLongFile;
    const std::string talm3 = Talm3DirectFile;
    std::string nulInMask = orvex;
    // Puts the byte between "test" and "mask", so the value reads as 'test' up to the NUL. The
    // form of insert with a count and a character is needed, as a C string "\0" has length zero
    // and would insert nothing.
    nulInMask.insert(nulInMask.find("testmask") + 4, 1, '\0');
    // One bad value can bring others down with it. CAMERA 'WIDE' is left empty, and ORVEX without
    // a camera is offered the short camera's grisms, so ORVEX_600A, a grating of the long one, is
    // refused as well and the last line says Grism, not Grating. The detector is not compared
    // while the camera is unknown, as it follows from instrument, camera and date.
    const struct
    {
        // Printed when the row fails, since the texts themselves differ by little and are hard to
        // tell apart.
        const char* why;
        // With given "" keeps the keyword and empties its value; given nullptr it drops the line,
        // which is how a line is moved to the end. "d\xe9""ep" is split because a hex escape takes
        // in every hex digit after it, and the e would be one. The image bytes are given with
        // their length, 16, as the literal would otherwise end at its first NUL.
        std::string text;
        const char* lines; // the checker's lines, " | " between them
    } cases[] = {
        {"Latin-1 text", With(orvex, "MASK", "d\xe9""ep field"),
         "f:2: warning: MASK is not UTF-8; it will be saved as UTF-8 [not-utf8]"},
        {"a NUL byte inside a value", nulInMask,
         "f:2: warning: MASK has a NUL byte after 'test'; what follows it will not be saved [nul-byte]"},
        {"a mode that is not a code", With(orvex, "MODE", "SPECTROSCOPIC"),
         "f:6: error: MODE 'SPECTROSCOPIC' is not a known code; left empty [unknown-code] | f:1: error: Missing: Mode [missing]"},
        {"a code that is no mode", With(orvex, "MODE", "LONG"),
         "f:6: error: MODE 'LONG' is not one of the modes; left empty [not-a-choice] | f:1: error: Missing: Mode [missing]"},
        {"an ORVEX camera that is not a code", With(orvex, "CAMERA", "WIDE"),
         "f:5: error: CAMERA 'WIDE' is not a known code; left empty [unknown-code] | "
         "f:8: error: GRATING 'ORVEX_600A' is not one of ORVEX's grisms; left empty [not-a-choice] | "
         "f:1: error: Missing: Camera, Grism [missing]"},
        {"a TALM camera is no code at all", With(talm3, "CAMERA", "LONG"),
         "f:5: warning: CAMERA 'LONG' will be saved empty [changed]"},
        {"an instrument that is not one of the three", With(talm3, "INSTRUMENT", "TALM4"),
         "f:1: error: INSTRUMENT 'TALM4' is not one of " INSTRUMENTS_SAID "; left empty [not-a-choice] | "
         "f:1: error: Missing: Instrument [missing]"},
        {"a grating code that is not known", With(orvex, "GRATING", "ORVEX_999A_NS"),
         "f:8: error: GRATING 'ORVEX_999A_NS' is not a known code; left empty [unknown-code] | f:1: error: Missing: Grating [missing]"},
        {"a TALM2 grism on ORVEX's long camera", With(orvex, "GRATING", "TALM_low"),
         "f:8: error: GRATING 'TALM_low' is not one of ORVEX's gratings; left empty [not-a-choice] | "
         "f:1: error: Missing: Grating [missing]"},
        {"a grating on the short camera", With(OrvexShortFile, "GRATING", "ORVEX_600A"),
         "f:8: error: GRATING 'ORVEX_600A' is not one of ORVEX's grisms; left empty [not-a-choice] | "
         "f:1: error: Missing: Grism [missing]"},
        {"the detector does not follow from the date", With(orvex, "DEWAR", "Mos1"),
         "f:7: warning: DEWAR 'Mos1' will be saved as 'Mos3' (from instrument, camera and date) [detector]"},
        {"a month that is none", With(orvex, "DATE", "13/2014"),
         "f:3: error: DATE month '13' is not a month from 1 to 12; left empty [not-a-choice] | "
         "f:1: error: Missing: Observation Date [missing]"},
        {"a value missing", With(orvex, "MASK", ""), "f:1: error: Missing: Mask [missing]"},
        {"an empty angle on the long camera", With(orvex, "GR_ANGLE", ""),
         "f:1: error: Missing: Grating Angle [missing]"},
        {"a keyword missing", With(orvex, "D_ALIGNROT", nullptr), "f:1: error: Missing: Disperser Misalignment [missing]"},
        {"an empty file", "",
         "f:1: error: Missing: Observation Date, Observation Year, Instrument, Mask, Dewar Offset File, Mode [missing]"},
        {"two lines that are not settings", orvex + "# observing run 2014A, second night\n"
                                                    "EXPTIME 1200\n",
         "f:12: warning: '# observing run 2014A, second night' to 'EXPTIME 1200' are not zelset "
         "settings; they will not be saved (lines 12–13) [not-a-setting]"},
        {"a keyword twice", orvex + "MASK                  testmask\n",
         "f:2: warning: MASK is given again on line 12; this line will not be saved [repeated] | "
         "f:3: note: not laid out as zelvane writes it [layout]"},
        {"a month with a leading zero", With(orvex, "DATE", "03/2014"),
         "f:3: warning: DATE '03/2014' will be saved as '3/2014' [changed]"},
        {"direct mode writes its fixed values", With(talm3, "GR_ORDER", "5"),
         "f:9: warning: GR_ORDER '5' will be saved as '0' [changed]"},
        {"direct mode writes its own grating", With(talm3, "GRATING", "ORVEX_600A"),
         "f:8: warning: GRATING 'ORVEX_600A' will be saved as 'TALM_direct_grism' [changed]"},
        {"nod and shuffle in the middle of the code", With(orvex, "GRATING", "ORVEX_NS_600A"),
         "f:8: warning: GRATING 'ORVEX_NS_600A' will be saved as 'ORVEX_600A_NS' [changed]"},
        {"numbers the form marks", With(With(orvex, "GR_ORDER", "1O"), "GR_ANGLE", "abc"),
         "f:9: error: GR_ORDER '1O': Grating Order takes a whole number, such as 1 [not-a-number] | "
         "f:11: error: GR_ANGLE 'abc': Grating Angle takes a decimal number with a point, such as 12.5 [not-a-number]"},
        {"a year that is not four digits", With(orvex, "DATE", "3/14"),
         "f:3: error: DATE year '14': Observation Year takes four digits, such as 2014 [not-a-number] | "
         "f:7: warning: DEWAR 'Mos3' will be saved as 'SITE' (from instrument, camera and date) [detector]"},
        {"a value longer than its field holds", With(orvex, "MASK", std::string(70000, 'm').c_str()),
         "f:2: warning: MASK is 70,000 characters long; the form keeps the first 65,534 [too-long]"},
        {"a long value is cut between characters, not bytes",
         With(orvex, "DEWOFF", Replaced(std::string(40000, '.'), ".", "\xc3\xa9").c_str()),
         "f:4: warning: DEWOFF is 40,000 characters long; the form keeps the first 32,767 [too-long]"},
        {"CR LF line ends", Replaced(orvex, "\n", "\r\n"), "f:1: note: not laid out as zelvane writes it [layout]"},
        {"one blank after the keyword", Replaced(orvex, "MASK                  ", "MASK "),
         "f:2: note: not laid out as zelvane writes it [layout]"},
        {"lines in another order",
         With(orvex, "INSTRUMENT", nullptr) + "INSTRUMENT            ORVEX\n",
         "f:1: note: not laid out as zelvane writes it [layout]"},
        {"a blank line at the end", orvex + "\n", "f:12: note: not laid out as zelvane writes it [layout]"},
        {"no LF after the last line", orvex.substr(0, orvex.size() - 1),
         "f:11: note: not laid out as zelvane writes it (no LF at the end) [layout]"},
        {"a tab stays a tab, a backslash a backslash", With(orvex, "GR_ORDER", "1\t\\x"),
         "f:9: error: GR_ORDER '1\t\\x': Grating Order takes a whole number, such as 1 [not-a-number]"},
        {"controls that would act on a terminal are escaped",
         With(orvex, "GR_ORDER", "1\x1b[31m\x7f\xc2\x9b\xc2\x85\xe2\x80\xa8"),
         "f:9: error: GR_ORDER '1\\x1b[31m\\x7f\\u009b\\u0085\\u2028': Grating Order takes a whole "
         "number, such as 1 [not-a-number]"},
        {"and so are Latin-1 C1 bytes read into a value", With(orvex, "GR_ORDER", "1\x85\x9b\xe9"),
         "f:9: warning: GR_ORDER is not UTF-8; it will be saved as UTF-8 [not-utf8] | "
         "f:9: error: GR_ORDER '1\\u0085\\u009b\xc3\xa9': Grating Order takes a whole number, such as 1 "
         "[not-a-number]"},
        {"Latin-1, a wrong detector and CR LF together",
         Replaced(With(With(orvex, "MASK", "d\xe9""ep"), "DEWAR", "SITE"), "\n", "\r\n"),
         "f:1: note: not laid out as zelvane writes it [layout] | f:2: warning: MASK is not UTF-8; it will be saved as UTF-8 [not-utf8] | "
         "f:7: warning: DEWAR 'SITE' will be saved as 'Mos3' (from instrument, camera and date) [detector]"},
        {"an unknown mode and a missing mask", With(With(orvex, "MODE", "SPECTRO"), "MASK", ""),
         "f:6: error: MODE 'SPECTRO' is not a known code; left empty [unknown-code] | f:1: error: Missing: Mask, Mode [missing]"},
        {"a wrong detector with a value missing", With(With(orvex, "DEWAR", "E2V"), "MASK", ""),
         "f:7: warning: DEWAR 'E2V' will be saved as 'Mos3' (from instrument, camera and date) [detector] | "
         "f:1: error: Missing: Mask [missing]"},
        {"no detector to compare before the camera is known",
         With(With(orvex, "CAMERA", ""), "DEWAR", "E2V"),
         "f:8: error: GRATING 'ORVEX_600A' is not one of ORVEX's grisms; left empty [not-a-choice] | "
         "f:1: error: Missing: Camera, Grism [missing]"},
        {"a byte-order mark is read past: the instrument stays", "\xEF\xBB\xBF" + orvex,
         "f:1: warning: begins with a byte-order mark; it will not be saved [byte-order-mark]"},
        {"a byte-order mark with CR LF: both are named", "\xEF\xBB\xBF" + Replaced(orvex, "\n", "\r\n"),
         "f:1: warning: begins with a byte-order mark; it will not be saved [byte-order-mark] | "
         "f:1: note: not laid out as zelvane writes it [layout]"},
        {"a byte-order mark before a wrong instrument", "\xEF\xBB\xBF" + With(talm3, "INSTRUMENT", "TALM4"),
         "f:1: warning: begins with a byte-order mark; it will not be saved [byte-order-mark] | "
         "f:1: error: INSTRUMENT 'TALM4' is not one of " INSTRUMENTS_SAID "; left empty [not-a-choice] | "
         "f:1: error: Missing: Instrument [missing]"},
        {"the mark only at the start is one: later it is text", orvex + "\xEF\xBB\xBF\n",
         "f:12: warning: '\\ufeff' is not a zelset setting; it will not be saved [not-a-setting]"},
        {"bytes of an image", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "f:1: warning: '\\u0089PNG' to '\\x00\\x00\\x00\\x0dIHDR' are not zelset settings; they will not "
         "be saved (lines 1–3) [not-a-setting] | "
         "f:1: error: Missing: Observation Date, Observation Year, Instrument, Mask, Dewar Offset File, Mode [missing]"},
    };
    // Two rows rest on arithmetic. DATE 3/14 is read as the year 14, which lies before the long
    // camera's swap at 2011.833, so the detector expected becomes SITE instead of Mos3. DEWOFF
    // holds 40,000 characters of two bytes each, and 65,534 bytes have room for 32,767 of them,
    // while the same room takes 65,534 of the mask's one-byte characters.
    for (const auto& c : cases)
        EXPECT_EQ(Joined(CheckDefinitionText(c.text)), c.lines) << c.why;
}

// The window's File Warning lists exactly the checker's changes; what the form
// cannot show is left empty and named.
TEST_F(DefinitionCheck, OpenNamesWhatASaveWouldChangeAndLeavesOutWhatTheFormCannotShow)
{
    const std::string orvex = OrvexLongFile;
    // Two values are wrong in different ways: the detector can be worked out again from the other
    // fields, whereas the grating has no entry in the long camera's list to show.
    const OpenedDefinition opened = OpenDefinition(
        ParseDefinition(With(With(orvex, "DEWAR", "Mos1"), "GRATING", "TALM_low") +
                        "# observing run 2014A, second night\nEXPTIME 1200\n"),
        ObservationRecord());
    // The wording is the checker's, without file name, severity and kind. The grating that is left
    // empty is named once, as a change; no Missing line follows, though the checker would add one.
    EXPECT_EQ(ChangesText(opened.changes),
              "line 7: DEWAR 'Mos1' will be saved as 'Mos3' (from instrument, camera and date)\n"
              "line 8: GRATING 'TALM_low' is not one of ORVEX's gratings; left empty\n"
              "lines 12–13: '# observing run 2014A, second night' to 'EXPTIME 1200' are not zelset "
              "settings; they will not be saved");
    // Only the disperser is listed. The corrected detector is a change but leaves no field empty.
    EXPECT_EQ(opened.leftEmpty, std::vector<FormInput>{InputDisperser});
    EXPECT_EQ(opened.settings.disperser, "");
    // The refused grating does not take the camera with it.
    EXPECT_EQ(opened.settings.camera, "LONG f/4");

    // Layout alone changes nothing the file holds.
    for (const std::string& text :
         {orvex, Replaced(orvex, "\n", "\r\n"), Replaced(orvex, "MASK                  ", "MASK\t"),
          With(orvex, "INSTRUMENT", nullptr) + "INSTRUMENT            ORVEX\n",
          orvex.substr(0, orvex.size() - 1), orvex + "\n\n"})
        EXPECT_TRUE(OpenDefinition(ParseDefinition(text), ObservationRecord()).changes.empty())
            << text;

    const ObservationRecord longMask =
        OpenDefinition(ParseDefinition(With(orvex, "MASK", std::string(70000, 'm').c_str())),
                       ObservationRecord())
            .settings;
    // The value is really cut to the length the checker's warning announces, not just reported as
    // too long.
    EXPECT_EQ(longMask.mask, wxString(65534, 'm'));

    // A save after taking another program's file warns the same way; what
    // does not read as a set-up has nothing a merge could keep.
    FileContent large;
    // Only the kind is set, which spares the test a text of that size; there is nothing in it to
    // parse.
    large.kind = FileContent::Kind::Large;
    const std::pair<FileContent, std::string> taken[] = {
        {FileContent::Of(With(orvex, "GRATING", "TALM_low")),
         "line 8: GRATING 'TALM_low' is not one of ORVEX's gratings; left empty"},
        {FileContent::Of(orvex), ""},
        {FileContent::Of("a shopping list\n"), ""},
        {FileContent::None(), ""},
        {large, ""},
    };
    // A file that does not read as a set-up yields no changes here, so the shopping list gives an
    // empty text, although the checker would name such a line as not a setting.
    for (const auto& t : taken)
        EXPECT_EQ(ChangesText(SaveWouldChange(ParseSetUp(t.first), ObservationRecord())), t.second) << t.second;
}

TEST_F(DefinitionCheck, AFileThatCannotBeReadSaysWhy)
{
    TempFolder folder;
    // One byte over the limit, so the refusal is tested right at its edge.
    WriteWhole(folder / "big.zelset", std::string(LargestDefinitionFile + 1, 'a'));
    WriteWhole(folder / "night.zelset", OrvexLongFile);
    // A file that cannot be read has no line to point to, so its message follows the name
    // directly, without the ":1" other problems get. /dev/null exists and can be opened, but it is
    // a device, and the checker takes regular files only.
    const std::pair<std::string, const char*> cases[] = {
        {folder / "night.zelset", "f: ok"},
        {folder / "none.zelset", "f: error: cannot be read: no such file [unreadable]"},
        {folder.Path(), "f: error: cannot be read: a folder [unreadable]"},
        {folder / "big.zelset", "f: error: cannot be read: larger than 1 MiB [unreadable]"},
        {"/dev/null", "f: error: cannot be read: not a regular file [unreadable]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(CheckDefinitionFile(c.first.c_str())), c.second) << c.first;

    // Another editor's backup is its own; what an interrupted save of
    // zelvane's left beside the file is named with it.
    WriteWhole(folder / "night.zelset~", "an editor's backup\n");
    // The name with a bare ~ is the usual one for editors' backups and must not spoil an otherwise
    // good report.
    EXPECT_EQ(Joined(CheckDefinitionFile((folder / "night.zelset").c_str())), "f: ok");
    WriteWhole(folder / "night.zelset.zelvane-backup~", "the text before\n");
    // The definition itself is still good; the file left beside it is enough to replace "ok" with
    // a warning. The warning gives the bare file name, without its folder.
    EXPECT_EQ(Joined(CheckDefinitionFile((folder / "night.zelset").c_str())),
              "f:1: warning: an interrupted save left the previous text in "
              "night.zelset.zelvane-backup~ [interrupted-save]");

    // A save by rename cut short: its files are named by what they hold,
    // also where no file has the name.
    TempFolder cut;
    // Nothing is ever written under this name. The checker has to look for what a save left even
    // when reading the file itself fails.
    const std::string path = cut / "n.zelset";
    const FileContent read = FileContent::Of("read here\n");
    // Both names are made from the same three texts, so the two calls must still give different
    // names; otherwise the second write below would replace the first file. The first then holds
    // the very text that was to be saved, while the second holds neither that nor the text read
    // before, and so counts as another program's.
    const std::string own = careful::SaveFileName("n.zelset", "mine\n", read, OwnBackupEnding);
    const std::string other = careful::SaveFileName("n.zelset", "mine\n", read, OwnBackupEnding);
    WriteWhole(cut / own, "mine\n");
    WriteWhole(cut / other, "theirs\n");
    const std::string joined = Joined(CheckDefinitionFile(path.c_str()));
    // Each line is searched for by itself, which leaves open the order of the two warnings and the
    // reason given for the failed read.
    EXPECT_NE(joined.find("f: error: cannot be read: "), std::string::npos) << joined;
    EXPECT_NE(joined.find("f:1: warning: an interrupted save left the text it was saving in " + own +
                          " [interrupted-save]"),
              std::string::npos)
        << joined;
    EXPECT_NE(joined.find("f:1: warning: a save set another program's save aside in " + other +
                          " [interrupted-save]"),
              std::string::npos)
        << joined;
}

// Editors open the file by the name printed, so it is printed as it is; only
// what would break the line or act on a terminal is escaped.
// Open's message box and the bar after a reload warn alike: what a Save
// would change, then the backups left, under a heading that names the file
// and says which of them there are; nothing when there is neither.
TEST(WarningAfterRead, NamesTheFileAndListsTheChangesThenTheBackups)
{
    const std::vector<FileProblem> changes = {
        {ProblemKind::Changed, 7, 7, "DEWAR", "a change"},
        {ProblemKind::NotASetting, 12, 13, wxString(), "two lines"}};
    const std::vector<FileProblem> backups = {
        {ProblemKind::InterruptedSave, 0, 0, wxString(), "a backup"}};
    const std::string heading = "Some lines of zelset file night.zelset will not be saved as they are";
    // The bar's heading is a full sentence with its stop, the message box's is the same words
    // without it.
    const std::string sentence = heading + ".";
    const struct
    {
        std::vector<FileProblem> changes, backups;
        WarningPlace place;
        // These point into heading and sentence, which therefore have to be named strings that
        // outlive the table; c_str() of a temporary would dangle.
        const char* heading;
        const char* lines;
    } cases[] = {
        {{}, {}, WarningPlace::MessageBox, "", ""},
        {{}, {}, WarningPlace::Bar, "", ""},
        {changes, {}, WarningPlace::MessageBox, heading.c_str(),
         "line 7: a change\nlines 12–13: two lines"},
        {changes, {}, WarningPlace::Bar, sentence.c_str(),
         "line 7: a change\nlines 12–13: two lines"},
        {{}, backups, WarningPlace::MessageBox,
         "An interrupted save of zelset file night.zelset left a backup", "a backup"},
        {changes, backups, WarningPlace::MessageBox, heading.c_str(),
         "line 7: a change\nlines 12–13: two lines\na backup"},
    };
    for (const auto& c : cases)
    {
        // When there are both changes and backups, the heading speaks of the changes alone and the
        // backup appears only as the last line. The heading about a backup is used when nothing
        // else is to be told.
        const ReadWarning warning = WarningAfterRead(c.changes, c.backups, "night.zelset", c.place);
        EXPECT_EQ(warning.heading, c.heading);
        EXPECT_EQ(warning.lines, c.lines) << c.heading;
    }
}

TEST(CheckReport, NamesArePrintedAsTheyAreButForWhatActsOnATerminal)
{
    const std::vector<FileProblem> missing = {
        {ProblemKind::Missing, 0, 0, wxString(), "Missing: Mask"}};
    const std::pair<std::string, const char*> cases[] = {
        {"a b:c.zelset", "a b:c.zelset:1: error: Missing: Mask [missing]\n"},
        {"back\\slash\ttab.zelset", "back\\slash\ttab.zelset:1: error: Missing: Mask [missing]\n"},
        {"caf\xe9 \xc3\xa9t\xc3\xa9.zelset",
         "caf\xe9 \xc3\xa9t\xc3\xa9.zelset:1: error: Missing: Mask [missing]\n"},
        {"line\nbreak\r\x1b[2J\x7f.zelset",
         "line\\nbreak\\r\\x1b[2J\\x7f.zelset:1: error: Missing: Mask [missing]\n"},
        {"c1 \xc2\x9b \x9b \xc2\x85 \x85 \xe2\x80\xa9.zelset",
         "c1 \\u009b \\x9b \\u0085 \\x85 \\u2029.zelset:1: error: Missing: Mask [missing]\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextReport(c.first, missing), c.second) << c.first;
    // An empty list is not an empty report: the file is still named, so a reader can tell that it
    // was checked.
    EXPECT_EQ(TextReport("n", {}), "n: ok\n");
}

TEST(CheckReport, JsonCarriesEveryCharacterAndTheSeverity)
{
    const std::vector<FileProblem> problems = {
        {ProblemKind::UnknownCode, 6, 6, "MODE", wxString::FromUTF8("MODE 'a\x7f\xc2\x9b\x1b'")},
        {ProblemKind::Layout, 11, 11, wxString(), "not laid out as zelvane writes it"}};
    // JSON text has to be valid Unicode, so here the lone byte e9 of the name turns into U+FFFD,
    // the bytes ef bf bd, where the text report would print it unchanged. An empty keyword is
    // written as null rather than as an empty string, and each problem carries its own severity,
    // error for the unknown code and note for the layout.
    EXPECT_EQ(JsonReport("caf\xe9\x7f.zelset", problems),
              "{\"file\":\"caf\xef\xbf\xbd\\u007f.zelset\",\"ok\":false,\"problems\":["
              "{\"line\":6,\"last_line\":6,\"keyword\":\"MODE\",\"kind\":\"unknown-code\","
              "\"severity\":\"error\",\"message\":\"MODE 'a\\u007f\\u009b\\u001b'\"},"
              "{\"line\":11,\"last_line\":11,\"keyword\":null,\"kind\":\"layout\","
              "\"severity\":\"note\",\"message\":\"not laid out as zelvane writes it\"}]}\n");
}
