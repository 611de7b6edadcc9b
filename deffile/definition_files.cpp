#include "definition_files.h"

#include "app/state_folder.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string SpareBackupFolder()
{
    const std::string state = StateFolder();
    return state.empty() ? state : state + "/backups";
}

bool WriteDefinitionText(const char* path, const std::string& content, WriteReport& report,
                         const std::string* expected)
{
    return ReplaceFileContents(path, content, report, SpareBackupFolder(), expected);
}

bool WriteDefinitionText(const char* path, const std::string& content, WriteReport& report,
                         const FileContent* expected)
{
    WriteOptions options;
    options.spareFolder = SpareBackupFolder();
    options.expectedContent = expected;
    return ReplaceFileContents(path, content, report, options);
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
    // Links are followed as a save follows them: another account's link in
    // a shared sticky folder (/tmp) is not, whatever the kernel allows.
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode))
    {
        std::string resolved;
        WriteReport followed;
        if (!FollowLinks(path, resolved, followed) && followed.problem == WriteProblem::LinkNotFollowed)
        {
            why = ReadProblem::LinkNotFollowed;
            return false;
        }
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
    case ReadProblem::LinkNotFollowed:
        return "a link that belongs to someone else in a shared folder, which is not followed";
    }
    return "";
}

bool SomethingExistsAt(const char* path)
{
    struct stat st;
    return path && lstat(path, &st) == 0;
}
