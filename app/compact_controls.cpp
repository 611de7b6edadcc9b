#include "compact_controls.h"

#include "form/form_controls.h"

#include <wx/window.h>

#include <cctype>
#include <cmath>
#include <string>

#ifdef __WXGTK3__
#include "compact_controls_css.h"

#include <gtk/gtk.h>

namespace
{
// Every "<number>px" in the sheet, grown by the factor; rounded down, since
// the room for the text is what the sheet is for.
std::string ScalePixels(const char* css, double factor)
{
    std::string out;
    const std::string in(css);
    std::size_t i = 0;
    while (i < in.size())
    {
        std::size_t end = i;
        while (end < in.size() && std::isdigit(static_cast<unsigned char>(in[end])))
            ++end;
        const bool number = end > i && (i == 0 || !std::isalnum(static_cast<unsigned char>(in[i - 1])));
        if (number && in.compare(end, 2, "px") == 0)
        {
            out += std::to_string(int(std::floor(std::stoi(in.substr(i, end - i)) * factor)));
            i = end;
        }
        else
        {
            out += in[i];
            ++i;
        }
    }
    return out;
}
} // namespace

void UseCompactControls(wxWindow* window)
{
    // One sheet for the whole program, scoped by the style class below to
    // the windows that ask for it; loaded again only when the text size
    // has changed.
    static GtkCssProvider* provider = nullptr;
    static double loadedFor = 0;
    if (!provider)
    {
        provider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                                  GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    if (loadedFor != FormScale)
    {
        const std::string css = FormScale == 1.0 ? std::string(CompactControlsCss)
                                                 : ScalePixels(CompactControlsCss, FormScale);
        gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
        loadedFor = FormScale;
    }
    gtk_style_context_add_class(gtk_widget_get_style_context(window->GetHandle()),
                                "zelvane-form");
}

double TextScaleFactor()
{
    GdkScreen* screen = gdk_screen_get_default();
    const double dpi = screen ? gdk_screen_get_resolution(screen) : -1;
    return dpi > 96 ? dpi / 96 : 1.0;
}
#else
void UseCompactControls(wxWindow*) {}

double TextScaleFactor()
{
    return 1.0;
}
#endif
