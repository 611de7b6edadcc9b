// The backup an in-place write makes first, and the search for the
// backups that interrupted saves left behind.
#include "left_backups.h"
#include "write_steps.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>

namespace careful
{
namespace
{
// Ends the spare folder's names, which are the writer's own.
const char BackupSuffix = '~';
// A name of at most 255 bytes, less what is added to it (".", a random
// part, an ending), keeps this much of its start.
const std::size_t LongestKept = 180;

std::string SpareBackupStem(const std::string& name, const struct stat& file)
{
    return Cut(name) + "." + std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino);
}

// A folder that is the user's alone: a real folder, the user's, that no one
// else may write, in a real folder that only the user (or root) may write,
// so that no link and no other account's folder lies on the last steps. With make, what is
// missing of it is made for the user alone, never inside a folder of
// another account's.
Descriptor OpenOwnFolder(const std::string& path, bool make)
{
    if (path.empty() || path[0] != '/')
    {
        errno = ENOENT;
        return Descriptor();
    }
    const auto own = [](const struct stat& st) {
        return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0;
    };
    // Nothing is made or used through a link the kernel would not follow
    // (another account's in a shared sticky folder), on the way to as much
    // of the folder as exists.
    std::string there = path;
    struct stat found;
    while (lstat(there.c_str(), &found) != 0 && there.rfind('/') != 0)
        there = there.substr(0, there.rfind('/'));
    Place place;
    WriteReport report;
    if (!Resolve(there, place, report) && report.problem == WriteProblem::LinkNotFollowed)
    {
        errno = EPERM;
        return Descriptor();
    }
    if (make)
        for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
        {
            const std::string part = path.substr(0, slash);
            struct stat st, parent;
            if (lstat(part.c_str(), &st) != 0)
            {
                const std::size_t up = part.rfind('/');
                const std::string above = up == 0 ? std::string("/") : part.substr(0, up);
                // Only in a folder of the user's, or one shared by all.
                if (stat(above.c_str(), &parent) != 0 ||
                    (parent.st_uid != geteuid() &&
                     (parent.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)))
                {
                    errno = EPERM;
                    return Descriptor();
                }
                mkdir(part.c_str(), 0700);
            }
            if (slash == std::string::npos)
                break;
        }
    Descriptor fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    struct stat st, parent;
    const std::size_t up = path.rfind('/');
    const std::string above = up == 0 ? std::string("/") : path.substr(0, up);
    if (!fd.Valid())
        return fd;
    // The folder above may be root's too, which could reach it anyway.
    if (fstat(fd.Get(), &st) != 0 || !own(st) || lstat(above.c_str(), &parent) != 0 ||
        !S_ISDIR(parent.st_mode) || (parent.st_uid != geteuid() && parent.st_uid != 0) ||
        (parent.st_mode & 022) != 0)
    {
        errno = EPERM;
        return Descriptor();
    }
    return fd;
}

// Made the spare folder with its parents, for the user alone.
Descriptor OpenSpareFolder(const std::string& spare)
{
    return OpenOwnFolder(spare, true);
}

} // namespace

// Gives the finished copy its backup name, unless something has that name
// already: a backup is never replaced, and never seen half made.
bool NameExclusively(int folder, const std::string& from, const std::string& to)
{
    if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without it: a hard link is made exclusively too.
    if (linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0)
        return false;
    unlinkat(folder, from.c_str(), 0);
    return true;
}

