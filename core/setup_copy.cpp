/*
 * Turns a set-up into line-based text and back, keeps a window's latest text on disk, and finds
 * such files again once their window has ended. Keep and Remove leave one request under mutex_; a
 * single thread running Work takes it, does the disk work with the mutex released, and calls wake_
 * when the failure state changes. A flock on the window's lock file joins the two halves:
 * SetUpCopyKeeper holds it until it is destroyed, and FindLeftCopies passes over a window whose
 * lock it cannot take.
 */
#include "setup_copy.h"

#include "carefulwrite/careful_write.h"
#include "deffile/definition_files.h"
#include "form/catalogues.h"
#include "form/form_inputs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// ReadSetUpCopyText compares this line whole, so any change to it makes the copies already on disk
// unreadable.
const char* const CopyHeader = "zelvane unsaved set-up 1";
// Stands where the "on-disk " line would. An "on-disk " line with nothing after it means something
// else: a file that was there and empty.
const char* const NothingOnDisk = "nothing-on-disk";
// WindowOf steps over these six characters with a literal 6, so the two must change together.
const char* const CopyExtension = ".setup";
const char* const LockExtension = ".lock";
const char* const TemporaryExtension = ".tmp";

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// One value on one line: backslashes, line breaks and CRs escaped.
std::string Escaped(const std::string& bytes)
{
    // The backslash has to be escaped too: a backslash followed by n is written as two backslashes
    // and n, a real line break as one backslash and n, and Unescaped can tell them apart. Other
    // bytes pass unchanged.
    std::string out;
    for (const char c : bytes)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// The reverse of Escaped. A backslash at the very end, or before a character Escaped never puts
// there, gives false, and bytes then holds only what came before.
bool Unescaped(const std::string& text, std::string& bytes)
{
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            bytes += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        if (text[i] == '\\')
            bytes += '\\';
        else if (text[i] == 'n')
            bytes += '\n';
        else if (text[i] == 'r')
            bytes += '\r';
        else
            return false;
    }
    return true;
}

// Empty is a pick not made yet, so a half-filled form can be restored.
bool IsChoiceOrEmpty(const ChoiceList& choices, const wxString& value)
{
    return value.empty() || ChoiceListHas(choices, value);
}

// What the form can show: every pick one of its list, and nothing in a row
// that these choices leave off the form.
bool FormCanShow(const ObservationRecord& s)
{
    // The order matters: the disperser's list depends on instrument and camera, and is asked for
    // only after both have been found valid or empty.
    if (!IsChoiceOrEmpty(MonthNames, s.month) || !IsChoiceOrEmpty(InstrumentChoices, s.instrument) ||
        !IsChoiceOrEmpty(ModeChoices, s.mode) || !IsChoiceOrEmpty(CameraChoices, s.camera) ||
        !IsChoiceOrEmpty(DisperserChoices(s.instrument, s.camera), s.disperser))
        return false;
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        if (InputOnForm(input, s))
            continue;
        // Nod and shuffle is a flag, not a text, so "nothing in the row" means false for it and an
        // empty value for the others.
        if (input == InputNodShuffle ? s.nodAndShuffle : !InputValue(input, s).empty())
            return false;
    }
    return true;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

// Lines come in a fixed order: header, one "key value" line for each text field, the N&S flag, the
// path, and the on-disk line if onDisk is not null. The reader counts the lines, so one added here
// must be allowed for there.
std::string SetUpCopyText(const ObservationRecord& setUp, const std::string* onDisk)
{
    std::string text = std::string(CopyHeader) + "\n";
    for (const FormInputInfo& input : FormInputs)
        if (input.value)
            text += std::string(input.copyKey) + " " + Escaped(Utf8(setUp.*input.value)) + "\n";
    text += std::string(FormInputs[InputNodShuffle].copyKey) + (setUp.nodAndShuffle ? " 1" : " 0") + "\n";
    // The path is written in the file name encoding, not through Utf8, so that it names the same
    // file again; the reader converts it back with wxConvFileName.
    const wxScopedCharBuffer path = setUp.currentPath.fn_str();
    text += "path " + Escaped(std::string(path.data(), path.length())) + "\n";
    if (onDisk)
        text += "on-disk " + Escaped(*onDisk) + "\n";
    return text;
}

