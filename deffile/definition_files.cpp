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

WriteProblem ProblemOfWriteError(int error)
{
    switch (error)
    {
    case ENOSPC:
    case EDQUOT:  return WriteProblem::NoSpace;
    case EROFS:   return WriteProblem::ReadOnly;
    case EACCES:
    case EPERM:   return WriteProblem::PermissionDenied;
    case ENOENT:
    case ENOTDIR: return WriteProblem::FolderGone;
    case EFBIG:   return WriteProblem::TooLarge;
    case ELOOP:   return WriteProblem::TooManyLinks;
    case EISDIR:  return WriteProblem::Folder;
    case EIO:     return WriteProblem::DiskError;
    default:      return WriteProblem::Other;
    }
}

bool Fail(WriteProblem& why, WriteProblem problem)
{
    why = problem;
    return false;
}

// The kernel follows a link in a sticky world-writable folder (/tmp) only
// for the link's owner or when the folder's owner owns the link
// (fs.protected_symlinks); links followed by hand must keep to that too.
bool MayFollow(const std::string& link, const struct stat& linkStat)
{
    if (linkStat.st_uid == geteuid())
        return true;
    struct stat folder;
    if (stat(FolderOf(link).c_str(), &folder) != 0)
        return true; // then nothing is reached through it
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || folder.st_uid == linkStat.st_uid;
}

// Follows symbolic links to the path that is to be replaced, which need not
// exist yet (a link may name a file still to be created).
bool ResolveTarget(const std::string& path, std::string& target, WriteProblem& why)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0)
            return errno == ENOENT || Fail(why, ProblemOfWriteError(errno));
        if (!S_ISLNK(st.st_mode))
            return true;
        if (!MayFollow(target, st))
            return Fail(why, WriteProblem::LinkNotFollowed);
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t length = readlink(target.c_str(), buffer.data(), PATH_MAX);
        if (length <= 0)
            return Fail(why, ProblemOfWriteError(errno));
        const std::string link(buffer.data(), std::size_t(length));
        target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
    return Fail(why, WriteProblem::TooManyLinks);
}

