#include "definition_files.h"

#include <wx/intl.h>

#include "core/state_folder.h"
#include "core/texts.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// An empty state folder stays empty here; appending to it would give "/backups" at the root of the
// disk.
std::string SpareBackupFolder()
{
    const std::string state = StateFolder();
    return state.empty() ? state : state + "/backups";
}

WriteOptions DefinitionWriteOptions(const std::optional<FileContent>& expected)
{
    WriteOptions options;
    options.spareFolder = SpareBackupFolder();
    options.spareFolderName = SpareFolderName;
    options.backupEnding = OwnBackupEnding;
    options.expected = expected;
    return options;
}

LeftBackupSearch DefinitionBackupSearch()
{
    return LeftBackupSearch(SpareBackupFolder(), OwnBackupEnding);
}

bool WriteDefinitionText(const char* path, const std::string& content, WriteReport& report,
                         const std::optional<FileContent>& expected)
{
    return ReplaceFileContents(path, content, report, DefinitionWriteOptions(expected));
}

namespace
{
ReadProblem ProblemOf(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return ReadProblem::Folder;
    if (!S_ISREG(st.st_mode))
        return ReadProblem::NotAFile;
    // Exactly 1048576 bytes still pass; one more is TooLarge. The size is looked at last because
    // it means a length of content only for a regular file.
    if (st.st_size > LargestDefinitionFile)
        return ReadProblem::TooLarge;
    return ReadProblem::None;
}

// The problem errno means, kept with it.
bool FailWithErrno(ReadReport& why)
{
    // errno is saved before anything else runs, as a later call could overwrite it.
    why.error = errno;
    switch (why.error)
    {
    case ENOENT:
    case ENOTDIR:
        why.problem = ReadProblem::Missing;
        break;
    case EACCES:
    case EPERM:
        why.problem = ReadProblem::NotReadable;
        break;
    default:
        why.problem = ReadProblem::ReadError;
        break;
    }
    return false;
}

bool Fail(ReadReport& why, ReadProblem problem)
{
    why.problem = problem;
    why.error = 0;
    return false;
}
} // namespace

