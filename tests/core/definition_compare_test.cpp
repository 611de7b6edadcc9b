// Two set-ups compared as Open reads them: the inputs that differ with both
// values, and apart from them the lines a side holds that the form cannot.
#include "deffile/definition_compare.h"
#include "deffile/definition_format.h"
#include "form/catalogues.h"
#include "core/texts.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Every test here uses this fixture, so BuildCodeTables has run before a body starts. The example
// records and case tables are built inside the bodies, and so after the code tables.
class SetUpComparisons : public ::testing::Test
{
protected:
    void SetUp() override { BuildCodeTables(); }
};

// "Mask: “testmask” | none" for each input that differs, " / " between.
std::string Differences(const SetUpComparison& c)
{
    std::string text;
    // ComparedValue gives nothing when the side has no value for the input, and that prints as a
    // bare none. An empty value prints as a pair of quotes, “”, so the two stay apart in the
    // expected strings.
    const auto value = [](FormInput input, const ComparedSide& side) {
        const std::optional<wxString> v = ComparedValue(input, side);
        return v ? CurlyQuoted(*v) : wxString("none");
    };
    // The order of c.differences is kept, so each expected string also fixes the order in which
    // CompareSetUps lists the inputs.
    for (const FormInput input : c.differences)
        text += std::string(text.empty() ? "" : " / ") +
                (ComparedInputName(input, c) + " " + KeywordOfInput(input) + ": " + value(input, c.a) +
                 " | " + value(input, c.b))
                    .utf8_str()
                    .data();
    return text;
}

std::string Unheld(const ComparedSide& side)
{
    // The std::string is built from the UTF-8 buffer before that temporary buffer goes away at the
    // end of the statement.
    return ChangesText(side.unheld).utf8_str().data();
}

// Gives a text that must compare as the same set-up. Each line needs a blank with something other
// than a blank after it; without that, substr would be given npos and throw.
std::string Respaced(const std::string& text)
{
    // Lines reversed, blanks of every kind, blank lines, CR LF.
    std::vector<std::string> lines;
    for (const std::string_view line : LinesOf(text))
    {
        std::string words(line);
        const std::size_t gap = words.find(' ');
        // Only the first run of blanks is replaced: "MASK    testmask" becomes "MASK \t testmask",
        // and blanks inside the value stay as they are.
        words = words.substr(0, gap) + " \t " + words.substr(words.find_first_not_of(' ', gap));
        // Inserting at the front reverses the lines, and the empty line goes in front of each one,
        // so the result starts with a blank line. The "\r" meets the "\n" added below to make CR
        // LF, while the blank lines end in LF alone.
        lines.insert(lines.begin(), words + "  \r");
        lines.insert(lines.begin(), "");
    }
    std::string respaced;
    for (const std::string& line : lines)
        respaced += line + "\n";
    return respaced;
}
} // namespace

