// One Save's write, syncs and renames, done by a thread of its own: a disk
// that takes seconds to make a file permanent (a slow NFS server) would
// otherwise keep the window from drawing and taking keys meanwhile.
#ifndef ZELVANE_APP_SAVE_JOB_H
#define ZELVANE_APP_SAVE_JOB_H

#include "carefulwrite/careful_write.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class SaveJob
{
public:
    // Writes text to path at once, as WriteDefinitionText does, given what
    // the file must still hold; then, where it was written, does what
    // follows a save on the disk too (saved). ended is called on the
    // writing thread once all is over, to wake the window.
    SaveJob(const std::string& path, const std::string& text, const std::optional<FileContent>& expected,
            std::function<void()> saved, std::function<void()> ended);
    // Waits for the write: a save once started is never cut off.
    ~SaveJob();
    SaveJob(const SaveJob&) = delete;
    SaveJob& operator=(const SaveJob&) = delete;

    bool Done() const;
    void Wait();

    const std::string& Path() const { return path_; }
    const std::string& Text() const { return text_; }
    // Once Done: whether the text is in the file, and what the writer said.
    bool Saved() const { return saved_; }
    const WriteReport& Report() const { return report_; }

    // For tests: while held, a job waits before it writes anything.
    static void Hold(bool held);

private:
    void Work();

    const std::string path_, text_;
    const std::optional<FileContent> expected_;
    std::function<void()> afterSaved_, ended_;
    bool saved_ = false;
    WriteReport report_;

    mutable std::mutex mutex_;
    std::condition_variable doneChanged_;
    bool done_ = false;
    std::thread thread_;
};

#endif
