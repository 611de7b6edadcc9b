#include "shown_file_watch.h"

#include "core/texts.h"

#include <wx/filename.h>
#include <wx/fswatcher.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdlib>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// How often the folders higher up are looked at: a few calls of lstat a
// second's wait.
const int PollMs = 1000;
} // namespace

namespace
{
bool SameEntry(const FollowedName& a, const FollowedName& b)
{
    return a.folder == b.folder && a.name == b.name;
}

// The watcher's own instance and watches are made only once the system is
// known to allow them: where it does not, the toolkit would stop at an
// assertion rather than answer. Whether each folder may be watched.
std::vector<bool> SystemAllows(const std::vector<wxString>& folders, bool haveInstance)
{
    const int probe = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // The watcher's own instance, once made, serves on: only a new one is
    // refused at the limit, and its watches are then tried for real.
    if (probe < 0)
        return std::vector<bool>(folders.size(), haveInstance);
    std::vector<bool> allowed;
    for (const wxString& folder : folders)
    {
        const wxScopedCharBuffer narrow = folder.fn_str();
        allowed.push_back(
            inotify_add_watch(probe, narrow.data(), IN_CREATE | IN_DELETE | IN_MOVE | IN_MODIFY) >= 0);
    }
    close(probe);
    return allowed;
}
} // namespace

std::vector<FollowedName> NamesToFollow(const wxString& path)
{
    std::vector<FollowedName> names;
    wxFileName file(path);
    file.MakeAbsolute();
    wxFileName folder = wxFileName::DirName(file.GetPath());
    wxString below = file.GetFullName();
    if (folder.DirExists())
    {
        names.push_back({folder.GetPath(), below, false});
        // A link's target may change under a name of its own.
        const wxString whole = file.GetFullPath();
        const wxScopedCharBuffer narrow = whole.fn_str();
        if (char* target = realpath(narrow.data(), nullptr))
        {
            const wxFileName resolved(FileNameText(target));
            std::free(target);
            const FollowedName entry{resolved.GetPath(), resolved.GetFullName(), false};
            if (!SameEntry(entry, names.front()))
                names.push_back(entry);
        }
    }
    else
    {
        // The nearest folder that exists, for the next name on the way.
        while (!folder.DirExists() && folder.GetDirCount() > 0)
        {
            below = folder.GetDirs().Last();
            folder.RemoveLastDir();
        }
        names.push_back({folder.GetPath(), below, true});
    }
    // Any folder up to the root removed, moved away or made again is seen
    // in the one above it.
    while (folder.GetDirCount() > 0)
    {
        const wxString name = folder.GetDirs().Last();
        folder.RemoveLastDir();
        names.push_back({folder.GetPath(), name, true});
    }
    return names;
}

ShownFileWatch::ShownFileWatch() = default;
ShownFileWatch::~ShownFileWatch() = default;

ShownFileWatch::LookedAt ShownFileWatch::Look(const std::string& path)
{
    LookedAt looked;
    looked.path = path;
    struct stat st;
    looked.there = lstat(path.c_str(), &st) == 0;
    if (looked.there)
    {
        looked.device = static_cast<unsigned long long>(st.st_dev);
        looked.inode = static_cast<unsigned long long>(st.st_ino);
    }
    return looked;
}

bool ShownFileWatch::FolderHigherUpChanged() const
{
    for (const LookedAt& looked : higherUp_)
    {
        const LookedAt now = Look(looked.path);
        if (now.there != looked.there || now.device != looked.device || now.inode != looked.inode)
            return true;
    }
    return false;
}

bool ShownFileWatch::Take(const wxFileSystemWatcherEvent& event)
{
    bool again = false;
    if (!Concerns(event, again))
        return false;
    // A folder on the way came or went: the file is looked for anew.
    wanted_ = wanted_ || again;
    lookPending_ = true;
    return true;
}

bool ShownFileWatch::TakePoll()
{
    if (!FolderHigherUpChanged())
        return false;
    // As a report of a folder on the way: followed anew and looked at.
    wanted_ = true;
    lookPending_ = true;
    return true;
}