namespace
{

// Copies the old content into a new file of the folder and names it name,
// or a name like it when that is taken and alternatives are allowed.
bool MakeBackupIn(int folder, const std::string& name, bool alternatives, int file,
                  const struct stat& old, const Attributes* attributes, Backup& backup)
{
    std::string temporary;
    Descriptor fd;
    if (alternatives)
        fd = CreateExclusive(folder, "." + name + ".", "", 0600, O_RDWR, temporary);
    else
    {
        // Beside the file, under one name that a later look finds with one
        // call. One left by a save cut short while writing it is removed
        // unless it is whole, when it stays to be named as a backup.
        temporary = "." + name;
        const int flags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
        fd = Descriptor(openat(folder, temporary.c_str(), flags, 0600));
        if (!fd.Valid() && errno == EEXIST)
        {
            Descriptor left(openat(folder, temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
            const bool whole = left.Valid() && SameContent(left.Get(), file);
            if (whole || !left.Valid())
            {
                errno = EEXIST;
                return false;
            }
            unlinkat(folder, temporary.c_str(), 0);
            fd = Descriptor(openat(folder, temporary.c_str(), flags, 0600));
        }
    }
    if (!fd.Valid())
        return false;
    if (attributes)
        GiveAccessOfTheFile(fd.Get(), old, *attributes);
    bool named = CopyContent(file, fd.Get()) && Sync(fd.Get()) == 0;
    std::string given = name;
    if (named)
    {
        named = NameExclusively(folder, temporary, given);
        for (int attempt = 1; !named && errno == EEXIST && alternatives && attempt < 100; ++attempt)
        {
            given = name.substr(0, name.size() - 1) + "." + std::to_string(attempt) + BackupSuffix;
            named = NameExclusively(folder, temporary, given);
        }
    }
    const int error = errno;
    if (!named)
    {
        unlinkat(folder, temporary.c_str(), 0);
        errno = error;
        return false;
    }
    backup.fd = std::move(fd);
    backup.name = given;
    return true;
}
} // namespace

std::string RandomPart()
{
    // One for each thread: the copy of unsaved work is written by its own.
    thread_local std::mt19937_64 random{std::random_device{}()};
    const char* const letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string part;
    for (int i = 0; i < 6; ++i)
        part += letters[random() % 62];
    return part;
}

namespace
{
unsigned long long DigestOf(const std::optional<FileContent>& content)
{
    return content && content->kind == FileContent::Kind::Bytes
               ? Digest(content->bytes.data(), content->bytes.size())
               : 0;
}
} // namespace

std::string SaveFileName(const std::string& name, const std::string& content,
                         const std::optional<FileContent>& expected, const std::string& ending)
{
    std::string made = "." + Cut(name) + "." + RandomPart();
    if (!ending.empty())
        made += "." + HexDigest(Digest(content.data(), content.size())) + "-" +
                HexDigest(DigestOf(expected)) + ending;
    return made;
}

Descriptor CreateExclusive(int folder, const std::string& prefix, const std::string& suffix,
                           mode_t mode, int flags, std::string& made)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string name = prefix + RandomPart() + suffix;
        const int fd = openat(folder, name.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0)
        {
            made = name;
            return Descriptor(fd);
        }
        if (errno != EEXIST)
            return Descriptor();
    }
    errno = EEXIST;
    return Descriptor();
}

// The cut name is its first 163 bytes (fewer where a UTF-8 character would
// be split), "~", and 16 hex digits of a 64-bit FNV-1a digest of the whole
// name, 180 bytes at most: a search finds it by the same rule, and two
// names that share their first 180 bytes differ in it. A name that fits is
// kept as it is.
std::string Cut(const std::string& name)
{
    if (name.size() <= LongestKept)
        return name;
    const std::string tail = "~" + HexDigest(Digest(name.data(), name.size()));
    // Never inside a UTF-8 character, so that the name still shows.
    std::size_t kept = LongestKept - tail.size();
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    return name.substr(0, kept) + tail;
}

bool Backup::Remove()
{
    fd.Reset();
    if (unlinkat(folder.Get(), name.c_str(), 0) != 0)
        return false;
    SyncFolderOf(folder.Get());
    return true;
}

