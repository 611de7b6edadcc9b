// The careful write of a file: whole files or none, what the file was kept
// (mode, owner, group, links, ACL, attributes), the kernel's rules for shared
// folders, and what a save says when it went wrong.
#include "carefulwrite/careful_write.h"
#include "carefulwrite/write_steps.h"
#include "support/careful_write_calls.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
mode_t PermissionsOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

struct stat StatOf(const std::string& path)
{
    struct stat st = {};
    stat(path.c_str(), &st);
    return st;
}

// The access ACL in its short text form, "" where the file has none the
// mode does not say.
std::string AclOf(const std::string& path, acl_type_t type = ACL_TYPE_ACCESS)
{
    acl_t acl = acl_get_file(path.c_str(), type);
    if (!acl)
        return "";
    std::string text;
    if (type == ACL_TYPE_DEFAULT || acl_equiv_mode(acl, nullptr) != 0)
    {
        char* t = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
        text = t ? t : "";
        acl_free(t);
    }
    acl_free(acl);
    return text;
}

bool SetAcl(const std::string& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS)
{
    acl_t acl = acl_from_text(text);
    const bool set = acl && acl_set_file(path.c_str(), type, acl) == 0;
    if (acl)
        acl_free(acl);
    return set;
}
} // namespace

TEST(ReplaceFileContents, CreatesAndReplacesWholeFiles)
{
    TempFolder folder;
    const std::string path = folder / "a.zelset";
    ASSERT_TRUE(ReplaceFileContents(path.c_str(), "first version, rather long\n"));
    EXPECT_EQ(ReadWhole(path), "first version, rather long\n");
    WriteReport report;
    ASSERT_TRUE(ReplaceFileContents(path.c_str(), "second\n", report));
    EXPECT_EQ(report.outcome, WriteOutcome::Saved);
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
        WriteReport report;
        EXPECT_FALSE(ReplaceFileContents(path.c_str(), "text\n", report)) << path;
        EXPECT_EQ(report.outcome, WriteOutcome::Failed) << path;
        EXPECT_NE(report.problem, WriteProblem::None) << path;
        EXPECT_EQ(folder.Entries(), before) << path;
        EXPECT_TRUE(TempFolder::EntriesOf(folder / "sub").empty());
    }
}

namespace
{
// Accounts made up for the tests: root can act as any number, no entry in
// /etc/passwd needed.
const uid_t Observer1 = 43101, Observer2 = 43102;
const gid_t Observers = 43100;

// Saves as another account, in a child that root turned into it (its own
// group, and the observers' group besides when shared is set); what the save
// reported comes back through a pipe.
bool SaveAs(uid_t uid, bool shared, const std::string& path, const std::string& content,
            WriteReport& report, const std::string& spare = std::string())
{
    int answer[2];
    if (pipe(answer) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0)
    {
        const gid_t groups[] = {Observers};
        WriteReport made;
        made.problem = WriteProblem::Other;
        bool saved = false;
        if (setgroups(shared ? 1 : 0, groups) == 0 && setresgid(uid, uid, uid) == 0 &&
            setresuid(uid, uid, uid) == 0)
            saved = ReplaceFileContents(path.c_str(), content, made, spare);
        const int sent[3] = {int(made.problem), int(made.outcome), saved};
        const bool ok = write(answer[1], sent, sizeof sent) == sizeof sent &&
                        write(answer[1], made.backup.data(), made.backup.size()) ==
                            ssize_t(made.backup.size());
        _exit(ok ? 0 : 1);
    }
    close(answer[1]);
    int received[3] = {int(WriteProblem::Other), int(WriteOutcome::Failed), 0};
    const bool read = ::read(answer[0], received, sizeof received) == sizeof received;
    char buffer[4096];
    report = WriteReport();
    for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;)
        report.backup.append(buffer, std::size_t(n));
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    report.problem = WriteProblem(received[0]);
    report.outcome = WriteOutcome(received[1]);
    return read && received[2] != 0;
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

