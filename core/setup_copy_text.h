// The text of a copy of the set-up while it has unsaved changes: what the
// keeper writes and the search for copies left behind reads back.
#ifndef ZELVANE_CORE_SETUP_COPY_TEXT_H
#define ZELVANE_CORE_SETUP_COPY_TEXT_H

#include "form/observation_settings.h"
#include "carefulwrite/file_content.h"

#include <optional>
#include <string>

// Every value of the form and the file path it belongs to, one per line,
// and, where the window knows it, what it last read from or wrote to that
// file: bytes, or nothing there at all. A file it could not read, or one
// too large to be a set-up, is not said.
std::string SetUpCopyText(const ObservationRecord& setUp,
                          const std::optional<FileContent>& onDisk = std::nullopt);
// False for anything that is not such a copy of a set-up the form can show
// (another program's file, a damaged copy, values no drop-down offers).
// Given onDisk, what the copy says was on the disk, if it says.
bool ReadSetUpCopyText(const std::string& text, ObservationRecord& setUp,
                       std::optional<FileContent>* onDisk = nullptr);

#endif