// NAME and the ending beside the file, else in the spare folder.
bool MakeBackup(const Place& place, int file, const struct stat& old, const Attributes& attributes,
                const std::string& spare, const std::string& ending, Backup& backup,
                WriteReport& report)
{
    if (!ending.empty() && MakeBackupIn(place.folder.Get(), Cut(place.name) + ending, false, file,
                                        old, &attributes, backup))
    {
        backup.folder = Descriptor(openat(place.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!backup.folder.Valid())
            backup.folder = Descriptor(openat(place.folder.Get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        backup.path = place.PathOf(backup.name);
    }
    else
    {
        // The folder takes no new file, or an earlier save left its backup
        // there, which stays as it is: the user's own folder takes it.
        backup.folder = OpenSpareFolder(spare);
        if (!backup.folder.Valid() ||
            !MakeBackupIn(backup.folder.Get(), SpareBackupStem(place.name, old) + BackupSuffix, true,
                          file, old, nullptr, backup))
        {
            report.backup = spare;
            return Fail(report, WriteProblem::NoBackup);
        }
        backup.path = spare + "/" + backup.name;
    }
    if (!SyncFolderOf(backup.folder.Get()))
    {
        const int error = errno;
        backup.Remove();
        errno = error;
        return FailWithErrno(report);
    }
    return true;
}
} // namespace careful

using namespace careful;

LeftBackupSearch::LeftBackupSearch(const std::string& spareFolder, const std::string& ending)
    : spare_(spareFolder), ending_(ending)
{
    if (spare_.empty())
        return;
    // Only the user's own folder and files: one another account could write
    // is neither reported nor used.
    Descriptor folder = OpenOwnFolder(spare_, false);
    const int listed = folder.Valid() ? dup(folder.Get()) : -1;
    if (DIR* dir = listed >= 0 ? fdopendir(listed) : nullptr)
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            struct stat st;
            if (!name.empty() && name[0] != '.' && name.back() == BackupSuffix &&
                fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode) && st.st_uid == geteuid())
                spareNames_.push_back(name);
        }
        closedir(dir);
        std::sort(spareNames_.begin(), spareNames_.end());
    }
    else if (listed >= 0)
        close(listed);
}

std::vector<std::string> LeftBackupSearch::Find(const char* path, bool tidy, const FileSeen* seen) const
{
    std::vector<std::string> paths;
    for (const LeftFile& left : FindLeft(path, tidy, seen))
        paths.push_back(left.path);
    return paths;
}