    // A file of the given owner, group and mode.
    void Make(const std::string& path, const std::string& content, uid_t owner, gid_t group,
              mode_t mode)
    {
        WriteWhole(path, content);
        ASSERT_EQ(chown(path.c_str(), owner, group), 0);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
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
    Make(path, "obs1's set-up\n", Observer1, Observers, 0660);
    WriteReport why;
    ASSERT_TRUE(SaveAs(Observer2, true, path, "obs2's change\n", why)) << DescribeWriteReport(why);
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
    Make(path, "old\n", Observer2, Observers, 0640);
    WriteReport why;
    ASSERT_TRUE(SaveAs(Observer2, true, path, "new\n", why)) << DescribeWriteReport(why);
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
    Make(path, "final\n", Observer2, Observers, 0444);
    WriteReport why;
    EXPECT_FALSE(SaveAs(Observer2, true, path, "changed\n", why));
    EXPECT_EQ(why.problem, WriteProblem::WriteProtected);
    EXPECT_EQ(DescribeWriteReport(why), "the file is write-protected");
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
    WriteReport why;
    EXPECT_FALSE(SaveAs(Observer2, false, path, "x\n", why));
    EXPECT_EQ(why.problem, WriteProblem::PermissionDenied);
    EXPECT_EQ(ReadWhole(path), "obs1's set-up\n");
}

// A shared file's ACL and attributes are part of what it is: a named
// observer keeps write access, the group gains none, the attributes stay.
TEST(ReplaceFileContents, KeepsTheAclAndUserAttributes)
{
    TempFolder folder;
    const std::string path = folder / "shared.zelset";
    WriteWhole(path, "old\n");
    if (!SetAcl(path, "u::rw-,u:43103:rw-,g::r--,m::rw-,o::---") ||
        setxattr(path.c_str(), "user.origin", "obs1", 4, 0) != 0)
        GTEST_SKIP() << "this file system keeps no ACL or user attributes";
    const std::string acl = AclOf(path);
    ASSERT_TRUE(ReplaceFileContents(path.c_str(), "new\n"));
    EXPECT_EQ(ReadWhole(path), "new\n");
    EXPECT_EQ(AclOf(path), acl);
    char value[16] = {};
    EXPECT_EQ(getxattr(path.c_str(), "user.origin", value, sizeof value), 4);
    EXPECT_STREQ(value, "obs1");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"shared.zelset"});
}

// A new file gets what the kernel gives any program's new file in that
// folder: the default ACL with its mask, not a narrower one.
TEST(ReplaceFileContents, ANewFileGetsWhatTheKernelGivesANewFile)
{
    TempFolder folder;
    const std::string shared = folder / "shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0770), 0);
    if (!SetAcl(shared, "u::rwx,u:43103:rw-,g::r-x,m::rwx,o::---", ACL_TYPE_DEFAULT))
        GTEST_SKIP() << "this file system keeps no ACL";
    const mode_t mask = umask(022);
    const int fd = open((shared + "/by-the-kernel").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(ReplaceFileContents((shared + "/night.zelset").c_str(), "new\n"));
    umask(mask);
    EXPECT_NE(AclOf(shared + "/by-the-kernel"), "");
    EXPECT_EQ(AclOf(shared + "/night.zelset"), AclOf(shared + "/by-the-kernel"));
    EXPECT_EQ(PermissionsOf(shared + "/night.zelset"), PermissionsOf(shared + "/by-the-kernel"));
}

// An interrupted save's backup beside the file is named, and never touched
// by a later save: that one's backup goes to the spare folder.
TEST(ReplaceFileContents, ABackupAnInterruptedSaveLeftIsKept)
{
    TempFolder folder;
    const std::string a = folder / "a.zelset", b = folder / "b.zelset";
    WriteWhole(a, "mixed\n");
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0); // written in place
    WriteWhole(a + TestBackupEnding, "before the interrupted save\n");
    EXPECT_EQ(LeftBackups(a.c_str(), folder / "spare"),
              std::vector<std::string>{a + TestBackupEnding});
    WriteReport report;
    ASSERT_TRUE(ReplaceFileContents(a.c_str(), "new\n", report, folder / "spare"))
        << DescribeWriteReport(report);
    EXPECT_EQ(ReadWhole(b), "new\n");
    EXPECT_EQ(ReadWhole(a + TestBackupEnding), "before the interrupted save\n");
    EXPECT_TRUE(TempFolder::EntriesOf(folder / "spare").empty()) << "this save's backup went";
    EXPECT_TRUE(LeftBackups(b.c_str(), folder / "spare").empty());

    // Earlier saves cut a long name plainly at 180 bytes; what one left is
    // named as well as what a save leaves now.
    const std::string name(200, 'n');
    const std::string plainly = folder / (name.substr(0, 180) + TestBackupEnding);
    WriteWhole(folder / name, "mixed\n");
    WriteWhole(plainly, "before an earlier save\n");
    EXPECT_EQ(LeftBackups((folder / name).c_str(), folder / "spare"), std::vector<std::string>{plainly});
}

