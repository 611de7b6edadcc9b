// A copy of the set-up while it has unsaved changes, so that a crash, a kill,
// a logout or a power cut does not take it away; and the copies such ends
// left behind, to be offered back at the next start.
#ifndef ZELVANE_APP_SETUP_COPY_H
#define ZELVANE_APP_SETUP_COPY_H

#include "form/observation_settings.h"
#include "carefulwrite/careful_write.h"
#include "state_folder.h"

#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Every value of the form and the file path it belongs to, one per line,
// and what its window last read from or wrote to that file, when it did.
std::string SetUpCopyText(const ObservationRecord& setUp, const std::string* onDisk = nullptr);
// The same where the window knows what is on the disk in any form: bytes,
// or nothing there at all; a file it could not read is not said.
std::string SetUpCopyText(const ObservationRecord& setUp, const FileContent& onDisk);
// False for anything that is not such a copy of a set-up the form can show
// (another program's file, a damaged copy, values no drop-down offers).
// knowsDisk tells whether the copy says what was on the disk.
// nothingOnDisk: the copy says there was no file at its path.
bool ReadSetUpCopyText(const std::string& text, ObservationRecord& setUp,
                       std::string* onDisk = nullptr, bool* knowsDisk = nullptr,
                       bool* nothingOnDisk = nullptr);

// A copy left by a zelvane that is no longer running. While it is held, no
// other zelvane offers it.
class LeftCopy
{
public:
    LeftCopy(const std::string& copyPath, const std::string& lockPath, int lockFd,
             const ObservationRecord& setUp, std::time_t made, bool knowsDisk,
             const std::string& onDisk, bool nothingOnDisk = false);
    LeftCopy(LeftCopy&& other) noexcept;
    LeftCopy& operator=(LeftCopy&& other) noexcept;
    ~LeftCopy(); // lets go of it; it stays for a later start

    const ObservationRecord& SetUp() const { return setUp_; }
    std::time_t Made() const { return made_; }
    // What the window last read from or wrote to the set-up's file, if it
    // said.
    bool KnowsDisk() const { return knowsDisk_; }
    const std::string& OnDisk() const { return onDisk_; }
    // The same, with nothing there told from an empty file.
    FileContent DiskContent() const
    {
        return nothingOnDisk_ ? FileContent::None() : FileContent::Of(onDisk_);
    }
    // Restored or discarded: the copy goes.
    void Remove();

private:
    std::string copyPath_, lockPath_;
    int lockFd_;
    ObservationRecord setUp_;
    std::time_t made_;
    bool knowsDisk_;
    std::string onDisk_;
    bool nothingOnDisk_;
};

// The copies in the folder whose zelvane is gone, newest first, each held.
// Copies that cannot be read as a set-up stay where they are, not offered.
std::vector<LeftCopy> FindLeftCopies(const std::string& folder);

// Why the copy cannot be kept, while it cannot: a few words for the status
// bar ("the disk is full") and the whole reason with the folder.
struct CopyFailure
{
    std::string brief;
    std::string whole;
};

// Keeps this window's copy in the folder, written by a thread of its own so
// that typing never waits for the disk: each copy is written whole to a
// temporary file, synced and renamed over the last, so that a copy is either
// the new one or the one before. While the keeper lives it holds a lock that
// tells other zelvanes the copy is not left behind.
class SetUpCopyKeeper
{
public:
    // wake is called from the writing thread after a failure, so that the
    // window comes to ask for it.
    SetUpCopyKeeper(const std::string& folder, std::function<void()> wake);
    // Finishes what was asked. A copy that is still there stays (the session
    // ended with unsaved changes) and is offered at the next start.
    ~SetUpCopyKeeper();

    // A burst of changes writes one synced copy a second at most.
    static const int WriteGapMs = 1000;

    // Returns at once; only the latest text asked for is written, within
    // about WriteGapMs of the last write.
    void Keep(const std::string& text);
    // The copy goes (the changes were saved or discarded).
    void Remove();
    // Does what was asked now, without waiting out the gap, and waits
    // until it is done.
    void Flush();
    // Whether the last copy asked for could not be written, and why; true
    // until one is written again.
    bool Failing(CopyFailure& failure) const;
    // Where the copy is, once one was written.
    std::string CopyPath() const;
    // Whether the copy is on the disk now (after Flush, what was asked).
    bool HasCopy() const;

private:
    enum class Request
    {
        None,
        Write,
        Remove
    };
    void Work();
    bool Write(const std::string& text, CopyFailure& failure);
    void RemoveCopy();
    void HoldLockAgain();

    std::string folder_;
    std::function<void()> wake_;
    std::string base_; // the folder and this window's name, without extension
    int lockFd_ = -1;
    bool copyWritten_ = false;

    mutable std::mutex mutex_;
    std::condition_variable asked_, done_;
    Request request_ = Request::None;
    std::string text_;
    bool busy_ = false, stopping_ = false, urgent_ = false, failing_ = false;
    CopyFailure failure_;
    std::thread thread_;
};

#endif
