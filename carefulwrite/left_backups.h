// The backups that interrupted careful writes left behind.
#ifndef ZELVANE_CAREFULWRITE_LEFT_BACKUPS_H
#define ZELVANE_CAREFULWRITE_LEFT_BACKUPS_H

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// Finds the files that interrupted saves left behind: beside the file,
// NAME and the writer's ending (its name cut as the writer cuts it) and
// its hidden first form when that is whole, looked up relative to the path
// as given; in the spare folder, whose names are listed once, when the
// search is made. Other programs' backups (NAME~) are never taken for
// these.
// What a reader that has just opened the file knows of it, so that the
// search need not ask the system again.
struct FileSeen
{
    bool link = false; // the path's last name is a link
    dev_t device = 0;
    ino_t inode = 0;
};

// What a file an interrupted save left holds.
enum class LeftHolds
{
    PreviousText, // what the file held before the save: a backup
    OtherSave,    // another program's save, displaced by this one
    OwnSave       // the text the save was writing, not in the file
};
struct LeftFile
{
    std::string path;
    LeftHolds holds = LeftHolds::PreviousText;
};

class LeftBackupSearch
{
public:
    // The ending is the one the saves were given (WriteOptions::backupEnding).
    LeftBackupSearch(const std::string& spareFolder, const std::string& ending);
    // With tidy, a hidden first form that is not whole is removed: the save
    // that made it had not touched the file yet.
    std::vector<std::string> Find(const char* path, bool tidy = false,
                                  const FileSeen* seen = nullptr) const;
    // The same, with what each holds; and the files a save by rename was
    // cut short with beside the file (".NAME.", a random part, the digests
    // of what it wrote and of what it expected, and the ending), told
    // apart by their bytes, found even where the file itself is not. One
    // search lists each folder once, and is for one thread.
    std::vector<LeftFile> FindLeft(const char* path, bool tidy = false,
                                   const FileSeen* seen = nullptr) const;
    // A save by rename killed between its exchange and the exchange back
    // leaves what it wrote at the name and another program's save in its
    // own file beside it, whose name gives the digest of what it wrote: that
    // file's path, with what stands at the name in atName, else empty. The
    // file is read only where such a file lies beside it.
    std::string SetAsideFor(const char* path, std::string& atName) const;
    const std::string& SpareFolder() const { return spare_; }

private:
    // The save's own files of a folder, by the name of the file they
    // belong to: each folder is listed once per search.
    const std::vector<std::string>& SaveFilesIn(const std::string& folder, const std::string& cutName) const;

    std::string spare_, ending_;
    std::vector<std::string> spareNames_;
    mutable std::map<std::string, std::map<std::string, std::vector<std::string>>> saveFiles_;
};

#endif
