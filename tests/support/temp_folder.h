// A fresh folder for one test, removed with everything in it afterwards.
#ifndef ZELVANE_TESTS_TEMP_FOLDER_H
#define ZELVANE_TESTS_TEMP_FOLDER_H

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <ftw.h>

// Gives a test its own folder under /tmp and helpers to fill, list and read it. The constructor
// creates the folder, operator/ builds paths inside it, and the destructor removes the whole tree,
// so the object must outlive every use of those paths. The static and free functions take full
// paths and work outside the folder too.
class TempFolder
{
public:
    TempFolder()
    {
        char name[] = "/tmp/zelvane-test-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so name has to be a writable array. On
        // failure the path stays empty.
        path_ = mkdtemp(name) ? name : "";
    }
    ~TempFolder() { RemoveTree(path_); }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Names of the entries, hidden ones included, sorted.
    std::vector<std::string> Entries() const { return EntriesOf(path_); }

    static std::vector<std::string> EntriesOf(const std::string& folder)
    {
        std::vector<std::string> names;
        if (DIR* dir = opendir(folder.c_str()))
        {
            while (dirent* entry = readdir(dir))
            {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Whether anything, a dangling link included, is at path.
    static bool Exists(const std::string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
    static void RemoveTree(const std::string& path)
    {
        // Nothing to remove when the constructor could not make a folder.
        if (path.empty())
            return;
        // FTW_DEPTH visits contents before their folder, since remove only deletes empty folders.
        // FTW_PHYS keeps links from being followed, so the link goes and its target stays.
        nftw(path.c_str(),
             [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); },
             16, FTW_DEPTH | FTW_PHYS);
    }

private:
    std::string path_;
};

inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteWhole(const std::string& path, const std::string& content)
{
    // The temporary stream is flushed and closed at the end of this statement, so the content can
    // be read back at once.
    std::ofstream(path, std::ios::binary) << content;
}

// A file of size bytes that takes no room on the disk (an 8 GiB image, say).
inline bool MakeSparseFile(const std::string& path, long long size)
{
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0)
        return false;
    const bool made = ftruncate(fd, size) == 0;
    // close comes first in the condition so that the descriptor is released even when ftruncate
    // failed.
    return close(fd) == 0 && made;
}

#endif
