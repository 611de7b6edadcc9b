// The walk of a path as the kernel walks it, with its rules for links and
// files in shared sticky folders applied by hand.
#include "write_steps.h"

#include <deque>
#include <fcntl.h>

namespace careful
{
// Where the kernel's own rules for shared folders apply: sticky and
// writable by everyone, as /tmp.
bool SharedSticky(const struct stat& folder)
{
    return (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

// fs.protected_symlinks: in such a folder a link is followed only for its
// owner or when the folder's owner owns it.
bool MayFollow(const struct stat& folder, const struct stat& link)
{
    return link.st_uid == geteuid() || !SharedSticky(folder) || folder.st_uid == link.st_uid;
}

// fs.protected_regular: in such a folder only the user's own files and the
// folder owner's are opened for writing.
bool MayWrite(const struct stat& folder, const struct stat& file)
{
    return file.st_uid == geteuid() || !SharedSticky(folder) || folder.st_uid == file.st_uid;
}

namespace
{
std::deque<std::string> Names(const std::string& path)
{
    std::deque<std::string> names;
    std::size_t begin = 0;
    while (begin <= path.size())
    {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        const std::string name = path.substr(begin, end - begin);
        if (!name.empty() && name != ".")
            names.push_back(name);
        begin = end + 1;
    }
    return names;
}

bool ReadLinkAt(int folder, const std::string& name, std::string& target)
{
    std::vector<char> buffer(256);
    for (;;)
    {
        const ssize_t length = readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (std::size_t(length) < buffer.size())
        {
            target.assign(buffer.data(), std::size_t(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

Descriptor OpenRoot(bool absolute)
{
    return Descriptor(open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}
} // namespace

bool Resolve(const std::string& path, Place& place, WriteReport& report)
{
    std::deque<std::string> names = Names(path);
    if (names.empty())
        return Fail(report, WriteProblem::Folder);
    Descriptor folder = OpenRoot(path[0] == '/');
    std::string folderPath = path[0] == '/' ? "" : ".";
    if (!folder.Valid())
        return FailWithErrno(report);
    int links = 0;
    while (!names.empty())
    {
        const std::string name = names.front();
        names.pop_front();
        const bool last = names.empty();
        struct stat st;
        if (fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        {
            if (errno == ENOENT && last)
            {
                names.push_front(name); // still to be made
                break;
            }
            return FailWithErrno(report);
        }
        if (S_ISLNK(st.st_mode))
        {
            struct stat folderStat;
            if (fstat(folder.Get(), &folderStat) != 0)
                return FailWithErrno(report);
            if (!MayFollow(folderStat, st))
                return Fail(report, WriteProblem::LinkNotFollowed);
            if (++links > 40)
                return Fail(report, WriteProblem::TooManyLinks);
            std::string target;
            if (!ReadLinkAt(folder.Get(), name, target) || target.empty())
                return FailWithErrno(report);
            const std::deque<std::string> more = Names(target);
            names.insert(names.begin(), more.begin(), more.end());
            if (target[0] == '/')
            {
                folder = OpenRoot(true);
                folderPath = "";
            }
            if (names.empty())
                return Fail(report, WriteProblem::Folder); // a link to "/"
            continue;
        }
        if (last)
        {
            names.push_front(name);
            break;
        }
        if (!S_ISDIR(st.st_mode))
            return Fail(report, WriteProblem::FolderGone);
        Descriptor next(openat(folder.Get(), name.c_str(),
                               O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.Valid())
            return errno == ELOOP || errno == ENOTDIR ? Fail(report, WriteProblem::Changed)
                                                      : FailWithErrno(report);
        folder = std::move(next);
        folderPath += "/" + name;
    }
    place.folder = std::move(folder);
    place.folderPath = folderPath;
    place.name = names.empty() ? std::string() : names.front();
    return true;
}

bool ResolveGiven(const char* path, Place& place, WriteReport& report)
{
    report = WriteReport();
    if (!path || !*path)
        return Fail(report, WriteProblem::FolderGone);
    return Resolve(path, place, report);
}

// The same object, by the kernel's own name for it.
std::string ProcPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}
} // namespace careful

using namespace careful;

bool FollowLinks(const char* path, std::string& resolved, WriteReport& report)
{
    Place place;
    if (!ResolveGiven(path, place, report))
        return false;
    resolved = place.name.empty() ? place.folderPath : place.PathOf(place.name);
    return true;
}