// NAME~ is every editor's backup: never reported, never touched, never
// used. The hidden first form of the writer's own is found: removed when it is
// not whole (the file was not touched yet), named when it is.
TEST(ReplaceFileContents, OtherProgramsBackupsAreTheirs)
{
    TempFolder folder;
    const std::string a = folder / "a.zelset", b = folder / "b.zelset";
    WriteWhole(a, "old\n");
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0); // written in place, after a backup
    WriteWhole(a + "~", "an editor's backup\n");
    EXPECT_TRUE(LeftBackups(a.c_str(), folder / "spare").empty());
    WriteReport report;
    ASSERT_TRUE(ReplaceFileContents(a.c_str(), "new\n", report, folder / "spare"));
    EXPECT_EQ(ReadWhole(a + "~"), "an editor's backup\n");
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"a.zelset", "a.zelset~", "b.zelset"}));

    const std::string hidden = folder / (".a.zelset" + std::string(TestBackupEnding));
    WriteWhole(hidden, "ne");
    EXPECT_TRUE(LeftBackups(a.c_str(), folder / "spare").empty());
    EXPECT_TRUE(LeftBackups(a.c_str(), folder / "spare", true).empty());
    EXPECT_FALSE(TempFolder::Exists(hidden)) << "a backup cut short is removed";
    WriteWhole(hidden, "new\n");
    EXPECT_EQ(LeftBackups(a.c_str(), folder / "spare", true), std::vector<std::string>{hidden});
    // A save meanwhile leaves it as it is; one cut short is replaced.
    ASSERT_TRUE(ReplaceFileContents(a.c_str(), "newer\n", report, folder / "spare"));
    EXPECT_EQ(ReadWhole(hidden), "new\n");
    WriteWhole(hidden, "ne");
    ASSERT_TRUE(ReplaceFileContents(a.c_str(), "newest\n", report, folder / "spare"));
    EXPECT_FALSE(TempFolder::Exists(hidden));
    EXPECT_EQ(ReadWhole(b), "newest\n");
}

// Given what was last read or written, a save writes nothing over other
// bytes, on the rename path and in place; the same bytes with a new time,
// and a file removed since, are written as before.
TEST(ReplaceFileContents, NothingIsWrittenOverAChangeMadeElsewhere)
{
    for (bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "in place" : "by rename");
        TempFolder folder;
        const std::string path = folder / "night.zelset";
        WriteWhole(path, "read here\n");
        if (inPlace)
        {
            ASSERT_EQ(link(path.c_str(), (folder / "other").c_str()), 0);
        }
        const std::string read = "read here\n";
        WriteReport report;
        ASSERT_TRUE(ReplaceFileContents(path.c_str(), "saved here\n", report, folder / "spare",
                                        FileContent::Of(read)));

        // Someone else's text in its place: by another program's rename too.
        const std::string saved = "saved here\n";
        WriteWhole(folder / "theirs", "theirs\n");
        if (inPlace)
        {
            WriteWhole(path, "theirs\n");
        }
        else
        {
            ASSERT_EQ(rename((folder / "theirs").c_str(), path.c_str()), 0);
        }
        EXPECT_FALSE(ReplaceFileContents(path.c_str(), "mine\n", report, folder / "spare",
                                         FileContent::Of(saved)));
        EXPECT_EQ(report.problem, WriteProblem::ChangedOnDisk);
        EXPECT_EQ(report.found, FileContent::Of("theirs\n"));
        EXPECT_EQ(ReadWhole(path), "theirs\n");
        EXPECT_FALSE(TempFolder::Exists(folder / "spare")) << "no backup was made";

        const std::string theirs = "theirs\n";
        ASSERT_TRUE(ReplaceFileContents(path.c_str(), "mine\n", report, folder / "spare",
                                        FileContent::Of(theirs)));
        EXPECT_EQ(ReadWhole(path), "mine\n");
        unlink(path.c_str());
        ASSERT_TRUE(ReplaceFileContents(path.c_str(), "anew\n", report, folder / "spare",
                                        FileContent::Of(theirs)));
        EXPECT_EQ(ReadWhole(path), "anew\n");
    }
}

