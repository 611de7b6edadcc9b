/*
 * Checks where templates are looked for, which files in those folders are listed, and which names
 * a template may have. The folder test changes the process's environment through guards that put
 * it back at the end of their scope, while the listing test passes its own temporary folders and
 * needs no variables.
 */
#include "core/templates.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Sets an environment variable for one test, or unsets it for nullptr, and
// puts back what was there.
class Environment
{
public:
    Environment(const char* name, const char* value) : name_(name)
    {
        // Copied into was_ below, since setenv or unsetenv may make the pointer from getenv
        // invalid. had_ keeps a variable that was empty apart from one that was unset.
        const char* was = std::getenv(name);
        had_ = was != nullptr;
        if (had_)
            was_ = was;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment()
    {
        if (had_)
            setenv(name_, was_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Kept as a pointer, so the name must outlive the object; the tests pass string literals.
    const char* name_;
    bool had_ = false;
    std::string was_;
};
} // namespace

TEST(Templates, TheFoldersFollowTheXdgRules)
{
    TempFolder home;
    // "H/" stands for the temporary home. nullptr unsets a variable and "" sets it empty, and both
    // give the default folders. In the third row the relative and the empty entries are dropped,
    // and "/usr/share/" gains no second slash.
    const struct
    {
        const char* dataHome;
        const char* dataDirs;
        std::vector<std::string> folders;
    } cases[] = {
        {nullptr, nullptr, {"H/.local/share/zelvane/templates", "/usr/local/share/zelvane/templates",
                            "/usr/share/zelvane/templates"}},
        {"", "", {"H/.local/share/zelvane/templates", "/usr/local/share/zelvane/templates",
                  "/usr/share/zelvane/templates"}},
        {"relative", "/opt/obs:relative::/usr/share/", {"H/.local/share/zelvane/templates",
                                                      "/opt/obs/zelvane/templates", "/usr/share/zelvane/templates"}},
        {"H/data", "H/data:/opt/obs", {"H/data/zelvane/templates", "/opt/obs/zelvane/templates"}},
    };
    for (const auto& c : cases)
    {
        // Only a leading "H/" is replaced, and substr(1) keeps its slash: "H/data:/opt/obs"
        // becomes the home's path followed by "/data:/opt/obs".
        const auto inHome = [&](std::string text) {
            return text.rfind("H/", 0) == 0 ? home.Path() + text.substr(1) : text;
        };
        const std::string dataHome = c.dataHome ? inHome(c.dataHome) : "";
        const std::string dataDirs = c.dataDirs ? inHome(c.dataDirs) : "";
        Environment homeVariable("HOME", home.Path().c_str());
        Environment dataHomeVariable("XDG_DATA_HOME", c.dataHome ? dataHome.c_str() : nullptr);
        Environment dataDirsVariable("XDG_DATA_DIRS", c.dataDirs ? dataDirs.c_str() : nullptr);
        std::vector<std::string> expected;
        for (const std::string& folder : c.folders)
            expected.push_back(inHome(folder));
        EXPECT_EQ(TemplateFolders(), expected) << (c.dataHome ? c.dataHome : "(unset)") << " "
                                               << (c.dataDirs ? c.dataDirs : "(unset)");
    }
    // With neither variable to build on, the user's folder is an empty string and not a path from
    // the root.
    Environment noHome("HOME", nullptr);
    Environment noDataHome("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(UserTemplateFolder(), "");
}

TEST(Templates, ListedByNameOncePerNameTheFirstFoldersFirst)
{
    TempFolder user, system;
    for (const char* name : {"b.zelset", "A.zelset", ".hidden.zelset", ".zelset", "notes.txt", "a.zelset.bak"})
        WriteWhole(user / name, "");
    mkdir((user / "folder.zelset").c_str(), 0700);
    ASSERT_EQ(symlink((user / "b.zelset").c_str(), (user / "linked.zelset").c_str()), 0);
    for (const char* name : {"b.zelset", "c.zelset"})
        WriteWhole(system / name, "");
    // Starts at a value the listing cannot give here, so the checks show that it is written, also
    // for an empty list of folders.
    std::size_t own = 99;
    const std::vector<SetUpTemplate> listed =
        ListTemplates({user.Path(), system / "missing", system.Path()}, &own);
    std::vector<std::string> names, paths;
    for (const SetUpTemplate& one : listed)
    {
        names.push_back(one.name);
        paths.push_back(one.path);
    }
    // The order is by name within a folder, not across folders, so "c" comes after "linked". The
    // system's "b" is hidden by the user's, the link to a file counts as a file, and the folder
    // named like a template does not. Three come from the first folder, hence own is 3.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "linked", "c"}));
    EXPECT_EQ(paths, (std::vector<std::string>{user / "A.zelset", user / "b.zelset", user / "linked.zelset",
                                               system / "c.zelset"}));
    EXPECT_EQ(own, 3u);
    EXPECT_TRUE(ListTemplates({}, &own).empty());
    EXPECT_EQ(own, 0u);
}

TEST(Templates, ANameMustNameAFileOfItsOwnInTheFolder)
{
    for (const char* name : {"ORVEX long", "night 2", "caf\xc3\xa9", "a.b"})
        EXPECT_TRUE(TemplateNameAllowed(name)) << name;
    for (const char* name : {"", "a/b", "/", ".", "..", ".hidden"})
        EXPECT_FALSE(TemplateNameAllowed(name)) << name;
}
