/*
 * Stores a form's unsaved set-up as a small text file, so that a later start can offer what a
 * window left behind. SetUpCopyKeeper takes the text from its caller and passes it to one writing
 * thread, and holds a lock file from the first write until it is destroyed. FindLeftCopies hands
 * out the copies whose lock it can take, each as a LeftCopy that owns that lock. SetUpCopyText
 * makes the text, and ReadSetUpCopyText refuses it whole when any line is wrong, rather than
 * filling in part of a record.
 */
#include "setup_copy.h"

#include "form/catalogues.h"
#include "form/form_inputs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// ReadSetUpCopyText compares the whole first line with this, so a changed header makes every copy
// already on the disk unreadable.
const char* const CopyHeader = "zelvane unsaved set-up 1";
const char* const CopyExtension = ".setup";
// The three files of one window differ only in these endings, which is how the copy and the lock
// are found from each other's names.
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
    std::string out;
    for (const char c : bytes)
    {
        // The backslash has to be escaped as well: otherwise a value holding a backslash followed
        // by the letter n would come back as a line break.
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

// Undoes Escaped. A backslash at the very end, or one before any character but a backslash, n or
// r, makes it return false; bytes then holds only what was read up to there.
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

// Ties a key in the text to a member of the record, so that writing and reading go through the
// same table and cannot drift apart.
struct CopyField
{
    const char* key;
    wxString ObservationRecord::*value;
};

// The order is part of the format: the reader expects the entry at index i on line i + 1, after
// the header. Adding, removing or moving an entry makes it refuse the copies written before.
const CopyField CopyFields[] = {
    {"month", &ObservationRecord::month},
    {"year", &ObservationRecord::year},
    {"instrument", &ObservationRecord::instrument},
    {"mask", &ObservationRecord::mask},
    {"dewar-offset-file", &ObservationRecord::dewarOffsetFile},
    {"mode", &ObservationRecord::mode},
    {"camera", &ObservationRecord::camera},
    {"disperser", &ObservationRecord::disperser},
    {"grating-order", &ObservationRecord::gratingOrder},
    {"grating-angle", &ObservationRecord::gratingAngle},
    {"misalignment", &ObservationRecord::misalignment},
};

bool IsChoiceOrEmpty(const ChoiceList& choices, const wxString& value)
{
    return value.empty() || ChoiceListHas(choices, value);
}

// What the form can show: every pick one of its list, and nothing in a row
// that these choices leave off the form.
bool FormCanShow(const ObservationRecord& s)
{
    // The dispersers on offer depend on the instrument and the camera, so the same disperser can
    // pass with one pair and fail with another.
    if (!IsChoiceOrEmpty(MonthNames, s.month) || !IsChoiceOrEmpty(InstrumentChoices, s.instrument) ||
        !IsChoiceOrEmpty(ModeChoices, s.mode) || !IsChoiceOrEmpty(CameraChoices, s.camera) ||
        !IsChoiceOrEmpty(DisperserChoices(s.instrument, s.camera), s.disperser))
        return false;
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        if (InputOnForm(input, s))
            continue;
        // Nod-and-shuffle is a yes or no and counts as filled in when true; the other inputs count
        // as filled in when their text is not empty.
        if (input == InputNodShuffle ? s.nodAndShuffle : !InputValue(input, s).empty())
            return false;
    }
    return true;
}

// Made with its parents where missing; the last one for this user alone.
bool MakeFolder(const std::string& folder)
{
    // The search starts at 1 to pass over the root slash: /home/u/.local makes /home, then
    // /home/u. Results are ignored here because parents that exist already fail too; a parent that
    // is really missing shows up in the last mkdir.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1))
        mkdir(folder.substr(0, slash).c_str(), 0700);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    {
        errno = ENOTDIR;
        return false;
    }
    // An existing folder of this user's loses the rights of group and others, so 0755 becomes
    // 0700. Someone else's folder is left as it is.
    if (st.st_uid == geteuid() && (st.st_mode & 077) != 0)
        chmod(folder.c_str(), st.st_mode & 0700);
    return true;
}

// One write may take only part of the text, so the loop goes on from done: if 3000 of 5000 bytes
// went out, the next call offers the last 2000. An interrupted call is repeated, and a return of 0
// ends the loop as a failure instead of spinning.
bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// Appends until the end of the file. More than 4 MiB counts as a failure, so a huge file under a
// copy's name cannot fill the memory.
bool ReadAll(int fd, std::string& text)
{
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        text.append(buffer, std::size_t(n));
        if (text.size() > 4 * 1024 * 1024)
            return false;
    }
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The length test comes first, since the subtraction would wrap round for a text shorter than
    // the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