// The last step of a save by rename compares what it displaced, after it
// displaced it, and puts back whatever is not what was expected: a change,
// a link swapped in, a file made where none was. With nothing there the new
// file takes the name; with nothing expected it replaces what is there.
TEST(ReplaceFileContents, TheLastStepComparesWhatItDisplaced)
{
    const FileContent old = FileContent::Of("old\n"), nothing = FileContent::None();
    struct Case
    {
        const char* what;
        const char* there; // nullptr: nothing; "->": a link to a file holding "old"
        std::optional<FileContent> expected;
        bool replaced;
    };
    const Case cases[] = {
        {"what was expected", "old\n", old, true},
        {"another program's save", "theirs\n", old, false},
        {"a link swapped in", "->", old, false},
        {"nothing, where nothing was expected", nullptr, nothing, true},
        {"the file removed meanwhile", nullptr, old, true},
        {"a file made where none was", "theirs\n", nothing, false},
        {"anything, with nothing to compare", "theirs\n", std::nullopt, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder / "night.zelset";
        WriteWhole(folder / ".night.zelset.new", "mine\n");
        if (c.there && std::string(c.there) == "->")
        {
            WriteWhole(folder / "target", "old\n");
            ASSERT_EQ(symlink("target", path.c_str()), 0);
        }
        else if (c.there)
            WriteWhole(path, c.there);
        const int at = open(folder.Path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(at, 0);
        WriteReport report;
        careful::Swap swap;
        swap.temporary = ".night.zelset.new";
        swap.name = "night.zelset";
        swap.expected = c.expected;
        swap.written = "mine\n";
        EXPECT_EQ(careful::SwapIn(at, swap, report), c.replaced);
        close(at);
        if (c.replaced)
            EXPECT_EQ(ReadWhole(path), "mine\n");
        else
        {
            EXPECT_EQ(report.problem, WriteProblem::ChangedOnDisk);
            struct stat st;
            ASSERT_EQ(lstat(path.c_str(), &st), 0);
            EXPECT_EQ(std::string(c.there) == "->", S_ISLNK(st.st_mode));
            EXPECT_EQ(ReadWhole(path), std::string(c.there) == "->" ? "old\n" : c.there);
        }
        EXPECT_FALSE(TempFolder::Exists(folder / ".night.zelset.new")) << "the save left its file";
    }
}

// A save by rename keeps its new file, and what it displaces or moves
// aside, under names of its own beside the file; one a kill left is found,
// also where the file itself is not, and named by what its bytes show it
// holds. A save that ends leaves none; other names alike are not taken.
TEST(ReplaceFileContents, TheSavesOwnFilesAreNamedByWhatTheyHold)
{
    TempFolder folder;
    const std::string path = folder / "night.zelset";
    const FileContent read = FileContent::Of("read here\n");
    WriteWhole(path, "read here\n");
    WriteReport report;
    ASSERT_TRUE(ReplaceFileContents(path.c_str(), "mine\n", report, folder / "spare", read));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"night.zelset"});

    const auto named = [&](const std::string& holds) {
        const std::string name = careful::SaveFileName("night.zelset", "mine\n", read, TestBackupEnding);
        WriteWhole(folder / name, holds);
        return folder / name;
    };
    const std::string own = named("mine\n"), previous = named("read here\n"), other = named("theirs\n");
    // Not the save's: another program's, an old form, a name cut short.
    WriteWhole(folder / ".night.zelset.AbCdEf", "mine\n");
    WriteWhole(folder / (own.substr(folder.Path().size() + 1, 20) + TestBackupEnding), "mine\n");
    const std::string upper = folder / careful::SaveFileName("night.zelset", "x", std::nullopt, TestBackupEnding);
    std::string shouted = upper;
    const std::size_t ending = sizeof(TestBackupEnding) - 1;
    for (std::size_t i = shouted.size() - ending - 33; i < shouted.size() - ending; ++i)
        shouted[i] = char(std::toupper(static_cast<unsigned char>(shouted[i])));
    WriteWhole(shouted, "x");

    std::vector<std::pair<std::string, LeftHolds>> expected = {
        {own, LeftHolds::OwnSave}, {previous, LeftHolds::PreviousText}, {other, LeftHolds::OtherSave}};
    std::sort(expected.begin(), expected.end());
    for (const bool there : {true, false})
    {
        SCOPED_TRACE(there ? "the file there" : "no file at the name");
        if (!there)
            unlink(path.c_str());
        std::vector<std::pair<std::string, LeftHolds>> found;
        for (const LeftFile& left : LeftBackupSearch(folder / "spare", TestBackupEnding).FindLeft(path.c_str()))
            found.emplace_back(left.path, left.holds);
        EXPECT_EQ(found, expected);
    }
    EXPECT_EQ(LeftBackups(path.c_str(), folder / "spare").size(), 3u);
}

