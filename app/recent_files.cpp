/*
 * Adds files to GTK's recent-files list, reads them back newest first and takes them off again.
 * Changes go through GTK's manager or, for a save, straight into the list's file: RecentFileOf
 * gathers the uri and the list's path, and AddRecentFile works from those strings with GLib alone,
 * without the manager. managerChanged keeps the two ways apart: a change given to the manager
 * stamps it, and RecentFileOf reads it to choose. In builds without GTK 3 the functions change
 * nothing and return empty results.
 */
#include "recent_files.h"

#include "core/state_folder.h"

#include <algorithm>
#include <chrono>
#include <sys/stat.h>

#ifdef __WXGTK3__
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#endif

namespace
{
const char* const AppName = "zelvane";
const char* const MimeType = "text/x-zelset";
const char* const AppExec = "zelvane %f";

using Clock = std::chrono::steady_clock;
// When GTK's manager was last given a change; it writes a quarter of a
// second later.
Clock::time_point managerChanged;
// Follows a change handed to the manager. managerChanged has no lock, so this and ManagerSettled
// belong on the one thread that uses the manager.
void NoteManagerChange()
{
    managerChanged = Clock::now();
}
bool ManagerSettled()
{
    // With a change 0.9 seconds ago this is false, with one 1.1 seconds ago true.
    return Clock::now() - managerChanged > std::chrono::seconds(1);
}
} // namespace

bool RecentFilesOurs()
{
#ifdef __WXGTK3__
    return !BelongsToAnotherAccount(g_get_user_data_dir());
#else
    return false;
#endif
}

void AddToRecentFiles(const wxString& path)
{
#ifdef __WXGTK3__
    if (!RecentFilesOurs())
        return;
    const wxScopedCharBuffer narrow = path.fn_str();
    // Null where the path is not absolute; such a file is left off the list.
    gchar* uri = g_filename_to_uri(narrow.data(), nullptr, nullptr);
    if (!uri)
        return;
    // Zeroed first: the fields not set below then mean no display name, no description, no groups
    // and not private.
    GtkRecentData data = {};
    data.mime_type = const_cast<gchar*>(MimeType);
    data.app_name = const_cast<gchar*>(AppName);
    data.app_exec = const_cast<gchar*>(AppExec);
    gtk_recent_manager_add_full(gtk_recent_manager_get_default(), uri, &data);
    NoteManagerChange();
    g_free(uri);
#else
    (void)path;
#endif
}

// Three outcomes: byManager set and both strings empty, both strings filled, or nothing set at
// all, which makes AddRecentFile return at once.
RecentFile RecentFileOf(const wxString& path)
{
    RecentFile file;
#ifdef __WXGTK3__
    if (!RecentFilesOurs())
        return file;
    if (!ManagerSettled())
    {
        file.byManager = true;
        return file;
    }
    // GTK's manager adds nothing where the desktop turned the list off.
    gboolean enabled = TRUE;
    // Without default settings, enabled stays TRUE.
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_get(settings, "gtk-recent-files-enabled", &enabled, nullptr);
    const wxScopedCharBuffer narrow = path.fn_str();
    gchar* uri = enabled ? g_filename_to_uri(narrow.data(), nullptr, nullptr) : nullptr;
    if (!uri)
        return file;
    file.uri = uri;
    g_free(uri);
    // Filled in only after uri, so a list that is not empty vouches for uri too; AddRecentFile
    // tests list alone.
    gchar* list = g_build_filename(g_get_user_data_dir(), "recently-used.xbel", nullptr);
    file.list = list;
    g_free(list);
#else
    (void)path;
#endif
    return file;
}

void AddRecentFile(const RecentFile& file)
{
#ifdef __WXGTK3__
    if (file.list.empty())
        return;
    GBookmarkFile* list = g_bookmark_file_new();
    GError* error = nullptr;
    const bool read = g_bookmark_file_load_from_file(list, file.list.c_str(), &error);
    // A list that is there but cannot be read is not written over.
    const bool missing = !read && g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    g_clear_error(&error);
    if (read || missing)
    {
        const char* uri = file.uri.c_str();
        // Makes the entry if the uri has none yet. For a file saved before, add_application raises
        // zelvane's count, say from 1 to 2, and renews its time, so no second entry appears.
        g_bookmark_file_set_mime_type(list, uri, MimeType);
        g_bookmark_file_add_application(list, uri, AppName, AppExec);
        g_bookmark_file_set_is_private(list, uri, FALSE);
        gchar* folder = g_path_get_dirname(file.list.c_str());
        // The folder may not exist yet, and the write below would then fail; one already there is
        // left as it is.
        g_mkdir_with_parents(folder, 0700);
        g_free(folder);
        // Readable by its owner alone, as GTK leaves it. GTK's own manager
        // reads it again once it sees it change.
        if (g_bookmark_file_to_file(list, file.list.c_str(), nullptr))
            g_chmod(file.list.c_str(), 0600);
    }
    g_bookmark_file_free(list);
#else
    (void)file;
#endif
}