namespace
{
// Reads to the end, but never more than LargestDefinitionFile bytes; text
// stays as it was unless the read succeeds.
bool ReadAll(int fd, std::string& text, ReadReport& why)
{
    bool tooLarge = false;
    std::string read;
    if (ReadWholeFile(fd, read, std::size_t(LargestDefinitionFile), &tooLarge))
    {
        text.swap(read);
        return true;
    }
    return tooLarge ? Fail(why, ReadProblem::TooLarge) : FailWithErrno(why);
}

// A regular file of the size fstat gave, read from its start: one read of a
// byte more than that tells it whole, as a file no longer grows once it is
// saved; one that grew meanwhile is read on, to the limit.
bool ReadRegular(int fd, off_t size, std::string& text, ReadReport& why)
{
    std::string read(std::size_t(size) + 1, '\0');
    std::size_t have = 0;
    for (;;)
    {
        const ssize_t got = ::read(fd, &read[have], read.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FailWithErrno(why);
        if (got == 0)
            break;
        have += std::size_t(got);
        if (have > std::size_t(LargestDefinitionFile))
            return Fail(why, ReadProblem::TooLarge);
        // Short of what was asked: the end of a regular file.
        if (have < read.size())
            break;
        read.resize(std::min(read.size() * 2, std::size_t(LargestDefinitionFile) + 1));
    }
    read.resize(have);
    text.swap(read);
    return true;
}
} // namespace

int OpenRegularFile(const char* path, ReadReport& why, struct stat& st, bool* followedLink,
                    long long largest)
{
    why = ReadReport();
    // Looked at before opening: opening a FIFO would block, opening a device
    // may do something (a watchdog starts its count).
    const auto problemOf = [largest](const struct stat& st) {
        const ReadProblem problem = ProblemOf(st);
        return problem == ReadProblem::TooLarge && largest < 0 ? ReadProblem::None : problem;
    };
    if (!path || !*path)
        return Fail(why, ReadProblem::Missing), -1;
    if (lstat(path, &st) != 0)
        return FailWithErrno(why), -1;
    const bool link = S_ISLNK(st.st_mode);
    if (link)
    {
        // Links are followed as a save follows them: another account's link
        // in a shared sticky folder (/tmp) is not, whatever the kernel allows.
        std::string resolved;
        WriteReport followed;
        if (!FollowLinks(path, resolved, followed) && followed.problem == WriteProblem::LinkNotFollowed)
            return Fail(why, ReadProblem::LinkNotFollowed), -1;
        if (stat(path, &st) != 0)
            return FailWithErrno(why), -1;
    }
    if (problemOf(st) != ReadProblem::None)
        return Fail(why, problemOf(st)), -1;

    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (link ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return FailWithErrno(why), -1;
    // The path may have been replaced since the look.
    if (fstat(fd, &st) != 0)
        FailWithErrno(why);
    else if (problemOf(st) != ReadProblem::None)
        Fail(why, problemOf(st));
    else
    {
        if (followedLink)
            *followedLink = link;
        return fd;
    }
    close(fd);
    return -1;
}

bool ReadDefinitionText(const char* path, std::string& text, ReadReport& why, FileSeen* seen)
{
    struct stat st;
    bool link = false;
    const int fd = OpenRegularFile(path, why, st, &link, LargestDefinitionFile);
    if (fd < 0)
        return false;
    const bool read = ReadRegular(fd, st.st_size, text, why);
    close(fd);
    if (read && seen)
    {
        seen->link = link;
        seen->device = st.st_dev;
        seen->inode = st.st_ino;
    }
    return read;
}

FileContent RegularContentAt(const char* path)
{
    ReadReport why;
    struct stat st;
    const int fd = OpenRegularFile(path, why, st);
    if (fd < 0)
    {
        FileContent content;
        content.kind = why.error == ENOENT ? FileContent::Kind::Nothing : FileContent::Kind::Unopenable;
        return content;
    }
    const FileContent content = ContentOf(fd);
    close(fd);
    return content;
}

bool ReadDefinitionStream(int fd, std::string& text, ReadReport& why)
{
    why = ReadReport();
    struct stat st;
    if (fstat(fd, &st) != 0)
        return FailWithErrno(why);
    // Pipes and terminals are welcome here, so just a folder is refused, and the size limit is
    // left to ReadAll. The descriptor stays open for the caller.
    if (S_ISDIR(st.st_mode))
        return Fail(why, ReadProblem::Folder);
    return ReadAll(fd, text, why);
}

wxString DescribeReadProblem(ReadProblem problem)
{
    switch (problem)
    {
    case ReadProblem::None:        return wxString();
    case ReadProblem::Missing:     return _("no such file");
    case ReadProblem::Folder:      return _("a folder");
    // TRANSLATORS: %s is a size, such as "1 MiB".
    case ReadProblem::TooLarge:    return wxString::Format(_("larger than %s"), SizeText(LargestDefinitionFile));
    case ReadProblem::NotAFile:    return _("not a regular file");
    case ReadProblem::NotReadable: return _("not readable");
    case ReadProblem::ReadError:   return _("a read error");
    case ReadProblem::LinkNotFollowed:
        return _("a link that belongs to someone else in a shared folder, which is not followed");
    }
    return wxString();
}

wxString CannotBeReadText(const ReadReport& why)
{
    // TRANSLATORS: %s says why, as "no such file" or "a folder".
    return wxString::Format(_("cannot be read: %s"), DescribeReadProblem(why.problem));
}

namespace
{
bool HoldsASetting(const ParsedDefinition& parsed)
{
    return std::any_of(std::begin(parsed.settings), std::end(parsed.settings),
                       [](const SettingLine& setting) { return setting.line > 0; });
}
} // namespace

std::optional<ParsedDefinition> ParseSetUp(const std::string& text)
{
    if (text.size() > std::size_t(LargestDefinitionFile))
        return std::nullopt;
    ParsedDefinition parsed = ParseDefinition(text);
    if (!HoldsASetting(parsed))
        return std::nullopt;
    return parsed;
}

std::optional<ParsedDefinition> ParseSetUp(const FileContent& content)
{
    if (content.kind != FileContent::Kind::Bytes)
        return std::nullopt;
    return ParseSetUp(content.bytes);
}

bool ReadsAsSetUp(const FileContent& content)
{
    return ParseSetUp(content).has_value();
}

wxString DescribeContent(const FileContent& content)
{
    if (ReadsAsSetUp(content))
        return wxString();
    switch (content.kind)
    {
    case FileContent::Kind::Large:      return _("it is larger than a set-up can be");
    case FileContent::Kind::Unopenable: return _("it cannot be read");
    default:                            return _("it is not a zelset file");
    }
}

bool SomethingExistsAt(const char* path)
{
    struct stat st;
    return path && lstat(path, &st) == 0;
}