// A save killed between its exchange and the exchange back leaves its own
// text at the name: the file beside it that holds another program's save is
// found by the digest of that text, and put back, theirs at the name and
// ours under the save's own name. While the name holds anything else,
// nothing moves; a save over theirs as read then goes through.
TEST(ReplaceFileContents, ASaveSetAsideByAKillIsFoundAndPutBack)
{
    TempFolder folder;
    const std::string path = folder / "night.zelset";
    const FileContent read = FileContent::Of("read here\n");
    const auto named = [&](const std::string& written, const std::string& holds) {
        const std::string name = careful::SaveFileName("night.zelset", written, read, TestBackupEnding);
        WriteWhole(folder / name, holds);
        return folder / name;
    };
    const std::string aside = named("mine\n", "theirs\n");
    // What was read, moved aside, and another save's set-aside file.
    named("mine\n", "read here\n");
    named("another text\n", "theirs too\n");
    WriteWhole(path, "mine\n");
    std::string atName;
    EXPECT_EQ(LeftBackupSearch(folder / "spare", TestBackupEnding).SetAsideFor(path.c_str(), atName), aside);
    EXPECT_EQ(atName, "mine\n");
    WriteWhole(path, "other\n");
    EXPECT_EQ(LeftBackupSearch(folder / "spare", TestBackupEnding).SetAsideFor(path.c_str(), atName), "");

    EXPECT_FALSE(PutBackSetAside(path.c_str(), aside, "mine\n"));
    EXPECT_EQ(ReadWhole(path), "other\n");
    WriteWhole(path, "mine\n");
    EXPECT_EQ(ReadWhole(aside), "theirs\n");
    ASSERT_TRUE(PutBackSetAside(path.c_str(), aside, "mine\n"));
    EXPECT_EQ(ReadWhole(path), "theirs\n");
    EXPECT_EQ(ReadWhole(aside), "mine\n");
    EXPECT_EQ(LeftBackupSearch(folder / "spare", TestBackupEnding).SetAsideFor(path.c_str(), atName), "");

    WriteReport report;
    ASSERT_TRUE(ReplaceFileContents(path.c_str(), "merged\n", report, folder / "spare", FileContent::Of("theirs\n")));
    EXPECT_EQ(ReadWhole(path), "merged\n");
    EXPECT_EQ(ReadWhole(aside), "mine\n");
}

// A long name is cut so that what a save adds still fits; names alike in
// their first bytes stay apart, the same name is cut the same way, and no
// UTF-8 character is split.
TEST(ReplaceFileContents, CutNamesStayApart)
{
    const std::string start(179, 'n'), accented = std::string(162, 'n') + "\xc3\xa9" + std::string(40, 'x');
    EXPECT_EQ(careful::Cut(start), start);
    const std::string a = careful::Cut(start + "a" + std::string(60, 'z'));
    const std::string b = careful::Cut(start + "a" + std::string(61, 'z'));
    EXPECT_NE(a, b);
    EXPECT_EQ(a, careful::Cut(start + "a" + std::string(60, 'z')));
    for (const std::string& cut : {a, b, careful::Cut(accented)})
    {
        EXPECT_LE(cut.size(), 180u);
        EXPECT_EQ(cut.find('\xc3') == std::string::npos, cut.find("\xc3\xa9") == std::string::npos) << cut;
    }
}

