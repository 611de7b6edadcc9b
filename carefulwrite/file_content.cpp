// What a file holds, read whole and compared as a save compares it.
#include "write_steps.h"

#include <cstdio>
#include <fcntl.h>

namespace careful
{
// The open itself refuses a link as the last name, which then counts as Unopenable, as does any
// failure other than ENOENT. O_NONBLOCK keeps a FIFO without a writer from stalling the save here.
FileContent ContentNow(int folder, const std::string& name)
{
    Descriptor now(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (now.Valid())
        return ContentOf(now.Get());
    FileContent content;
    content.kind = errno == ENOENT ? FileContent::Kind::Nothing : FileContent::Kind::Unopenable;
    return content;
}

unsigned long long Digest(const char* data, std::size_t size, unsigned long long start)
{
    // Feeding chunks in turn, each call starting from the last result, gives the same digest as
    // one call over all the bytes. The cast matters where char is signed: a byte of 0x80 or more
    // would otherwise be sign-extended and flip the upper bits too.
    unsigned long long hash = start;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    return hash;
}

std::string HexDigest(unsigned long long digest)
{
    // Sixteen digits and the terminating NUL; the zero padding keeps the width fixed, so 255 gives
    // 00000000000000ff.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", digest);
    return hex;
}

bool HoldsBytes(int fd, const std::string& bytes)
{
    struct stat st;
    // A different size settles it without reading. The file may still change afterwards: growth
    // stops the loop below before compare is given an offset past the end, and shrinking leaves
    // seen short of the size. An empty file hands over no chunk and matches empty bytes.
    if (fstat(fd, &st) != 0 || st.st_size != off_t(bytes.size()))
        return false;
    std::size_t seen = 0;
    return EachChunk(fd, [&](const char* data, std::size_t n, off_t offset) {
               seen = std::size_t(offset) + n;
               return seen <= bytes.size() && bytes.compare(std::size_t(offset), n, data, n) == 0;
           }) &&
           seen == bytes.size();
}

namespace
{
// Large files are told apart by their bytes here, where a backup is
// compared with its file: FNV-1a over the whole.
bool SameLarge(int a, int b)
{
    const auto digest = [](int fd, unsigned long long& size) {
        unsigned long long hash = 14695981039346656037ull;
        size = 0;
        const bool whole = EachChunk(fd, [&](const char* data, std::size_t n, off_t) {
            hash = Digest(data, n, hash);
            size += n;
            return true;
        });
        // 0 marks a failed read, so that two files that both fail to read are not taken for equal.
        return whole ? hash : 0;
    };
    unsigned long long sizeA = 0, sizeB = 0;
    const unsigned long long first = digest(a, sizeA);
    // The order counts: sizeB is filled in by the second digest call and only then compared.
    return first != 0 && first == digest(b, sizeB) && sizeA == sizeB;
}
} // namespace

bool SameContent(int a, int b)
{
    const FileContent first = ContentOf(a);
    const FileContent second = ContentOf(b);
    // Two separate files differ in inode and usually in time, so == would never match large ones;
    // size and digest decide instead.
    if (first.kind == FileContent::Kind::Large && second.kind == FileContent::Kind::Large)
        return first.size == second.size && SameLarge(a, b);
    // Two Unopenable values are equal by ==, yet say nothing about the content, hence the extra
    // test.
    return first.kind != FileContent::Kind::Unopenable && first == second;
}
} // namespace careful

using namespace careful;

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
    // Fields a kind does not use keep their defaults, so one comparison of all of them serves
    // every kind.
    return a.kind == b.kind && a.bytes == b.bytes && a.size == b.size && a.inode == b.inode &&
           a.modified == b.modified;
}

FileContent ContentOf(int fd)
{
    FileContent content;
    bool tooLarge = false;
    if (ReadWholeFile(fd, content.bytes, LargestComparedBytes, &tooLarge))
        return content;
    // A failed read can leave part of the content behind, which would upset a later comparison.
    content.bytes.clear();
    struct stat st;
    if (!tooLarge || fstat(fd, &st) != 0)
    {
        content.kind = FileContent::Kind::Unopenable;
        return content;
    }
    // Another save makes another inode or time: enough to tell a large
    // file from another without reading it.
    content.kind = FileContent::Kind::Large;
    content.size = static_cast<unsigned long long>(st.st_size);
    content.inode = static_cast<unsigned long long>(st.st_ino);
    content.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return content;
}

FileContent ContentAt(const char* path)
{
    Descriptor fd(open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Valid())
    {
        struct stat st;
        // A folder opens for reading without an error, so the type has to be checked separately.
        if (fstat(fd.Get(), &st) == 0 && !S_ISREG(st.st_mode))
        {
            FileContent content;
            content.kind = FileContent::Kind::Unopenable;
            return content;
        }
        return ContentOf(fd.Get());
    }
    FileContent content;
    // ENOENT also covers a link whose target is missing.
    content.kind = errno == ENOENT ? FileContent::Kind::Nothing : FileContent::Kind::Unopenable;
    return content;
}

bool ReadWholeFile(int fd, std::string& text, std::size_t limit, bool* tooLarge)
{
    text.clear();
    bool more = false;
    // On a pipe this gives -1, which skips the size test and makes EachChunk use plain reads.
    const off_t at = lseek(fd, 0, SEEK_CUR);
    struct stat st;
    if (at >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size - at > off_t(limit))
    {
        if (tooLarge)
            *tooLarge = true;
        return false;
    }
    // From where the file stands, by offset, so that the same file can be
    // read again; a pipe has no offset and is read as it comes.
    const bool whole = EachChunk(
        fd,
        [&](const char* data, std::size_t size, off_t) {
            text.append(data, size);
            // Catches what the size test cannot: pipes, and files that grow while being read.
            // Exactly limit bytes still pass; on refusal text may exceed the limit by part of a
            // chunk.
            more = text.size() > limit;
            return !more;
        },
        at);
    // Stays false after a read error, which is how ContentOf tells Unopenable from Large.
    if (tooLarge)
        *tooLarge = more;
    return whole;
}