std::vector<std::string> RecentFiles(std::size_t most)
{
    std::vector<std::string> files;
#ifdef __WXGTK3__
    struct Used
    {
        std::string path;
        time_t when;
    };
    std::vector<Used> used;
    GList* items = gtk_recent_manager_get_items(gtk_recent_manager_get_default());
    for (GList* item = items; item; item = item->next)
    {
        GtkRecentInfo* info = static_cast<GtkRecentInfo*>(item->data);
        const gchar* exec = nullptr;
        guint count = 0;
        time_t when = 0;
        // When zelvane last opened or saved it, not when another program did.
        if (!gtk_recent_info_has_application(info, AppName) ||
            !gtk_recent_info_get_application_info(info, AppName, &exec, &count, &when))
            continue;
        // Null for a uri that names no local file.
        gchar* path = g_filename_from_uri(gtk_recent_info_get_uri(info), nullptr, nullptr);
        if (!path)
            continue;
        struct stat st;
        // stat follows links: a link to a regular file is listed, a folder or a dangling link is
        // not.
        if (stat(path, &st) == 0 && S_ISREG(st.st_mode))
            used.push_back({path, when});
        g_free(path);
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(gtk_recent_info_unref));
    // Sorted before the cut, and after missing files were dropped, so those take up no place:
    // times 10, 30 and 20 with most 2 give 30 and 20. Equal times keep the manager's order.
    std::stable_sort(used.begin(), used.end(), [](const Used& a, const Used& b) { return a.when > b.when; });
    for (std::size_t i = 0; i < used.size() && i < most; ++i)
        files.push_back(used[i].path);
#else
    (void)most;
#endif
    return files;
}

void ClearRecentFiles()
{
#ifdef __WXGTK3__
    if (!RecentFilesOurs())
        return;
    GtkRecentManager* manager = gtk_recent_manager_get_default();
    // A list of its own, so removing and adding entries below does not disturb the loop.
    GList* items = gtk_recent_manager_get_items(manager);
    for (GList* item = items; item; item = item->next)
    {
        GtkRecentInfo* info = static_cast<GtkRecentInfo*>(item->data);
        if (!gtk_recent_info_has_application(info, AppName))
            continue;
        // Belongs to info, which is held until the list is freed, so it still serves after the
        // entry is removed.
        const char* uri = gtk_recent_info_get_uri(info);
        // GTK removes a whole entry only: one that other programs used too
        // is put back for them alone, with what they had given.
        gsize count = 0;
        gchar** apps = gtk_recent_info_get_applications(info, &count);
        gsize groupCount = 0;
        gchar** groups = gtk_recent_info_get_groups(info, &groupCount);
        struct Other
        {
            std::string name, exec;
        };
        std::vector<Other> others;
        for (gsize i = 0; i < count; ++i)
        {
            const gchar* exec = nullptr;
            guint times = 0;
            time_t when = 0;
            // For an entry used by A, zelvane and B, others becomes A and B, and the entry is
            // added back once for each; with zelvane alone it stays empty and nothing returns.
            if (g_strcmp0(apps[i], AppName) != 0 &&
                gtk_recent_info_get_application_info(info, apps[i], &exec, &times, &when))
                others.push_back({apps[i], exec ? exec : ""});
        }
        const std::string mime = gtk_recent_info_get_mime_type(info) ? gtk_recent_info_get_mime_type(info) : "";
        const bool isPrivate = gtk_recent_info_get_private_hint(info);
        gtk_recent_manager_remove_item(manager, uri, nullptr);
        for (const Other& other : others)
        {
            // Borrows its strings from mime, other and groups, so groups is freed only after this
            // loop.
            GtkRecentData data = {};
            data.mime_type = const_cast<gchar*>(mime.c_str());
            data.app_name = const_cast<gchar*>(other.name.c_str());
            data.app_exec = const_cast<gchar*>(other.exec.c_str());
            data.groups = groups;
            data.is_private = isPrivate;
            gtk_recent_manager_add_full(manager, uri, &data);
        }
        NoteManagerChange();
        g_strfreev(groups);
        g_strfreev(apps);
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(gtk_recent_info_unref));
#endif
}
