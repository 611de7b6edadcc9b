// Saves that fail for real: the old file must stay byte for byte, the user
// must be told, and no temporary file may be left behind.
#include "gui_support.h"

#include "app/my_frame.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/statusbr.h>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const std::string OldContent = "INSTRUMENT            TALM2\nthe file as it was\n";

class SaveFaults : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ObservationSettings = OrvexLongExample();
    }
    void TearDown() override
    {
        if (mounted_)
            umount2(mount_.c_str(), MNT_DETACH);
        FrameTest::TearDown();
    }

    // A small tmpfs of our own, so that the faults are real ones.
    bool MountTmpfs(const char* options)
    {
        mount_ = folder / "mnt";
        mkdir(mount_.c_str(), 0755);
        mounted_ = mount("tmpfs", mount_.c_str(), "tmpfs", 0, options) == 0;
        return mounted_;
    }

    // Save without dialog to a file that exists; the failure and its reason
    // must be shown.
    void SaveOverExpectingFailure(const std::string& path, const std::string& reason)
    {
        ObservationSettings.currentPath = wxString::FromUTF8(path.c_str());
        const std::vector<std::string> before = TempFolder::EntriesOf(path.substr(0, path.rfind('/')));
        wxTEST_DIALOG(Run(wxID_SAVE),
                      ExpectMessage("Error writing zelset file " + path, "File Error",
                                    wxICON_EXCLAMATION, reason));
        EXPECT_EQ(ReadWhole(path), OldContent);
        EXPECT_EQ(TempFolder::EntriesOf(path.substr(0, path.rfind('/'))), before);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "...");
    }

    TempFolder folder;
    std::string mount_;
    bool mounted_ = false;
};
} // namespace

TEST_F(SaveFaults, FullDisk)
{
    if (!MountTmpfs("size=64k"))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const std::string path = mount_ + "/old.zelset";
    WriteWhole(path, OldContent);
    {
        std::ofstream filler(mount_ + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()))
        {
        }
    }
    SaveOverExpectingFailure(path, "no space left on the disk");
}

TEST_F(SaveFaults, ReadOnlyFileSystem)
{
    if (!MountTmpfs("size=64k"))
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const std::string path = mount_ + "/old.zelset";
    WriteWhole(path, OldContent);
    ASSERT_EQ(mount("tmpfs", mount_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    SaveOverExpectingFailure(path, "the disk or folder is read-only");
}

// Both ways of saving: a new file renamed over the old one, and, for a file
// with a second name, the old file written into after a backup.
TEST_F(SaveFaults, FileSizeLimit)
{
    const std::string path = folder / "old.zelset", second = folder / "second.zelset";
    WriteWhole(path, OldContent);
    rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 100; // the definition is longer, the old content shorter
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveOverExpectingFailure(path, "larger than the file size limit");
    ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
    SaveOverExpectingFailure(path, "larger than the file size limit");
    EXPECT_EQ(ReadWhole(second), OldContent);
    setrlimit(RLIMIT_FSIZE, &before);
    // Ignored once at start-up, and never swapped while another thread
    // (the copy of unsaved work) may write.
    struct sigaction now;
    sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

TEST_F(SaveFaults, FolderRemovedAfterItWasChosen)
{
    const std::string sub = folder / "night";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    ObservationSettings.currentPath = wxString::FromUTF8((sub + "/a.zelset").c_str());
    ASSERT_EQ(rmdir(sub.c_str()), 0);
    wxTEST_DIALOG(Run(wxID_SAVE),
                  ExpectMessage("Error writing zelset file " + sub + "/a.zelset", "File Error",
                                wxICON_EXCLAMATION, "the folder has gone"));
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(SaveFaults, PathThatIsAFolder)
{
    const std::string sub = folder / "night.zelset";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    ObservationSettings.currentPath = wxString::FromUTF8(sub.c_str());
    wxTEST_DIALOG(Run(wxID_SAVE),
                  ExpectMessage("Error writing zelset file " + sub, "File Error",
                                wxICON_EXCLAMATION, "a folder"));
    EXPECT_TRUE(TempFolder::EntriesOf(sub).empty());
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"night.zelset"});
}

TEST_F(SaveFaults, LinkAndPermissionBitsSurviveASave)
{
    const std::string real = folder / "real.zelset", link = folder / "link.zelset";
    WriteWhole(real, OldContent);
    ASSERT_EQ(chmod(real.c_str(), 0604), 0);
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    ObservationSettings.currentPath = wxString::FromUTF8(link.c_str());
    Run(wxID_SAVE);
    EXPECT_EQ(ReadWhole(real), OrvexLongFile);
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"link.zelset", "real.zelset"}));
}

// Someone else's link in a shared sticky folder is not followed, as the
// kernel would not follow it; the saver's own link is.
TEST_F(SaveFaults, APlantedLinkInASharedFolderIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a link to another account needs root";
    const std::string shared = folder / "shared", target = folder / "mine.zelset";
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    WriteWhole(target, OldContent);
    const std::string planted = shared + "/night.zelset";
    ASSERT_EQ(symlink(target.c_str(), planted.c_str()), 0);
    ASSERT_EQ(lchown(planted.c_str(), 54321, 54321), 0);
    SaveOverExpectingFailure(planted, "a link in a shared folder was not followed");
    EXPECT_EQ(ReadWhole(target), OldContent);

    ASSERT_EQ(lchown(planted.c_str(), geteuid(), getegid()), 0);
    Run(wxID_SAVE);
    EXPECT_EQ(ReadWhole(target), OrvexLongFile);
}
