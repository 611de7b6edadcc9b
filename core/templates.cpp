/*
 * Turns the environment's data folders into an ordered search path, and that into one list of
 * templates. Order decides precedence: TemplateFolders puts the user's folder first, and
 * ListTemplates keeps the first file it meets of each name. Nothing is cached, so each call reads
 * the environment or the disk anew, and a listed path may be gone by the time it is opened.
 */
#include "templates.h"

#include "state_folder.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <set>
#include <strings.h>
#include <sys/stat.h>

namespace
{
const std::string Suffix = ".zelset";
const std::string Below = "/zelvane/templates";

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<SetUpTemplate> InFolder(const std::string& folder)
{
    std::vector<SetUpTemplate> found;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return found;
    while (const struct dirent* entry = readdir(dir))
    {
        const std::string file = entry->d_name;
        // The length test comes first because the subtraction would wrap for a shorter name;
        // "a.zelset" (8 bytes against 7) passes and is listed as "a".
        if (file.size() <= Suffix.size() || file[0] == '.' ||
            file.compare(file.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
            continue;
        const std::string path = folder + "/" + file;
        struct stat st;
        // A link to a file counts as the file; a folder so named does not.
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        found.push_back({file.substr(0, file.size() - Suffix.size()), path});
    }
    closedir(dir);
    std::sort(found.begin(), found.end(),
              [](const SetUpTemplate& a, const SetUpTemplate& b) {
                  // Names equal but for case, as "M31" and "m31", fall back to byte order, so the
                  // result does not depend on the order readdir gives.
                  const int folded = strcasecmp(a.name.c_str(), b.name.c_str());
                  return folded != 0 ? folded < 0 : a.name < b.name;
              });
    return found;
}
} // namespace

std::string UserTemplateFolder()
{
    const std::string base = XdgUserFolder("XDG_DATA_HOME", ".local/share");
    return base.empty() ? base : base + Below;
}

std::vector<std::string> TemplateFolders()
{
    std::vector<std::string> folders;
    const std::string user = UserTemplateFolder();
    if (!user.empty())
        folders.push_back(user);
    std::string dirs = EnvironmentValue("XDG_DATA_DIRS");
    if (dirs.empty())
        dirs = "/usr/local/share:/usr/share";
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t colon = dirs.find(':', start);
        std::string entry = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // Otherwise "/usr/share/" and "/usr/share" would pass the duplicate test below as two
        // folders.
        while (entry.size() > 1 && entry.back() == '/')
            entry.pop_back();
        // The XDG rules ignore a relative entry.
        if (!entry.empty() && entry[0] == '/')
        {
            const std::string folder = (entry == "/" ? std::string() : entry) + Below;
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
        }
        if (colon == std::string::npos)
            break;
        // After a trailing colon start equals the length, where substr still gives an empty entry,
        // which is skipped.
        start = colon + 1;
    }
    return folders;
}

std::vector<SetUpTemplate> ListTemplates(const std::vector<std::string>& folders, std::size_t* userCount)
{
    std::vector<SetUpTemplate> listed;
    std::set<std::string> names;
    for (std::size_t i = 0; i < folders.size(); ++i)
    {
        for (SetUpTemplate& found : InFolder(folders[i]))
            if (names.insert(found.name).second)
                listed.push_back(std::move(found));
        // Counted right after the first folder's pass, so that folder's templates are the first
        // *userCount entries of the result.
        if (i == 0 && userCount)
            *userCount = listed.size();
    }
    if (folders.empty() && userCount)
        *userCount = 0;
    return listed;
}

bool TemplateNameAllowed(const std::string& name)
{
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos;
}
