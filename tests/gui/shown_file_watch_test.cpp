// What the watch follows for a file, without a window: the file's name and
// every folder's up to the root, a link's target's, and the nearest folder
// that exists.
#include "app/shown_file_watch.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Turns the followed names into one string, in the order given, so that a case compares names,
// order and flags at once. Each name reads "folder:name", with "(way)" after it if onTheWay is
// set.
std::string Described(const std::vector<FollowedName>& names, const std::string& top)
{
    std::string text;
    for (const FollowedName& name : names)
    {
        std::string folder = std::string(name.folder.utf8_str());
        // With top "/tmp/x", the folder "/tmp/x/d1" becomes "T/d1" and "/tmp" becomes "above", so
        // the expected texts don't depend on where the temporary folder lies.
        folder = folder.compare(0, top.size(), top) == 0 ? "T" + folder.substr(top.size()) : "above";
        text += folder + ":" + std::string(name.name.utf8_str()) + (name.onTheWay ? "(way) " : " ");
    }
    return text;
}
} // namespace

TEST(NamesToFollow, TheFileItsFolderALinksTargetAndTheNearestFolder)
{
    TempFolder folder;
    const std::string top = folder.Path();
    ASSERT_EQ(mkdir((folder / "d1").c_str(), 0700), 0);
    WriteWhole(folder / "d1/real.zelset", "x");
    ASSERT_EQ(symlink("real.zelset", (folder / "d1/night.zelset").c_str()), 0);
    // Relative to d1, so the target's name is expected in the top folder, not in d1.
    ASSERT_EQ(symlink("../elsewhere.zelset", (folder / "d1/far.zelset").c_str()), 0);
    WriteWhole(folder / "elsewhere.zelset", "x");
    ASSERT_EQ(mkdir((folder / "d1/d2").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder / "d1/d2/d3").c_str(), 0700), 0);
    WriteWhole(folder / "d1/d2/d3/deep.zelset", "x");
    const struct
    {
        const char* path;
        // The expected text up to the temporary folder; order counts. For a path through missing
        // folders only the first missing name is expected: "gone", not "deeper" or the file.
        const char* followed;
    } cases[] = {
        {"d1/real.zelset", "T/d1:real.zelset T:d1(way) "},
        {"d1/night.zelset", "T/d1:night.zelset T/d1:real.zelset T:d1(way) "},
        {"d1/far.zelset", "T/d1:far.zelset T:elsewhere.zelset T:d1(way) "},
        {"d1/none.zelset", "T/d1:none.zelset T:d1(way) "},
        {"d1/d2/d3/deep.zelset", "T/d1/d2/d3:deep.zelset T/d1/d2:d3(way) T/d1:d2(way) T:d1(way) "},
        {"gone/deeper/night.zelset", "T:gone(way) "},
        {"d1/d2/gone/night.zelset", "T/d1/d2:gone(way) T/d1:d2(way) T:d1(way) "},
    };
    // Every folder above the temporary one is followed too, up to the root.
    std::string above;
    for (std::string at = top; at != "/";)
    {
        const std::size_t slash = at.rfind('/');
        above += "above:" + at.substr(slash + 1) + "(way) ";
        // For "/tmp/x" this adds x, then tmp, and stops at "/". Without the case for slash 0,
        // "/tmp" would become empty and the loop would never end.
        at = slash == 0 ? "/" : at.substr(0, slash);
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        const std::string path = folder / c.path;
        EXPECT_EQ(Described(NamesToFollow(wxString(path.c_str(), *wxConvFileName)), top),
                  c.followed + above);
    }
}