// Of the kinds of content, Bytes gives an "on-disk " line and Nothing gives the NothingOnDisk
// line. Any other kind adds no line, which the reader reports as not knowing the disk.
std::string SetUpCopyText(const ObservationRecord& setUp, const FileContent& onDisk)
{
    if (onDisk.kind == FileContent::Kind::Bytes)
        return SetUpCopyText(setUp, &onDisk.bytes);
    std::string text = SetUpCopyText(setUp);
    if (onDisk.kind == FileContent::Kind::Nothing)
        text += std::string(NothingOnDisk) + "\n";
    return text;
}

// The results are set only at the very end, so false leaves the caller's values as they were. The
// three pointers may be null when the caller has no use for them.
bool ReadSetUpCopyText(const std::string& text, ObservationRecord& setUp, std::string* onDisk,
                       bool* knowsDisk, bool* nothingOnDisk)
{
    ObservationRecord read;
    std::vector<std::string> lines;
    // An empty text gives no lines at all; the count check below then refuses it before lines[0]
    // is looked at.
    for (std::size_t begin = 0; begin < text.size();)
    {
        // Escaped leaves no raw line break inside a value, so each one found here ends a line, and
        // the last line must have one as well.
        const std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            return false; // cut short
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    // The record's text fields, then N&S, then the path.
    const std::size_t fieldCount = FormInputCount - 1;
    // Copies of 1.3.0 do not say what was on the disk.
    if ((lines.size() != fieldCount + 3 && lines.size() != fieldCount + 4) || lines[0] != CopyHeader)
        return false;
    std::string disk;
    const bool withDisk = lines.size() == fieldCount + 4;
    const bool nothing = withDisk && lines.back() == NothingOnDisk;
    if (withDisk && !nothing &&
        (lines.back().compare(0, 8, "on-disk ") != 0 || !Unescaped(lines.back().substr(8), disk)))
        return false;
    // Copies of 1.5.0 and before list the mode before the camera: each
    // field is found by its key, once.
    std::string bytes;
    // As many lines are read as there are text fields, and none may repeat or be unknown, so no
    // field can be missing when the loop ends.
    bool taken[FormInputCount] = {};
    for (std::size_t i = 0; i < fieldCount; ++i)
    {
        const std::string& line = lines[i + 1];
        // The key ends at the first space, so "mode a b" gives "mode" and "a b". "mode " is an
        // empty value, while "mode" without the space makes key and line equally long and is
        // refused.
        const std::string key = line.substr(0, line.find(' '));
        int input = 0;
        while (input < FormInputCount && (!FormInputs[input].value || key != FormInputs[input].copyKey))
            ++input;
        if (input == FormInputCount || taken[input] || key.size() == line.size() ||
            !Unescaped(line.substr(key.size() + 1), bytes))
            return false;
        taken[input] = true;
        const wxString value = wxString::FromUTF8(bytes.c_str(), bytes.size());
        // FromUTF8 answers bytes that are not valid UTF-8 with an empty string, so empty out of
        // non-empty means a damaged value.
        if (value.empty() && !bytes.empty())
            return false;
        read.*FormInputs[input].value = value;
    }
    const std::string nodKey = FormInputs[InputNodShuffle].copyKey;
    const std::string& nod = lines[fieldCount + 1];
    if (nod != nodKey + " 0" && nod != nodKey + " 1")
        return false;
    read.nodAndShuffle = nod == nodKey + " 1";
    const std::string& path = lines[fieldCount + 2];
    if (path.compare(0, 5, "path ") != 0 || !Unescaped(path.substr(5), bytes))
        return false;
    read.currentPath = wxString(bytes.c_str(), *wxConvFileName);
    if (!FormCanShow(read))
        return false;
    // monthIndex is not in the text but worked out from the month's place in MonthNames, counted
    // from 0: the third entry gives 2. The variable month here is the number of entries.
    const int month = MonthNames.count;
    for (int i = 0; i < month; ++i)
        if (MonthNames.entries[i] == read.month)
            read.monthIndex = i;
    setUp = read;
    if (onDisk)
        *onDisk = disk;
    if (knowsDisk)
        *knowsDisk = withDisk;
    if (nothingOnDisk)
        *nothingOnDisk = nothing;
    return true;
}

// Takes over lockFd, which must already be locked. An empty onDisk means an empty file only when
// knowsDisk is true and nothingOnDisk is false.
LeftCopy::LeftCopy(const std::string& copyPath, const std::string& lockPath, int lockFd,
                   const ObservationRecord& setUp, std::time_t made, bool knowsDisk,
                   const std::string& onDisk, bool nothingOnDisk)
    : copyPath_(copyPath), lockPath_(lockPath), lockFd_(lockFd), setUp_(setUp), made_(made),
      knowsDisk_(knowsDisk), onDisk_(onDisk), nothingOnDisk_(nothingOnDisk)
{
}

LeftCopy::LeftCopy(LeftCopy&& other) noexcept
    : copyPath_(std::move(other.copyPath_)), lockPath_(std::move(other.lockPath_)),
      lockFd_(other.lockFd_), setUp_(other.setUp_), made_(other.made_),
      knowsDisk_(other.knowsDisk_), onDisk_(std::move(other.onDisk_)),
      nothingOnDisk_(other.nothingOnDisk_)
{
    // Marks the source as holding nothing, so that its destructor does not release the lock that
    // has just moved here.
    other.lockFd_ = -1;
}

LeftCopy& LeftCopy::operator=(LeftCopy&& other) noexcept
{
    // Without this test an object assigned to itself would close its own lock.
    if (this != &other)
    {
        if (lockFd_ >= 0)
            close(lockFd_);
        copyPath_ = std::move(other.copyPath_);
        lockPath_ = std::move(other.lockPath_);
        lockFd_ = other.lockFd_;
        setUp_ = other.setUp_;
        made_ = other.made_;
        knowsDisk_ = other.knowsDisk_;
        onDisk_ = std::move(other.onDisk_);
        nothingOnDisk_ = other.nothingOnDisk_;
        other.lockFd_ = -1;
    }
    return *this;
}

// Closing the descriptor drops the flock but deletes nothing, so the copy can be found again by a
// later start.
LeftCopy::~LeftCopy()
{
    if (lockFd_ >= 0)
        close(lockFd_);
}

void LeftCopy::Remove()
{
    if (lockFd_ < 0)
        return;
    unlink(copyPath_.c_str());
    // Cuts the six characters of ".setup": "window-ab12cd.setup" becomes "window-ab12cd". The
    // temporary file seldom exists, and unlink's failure is then of no interest.
    const std::string base = copyPath_.substr(0, copyPath_.size() - std::strlen(CopyExtension));
    unlink((base + TemporaryExtension).c_str());
    // The lock goes last: until then no other start takes the copy for its own.
    unlink(lockPath_.c_str());
    close(lockFd_);
    lockFd_ = -1;
}

namespace
{
// The window whose lock this is still runs: its files are not ours to touch.
// Otherwise the lock is taken (fd), so that no other start takes them.
bool WindowGone(const std::string& lockPath, int& fd)
{
    fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // The lock is tried without waiting, since a running window keeps it for as long as it lives.
    // On failure fd goes back to -1, so the caller has nothing to close.
    if (!TrustedStateFile(lockPath) || flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        fd = -1;
        return false;
    }
    return true;
}

// st is filled from the open descriptor, so the time and the text belong to the same file even if
// the name is replaced meanwhile. Use the outputs only after true.
bool ReadCopy(const std::string& path, ObservationRecord& setUp, std::string& onDisk,
              bool& knowsDisk, bool& nothingOnDisk, struct stat& st)
{
    if (!TrustedStateFile(path))
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    std::string text;
    const bool read = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ReadWholeFile(fd, text, 4 * 1024 * 1024) &&
                      ReadSetUpCopyText(text, setUp, &onDisk, &knowsDisk, &nothingOnDisk);
    if (fd >= 0)
        close(fd);
    return read;
}

// "window-ab12cd" for the window's own names: its copy, its lock, the
// careful writer's temporary copy (".window-ab12cd.setup.XXXXXX") and
// 1.3.0's ("window-ab12cd.tmp"); empty for any other name.
std::string WindowOf(const std::string& name)
{
    const std::string prefix = "window-";
    std::string rest = name;
    if (!rest.empty() && rest[0] == '.')
    {
        // For ".window-ab12cd.setup.Xy12Zq" setup is 14 and 13 characters are taken from 1. If the
        // name ends right after ".setup", the compare sees an empty string and the name is
        // refused.
        const std::size_t setup = rest.find(CopyExtension);
        if (setup == std::string::npos || rest.compare(setup + 6, 1, ".") != 0)
            return std::string();
        rest = rest.substr(1, setup - 1);
    }
    else
    {
        for (const char* extension : {CopyExtension, LockExtension, TemporaryExtension})
            if (EndsWith(rest, extension))
            {
                rest = rest.substr(0, rest.size() - std::strlen(extension));
                break;
            }
    }
    // Exactly 13 characters pass: the prefix's 7 and the 6 that mkostemps fills in.
    if (rest.compare(0, prefix.size(), prefix) != 0 || rest.size() != prefix.size() + 6 ||
        rest.find('/') != std::string::npos)
        return std::string();
    return rest;
}
} // namespace

std::vector<LeftCopy> FindLeftCopies(const std::string& folder)
{
    std::vector<LeftCopy> found;
    std::string why;
    int error = 0;
    if (!TrustedStateFolder(folder, false, why, error))
        return found;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return found;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        names.push_back(entry->d_name);
    closedir(dir);
    // readdir gives names in no set order; sorting makes each start treat the same folder in the
    // same way.
    std::sort(names.begin(), names.end());

    // A window's copy, lock and temporary files all reduce to one name, which is listed once so
    // that its lock is tried once.
    std::vector<std::string> windows;
    for (const std::string& name : names)
    {
        const std::string window = WindowOf(name);
        if (!window.empty() && std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.push_back(window);
    }
    for (const std::string& window : windows)
    {
        const std::string base = folder + "/" + window;
        const std::string lockPath = base + LockExtension, copyPath = base + CopyExtension;
        // A copy refused as untrusted (a link, another account's file) gets
        // nothing made for it, not even a lock.
        struct stat copyThere;
        if (lstat(copyPath.c_str(), &copyThere) == 0 && !TrustedStateFile(copyPath))
        {
            const bool trustedTemporary =
                std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                    return WindowOf(name) == window && name[0] == '.' &&
                           TrustedStateFile(folder + "/" + name);
                });
            if (!trustedTemporary)
                continue;
        }
        int lockFd = -1;
        if (!WindowGone(lockPath, lockFd))
            continue;
        // A temporary copy left whole by a kill between its sync and its
        // rename is the latest; one cut short is no copy.
        for (const std::string& name : names)
        {
            // Lets through the names with a leading dot and the .tmp one; the copy itself and the
            // lock are not temporary files.
            if (WindowOf(name) != window || (name[0] != '.' && !EndsWith(name, TemporaryExtension)))
                continue;
            const std::string temporary = folder + "/" + name;
            ObservationRecord setUp;
            std::string onDisk;
            bool knowsDisk = false, nothingOnDisk = false;
            struct stat st;
            if (ReadCopy(temporary, setUp, onDisk, knowsDisk, nothingOnDisk, st))
                rename(temporary.c_str(), copyPath.c_str());
            else if (TrustedStateFile(temporary))
                unlink(temporary.c_str());
        }
        ObservationRecord setUp;
        std::string onDisk;
        bool knowsDisk = false, nothingOnDisk = false;
        struct stat st;
        struct stat there;
        // Looked up after the loop, which may just have renamed a temporary copy to this name.
        // lstat also counts a dangling link as present, leaving it to ReadCopy to refuse.
        if (lstat(copyPath.c_str(), &there) != 0)
        {
            // A lock with no copy: its window ended without one to leave.
            unlink(lockPath.c_str());
            close(lockFd);
            continue;
        }
        if (!ReadCopy(copyPath, setUp, onDisk, knowsDisk, nothingOnDisk, st))
        {
            // The copy and its lock file both stay in the folder; only the hold on them ends.
            close(lockFd);
            continue;
        }
        found.emplace_back(copyPath, lockPath, lockFd, setUp, st.st_mtime, knowsDisk, onDisk,
                           nothingOnDisk);
    }
    // Times are whole seconds, so ties occur; the stable sort leaves those in name order.
    std::stable_sort(found.begin(), found.end(),
                     [](const LeftCopy& a, const LeftCopy& b) { return a.Made() > b.Made(); });
    return found;
}

