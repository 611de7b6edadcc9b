#include "catalogues.h"
#include "form_controls.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

// The reference is set before SetValue, whose text event reaches a handler
// that reads the control through it.
void CreateDropDown(wxComboBox*& box, wxWindow* parent, int id, const wxPoint& position,
                    const wxSize& size, const ChoiceList& choices)
{
    box = new wxComboBox(parent, id, "", position, size, choices.count, choices.entries,
                         wxBORDER_SIMPLE);
    KeepToOneLine(box);
    box->SetValue("");
}

void CreateTextField(wxTextCtrl*& field, wxWindow* parent, int id, const wxPoint& position,
                     const wxSize& size)
{
    field = new wxTextCtrl(parent, id, "", position, size, 0);
    KeepToOneLine(field);
}

void KeepToOneLine(wxWindow* control)
{
#ifdef __WXGTK3__
    // Other toolkits' single-line fields drop line breaks themselves.
    GtkWidget* widget = control->GetHandle();
    if (GTK_IS_BIN(widget) && !GTK_IS_ENTRY(widget))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    if (GTK_IS_ENTRY(widget))
        g_object_set(widget, "truncate-multiline", TRUE, NULL);
#else
    (void)control;
#endif
}
