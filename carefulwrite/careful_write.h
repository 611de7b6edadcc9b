// Replacing the content of a file so that, however the save ends (a full
// disk, a kill, a power cut), the file holds its old content or its new one
// whole, or a backup holds the old one whole; and keeping what the file was:
// its mode, owner, group, ACL, user attributes, hard links, and the file a
// symbolic link names. Knows nothing of what the content is.
#ifndef ZELVANE_CAREFULWRITE_CAREFUL_WRITE_H
#define ZELVANE_CAREFULWRITE_CAREFUL_WRITE_H

#include "file_content.h"

#include <optional>
#include <initializer_list>
#include <string>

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
    NotRestored,      // the write failed and the old content could not be put back
    ChangedOnDisk     // the file no longer holds what the caller expected; nothing was written
};

// What became of a save.
enum class WriteOutcome
{
    Saved,
    // The new content is in the file, but the disk reported an error while
    // making it permanent (a sync or a close after the write); the problem
    // says what the disk reported.
    SavedNotPermanent,
    // The file holds what it held; the problem says why.
    Failed
};

// What a save did, for a person to be told.
struct WriteReport
{
    WriteOutcome outcome = WriteOutcome::Failed;
    WriteProblem problem = WriteProblem::None;
    // Where the old content is kept after a failed restore or a late error,
    // or where a backup could not be made (NoBackup); else empty.
    std::string backup;
    // The system's error number behind the problem; 0 where none was.
    int error = 0;
    // Saved, but the backup (in backup) could not be removed: the system's
    // error number; else 0.
    int backupLeft = 0;
    // With ChangedOnDisk: what the file holds now.
    std::optional<FileContent> found;
    // Another program's save, found in the very moment of the replacement,
    // could not be put back: the path that keeps its text (NAME plus the
    // backup ending where that was free); else empty. Saved, unless a third
    // program took the name meanwhile (Changed). With ChangedOnDisk: what a
    // second program saved or wrote in that moment, which is not at the
    // name, is kept under the save's own name there, beside the file.
    std::string displaced;
};

// Writes content to a temporary file beside the target and renames it over
// the target once every step succeeded, then syncs the folder. On failure
// the target is untouched and the temporary file is gone. The new file gets
// the old one's mode, group, access ACL and user attributes, and a new file
// what the kernel gives any program's new file (the umask, or the folder's
// default ACL). Where a new file would change the owner or the group, split
// hard links, lose an ACL or attribute, or cannot be made because the folder
// may not be written, the content is written into the file itself instead,
// after a backup of the old content: NAME plus the caller's backup ending
// beside the file (written hidden, as .NAME plus the ending, and named once
// whole), made exclusively, as open as the file and never more; where that
// cannot be made (or an earlier interrupted save left one, which is never
// touched, or no ending is given), in the spare folder. The backup is put
// back on any failure and removed once the new content is whole. A name too
// long to take the ending is cut, its cut tail replaced by a digest of the
// whole name, so that names alike at the start keep backups apart.
//
// Links are followed as the kernel follows them (fs.protected_symlinks: in
// a sticky world-writable folder only the follower's own or the folder
// owner's), every link on the way; the file itself is opened without
// following a link, so that one swapped in meanwhile is refused. A file in a
// sticky world-writable folder that is neither the user's nor the folder
// owner's is not written (fs.protected_regular), nor is a file the user may
// not write.
//
// Given what the caller last read from or wrote to the file (expected), the
// file that is about to be replaced or written into is compared with it as
// late as can be: by rename, the file is exchanged for the new one and what
// was displaced is compared, and put back when it differs (where the file
// system cannot exchange, it is moved aside, compared, and the new file put
// in only where no file appeared, for a moment leaving no file at the
// name); in place, once the backup is made, just before writing. When it holds
// anything else, nothing is written and the problem is ChangedOnDisk (but
// for a displaced file that cannot be put back: see displaced). A
// file that is gone is written anew. A file found where nothing was
// expected is a change, and so is one that cannot be opened without
// following a link, unless that was expected too.
struct WriteOptions
{
    // Where a backup goes that cannot be made beside the file.
    std::string spareFolder;
    // What names the spare folder to a person where none is given
    // (a folder of the program's own, say); its path is said otherwise.
    std::string spareFolderName;
    // Added to the file's name for its backup beside it; it ends in "~", so
    // that file managers and ignore rules know it, and is the caller's own,
    // so that no other program's backup is taken for one. Empty: none beside.
    std::string backupEnding;
    // What the file must still hold; nothing compared where not given.
    std::optional<FileContent> expected;
    // A new file gets this mode less the umask (or the folder's default ACL).
    unsigned newMode = 0666;
};
bool ReplaceFileContents(const char* path, const std::string& content, WriteReport& report,
                         const WriteOptions& options);

bool FollowLinks(const char* path, std::string& resolved, WriteReport& report);

// Does the exchange back of a save killed before it (LeftBackupSearch::
// SetAsideFor found it): the file at path, while it holds exactly atName,
// changes places with setAside, in the same folder, in one step. Nothing is
// removed: what was written then waits under setAside's name. False, with
// nothing moved, where the file holds anything else or cannot be exchanged.
bool PutBackSetAside(const char* path, const std::string& setAside, const std::string& atName);

// A file size limit would otherwise kill the program with SIGXFSZ instead
// of letting a write fail and be reported. Called once, at start-up, before
// any thread: the signal's disposition is the whole process's.
void IgnoreFileSizeSignal();

// What a system error number means for a write, with the number kept.
WriteReport ReportOfError(int error);

// The writer's words are English. A caller that shows them in another
// language hands in its translation of each; the texts to translate are
// marked WRITE_WORDS, and "%s" in one stands for a name put in after it.
#define WRITE_WORDS(english) english
using WordsTranslation = std::string (*)(const char* english);
// Set before any write starts, and then left as it is.
void TranslateWriteWords(WordsTranslation translation);
// The words as the caller translates them, each "%s" in turn taken by the
// next name.
std::string WriteWords(const char* english, std::initializer_list<std::string> names = {});

// "no space left on the disk", ... for a person to read.
std::string DescribeWriteProblem(WriteProblem problem);
// The same with where the old content is kept, when it matters, and where a
// backup could not be made.
std::string DescribeWriteReport(const WriteReport& report);

#endif
