/*
 * Finds the set-up copies whose window has ended and hands each back with its lock still held.
 * FindLeftCopies lists the folder once, reduces the file names to window names, then for each
 * window takes the lock, moves a whole temporary copy into place and reads the result into a
 * LeftCopy. The flock lives in the open descriptor that LeftCopy owns: destroying the object
 * releases the lock and leaves the files, while Remove deletes them first. Nothing of a window may
 * be renamed or unlinked before its lock is taken.
 */
#include "left_copies.h"

#include "copy_files.h"
#include "setup_copy_text.h"
#include "state_folder.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

LeftCopy::LeftCopy(const std::string& copyPath, const std::string& lockPath, int lockFd,
                   const ObservationRecord& setUp, std::time_t made,
                   const std::optional<FileContent>& onDisk)
    : copyPath_(copyPath), lockPath_(lockPath), lockFd_(lockFd), setUp_(setUp), made_(made),
      onDisk_(onDisk)
{
}

// The descriptor has one owner at a time. Growing the vector and sorting it in FindLeftCopies move
// these objects about, and a source that kept its number would close the lock under the new owner.
LeftCopy::LeftCopy(LeftCopy&& other) noexcept
    : copyPath_(std::move(other.copyPath_)), lockPath_(std::move(other.lockPath_)),
      lockFd_(other.lockFd_), setUp_(other.setUp_), made_(other.made_),
      onDisk_(std::move(other.onDisk_))
{
    other.lockFd_ = -1;
}

LeftCopy& LeftCopy::operator=(LeftCopy&& other) noexcept
{
    if (this != &other)
    {
        if (lockFd_ >= 0)
            close(lockFd_);
        copyPath_ = std::move(other.copyPath_);
        lockPath_ = std::move(other.lockPath_);
        lockFd_ = other.lockFd_;
        setUp_ = other.setUp_;
        made_ = other.made_;
        onDisk_ = std::move(other.onDisk_);
        other.lockFd_ = -1;
    }
    return *this;
}

LeftCopy::~LeftCopy()
{
    if (lockFd_ >= 0)
        close(lockFd_);
}

void LeftCopy::Remove()
{
    // After a first Remove, or once moved from, the object holds no lock, so the files may be
    // another process's by now and are left alone.
    if (lockFd_ < 0)
        return;
    unlink(copyPath_.c_str());
    const std::string base = copyPath_.substr(0, copyPath_.size() - std::strlen(CopyExtension));
    unlink((base + TemporaryExtension).c_str());
    // The lock goes last: until then no other start takes the copy for its own.
    unlink(lockPath_.c_str());
    close(lockFd_);
    lockFd_ = -1;
}

namespace
{
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The window whose lock this is still runs: its files are not ours to touch.
// Otherwise the lock is taken (fd), so that no other start takes them.
bool WindowGone(const std::string& lockPath, int& fd)
{
    // O_CREAT lets a copy whose lock file has gone be claimed as well. A lock that cannot be
    // opened counts as one still held, so its window is passed over.
    fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // LOCK_NB makes flock fail at once while a running window holds the lock, instead of waiting
    // for that window to end. This holds for windows of this same process too, since each open has
    // a lock of its own.
    if (!TrustedStateFile(lockPath) || flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        fd = -1;
        return false;
    }
    return true;
}

bool ReadCopy(const std::string& path, ObservationRecord& setUp,
              std::optional<FileContent>& onDisk, struct stat& st)
{
    if (!TrustedStateFile(path))
        return false;
    // O_NONBLOCK keeps the open from hanging on a named pipe with no writer; S_ISREG then refuses
    // the pipe.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    std::string text;
    const bool read = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ReadWholeFile(fd, text, 4 * 1024 * 1024) &&
                      ReadSetUpCopyText(text, setUp, &onDisk);
    if (fd >= 0)
        close(fd);
    return read;
}

// "window-ab12cd" for the window's own names: its copy, its lock, the
// careful writer's temporary copy (".window-ab12cd.setup.XXXXXX") and
// 1.3.0's ("window-ab12cd.tmp"); empty for any other name.
std::string WindowOf(const std::string& name)
{
    const std::string prefix = "window-";
    std::string rest = name;
    if (!rest.empty() && rest[0] == '.')
    {
        // In ".window-ab12cd.setup.Xy12Zq" the extension is found at 14, the character at 14 + 6
        // is the dot, and substr(1, 13) gives "window-ab12cd".
        const std::size_t setup = rest.find(CopyExtension);
        if (setup == std::string::npos || rest.compare(setup + 6, 1, ".") != 0)
            return std::string();
        rest = rest.substr(1, setup - 1);
    }
    else
    {
        for (const char* extension : {CopyExtension, LockExtension, TemporaryExtension})
            if (EndsWith(rest, extension))
            {
                rest = rest.substr(0, rest.size() - std::strlen(extension));
                break;
            }
    }
    if (rest.compare(0, prefix.size(), prefix) != 0 || rest.size() != prefix.size() + 6 ||
        rest.find('/') != std::string::npos)
        return std::string();
    return rest;
}
} // namespace

