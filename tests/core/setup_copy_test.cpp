#include "app/setup_copy.h"
#include "form/catalogues.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class SetUpCopy : public ::testing::Test
{
protected:
    void SetUp() override { BuildCodeTables(); }
};
} // namespace

TEST_F(SetUpCopy, ReadsBackValueForValue)
{
    ObservationRecord odd = OrvexLongExample();
    odd.mask = wxString::FromUTF8("line\\break\nd\xc3\xa9p\r");
    odd.gratingOrder = "1O";
    odd.nodAndShuffle = true;
    odd.currentPath = wxString("/tmp/caf\xe9.zelset", *wxConvFileName);
    const ObservationRecord cases[] = {ObservationRecord(), OrvexLongExample(), OrvexShortExample(),
                                       Talm3DirectExample(), odd};
    for (const ObservationRecord& setUp : cases)
    {
        ObservationRecord read;
        ASSERT_TRUE(ReadSetUpCopyText(SetUpCopyText(setUp), read)) << SetUpCopyText(setUp);
        EXPECT_EQ(read, setUp) << SetUpCopyText(setUp);
    }
}

TEST_F(SetUpCopy, WhatIsNoSetUpTheFormCanShowIsNotRead)
{
    const std::string good = SetUpCopyText(OrvexLongExample());
    const struct
    {
        const char* why;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 3)},
        {"another header", Replaced(good, "zelvane unsaved set-up 1", "zelvane unsaved set-up 2")},
        {"a zelset file", OrvexLongFile},
        {"a line missing", Replaced(good, "mask testmask\n", "")},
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
        EXPECT_FALSE(ReadSetUpCopyText(c.text, read)) << c.why;
    }
}

// The copy stays until it is removed; the keeper's lock tells a later start
// whether its window still runs.
TEST_F(SetUpCopy, AKeeperLeavesItsCopyForTheNextStartOnlyWhenItEnds)
{
    TempFolder home;
    const std::string folder = home / "state/zelvane";
    {
        SetUpCopyKeeper keeper(folder, nullptr);
        keeper.Keep(SetUpCopyText(OrvexLongExample()));
        keeper.Flush();
        EXPECT_TRUE(keeper.HasCopy());
        EXPECT_EQ(ReadWhole(keeper.CopyPath()), SetUpCopyText(OrvexLongExample()));
        EXPECT_TRUE(FindLeftCopies(folder).empty()) << "its window still runs";
    }
    std::vector<LeftCopy> left = FindLeftCopies(folder);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].SetUp(), OrvexLongExample());
    EXPECT_TRUE(FindLeftCopies(folder).empty()) << "held while it is offered";
    left[0].Remove();
    EXPECT_TRUE(TempFolder::EntriesOf(folder).empty());

    {
        SetUpCopyKeeper keeper(folder, nullptr);
        keeper.Keep(SetUpCopyText(OrvexLongExample()));
        keeper.Remove();
        keeper.Flush();
        EXPECT_FALSE(keeper.HasCopy());
    }
    EXPECT_TRUE(TempFolder::EntriesOf(folder).empty()) << "nothing left when nothing was unsaved";
}

TEST_F(SetUpCopy, TheStateFolderFollowsXdg)
{
    const char* const state = std::getenv("XDG_STATE_HOME");
    const std::string saved = state ? state : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_STATE_HOME", "/var/tmp/state", 1);
    EXPECT_EQ(StateFolder(), "/var/tmp/state/zelvane");
    setenv("XDG_STATE_HOME", "relative", 1);
    setenv("HOME", "/home/obs1", 1);
    EXPECT_EQ(StateFolder(), "/home/obs1/.local/state/zelvane");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(StateFolder(), "/home/obs1/.local/state/zelvane");
    if (state)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
}
