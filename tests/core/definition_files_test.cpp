#include "deffile/definition_files.h"
#include "support/temp_folder.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
mode_t PermissionsOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
} // namespace

TEST(ReplaceFileContents, CreatesAndReplacesWholeFiles)
{
    TempFolder folder;
    const std::string path = folder / "a.zelset";
    ASSERT_TRUE(ReplaceFileContents(path.c_str(), "first version, rather long\n"));
    EXPECT_EQ(ReadWhole(path), "first version, rather long\n");
    ASSERT_TRUE(ReplaceFileContents(path.c_str(), "second\n"));
    EXPECT_EQ(ReadWhole(path), "second\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"a.zelset"});

    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(PermissionsOf(path), 0666 & ~mask);
}

TEST(ReplaceFileContents, KeepsPermissionBitsAndLinks)
{
    TempFolder folder;
    const std::string real = folder / "real.zelset";
    WriteWhole(real, "old\n");
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(symlink("real.zelset", (folder / "link.zelset").c_str()), 0);

    ASSERT_TRUE(ReplaceFileContents((folder / "link.zelset").c_str(), "new\n"));
    EXPECT_EQ(ReadWhole(real), "new\n");
    EXPECT_EQ(PermissionsOf(real), 0640u);
    struct stat st;
    ASSERT_EQ(lstat((folder / "link.zelset").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"link.zelset", "real.zelset"}));

    // A dangling link names the file to be created.
    ASSERT_EQ(symlink("later.zelset", (folder / "pending").c_str()), 0);
    ASSERT_TRUE(ReplaceFileContents((folder / "pending").c_str(), "x\n"));
    EXPECT_EQ(ReadWhole(folder / "later.zelset"), "x\n");
}

TEST(ReplaceFileContents, FailuresLeaveEverythingAsItWas)
{
    TempFolder folder;
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("loop", (folder / "loop").c_str()), 0);
    const std::vector<std::string> before = folder.Entries();

    for (const std::string& path : {folder / "sub", folder / "missing/a.zelset",
                                    folder / "fifo", folder / "loop", std::string()})
    {
        EXPECT_FALSE(ReplaceFileContents(path.c_str(), "text\n")) << path;
        EXPECT_EQ(folder.Entries(), before) << path;
        EXPECT_TRUE(TempFolder::EntriesOf(folder / "sub").empty());
    }
}

TEST(ReadDefinitionText, ReadsRegularFilesUpToTheLimit)
{
    TempFolder folder;
    const std::string path = folder / "a.zelset";
    const std::string content("MASK x\n\0binary\xff", 15);
    WriteWhole(path, content);
    std::string text;
    ASSERT_TRUE(ReadDefinitionText(path.c_str(), text));
    EXPECT_EQ(text, content);

    WriteWhole(path, std::string(LargestDefinitionFile, 'a'));
    EXPECT_TRUE(ReadDefinitionText(path.c_str(), text));
    EXPECT_EQ(text.size(), std::size_t(LargestDefinitionFile));
}

TEST(ReadDefinitionText, RefusesWhatIsNotADefinitionFile)
{
    TempFolder folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    WriteWhole(folder / "big", std::string(LargestDefinitionFile + 1, 'a'));
    ASSERT_TRUE(MakeSparseFile(folder / "sparse", 8LL << 30));

    const std::pair<std::string, ReadProblem> cases[] = {
        {folder.Path(), ReadProblem::Folder},
        {folder / "fifo", ReadProblem::NotAFile},
        {folder / "big", ReadProblem::TooLarge},
        {folder / "sparse", ReadProblem::TooLarge},
        {folder / "missing", ReadProblem::Missing},
        {folder / "big/below", ReadProblem::Missing},
        {std::string(), ReadProblem::Missing},
        {"/dev/zero", ReadProblem::NotAFile},
    };
    for (const auto& c : cases)
    {
        std::string text = "unchanged";
        ReadProblem why = ReadProblem::None;
        EXPECT_FALSE(ReadDefinitionText(c.first.c_str(), text, why)) << c.first;
        EXPECT_EQ(why, c.second) << c.first;
        EXPECT_STRNE(DescribeReadProblem(why), "") << c.first;
        EXPECT_EQ(text, "unchanged") << c.first;
    }
}

