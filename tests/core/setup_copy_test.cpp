#include "core/setup_copy.h"
#include "core/state_folder.h"
#include "deffile/definition_files.h"
#include "form/catalogues.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class SetUpCopy : public ::testing::Test
{
protected:
    void SetUp() override { BuildCodeTables(); }
};

// Why a keeper asked to keep a copy in the folder keeps none.
std::string KeeperRefusal(const std::string& folder)
{
    SetUpCopyKeeper keeper(folder, nullptr);
    keeper.Keep(SetUpCopyText(OrvexLongExample()));
    keeper.Flush();
    CopyFailure failure;
    EXPECT_TRUE(keeper.Failing(failure));
    EXPECT_FALSE(keeper.HasCopy());
    return failure.brief;
}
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
        {"a field twice", Replaced(good, "mode SPECTROSCOPIC", "mask testmask")},
        {"a key no field has", Replaced(good, "mode SPECTROSCOPIC", "modes SPECTROSCOPIC")},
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

// Copies of 1.5.0 and before list the mode before the camera.
TEST_F(SetUpCopy, OlderCopiesWithTheirOwnOrderOfFieldsReadTheSame)
{
    const std::string copy = SetUpCopyText(OrvexLongExample());
    const std::string older =
        Replaced(Replaced(copy, "camera LONG f/4\n", ""), "disperser ", "camera LONG f/4\ndisperser ");
    ASSERT_NE(older, copy);
    ASSERT_LT(older.find("mode "), older.find("camera "));
    ObservationRecord read;
    ASSERT_TRUE(ReadSetUpCopyText(older, read)) << older;
    EXPECT_EQ(read, OrvexLongExample());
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

// A running window's copy is never offered to another, even when the state
// folder was removed meanwhile: the keeper makes its lock again with its
// next copy. A copy refused as a link gets no lock made beside it.
TEST_F(SetUpCopy, ARunningWindowsCopyIsNeverOffered)
{
    TempFolder home;
    const std::string folder = home / "state/zelvane";
    SetUpCopyKeeper keeper(folder, nullptr);
    keeper.Keep(SetUpCopyText(OrvexLongExample()));
    keeper.Flush();
    TempFolder::RemoveTree(folder);
    ObservationRecord changed = OrvexLongExample();
    changed.mask = "again";
    keeper.Keep(SetUpCopyText(changed));
    keeper.Flush();
    ASSERT_TRUE(keeper.HasCopy());
    EXPECT_TRUE(FindLeftCopies(folder).empty()) << "its window still runs";

    const std::string other = home / "other";
    WriteWhole(other, SetUpCopyText(OrvexLongExample()));
    ASSERT_EQ(symlink(other.c_str(), (folder + "/window-linked.setup").c_str()), 0);
    EXPECT_TRUE(FindLeftCopies(folder).empty());
    struct stat st;
    EXPECT_NE(lstat((folder + "/window-linked.lock").c_str(), &st), 0) << "a lock was made for it";
}

TEST_F(SetUpCopy, TheStateFolderFollowsXdg)
{
    const char* const state = std::getenv("XDG_STATE_HOME");
    const std::string saved = state ? state : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // In folders of the user's own, or shared by all as /tmp is.
    TempFolder own;
    setenv("XDG_STATE_HOME", (own / "state").c_str(), 1);
    EXPECT_EQ(StateFolder(), own / "state/zelvane");
    setenv("XDG_STATE_HOME", "/tmp/zelvane-nowhere/state", 1);
    EXPECT_EQ(StateFolder(), "/tmp/zelvane-nowhere/state/zelvane");
    setenv("XDG_STATE_HOME", "relative", 1);
    setenv("HOME", (own / "obs1").c_str(), 1);
    EXPECT_EQ(StateFolder(), own / "obs1/.local/state/zelvane");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(StateFolder(), own / "obs1/.local/state/zelvane");
    if (state)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
}

// Nothing piles up, nothing is left out: a lock whose window is gone and
// that has no copy goes; a whole temporary copy of a window that is gone
// is offered as its copy, one cut short goes; other names stay.
TEST_F(SetUpCopy, LeftLocksGoAndWholeTemporaryCopiesAreOffered)
{
    TempFolder home;
    const std::string folder = home / "state";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    for (int i = 0; i < 10; ++i)
        WriteWhole(folder + "/window-stal" + std::to_string(i) + "e.lock", "");
    const std::string whole = SetUpCopyText(OrvexLongExample());
    WriteWhole(folder + "/.window-kill01.setup.Ab12Cd", whole);
    WriteWhole(folder + "/.window-kill02.setup.Ef34Gh", whole.substr(0, whole.size() / 2));
    WriteWhole(folder + "/window-old003.tmp", whole);
    WriteWhole(folder + "/notes.txt", "the user's own\n");
    chmod((folder + "/notes.txt").c_str(), 0600);

    std::vector<LeftCopy> left = FindLeftCopies(folder);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].SetUp(), OrvexLongExample());
    EXPECT_EQ(left[1].SetUp(), OrvexLongExample());
    left.clear();
    EXPECT_EQ(TempFolder::EntriesOf(folder),
              (std::vector<std::string>{"notes.txt", "window-kill01.lock", "window-kill01.setup",
                                        "window-old003.lock", "window-old003.setup"}));
}