// milliseconds takes its argument by reference, so the constant needs this definition besides the
// value given in the class.
const int SetUpCopyKeeper::WriteGapMs;

// Neither thread nor file is made here, and the folder is first looked at by Write. wake can still
// be called while the destructor waits for the thread, so what it uses must outlive the keeper.
SetUpCopyKeeper::SetUpCopyKeeper(const std::string& folder, std::function<void()> wake)
    : folder_(folder), wake_(wake)
{
}

SetUpCopyKeeper::~SetUpCopyKeeper()
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // stopping_ ends Work only when no request is waiting, so a last Keep or Remove is still
        // carried out; urgent_ spares it the rest of the gap.
        stopping_ = true;
        urgent_ = true;
    }
    asked_.notify_all();
    if (thread_.joinable())
        thread_.join();
    if (lockFd_ >= 0)
    {
        // After the join no other thread touches these members, so they are read without the
        // mutex. With a copy left, the lock file stays beside it and the close lets a later start
        // take it.
        if (!copyWritten_)
            unlink((base_ + LockExtension).c_str());
        close(lockFd_);
    }
}

void SetUpCopyKeeper::Keep(const std::string& text)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Replaces a request not yet taken up: a Keep soon after a Remove turns it into a write,
        // and of several Keeps the last one counts.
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
    // busy_ is needed because request_ becomes None when the work begins, not when it ends. If no
    // thread was ever started both are already clear and this returns at once. Success is for
    // Failing or HasCopy to tell.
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
    // The clock's zero point, so that the first copy has no gap to wait out.
    Clock::time_point lastWrite = Clock::time_point();
    for (;;)
    {
        asked_.wait(lock, [this] { return request_ != Request::None || stopping_; });
        // Woken with no request means stopping_ is set and the work is done.
        if (request_ == Request::None)
            return;
        // A burst of changes is written once a second at most: the latest
        // text waits out the second, unless the window needs it now.
        if (request_ == Request::Write)
            asked_.wait_until(lock, lastWrite + std::chrono::milliseconds(WriteGapMs),
                              [this] { return urgent_ || request_ != Request::Write; });
        if (request_ == Request::None)
            continue;
        // Taken after the wait, not before: when a write ended at 0.0 s and Keep is called at 0.2
        // and 0.5 s, a single write at 1.0 s has the text of 0.5 s. A Remove cuts the wait short.
        const Request request = request_;
        const std::string text = text_;
        // Cleared before the work starts, so a Keep that arrives during the write stands as a new
        // request for the next round.
        request_ = Request::None;
        busy_ = true;
        // Write and RemoveCopy lock mutex_ themselves and would deadlock if it were still held;
        // Keep would also have to wait for the disk.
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
        // Wakes the window when failing starts, ends or changes its reason. Two writes that fail
        // with the same words wake it once, and the next success wakes it again. A removal counts
        // as kept, so it clears a failure.
        const bool changed = failing_ != !kept || (!kept && failure.whole != failure_.whole);
        failing_ = !kept;
        failure_ = kept ? CopyFailure() : failure;
        done_.notify_all();
        if (changed && wake_)
        {
            // The callback may ask Failing, which locks mutex_. A request made meanwhile is not
            // lost, because the wait at the top tests request_ before it sleeps.
            lock.unlock();
            wake_();
            lock.lock();
        }
    }
}