// What was expected in other forms: nothing at the path, where any file
// found is a change; a file far larger than a set-up, known by its size and
// digest, so that a second Save Anyway writes; a link where a file was.
TEST(ReplaceFileContents, ExpectedNothingLargeFilesAndLinks)
{
    for (bool inPlace : {false, true})
    {
        SCOPED_TRACE(inPlace ? "in place" : "by rename");
        TempFolder folder;
        const std::string path = folder / "night.zelset";
        WriteOptions options;
        options.backupEnding = TestBackupEnding;
        options.expected = FileContent::None();
        WriteReport report;
        ASSERT_TRUE(ReplaceFileContents(path.c_str(), "first\n", report, options)) << "nothing there";
        if (inPlace)
        {
            ASSERT_EQ(link(path.c_str(), (folder / "other").c_str()), 0);
        }
        EXPECT_FALSE(ReplaceFileContents(path.c_str(), "mine\n", report, options));
        EXPECT_EQ(report.problem, WriteProblem::ChangedOnDisk);
        EXPECT_EQ(report.found, FileContent::Of("first\n"));

        WriteWhole(path, std::string(3 << 20, 'x'));
        options.expected = FileContent::Of("first\n");
        EXPECT_FALSE(ReplaceFileContents(path.c_str(), "mine\n", report, options));
        ASSERT_EQ(report.problem, WriteProblem::ChangedOnDisk);
        ASSERT_TRUE(report.found);
        const FileContent large = *report.found;
        EXPECT_EQ(large.kind, FileContent::Kind::Large);
        EXPECT_EQ(large.size, 3u << 20);
        EXPECT_EQ(ContentAt(path.c_str()), large);
        options.expected = large;
        ASSERT_TRUE(ReplaceFileContents(path.c_str(), "mine\n", report, options));
        EXPECT_EQ(ReadWhole(path), "mine\n");
    }
    // Two large files of one size differ by their digest.
    TempFolder folder;
    WriteWhole(folder / "a", std::string(2 << 20, 'a'));
    WriteWhole(folder / "b", std::string(2 << 20, 'b'));
    EXPECT_NE(ContentAt((folder / "a").c_str()), ContentAt((folder / "b").c_str()));
    EXPECT_EQ(ContentAt((folder / "none").c_str()), FileContent::None());
}

// obs2 saves into obs1's file in the observers' folder, where an
// interrupted save of obs2's left a backup: it stays as it was, and this
// save's backup goes to obs2's own folder and away again.
TEST_F(SharedFiles, AnotherObserversBackupIsLeftAsItWas)
{
    const std::string path = night + "/target.zelset";
    Make(path, "obs1's set-up\n", Observer1, Observers, 0660);
    const std::string backup = path + TestBackupEnding;
    Make(backup, "before\n", Observer2, Observers, 0640);
    const std::string spare = folder / "obs2-spare";
    ASSERT_EQ(mkdir(spare.c_str(), 0700), 0);
    ASSERT_EQ(chown(spare.c_str(), Observer2, Observer2), 0);
    WriteReport why;
    ASSERT_TRUE(SaveAs(Observer2, true, path, "again\n", why, spare)) << DescribeWriteReport(why);
    EXPECT_EQ(ReadWhole(path), "again\n");
    EXPECT_EQ(ReadWhole(backup), "before\n") << "left as it was";
    EXPECT_TRUE(TempFolder::EntriesOf(spare).empty());
}