// Another account's link planted in a shared sticky folder, as /tmp/x
// leading to a folder of the user's, named as XDG_STATE_HOME: nothing is
// made through it, neither the state folder, nor a lock, nor a copy, nor a
// backup in its "backups".
TEST_F(SetUpCopy, NothingIsMadeThroughAPlantedLink)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "planting another account's link needs root";
    TempFolder root;
    const std::string sticky = root / "tmp", target = root / "mine", planted = sticky + "/x";
    ASSERT_EQ(mkdir(sticky.c_str(), 0777), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(symlink(target.c_str(), planted.c_str()), 0);
    ASSERT_EQ(lchown(planted.c_str(), 43101, 43101), 0);
    const std::string state = planted + "/zelvane";

    std::string why;
    int error = 0;
    EXPECT_FALSE(TrustedStateFolder(state, true, why, error));
    EXPECT_EQ(why, "the state folder is reached through another account's link");
    EXPECT_EQ(KeeperRefusal(state), why);
    EXPECT_TRUE(FindLeftCopies(state).empty());
    // A save that must write in place, and finds a backup left beside the
    // file, would put its own in the state folder's "backups".
    const std::string file = root / "night.zelset";
    WriteWhole(file, "old\n");
    ASSERT_EQ(link(file.c_str(), (root / "other").c_str()), 0);
    WriteWhole(file + OwnBackupEnding, "left\n");
    WriteOptions options = DefinitionWriteOptions();
    options.spareFolder = state + "/backups";
    WriteReport report;
    EXPECT_FALSE(ReplaceFileContents(file.c_str(), "new\n", report, options));
    EXPECT_EQ(report.problem, WriteProblem::NoBackup);
    EXPECT_EQ(ReadWhole(file), "old\n");
    EXPECT_TRUE(TempFolder::EntriesOf(target).empty()) << "something was made through the link";

    // The same link of the user's own is followed.
    ASSERT_EQ(lchown(planted.c_str(), 0, 0), 0);
    EXPECT_TRUE(TrustedStateFolder(state, true, why, error)) << why;
}

// The state folder is the user's own or it is not used: a link in its
// place, or a folder or copy anyone else may write, is never trusted, and
// the mode of a folder that is there is never changed.
TEST_F(SetUpCopy, OnlyAFolderOfTheUsersOwnIsUsed)
{
    TempFolder home;
    const std::string target = home / "elsewhere", link = home / "state";
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    std::string why;
    int error = 0;
    EXPECT_FALSE(TrustedStateFolder(link, true, why, error));
    EXPECT_EQ(why, "the state folder is a link");
    EXPECT_EQ(KeeperRefusal(link), "the state folder is a link");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u) << "its mode was changed";
    EXPECT_TRUE(TempFolder::EntriesOf(target).empty());

    const std::string open = home / "open";
    ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    EXPECT_FALSE(TrustedStateFolder(open, true, why, error));
    EXPECT_EQ(why, "others may write to the state folder");

    // A copy others may write to is not offered.
    const std::string own = home / "own";
    ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
    WriteWhole(own + "/window-abcdef.setup", SetUpCopyText(OrvexLongExample()));
    ASSERT_EQ(chmod((own + "/window-abcdef.setup").c_str(), 0666), 0);
    EXPECT_TRUE(FindLeftCopies(own).empty());
    ASSERT_EQ(chmod((own + "/window-abcdef.setup").c_str(), 0600), 0);
    EXPECT_EQ(FindLeftCopies(own).size(), 1u);
}

// Of a burst of changes the latest is the one kept; Flush writes it at once,
// without waiting out the gap between writes.
TEST_F(SetUpCopy, TheLatestOfABurstIsKept)
{
    TempFolder home;
    SetUpCopyKeeper keeper(home / "state", nullptr);
    ObservationRecord setUp = OrvexLongExample();
    keeper.Keep(SetUpCopyText(setUp));
    keeper.Flush();
    for (int i = 0; i < 20; ++i)
    {
        setUp.mask = wxString::Format("mask%d", i);
        keeper.Keep(SetUpCopyText(setUp));
    }
    keeper.Flush();
    ObservationRecord copied;
    ASSERT_TRUE(ReadSetUpCopyText(ReadWhole(keeper.CopyPath()), copied));
    EXPECT_EQ(copied.mask, "mask19");
}
