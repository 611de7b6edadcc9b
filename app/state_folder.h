// Where zelvane keeps what is the user's alone: the copies of unsaved
// set-ups, and the backups a save could not make beside its file.
#ifndef ZELVANE_APP_STATE_FOLDER_H
#define ZELVANE_APP_STATE_FOLDER_H

#include <string>

// $XDG_STATE_HOME/zelvane, or ~/.local/state/zelvane when that is unset or
// not absolute; empty when neither can be told.
std::string StateFolder();

#endif