namespace
{
// A few words for the status bar, from what the system said.
std::string BriefReason(const WriteReport& report)
{
    switch (report.problem)
    {
    case WriteProblem::NoSpace:          return "the disk is full";
    case WriteProblem::ReadOnly:         return "the disk is read-only";
    case WriteProblem::PermissionDenied: return "permission denied";
    case WriteProblem::DiskError:        return "the disk reported an error";
    case WriteProblem::FolderGone:       return "the state folder has gone";
    default:                             return DescribeWriteProblem(report.problem);
    }
}

// Both forms of what went wrong writing into the folder.
CopyFailure WriteFailure(const std::string& folder, const WriteReport& report)
{
    CopyFailure failure;
    failure.brief = BriefReason(report);
    failure.whole = "cannot write to " + folder + ": " + DescribeWriteReport(report);
    return failure;
}
} // namespace

// Runs on the writing thread; base_ and lockFd_ are set only here, before
// the first copy, and read by the main thread only after Flush or the join.
bool SetUpCopyKeeper::Write(const std::string& text, CopyFailure& failure)
{
    std::string why;
    int error = 0;
    // Asked before each write and not just the first, since the folder can disappear while the
    // window runs.
    if (!TrustedStateFolder(folder_, true, why, error))
    {
        failure.brief = why;
        failure.whole = (folder_.empty() ? "no state folder" : folder_) + ": " + why +
                        (error ? std::string(" (") + std::strerror(error) + ")" : std::string()) +
                        "; no copy of the unsaved set-up is kept";
        return false;
    }
    if (lockFd_ < 0)
    {
        // The lock's name is made exclusively and held while this window
        // lives: that is how a later start tells a copy left behind.
        std::string name = folder_ + "/window-XXXXXX" + LockExtension;
        // mkostemps writes its six characters into the name, so it needs a writable buffer ending
        // in a NUL. Its second argument, 5 for ".lock", tells it how much of the end to leave
        // alone.
        std::vector<char> buffer(name.begin(), name.end());
        buffer.push_back('\0');
        const int fd = mkostemps(buffer.data(), int(std::strlen(LockExtension)), O_CLOEXEC);
        if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            // Saved first, because unlink and close may change errno before the report is made.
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
        // Held for the two assignments because CopyPath reads base_ from another thread. This
        // thread may read both members without it, being the one that sets them.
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
    // On failure copyWritten_ stays as it was, so a copy from an earlier write still counts as
    // there.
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
    // Same device and inode mean the name still leads to the very file this window has locked.
    struct stat held, there;
    if (fstat(lockFd_, &held) == 0 && lstat(lockPath.c_str(), &there) == 0 &&
        held.st_dev == there.st_dev && held.st_ino == there.st_ino)
        return;
    // O_EXCL refuses a name that exists, so a file put there by someone else is not taken over.
    // Whenever this fails, lockFd_ keeps the old descriptor.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        return;
    }
    // The old lock is let go only once the new one is held.
    close(lockFd_);
    std::unique_lock<std::mutex> lock(mutex_);
    lockFd_ = fd;
}

void SetUpCopyKeeper::RemoveCopy()
{
    // Besides sparing an unlink, this covers a first write that failed: base_ may then be empty
    // and the path would be just ".setup". HasCopy locks mutex_ by itself, so it comes before the
    // lock below.
    if (!HasCopy())
        return;
    // The lock file stays, since a later Keep writes under the same name; the destructor removes
    // it if no copy is left.
    unlink((base_ + CopyExtension).c_str());
    std::unique_lock<std::mutex> lock(mutex_);
    copyWritten_ = false;
}
