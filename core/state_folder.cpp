#include "state_folder.h"

#include "carefulwrite/careful_write.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/translation.h>

namespace
{
std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool OthersMayWrite(const struct stat& st)
{
    return (st.st_mode & 022) != 0;
}

// The account of the nearest part of the path that exists, links followed:
// whoever may put things there.
// The nearest part of the path that exists, links followed.
bool Nearest(std::string path, struct stat& st)
{
    for (;;)
    {
        if (stat(path.c_str(), &st) == 0)
            return true;
        if (path.empty() || path == "/")
            return false;
        const std::size_t slash = path.rfind('/');
        path = slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
    }
}

// Whether zelvane may make something in this folder: one of the account's
// own, or one shared by all (sticky and writable by everyone, as /tmp is),
// where each makes their own.
bool OwnOrShared(const struct stat& st)
{
    const bool shared = (st.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return st.st_uid == geteuid() || shared;
}

// Whether the way to the folder (to as much of it as exists) passes a link
// the kernel would not follow for this account: another account's link in
// a shared sticky folder, as /tmp/x planted to lead elsewhere. Nothing is
// made through one, not even the folder or a lock.
bool ThroughForeignLink(std::string path)
{
    struct stat st;
    while (lstat(path.c_str(), &st) != 0)
    {
        const std::size_t slash = path.rfind('/');
        if (slash == 0 || slash == std::string::npos)
            return false;
        path = path.substr(0, slash);
    }
    std::string resolved;
    WriteReport report;
    return !FollowLinks(path.c_str(), resolved, report) && report.problem == WriteProblem::LinkNotFollowed;
}

// The home the password database gives the account zelvane runs as.
std::string OwnHome()
{
    const struct passwd* account = getpwuid(geteuid());
    return account && account->pw_dir && account->pw_dir[0] == '/' ? account->pw_dir : std::string();
}
} // namespace

bool BelongsToAnotherAccount(const std::string& path)
{
    struct stat st;
    return Nearest(path, st) && !OwnOrShared(st);
}

std::string XdgUserFolder(const char* variable, const char* fallback)
{
    std::string base = EnvironmentValue(variable);
    if (base.empty() || base[0] != '/')
    {
        const std::string home = EnvironmentValue("HOME");
        base = !home.empty() && home[0] == '/' ? home + "/" + fallback : std::string();
    }
    // What is found first of the base belongs to whoever made it: another
    // account's home is left alone, and this account's own home used.
    if (!base.empty() && BelongsToAnotherAccount(base))
    {
        const std::string own = OwnHome();
        base = own.empty() ? std::string() : own + "/" + fallback;
    }
    return base;
}

std::string StateFolder()
{
    const std::string base = XdgUserFolder("XDG_STATE_HOME", ".local/state");
    return base.empty() ? base : base + "/zelvane";
}

std::string NoStateFolderReason()
{
    const std::string state = EnvironmentValue("XDG_STATE_HOME");
    const std::string home = EnvironmentValue("HOME");
    if (!state.empty())
        return home.empty() ? wxTRANSLATE("XDG_STATE_HOME is not an absolute path, and HOME is not set")
                            : wxTRANSLATE("XDG_STATE_HOME is not an absolute path, and HOME is not an "
                                          "absolute path");
    return home.empty() ? wxTRANSLATE("neither XDG_STATE_HOME nor HOME is set")
                        : wxTRANSLATE("neither XDG_STATE_HOME nor HOME is set to an absolute path");
}

bool TrustedStateFolder(const std::string& folder, bool make, std::string& why, int& error)
{
    error = 0;
    if (folder.empty() || folder[0] != '/')
    {
        why = NoStateFolderReason();
        return false;
    }
    if (ThroughForeignLink(folder))
    {
        why = wxTRANSLATE("the state folder is reached through another account's link");
        return false;
    }
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0)
    {
        if (errno != ENOENT || !make)
        {
            error = errno;
            why = wxTRANSLATE("the state folder cannot be reached");
            return false;
        }
        // What is missing is made for the user alone, and only inside a
        // folder of the user's own: never in another account's.
        for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
             slash = folder.find('/', slash + 1))
        {
            const std::string part = folder.substr(0, slash);
            struct stat there;
            if (stat(part.c_str(), &there) == 0)
                continue;
            if (BelongsToAnotherAccount(part))
            {
                why = wxTRANSLATE("the folder it would be made in belongs to someone else");
                return false;
            }
            mkdir(part.c_str(), 0700);
        }
        if (BelongsToAnotherAccount(folder))
        {
            why = wxTRANSLATE("the folder it would be made in belongs to someone else");
            return false;
        }
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        {
            error = errno;
            why = wxTRANSLATE("the state folder cannot be made");
            return false;
        }
        if (lstat(folder.c_str(), &st) != 0)
        {
            error = errno;
            why = wxTRANSLATE("the state folder cannot be made");
            return false;
        }
    }
    if (S_ISLNK(st.st_mode))
        why = wxTRANSLATE("the state folder is a link");
    else if (!S_ISDIR(st.st_mode))
        why = wxTRANSLATE("the state folder is not a folder");
    else if (st.st_uid != geteuid())
        why = wxTRANSLATE("the state folder belongs to someone else");
    else if (OthersMayWrite(st))
        why = wxTRANSLATE("others may write to the state folder");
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
