// The shown file as the system reports other programs' changes to it: the
// folders watched and the names followed in them, what the last look found
// and the bar offers, and whether a follow or a look waits.
#ifndef ZELVANE_APP_SHOWN_FILE_WATCH_H
#define ZELVANE_APP_SHOWN_FILE_WATCH_H

#include "carefulwrite/file_content.h"

#include <wx/fswatcher.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>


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

    // The names are to be followed anew: a follow waits for a running event
    // loop, and Follow does it.
    void WantFollow() { wanted_ = true; }
    bool FollowWanted() const { return wanted_; }
    // A report or the timer's turn: whether the file is now to be looked at,
    // at idle time (and followed anew, for a folder on the way).
    bool Take(const wxFileSystemWatcherEvent& event);
    bool TakePoll();
    bool LookPending() const { return lookPending_; }
    // A look at the file starts: no other waits.
    void Looked() { lookPending_ = false; }
    // What a look found; false when it is what was last seen, so that the
    // same is told once.
    bool Found(const FileContent& now);
    // What the window took from the file, read, written, reloaded or merged,
    // as seen there.
    void Saw(const FileContent& content) { lastSeen_ = content; }
    const FileContent& LastSeen() const { return lastSeen_; }
    // What the bar offers to merge or reload.
    void Offer(const FileContent& there) { offered_ = there; }
    const FileContent& Offered() const { return offered_; }
    // The file followed until now is shown no longer: nothing seen, offered
    // or waiting.
    void Forget();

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

    FileContent lastSeen_;
    FileContent offered_;
    bool wanted_ = false;
    bool lookPending_ = false;
    std::unique_ptr<wxFileSystemWatcher> watcher_;
    std::vector<FollowedName> followed_;
    std::vector<LookedAt> higherUp_;
    wxTimer poll_;
};

#endif
