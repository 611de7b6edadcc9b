// Where zelvane keeps what is the user's alone: the copies of unsaved
// set-ups, and the backups a save could not make beside its file.
#ifndef ZELVANE_APP_STATE_FOLDER_H
#define ZELVANE_APP_STATE_FOLDER_H

#include <string>

// Whether what is found first of the path (itself, or the nearest folder
// above it that exists) belongs to another account: as root with a user's
// HOME (sudo -E, su without -l), the user's home. A folder shared by all
// (sticky and writable by everyone, as /tmp) is no one's.
bool BelongsToAnotherAccount(const std::string& path);

// $variable, or ~/fallback when that is unset or not absolute (the XDG
// rules ignore a relative one); empty when neither can be told. Where that
// belongs to another account, the same in the home the password database
// gives the account zelvane runs as.
std::string XdgUserFolder(const char* variable, const char* fallback);

// $XDG_STATE_HOME/zelvane, or ~/.local/state/zelvane when that is unset or
// not absolute (the XDG rules ignore a relative one); empty when neither
// can be told. Where that belongs to another account, the same in the home
// the password database gives the account zelvane runs as, so that nothing
// is ever made in another account's folders.
std::string StateFolder();

// Why there is no state folder to use, for a person to read: "neither
// XDG_STATE_HOME nor HOME is set", or that XDG_STATE_HOME is not an
// absolute path.
std::string NoStateFolderReason();

// Whether the folder may hold what is the user's alone: a real folder (not
// a link, checked without following one) owned by the user the program
// runs as and writable by no one else. With make, what is missing of it is
// made, the last for the user alone; the mode of a folder that is there is
// never changed. why tells a person what is wrong ("belongs to someone
// else"), error the system's error number where there is one.
bool TrustedStateFolder(const std::string& folder, bool make, std::string& why, int& error);

// The same for a file in it: a regular file of the user's that no one else
// may write.
bool TrustedStateFile(const std::string& path);

#endif
