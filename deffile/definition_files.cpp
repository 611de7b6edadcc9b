#include "definition_files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Follows symbolic links to the path that is to be replaced, which need not
// exist yet (a link may name a file still to be created).
bool ResolveTarget(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(st.st_mode))
            return true;
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t length = readlink(target.c_str(), buffer.data(), PATH_MAX);
        if (length <= 0)
            return false;
        const std::string link(buffer.data(), std::size_t(length));
        target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
    return false; // a loop of links
}

bool WriteAll(int fd, const std::string& content)
{
    std::size_t done = 0;
    while (done < content.size())
    {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// A file size limit would otherwise kill the program with SIGXFSZ instead of
// letting the write fail and be reported.
class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous_);
    }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_;
};

mode_t ModeForNewFile()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
} // namespace

bool ReplaceFileContents(const char* path, const std::string& content)
{
    std::string target;
    if (!path || !*path || !ResolveTarget(path, target))
        return false;

    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return false;

    const std::string::size_type slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // Cut so that a long name still leaves room for the suffix.
    std::string temporary = FolderOf(target) + "/." + name.substr(0, 200) + ".XXXXXX";
    std::vector<char> templ(temporary.begin(), temporary.end());
    templ.push_back('\0');

    FileSizeSignalIgnored sizeSignal;
    const int fd = mkstemp(templ.data());
    if (fd < 0)
        return false;
    temporary = templ.data();

    bool ok = fchmod(fd, exists ? existing.st_mode & 07777 : ModeForNewFile()) == 0;
    if (ok && exists && (existing.st_uid != geteuid() || existing.st_gid != getegid()))
    {
        // Only root can hand the new file back to the old one's owner; for
        // anyone else the file becomes their own, as with any editor.
        if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {}
    }
    ok = ok && WriteAll(fd, content) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
    {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

namespace
{
ReadProblem ProblemOf(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return ReadProblem::Folder;
    if (!S_ISREG(st.st_mode))
        return ReadProblem::NotAFile;
    if (st.st_size > LargestDefinitionFile)
        return ReadProblem::TooLarge;
    return ReadProblem::None;
}

ReadProblem ProblemOfErrno()
{
    switch (errno)
    {
    case ENOENT:
    case ENOTDIR:
        return ReadProblem::Missing;
    case EACCES:
    case EPERM:
        return ReadProblem::NotReadable;
    default:
        return ReadProblem::ReadError;
    }
}
} // namespace

bool ReadDefinitionText(const char* path, std::string& text)
{
    ReadProblem why;
    return ReadDefinitionText(path, text, why);
}

bool ReadDefinitionText(const char* path, std::string& text, ReadProblem& why)
{
    // Checked before opening: opening a FIFO would block, opening a device
    // may do something.
    struct stat st;
    if (!path || !*path)
    {
        why = ReadProblem::Missing;
        return false;
    }
    if (stat(path, &st) != 0)
    {
        why = ProblemOfErrno();
        return false;
    }
    why = ProblemOf(st);
    if (why != ReadProblem::None)
        return false;

    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        why = ProblemOfErrno();
        return false;
    }
    // The path may have been replaced since the check.
    if (fstat(fd, &st) != 0 || (why = ProblemOf(st)) != ReadProblem::None)
    {
        if (why == ReadProblem::None)
            why = ReadProblem::ReadError;
        close(fd);
        return false;
    }

    // Room for the file as it was and one byte more, which shows at once
    // whether it has grown since.
    std::string read(std::size_t(st.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;)
    {
        if (used == read.size())
            read.resize(std::min<std::size_t>(read.size() * 2, LargestDefinitionFile + 1));
        const ssize_t n = ::read(fd, &read[used], read.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            why = ReadProblem::ReadError;
        else if (used + std::size_t(n) > std::size_t(LargestDefinitionFile))
            why = ReadProblem::TooLarge;
        if (why != ReadProblem::None)
        {
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        used += std::size_t(n);
    }
    read.resize(used);
    close(fd);
    text.swap(read);
    return true;
}

const char* DescribeReadProblem(ReadProblem problem)
{
    switch (problem)
    {
    case ReadProblem::None:        return "";
    case ReadProblem::Missing:     return "no such file";
    case ReadProblem::Folder:      return "a folder";
    case ReadProblem::TooLarge:    return "larger than 1 MiB";
    case ReadProblem::NotAFile:    return "not a regular file";
    case ReadProblem::NotReadable: return "not readable";
    case ReadProblem::ReadError:   return "a read error";
    }
    return "";
}

bool SomethingExistsAt(const char* path)
{
    struct stat st;
    return path && lstat(path, &st) == 0;
}
