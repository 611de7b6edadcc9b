// How zelvane names what the careful writer keeps of a file. Free of the
// toolkit, so that a single save can be built from the writer alone.
#ifndef ZELVANE_CORE_OWN_BACKUPS_H
#define ZELVANE_CORE_OWN_BACKUPS_H

#include "carefulwrite/careful_write.h"

// Beside a file that a save had to write into, its backup's name is the
// file's with this added: still a backup to file managers and ignore rules
// (it ends in ~), never matched by *.zelset, and made by no other program,
// so that other programs' NAME~ are never taken for ours.
inline constexpr char OwnBackupEnding[] = ".zelvane-backup~";
// Where a backup goes that cannot stand beside its file, as the user is
// told of it.
inline constexpr char SpareFolderName[] = WRITE_WORDS("the state folder");

#endif