std::vector<LeftCopy> FindLeftCopies(const std::string& folder)
{
    std::vector<LeftCopy> found;
    std::string why;
    int error = 0;
    if (!TrustedStateFolder(folder, false, why, error))
        return found;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return found;
    // All names are gathered before any file is touched, because the loop below creates, renames
    // and unlinks in this same folder.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        names.push_back(entry->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());

    std::vector<std::string> windows;
    for (const std::string& name : names)
    {
        const std::string window = WindowOf(name);
        if (!window.empty() && std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.push_back(window);
    }
    for (const std::string& window : windows)
    {
        const std::string base = folder + "/" + window;
        const std::string lockPath = base + LockExtension, copyPath = base + CopyExtension;
        // A copy refused as untrusted (a link, another account's file) gets
        // nothing made for it, not even a lock.
        struct stat copyThere;
        if (lstat(copyPath.c_str(), &copyThere) == 0 && !TrustedStateFile(copyPath))
        {
            // The refused copy does not matter if a trusted temporary one can take its place:
            // rename replaces the name itself, even a link, and not what a link leads to.
            const bool trustedTemporary =
                std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                    return WindowOf(name) == window && name[0] == '.' &&
                           TrustedStateFile(folder + "/" + name);
                });
            if (!trustedTemporary)
                continue;
        }
        // From here each way out must close lockFd or pass it to a LeftCopy, else the window stays
        // locked until this process ends.
        int lockFd = -1;
        if (!WindowGone(lockPath, lockFd))
            continue;
        // A temporary copy left whole by a kill between its sync and its
        // rename is the latest; one cut short is no copy.
        for (const std::string& name : names)
        {
            if (WindowOf(name) != window || (name[0] != '.' && !EndsWith(name, TemporaryExtension)))
                continue;
            const std::string temporary = folder + "/" + name;
            ObservationRecord setUp;
            std::optional<FileContent> onDisk;
            struct stat st;
            // This read is only a test; the contents are read again from copyPath after the loop.
            if (ReadCopy(temporary, setUp, onDisk, st))
                rename(temporary.c_str(), copyPath.c_str());
            else if (TrustedStateFile(temporary))
                unlink(temporary.c_str());
        }
        ObservationRecord setUp;
        std::optional<FileContent> onDisk;
        struct stat st;
        struct stat there;
        if (lstat(copyPath.c_str(), &there) != 0)
        {
            // A lock with no copy: its window ended without one to leave.
            unlink(lockPath.c_str());
            // Closed after the unlink: the other way round, another start could lock the file in
            // between and then lose its name.
            close(lockFd);
            continue;
        }
        if (!ReadCopy(copyPath, setUp, onDisk, st))
        {
            close(lockFd);
            continue;
        }
        // A rename keeps the modification time, so a temporary copy moved into place still shows
        // when it was written.
        found.emplace_back(copyPath, lockPath, lockFd, setUp, st.st_mtime, onDisk);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const LeftCopy& a, const LeftCopy& b) { return a.Made() > b.Made(); });
    return found;
}
