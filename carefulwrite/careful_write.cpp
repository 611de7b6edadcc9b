#include "careful_write.h"
#include "write_steps.h"

#include <csignal>
#include <cstring>
#include <initializer_list>
#include <fcntl.h>

namespace
{
WordsTranslation wordsTranslation = nullptr;

std::string Words(const char* english)
{
    return wordsTranslation ? wordsTranslation(english) : std::string(english);
}
} // namespace

std::string WriteWords(const char* english, std::initializer_list<std::string> names)
{
    std::string text = Words(english);
    std::string::size_type at = 0;
    for (const std::string& name : names)
    {
        at = text.find("%s", at);
        if (at == std::string::npos)
            break;
        text.replace(at, 2, name);
        at += name.size();
    }
    return text;
}

namespace careful
{
namespace
{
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

} // namespace

void SetProblem(WriteReport& report, int error)
{
    report.problem = ProblemOfWriteError(error);
    report.error = error;
}
bool Fail(WriteReport& report, WriteProblem problem)
{
    report.problem = problem;
    report.error = 0;
    return false;
}

bool FailWithErrno(WriteReport& report)
{
    SetProblem(report, errno);
    return false;
}

int Sync(int fd)
{
    int result;
    do
        result = fsync(fd);
    while (result != 0 && errno == EINTR);
    return result;
}

// A folder already open; one only found (O_PATH), because it may not be
// read, is not synced (documented). Errors of the sync itself are reported.
bool SyncFolderOf(int folder)
{
    return Sync(folder) == 0 || errno == EINVAL || errno == EBADF;
}

// The same for the file's folder, which is held only as found.
bool SyncFolder(const Place& place)
{
    Descriptor folder(openat(place.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.Valid() ? SyncFolderOf(folder.Get()) : errno == EACCES;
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
    return EachChunk(from, [to](const char* data, std::size_t size, off_t offset) {
        return WriteAllAt(to, data, size, offset);
    });
}
// Whether the file, found as it is now, holds anything else than expected;
// a file that is gone is written anew. What was found goes into the report.
bool ChangedSince(const FileContent& found, const std::optional<FileContent>& expected,
                  WriteReport& report)
{
    if (!expected || found.kind == FileContent::Kind::Nothing || found == *expected)
        return false;
    report.found = found;
    report.problem = WriteProblem::ChangedOnDisk;
    return true;
}

bool ChangedSince(int fd, const std::optional<FileContent>& expected, WriteReport& report)
{
    return expected && ChangedSince(ContentOf(fd), expected, report);
}

namespace
{
bool Same(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsAt(int folder, const std::string& name, const struct stat& file)
{
    struct stat now;
    return fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && Same(now, file);
}

// NameExclusively, and on a file system with neither an exclusive rename
// nor hard links, a rename that only a file made between its look and the
// rename itself is lost to.
bool PutExclusively(int folder, const std::string& from, const std::string& to)
{
    if (NameExclusively(folder, from, to))
        return true;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL)
        return false;
    struct stat there;
    if (fstatat(folder, to.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
    {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

// What another program left in one of the save's names is told, never
// removed.
void Keep(WriteReport& report, const std::string& name)
{
    report.displaced = name;
}

// The exchange found another program's save (the report says so) and puts
// it back. What comes back under the temporary name is ours, unless a third
// program saved over it in the meantime: its save then takes the name, the
// one it displaced is kept, and the question is about the third's. Ours is
// removed only as it was written; a program that wrote into it while it had
// the name left bytes of its own there, which are kept.
bool ExchangeBack(int folder, const Swap& swap, const struct stat& ours, WriteReport& report)
{
    const char* temporary = swap.temporary.c_str();
    const char* name = swap.name.c_str();
    struct stat back;
    if (fstatat(folder, temporary, &back, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (Same(back, ours))
    {
        Descriptor fd(openat(folder, temporary, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (fd.Valid() && HoldsBytes(fd.Get(), swap.written))
            unlinkat(folder, temporary, 0);
        else
            Keep(report, swap.temporary);
        return false;
    }
    if (renameat2(folder, temporary, folder, name, RENAME_EXCHANGE) == 0)
        report.found = ContentNow(folder, name);
    // Whatever it displaced, or the third's save where it could not.
    if (!IsAt(folder, swap.temporary, ours) || ContentNow(folder, swap.temporary) != FileContent::Of(swap.written))
        Keep(report, swap.temporary);
    else
        unlinkat(folder, temporary, 0);
    return false;
}

// Where the file system cannot exchange (EINVAL, ENOSYS or EOPNOTSUPP: NFS
// and many FUSE file systems): what stands at the name is moved aside, never
// dropped, and the new file put in only where nothing has the name. Between
// those two calls the name leads to no file: a program that opens it then
// finds none. What was moved aside is compared after the move, and goes
// back when it is not what was expected.
bool SwapWithoutExchange(int folder, const Swap& swap, const struct stat& ours, WriteReport& report)
{
    const char* temporary = swap.temporary.c_str();
    const char* name = swap.name.c_str();
    const auto failed = [&](int error) {
        unlinkat(folder, temporary, 0);
        SetProblem(report, error);
        return false;
    };
    for (int turn = 0; turn < 8; ++turn)
    {
        // Compared first, so that a change already there moves nothing.
        Descriptor was(openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        struct stat seen;
        if (!was.Valid() && errno == ENOENT)
        {
            if (PutExclusively(folder, swap.temporary, swap.name))
            {
                unlinkat(folder, temporary, 0);
                return true;
            }
            if (errno == EEXIST)
                continue;
            return failed(errno);
        }
        // A link, or a file that cannot be read, is compared as one.
        const bool looked = was.Valid() ? fstat(was.Get(), &seen) == 0
                                        : fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) == 0;
        if (!looked)
            continue;
        if (ChangedSince(was.Valid() ? ContentOf(was.Get()) : ContentNow(folder, swap.name), swap.expected, report))
        {
            unlinkat(folder, temporary, 0);
            return false;
        }
        const std::string aside = SaveFileName(swap.name, swap.written, swap.expected, swap.ending);
        if (renameat(folder, name, folder, aside.c_str()) != 0)
        {
            if (errno == ENOENT)
                continue;
            return failed(errno);
        }
        // No file at the name from here to the next call.
        const bool in = PutExclusively(folder, swap.temporary, swap.name);
        const int error = errno;
        // What was moved is what was compared, or goes back.
        struct stat moved;
        const bool same = fstatat(folder, aside.c_str(), &moved, AT_SYMLINK_NOFOLLOW) == 0 &&
                          Same(moved, seen) && !ChangedSince(ContentNow(folder, aside), swap.expected, report);
        if (in && same)
        {
            unlinkat(folder, temporary, 0);
            unlinkat(folder, aside.c_str(), 0);
            return true;
        }
        if (!in && error == EEXIST)
        {
            // A third program's file took the name in that moment: it
            // stays, and is what the question is about.
            unlinkat(folder, temporary, 0);
            report.problem = WriteProblem::ChangedOnDisk;
            report.found = ContentNow(folder, swap.name);
            if (same)
                unlinkat(folder, aside.c_str(), 0);
            else
                Keep(report, aside);
            return false;
        }
        // Ours leaves the name while it is still ours (again a moment
        // without a file), and what was moved is put back.
        if (in && IsAt(folder, swap.name, ours))
            unlinkat(folder, name, 0);
        unlinkat(folder, temporary, 0);
        if (!PutExclusively(folder, aside, swap.name))
            Keep(report, aside);
        if (!in)
        {
            const std::string kept = report.displaced;
            SetProblem(report, error);
            report.displaced = kept;
            return false;
        }
        report.problem = WriteProblem::ChangedOnDisk;
        report.found = ContentNow(folder, swap.name);
        return false;
    }
    return failed(EBUSY);
}
} // namespace

bool SwapIn(int folder, const Swap& swap, WriteReport& report)
{
    const char* temporary = swap.temporary.c_str();
    const char* name = swap.name.c_str();
    const auto failed = [&report](int error) {
        SetProblem(report, error);
        return false;
    };
    if (!swap.expected)
        return renameat(folder, temporary, folder, name) == 0 || failed(errno);
    struct stat ours;
    if (fstatat(folder, temporary, &ours, AT_SYMLINK_NOFOLLOW) != 0)
        return failed(errno);
    // A few turns at most: each is another program making or removing the
    // file between two calls.
    for (int turn = 0; turn < 8; ++turn)
    {
        // Whatever is there, put there by whatever program (a link
        // included), changes places with the new file in one step, and is
        // compared after: nothing can come between the comparison and the
        // replacement.
        if (renameat2(folder, temporary, folder, name, RENAME_EXCHANGE) == 0)
        {
            if (!ChangedSince(ContentNow(folder, swap.temporary), swap.expected, report))
            {
                unlinkat(folder, temporary, 0);
                return true;
            }
            if (renameat2(folder, temporary, folder, name, RENAME_EXCHANGE) == 0)
                return ExchangeBack(folder, swap, ours, report);
            // It cannot go back. What the other program saved is never
            // removed: it stays under the save's own name, which the search
            // for left files tells by its bytes for another program's save
            // (the backup's name would be taken for an interrupted save's
            // previous text), and is told.
            report.problem = WriteProblem::None;
            report.found.reset();
            struct stat kept;
            if (fstatat(folder, temporary, &kept, AT_SYMLINK_NOFOLLOW) == 0)
                report.displaced = swap.temporary;
            // Saved only while the name still leads to the new file: a third
            // program may have removed or replaced it in between.
            if (IsAt(folder, swap.name, ours))
                return true;
            report.problem = WriteProblem::Changed;
            return false;
        }
        if (errno != ENOENT)
            break;
        // Nothing there to displace: the new file takes the name only while
        // nothing has it, and a file made meanwhile is compared.
        if (renameat2(folder, temporary, folder, name, RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    // A file system that cannot exchange, or refuses for another reason,
    // which the steps without the exchange meet and tell.
    return SwapWithoutExchange(folder, swap, ours, report);
}
} // namespace careful

using namespace careful;

namespace
{
enum class Replaced
{
    Yes,
    No,
    CannotKeep // the new file could not be given what the old one has
};

// Writes a new file beside the target and renames it over the target.
Replaced ReplaceByRename(const Place& place, const std::string& content, const struct stat* existing,
                         const WriteOptions& options, WriteReport& report)
{
    const std::optional<FileContent>& expected = options.expected;
    const mode_t newMode = options.newMode;
    Attributes attributes;
    if (existing)
    {
        Descriptor old(openat(place.folder.Get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat now;
        if (!old.Valid() || fstat(old.Get(), &now) != 0 || now.st_ino != existing->st_ino ||
            now.st_dev != existing->st_dev)
        {
            report.problem = WriteProblem::Changed;
            return Replaced::No;
        }
        if (!attributes.Read(old.Get()))
            return Replaced::CannotKeep;
    }
    // A new file gets what the kernel gives any new file: the umask or the
    // folder's default ACL. A replacement starts closed and then gets the
    // old one's mode.
    std::string temporary;
    Descriptor fd = CreateExclusive(place.folder.Get(), "." + Cut(place.name) + ".", "",
                                    existing ? 0600 : newMode, O_WRONLY, temporary);
    if (!fd.Valid())
    {
        SetProblem(report, errno);
        return Replaced::No;
    }
    const auto discard = [&]() { unlinkat(place.folder.Get(), temporary.c_str(), 0); };
    if (existing)
    {
        struct stat made;
        bool kept = fstat(fd.Get(), &made) == 0;
        if (kept && (existing->st_uid != made.st_uid || existing->st_gid != made.st_gid))
        {
            // Root may hand the file back to its owner; anyone else only to
            // a group they are in, and otherwise the old file is written into.
            const uid_t owner = geteuid() == 0 ? existing->st_uid : uid_t(-1);
            kept = fchown(fd.Get(), owner, existing->st_gid) == 0;
        }
        // After the owner: a change of owner clears the set-id bits.
        kept = kept && fchmod(fd.Get(), existing->st_mode & 07777) == 0 &&
               attributes.Write(fd.Get(), existing->st_mode & 07777);
        if (!kept)
        {
            fd.Reset();
            discard();
            return Replaced::CannotKeep;
        }
    }
    bool ok = WriteAll(fd.Get(), content) && Sync(fd.Get()) == 0;
    int error = errno;
    if (!fd.Close() && ok)
    {
        ok = false;
        error = errno;
    }
    Swap swap;
    swap.name = place.name;
    swap.expected = expected;
    swap.written = content;
    swap.ending = options.backupEnding;
    // Whole now: from here on, where what it displaces may wait under its
    // name, it has a name the search for left files knows and reads what
    // it holds from. By a link, so that the renames stay the save's own.
    swap.temporary = temporary;
    if (ok && expected && !options.backupEnding.empty())
    {
        const std::string named = SaveFileName(place.name, content, expected, options.backupEnding);
        if (linkat(place.folder.Get(), temporary.c_str(), place.folder.Get(), named.c_str(), 0) == 0)
        {
            unlinkat(place.folder.Get(), temporary.c_str(), 0);
            swap.temporary = temporary = named;
        }
        // Without hard links, where the renames must do.
        else if (errno != EEXIST && NameExclusively(place.folder.Get(), temporary, named))
            swap.temporary = temporary = named;
    }
    const bool swapped = ok && SwapIn(place.folder.Get(), swap, report);
    if (!report.displaced.empty())
        report.displaced = place.PathOf(report.displaced);
    if (ok && !swapped)
    {
        // The temporary name holds nothing of ours now, if anything theirs.
        if (report.problem == WriteProblem::ChangedOnDisk || report.problem == WriteProblem::Changed)
            return Replaced::No;
        ok = false;
        error = report.error;
    }
    if (!ok)
    {
        // What another program left in one of the save's names stays.
        if (report.displaced.empty())
            discard();
        SetProblem(report, error);
        return Replaced::No;
    }
    // The new content is the file's now, whatever the sync says.
    if (!SyncFolder(place))
    {
        SetProblem(report, errno);
        report.outcome = WriteOutcome::SavedNotPermanent;
    }
    return Replaced::Yes;
}

// Writes the new content into the existing file, which keeps its owner,
// group, attributes and every name it has, after a backup of the old.
bool WriteInPlace(const Place& place, const std::string& content, const struct stat& existing,
                  const struct stat& folder, const WriteOptions& options, WriteReport& report)
{
    const std::optional<FileContent>& expected = options.expected;
    Descriptor fd(openat(place.folder.Get(), place.name.c_str(),
                         O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.Valid())
        return errno == ELOOP ? Fail(report, WriteProblem::Changed) : FailWithErrno(report);
    struct stat old;
    if (fstat(fd.Get(), &old) != 0 || !S_ISREG(old.st_mode))
        return Fail(report, WriteProblem::NotAFile);
    if (old.st_dev != existing.st_dev || old.st_ino != existing.st_ino)
        return Fail(report, WriteProblem::Changed);
    if (!MayWrite(folder, old))
        return Fail(report, WriteProblem::SomeoneElsesFile);
    if (ChangedSince(fd.Get(), expected, report))
        return false;
    Attributes attributes;
    attributes.Read(fd.Get());

    Backup backup;
    if (!MakeBackup(place, fd.Get(), old, attributes, options.spareFolder, options.backupEnding, backup,
                    report))
        return false;
    // Making the backup safe takes a while: a change made meanwhile is in
    // the backup, which must not go with it.
    if (ChangedSince(fd.Get(), expected, report))
    {
        backup.Remove();
        return false;
    }
    if (WriteAll(fd.Get(), content) && ftruncate(fd.Get(), off_t(content.size())) == 0 &&
        Sync(fd.Get()) == 0)
    {
        if (!fd.Close())
        {
            // The content is written; the backup stays until it is known whole.
            SetProblem(report, errno);
            report.outcome = WriteOutcome::SavedNotPermanent;
            report.backup = backup.path;
            return true;
        }
        // Saved; the backup that stays is said, so that a later warning
        // about it is no surprise.
        if (!backup.Remove())
        {
            report.backupLeft = errno;
            report.backup = backup.path;
        }
        return true;
    }
    const int error = errno;
    const bool restored = CopyContent(backup.fd.Get(), fd.Get()) &&
                          ftruncate(fd.Get(), old.st_size) == 0 && Sync(fd.Get()) == 0 && fd.Close();
    if (!restored)
    {
        report.backup = backup.path;
        return Fail(report, WriteProblem::NotRestored);
    }
    backup.Remove();
    SetProblem(report, error);
    return false;
}

bool Replace(const char* path, const std::string& content, WriteReport& report,
             const WriteOptions& options)
{
    Place place;
    if (!ResolveGiven(path, place, report))
        return false;
    struct stat folder;
    if (fstat(place.folder.Get(), &folder) != 0)
        return FailWithErrno(report);

    struct stat existing;
    const bool exists = fstatat(place.folder.Get(), place.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return FailWithErrno(report);
    if (exists && S_ISDIR(existing.st_mode))
        return Fail(report, WriteProblem::Folder);
    if (exists && S_ISLNK(existing.st_mode))
        return Fail(report, WriteProblem::Changed);
    if (exists && !S_ISREG(existing.st_mode))
        return Fail(report, WriteProblem::NotAFile);
    if (exists && !MayWrite(folder, existing))
        return Fail(report, WriteProblem::SomeoneElsesFile);
    // A rename never asks the file; its protection is judged as the kernel
    // judges a write to it.
    if (exists && faccessat(place.folder.Get(), place.name.c_str(), W_OK, AT_EACCESS) != 0)
        return errno == EACCES ? Fail(report, WriteProblem::WriteProtected) : FailWithErrno(report);

    const bool folderWritable = faccessat(place.folder.Get(), ".", W_OK | X_OK, AT_EACCESS) == 0;
    const int folderError = errno;
    if (!exists)
    {
        if (!folderWritable)
        {
            errno = folderError;
            return FailWithErrno(report);
        }
        return ReplaceByRename(place, content, nullptr, options, report) == Replaced::Yes;
    }
    // A new file would split hard links, and only root may give a file to
    // someone else; a folder that takes no new file takes no replacement.
    const bool inPlace = existing.st_nlink > 1 || (existing.st_uid != geteuid() && geteuid() != 0) ||
                         (!folderWritable && folderError == EACCES);
    if (!inPlace)
    {
        const Replaced replaced = ReplaceByRename(place, content, &existing, options, report);
        if (replaced != Replaced::CannotKeep)
            return replaced == Replaced::Yes;
        report = WriteReport();
    }
    if (WriteInPlace(place, content, existing, folder, options, report))
        return true;
    if (report.problem == WriteProblem::NoBackup && options.spareFolder.empty())
        report.backup = Words(options.spareFolderName.c_str());
    return false;
}
} // namespace

bool ReplaceFileContents(const char* path, const std::string& content, WriteReport& report,
                         const WriteOptions& options)
{
    const bool saved = Replace(path, content, report, options);
    if (!saved)
        report.outcome = WriteOutcome::Failed;
    else if (report.outcome != WriteOutcome::SavedNotPermanent)
        report.outcome = WriteOutcome::Saved;
    return saved;
}

bool PutBackSetAside(const char* path, const std::string& setAside, const std::string& atName)
{
    Place place;
    WriteReport report;
    const std::size_t slash = setAside.rfind('/');
    const std::string aside = slash == std::string::npos ? setAside : setAside.substr(slash + 1);
    if (!ResolveGiven(path, place, report) || place.name.empty() || aside.empty())
        return false;
    const int folder = place.folder.Get();
    Descriptor now(openat(folder, place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat there, kept;
    if (!now.Valid() || fstat(now.Get(), &there) != 0 || !S_ISREG(there.st_mode) ||
        !HoldsBytes(now.Get(), atName) ||
        fstatat(folder, aside.c_str(), &kept, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(kept.st_mode))
        return false;
    if (renameat2(folder, aside.c_str(), folder, place.name.c_str(), RENAME_EXCHANGE) != 0)
        return false;
    // A file put at either name in between is not ours to move: the
    // exchange is undone, and both stay as they were found.
    if (!IsAt(folder, aside, there) || !IsAt(folder, place.name, kept))
    {
        renameat2(folder, aside.c_str(), folder, place.name.c_str(), RENAME_EXCHANGE);
        return false;
    }
    SyncFolder(place);
    return true;
}

void TranslateWriteWords(WordsTranslation translation)
{
    wordsTranslation = translation;
}

std::string DescribeWriteProblem(WriteProblem problem)
{
    switch (problem)
    {
    case WriteProblem::None:             return "";
    case WriteProblem::NoSpace:          return Words(WRITE_WORDS("no space left on the disk"));
    case WriteProblem::ReadOnly:         return Words(WRITE_WORDS("the disk or folder is read-only"));
    case WriteProblem::WriteProtected:   return Words(WRITE_WORDS("the file is write-protected"));
    case WriteProblem::PermissionDenied: return Words(WRITE_WORDS("permission denied"));
    case WriteProblem::FolderGone:       return Words(WRITE_WORDS("the folder has gone"));
    case WriteProblem::LinkNotFollowed:  return Words(WRITE_WORDS("a link in a shared folder was not followed"));
    case WriteProblem::Folder:           return Words(WRITE_WORDS("a folder"));
    case WriteProblem::NotAFile:         return Words(WRITE_WORDS("not a regular file"));
    case WriteProblem::TooLarge:         return Words(WRITE_WORDS("larger than the file size limit"));
    case WriteProblem::TooManyLinks:     return Words(WRITE_WORDS("too many links"));
    case WriteProblem::DiskError:        return Words(WRITE_WORDS("the disk reported an error"));
    case WriteProblem::Other:            return Words(WRITE_WORDS("a write error"));
    case WriteProblem::SomeoneElsesFile: return Words(WRITE_WORDS("the file belongs to someone else in a shared folder"));
    case WriteProblem::Changed:          return Words(WRITE_WORDS("the file was replaced by something else while it was saved"));
    case WriteProblem::NoBackup:         return Words(WRITE_WORDS("no backup of the old text could be made"));
    case WriteProblem::NotRestored:      return Words(WRITE_WORDS("the old text could not be put back"));
    case WriteProblem::ChangedOnDisk:    return Words(WRITE_WORDS("the file has changed on disk since it was read"));
    }
    return "";
}

WriteReport ReportOfError(int error)
{
    WriteReport report;
    SetProblem(report, error);
    return report;
}

void IgnoreFileSizeSignal()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, nullptr);
}

std::string DescribeWriteReport(const WriteReport& report)
{
    std::string text = DescribeWriteProblem(report.problem);
    // Where the problem is only "a write error", the system's own words say
    // which.
    if (report.problem == WriteProblem::Other && report.error != 0)
        text += std::string(" (") + std::strerror(report.error) + ")";
    if (report.problem == WriteProblem::NoBackup)
        text = WriteWords(WRITE_WORDS("the file must be written into, and no backup of its old text could "
                                  "be made, beside it or in %s"),
                      {report.backup.empty() ? Words(WRITE_WORDS("a spare folder")) : report.backup});
    else if (report.problem == WriteProblem::NotRestored)
        text = WriteWords(WRITE_WORDS("%s; the file is damaged, and its old text is kept in %s"),
                      {text, report.backup});
    else if (!report.backup.empty())
        text = WriteWords(WRITE_WORDS("%s; the old text is kept in %s"), {text, report.backup});
    if (!report.displaced.empty())
        text = WriteWords(WRITE_WORDS("%s; what another program saved there is kept in %s"),
                          {text, report.displaced});
    return text;
}
