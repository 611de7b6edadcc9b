// Getting definition text onto and off the disk without ever leaving a damaged
// file behind or hanging on something that is not a file.
#ifndef ZELVANE_DEFFILE_DEFINITION_FILES_H
#define ZELVANE_DEFFILE_DEFINITION_FILES_H

#include <string>

// A definition file is a few hundred bytes; anything larger is something else
// (the folders hold images of gigabytes) and is not read at all.
const long long LargestDefinitionFile = 1024 * 1024;

// Why a definition file could not be written.
enum class WriteProblem
{
    None,
    NoSpace,
    ReadOnly,         // the disk or the folder
    WriteProtected,   // the file's own mode forbids writing it
    PermissionDenied,
    FolderGone,
    LinkNotFollowed,  // someone else's link in a shared sticky folder
    Folder,
    NotAFile,
    TooLarge,         // the file size limit
    TooManyLinks,
    DiskError,
    Other
};

// Writes content to a temporary file beside the target and renames it over
// the target once every step succeeded, then syncs the folder. On failure the
// target is untouched and the temporary file is gone. A symbolic link keeps
// its place and the file it names is replaced, followed as the kernel would
// follow it. An existing file keeps its permission bits and its group, and
// one the user may not write is refused. Where a new file would change the
// owner or the group or split hard links, the content is written into the
// file itself instead, with the old content kept in a backup beside it and
// put back on any failure.
bool ReplaceFileContents(const char* path, const std::string& content);
bool ReplaceFileContents(const char* path, const std::string& content, WriteProblem& why);

// "no space left on the disk", ... for a person to read.
const char* DescribeWriteProblem(WriteProblem problem);


// Why a definition file could not be read.
enum class ReadProblem
{
    None,
    Missing,
    Folder,
    TooLarge,
    NotAFile, // a FIFO, a device, a socket
    NotReadable,
    ReadError
};

// Reads a regular file of at most LargestDefinitionFile bytes. Folders, FIFOs,
// devices, larger files and read errors give false, and the reason in why.
bool ReadDefinitionText(const char* path, std::string& text);
bool ReadDefinitionText(const char* path, std::string& text, ReadProblem& why);

// Reads what an open descriptor (standard input, a pipe) gives, up to
// LargestDefinitionFile bytes.
bool ReadDefinitionStream(int fd, std::string& text, ReadProblem& why);

// "no such file", "a folder", ... for a person to read.
const char* DescribeReadProblem(ReadProblem problem);

// Whether anything at all (even a dangling link) is at path.
bool SomethingExistsAt(const char* path);

#endif
