#include "deffile/definition_check.h"
#include "deffile/definition_files.h"
#include "form/catalogues.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

namespace
{
// The example file with one line's value changed (or the line removed when
// value is null).
std::string With(std::string text, const std::string& keyword, const char* value)
{
    std::string field = keyword;
    field.resize(22, ' ');
    const std::size_t at = text.find(field);
    const std::size_t end = text.find('\n', at) + 1;
    text.replace(at, end - at, value ? field + value + "\n" : "");
    return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Joined(const std::vector<wxString>& problems)
{
    wxString joined;
    for (const wxString& problem : problems)
        joined += (joined.empty() ? "" : "; ") + problem;
    return std::string(joined.utf8_str());
}

class DefinitionCheck : public ::testing::Test
{
protected:
    void SetUp() override { BuildCodeTables(); }
};
} // namespace

TEST_F(DefinitionCheck, EveryProblemOfAStoredFileIsNamed)
{
    const std::string orvex = OrvexLongFile;
    const struct
    {
        const char* why;
        std::string text;
        const char* problems; // "" for a file that comes back byte for byte
    } cases[] = {
        {"the long-camera example", orvex, ""},
        {"the short-camera example", OrvexShortFile, ""},
        {"the direct-mode example", Talm3DirectFile, ""},
        {"Latin-1 text", With(orvex, "MASK", "d\xe9""ep field"), "not UTF-8"},
        {"a mode that is not a code", With(orvex, "MODE", "SPECTROSCOPIC"),
         "unknown MODE code 'SPECTROSCOPIC'; Missing: Mode"},
        {"an ORVEX camera that is not a code", With(orvex, "CAMERA", "WIDE"),
         "unknown CAMERA code 'WIDE'; Missing: Camera"},
        {"a TALM camera is no code at all", With(Talm3DirectFile, "CAMERA", "LONG"),
         "CAMERA is 'LONG' but a save writes ''"},
        {"a grating code without its _NS", With(orvex, "GRATING", "ORVEX_999A_NS"),
         "unknown GRATING code 'ORVEX_999A'; Missing: Grating"},
        {"the detector does not follow from the date", With(orvex, "DEWAR", "SITE"),
         "DEWAR is 'SITE' but instrument, camera and date give 'Mos3'"},
        {"a value missing", With(orvex, "MASK", ""), "Missing: Mask"},
        {"an empty angle on the long camera", With(orvex, "GR_ANGLE", ""),
         "Missing: Grating Angle"},
        {"a keyword missing", With(orvex, "D_ALIGNROT", nullptr), "Missing: Disperser Misalignment"},
        {"an empty file", "",
         "Missing: Observation Date (month), Observation Date (year), Instrument, Mask, "
         "Dewar Offset File, Mode"},
        {"CR LF line ends", Replaced(orvex, "\n", "\r\n"),
         "not laid out as zelvane writes it (from line 1)"},
        {"one blank after the keyword", Replaced(orvex, "MASK                  ", "MASK "),
         "not laid out as zelvane writes it (from line 2)"},
        {"lines in another order",
         With(orvex, "INSTRUMENT", nullptr) + "INSTRUMENT            ORVEX\n",
         "not laid out as zelvane writes it (from line 1)"},
        {"an extra line", orvex + "COMMENT               night 1\n",
         "not laid out as zelvane writes it (from line 12)"},
        {"a keyword twice", orvex + "MASK                  testmask\n",
         "not laid out as zelvane writes it (from line 12)"},
        {"no LF after the last line", orvex.substr(0, orvex.size() - 1),
         "not laid out as zelvane writes it (no LF at the end)"},
        {"a month with a leading zero", With(orvex, "DATE", "03/2014"),
         "DATE is '03/2014' but a save writes '3/2014'"},
        {"direct mode writes its fixed values", With(Talm3DirectFile, "GR_ORDER", "5"),
         "GR_ORDER is '5' but a save writes '0'"},
        {"nod and shuffle in the middle of the code", With(orvex, "GRATING", "ORVEX_NS_600A"),
         "GRATING is 'ORVEX_NS_600A' but a save writes 'ORVEX_600A_NS'"},
        {"Latin-1, a wrong detector and CR LF together",
         Replaced(With(With(orvex, "MASK", "d\xe9""ep"), "DEWAR", "SITE"), "\n", "\r\n"),
         "not UTF-8; DEWAR is 'SITE' but instrument, camera and date give 'Mos3'; "
         "not laid out as zelvane writes it (from line 1)"},
        {"an unknown mode and a missing mask",
         With(With(orvex, "MODE", "SPECTRO"), "MASK", ""),
         "unknown MODE code 'SPECTRO'; Missing: Mask, Mode"},
        {"a wrong detector with a value missing", With(With(orvex, "DEWAR", "E2V"), "MASK", ""),
         "Missing: Mask; DEWAR is 'E2V' but instrument, camera and date give 'Mos3'"},
        {"no detector to compare before the camera is known",
         With(With(orvex, "CAMERA", ""), "DEWAR", "E2V"), "Missing: Camera"},
        {"bytes of an image",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "not UTF-8; Missing: Observation Date (month), Observation Date (year), Instrument, "
         "Mask, Dewar Offset File, Mode"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(CheckDefinitionText(c.text)), c.problems) << c.why;
}

TEST_F(DefinitionCheck, AFileThatCannotBeReadSaysWhy)
{
    TempFolder folder;
    WriteWhole(folder / "big.zelset", std::string(LargestDefinitionFile + 1, 'a'));
    WriteWhole(folder / "night.zelset", OrvexLongFile);
    const std::pair<std::string, const char*> cases[] = {
        {folder / "night.zelset", ""},
        {folder / "none.zelset", "cannot be read: no such file"},
        {folder.Path(), "cannot be read: a folder"},
        {folder / "big.zelset", "cannot be read: larger than 1 MiB"},
        {"/dev/null", "cannot be read: not a regular file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(CheckDefinitionFile(c.first.c_str())), c.second) << c.first;
}
