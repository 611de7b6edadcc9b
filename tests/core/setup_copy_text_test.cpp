/*
 * Checks that a set-up written as copy text reads back equal, and which texts the reader refuses.
 * Most edited cases take SetUpCopyText's own output for the long ORVEX example and change a line
 * of it, so they follow the written format but depend on the example's exact values, such as
 * "camera LONG f/4". The last test does the same for the disk content that may go with the set-up.
 */
#include "core/setup_copy_text.h"
#include "form/catalogues.h"
#include "form/form_inputs.h"
#include "support/examples.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
class CopyText : public ::testing::Test
{
protected:
    void SetUp() override { BuildCodeTables(); }
};
} // namespace

TEST_F(CopyText, ReadsBackValueForValue)
{
    // Values that a text of lines could spoil: a line feed, a carriage return and a backslash in
    // the mask, a letter beyond ASCII, a letter O in the grating order, and a path with the lone
    // byte E9, which is not valid UTF-8.
    ObservationRecord odd = OrvexLongExample();
    odd.mask = wxString::FromUTF8("line\\break\nd\xc3\xa9p\r");
    odd.gratingOrder = "1O";
    odd.nodAndShuffle = true;
    odd.currentPath = wxString("/tmp/caf\xe9.zelset", *wxConvFileName);
    std::vector<ObservationRecord> cases = {ObservationRecord(), odd};
    for (const Example& example : Examples())
        cases.push_back(example.setUp);
    for (const ObservationRecord& setUp : cases)
    {
        ObservationRecord read;
        ASSERT_TRUE(ReadSetUpCopyText(SetUpCopyText(setUp), read)) << SetUpCopyText(setUp);
        EXPECT_EQ(read, setUp) << SetUpCopyText(setUp);
    }
}

TEST_F(CopyText, WhatIsNoSetUpTheFormCanShowIsNotRead)
{
    const std::string good = SetUpCopyText(OrvexLongExample());
    // "a field twice" puts a second mask line where the mode's was, so the number of lines stays
    // the same. The camera row leaves the disperser alone, and the two no longer go together.
    // "mask" without a space is refused, though "path " with nothing after the space is how the
    // good copy writes an empty path.
    const struct
    {
        const char* why;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 3)},
        {"without its last line break", good.substr(0, good.size() - 1)},
        {"another header", Replaced(good, "zelvane unsaved set-up 1", "zelvane unsaved set-up 2")},
        {"a zelset file", OrvexLongFile},
        {"the path's line missing", Replaced(good, "path \n", "")},
        {"a field twice", Replaced(good, "mode SPECTROSCOPIC", "mask testmask")},
        {"a tick twice", Replaced(good, "nod-and-shuffle 0\n", "nod-and-shuffle 0\nnod-and-shuffle 0\n")},
        {"a key no field has", Replaced(good, "mode SPECTROSCOPIC", "modes SPECTROSCOPIC")},
        {"a line of a key no field has added", Replaced(good, "mask testmask\n", "mask testmask\nslot 2\n")},
        {"a key without its value", Replaced(good, "mask testmask", "mask")},
        {"an instrument no list offers", Replaced(good, "instrument ORVEX", "instrument TALM9")},
        {"a month no list offers", Replaced(good, "month March", "month Marchember")},
        {"the other camera's disperser", Replaced(good, "camera LONG f/4", "camera SHORT f/2")},
        {"a row that is not on the form", Replaced(good, "mode SPECTROSCOPIC", "mode DIRECT")},
        {"a broken escape", Replaced(good, "mask testmask", "mask test\\qmask")},
        {"text that is not UTF-8", Replaced(good, "mask testmask", "mask t\xe9st")},
        {"nod and shuffle neither on nor off", Replaced(good, "nod-and-shuffle 0", "nod-and-shuffle 2")},
    };
    for (const auto& c : cases)
    {
        ObservationRecord read;
        // An edit that changed nothing would hand the reader the good copy, so a row gone stale
        // shows here by its name.
        EXPECT_NE(c.text, good) << c.why;
        EXPECT_FALSE(ReadSetUpCopyText(c.text, read)) << c.why;
    }
}

