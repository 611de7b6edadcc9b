#include "catalogues.h"
#include "form_controls.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/intl.h>
#include <wx/translation.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

double FormScale = 1.0;

#ifdef __WXGTK3__
namespace
{
void NoFocusForButtons(GtkWidget* widget, gpointer)
{
    if (GTK_IS_BUTTON(widget))
        gtk_widget_set_can_focus(widget, FALSE);
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), NoFocusForButtons, nullptr);
}
} // namespace
#endif

int Scaled(int pixels)
{
    // At the design's text size every pixel stays exactly where it was.
    if (FormScale == 1.0 || pixels < 0)
        return pixels;
    return int(std::lround(pixels * FormScale));
}

int FormShift = 0;

namespace
{
int ShiftedX(int x)
{
    return x >= InputColumn ? x + FormShift : x;
}
} // namespace

wxPoint ScaledPosition(const FormPlace& place)
{
    return wxPoint(ShiftedX(Scaled(place.x)), Scaled(place.y));
}

// Text sizes are rounded to whole pixels, so a label's text can grow a little
// faster than the form; its start is rounded down to keep it clear of its
// input.
wxPoint ScaledLabelPosition(const FormPlace& place)
{
    if (FormScale == 1.0)
        return wxPoint(ShiftedX(place.x), place.y);
    return wxPoint(ShiftedX(int(std::floor(place.x * FormScale))), Scaled(place.y));
}

// Measured as the labels are drawn: made, read and removed again.
int LabelShift(wxWindow* parent)
{
    // English is the design itself.
    if (!wxTranslations::Get())
        return 0;
    std::vector<const char*> labels;
    for (const FormInputInfo& info : FormInputs)
        if (info.label && info.labelPlace.x < InputColumn)
            labels.push_back(info.label);
    labels.push_back(MarkedGratingLabel);
    int english = 0, translated = 0;
    for (const char* text : labels)
    {
        wxStaticText probe(parent, wxID_ANY, wxString(text));
        english = std::max(english, probe.GetBestSize().x);
        probe.SetLabel(wxGetTranslation(text));
        translated = std::max(translated, probe.GetBestSize().x);
    }
    return std::max(translated - english, 0);
}

wxSize ScaledSize(const FormPlace& place)
{
    return wxSize(Scaled(place.width), Scaled(place.height));
}

#ifdef __WXGTK3__
namespace
{
const char* const LabelInputKey = "zelvane-label-input";
} // namespace
// The input a label names, plus one (none: 0).
extern const char* const LabelledInputKey;
const char* const LabelledInputKey = "zelvane-labelled-input";
namespace
{

// The label's key moves the focus to its input, whatever control now holds
// that input.
gboolean FocusLabelledInput(GtkWidget* label, gboolean, gpointer)
{
    const int input = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(label), LabelInputKey));
    if (wxWindow* control = InputControl(FormInput(input)))
        control->SetFocus();
    return TRUE;
}
} // namespace
#endif

void GiveAccessKey(wxStaticText* label, FormInput input, const wxString& text)
{
    label->SetLabel(text);
#ifdef __WXGTK3__
    GtkWidget* widget = label->GetHandle();
    if (GTK_IS_LABEL(widget) && !g_object_get_data(G_OBJECT(widget), LabelInputKey))
        g_signal_connect(widget, "mnemonic-activate", G_CALLBACK(FocusLabelledInput), nullptr);
    g_object_set_data(G_OBJECT(widget), LabelInputKey, GINT_TO_POINTER(int(input) + 0));
    g_object_set_data(G_OBJECT(widget), LabelledInputKey, GINT_TO_POINTER(int(input) + 1));
#endif
}

