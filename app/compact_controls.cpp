#include "compact_controls.h"

#include "form/form_controls.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <string>

namespace
{
double Linear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const MarkRgb& c)
{
    return 0.2126 * Linear(c.red) + 0.7152 * Linear(c.green) + 0.0722 * Linear(c.blue);
}
} // namespace

double ContrastRatio(const MarkRgb& a, const MarkRgb& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

MarkRgb MarkColour(const MarkRgb& error, const MarkRgb& background)
{
    // Towards white on a dark field, towards black on a light one.
    const double towards = Luminance(background) < 0.18 ? 1.0 : 0.0;
    MarkRgb colour = error;
    // Aimed above 3:1: the theme may draw the border's edge blended.
    for (int step = 0; step < 30 && ContrastRatio(colour, background) < 4.5; ++step)
    {
        colour.red += (towards - colour.red) * 0.1;
        colour.green += (towards - colour.green) * 0.1;
        colour.blue += (towards - colour.blue) * 0.1;
    }
    return colour;
}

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
MarkRgb Looked(GtkStyleContext* style, const char* name, const MarkRgb& otherwise)
{
    GdkRGBA found;
    if (!gtk_style_context_lookup_color(style, name, &found))
        return otherwise;
    return MarkRgb{found.red, found.green, found.blue};
}

// The missing-value mark and the text of a value that is not valid in the
// theme's own error colour, made to stand out from the field's background
// in every theme (Adwaita:dark draws the border of a field in error almost
// black on dark grey, and its text at 2.3:1).
std::string MarkRule(GtkStyleContext* style)
{
    const MarkRgb error = Looked(style, "error_color", MarkRgb{0.8, 0.0, 0.0});
    const MarkRgb base = Looked(style, "theme_base_color", MarkRgb{1.0, 1.0, 1.0});
    const MarkRgb mark = MarkColour(error, base);
    char rule[256];
    std::snprintf(rule, sizeof rule,
                  "\nwindow.zelvane-form entry.error {\n  border-color: rgb(%d, %d, %d);\n"
                  "  color: rgb(%d, %d, %d);\n}\n",
                  int(std::lround(mark.red * 255)), int(std::lround(mark.green * 255)),
                  int(std::lround(mark.blue * 255)), int(std::lround(mark.red * 255)),
                  int(std::lround(mark.green * 255)), int(std::lround(mark.blue * 255)));
    return rule;
}

GtkCssProvider* ScreenProvider()
{
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return provider;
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
        provider = ScreenProvider();
    if (loadedFor != FormScale)
    {
        // The check box's box grows with the text, from the 14 pixels the
        // themes draw it at.
        const std::string css =
            FormScale == 1.0 ? std::string(CompactControlsCss)
                             : ScalePixels(CompactControlsCss, FormScale) +
                                   ScalePixels("window.zelvane-form checkbutton check {\n"
                                               "  min-width: 14px;\n  min-height: 14px;\n}\n",
                                               FormScale);
        gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
        loadedFor = FormScale;
    }
    gtk_style_context_add_class(gtk_widget_get_style_context(window->GetHandle()),
                                "zelvane-form");
}

// Most windows never show a mark: the theme's colours are looked at, and
// the rule given to GTK, only when one first shows in a window.
void UseMarkColours(wxWindow* control)
{
    static const char* const worked = "zelvane-mark-colours";
    wxWindow* window = wxGetTopLevelParent(control);
    GObject* top = G_OBJECT((window ? window : control)->GetHandle());
    if (g_object_get_data(top, worked))
        return;
    g_object_set_data(top, worked, GINT_TO_POINTER(1));
    static GtkCssProvider* provider = nullptr;
    static std::string loaded;
    const std::string mark = MarkRule(gtk_widget_get_style_context(GTK_WIDGET(top)));
    if (mark == loaded)
        return;
    if (!provider)
        provider = ScreenProvider();
    gtk_css_provider_load_from_data(provider, mark.c_str(), -1, nullptr);
    loaded = mark;
}

double TextScaleFactor()
{
    GdkScreen* screen = gdk_screen_get_default();
    const double dpi = screen ? gdk_screen_get_resolution(screen) : -1;
    return dpi > 96 ? dpi / 96 : 1.0;
}
#else
void UseCompactControls(wxWindow*) {}
void UseMarkColours(wxWindow*) {}

double TextScaleFactor()
{
    return 1.0;
}
#endif
