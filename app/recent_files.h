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

// Whether the list is this account's to change: as root with a user's
// HOME it is the user's, and GTK would write it as root.
bool RecentFilesOurs();

#endif
