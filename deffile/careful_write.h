// Replacing the content of a file so that, however the save ends (a full
// disk, a kill, a power cut), the file holds its old content or its new one
// whole, or a backup holds the old one whole; and keeping what the file was:
// its mode, owner, group, ACL, user attributes, hard links, and the file a
// symbolic link names. Knows nothing of what the content is.
#ifndef ZELVANE_DEFFILE_CAREFUL_WRITE_H
#define ZELVANE_DEFFILE_CAREFUL_WRITE_H

#include <string>
#include <vector>

// Why a file could not be written.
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
    Other,
    SomeoneElsesFile, // in a shared sticky folder, neither the user's nor the folder owner's
    Changed,          // the file was swapped for something else while it was saved
    NoBackup,         // it must be written in place, and no backup could be made anywhere
    NotRestored       // the write failed and the old content could not be put back
};

// What a save did, for a person to be told.
struct WriteReport
{
    WriteProblem problem = WriteProblem::None;
    // The new content is in the file, but the disk reported an error while
    // making it permanent (a sync or a close after the write). The save
    // still succeeded; problem says what the disk reported.
    bool savedNotPermanent = false;
    // Where the old content is kept after a failed restore or a late error,
    // or where a backup could not be made (NoBackup); else empty.
    std::string backup;
};

// Writes content to a temporary file beside the target and renames it over
// the target once every step succeeded, then syncs the folder. On failure
// the target is untouched and the temporary file is gone. The new file gets
// the old one's mode, group, access ACL and user attributes, and a new file
// what the kernel gives any program's new file (the umask, or the folder's
// default ACL). Where a new file would change the owner or the group, split
// hard links, lose an ACL or attribute, or cannot be made because the folder
// may not be written, the content is written into the file itself instead,
// after a backup of the old content: NAME~ beside the file, made
// exclusively, as open as the file and never more; where that cannot be
// made (or an earlier interrupted save left one, which is never touched),
// in spareFolder. The backup is put back on any failure and removed once
// the new content is whole.
//
// Links are followed as the kernel follows them (fs.protected_symlinks: in
// a sticky world-writable folder only the follower's own or the folder
// owner's), every link on the way; the file itself is opened without
// following a link, so that one swapped in meanwhile is refused. A file in a
// sticky world-writable folder that is neither the user's nor the folder
// owner's is not written (fs.protected_regular), nor is a file the user may
// not write.
bool ReplaceFileContents(const char* path, const std::string& content, WriteReport& report,
                         const std::string& spareFolder = std::string());
bool ReplaceFileContents(const char* path, const std::string& content, WriteProblem& why);
bool ReplaceFileContents(const char* path, const std::string& content);

// "no space left on the disk", ... for a person to read.
const char* DescribeWriteProblem(WriteProblem problem);
// The same with where the old content is kept, when it matters.
std::string DescribeWriteReport(const WriteReport& report);

// The backups that interrupted saves of the file at path left behind,
// beside it and in spareFolder; empty when there are none.
std::vector<std::string> LeftBackups(const char* path, const std::string& spareFolder = std::string());

#endif
