#include "deffile/definition_files.h"
#include "support/temp_folder.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
