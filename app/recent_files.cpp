#include "recent_files.h"

#include "core/state_folder.h"

#include <algorithm>
#include <sys/stat.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
const char* const AppName = "zelvane";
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
    gchar* uri = g_filename_to_uri(narrow.data(), nullptr, nullptr);
    if (!uri)
        return;
    GtkRecentData data = {};
    data.mime_type = const_cast<gchar*>("text/x-zelset");
    data.app_name = const_cast<gchar*>(AppName);
    data.app_exec = const_cast<gchar*>("zelvane %f");
    gtk_recent_manager_add_full(gtk_recent_manager_get_default(), uri, &data);
    g_free(uri);
#else
    (void)path;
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
        gchar* path = g_filename_from_uri(gtk_recent_info_get_uri(info), nullptr, nullptr);
        if (!path)
            continue;
        struct stat st;
        if (stat(path, &st) == 0 && S_ISREG(st.st_mode))
            used.push_back({path, when});
        g_free(path);
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(gtk_recent_info_unref));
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
    GList* items = gtk_recent_manager_get_items(manager);
    for (GList* item = items; item; item = item->next)
    {
        GtkRecentInfo* info = static_cast<GtkRecentInfo*>(item->data);
        if (!gtk_recent_info_has_application(info, AppName))
            continue;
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
            if (g_strcmp0(apps[i], AppName) != 0 &&
                gtk_recent_info_get_application_info(info, apps[i], &exec, &times, &when))
                others.push_back({apps[i], exec ? exec : ""});
        }
        const std::string mime = gtk_recent_info_get_mime_type(info) ? gtk_recent_info_get_mime_type(info) : "";
        const bool isPrivate = gtk_recent_info_get_private_hint(info);
        gtk_recent_manager_remove_item(manager, uri, nullptr);
        for (const Other& other : others)
        {
            GtkRecentData data = {};
            data.mime_type = const_cast<gchar*>(mime.c_str());
            data.app_name = const_cast<gchar*>(other.name.c_str());
            data.app_exec = const_cast<gchar*>(other.exec.c_str());
            data.groups = groups;
            data.is_private = isPrivate;
            gtk_recent_manager_add_full(manager, uri, &data);
        }
        g_strfreev(groups);
        g_strfreev(apps);
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(gtk_recent_info_unref));
#endif
}
