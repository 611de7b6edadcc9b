/*
 * Checks that a set-up file is either read whole or refused with a reason, and that content
 * already in memory is described in the same spirit. The reading tests make real files, links and
 * fifos in a temporary folder, call ReadDefinitionText, and look at both the text and the
 * ReadReport it fills. DescribeReadProblem then turns the reported problem into words.
 * DescribeContent works from a FileContent value and needs no file at all.
 */
#include "deffile/definition_files.h"
#include "support/temp_folder.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

TEST(ReadDefinitionText, ReadsRegularFilesUpToTheLimit)
{
    TempFolder folder;
    const std::string path = folder / "a.zelset";
    // The length is given because a plain C string would end at the NUL after seven bytes. All 15
    // count: 7 for the line, 1 for the NUL, 6 for "binary" and 1 for the byte 0xff.
    const std::string content("MASK x\n\0binary\xff", 15);
    WriteWhole(path, content);
    std::string text;
    ReadReport why;
    ASSERT_TRUE(ReadDefinitionText(path.c_str(), text, why));
    EXPECT_EQ(text, content);

    // Exactly the limit is still accepted; the file "big" in the refusal test is one byte longer
    // and is refused.
    WriteWhole(path, std::string(LargestDefinitionFile, 'a'));
    EXPECT_TRUE(ReadDefinitionText(path.c_str(), text, why));
    EXPECT_EQ(text.size(), std::size_t(LargestDefinitionFile));
}

// Read in one go by the size the system gives, yet whole where that size is
// wrong: a file of /proc says 0; and through the user's own links.
TEST(ReadDefinitionText, ReadsWholeWhateverSizeTheSystemGives)
{
    std::string text;
    ReadReport why;
    ASSERT_TRUE(ReadDefinitionText("/proc/self/status", text, why));
    EXPECT_NE(text.find("\nPid:"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n') << "cut short";

    TempFolder folder;
    WriteWhole(folder / "a.zelset", "MASK x\n");
    ASSERT_EQ(symlink((folder / "a.zelset").c_str(), (folder / "link").c_str()), 0);
    // Nothing ever writes to this fifo, so an ordinary blocking open for reading would wait here
    // for ever instead of failing.
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink((folder / "fifo").c_str(), (folder / "to-fifo").c_str()), 0);
    ASSERT_TRUE(ReadDefinitionText((folder / "link").c_str(), text, why));
    EXPECT_EQ(text, "MASK x\n");
    EXPECT_FALSE(ReadDefinitionText((folder / "to-fifo").c_str(), text, why));
    EXPECT_EQ(why.problem, ReadProblem::NotAFile);
}

TEST(ReadDefinitionText, RefusesWhatIsNotADefinitionFile)
{
    TempFolder folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    WriteWhole(folder / "big", std::string(LargestDefinitionFile + 1, 'a'));
    // 8 GiB in length with next to nothing on disk. The LL matters, since 8 << 30 does not fit a
    // 32-bit int.
    ASSERT_TRUE(MakeSparseFile(folder / "sparse", 8LL << 30));

    // The system's error number is kept where there was one.
    const struct
    {
        std::string path;
        ReadProblem problem;
        // Stays 0 when the refusal did not come from a failed system call. "big/below" gives
        // ENOTDIR because big is a regular file, yet it counts as Missing just like ENOENT.
        int error;
    } cases[] = {
        {folder.Path(), ReadProblem::Folder, 0},
        {folder / "fifo", ReadProblem::NotAFile, 0},
        {folder / "big", ReadProblem::TooLarge, 0},
        {folder / "sparse", ReadProblem::TooLarge, 0},
        {folder / "missing", ReadProblem::Missing, ENOENT},
        {folder / "big/below", ReadProblem::Missing, ENOTDIR},
        {std::string(), ReadProblem::Missing, 0},
        {"/dev/zero", ReadProblem::NotAFile, 0},
    };
    for (const auto& c : cases)
    {
        // A refused read must leave the caller's text alone, so it starts with a value that can be
        // recognised afterwards.
        std::string text = "unchanged";
        ReadReport why;
        EXPECT_FALSE(ReadDefinitionText(c.path.c_str(), text, why)) << c.path;
        EXPECT_EQ(why.problem, c.problem) << c.path;
        EXPECT_EQ(why.error, c.error) << c.path;
        EXPECT_STRNE(DescribeReadProblem(why.problem), "") << c.path;
        EXPECT_EQ(text, "unchanged") << c.path;
    }
    EXPECT_EQ(DescribeReadProblem(ReadProblem::TooLarge), std::string("larger than 1 MiB"));
}

// Why what a file holds now is no set-up, in the words the bar uses.
TEST(DescribeContent, SaysWhyWhatAFileHoldsIsNoSetUp)
{
    FileContent large;
    large.kind = FileContent::Kind::Large;
    FileContent unopenable;
    unopenable.kind = FileContent::Kind::Unopenable;
    const struct
    {
        FileContent content;
        // Empty when the content is a set-up. Empty content and no content at all get the same
        // words as a file of another kind.
        const char* why;
    } cases[] = {
        {FileContent::Of("MASK x\n"), ""},
        {FileContent::Of("a picture\n"), "it is not a zelset file"},
        {FileContent::Of(""), "it is not a zelset file"},
        {FileContent::None(), "it is not a zelset file"},
        {large, "it is larger than a set-up can be"},
        {unopenable, "it cannot be read"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeContent(c.content), c.why);
}
