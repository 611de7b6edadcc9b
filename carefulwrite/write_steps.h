// The steps the careful write is made of, shared by its parts: descriptors,
// the walk of a path, reads and writes that a signal does not cut short,
// attributes, and backups. Not for callers: careful_write.h is.
#ifndef ZELVANE_CAREFULWRITE_WRITE_STEPS_H
#define ZELVANE_CAREFULWRITE_WRITE_STEPS_H

#include "careful_write.h"

#include <acl/libacl.h>
#include <cerrno>
#include <optional>
#include <string>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace careful
{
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

// What the system said (errno), kept with the problem it means.
void SetProblem(WriteReport& report, int error);
bool Fail(WriteReport& report, WriteProblem problem);
bool FailWithErrno(WriteReport& report);

// The kernel's rules for shared sticky folders, as /tmp.
bool SharedSticky(const struct stat& folder);
bool MayFollow(const struct stat& folder, const struct stat& link);
bool MayWrite(const struct stat& folder, const struct stat& file);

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

// Walks the path a name at a time, following each link by hand after
// applying the kernel's rule for it; a link at the end may name a file
// still to be made.
bool Resolve(const std::string& path, Place& place, WriteReport& report);
// The same for a path as a caller gives it, with a report made anew.
bool ResolveGiven(const char* path, Place& place, WriteReport& report);
// For the calls that take no descriptor of an O_PATH handle.
std::string ProcPath(int fd);

// A sync interrupted by a signal is asked again.
int Sync(int fd);
bool SyncFolderOf(int folder);
bool SyncFolder(const Place& place);
bool WriteAllAt(int fd, const char* data, std::size_t size, off_t offset);
bool WriteAll(int fd, const std::string& content);
// Hands what fd holds from start (its start unless given) to use, a chunk
// at a time, with the chunk's offset; false on a read error or when use
// says to stop. A start below 0 reads a pipe as it comes.
template <class Use> bool EachChunk(int fd, Use use, off_t start = 0)
{
    std::vector<char> buffer(64 * 1024);
    for (off_t offset = start;;)
    {
        const ssize_t n = start < 0 ? read(fd, buffer.data(), buffer.size())
                                    : pread(fd, buffer.data(), buffer.size(), offset);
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

bool CopyContent(int from, int to);
// What is at name in the folder now, opened without following a link.
FileContent ContentNow(int folder, const std::string& name);
// Whether two open files hold the same content, each read from its start.
bool SameContent(int a, int b);
// Whether the file, found as it is now, holds anything else than expected
// (ChangedOnDisk, with what was found); a file that is gone is written anew.
bool ChangedSince(const FileContent& found, const std::optional<FileContent>& expected,
                  WriteReport& report);
bool ChangedSince(int fd, const std::optional<FileContent>& expected, WriteReport& report);
// Gives from the name to, unless something has that name already (EEXIST):
// by an exclusive rename, else by a hard link.
bool NameExclusively(int folder, const std::string& from, const std::string& to);

// Whether an open file holds exactly these bytes, read from its start.
bool HoldsBytes(int fd, const std::string& bytes);
// FNV-1a, 64 bits, continued from start.
unsigned long long Digest(const char* data, std::size_t size,
                          unsigned long long start = 14695981039346656037ull);
// The 16 hex digits of a digest.
std::string HexDigest(unsigned long long digest);
// Six letters and digits at random.
std::string RandomPart();

// The name under which a save's own files wait beside the file, and what
// the search for left files reads from it: ".NAME.", a random part, "." the
// digests of what is written and of what was expected (0 where that was no
// bytes), "-" between them, and the ending. Without an ending, ".NAME." and
// the random part alone, as before there was a search for them.
std::string SaveFileName(const std::string& name, const std::string& content,
                         const std::optional<FileContent>& expected, const std::string& ending);

// What the last step of a save needs to know of it.
struct Swap
{
    std::string temporary; // the finished new file, in the folder
    std::string name;
    std::optional<FileContent> expected;
    std::string written; // what the temporary file holds
    std::string ending;  // the caller's, for the names of files set aside
};
// The last step of a save by rename: the finished temporary file of the
// folder takes name's place. Given expected, what it displaces must hold
// that, else everything is as it was, the temporary file gone, and the
// problem ChangedOnDisk. Nothing another program saved or wrote meanwhile
// is ever removed: a file that is neither what was expected nor the new
// file as it was written stays under a name the search for left files
// knows, and displaced in the report names it. Should what it displaced
// fail to go back, the new file stays, and what was displaced is kept where
// it is, under the save's own name; that save fails as Changed if the name
// no longer leads to the new file.
bool SwapIn(int folder, const Swap& swap, WriteReport& report);

// An access ACL that says more than the mode bits, and the user attributes.
class Attributes
{
public:
    Attributes() = default;
    ~Attributes();
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    // False when they cannot be read, which is not the same as none.
    bool Read(int handle);
    // Gives them to the new file, whose mode is already the old one's. An
    // ACL the folder's default gave it, which the old file had not, goes.
    bool Write(int fd, mode_t mode) const;
    acl_t Acl() const { return acl_; }

private:
    acl_t acl_ = nullptr;
    std::vector<std::pair<std::string, std::string>> user_;
};
// As open as the file and never more.
void GiveAccessOfTheFile(int backup, const struct stat& file, const Attributes& attributes);

// "NAME" with a random part, made exclusively in the folder.
Descriptor CreateExclusive(int folder, const std::string& prefix, const std::string& suffix,
                           mode_t mode, int flags, std::string& made);
// Long names are cut so that what is added still fits in a name: the cut
// tail gives way to a digest of the whole name, so that names alike in
// their first bytes stay apart.
std::string Cut(const std::string& name);

// The backup of an in-place write: where it is and its descriptor.
struct Backup
{
    Descriptor fd;
    Descriptor folder; // where it is, to remove and sync it
    std::string name;
    std::string path;

    // False, with errno, when it stays.
    bool Remove();
};

// A copy of the old content, whole, synced and its name on the disk, before
// the file itself is touched: beside it (its name and the ending), else in
// the spare folder.
bool MakeBackup(const Place& place, int file, const struct stat& old, const Attributes& attributes,
                const std::string& spare, const std::string& ending, Backup& backup,
                WriteReport& report);
} // namespace careful

#endif
