#include "careful_write.h"

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
const char BackupSuffix = '~';
// Beside the file, the backup's name is the file's with this added: still a
// backup to file managers and ignore rules (it ends in ~), never matched by
// *.zelset, and made by no other program, so that other programs' NAME~ are
// never taken for ours. It is first written under the same name hidden.
const char* const OwnBackupEnding = ".zelvane-backup~";

// A descriptor closed when it goes, so that no path leaves one open.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1)
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = fd;
    }
    // Closes it and says whether the close succeeded; errno says why not.
    bool Close()
    {
        const int fd = Release();
        return fd < 0 || close(fd) == 0;
    }

private:
    int fd_;
};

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

// What the system said, kept with the problem it means.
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

// The folder the file is in, held open, and its name there. Everything
// after the resolution works on this folder itself, never on the path
// again, so that what was checked is what is written.
struct Place
{
    Descriptor folder; // O_PATH
    std::string folderPath;
    std::string name;

    std::string PathOf(const std::string& entry) const
    {
        return (folderPath.empty() ? std::string() : folderPath) + "/" + entry;
    }
};

Descriptor OpenRoot(bool absolute)
{
    return Descriptor(open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Walks the path a name at a time, as the kernel would, but following each
// link by hand after applying the kernel's rule for it; a link at the end
// may name a file still to be made.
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

// The same for a path as a caller gives it, with a report made anew.
bool ResolveGiven(const char* path, Place& place, WriteReport& report)
{
    report = WriteReport();
    if (!path || !*path)
        return Fail(report, WriteProblem::FolderGone);
    return Resolve(path, place, report);
}

// For the calls that take no descriptor of an O_PATH handle: the same
// object, by the kernel's own name for it.
std::string ProcPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// A sync interrupted by a signal has not failed: it is asked again.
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

// Hands what fd holds from its start to use, a chunk at a time, with the
// chunk's offset; false on a read error or when use says to stop.
template <class Use> bool EachChunk(int fd, Use use)
{
    std::vector<char> buffer(64 * 1024);
    off_t offset = 0;
    for (;;)
    {
        const ssize_t n = pread(fd, buffer.data(), buffer.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!use(buffer.data(), std::size_t(n), offset))
            return false;
        offset += n;
    }
}

// The whole of one file's content written over the start of another.
bool CopyContent(int from, int to)
{
    return EachChunk(from, [to](const char* data, std::size_t size, off_t offset) {
        return WriteAllAt(to, data, size, offset);
    });
}

// Reads what fd holds from its start, up to limit bytes; false on a read
// error or when there is more (then tooLarge).
bool ReadAll(int fd, std::string& out, std::size_t limit, bool& tooLarge)
{
    tooLarge = false;
    out.clear();
    char buffer[16 * 1024];
    off_t offset = 0;
    for (;;)
    {
        const ssize_t n = pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        out.append(buffer, std::size_t(n));
        offset += n;
        if (out.size() > limit)
        {
            tooLarge = true;
            return false;
        }
    }
}

// Whether the file, found as it is now, holds anything else than expected;
// a file that is gone is written anew. What was found goes into the report.
bool ChangedSince(const FileContent& found, const FileContent* expected, WriteReport& report)
{
    if (!expected || found.kind == FileContent::Kind::Nothing || found == *expected)
        return false;
    report.foundContent = found;
    report.found = found.bytes;
    report.problem = WriteProblem::ChangedOnDisk;
    return true;
}

bool ChangedSince(int fd, const FileContent* expected, WriteReport& report)
{
    return expected && ChangedSince(ContentOf(fd), expected, report);
}

// What is at name in the folder now, opened without following a link.
FileContent ContentNow(int folder, const std::string& name)
{
    Descriptor now(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (now.Valid())
        return ContentOf(now.Get());
    FileContent content;
    content.kind = errno == ENOENT ? FileContent::Kind::Nothing : FileContent::Kind::Unopenable;
    return content;
}

bool Unsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// An access ACL that says more than the mode bits, and the user attributes.
class Attributes
{
public:
    Attributes() = default;
    ~Attributes()
    {
        if (acl_)
            acl_free(acl_);
    }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    // False when they cannot be read, which is not the same as none.
    bool Read(int handle)
    {
        const std::string path = ProcPath(handle);
        acl_ = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
        if (!acl_ && !Unsupported(errno))
            return false;
        if (acl_ && acl_equiv_mode(acl_, nullptr) == 0)
        {
            acl_free(acl_);
            acl_ = nullptr;
        }
        const ssize_t size = listxattr(path.c_str(), nullptr, 0);
        if (size < 0)
            return Unsupported(errno);
        std::vector<char> names(std::size_t(size) + 1);
        const ssize_t got = listxattr(path.c_str(), names.data(), names.size());
        if (got < 0)
            return false;
        for (std::size_t at = 0; at < std::size_t(got); at += std::strlen(&names[at]) + 1)
        {
            const std::string name = &names[at];
            if (name.compare(0, 5, "user.") != 0)
                continue;
            const ssize_t length = getxattr(path.c_str(), name.c_str(), nullptr, 0);
            if (length < 0)
                return false;
            std::string value(std::size_t(length), '\0');
            const ssize_t read = getxattr(path.c_str(), name.c_str(), &value[0], value.size());
            if (read < 0)
                return false;
            value.resize(std::size_t(read));
            user_.push_back({name, value});
        }
        return true;
    }

    // Gives them to the new file, whose mode is already the old one's. An
    // ACL the folder's default gave it, which the old file had not, goes.
    bool Write(int fd, mode_t mode) const
    {
        if (acl_)
        {
            if (acl_set_fd(fd, acl_) != 0)
                return false;
        }
        else if (acl_t inherited = acl_get_fd(fd))
        {
            const bool extended = acl_equiv_mode(inherited, nullptr) != 0;
            acl_free(inherited);
            if (extended)
            {
                acl_t plain = acl_from_mode(mode);
                const bool set = plain && acl_set_fd(fd, plain) == 0;
                if (plain)
                    acl_free(plain);
                if (!set)
                    return false;
            }
        }
        for (const auto& attribute : user_)
            if (fsetxattr(fd, attribute.first.c_str(), attribute.second.data(), attribute.second.size(),
                          0) != 0)
                return false;
        return true;
    }

    acl_t Acl() const { return acl_; }

private:
    acl_t acl_ = nullptr;
    std::vector<std::pair<std::string, std::string>> user_;
};

// "NAME" with a random part, made exclusively in the folder.
Descriptor CreateExclusive(int folder, const std::string& prefix, const std::string& suffix,
                           mode_t mode, int flags, std::string& made)
{
    // One for each thread: the copy of unsaved work is written by its own.
    thread_local std::mt19937_64 random{std::random_device{}()};
    const char* const letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += letters[random() % 62];
        name += suffix;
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

// Long names are cut so that what is added still fits in a name.
std::string Cut(const std::string& name)
{
    return name.substr(0, 180);
}

std::string SpareBackupStem(const std::string& name, const struct stat& file)
{
    return Cut(name) + "." + std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino);
}

enum class Replaced
{
    Yes,
    No,
    CannotKeep // the new file could not be given what the old one has
};

// Writes a new file beside the target and renames it over the target.
Replaced ReplaceByRename(const Place& place, const std::string& content, const struct stat* existing,
                         const FileContent* expected, mode_t newMode, WriteReport& report)
{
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
    // As late as can be: the file the rename replaces, whatever program put
    // it there meanwhile, and whatever it is (a link the rename would
    // replace included). One removed meanwhile is written anew.
    if (ok && expected && ChangedSince(ContentNow(place.folder.Get(), place.name), expected, report))
    {
        discard();
        return Replaced::No;
    }
    if (ok && renameat(place.folder.Get(), temporary.c_str(), place.folder.Get(), place.name.c_str()) != 0)
    {
        ok = false;
        error = errno;
    }
    if (!ok)
    {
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

// The backup of an in-place write: where it is and its descriptor.
struct Backup
{
    Descriptor fd;
    Descriptor folder; // where it is, to remove and sync it
    std::string name;
    std::string path;

    // False, with errno, when it stays.
    bool Remove()
    {
        fd.Reset();
        if (unlinkat(folder.Get(), name.c_str(), 0) != 0)
            return false;
        SyncFolderOf(folder.Get());
        return true;
    }
};

// As open as the file and never more: the file's group where it can be
// set, else group bits cut to what others may; the file's ACL, with the
// file's owner named where the backup has another.
void GiveAccessOfTheFile(int backup, const struct stat& file, const Attributes& attributes)
{
    mode_t mode = file.st_mode & 0777;
    const bool grouped = fchown(backup, uid_t(-1), file.st_gid) == 0;
    if (!grouped)
        mode = (mode & ~mode_t(070)) | (mode & 070 & ((mode & 07) << 3));
    fchmod(backup, mode);
    if (file.st_uid == geteuid() && !attributes.Acl())
        return;
    acl_t acl = attributes.Acl() ? acl_dup(attributes.Acl()) : acl_from_mode(mode);
    if (!acl)
        return;
    bool ok = true;
    if (file.st_uid != geteuid())
    {
        acl_entry_t entry;
        acl_permset_t permissions;
        const uid_t owner = file.st_uid;
        ok = acl_create_entry(&acl, &entry) == 0 && acl_set_tag_type(entry, ACL_USER) == 0 &&
             acl_set_qualifier(entry, &owner) == 0 && acl_get_permset(entry, &permissions) == 0 &&
             acl_clear_perms(permissions) == 0;
        if (ok && (file.st_mode & S_IRUSR))
            ok = acl_add_perm(permissions, ACL_READ) == 0;
        if (ok && (file.st_mode & S_IWUSR))
            ok = acl_add_perm(permissions, ACL_WRITE) == 0;
        ok = ok && acl_calc_mask(&acl) == 0;
    }
    if (ok && !grouped)
    {
        // The group entry is the saver's group now: no more than others.
        acl_entry_t entry;
        for (int id = ACL_FIRST_ENTRY; acl_get_entry(acl, id, &entry) == 1; id = ACL_NEXT_ENTRY)
        {
            acl_tag_t tag;
            acl_permset_t permissions;
            if (acl_get_tag_type(entry, &tag) != 0 || tag != ACL_GROUP_OBJ ||
                acl_get_permset(entry, &permissions) != 0)
                continue;
            if (!(file.st_mode & S_IROTH))
                acl_delete_perm(permissions, ACL_READ);
            if (!(file.st_mode & S_IWOTH))
                acl_delete_perm(permissions, ACL_WRITE);
            acl_delete_perm(permissions, ACL_EXECUTE);
        }
        ok = acl_calc_mask(&acl) == 0;
    }
    if (ok)
        acl_set_fd(backup, acl);
    acl_free(acl);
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
            std::string leftText, fileText;
            bool tooLarge = false;
            const bool whole = left.Valid() && ReadAll(left.Get(), leftText, 1 << 20, tooLarge) &&
                               ReadAll(file, fileText, 1 << 20, tooLarge) && leftText == fileText;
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

// A copy of the old content, whole, synced and its name on the disk, before
// the file itself is touched: NAME.zelvane-backup~ beside it, else in the spare folder.
bool MakeBackup(const Place& place, int file, const struct stat& old, const Attributes& attributes,
                const std::string& spare, Backup& backup, WriteReport& report)
{
    if (MakeBackupIn(place.folder.Get(), Cut(place.name) + OwnBackupEnding, false, file, old,
                     &attributes, backup))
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

// Writes the new content into the existing file, which keeps its owner,
// group, attributes and every name it has, after a backup of the old.
bool WriteInPlace(const Place& place, const std::string& content, const struct stat& existing,
                  const struct stat& folder, const std::string& spare, const FileContent* expected,
                  WriteReport& report)
{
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
    if (!MakeBackup(place, fd.Get(), old, attributes, spare, backup, report))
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
} // namespace

bool ReplaceFileContents(const char* path, const std::string& content)
{
    WriteReport report;
    return ReplaceFileContents(path, content, report);
}

bool ReplaceFileContents(const char* path, const std::string& content, WriteProblem& why)
{
    WriteReport report;
    const bool saved = ReplaceFileContents(path, content, report);
    why = report.problem;
    return saved;
}

bool ReplaceFileContents(const char* path, const std::string& content, WriteReport& report,
                         const std::string& spareFolder, const std::string* expected)
{
    WriteOptions options;
    options.spareFolder = spareFolder;
    options.expected = expected;
    return ReplaceFileContents(path, content, report, options);
}

namespace
{
bool Replace(const char* path, const std::string& content, WriteReport& report,
             const WriteOptions& options)
{
    const std::string& spareFolder = options.spareFolder;
    FileContent expectedBytes;
    const FileContent* expected = options.expectedContent;
    if (!expected && options.expected)
    {
        expectedBytes = FileContent::Of(*options.expected);
        expected = &expectedBytes;
    }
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
        return ReplaceByRename(place, content, nullptr, expected, options.newMode, report) == Replaced::Yes;
    }
    // A new file would split hard links, and only root may give a file to
    // someone else; a folder that takes no new file takes no replacement.
    const bool inPlace = existing.st_nlink > 1 || (existing.st_uid != geteuid() && geteuid() != 0) ||
                         (!folderWritable && folderError == EACCES);
    if (!inPlace)
    {
        const Replaced replaced = ReplaceByRename(place, content, &existing, expected, 0600, report);
        if (replaced != Replaced::CannotKeep)
            return replaced == Replaced::Yes;
        report = WriteReport();
    }
    return WriteInPlace(place, content, existing, folder, spareFolder, expected, report);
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
    case WriteProblem::SomeoneElsesFile: return "the file belongs to someone else in a shared folder";
    case WriteProblem::Changed:          return "the file was replaced by something else while it was saved";
    case WriteProblem::NoBackup:         return "no backup of the old text could be made";
    case WriteProblem::NotRestored:      return "the old text could not be put back";
    case WriteProblem::ChangedOnDisk:    return "the file has changed on disk since it was read";
    }
    return "";
}

bool FollowLinks(const char* path, std::string& resolved, WriteReport& report)
{
    Place place;
    if (!ResolveGiven(path, place, report))
        return false;
    resolved = place.name.empty() ? place.folderPath : place.PathOf(place.name);
    return true;
}

FileContent FileContent::Of(std::string bytes)
{
    FileContent content;
    content.bytes = std::move(bytes);
    return content;
}

FileContent FileContent::None()
{
    FileContent content;
    content.kind = Kind::Nothing;
    return content;
}

bool operator==(const FileContent& a, const FileContent& b)
{
    return a.kind == b.kind && a.bytes == b.bytes && a.size == b.size && a.digest == b.digest;
}

FileContent ContentOf(int fd)
{
    FileContent content;
    bool tooLarge = false;
    if (ReadAll(fd, content.bytes, LargestComparedBytes, tooLarge))
        return content;
    content.bytes.clear();
    if (!tooLarge)
    {
        content.kind = FileContent::Kind::Unopenable;
        return content;
    }
    // FNV-1a over the whole: enough to tell one large file from another.
    content.kind = FileContent::Kind::Large;
    unsigned long long digest = 14695981039346656037ull, size = 0;
    const bool read = EachChunk(fd, [&](const char* data, std::size_t n, off_t) {
        for (std::size_t i = 0; i < n; ++i)
            digest = (digest ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
        size += n;
        return true;
    });
    if (!read)
    {
        content.kind = FileContent::Kind::Unopenable;
        return content;
    }
    content.size = size;
    content.digest = digest;
    return content;
}

FileContent ContentAt(const char* path)
{
    Descriptor fd(open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Valid())
    {
        struct stat st;
        if (fstat(fd.Get(), &st) == 0 && !S_ISREG(st.st_mode))
        {
            FileContent content;
            content.kind = FileContent::Kind::Unopenable;
            return content;
        }
        return ContentOf(fd.Get());
    }
    FileContent content;
    content.kind = errno == ENOENT ? FileContent::Kind::Nothing : FileContent::Kind::Unopenable;
    return content;
}

bool ReadWholeFile(int fd, std::string& text, std::size_t limit)
{
    bool tooLarge = false;
    return ReadAll(fd, text, limit, tooLarge);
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
        text = "the file must be written into, and no backup of its old text could be made, "
               "beside it or in " +
               (report.backup.empty() ? std::string("the state folder") : report.backup);
    else if (report.problem == WriteProblem::NotRestored)
        text += "; the file is damaged, and its old text is kept in " + report.backup;
    else if (!report.backup.empty())
        text += "; the old text is kept in " + report.backup;
    return text;
}

LeftBackupSearch::LeftBackupSearch(const std::string& spareFolder) : spare_(spareFolder)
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

std::vector<std::string> LeftBackupSearch::Find(const char* path, bool tidy) const
{
    std::vector<std::string> found;
    if (!path || !*path)
        return found;
    // A save makes its backup beside the file the path leads to: a link's
    // target, which may be in another folder.
    std::string given = path;
    struct stat named;
    if (fstatat(AT_FDCWD, path, &named, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(named.st_mode))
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
    const std::string beside = folder + Cut(name) + OwnBackupEnding;
    struct stat st;
    if (fstatat(AT_FDCWD, beside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        found.push_back(beside);
    // A save cut short while its backup was being written: the file itself
    // was not touched yet, so the copy is whole exactly when it holds what
    // the file holds.
    const std::string hidden = folder + "." + Cut(name) + OwnBackupEnding;
    if (fstatat(AT_FDCWD, hidden.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
    {
        Descriptor copy(open(hidden.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        Descriptor file(open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        std::string copyText, fileText;
        bool tooLarge = false;
        const bool whole = copy.Valid() && file.Valid() &&
                           ReadAll(copy.Get(), copyText, 1 << 20, tooLarge) &&
                           ReadAll(file.Get(), fileText, 1 << 20, tooLarge) && copyText == fileText;
        if (whole)
            found.push_back(hidden);
        else if (tidy && copy.Valid() && file.Valid())
            unlink(hidden.c_str());
    }
    struct stat file;
    if (spareNames_.empty() || stat(path, &file) != 0)
        return found;
    // Known by the file's device and inode, whatever name led to it.
    const std::string identity =
        "." + std::to_string(file.st_dev) + "-" + std::to_string(file.st_ino);
    for (const std::string& spareName : spareNames_)
    {
        std::size_t at = spareName.find(identity);
        while (at != std::string::npos)
        {
            const std::size_t end = at + identity.size();
            if (end < spareName.size() && (spareName[end] == BackupSuffix || spareName[end] == '.'))
            {
                found.push_back(spare_ + "/" + spareName);
                break;
            }
            at = spareName.find(identity, at + 1);
        }
    }
    return found;
}

std::vector<std::string> LeftBackups(const char* path, const std::string& spareFolder, bool tidy)
{
    return LeftBackupSearch(spareFolder).Find(path, tidy);
}
