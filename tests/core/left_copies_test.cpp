#include "core/copy_keeper.h"
#include "core/left_copies.h"
#include "core/setup_copy_text.h"
#include "core/state_folder.h"
#include "deffile/definition_files.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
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

// Nothing piles up, nothing is left out: a lock whose window is gone and
// that has no copy goes; a whole temporary copy of a window that is gone
// is offered as its copy, one cut short goes; other names stay.
TEST(LeftCopies, LeftLocksGoAndWholeTemporaryCopiesAreOffered)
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

// The state folder is the user's own or it is not used: a link in its
// place, or a folder or copy anyone else may write, is never trusted, and
// the mode of a folder that is there is never changed.
TEST(LeftCopies, OnlyAFolderOfTheUsersOwnIsUsed)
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

// Another account's link planted in a shared sticky folder, as /tmp/x
// leading to a folder of the user's, named as XDG_STATE_HOME: nothing is
// made through it, neither the state folder, nor a lock, nor a copy, nor a
// backup in its "backups".
TEST(LeftCopies, NothingIsMadeThroughAPlantedLink)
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

TEST(LeftCopies, TheStateFolderFollowsXdg)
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
