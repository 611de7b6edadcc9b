#include "core/copy_keeper.h"
#include "core/left_copies.h"
#include "core/setup_copy_text.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The set-up's copy, written now rather than after the gap between writes.
void KeepNow(SetUpCopyKeeper& keeper, const ObservationRecord& setUp)
{
    keeper.Keep(SetUpCopyText(setUp));
    keeper.Flush();
}
} // namespace

// The copy stays until it is removed; the keeper's lock tells a later start
// whether its window still runs.
TEST(CopyKeeper, AKeeperLeavesItsCopyForTheNextStartOnlyWhenItEnds)
{
    TempFolder home;
    const std::string folder = home / "state/zelvane";
    {
        SetUpCopyKeeper keeper(folder, nullptr);
        KeepNow(keeper, OrvexLongExample());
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
TEST(CopyKeeper, ARunningWindowsCopyIsNeverOffered)
{
    TempFolder home;
    const std::string folder = home / "state/zelvane";
    SetUpCopyKeeper keeper(folder, nullptr);
    KeepNow(keeper, OrvexLongExample());
    TempFolder::RemoveTree(folder);
    ObservationRecord changed = OrvexLongExample();
    changed.mask = "again";
    KeepNow(keeper, changed);
    ASSERT_TRUE(keeper.HasCopy());
    EXPECT_TRUE(FindLeftCopies(folder).empty()) << "its window still runs";

    const std::string other = home / "other";
    WriteWhole(other, SetUpCopyText(OrvexLongExample()));
    ASSERT_EQ(symlink(other.c_str(), (folder + "/window-linked.setup").c_str()), 0);
    EXPECT_TRUE(FindLeftCopies(folder).empty());
    struct stat st;
    EXPECT_NE(lstat((folder + "/window-linked.lock").c_str(), &st), 0) << "a lock was made for it";
}

// Of a burst of changes the latest is the one kept; Flush writes it at once,
// without waiting out the gap between writes.
TEST(CopyKeeper, TheLatestOfABurstIsKept)
{
    TempFolder home;
    SetUpCopyKeeper keeper(home / "state", nullptr);
    ObservationRecord setUp = OrvexLongExample();
    KeepNow(keeper, setUp);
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