TEST_F(SetUpComparisons, FindsTheInputsThatDifferAndTheLinesTheFormCannotHold)
{
    const std::string orvex = OrvexLongFile;
    const struct
    {
        const char* why;
        std::string a, b;
        // Not simply "no differences": an EXPTIME line on one side only makes this false although
        // the list of inputs is empty. The same line on both sides leaves it true, even at another
        // line number and with other blanks between its words.
        bool same;
        const char* differences;
        // What each side reports of its own lines, numbered as they stand in that side's text. In
        // the last case one unknown instrument also empties the camera, grating and angle, which
        // depend on it. The repeated MASK has the same value, so it shows up only here and not
        // among the differences.
        const char* unheldA, *unheldB;
    } cases[] = {
        {"spacing, line order, blank lines and CR LF only", orvex, Respaced(orvex), true, "", "", ""},
        {"the same file", OrvexShortFile, OrvexShortFile, true, "", "", ""},
        {"two inputs", orvex, With(With(orvex, "MASK", "othermask"), "GR_ANGLE", "30"), false,
         "Mask MASK: “testmask” | “othermask” / Grating Angle GR_ANGLE: “12.5” | “30”", "", ""},
        {"a side lacking a keyword", With(orvex, "MASK", nullptr), orvex, false,
         "Mask MASK: none | “testmask”", "", ""},
        {"an empty value", orvex, With(orvex, "MASK", ""), false,
         "Mask MASK: “testmask” | “”", "", ""},
        {"the month, by its name", orvex, With(orvex, "DATE", "4/2014"), false,
         "Observation Date DATE: “March” | “April”", "", ""},
        {"N&S, in the disperser's line", OrvexShortFile,
         With(OrvexShortFile, "GRATING", "ORVEX_grism_300R"), false, "N&S GRATING: “on” | “off”", "", ""},
        {"a line that is no setting", orvex, orvex + "EXPTIME 1200\n", false, "", "",
         "line 12: 'EXPTIME 1200' is not a zelset setting; it will not be saved"},
        {"the same such line elsewhere, spaced otherwise", orvex + "EXPTIME 1200\n",
         "EXPTIME\t  1200\n" + orvex, true, "",
         "line 12: 'EXPTIME 1200' is not a zelset setting; it will not be saved",
         "line 1: 'EXPTIME\t  1200' is not a zelset setting; it will not be saved"},
        {"a detector the form gives otherwise", With(orvex, "DEWAR", "Mos1"), orvex, false, "",
         "line 7: DEWAR 'Mos1' will be saved as 'Mos3' (from instrument, camera and date)", ""},
        {"a value the form does not offer, and a keyword given twice", orvex,
         With(orvex, "INSTRUMENT", "TALM9") + "MASK testmask\n", false,
         "Instrument INSTRUMENT: “ORVEX” | “” / Camera CAMERA: “LONG f/4” | “” / "
         "Grating GRATING: “600 Line” | “” / Grating Angle GR_ANGLE: “12.5” | “”",
         "",
         "line 1: INSTRUMENT 'TALM9' is not one of " INSTRUMENTS_SAID "; left empty\n"
         "line 2: MASK is given again on line 12; this line will not be saved\n"
         "line 8: GRATING 'ORVEX_600A' is not one of TALM2's grisms; left empty"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        const SetUpComparison comparison = CompareSetUpTexts(c.a, c.b);
        EXPECT_EQ(comparison.same, c.same);
        EXPECT_EQ(Differences(comparison), c.differences);
        EXPECT_EQ(Unheld(comparison.a), c.unheldA);
        EXPECT_EQ(Unheld(comparison.b), c.unheldB);
    }
}

TEST_F(SetUpComparisons, TheFormIsASideAsItShowsAndSavesIt)
{
    // What the form keeps of a row it does not show is no difference.
    ObservationRecord form = Talm3DirectExample();
    // A direct set-up does not show the grating order or nod and shuffle, so values left in those
    // fields must neither count as a difference nor stop the sides from being the same.
    form.gratingOrder = "3";
    form.nodAndShuffle = true;
    EXPECT_TRUE(CompareSetUps(SideOfText(Talm3DirectFile), SideOfForm(form)).same);

    form.mask = "deep3";
    // The file is side a and the form side b, so the file's “deep2” comes first in the expected
    // text.
    const SetUpComparison comparison = CompareSetUps(SideOfText(Talm3DirectFile), SideOfForm(form));
    EXPECT_EQ(Differences(comparison), "Mask MASK: “deep2” | “deep3”");
    // A take from the file is the file's value.
    TakeInput(comparison.differences[0], comparison.a.setUp, form);
    EXPECT_EQ(form.mask, "deep2");

    // The file's lines that the form cannot hold keep it from being the same.
    const SetUpComparison detector =
        CompareSetUps(SideOfText(With(OrvexLongFile, "DEWAR", "Mos1")), SideOfForm(OrvexLongExample()));
    // The detector is worked out from instrument, camera and date and is not an input of the form.
    // A file that says Mos1 where the form gives Mos3 therefore yields no difference, and only the
    // unheld line makes same false.
    EXPECT_TRUE(detector.differences.empty());
    EXPECT_FALSE(detector.same);
}

TEST_F(SetUpComparisons, AFileThatGivesNoSetUpIsRefusedWithWhy)
{
    TempFolder folder;
    WriteWhole(folder / "night.zelset", OrvexLongFile);
    WriteWhole(folder / "list.txt", "a shopping list\n");
    WriteWhole(folder / "empty.zelset", "");
    const struct
    {
        // Joined to the temporary folder's path. The empty name leads to the folder itself, and
        // missing.zelset is never written.
        const char* name;
        bool read;
        const char* why;
    } cases[] = {
        {"night.zelset", true, ""},
        {"list.txt", false, "not a zelset file: none of its lines is a setting"},
        {"empty.zelset", false, "not a zelset file: none of its lines is a setting"},
        {"missing.zelset", false, "cannot be read: no such file"},
        {"", false, "cannot be read: a folder"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ComparedSide side;
        // Fresh for each case, so the empty text expected after a good read shows that reading
        // left no reason behind.
        wxString why;
        EXPECT_EQ(ReadComparedFile((folder / c.name).c_str(), side, why), c.read);
        EXPECT_EQ(why, c.why);
        // The side is compared only after a successful read; a refused file has no set-up to look
        // at.
        if (c.read)
        {
            EXPECT_TRUE(CompareSetUps(side, SideOfForm(OrvexLongExample())).same);
        }
    }
}

TEST_F(SetUpComparisons, ATakeGivesTheFormTheFileValueWithWhatItsRowsNeed)
{
    // Here the form is side a and the file side b, the other way round from the test above, so
    // TakenFromB moves values from the file into the form.
    const auto compared = [](const ObservationRecord& form, const std::string& file) {
        return CompareSetUps(SideOfForm(form), SideOfText(file));
    };
    ObservationRecord talm3 = Talm3DirectExample();
    talm3.mask = "deep3";
    // A path of its own lets the checks below show that taking values never changes which file the
    // form belongs to.
    talm3.currentPath = "mine.zelset";
    const ObservationRecord orvexLong = OrvexLongExample(), orvexShort = OrvexShortExample();
    ObservationRecord secondOrder = orvexLong;
    secondOrder.gratingOrder = "2";
    // The record with the other's values of these inputs.
    const auto keeping = [](ObservationRecord record, const ObservationRecord& other,
                            const std::vector<FormInput>& inputs) {
        for (const FormInput input : inputs)
            TakeInput(input, other, record);
        return record;
    };
    const struct
    {
        const char* why;
        ObservationRecord form;
        std::string file;
        // The one input asked for; expected holds everything that comes along with it. Where a
        // take brings many rows, expected starts from the file's record and puts back what the
        // form must keep. Taking the camera from the short example, for instance, gives that
        // example with the form's own month and year.
        FormInput taken;
        ObservationRecord expected;
    } cases[] = {
        {"an input of its own: the mask alone", talm3, Talm3DirectFile, InputMask,
         keeping(talm3, Talm3DirectExample(), {InputMask})},
        {"the month with its place in the list", orvexLong, OrvexShortFile, InputMonth,
         keeping(orvexLong, orvexShort, {InputMonth})},
        {"another camera brings its mode and rows", orvexLong, OrvexShortFile, InputCamera,
         keeping(orvexShort, orvexLong, {InputMonth, InputYear})},
        {"a row the form lacks brings the choices that make it", talm3, OrvexLongFile, InputGratingAngle,
         keeping(orvexLong, talm3, {InputMonth, InputYear, InputMask})},
        {"rows alike: the disperser row's input alone", orvexLong, With(OrvexLongFile, "GR_ORDER", "2"),
         InputGratingOrder, secondOrder},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        const SetUpComparison comparison = compared(c.form, c.file);
        // The input must really differ before it is taken, or the case would pass without testing
        // anything. ASSERT ends the whole test here, so later cases do not run after such a
        // failure.
        ASSERT_NE(std::find(comparison.differences.begin(), comparison.differences.end(), c.taken),
                  comparison.differences.end());
        const ObservationRecord taken = TakenFromB(c.form, comparison, {c.taken});
        // Records are compared by the text a save would write. Fields outside that text need
        // checks of their own, as the next two lines do for the month's place and the path.
        EXPECT_EQ(FormatDefinition(taken), FormatDefinition(c.expected));
        EXPECT_EQ(taken.monthIndex, c.expected.monthIndex);
        // Checked against the form and not against expected, since expected may have been built
        // from the file's record, which has a path of its own.
        EXPECT_EQ(taken.currentPath, c.form.currentPath);
    }

    // Every difference taken, the form holds the file's set-up.
    const SetUpComparison whole = compared(talm3, OrvexShortFile);
    const ObservationRecord all = TakenFromB(talm3, whole, whole.differences);
    EXPECT_TRUE(compared(all, OrvexShortFile).differences.empty());
    EXPECT_EQ(all.currentPath, "mine.zelset");
    // What a take brings is named: the unit while the rows differ.
    EXPECT_EQ(TakenWith(InputMask, whole), std::vector<FormInput>{InputMask});
    const auto inUnit = [](const FormInputInfo& info) { return info.part == PartInstrumentUnit; };
    // The expected number is counted from the FormInputs table, so it follows when an input joins
    // or leaves the unit. Only the number is compared, not which inputs they are.
    EXPECT_EQ(TakenWith(InputInstrument, whole).size(),
              std::size_t(std::count_if(std::begin(FormInputs), std::end(FormInputs), inUnit)));
}