// A file obs2 may write in a folder obs2 may not: written in place, the
// backup in obs2's own folder; with no backup anywhere, refused, saying so.
TEST_F(SharedFiles, AWritableFileInAFolderThatIsNotIsSavedInPlace)
{
    const std::string closed = folder / "closed";
    ASSERT_EQ(mkdir(closed.c_str(), 0755), 0);
    ASSERT_EQ(chown(closed.c_str(), Observer1, Observer1), 0);
    const std::string path = closed + "/open.zelset";
    Make(path, "obs1's set-up\n", Observer1, Observer1, 0666);
    const std::string state = folder / "obs2-state";
    ASSERT_EQ(mkdir(state.c_str(), 0700), 0);
    ASSERT_EQ(chown(state.c_str(), Observer2, Observer2), 0);
    const ino_t inode = StatOf(path).st_ino;

    WriteReport why;
    ASSERT_TRUE(SaveAs(Observer2, false, path, "obs2's change\n", why, state + "/backups"))
        << DescribeWriteReport(why);
    EXPECT_EQ(ReadWhole(path), "obs2's change\n");
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(TempFolder::EntriesOf(closed), std::vector<std::string>{"open.zelset"});
    EXPECT_TRUE(TempFolder::EntriesOf(state + "/backups").empty()) << "the backup went";

    EXPECT_FALSE(SaveAs(Observer2, false, path, "lost?\n", why, ""));
    EXPECT_EQ(why.problem, WriteProblem::NoBackup);
    EXPECT_EQ(DescribeWriteReport(why), "the file must be written into, and no backup of its old "
                                        "text could be made, beside it or in the state folder");
    EXPECT_EQ(ReadWhole(path), "obs2's change\n");
}

// In a sticky folder writable by all (/tmp), another user's file is not
// written into, nor is a link of another user followed, at any place of the
// path.
TEST_F(SharedFiles, SomeoneElsesFileOrLinkInAStickyFolderIsRefused)
{
    const std::string sticky = folder / "tmp";
    ASSERT_EQ(mkdir(sticky.c_str(), 0777), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    const std::string planted = sticky + "/night.zelset";
    Make(planted, "obs1's trap\n", Observer1, Observer1, 0666);
    WriteReport why;
    EXPECT_FALSE(SaveAs(Observer2, false, planted, "obs2's set-up\n", why));
    EXPECT_EQ(why.problem, WriteProblem::SomeoneElsesFile);
    EXPECT_EQ(ReadWhole(planted), "obs1's trap\n");
    // The folder's owner's files and one's own are written.
    ASSERT_TRUE(SaveAs(Observer1, false, planted, "obs1's own\n", why)) << DescribeWriteReport(why);

    const std::string target = folder / "elsewhere";
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(chmod(target.c_str(), 0777), 0);
    ASSERT_EQ(symlink(target.c_str(), (sticky + "/nights").c_str()), 0);
    ASSERT_EQ(lchown((sticky + "/nights").c_str(), Observer1, Observer1), 0);
    EXPECT_FALSE(SaveAs(Observer2, false, sticky + "/nights/a.zelset", "x\n", why));
    EXPECT_EQ(why.problem, WriteProblem::LinkNotFollowed);
    EXPECT_TRUE(TempFolder::EntriesOf(target).empty());
    ASSERT_TRUE(SaveAs(Observer1, false, sticky + "/nights/a.zelset", "x\n", why));
    EXPECT_EQ(ReadWhole(target + "/a.zelset"), "x\n");
}

TEST(DescribeWriteReport, SaysWhereTheOldTextIsKept)
{
    WriteReport report;
    report.problem = WriteProblem::NotRestored;
    report.backup = "/night/target.zelset~";
    EXPECT_EQ(DescribeWriteReport(report), "the old text could not be put back; the file is "
                                           "damaged, and its old text is kept in "
                                           "/night/target.zelset~");
    report.problem = WriteProblem::DiskError;
    report.outcome = WriteOutcome::SavedNotPermanent;
    EXPECT_EQ(DescribeWriteReport(report),
              "the disk reported an error; the old text is kept in /night/target.zelset~");
}

// A caller's translation of the words, the names put in where its own words
// place them.
TEST(DescribeWriteReport, SpeaksTheCallersLanguage)
{
    TranslateWriteWords([](const char* english) {
        const std::string words(english);
        if (words == "%s; the old text is kept in %s")
            return std::string("[%s] kept in <%s>");
        return "<" + words + ">";
    });
    WriteReport report;
    report.problem = WriteProblem::DiskError;
    report.backup = "/night/target.zelset~";
    EXPECT_EQ(DescribeWriteReport(report), "[<the disk reported an error>] kept in </night/target.zelset~>");
    report.problem = WriteProblem::NoBackup;
    report.backup.clear();
    EXPECT_EQ(DescribeWriteReport(report), "<the file must be written into, and no backup of its old text "
                                           "could be made, beside it or in <a spare folder>>");
    TranslateWriteWords(nullptr);
    EXPECT_EQ(DescribeWriteProblem(WriteProblem::NoSpace), "no space left on the disk");
}
