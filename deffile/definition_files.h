// Getting definition text onto and off the disk without ever leaving a damaged
// file behind or hanging on something that is not a file.
#ifndef ZELVANE_DEFFILE_DEFINITION_FILES_H
#define ZELVANE_DEFFILE_DEFINITION_FILES_H

#include <string>

// A definition file is a few hundred bytes; anything larger is something else
// (the folders hold images of gigabytes) and is not read at all.
const long long LargestDefinitionFile = 1024 * 1024;

// Writes content to a temporary file beside the target and renames it over
// the target once every step succeeded. On failure the target is untouched
// and the temporary file is gone. A symbolic link keeps its place and the file
// it names is replaced; an existing file keeps its permission bits.
bool ReplaceFileContents(const char* path, const std::string& content);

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

// "no such file", "a folder", ... for a person to read.
const char* DescribeReadProblem(ReadProblem problem);

// Whether anything at all (even a dangling link) is at path.
bool SomethingExistsAt(const char* path);

#endif