bool ShownFileWatch::Found(const FileContent& now)
{
    // A touch, or the same bytes under a new inode, is no change.
    if (now == lastSeen_)
        return false;
    lastSeen_ = now;
    return true;
}

void ShownFileWatch::Forget()
{
    lastSeen_ = FileContent();
    offered_ = FileContent();
    lookPending_ = false;
}

ShownFileWatch::Reach ShownFileWatch::Follow(wxEvtHandler* owner, const wxString& path, int pollId)
{
    wanted_ = false;
    // A folder gone meanwhile leaves the window as it was before watching.
    wxLogNull quiet;
    followed_.clear();
    higherUp_.clear();
    poll_.Stop();
    if (watcher_)
        watcher_->RemoveAll();
    if (path.empty())
        return Reach::Whole;
    std::vector<FollowedName> names = NamesToFollow(path);
    // The file's folder (or the nearest one) and the one above it are
    // watched; each folder above that is looked at by the timer.
    std::size_t watchedNames = 0;
    for (bool wayTaken = false; watchedNames < names.size(); ++watchedNames)
    {
        const bool way = names[watchedNames].onTheWay && watchedNames > 0;
        if (way && wayTaken)
            break;
        wayTaken = wayTaken || way;
    }
    for (std::size_t i = watchedNames; i < names.size(); ++i)
    {
        const wxString folder = names[i].folder + "/" + names[i].name;
        const wxScopedCharBuffer narrow = folder.fn_str();
        higherUp_.push_back(Look(std::string(narrow.data(), narrow.length())));
    }
    if (!higherUp_.empty())
    {
        poll_.SetOwner(owner, pollId);
        poll_.Start(PollMs);
    }
    // Each folder once; one that only holds a name on the way needs no
    // report of the files in it being written.
    std::vector<wxString> folders;
    std::vector<bool> onlyOnTheWay;
    for (std::size_t i = 0; i < watchedNames; ++i)
    {
        const FollowedName& entry = names[i];
        const auto at = std::find(folders.begin(), folders.end(), entry.folder);
        if (at == folders.end())
        {
            folders.push_back(entry.folder);
            onlyOnTheWay.push_back(entry.onTheWay);
        }
        else if (!entry.onTheWay)
            onlyOnTheWay[std::size_t(at - folders.begin())] = false;
    }
    const std::vector<bool> allowed = SystemAllows(folders, watcher_ != nullptr);
    if (std::find(allowed.begin(), allowed.end(), true) == allowed.end())
        return Reach::None;
    if (!watcher_)
    {
        watcher_.reset(new wxFileSystemWatcher);
        watcher_->SetOwner(owner);
    }
    const int onTheWay = wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME;
    // The first folder is the file's, or where it is missing the nearest
    // one, which stands for it.
    bool file = true, way = true;
    for (std::size_t i = 0; i < folders.size(); ++i)
    {
        const bool watched =
            allowed[i] && watcher_->Add(wxFileName::DirName(folders[i]),
                                        onlyOnTheWay[i] ? onTheWay : onTheWay | wxFSW_EVENT_MODIFY);
        bool& part = i == 0 || !onlyOnTheWay[i] ? file : way;
        part = part && watched;
    }
    followed_ = std::move(names);
    if (!file)
        return Reach::None;
    return way ? Reach::Whole : Reach::FileOnly;
}

bool ShownFileWatch::Concerns(const wxFileSystemWatcherEvent& event, bool& again) const
{
    again = false;
    // A lost report (the system's queue overflowed) may have been ours.
    if (event.IsError())
    {
        again = true;
        return true;
    }
    bool ours = false;
    const auto look = [&](const wxFileName& changed) {
        const FollowedName entry{changed.GetPath(), changed.GetFullName(), false};
        for (const FollowedName& name : followed_)
        {
            // A watched folder itself removed or moved.
            const bool folderItself = changed.GetFullPath() == name.folder;
            if (SameEntry(entry, name) || folderItself)
            {
                ours = true;
                again = again || name.onTheWay || folderItself;
            }
        }
    };
    look(event.GetPath());
    if (event.GetChangeType() == wxFSW_EVENT_RENAME)
        look(event.GetNewPath());
    return ours;
}
