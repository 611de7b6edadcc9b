// Reading the form as GTK draws it and as a screen reader hears it.
#ifndef ZELVANE_TESTS_GTK_PROBE_H
#define ZELVANE_TESTS_GTK_PROBE_H

#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

// The entry a drop-down or a text field types into.
inline GtkWidget* EntryOf(wxWindow* control)
{
    GtkWidget* widget = control->GetHandle();
    if (GTK_IS_COMBO_BOX(widget))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    return GTK_IS_ENTRY(widget) ? widget : nullptr;
}

// Whether the control shows GTK's error look.
inline bool ShowsError(wxWindow* control)
{
    GtkWidget* entry = control ? EntryOf(control) : nullptr;
    return entry && gtk_style_context_has_class(gtk_widget_get_style_context(entry), "error");
}

inline void CollectFocusable(GtkWidget* widget, gpointer list)
{
    std::vector<GtkWidget*>& widgets = *static_cast<std::vector<GtkWidget*>*>(list);
    // A drop-down's entry is reached twice: as its child and inside its box.
    if (gtk_widget_get_can_focus(widget) &&
        std::find(widgets.begin(), widgets.end(), widget) == widgets.end())
        widgets.push_back(widget);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectFocusable, list);
}

// Every widget of the control that can take the focus (a drop-down has its
// entry and its button).
inline std::vector<GtkWidget*> FocusableWidgets(wxWindow* control)
{
    std::vector<GtkWidget*> widgets;
    CollectFocusable(control->GetHandle(), &widgets);
    return widgets;
}

inline std::string AccessibleName(GtkWidget* widget)
{
    const char* name = atk_object_get_name(gtk_widget_get_accessible(widget));
    return name ? name : "";
}

inline std::string AccessibleDescription(GtkWidget* widget)
{
    const char* text = atk_object_get_description(gtk_widget_get_accessible(widget));
    return text ? text : "";
}

// A key as the keyboard sends it to the window, through the toolkit's
// handlers and GTK's key bindings, to whatever has the focus.
inline void PressKey(wxWindow* window, guint keyval, guint state = 0)
{
    GdkDisplay* display = gdk_display_get_default();
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE})
    {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window->GetHandle())));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = state;
        event->key.keyval = keyval;
        event->key.hardware_keycode = count > 0 ? keys[0].keycode : 23;
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    g_free(keys);
    wxYield();
}

// The desktop's text resolution for the frames made from now on, as Xft.dpi
// or GDK_DPI_SCALE would give it.
inline void UseTextResolution(double dpi)
{
    g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", int(dpi * 1024), NULL);
}

#endif
