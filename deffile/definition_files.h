// Getting definition text onto and off the disk without ever leaving a damaged
// file behind or hanging on something that is not a file.
#ifndef ZELVANE_DEFFILE_DEFINITION_FILES_H
#define ZELVANE_DEFFILE_DEFINITION_FILES_H

#include "careful_write.h"

#include <string>

// A definition file is a few hundred bytes; anything larger is something else
// (the folders hold images of gigabytes) and is not read at all.
const long long LargestDefinitionFile = 1024 * 1024;

// Writes definition text with ReplaceFileContents: a backup it cannot make
// beside the file goes to the state folder's "backups".
// Given expected, nothing is written over other bytes (ChangedOnDisk).
bool WriteDefinitionText(const char* path, const std::string& content, WriteReport& report,
                         const std::string* expected = nullptr);
bool WriteDefinitionText(const char* path, const std::string& content, WriteReport& report,
                         const FileContent* expected);

// Where a save that had to write into the file keeps the old text when the
// file's folder takes no backup: $XDG_STATE_HOME/zelvane/backups.
std::string SpareBackupFolder();

// Why a definition file could not be read.
enum class ReadProblem
{
    None,
    Missing,
    Folder,
    TooLarge,
    NotAFile, // a FIFO, a device, a socket
    NotReadable,
    ReadError,
    LinkNotFollowed // another account's link in a shared sticky folder, as a save refuses it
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