wxStaticText* CreateLabel(wxWindow* parent, FormInput input, const wxString& text)
{
    const FormInputInfo& info = FormInputs[input];
    wxStaticText* label = new wxStaticText(parent, wxID_ANY, "", ScaledLabelPosition(info.labelPlace));
    GiveAccessKey(label, input, text.empty() ? wxGetTranslation(info.label) : text);
#ifdef __WXGTK3__
    // A label made in a window already shown underlines its key for good;
    // the window's own state, told again, makes it show only while Alt is
    // held, as on the other labels.
    GtkWidget* top = gtk_widget_get_toplevel(label->GetHandle());
    if (GTK_IS_WINDOW(top) && gtk_widget_get_mapped(top))
    {
        const gboolean visible = gtk_window_get_mnemonics_visible(GTK_WINDOW(top));
        gtk_window_set_mnemonics_visible(GTK_WINDOW(top), !visible);
        gtk_window_set_mnemonics_visible(GTK_WINDOW(top), visible);
    }
#endif
    // With larger text the label's own height grows otherwise than the
    // form's: it is centred on its input instead.
    if (FormScale != 1.0)
    {
        const int inputHeight = info.place.height > 0 ? Scaled(info.place.height) : Scaled(18);
        const int y = Scaled(info.place.y) + (inputHeight - label->GetBestSize().y) / 2;
        label->Move(label->GetPosition().x, y);
    }
    return label;
}

namespace
{
// The reference is set before SetValue, whose text event reaches a handler
// that reads the control through it. Typed text would show one thing and
// save another; only a typed drop-down (the year) takes text not listed.
void CreateDropDown(wxComboBox*& box, wxWindow* parent, FormInput input, const ChoiceList& choices)
{
    const FormInputInfo& info = FormInputs[input];
    const bool typed = InputKind(input) == TypedDropDown;
    wxArrayString shown;
    for (int i = 0; i < choices.count; ++i)
        shown.push_back(choices.translated ? wxGetTranslation(choices.entries[i]) : choices.entries[i]);
    box = new wxComboBox(parent, info.id, "", ScaledPosition(info.place),
                         ScaledSize(info.place), shown,
                         wxBORDER_SIMPLE | (typed ? 0 : wxCB_READONLY));
    KeepToOneLine(box);
#ifdef __WXGTK3__
    // The arrow button would be a second Tab stop with the same name; the
    // keyboard opens the list from the entry.
    NoFocusForButtons(box->GetHandle(), nullptr);
#endif
    if (typed)
        box->SetValue("");
    else
        ShowChoice(box, wxString());
}

void CreateTextField(wxTextCtrl*& field, wxWindow* parent, FormInput input)
{
    const FormInputInfo& info = FormInputs[input];
    field = new wxTextCtrl(parent, info.id, "", ScaledPosition(info.place),
                           ScaledSize(info.place), 0);
    KeepToOneLine(field);
}
} // namespace

void CreateInput(wxWindow* parent, FormInput input, const ObservationRecord& settings)
{
    const FormInputInfo& info = FormInputs[input];
    if (info.label)
    {
        wxStaticText* label = CreateLabel(parent, input, InputMarkedLabel(input, settings));
        if (info.labelControl)
            *info.labelControl = label;
    }
    const ControlReference& control = info.control;
    switch (control.kind)
    {
    case DropDown:
    case TypedDropDown:
        CreateDropDown(*control.box, parent, input, *InputChoices(input, settings));
        break;
    case TextField:
        CreateTextField(*control.field, parent, input);
        break;
    case TickBox:
        // Its label beside it names it; the box shows no text of its own.
        *control.check = new wxCheckBox(parent, info.id, "", ScaledPosition(info.place));
        break;
    }
}

void ShowChoice(wxComboBox* box, const wxString& label)
{
    const int entry = label.empty() ? wxNOT_FOUND : box->FindString(label, true);
    box->SetSelection(entry);
    // No selection leaves the text shown; only this empties it, silently.
    if (entry == wxNOT_FOUND)
        box->ChangeValue("");
}

void ShowInputValue(FormInput input, const ObservationRecord& settings)
{
    wxWindow* control = InputControl(input);
    const wxString& value = InputValue(input, settings);
    if (wxComboBox* box = dynamic_cast<wxComboBox*>(control))
    {
        // Only a typed drop-down takes text that is not in its list. A
        // translated list (the months) is kept in English and shown in the
        // program's language.
        const ChoiceList* choices = InputChoices(input, settings);
        if (box->HasFlag(wxCB_READONLY))
            ShowChoice(box, choices && choices->translated && !value.empty() ? wxGetTranslation(value) : value);
        else
            box->SetValue(value);
    }
    else if (wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(control))
        field->SetValue(value);
    else if (wxCheckBox* check = dynamic_cast<wxCheckBox*>(control))
        check->SetValue(InputTicked(input, settings));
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
