#include "compact_controls.h"

#include <wx/window.h>

#ifdef __WXGTK3__
#include "compact_controls_css.h"

#include <gtk/gtk.h>

void UseCompactControls(wxWindow* window)
{
    // One sheet for the whole program, scoped by the style class below to
    // the windows that ask for it.
    static GtkCssProvider* provider = nullptr;
    if (!provider)
    {
        provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, CompactControlsCss, -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                                  GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    gtk_style_context_add_class(gtk_widget_get_style_context(window->GetHandle()),
                                "zelvane-form");
}
#else
void UseCompactControls(wxWindow*) {}
#endif
