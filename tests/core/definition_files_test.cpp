#include "deffile/definition_files.h"
#include "support/temp_folder.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