// A copy kept by a version with fewer inputs has no line for the ones added
// since: it reads, and they stay empty.
TEST_F(CopyText, ACopyWithoutAnInputsLineReadsWithTheInputEmpty)
{
    ObservationRecord example = OrvexLongExample();
    // Off is the empty value, so only an example with it on shows that the missing line matters.
    example.nodAndShuffle = true;
    const std::string copy = SetUpCopyText(example);
    for (const FormInput input : {InputMask, InputDewarOffset, InputNodShuffle, InputGratingOrder,
                                  InputGratingAngle, InputMisalignment})
    {
        const std::string key = std::string(FormInputs[input].copyKey) + " ";
        // The line break before the key keeps it from matching in the middle of a line. If nothing
        // is found, npos + 1 wraps to 0, which the next check catches; otherwise this is the index
        // of the key's first letter.
        const std::size_t line = copy.find("\n" + key) + 1;
        ASSERT_NE(line, 0u) << key;
        const std::string older = copy.substr(0, line) + copy.substr(copy.find('\n', line) + 1);
        ObservationRecord expected = example;
        TakeInput(input, ObservationRecord(), expected);
        ASSERT_FALSE(InputHasValue(input, expected)) << key;
        ObservationRecord read;
        ASSERT_TRUE(ReadSetUpCopyText(older, read)) << older;
        EXPECT_EQ(read, expected) << older;
    }
}

// Copies of 1.5.0 and before list the mode before the camera.
TEST_F(CopyText, OlderCopiesWithTheirOwnOrderOfFieldsReadTheSame)
{
    const std::string copy = SetUpCopyText(OrvexLongExample());
    // The inner call takes the camera's line out and the outer one puts it back just before the
    // disperser's, which leaves it after the mode.
    const std::string older =
        Replaced(Replaced(copy, "camera LONG f/4\n", ""), "disperser ", "camera LONG f/4\ndisperser ");
    ASSERT_NE(older, copy);
    ASSERT_LT(older.find("mode "), older.find("camera "));
    ObservationRecord read;
    ASSERT_TRUE(ReadSetUpCopyText(older, read)) << older;
    EXPECT_EQ(read, OrvexLongExample());
}

// What was on the disk comes back as it was said: bytes (an empty file
// among them) and nothing there are told apart; what cannot be compared by
// its bytes is not said, as in a copy that never knew.
TEST_F(CopyText, WhatWasOnTheDiskReadsBackAsItWasSaid)
{
    FileContent large;
    large.kind = FileContent::Kind::Large;
    large.size = 2 << 20;
    const struct
    {
        const char* why;
        // An empty optional means that nothing is known of the disk, while None() says that no
        // file was there. The large content has only a kind and a size, 2 << 20 or 2097152, and
        // reads back as not known.
        std::optional<FileContent> said, read;
    } cases[] = {
        {"not known", std::nullopt, std::nullopt},
        {"no file there", FileContent::None(), FileContent::None()},
        {"an empty file", FileContent::Of(""), FileContent::Of("")},
        {"a set-up's bytes", FileContent::Of(OrvexLongFile), FileContent::Of(OrvexLongFile)},
        {"line breaks and backslashes", FileContent::Of("a\\b\r\nc\n"), FileContent::Of("a\\b\r\nc\n")},
        {"too large to keep", large, std::nullopt},
    };
    for (const auto& c : cases)
    {
        ObservationRecord read;
        // No row expects this content, so those that expect an empty optional pass only if the
        // reader clears what was there.
        std::optional<FileContent> onDisk = FileContent::Of("stale");
        ASSERT_TRUE(ReadSetUpCopyText(SetUpCopyText(OrvexLongExample(), c.said), read, &onDisk)) << c.why;
        EXPECT_EQ(read, OrvexLongExample()) << c.why;
        EXPECT_TRUE(onDisk == c.read) << c.why;
    }
}
