// What a file holds, read whole, in the one form every comparison of a
// file's content uses.
#ifndef ZELVANE_CAREFULWRITE_FILE_CONTENT_H
#define ZELVANE_CAREFULWRITE_FILE_CONTENT_H

#include <cstddef>
#include <string>

// What a file holds, as a save compares it: its bytes; nothing, where no
// file is; for a file far larger than anything expected, what fstat says of
// it (its size, modification time and inode), so that it is never read; or
// a file that cannot be opened for reading.
struct FileContent
{
    enum class Kind
    {
        Bytes,
        Nothing,
        Large,
        Unopenable
    };
    Kind kind = Kind::Bytes;
    std::string bytes; // Bytes only
    // Large only; modified in nanoseconds.
    unsigned long long size = 0, inode = 0;
    long long modified = 0;

    static FileContent Of(std::string bytes);
    static FileContent None();
};
bool operator==(const FileContent& a, const FileContent& b);
inline bool operator!=(const FileContent& a, const FileContent& b)
{
    return !(a == b);
}

// Files larger than this are compared by what fstat says.
const std::size_t LargestComparedBytes = 1 << 20;

// What the file at path holds now, its links followed; more than
// LargestComparedBytes are not read.
FileContent ContentAt(const char* path);
// The same for an open file, read from where it stands.
FileContent ContentOf(int fd);

// Reads all that an open file holds from where it stands (by offset, so
// that it can be read again; a pipe as it comes), up to limit bytes; false
// on a read error or when it holds more, and then tooLarge. A file that
// says it holds more is not read at all.
bool ReadWholeFile(int fd, std::string& text, std::size_t limit, bool* tooLarge = nullptr);

#endif
