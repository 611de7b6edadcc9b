#include "check/check_report.h"
#include "deffile/definition_check.h"
#include "deffile/definition_files.h"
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
    std::string report = TextReport("f", problems), joined;
    for (std::size_t begin = 0; begin < report.size();)
    {
        const std::size_t end = report.find('\n', begin);
        joined += (joined.empty() ? "" : " | ") + report.substr(begin, end - begin);
        begin = end + 1;
    }
    return joined;
}

class DefinitionCheck : public ::testing::Test
{
protected:
    void SetUp() override { BuildCodeTables(); }
};
} // namespace

TEST_F(DefinitionCheck, EveryProblemOfAStoredFileIsNamedWithItsLine)
{
    const std::string orvex = OrvexLongFile;
    const std::string talm3 = Talm3DirectFile;
    const struct
    {
        const char* why;
        std::string text;
        const char* lines; // the checker's lines, " | " between them
    } cases[] = {
        {"the long-camera example", orvex, "f: ok"},
        {"the short-camera example", OrvexShortFile, "f: ok"},
        {"the direct-mode example", talm3, "f: ok"},
        {"Latin-1 text", With(orvex, "MASK", "d\xe9""ep field"),
         "f:2: MASK is not UTF-8; it will be saved as UTF-8"},
        {"a mode that is not a code", With(orvex, "MODE", "SPECTROSCOPIC"),
         "f:6: MODE 'SPECTROSCOPIC' is not a known code; left empty | f: Missing: Mode"},
        {"a code that is no mode", With(orvex, "MODE", "LONG"),
         "f:6: MODE 'LONG' is not one of the modes; left empty | f: Missing: Mode"},
        {"an ORVEX camera that is not a code", With(orvex, "CAMERA", "WIDE"),
         "f:5: CAMERA 'WIDE' is not a known code; left empty | "
         "f:8: GRATING 'ORVEX_600A' is not one of ORVEX's grisms; left empty | "
         "f: Missing: Camera, Grism"},
        {"a TALM camera is no code at all", With(talm3, "CAMERA", "LONG"),
         "f:5: CAMERA 'LONG' will be saved empty"},
        {"an instrument that is not one of the three", With(talm3, "INSTRUMENT", "TALM4"),
         "f:1: INSTRUMENT 'TALM4' is not one of TALM2, TALM3 and ORVEX; left empty | "
         "f: Missing: Instrument"},
        {"a grating code that is not known", With(orvex, "GRATING", "ORVEX_999A_NS"),
         "f:8: GRATING 'ORVEX_999A_NS' is not a known code; left empty | f: Missing: Grating"},
        {"a TALM2 grism on ORVEX's long camera", With(orvex, "GRATING", "TALM_low"),
         "f:8: GRATING 'TALM_low' is not one of ORVEX's gratings; left empty | "
         "f: Missing: Grating"},
        {"a grating on the short camera", With(OrvexShortFile, "GRATING", "ORVEX_600A"),
         "f:8: GRATING 'ORVEX_600A' is not one of ORVEX's grisms; left empty | "
         "f: Missing: Grism"},
        {"the detector does not follow from the date", With(orvex, "DEWAR", "Mos1"),
         "f:7: DEWAR 'Mos1' will be saved as 'Mos3' (from instrument, camera and date)"},
        {"a month that is none", With(orvex, "DATE", "13/2014"),
         "f:3: DATE month '13' is not a month from 1 to 12; left empty | "
         "f: Missing: Observation Date"},
        {"a value missing", With(orvex, "MASK", ""), "f: Missing: Mask"},
        {"an empty angle on the long camera", With(orvex, "GR_ANGLE", ""),
         "f: Missing: Grating Angle"},
        {"a keyword missing", With(orvex, "D_ALIGNROT", nullptr), "f: Missing: Disperser Misalignment"},
        {"an empty file", "",
         "f: Missing: Observation Date, Observation Year, Instrument, Mask, Dewar Offset File, Mode"},
        {"two lines that are not settings", orvex + "# observing run 2014A, second night\n"
                                                    "EXPTIME 1200\n",
         "f:12-13: not zelset settings; they will not be saved"},
        {"a keyword twice", orvex + "MASK                  testmask\n",
         "f:2: MASK is given again on line 12; this line will not be saved | "
         "f:3: not laid out as zelvane writes it"},
        {"a month with a leading zero", With(orvex, "DATE", "03/2014"),
         "f:3: DATE '03/2014' will be saved as '3/2014'"},
        {"direct mode writes its fixed values", With(talm3, "GR_ORDER", "5"),
         "f:9: GR_ORDER '5' will be saved as '0'"},
        {"direct mode writes its own grating", With(talm3, "GRATING", "ORVEX_600A"),
         "f:8: GRATING 'ORVEX_600A' will be saved as 'TALM_direct_grism'"},
        {"nod and shuffle in the middle of the code", With(orvex, "GRATING", "ORVEX_NS_600A"),
         "f:8: GRATING 'ORVEX_NS_600A' will be saved as 'ORVEX_600A_NS'"},
        {"numbers the form marks", With(With(orvex, "GR_ORDER", "1O"), "GR_ANGLE", "abc"),
         "f:9: GR_ORDER '1O': Grating Order takes a whole number, such as 1 | "
         "f:11: GR_ANGLE 'abc': Grating Angle takes a decimal number with a point, such as 12.5"},
        {"a year that is not four digits", With(orvex, "DATE", "3/14"),
         "f:3: DATE year '14': Observation Year takes four digits, such as 2014 | "
         "f:7: DEWAR 'Mos3' will be saved as 'SITE' (from instrument, camera and date)"},
        {"a value longer than its field holds", With(orvex, "MASK", std::string(70000, 'm').c_str()),
         "f:2: MASK is 70,000 characters long; the form keeps the first 65,534"},
        {"a long value is cut between characters, not bytes",
         With(orvex, "DEWOFF", Replaced(std::string(40000, '.'), ".", "\xc3\xa9").c_str()),
         "f:4: DEWOFF is 40,000 characters long; the form keeps the first 32,767"},
        {"CR LF line ends", Replaced(orvex, "\n", "\r\n"), "f:1: not laid out as zelvane writes it"},
        {"one blank after the keyword", Replaced(orvex, "MASK                  ", "MASK "),
         "f:2: not laid out as zelvane writes it"},
        {"lines in another order",
         With(orvex, "INSTRUMENT", nullptr) + "INSTRUMENT            ORVEX\n",
         "f:1: not laid out as zelvane writes it"},
        {"a blank line at the end", orvex + "\n", "f:12: not laid out as zelvane writes it"},
        {"no LF after the last line", orvex.substr(0, orvex.size() - 1),
         "f: not laid out as zelvane writes it (no LF at the end)"},
        {"a tab inside a value stays one line", With(orvex, "GR_ORDER", "1\tx"),
         "f:9: GR_ORDER '1\\tx': Grating Order takes a whole number, such as 1"},
        {"Latin-1, a wrong detector and CR LF together",
         Replaced(With(With(orvex, "MASK", "d\xe9""ep"), "DEWAR", "SITE"), "\n", "\r\n"),
         "f:1: not laid out as zelvane writes it | f:2: MASK is not UTF-8; it will be saved as UTF-8 | "
         "f:7: DEWAR 'SITE' will be saved as 'Mos3' (from instrument, camera and date)"},
        {"an unknown mode and a missing mask", With(With(orvex, "MODE", "SPECTRO"), "MASK", ""),
         "f:6: MODE 'SPECTRO' is not a known code; left empty | f: Missing: Mask, Mode"},
        {"a wrong detector with a value missing", With(With(orvex, "DEWAR", "E2V"), "MASK", ""),
         "f:7: DEWAR 'E2V' will be saved as 'Mos3' (from instrument, camera and date) | "
         "f: Missing: Mask"},
        {"no detector to compare before the camera is known",
         With(With(orvex, "CAMERA", ""), "DEWAR", "E2V"),
         "f:8: GRATING 'ORVEX_600A' is not one of ORVEX's grisms; left empty | "
         "f: Missing: Camera, Grism"},
        {"bytes of an image", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "f:1-3: not zelset settings; they will not be saved | "
         "f: Missing: Observation Date, Observation Year, Instrument, Mask, Dewar Offset File, Mode"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(CheckDefinitionText(c.text)), c.lines) << c.why;
}

// The window's File Warning lists exactly the checker's changes; what the form
// cannot show is left empty and named.
TEST_F(DefinitionCheck, OpenNamesWhatASaveWouldChangeAndLeavesOutWhatTheFormCannotShow)
{
    const std::string orvex = OrvexLongFile;
    const OpenedDefinition opened = OpenDefinition(
        ParseDefinition(With(With(orvex, "DEWAR", "Mos1"), "GRATING", "TALM_low") +
                        "# observing run 2014A, second night\nEXPTIME 1200\n"),
        ObservationRecord());
    EXPECT_EQ(ChangesText(opened.changes),
              "line 7: DEWAR 'Mos1' will be saved as 'Mos3' (from instrument, camera and date)\n"
              "line 8: GRATING 'TALM_low' is not one of ORVEX's gratings; left empty\n"
              "lines 12-13: not zelset settings; they will not be saved");
    EXPECT_EQ(opened.leftEmpty, std::vector<FormInput>{InputDisperser});
    EXPECT_EQ(opened.settings.disperser, "");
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
    EXPECT_EQ(longMask.mask, wxString(65534, 'm'));
}

TEST_F(DefinitionCheck, AFileThatCannotBeReadSaysWhy)
{
    TempFolder folder;
    WriteWhole(folder / "big.zelset", std::string(LargestDefinitionFile + 1, 'a'));
    WriteWhole(folder / "night.zelset", OrvexLongFile);
    const std::pair<std::string, const char*> cases[] = {
        {folder / "night.zelset", "f: ok"},
        {folder / "none.zelset", "f: cannot be read: no such file"},
        {folder.Path(), "f: cannot be read: a folder"},
        {folder / "big.zelset", "f: cannot be read: larger than 1 MiB"},
        {"/dev/null", "f: cannot be read: not a regular file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(CheckDefinitionFile(c.first.c_str())), c.second) << c.first;
}