namespace
{
// Accounts made up for the tests: root can act as any number, no entry in
// /etc/passwd needed.
const uid_t Observer1 = 43101, Observer2 = 43102;
const gid_t Observers = 43100;

// Saves as another account, in a child that root turned into it (its own
// group, and the observers' group besides when shared is set).
bool SaveAs(uid_t uid, bool shared, const std::string& path, const std::string& content,
            WriteProblem& why)
{
    int answer[2];
    if (pipe(answer) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0)
    {
        const gid_t groups[] = {Observers};
        WriteProblem problem = WriteProblem::Other;
        if (setgroups(shared ? 1 : 0, groups) == 0 && setresgid(uid, uid, uid) == 0 &&
            setresuid(uid, uid, uid) == 0)
            ReplaceFileContents(path.c_str(), content, problem);
        const int sent = int(problem);
        _exit(write(answer[1], &sent, sizeof sent) == sizeof sent ? 0 : 1);
    }
    close(answer[1]);
    int received = int(WriteProblem::Other);
    const bool read = ::read(answer[0], &received, sizeof received) == sizeof received;
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    why = WriteProblem(received);
    return read && why == WriteProblem::None;
}

struct stat StatOf(const std::string& path)
{
    struct stat st = {};
    stat(path.c_str(), &st);
    return st;
}

class SharedFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "acting as other accounts needs root";
        // The observers' folder of the night: theirs to write, nobody else's.
        night = folder / "night";
        ASSERT_EQ(mkdir(night.c_str(), 0770), 0);
        ASSERT_EQ(chown(night.c_str(), 0, Observers), 0);
        ASSERT_EQ(chmod(night.c_str(), 0770), 0);
        ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    }

    std::string night;
    TempFolder folder;
};
} // namespace

TEST(ReplaceFileContents, HardLinkedFilesKeepEveryName)
{
    TempFolder folder;
    const std::string a = folder / "a.zelset", b = folder / "b.zelset";
    WriteWhole(a, "old\n");
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
    const ino_t inode = StatOf(a).st_ino;
    ASSERT_TRUE(ReplaceFileContents(a.c_str(), "new and longer\n"));
    EXPECT_EQ(ReadWhole(a), "new and longer\n");
    EXPECT_EQ(ReadWhole(b), "new and longer\n");
    EXPECT_EQ(StatOf(a).st_ino, inode);
    ASSERT_TRUE(ReplaceFileContents(b.c_str(), "short\n"));
    EXPECT_EQ(ReadWhole(a), "short\n");
    // The backup went with the save.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"a.zelset", "b.zelset"}));
}

// obs2 saves obs1's file in the observers' folder: obs1 keeps its set-up.
TEST_F(SharedFiles, AnotherObserversFileKeepsItsOwnerGroupAndMode)
{
    const std::string path = night + "/target.zelset";
    WriteWhole(path, "obs1's set-up\n");
    ASSERT_EQ(chown(path.c_str(), Observer1, Observers), 0);
    ASSERT_EQ(chmod(path.c_str(), 0660), 0);
    WriteProblem why;
    ASSERT_TRUE(SaveAs(Observer2, true, path, "obs2's change\n", why)) << DescribeWriteProblem(why);
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_uid, Observer1);
    EXPECT_EQ(st.st_gid, Observers);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(ReadWhole(path), "obs2's change\n");
    EXPECT_EQ(TempFolder::EntriesOf(night), std::vector<std::string>{"target.zelset"});
}

// obs2's own file in the observers' group: replaced, and the group stays.
TEST_F(SharedFiles, AnOwnFileKeepsItsSharedGroup)
{
    const std::string path = night + "/mine.zelset";
    WriteWhole(path, "old\n");
    ASSERT_EQ(chown(path.c_str(), Observer2, Observers), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    WriteProblem why;
    ASSERT_TRUE(SaveAs(Observer2, true, path, "new\n", why)) << DescribeWriteProblem(why);
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_uid, Observer2);
    EXPECT_EQ(st.st_gid, Observers);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadWhole(path), "new\n");
}

// A file made read-only so that nobody changes it by mistake stays as it is;
// root keeps root's powers.
TEST_F(SharedFiles, AWriteProtectedFileIsRefusedAndUnchanged)
{
    const std::string path = night + "/final.zelset";
    WriteWhole(path, "final\n");
    ASSERT_EQ(chown(path.c_str(), Observer2, Observers), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    WriteProblem why;
    EXPECT_FALSE(SaveAs(Observer2, true, path, "changed\n", why));
    EXPECT_EQ(why, WriteProblem::WriteProtected);
    EXPECT_STREQ(DescribeWriteProblem(why), "the file is write-protected");
    EXPECT_EQ(ReadWhole(path), "final\n");
    EXPECT_EQ(TempFolder::EntriesOf(night), std::vector<std::string>{"final.zelset"});

    ASSERT_TRUE(ReplaceFileContents(path.c_str(), "root's\n", why));
    EXPECT_EQ(ReadWhole(path), "root's\n");
}

// Outside the group the folder cannot even be entered: said so, not hidden.
TEST_F(SharedFiles, AnOutsiderIsToldPermissionDenied)
{
    const std::string path = night + "/target.zelset";
    WriteWhole(path, "obs1's set-up\n");
    WriteProblem why;
    EXPECT_FALSE(SaveAs(Observer2, false, path, "x\n", why));
    EXPECT_EQ(why, WriteProblem::PermissionDenied);
    EXPECT_EQ(ReadWhole(path), "obs1's set-up\n");
}
