// Getting definition text onto and off the disk without ever leaving a damaged
// file behind or hanging on something that is not a file.
#ifndef ZELVANE_DEFFILE_DEFINITION_FILES_H
#define ZELVANE_DEFFILE_DEFINITION_FILES_H

#include "carefulwrite/careful_write.h"
#include "core/own_backups.h"
#include "carefulwrite/left_backups.h"
#include "definition_parse.h"

#include <wx/string.h>

#include <optional>
#include <string>

#include <sys/stat.h>

// A definition file is a few hundred bytes; anything larger is something else
// (the folders hold images of gigabytes) and is not read at all.
const long long LargestDefinitionFile = 1024 * 1024;

// What became of saving the form: refused for the values it lacks, with
// nothing written; else what the careful write reported.
struct SaveReport
{
    bool incomplete = false;
    WriteReport write;
};

// How zelvane has the careful writer save a file: a backup it cannot make
// beside the file goes to the state folder's "backups". Given expected,
// nothing is written over other bytes (ChangedOnDisk).
WriteOptions DefinitionWriteOptions(const std::optional<FileContent>& expected = std::nullopt);
// The search for the backups such saves left, by the same names.
LeftBackupSearch DefinitionBackupSearch();

// Writes definition text with ReplaceFileContents and those options.
bool WriteDefinitionText(const char* path, const std::string& content, WriteReport& report,
                         const std::optional<FileContent>& expected = std::nullopt);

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

// Why a read failed, shaped as a write's report is.
struct ReadReport
{
    ReadProblem problem = ReadProblem::None;
    // The system's error number behind the problem; 0 where none was.
    int error = 0;
};

// Opens the regular file at path for reading, judged by lstat (stat through a
// link) before it is opened, so that a FIFO never blocks and a device is
// never opened, and by fstat after; links are followed as a save follows
// them. A file larger than largest (when not negative) is refused unopened.
// The descriptor, or -1 and the reason in why.
int OpenRegularFile(const char* path, ReadReport& why, struct stat& st,
                    bool* followedLink = nullptr, long long largest = -1);

// What the file at path holds, as ContentAt has it, but judged as Open judges
// it: anything but a regular file is Unopenable, and is never opened.
FileContent RegularContentAt(const char* path);

// Reads a regular file of at most LargestDefinitionFile bytes. Folders, FIFOs,
// devices, larger files and read errors give false, and the reason in why.
// What it found of the file goes into seen, when given, for the search for
// backups.
bool ReadDefinitionText(const char* path, std::string& text, ReadReport& why,
                        FileSeen* seen = nullptr);

// Reads what an open descriptor (standard input, a pipe) gives, up to
// LargestDefinitionFile bytes.
bool ReadDefinitionStream(int fd, std::string& text, ReadReport& why);

// "no such file", "a folder", ... for a person to read.
wxString DescribeReadProblem(ReadProblem problem);
// "cannot be read: no such file", as a file's findings say it.
wxString CannotBeReadText(const ReadReport& why);
// Why what a file holds is no set-up, for a person to read: "it is larger
// than a set-up can be", "it cannot be read", "it is not a zelset file";
// empty where it reads as one.
wxString DescribeContent(const FileContent& content);

// What text parses to, where it reads as a set-up at all: no larger than a
// definition file can be, and with at least one of the table's lines. Parsed
// once, it is carried to whatever judges or merges it.
std::optional<ParsedDefinition> ParseSetUp(const std::string& text);
// The same for what a file holds: bytes that read so.
std::optional<ParsedDefinition> ParseSetUp(const FileContent& content);
// Whether it reads so, where nothing more is wanted of it.
bool ReadsAsSetUp(const FileContent& content);

// Whether anything at all (even a dangling link) is at path.
bool SomethingExistsAt(const char* path);

#endif
