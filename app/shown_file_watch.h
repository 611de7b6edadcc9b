// The shown file as the system reports other programs' changes to it: the
// folders watched and the names followed in them, what the window believes
// the file holds, and what the last look found and the bar offers.
#ifndef ZELVANE_APP_SHOWN_FILE_WATCH_H
#define ZELVANE_APP_SHOWN_FILE_WATCH_H

#include "carefulwrite/file_content.h"

#include <wx/fswatcher.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>


// What this window last read from or wrote to a file: a Save asks before
// writing over anything else found there.
struct FileOnDisk
{
    bool known = false;
    bool saved = false; // written by a Save, else read by an Open
    // How what was read was taken: by Open, or from a change made elsewhere,
    // reloaded or merged with the form.
    enum class Taken
    {
        Opened,
        Reloaded,
        Merged
    };
    Taken taken = Taken::Opened;
    std::string path;
    FileContent content;
};
bool operator==(const FileOnDisk& a, const FileOnDisk& b);
inline bool operator!=(const FileOnDisk& a, const FileOnDisk& b)
{
    return !(a == b);
}

// A name to follow in a folder. A folder on the way is one that holds the
// file's folder, or stands where it should be: when it comes, goes or is
// moved, the file is looked for again.
struct FollowedName
{
    wxString folder;
    wxString name;
    bool onTheWay = false;
};

// What to follow for the file at an absolute path: its name in its folder
// and each folder's name in the one above, up to the root; a link's target's
// name too, in whichever folder it lies. Where the file's folder is missing,
// the nearest folder that exists, for the next name on the way, and the
// folders above it.
std::vector<FollowedName> NamesToFollow(const wxString& path);

class ShownFileWatch
{
public:
    ShownFileWatch();
    ~ShownFileWatch();

    // What the window believes the file holds, and what the last look found
    // (so that the same is told once) and the bar offers.
    FileOnDisk onDisk;
    FileContent lastSeen;
    FileContent offered;
    // A follow waits for a running event loop; a look at the file waits for
    // idle time.
    bool wanted = false;
    bool checkPending = false;

    // Whether onDisk is of the file at path (narrow bytes).
    bool Knows(const char* path) const { return onDisk.known && onDisk.path == path; }

    // How much of the path is watched: all; the file, but not every folder
    // above it; nothing, when the system allows no more watchers or watches
    // (then changes are not seen until a Save compares).
    enum class Reach
    {
        Whole,
        FileOnly,
        None
    };
    // Follows the file at path, its reports going to owner; nothing for an
    // empty path, which is Whole. The folders higher up than the one above
    // the file's are looked at by a timer of pollId instead: a watch there
    // would wake the window for every file made in a busy folder (/tmp, a
    // home folder).
    Reach Follow(wxEvtHandler* owner, const wxString& path, int pollId);
    // Whether a report concerns the file; again when a folder on the way
    // changed, so that the names must be followed anew.
    bool Concerns(const wxFileSystemWatcherEvent& event, bool& again) const;
    // At the timer: whether a folder higher up on the path has been removed,
    // moved or made again since it was followed.
    bool FolderHigherUpChanged() const;

private:
    // A folder on the path, as it was when followed.
    struct LookedAt
    {
        std::string path;
        bool there = false;
        unsigned long long device = 0, inode = 0;
    };
    static LookedAt Look(const std::string& path);

    std::unique_ptr<wxFileSystemWatcher> watcher_;
    std::vector<FollowedName> followed_;
    std::vector<LookedAt> higherUp_;
    wxTimer poll_;
};

#endif
