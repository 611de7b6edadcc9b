/*
 * Writes one save's text on a thread the constructor starts, runs the saved callback if the write
 * succeeded, publishes the outcome under mutex_, then calls ended. Saved and Report take no lock,
 * so read them only once Done is true or Wait has returned.
 */
#include "save_job.h"

#include "deffile/definition_files.h"

namespace
{
std::mutex holdMutex;
std::condition_variable holdChanged;
bool holding = false;
} // namespace

SaveJob::SaveJob(const std::string& path, const std::string& text, const std::optional<FileContent>& expected,
                 std::function<void()> saved, std::function<void()> ended)
    : path_(path), text_(text), expected_(expected), afterSaved_(std::move(saved)), ended_(std::move(ended))
{
    thread_ = std::thread(&SaveJob::Work, this);
}

SaveJob::~SaveJob()
{
    if (thread_.joinable())
        thread_.join();
}

void SaveJob::Work()
{
    {
        std::unique_lock<std::mutex> lock(holdMutex);
        holdChanged.wait(lock, [] { return !holding; });
    }
    // Filled without mutex_ held, so Done answers at once during a slow write.
    WriteReport report;
    const bool saved = WriteDefinitionText(path_.c_str(), text_, report, expected_);
    if (saved && afterSaved_)
        afterSaved_();
    {
        std::unique_lock<std::mutex> lock(mutex_);
        saved_ = saved;
        report_ = report;
        done_ = true;
    }
    doneChanged_.notify_all();
    if (ended_)
        ended_();
}

bool SaveJob::Done() const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return done_;
}

void SaveJob::Wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    doneChanged_.wait(lock, [this] { return done_; });
}

// Shared by all jobs. Release before Wait or the destructor, which would otherwise block on a held
// job.
void SaveJob::Hold(bool held)
{
    {
        std::unique_lock<std::mutex> lock(holdMutex);
        holding = held;
    }
    holdChanged.notify_all();
}
