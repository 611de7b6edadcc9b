// What a file holds, read whole, in the one form every comparison of a
// file's content uses.
#ifndef ZELVANE_CAREFULWRITE_FILE_CONTENT_H
#define ZELVANE_CAREFULWRITE_FILE_CONTENT_H

#include <cstddef>
#include <string>

// What a file holds, as a save compares it: its bytes; nothing, where no
// file is; for a file far larger than anything expected, its size and a
// digest of it; or a file that cannot be opened for reading.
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
    unsigned long long size = 0, digest = 0; // Large only

    static FileContent Of(std::string bytes);
    static FileContent None();
};
bool operator==(const FileContent& a, const FileContent& b);
inline bool operator!=(const FileContent& a, const FileContent& b)
{
    return !(a == b);
}

// Files larger than this are compared by size and digest.
const std::size_t LargestComparedBytes = 1 << 20;

// What the file at path holds now, its links followed; bytes more than
// LargestComparedBytes are compared by digest.
FileContent ContentAt(const char* path);
// The same for an open file, read from where it stands.
FileContent ContentOf(int fd);

// Reads all that an open file holds from where it stands (by offset, so
// that it can be read again; a pipe as it comes), up to limit bytes; false
// on a read error or when it holds more, and then tooLarge.
bool ReadWholeFile(int fd, std::string& text, std::size_t limit, bool* tooLarge = nullptr);

#endif
