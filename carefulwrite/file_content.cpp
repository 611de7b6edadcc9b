// What a file holds, read whole and compared as a save compares it.
#include "write_steps.h"

#include <fcntl.h>

namespace careful
{
// Turns a file into a FileContent that can be compared with another. ContentNow opens a name
// inside a folder and refuses a link, while ContentAt follows links; both hand the open file to
// ContentOf, which keeps the bytes of a small file and the size and digest of a large one.
// Equality looks at all four fields, so those a kind does not use must keep their defaults.
FileContent ContentNow(int folder, const std::string& name)
{
    Descriptor now(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (now.Valid())
        return ContentOf(now.Get());
    FileContent content;
    content.kind = errno == ENOENT ? FileContent::Kind::Nothing : FileContent::Kind::Unopenable;
    return content;
}

bool SameContent(int a, int b)
{
    const FileContent first = ContentOf(a);
    // Two unreadable files have equal fields, so without the first test they would pass as the
    // same; if only b is unreadable, the kinds differ.
    return first.kind != FileContent::Kind::Unopenable && first == ContentOf(b);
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
    return a.kind == b.kind && a.bytes == b.bytes && a.size == b.size && a.digest == b.digest;
}

FileContent ContentOf(int fd)
{
    FileContent content;
    bool tooLarge = false;
    if (ReadWholeFile(fd, content.bytes, LargestComparedBytes, &tooLarge))
        return content;
    // Drops the part read before the limit or the error, which would otherwise count in
    // comparisons.
    content.bytes.clear();
    if (!tooLarge)
    {
        content.kind = FileContent::Kind::Unopenable;
        return content;
    }
    // FNV-1a over the whole: enough to tell one large file from another.
    content.kind = FileContent::Kind::Large;
    unsigned long long digest = 14695981039346656037ull, size = 0;
    const bool whole = EachChunk(fd, [&](const char* data, std::size_t n, off_t) {
        // Without the cast, a byte such as 0xFF could be sign-extended and flip the digest's upper
        // bits too.
        for (std::size_t i = 0; i < n; ++i)
            digest = (digest ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
        size += n;
        return true;
    });
    if (!whole)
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
        // A folder or a pipe can be opened for reading as well, but is reported as Unopenable
        // without being read.
        if (fstat(fd.Get(), &st) == 0 && !S_ISREG(st.st_mode))
        {
            FileContent content;
            content.kind = FileContent::Kind::Unopenable;
            return content;
        }
        return ContentOf(fd.Get());
    }
    FileContent content;
    // A link whose target is missing also gives ENOENT, so it counts as Nothing.
    content.kind = errno == ENOENT ? FileContent::Kind::Nothing : FileContent::Kind::Unopenable;
    return content;
}

bool ReadWholeFile(int fd, std::string& text, std::size_t limit, bool* tooLarge)
{
    text.clear();
    bool more = false;
    // From where the file stands, by offset, so that the same file can be
    // read again; a pipe has no offset and is read as it comes.
    const bool whole = EachChunk(
        fd,
        [&](const char* data, std::size_t size, off_t) {
            text.append(data, size);
            // Exactly limit bytes still pass; the chunk that goes beyond is appended whole before
            // reading stops.
            more = text.size() > limit;
            return !more;
        },
        lseek(fd, 0, SEEK_CUR));
    if (tooLarge)
        *tooLarge = more;
    return whole;
}