namespace
{
bool IsHex(const std::string& text, std::size_t at, std::size_t count)
{
    if (text.size() < at + count)
        return false;
    for (std::size_t i = at; i < at + count; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) || std::isupper(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// The random part, ".", two digests with "-" between them.
const std::size_t SaveFileMiddle = 6 + 1 + 16 + 1 + 16;

// The name of the file a save's own file belongs to (cut as the writer
// cuts it), by its form; empty for any other name.
std::string SaveFileOwner(const std::string& entryName, const std::string& ending)
{
    if (entryName.size() < 2 + SaveFileMiddle + ending.size() || entryName[0] != '.' ||
        entryName.compare(entryName.size() - ending.size(), ending.size(), ending) != 0)
        return std::string();
    const std::size_t at = entryName.size() - ending.size() - SaveFileMiddle;
    bool random = entryName[at - 1] == '.';
    for (std::size_t i = at; i < at + 6; ++i)
        random = random && std::isalnum(static_cast<unsigned char>(entryName[i]));
    if (!random || entryName[at + 6] != '.' || !IsHex(entryName, at + 7, 16) || entryName[at + 23] != '-' ||
        !IsHex(entryName, at + 24, 16))
        return std::string();
    return entryName.substr(1, at - 2);
}

// What a save's own file holds, by its bytes: the digest of what the save
// wrote, of what it expected to find, or neither (what it displaced). One
// too large to be a set-up is not read.
void AddSaveFile(const std::string& path, const std::string& entryName, const std::string& ending,
                 std::vector<LeftFile>& found)
{
    Descriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st;
    if (!fd.Valid() || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    LeftFile left{path, LeftHolds::OtherSave};
    unsigned long long digest = Digest(nullptr, 0);
    if (st.st_size <= off_t(LargestComparedBytes) &&
        EachChunk(fd.Get(), [&digest](const char* data, std::size_t n, off_t) {
            digest = Digest(data, n, digest);
            return true;
        }))
    {
        const std::string hex = HexDigest(digest);
        const std::size_t at = entryName.size() - ending.size() - SaveFileMiddle;
        if (entryName.compare(at + 7, 16, hex) == 0)
            left.holds = LeftHolds::OwnSave;
        else if (entryName.compare(at + 24, 16, hex) == 0)
            left.holds = LeftHolds::PreviousText;
    }
    found.push_back(left);
}

// The digest of what the save wrote, as its own file's name gives it.
std::string WrittenDigestOf(const std::string& entryName, const std::string& ending)
{
    const std::size_t at = entryName.size() - ending.size() - SaveFileMiddle;
    return entryName.substr(at + 7, 16);
}
} // namespace

std::vector<LeftFile> LeftBackupSearch::FindLeft(const char* path, bool tidy, const FileSeen* seen) const
{
    std::vector<LeftFile> found;
    if (!path || !*path)
        return found;
    // A save makes its backup beside the file the path leads to: a link's
    // target, which may be in another folder.
    std::string given = path;
    struct stat named;
    if (seen ? seen->link
             : fstatat(AT_FDCWD, path, &named, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(named.st_mode))
    {
        Place place;
        WriteReport unused;
        if (Resolve(given, place, unused) && !place.name.empty())
            given = place.PathOf(place.name);
    }
    const std::size_t slash = given.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : given.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? given : given.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return found;
    struct stat st;
    const std::string beside = folder + Cut(name) + ending_;
    if (!ending_.empty() && fstatat(AT_FDCWD, beside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        found.push_back({beside});
    // Saves before the digest cut a long name at its first 180 bytes; what
    // one of them left is still named, though a name alike at the start may
    // have left it.
    const std::string plainlyCut = folder + name.substr(0, LongestKept) + ending_;
    if (!ending_.empty() && name.size() > LongestKept &&
        fstatat(AT_FDCWD, plainlyCut.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        found.push_back({plainlyCut});
    // A save cut short while its backup was being written: the file itself
    // was not touched yet, so the copy is whole exactly when it holds what
    // the file holds.
    const std::string hidden = folder + "." + Cut(name) + ending_;
    if (!ending_.empty() && fstatat(AT_FDCWD, hidden.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
    {
        Descriptor copy(open(hidden.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        Descriptor file(open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        const bool whole = copy.Valid() && file.Valid() && SameContent(copy.Get(), file.Get());
        if (whole)
            found.push_back({hidden});
        else if (tidy && copy.Valid() && file.Valid())
            unlink(hidden.c_str());
    }
    if (!ending_.empty())
        for (const std::string& entryName : SaveFilesIn(folder, Cut(name)))
            AddSaveFile(folder + entryName, entryName, ending_, found);
    struct stat file;
    if (spareNames_.empty() || (!seen && stat(path, &file) != 0))
        return found;
    // Known by the file's device and inode, whatever name led to it.
    const std::string identity = "." + std::to_string(seen ? seen->device : file.st_dev) + "-" +
                                 std::to_string(seen ? seen->inode : file.st_ino);
    for (const std::string& spareName : spareNames_)
    {
        std::size_t at = spareName.find(identity);
        while (at != std::string::npos)
        {
            const std::size_t end = at + identity.size();
            if (end < spareName.size() && (spareName[end] == BackupSuffix || spareName[end] == '.'))
            {
                found.push_back({spare_ + "/" + spareName});
                break;
            }
            at = spareName.find(identity, at + 1);
        }
    }
    return found;
}

const std::vector<std::string>& LeftBackupSearch::SaveFilesIn(const std::string& folder,
                                                              const std::string& cutName) const
{
    auto listed = saveFiles_.find(folder);
    if (listed == saveFiles_.end())
    {
        listed = saveFiles_.emplace(folder, std::map<std::string, std::vector<std::string>>()).first;
        if (DIR* dir = opendir(folder.empty() ? "." : folder.c_str()))
        {
            while (const dirent* entry = readdir(dir))
            {
                const std::string owner = SaveFileOwner(entry->d_name, ending_);
                if (!owner.empty())
                    listed->second[owner].push_back(entry->d_name);
            }
            closedir(dir);
            for (auto& names : listed->second)
                std::sort(names.second.begin(), names.second.end());
        }
    }
    static const std::vector<std::string> none;
    const auto names = listed->second.find(cutName);
    return names == listed->second.end() ? none : names->second;
}

std::string LeftBackupSearch::SetAsideFor(const char* path, std::string& atName) const
{
    atName.clear();
    if (!path || !*path || ending_.empty())
        return std::string();
    std::vector<std::string> others;
    for (const LeftFile& left : FindLeft(path))
        if (left.holds == LeftHolds::OtherSave)
            others.push_back(left.path);
    if (others.empty())
        return std::string();
    Descriptor fd(open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st;
    std::string bytes;
    if (!fd.Valid() || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !ReadWholeFile(fd.Get(), bytes, LargestComparedBytes))
        return std::string();
    const std::string written = HexDigest(Digest(bytes.data(), bytes.size()));
    for (const std::string& other : others)
    {
        const std::string entryName = other.substr(other.rfind('/') + 1);
        if (!SaveFileOwner(entryName, ending_).empty() && WrittenDigestOf(entryName, ending_) == written)
        {
            atName = bytes;
            return other;
        }
    }
    return std::string();
}
