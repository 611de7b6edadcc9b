// The names a window's copy of unsaved work goes by in the state folder:
// the keeper makes them, the search for copies left behind reads them.
#ifndef ZELVANE_CORE_COPY_FILES_H
#define ZELVANE_CORE_COPY_FILES_H

// "window-ab12cd.setup" is the copy, "window-ab12cd.lock" the lock its
// window holds while it runs; 1.3.0 wrote its temporary copy as
// "window-ab12cd.tmp".
const char* const CopyExtension = ".setup";
const char* const LockExtension = ".lock";
const char* const TemporaryExtension = ".tmp";

#endif