// Gives the header, 11 fields, nod-and-shuffle and path, 14 lines in all, and a 15th when onDisk
// is not null. An empty onDisk still gets its line, so a known empty value stays distinct from an
// unknown one.
std::string SetUpCopyText(const ObservationRecord& setUp, const std::string* onDisk)
{
    std::string text = std::string(CopyHeader) + "\n";
    for (const CopyField& field : CopyFields)
        text += std::string(field.key) + " " + Escaped(Utf8(setUp.*field.value)) + "\n";
    text += std::string("nod-and-shuffle ") + (setUp.nodAndShuffle ? "1" : "0") + "\n";
    // The path goes through the file-name conversion both here and on reading, unlike the other
    // values, which are stored as UTF-8.
    const wxScopedCharBuffer path = setUp.currentPath.fn_str();
    text += "path " + Escaped(std::string(path.data(), path.length())) + "\n";
    if (onDisk)
        text += "on-disk " + Escaped(*onDisk) + "\n";
    return text;
}

// Fills a local record and hands it over only after the last check, so a refused text leaves
// setUp, onDisk and knowsDisk untouched. The last two may be null when the caller does not need
// them.
bool ReadSetUpCopyText(const std::string& text, ObservationRecord& setUp, std::string* onDisk,
                       bool* knowsDisk)
{
    ObservationRecord read;
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < text.size();)
    {
        // Each line must end in a line break, the last one too; that is how a file that stops in
        // mid-line is noticed.
        const std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            return false; // cut short
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    const std::size_t fieldCount = sizeof CopyFields / sizeof CopyFields[0];
    // Copies of 1.3.0 do not say what was on the disk.
    if ((lines.size() != fieldCount + 3 && lines.size() != fieldCount + 4) || lines[0] != CopyHeader)
        return false;
    std::string disk;
    const bool withDisk = lines.size() == fieldCount + 4;
    if (withDisk && (lines.back().compare(0, 8, "on-disk ") != 0 ||
                     !Unescaped(lines.back().substr(8), disk)))
        return false;
    std::string bytes;
    for (std::size_t i = 0; i < fieldCount; ++i)
    {
        const std::string key = std::string(CopyFields[i].key) + " ";
        const std::string& line = lines[i + 1];
        if (line.compare(0, key.size(), key) != 0 || !Unescaped(line.substr(key.size()), bytes))
            return false;
        // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so an empty result
        // from bytes that were not empty means a damaged value.
        const wxString value = wxString::FromUTF8(bytes.c_str(), bytes.size());
        if (value.empty() && !bytes.empty())
            return false;
        read.*CopyFields[i].value = value;
    }
    const std::string& nod = lines[fieldCount + 1];
    if (nod != "nod-and-shuffle 0" && nod != "nod-and-shuffle 1")
        return false;
    read.nodAndShuffle = nod == "nod-and-shuffle 1";
    const std::string& path = lines[fieldCount + 2];
    if (path.compare(0, 5, "path ") != 0 || !Unescaped(path.substr(5), bytes))
        return false;
    read.currentPath = wxString(bytes.c_str(), *wxConvFileName);
    if (!FormCanShow(read))
        return false;
    // The index is not in the text; it is worked out from the month's name. With an empty month
    // that matches no entry it keeps the value of a new record.
    const int month = MonthNames.count;
    for (int i = 0; i < month; ++i)
        if (MonthNames.entries[i] == read.month)
            read.monthIndex = i;
    setUp = read;
    if (onDisk)
        *onDisk = disk;
    if (knowsDisk)
        *knowsDisk = withDisk;
    return true;
}

LeftCopy::LeftCopy(const std::string& copyPath, const std::string& lockPath, int lockFd,
                   const ObservationRecord& setUp, std::time_t made, bool knowsDisk,
                   const std::string& onDisk)
    : copyPath_(copyPath), lockPath_(lockPath), lockFd_(lockFd), setUp_(setUp), made_(made),
      knowsDisk_(knowsDisk), onDisk_(onDisk)
{
}

// Ownership of the lock moves with the descriptor. The source is set to -1 so that its destructor
// does not close a descriptor the new object now holds.
LeftCopy::LeftCopy(LeftCopy&& other) noexcept
    : copyPath_(std::move(other.copyPath_)), lockPath_(std::move(other.lockPath_)),
      lockFd_(other.lockFd_), setUp_(other.setUp_), made_(other.made_),
      knowsDisk_(other.knowsDisk_), onDisk_(std::move(other.onDisk_))
{
    other.lockFd_ = -1;
}

