// The copies of unsaved set-ups that a crash, a kill, a logout or a power
// cut left behind, to be offered back at the next start.
#ifndef ZELVANE_CORE_LEFT_COPIES_H
#define ZELVANE_CORE_LEFT_COPIES_H

#include "form/observation_settings.h"
#include "carefulwrite/file_content.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

// A copy left by a zelvane that is no longer running. While it is held, no
// other zelvane offers it.
class LeftCopy
{
public:
    LeftCopy(const std::string& copyPath, const std::string& lockPath, int lockFd,
             const ObservationRecord& setUp, std::time_t made,
             const std::optional<FileContent>& onDisk);
    LeftCopy(LeftCopy&& other) noexcept;
    LeftCopy& operator=(LeftCopy&& other) noexcept;
    ~LeftCopy(); // lets go of it; it stays for a later start

    const ObservationRecord& SetUp() const { return setUp_; }
    std::time_t Made() const { return made_; }
    // What the window last read from or wrote to the set-up's file, if it
    // said.
    const std::optional<FileContent>& DiskContent() const { return onDisk_; }
    // Restored or discarded: the copy goes.
    void Remove();

private:
    std::string copyPath_, lockPath_;
    int lockFd_;
    ObservationRecord setUp_;
    std::time_t made_;
    std::optional<FileContent> onDisk_;
};

// The copies in the folder whose zelvane is gone, newest first, each held.
// Copies that cannot be read as a set-up stay where they are, not offered.
std::vector<LeftCopy> FindLeftCopies(const std::string& folder);

#endif
