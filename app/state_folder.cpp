/*
 * Works out from the environment where the user's state belongs, and checks by owner, type and
 * mode whether a folder or file there may be used. The checks look at a link itself rather than at
 * what it points to, so a link in the final place is refused.
 */
#include "state_folder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string EnvironmentValue(const char* name)
{
    // An unset variable becomes an empty string, so callers treat unset and empty alike.
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool OthersMayWrite(const struct stat& st)
{
    // Tests the write bits of group and others: 0755 passes, while 0775 leaves 020 and is refused.
    return (st.st_mode & 022) != 0;
}
} // namespace

std::string StateFolder()
{
    const std::string state = EnvironmentValue("XDG_STATE_HOME");
    if (!state.empty() && state[0] == '/')
        return state + "/zelvane";
    const std::string home = EnvironmentValue("HOME");
    if (!home.empty() && home[0] == '/')
        return home + "/.local/state/zelvane";
    return std::string();
}

std::string NoStateFolderReason()
{
    const std::string state = EnvironmentValue("XDG_STATE_HOME");
    const std::string home = EnvironmentValue("HOME");
    // Assumes StateFolder has already turned both values down, so a HOME that is not empty must be
    // a relative path.
    const std::string homeWrong = home.empty() ? "HOME is not set" : "HOME is not an absolute path";
    if (!state.empty())
        return "XDG_STATE_HOME is not an absolute path, and " + homeWrong;
    return "neither XDG_STATE_HOME nor HOME is set" + std::string(home.empty() ? "" : " to an absolute path");
}

// On failure why is set, and error holds errno if a system call failed or 0 if the folder was
// refused for what it is. With make false, a missing folder is a failure.
bool TrustedStateFolder(const std::string& folder, bool make, std::string& why, int& error)
{
    error = 0;
    if (folder.empty() || folder[0] != '/')
    {
        why = NoStateFolderReason();
        return false;
    }
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0)
    {
        if (errno != ENOENT || !make)
        {
            error = errno;
            why = "the state folder cannot be reached";
            return false;
        }
        // The parents as any program of the user's makes them; the folder
        // itself for the user alone.
        for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
             slash = folder.find('/', slash + 1))
            mkdir(folder.substr(0, slash).c_str(), 0700);
        // Another program may have made the folder in the meantime, so EEXIST is accepted and the
        // second lstat examines whatever is there.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        {
            error = errno;
            why = "the state folder cannot be made";
            return false;
        }
        if (lstat(folder.c_str(), &st) != 0)
        {
            error = errno;
            why = "the state folder cannot be made";
            return false;
        }
    }
    if (S_ISLNK(st.st_mode))
        why = "the state folder is a link";
    else if (!S_ISDIR(st.st_mode))
        why = "the state folder is not a folder";
    else if (st.st_uid != geteuid())
        why = "the state folder belongs to someone else";
    else if (OthersMayWrite(st))
        why = "others may write to the state folder";
    else
        return true;
    return false;
}

bool TrustedStateFile(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
           !OthersMayWrite(st);
}