LeftCopy& LeftCopy::operator=(LeftCopy&& other) noexcept
{
    if (this != &other)
    {
        // The lock held so far is given up first, or its descriptor would leak when overwritten.
        // Sorting the found copies goes through here.
        if (lockFd_ >= 0)
            close(lockFd_);
        copyPath_ = std::move(other.copyPath_);
        lockPath_ = std::move(other.lockPath_);
        lockFd_ = other.lockFd_;
        setUp_ = other.setUp_;
        made_ = other.made_;
        knowsDisk_ = other.knowsDisk_;
        onDisk_ = std::move(other.onDisk_);
        other.lockFd_ = -1;
    }
    return *this;
}

// Closing the descriptor gives up the lock but leaves the files, so a copy that was not removed is
// offered again at a later start.
LeftCopy::~LeftCopy()
{
    if (lockFd_ >= 0)
        close(lockFd_);
}

// Does nothing on an object that was moved from or already removed. The path must end in
// CopyExtension, which is cut off to reach the temporary file beside it.
void LeftCopy::Remove()
{
    if (lockFd_ < 0)
        return;
    unlink(copyPath_.c_str());
    const std::string base = copyPath_.substr(0, copyPath_.size() - std::strlen(CopyExtension));
    unlink((base + TemporaryExtension).c_str());
    // The lock goes last: until then no other start takes the copy for its own.
    unlink(lockPath_.c_str());
    close(lockFd_);
    lockFd_ = -1;
}

// Returns the copies that no running window holds, newest first. A folder that is empty or cannot
// be opened gives an empty list, and an entry that fails a check is passed over without a message.
std::vector<LeftCopy> FindLeftCopies(const std::string& folder)
{
    std::vector<LeftCopy> found;
    DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (!dir)
        return found;
    // The names are gathered before any is handled, because opening a lock below may create a file
    // in the folder being listed.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        names.push_back(entry->d_name);
    closedir(dir);

    for (const std::string& name : names)
    {
        if (!EndsWith(name, CopyExtension) || name[0] == '.')
            continue;
        const std::string base = folder + "/" + name.substr(0, name.size() - std::strlen(CopyExtension));
        const std::string lockPath = base + LockExtension;
        const int lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd < 0)
            continue;
        // Held by a zelvane that is running: its copy, not ours to offer.
        if (flock(lockFd, LOCK_EX | LOCK_NB) != 0)
        {
            close(lockFd);
            continue;
        }
        const std::string copyPath = base + CopyExtension;
        // O_NONBLOCK keeps the open from hanging on a pipe that has this name, and O_NOFOLLOW
        // refuses a link. The test for a regular file then comes before any reading.
        const int fd = open(copyPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        std::string text;
        struct stat st;
        ObservationRecord setUp;
        std::string onDisk;
        bool knowsDisk = false;
        const bool readable = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                              ReadAll(fd, text) && ReadSetUpCopyText(text, setUp, &onDisk, &knowsDisk);
        if (fd >= 0)
            close(fd);
        if (!readable)
        {
            close(lockFd);
            continue;
        }
        // From here the LeftCopy owns lockFd, so unlike the paths above this one must not close
        // it. The file's modification time serves as the time the copy was made.
        found.emplace_back(copyPath, lockPath, lockFd, setUp, st.st_mtime, knowsDisk, onDisk);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const LeftCopy& a, const LeftCopy& b) { return a.Made() > b.Made(); });
    return found;
}

SetUpCopyKeeper::SetUpCopyKeeper(const std::string& folder, std::function<void()> wake)
    : folder_(folder), wake_(wake)
{
}

// A request still waiting is carried out before the thread ends, so the last Keep reaches the
// disk. A written copy stays with its lock file, to be found later; without a copy the lock file
// is deleted too.
SetUpCopyKeeper::~SetUpCopyKeeper()
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        stopping_ = true;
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

// Returns without waiting for the disk. There is one slot for a request, so a newer one replaces
// an older one not yet begun: with A being written, Keep of B and then C writes only C.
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
        // Takes the place of a waiting write. One already under way is finished first and its file
        // deleted afterwards.
        request_ = Request::Remove;
        text_.clear();
    }
    asked_.notify_all();
}

// Waits until no request is waiting or being worked on. Work clears request_ and sets busy_ under
// one hold of the mutex, so there is no moment between them when this could return too early.
void SetUpCopyKeeper::Flush()
{
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return request_ == Request::None && !busy_; });
}

// Gives out the message once. Only the first failure in the keeper's life is recorded, so later
// ones neither change the message nor call wake_.
bool SetUpCopyKeeper::TakeFailure(std::string& message)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!failed_ || failureTaken_)
        return false;
    failureTaken_ = true;
    message = failure_;
    return true;
}

