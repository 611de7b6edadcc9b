// Keeps a window's copy of the set-up while it has unsaved changes, so that
// a crash, a kill, a logout or a power cut does not take it away.
#ifndef ZELVANE_CORE_COPY_KEEPER_H
#define ZELVANE_CORE_COPY_KEEPER_H

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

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
