#include "copy_keeper.h"

#include "copy_files.h"
#include "own_backups.h"
#include "state_folder.h"
#include "carefulwrite/careful_write.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <wx/translation.h>

const int SetUpCopyKeeper::WriteGapMs;

SetUpCopyKeeper::SetUpCopyKeeper(const std::string& folder, std::function<void()> wake)
    : folder_(folder), wake_(wake)
{
}

SetUpCopyKeeper::~SetUpCopyKeeper()
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        stopping_ = true;
        urgent_ = true;
    }
    asked_.notify_all();
    if (thread_.joinable())
        thread_.join();
    if (lockFd_ >= 0)
    {
        if (!copyWritten_)
            unlink((base_ + LockExtension).c_str());
        close(lockFd_);
    }
}

void SetUpCopyKeeper::Keep(const std::string& text)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        request_ = Request::Write;
        text_ = text;
        // Started with the first copy, so that a start-up pays nothing.
        if (!thread_.joinable())
            thread_ = std::thread(&SetUpCopyKeeper::Work, this);
    }
    asked_.notify_all();
}

void SetUpCopyKeeper::Remove()
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_.joinable())
            return; // nothing was ever written
        request_ = Request::Remove;
        text_.clear();
    }
    asked_.notify_all();
}

void SetUpCopyKeeper::Flush()
{
    std::unique_lock<std::mutex> lock(mutex_);
    urgent_ = true;
    asked_.notify_all();
    done_.wait(lock, [this] { return request_ == Request::None && !busy_; });
    urgent_ = false;
}

bool SetUpCopyKeeper::Failing(CopyFailure& failure) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (failing_)
        failure = failure_;
    return failing_;
}

bool SetUpCopyKeeper::HasCopy() const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return copyWritten_;
}

std::string SetUpCopyKeeper::CopyPath() const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return base_.empty() ? std::string() : base_ + CopyExtension;
}

void SetUpCopyKeeper::Work()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(mutex_);
    Clock::time_point lastWrite = Clock::time_point();
    for (;;)
    {
        asked_.wait(lock, [this] { return request_ != Request::None || stopping_; });
        if (request_ == Request::None)
            return;
        // A burst of changes is written once a second at most: the latest
        // text waits out the second, unless the window needs it now.
        if (request_ == Request::Write)
            asked_.wait_until(lock, lastWrite + std::chrono::milliseconds(WriteGapMs),
                              [this] { return urgent_ || request_ != Request::Write; });
        if (request_ == Request::None)
            continue;
        const Request request = request_;
        const std::string text = text_;
        request_ = Request::None;
        busy_ = true;
        lock.unlock();
        CopyFailure failure;
        bool kept = true;
        if (request == Request::Write)
        {
            kept = Write(text, failure);
            lastWrite = Clock::now();
        }
        else
            RemoveCopy();
        lock.lock();
        busy_ = false;
        const bool changed = failing_ != !kept || (!kept && failure.whole != failure_.whole);
        failing_ = !kept;
        failure_ = kept ? CopyFailure() : failure;
        done_.notify_all();
        if (changed && wake_)
        {
            lock.unlock();
            wake_();
            lock.lock();
        }
    }
}

namespace
{
// A few words for the status bar: the careful writer's, but where its own
// would be long or would name a folder the bar does not.
std::string BriefReason(const WriteReport& report)
{
    switch (report.problem)
    {
    case WriteProblem::NoSpace:    return wxTRANSLATE("the disk is full");
    case WriteProblem::ReadOnly:   return wxTRANSLATE("the disk is read-only");
    case WriteProblem::FolderGone: return wxTRANSLATE("the state folder has gone");
    default:                       return DescribeWriteProblem(report.problem);
    }
}

// Both forms of what went wrong writing into the folder.
CopyFailure WriteFailure(const std::string& folder, const WriteReport& report)
{
    CopyFailure failure;
    failure.brief = BriefReason(report);
    failure.whole = WriteWords(WRITE_WORDS("cannot write to %s: %s"), {folder, DescribeWriteReport(report)});
    return failure;
}
} // namespace

// Runs on the writing thread; base_ and lockFd_ are set only here, before
// the first copy, and read by the main thread only after Flush or the join.
bool SetUpCopyKeeper::Write(const std::string& text, CopyFailure& failure)
{
    std::string why;
    int error = 0;
    if (!TrustedStateFolder(folder_, true, why, error))
    {
        failure.brief = why;
        // TRANSLATORS: the state folder, why it cannot be used, and the
        // system's words in brackets (or nothing).
        failure.whole = WriteWords(WRITE_WORDS("%s: %s%s; no copy of the unsaved set-up is kept"),
                                   {folder_.empty() ? WriteWords(WRITE_WORDS("no state folder")) : folder_,
                                    WriteWords(why.c_str()),
                                    error ? std::string(" (") + std::strerror(error) + ")" : std::string()});
        return false;
    }
    if (lockFd_ < 0)
    {
        // The lock's name is made exclusively and held while this window
        // lives: that is how a later start tells a copy left behind.
        std::string name = folder_ + "/window-XXXXXX" + LockExtension;
        std::vector<char> buffer(name.begin(), name.end());
        buffer.push_back('\0');
        const int fd = mkostemps(buffer.data(), int(std::strlen(LockExtension)), O_CLOEXEC);
        if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            const int lockError = errno;
            if (fd >= 0)
            {
                unlink(buffer.data());
                close(fd);
            }
            failure = WriteFailure(folder_, ReportOfError(lockError));
            return false;
        }
        const std::string lockPath = buffer.data();
        std::unique_lock<std::mutex> lock(mutex_);
        lockFd_ = fd;
        base_ = lockPath.substr(0, lockPath.size() - std::strlen(LockExtension));
    }
    else
        HoldLockAgain();
    // The one careful writer: a temporary file synced, renamed over the
    // last copy, and the folder synced, so that a copy is the new one or the
    // one before.
    const std::string copy = base_ + CopyExtension;
    WriteOptions options;
    options.newMode = 0600;
    options.backupEnding = OwnBackupEnding;
    WriteReport report;
    if (!ReplaceFileContents(copy.c_str(), text, report, options))
    {
        failure = WriteFailure(folder_, report);
        return false;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    copyWritten_ = true;
    return true;
}
// The lock may have gone with the folder (removed while the window ran) or
// been taken away: made again before the copy is written, so that no other
// window takes this one's copy for one left behind.
void SetUpCopyKeeper::HoldLockAgain()
{
    const std::string lockPath = base_ + LockExtension;
    struct stat held, there;
    if (fstat(lockFd_, &held) == 0 && lstat(lockPath.c_str(), &there) == 0 &&
        held.st_dev == there.st_dev && held.st_ino == there.st_ino)
        return;
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        return;
    }
    close(lockFd_);
    std::unique_lock<std::mutex> lock(mutex_);
    lockFd_ = fd;
}

void SetUpCopyKeeper::RemoveCopy()
{
    if (!HasCopy())
        return;
    unlink((base_ + CopyExtension).c_str());
    std::unique_lock<std::mutex> lock(mutex_);
    copyWritten_ = false;
}