bool WriteAllAt(int fd, const char* data, std::size_t size, off_t offset)
{
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t n = pwrite(fd, data + done, size - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
        {
            errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

bool WriteAll(int fd, const std::string& content)
{
    return WriteAllAt(fd, content.data(), content.size(), 0);
}

// The whole of one file's content written over the start of another.
bool CopyContent(int from, int to)
{
    std::vector<char> buffer(64 * 1024);
    off_t offset = 0;
    for (;;)
    {
        const ssize_t n = pread(from, buffer.data(), buffer.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!WriteAllAt(to, buffer.data(), std::size_t(n), offset))
            return false;
        offset += n;
    }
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

std::string HiddenBeside(const std::string& target, const char* suffix)
{
    const std::string::size_type slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // Cut so that a long name still leaves room for the suffix.
    return FolderOf(target) + "/." + name.substr(0, 180) + suffix;
}

int MakeTemporary(std::string& name)
{
    std::vector<char> templ(name.begin(), name.end());
    templ.push_back('\0');
    const int fd = mkstemp(templ.data());
    name = templ.data();
    return fd;
}

// A rename is on the disk only once its folder is.
bool SyncFolder(const std::string& target)
{
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool synced = fsync(folder) == 0 || errno == EINVAL;
    const int error = errno;
    close(folder);
    errno = error;
    return synced;
}

enum class Replaced
{
    Yes,
    No,
    NotItsGroup // the new file could not be given the old one's owner and group
};

// Writes a new file beside the target and renames it over the target.
Replaced ReplaceByRename(const std::string& target, const std::string& content,
                         const struct stat* existing, WriteProblem& why)
{
    std::string temporary = HiddenBeside(target, ".XXXXXX");
    const int fd = MakeTemporary(temporary);
    if (fd < 0)
    {
        why = ProblemOfWriteError(errno);
        return Replaced::No;
    }
    struct stat made;
    bool ok = fstat(fd, &made) == 0;
    if (ok && existing && (existing->st_uid != made.st_uid || existing->st_gid != made.st_gid))
    {
        // Root may hand the file back to its owner; anyone else only to a
        // group they are in, and otherwise the old file is written into.
        const uid_t owner = geteuid() == 0 ? existing->st_uid : uid_t(-1);
        if (fchown(fd, owner, existing->st_gid) != 0)
        {
            close(fd);
            unlink(temporary.c_str());
            return Replaced::NotItsGroup;
        }
    }
    // After the owner: a change of owner clears the set-id bits.
    ok = ok && fchmod(fd, existing ? existing->st_mode & 07777 : ModeForNewFile()) == 0;
    ok = ok && WriteAll(fd, content) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0)
    {
        ok = false;
        error = errno;
    }
    if (!ok)
    {
        unlink(temporary.c_str());
        why = ProblemOfWriteError(error);
        return Replaced::No;
    }
    if (!SyncFolder(target) && errno == EIO)
    {
        why = WriteProblem::DiskError;
        return Replaced::No;
    }
    return Replaced::Yes;
}

// Writes the new content into the existing file, which keeps its owner,
// group and every name it has. The old content is kept in a backup beside
// it until the new content is on the disk, and put back on any failure.
bool WriteInPlace(const std::string& target, const std::string& content, WriteProblem& why)
{
    const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Fail(why, ProblemOfWriteError(errno));
    struct stat old;
    if (fstat(fd, &old) != 0 || !S_ISREG(old.st_mode))
    {
        close(fd);
        return Fail(why, WriteProblem::NotAFile);
    }
    std::string backupName = HiddenBeside(target, ".backup.XXXXXX");
    const int backup = MakeTemporary(backupName);
    if (backup < 0)
    {
        const int error = errno;
        close(fd);
        return Fail(why, ProblemOfWriteError(error));
    }
    if (!CopyContent(fd, backup) || fsync(backup) != 0)
    {
        const int error = errno;
        close(backup);
        unlink(backupName.c_str());
        close(fd);
        return Fail(why, ProblemOfWriteError(error));
    }

    bool ok = WriteAll(fd, content) && ftruncate(fd, off_t(content.size())) == 0 && fsync(fd) == 0;
    int error = errno;
    bool restored = true;
    if (!ok)
        restored = CopyContent(backup, fd) && ftruncate(fd, old.st_size) == 0 && fsync(fd) == 0;
    close(backup);
    if (close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    // A backup that could not be put back stays for the user.
    if (restored)
        unlink(backupName.c_str());
    return ok || Fail(why, ProblemOfWriteError(error));
}
} // namespace

bool ReplaceFileContents(const char* path, const std::string& content)
{
    WriteProblem why;
    return ReplaceFileContents(path, content, why);
}

bool ReplaceFileContents(const char* path, const std::string& content, WriteProblem& why)
{
    why = WriteProblem::None;
    std::string target;
    if (!path || !*path)
        return Fail(why, WriteProblem::FolderGone);
    if (!ResolveTarget(path, target, why))
        return false;

    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return Fail(why, ProblemOfWriteError(errno));
    if (exists && S_ISDIR(existing.st_mode))
        return Fail(why, WriteProblem::Folder);
    if (exists && !S_ISREG(existing.st_mode))
        return Fail(why, WriteProblem::NotAFile);
    // A rename never asks the file; its protection is judged as the kernel
    // judges a write to it.
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(why, errno == EACCES ? WriteProblem::WriteProtected : ProblemOfWriteError(errno));

    FileSizeSignalIgnored sizeSignal;
    // A new file would split hard links, and only root may give a file to
    // someone else.
    const bool inPlace =
        exists && (existing.st_nlink > 1 || (existing.st_uid != geteuid() && geteuid() != 0));
    if (!inPlace)
    {
        const Replaced replaced = ReplaceByRename(target, content, exists ? &existing : nullptr, why);
        if (replaced != Replaced::NotItsGroup)
            return replaced == Replaced::Yes;
    }
    if (!WriteInPlace(target, content, why))
        return false;
    if (!SyncFolder(target) && errno == EIO)
        return Fail(why, WriteProblem::DiskError);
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

namespace
{
// Reads to the end, but never more than LargestDefinitionFile bytes.
bool ReadAll(int fd, std::size_t expected, std::string& text, ReadProblem& why)
{
    // Room for what is expected and one byte more, which shows at once
    // whether there is more.
    std::string read(std::min<std::size_t>(expected, LargestDefinitionFile) + 1, '\0');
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
            return false;
        if (n == 0)
            break;
        used += std::size_t(n);
    }
    read.resize(used);
    text.swap(read);
    return true;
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

    const bool read = ReadAll(fd, std::size_t(st.st_size), text, why);
    close(fd);
    return read;
}

bool ReadDefinitionStream(int fd, std::string& text, ReadProblem& why)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
    {
        why = ReadProblem::ReadError;
        return false;
    }
    if (S_ISDIR(st.st_mode))
    {
        why = ReadProblem::Folder;
        return false;
    }
    why = ReadProblem::None;
    return ReadAll(fd, S_ISREG(st.st_mode) ? std::size_t(st.st_size) : 4096, text, why);
}

const char* DescribeWriteProblem(WriteProblem problem)
{
    switch (problem)
    {
    case WriteProblem::None:             return "";
    case WriteProblem::NoSpace:          return "no space left on the disk";
    case WriteProblem::ReadOnly:         return "the disk or folder is read-only";
    case WriteProblem::WriteProtected:   return "the file is write-protected";
    case WriteProblem::PermissionDenied: return "permission denied";
    case WriteProblem::FolderGone:       return "the folder has gone";
    case WriteProblem::LinkNotFollowed:  return "a link in a shared folder was not followed";
    case WriteProblem::Folder:           return "a folder";
    case WriteProblem::NotAFile:         return "not a regular file";
    case WriteProblem::TooLarge:         return "larger than the file size limit";
    case WriteProblem::TooManyLinks:     return "too many links";
    case WriteProblem::DiskError:        return "the disk reported an error";
    case WriteProblem::Other:            return "a write error";
    }
    return "";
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
