// The desktop's list of recently used files (recently-used.xbel), which the
// file chooser's "Recent" place and the desktop's own lists offer. The list
// is written as GTK's recent manager writes it, but by whichever thread
// adds to it: writing it syncs it, which a slow disk makes take seconds.
#ifndef ZELVANE_APP_RECENT_FILES_H
#define ZELVANE_APP_RECENT_FILES_H

#include <wx/string.h>

#include <string>

// A file to add, with where the list is; no list where none is kept.
struct RecentFile
{
    std::string list;
    std::string uri;
};

// Asked on the window's thread: as root with a user's HOME the list is the
// user's and is left alone, and so it is where the desktop turned it off.
RecentFile RecentFileOf(const wxString& path);
// On any thread: adds the file to the list, or marks it used once more.
void AddRecentFile(const RecentFile& file);

#endif
