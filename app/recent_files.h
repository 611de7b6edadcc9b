// The desktop's list of recently used files (GTK's recent-files list,
// recently-used.xbel), which the file manager's and the file chooser's
// "Recent" show too.
#ifndef ZELVANE_APP_RECENT_FILES_H
#define ZELVANE_APP_RECENT_FILES_H

#include <wx/string.h>

#include <string>
#include <vector>

// A zelset file opened or saved: put on the list, or moved to its top.
void AddToRecentFiles(const wxString& path);

// The files zelvane put on the list, newest first, as many as most at most;
// those no longer on the disk are left out. Paths as bytes.
std::vector<std::string> RecentFiles(std::size_t most);

// Takes zelvane's entries off the list: a file only zelvane used goes from
// it, one that other programs used stays for them.
void ClearRecentFiles();

// A saved file's entry, written by the save's own thread: GTK's manager
// writes the whole list, synced, on the window's thread, which a slow disk
// makes take seconds. Where GTK's manager was given a change within the
// last second, its write, due a moment later, would put its own list back
// over one written meanwhile: then the entry is left to AddToRecentFiles
// (byManager) once the save is over. No list where it is not ours.
struct RecentFile
{
    std::string list;
    std::string uri;
    bool byManager = false;
};
// Asked on the window's thread.
RecentFile RecentFileOf(const wxString& path);
// On any thread: the entry added to the list as GTK adds it, the list
// written as GTK writes it.
void AddRecentFile(const RecentFile& file);

// Whether the list is this account's to change: as root with a user's
// HOME it is the user's, and GTK would write it as root.
bool RecentFilesOurs();

#endif