bool SetUpCopyKeeper::HasCopy() const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return copyWritten_;
}

// Empty until the first write has made its lock file. After that it names the place of the copy
// even while no copy exists there.
std::string SetUpCopyKeeper::CopyPath() const
{
    std::unique_lock<std::mutex> lock(mutex_);
    return base_.empty() ? std::string() : base_ + CopyExtension;
}

void SetUpCopyKeeper::Work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;)
    {
        // With stopping_ set and a request waiting, the loop still does the work and returns only
        // on the next round, when the slot is empty.
        asked_.wait(lock, [this] { return request_ != Request::None || stopping_; });
        if (request_ == Request::None)
            return;
        const Request request = request_;
        const std::string text = text_;
        request_ = Request::None;
        busy_ = true;
        // The mutex is free during the disk work, so Keep does not wait for fsync. Write and
        // RemoveCopy also lock it themselves and would deadlock otherwise.
        lock.unlock();
        std::string failure;
        bool written = true;
        if (request == Request::Write)
            written = Write(text, failure);
        else
            RemoveCopy();
        lock.lock();
        busy_ = false;
        const bool firstFailure = !written && !failed_;
        if (firstFailure)
        {
            failed_ = true;
            failure_ = failure;
        }
        done_.notify_all();
        if (firstFailure && wake_)
        {
            // wake_ runs on this thread with the mutex released, so it may call TakeFailure or
            // another locking method. Flush can return before wake_ has run.
            lock.unlock();
            wake_();
            lock.lock();
        }
    }
}

// Runs on the writing thread; base_ and lockFd_ are set only here, before
// the first copy, and read by the main thread only after Flush or the join.
bool SetUpCopyKeeper::Write(const std::string& text, std::string& failure)
{
    const auto fail = [&](const std::string& where) {
        failure = "cannot write to " + where + ": " + std::strerror(errno);
        return false;
    };
    if (folder_.empty())
    {
        // No system call has failed here, so errno is set by hand for the message that fail builds
        // from it.
        errno = ENOENT;
        return fail("the state folder (neither XDG_STATE_HOME nor HOME is set)");
    }
    if (lockFd_ < 0)
    {
        if (!MakeFolder(folder_))
            return fail(folder_);
        // The lock's name is made exclusively and held while this window
        // lives: that is how a later start tells a copy left behind.
        std::string name = folder_ + "/window-XXXXXX" + LockExtension;
        std::vector<char> buffer(name.begin(), name.end());
        buffer.push_back('\0');
        // The six X before the ending are replaced in the buffer, giving a name such as
        // window-a1B2c3.lock and a base_ ending in window-a1B2c3. O_CLOEXEC keeps a program
        // started from here from inheriting the descriptor and holding the lock on.
        const int fd = mkostemps(buffer.data(), int(std::strlen(LockExtension)), O_CLOEXEC);
        if (fd < 0)
            return fail(folder_);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            // unlink and close may change errno, so the cause is put aside and restored before
            // fail reads it.
            const int error = errno;
            unlink(buffer.data());
            close(fd);
            errno = error;
            return fail(folder_);
        }
        const std::string lockPath = buffer.data();
        std::unique_lock<std::mutex> lock(mutex_);
        lockFd_ = fd;
        base_ = lockPath.substr(0, lockPath.size() - std::strlen(LockExtension));
    }
    const std::string temporary = base_ + TemporaryExtension;
    const std::string copy = base_ + CopyExtension;
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return fail(temporary);
    // The bytes are forced to the disk before the rename, or a power cut could leave the copy's
    // name on a file without its contents. Until the rename the previous copy stays whole, so a
    // failed write does not cost it.
    if (!WriteAll(fd, text) || fsync(fd) != 0)
    {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        errno = error;
        return fail(temporary);
    }
    if (close(fd) != 0 || rename(temporary.c_str(), copy.c_str()) != 0)
    {
        const int error = errno;
        unlink(temporary.c_str());
        errno = error;
        return fail(copy);
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        copyWritten_ = true;
    }
    // Durable across a power cut only once the folder knows the new name.
    const int folder = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        fsync(folder);
        close(folder);
    }
    return true;
}

// Keeps the lock file and its descriptor, so the next Write reuses the same base_ instead of
// making a new name.
void SetUpCopyKeeper::RemoveCopy()
{
    if (!HasCopy())
        return;
    unlink((base_ + CopyExtension).c_str());
    std::unique_lock<std::mutex> lock(mutex_);
    copyWritten_ = false;
}
