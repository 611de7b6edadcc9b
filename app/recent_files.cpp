#include "recent_files.h"

#include "core/state_folder.h"

#ifdef __WXGTK3__
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#endif

RecentFile RecentFileOf(const wxString& path)
{
    RecentFile file;
#ifdef __WXGTK3__
    if (BelongsToAnotherAccount(g_get_user_data_dir()))
        return file;
    gboolean enabled = TRUE;
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_get(settings, "gtk-recent-files-enabled", &enabled, nullptr);
    if (!enabled)
        return file;
    const wxScopedCharBuffer narrow = path.fn_str();
    gchar* uri = g_filename_to_uri(narrow.data(), nullptr, nullptr);
    if (!uri)
        return file;
    file.uri = uri;
    g_free(uri);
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
    if (file.uri.empty())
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
        g_bookmark_file_set_mime_type(list, uri, "text/x-zelset");
        g_bookmark_file_add_application(list, uri, "zelvane", "zelvane %f");
        g_bookmark_file_set_is_private(list, uri, FALSE);
        gchar* folder = g_path_get_dirname(file.list.c_str());
        g_mkdir_with_parents(folder, 0700);
        g_free(folder);
        // Readable by its owner alone, as GTK leaves it.
        if (g_bookmark_file_to_file(list, file.list.c_str(), nullptr))
            g_chmod(file.list.c_str(), 0600);
    }
    g_bookmark_file_free(list);
#else
    (void)file;
#endif
}
