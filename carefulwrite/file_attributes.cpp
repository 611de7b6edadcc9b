// What a file has beyond its bytes and mode bits: its access ACL and user
// attributes, read from the old file and given to the new one or a backup.
#include "write_steps.h"

#include <cstring>
#include <sys/xattr.h>

namespace careful
{
namespace
{
// Carries a file's access ACL and user attributes from one open file to another. Read must come
// first: it fills acl_ and user_, which Write then puts on a new file. GiveAccessOfTheFile takes
// only the ACL from them and joins it with the file's owner, group and mode to decide who may open
// a backup. In Read, a file system without ACLs or attributes counts as a file that has none, not
// as a failure.
bool Unsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}
} // namespace

Attributes::~Attributes()
{
    if (acl_)
        acl_free(acl_);
}

bool Attributes::Read(int handle)
{
    const std::string path = ProcPath(handle);
    acl_ = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (!acl_ && !Unsupported(errno))
        return false;
    // An ACL that says no more than the mode is dropped, so a null acl_ means the mode bits tell
    // everything: user::rw-, group::r--, other::r-- is just 0644.
    if (acl_ && acl_equiv_mode(acl_, nullptr) == 0)
    {
        acl_free(acl_);
        acl_ = nullptr;
    }
    const ssize_t size = listxattr(path.c_str(), nullptr, 0);
    if (size < 0)
        return Unsupported(errno);
    std::vector<char> names(std::size_t(size) + 1);
    const ssize_t got = listxattr(path.c_str(), names.data(), names.size());
    if (got < 0)
        return false;
    // The names lie end to end, each closed by a NUL: for "user.a" and "user.bc", at goes 0, 7, 15
    // and stops there.
    for (std::size_t at = 0; at < std::size_t(got); at += std::strlen(&names[at]) + 1)
    {
        const std::string name = &names[at];
        if (name.compare(0, 5, "user.") != 0)
            continue;
        const ssize_t length = getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (length < 0)
            return false;
        std::string value(std::size_t(length), '\0');
        const ssize_t read = getxattr(path.c_str(), name.c_str(), &value[0], value.size());
        if (read < 0)
            return false;
        // The value may have shrunk since its length was asked.
        value.resize(std::size_t(read));
        user_.push_back({name, value});
    }
    return true;
}

bool Attributes::Write(int fd, mode_t mode) const
{
    if (acl_)
    {
        if (acl_set_fd(fd, acl_) != 0)
            return false;
    }
    else if (acl_t inherited = acl_get_fd(fd))
    {
        // A folder's default ACL may have given the new file entries the old one never had; they
        // are replaced by the three that mode stands for.
        const bool extended = acl_equiv_mode(inherited, nullptr) != 0;
        acl_free(inherited);
        if (extended)
        {
            acl_t plain = acl_from_mode(mode);
            const bool set = plain && acl_set_fd(fd, plain) == 0;
            if (plain)
                acl_free(plain);
            if (!set)
                return false;
        }
    }
    for (const auto& attribute : user_)
        if (fsetxattr(fd, attribute.first.c_str(), attribute.second.data(), attribute.second.size(), 0) !=
            0)
            return false;
    return true;
}

// As open as the file and never more: the file's group where it can be
// set, else group bits cut to what others may; the file's ACL, with the
// file's owner named where the backup has another.
void GiveAccessOfTheFile(int backup, const struct stat& file, const Attributes& attributes)
{
    mode_t mode = file.st_mode & 0777;
    const bool grouped = fchown(backup, uid_t(-1), file.st_gid) == 0;
    // With the group not set, these bits would serve some other group, so each stays only if
    // others have it too: 0664 becomes 0644, and 0640 becomes 0600.
    if (!grouped)
        mode = (mode & ~mode_t(070)) | (mode & 070 & ((mode & 07) << 3));
    fchmod(backup, mode);
    if (file.st_uid == geteuid() && !attributes.Acl())
        return;
    acl_t acl = attributes.Acl() ? acl_dup(attributes.Acl()) : acl_from_mode(mode);
    if (!acl)
        return;
    bool ok = true;
    // The backup belongs to the saver here, so the file's owner gets an entry by name, with the
    // read and write bits they had. A named entry needs a mask, hence acl_calc_mask.
    if (file.st_uid != geteuid())
    {
        acl_entry_t entry;
        acl_permset_t permissions;
        const uid_t owner = file.st_uid;
        ok = acl_create_entry(&acl, &entry) == 0 && acl_set_tag_type(entry, ACL_USER) == 0 &&
             acl_set_qualifier(entry, &owner) == 0 && acl_get_permset(entry, &permissions) == 0 &&
             acl_clear_perms(permissions) == 0;
        if (ok && (file.st_mode & S_IRUSR))
            ok = acl_add_perm(permissions, ACL_READ) == 0;
        if (ok && (file.st_mode & S_IWUSR))
            ok = acl_add_perm(permissions, ACL_WRITE) == 0;
        ok = ok && acl_calc_mask(&acl) == 0;
    }
    if (ok && !grouped)
    {
        // The group entry is the saver's group now: no more than others.
        acl_entry_t entry;
        for (int id = ACL_FIRST_ENTRY; acl_get_entry(acl, id, &entry) == 1; id = ACL_NEXT_ENTRY)
        {
            acl_tag_t tag;
            acl_permset_t permissions;
            if (acl_get_tag_type(entry, &tag) != 0 || tag != ACL_GROUP_OBJ ||
                acl_get_permset(entry, &permissions) != 0)
                continue;
            if (!(file.st_mode & S_IROTH))
                acl_delete_perm(permissions, ACL_READ);
            if (!(file.st_mode & S_IWOTH))
                acl_delete_perm(permissions, ACL_WRITE);
            acl_delete_perm(permissions, ACL_EXECUTE);
        }
        ok = acl_calc_mask(&acl) == 0;
    }
    if (ok)
        acl_set_fd(backup, acl);
    acl_free(acl);
}
} // namespace careful
