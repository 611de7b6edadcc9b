#include "form_controls.h"
#include "observation_settings.h"

#include "app/compact_controls.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
// Marked by a refused save and not given a value since.
bool markedMissing[FormInputCount];

#ifdef __WXGTK3__
// The widgets of a control that take the focus: a drop-down's own widget,
// its entry and its button; a field's or a check box's one widget.
void CollectFocusWidgets(GtkWidget* widget, gpointer list)
{
    std::vector<GtkWidget*>& widgets = *static_cast<std::vector<GtkWidget*>*>(list);
    // A drop-down's entry is reached twice: as its child and inside its box.
    if ((gtk_widget_get_can_focus(widget) || GTK_IS_COMBO_BOX(widget)) &&
        std::find(widgets.begin(), widgets.end(), widget) == widgets.end())
        widgets.push_back(widget);
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectFocusWidgets, list);
}

GtkWidget* EntryOf(wxWindow* control)
{
    GtkWidget* widget = control->GetHandle();
    if (GTK_IS_COMBO_BOX(widget))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    return GTK_IS_ENTRY(widget) ? widget : nullptr;
}

const char* const SpokenNameKey = "zelvane-spoken-name";
const char* const DescriptionKey = "zelvane-description";
const char* const AccessibleMadeKey = "zelvane-accessible-made";

typedef AtkObject* (*GetAccessibleFunction)(GtkWidget*);
std::vector<std::pair<GType, GetAccessibleFunction>> originalGetAccessible;

GetAccessibleFunction OriginalGetAccessible(GType type)
{
    for (; type; type = g_type_parent(type))
        for (const auto& original : originalGetAccessible)
            if (original.first == type)
                return original.second;
    return nullptr;
}

void PutNameOn(GtkWidget* widget, AtkObject* accessible)
{
    const char* name = static_cast<const char*>(g_object_get_data(G_OBJECT(widget), SpokenNameKey));
    if (!accessible || !name)
        return;
    const char* now = atk_object_get_name(accessible);
    if (!now || std::strcmp(now, name) != 0)
        atk_object_set_name(accessible, name);
    // A screen reader speaks a description again each time it is set, and
    // the accessible object is asked for at every move of the focus.
    const char* description =
        static_cast<const char*>(g_object_get_data(G_OBJECT(widget), DescriptionKey));
    const char* described = atk_object_get_description(accessible);
    if (description && (!described || std::strcmp(described, description) != 0))
        atk_object_set_description(accessible, description);
}

// GTK makes a widget's accessible object the first time something asks for
// it: a screen reader, or a test. The name goes on it then, so that a desktop
// without one pays nothing for the names.
AtkObject* NamedAccessible(GtkWidget* widget)
{
    AtkObject* accessible = OriginalGetAccessible(G_OBJECT_TYPE(widget))(widget);
    if (!g_object_get_data(G_OBJECT(widget), AccessibleMadeKey))
        g_object_set_data(G_OBJECT(widget), AccessibleMadeKey, widget);
    PutNameOn(widget, accessible);
    return accessible;
}

void NameWhenAsked(GType type)
{
    GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(g_type_class_ref(type));
    if (widgetClass->get_accessible != NamedAccessible)
    {
        originalGetAccessible.push_back({type, widgetClass->get_accessible});
        widgetClass->get_accessible = NamedAccessible;
    }
    g_type_class_unref(widgetClass);
}
#endif

void SetSpokenName(wxWindow* control, const wxString& name, const char* description)
{
#ifdef __WXGTK3__
    std::vector<GtkWidget*> widgets;
    CollectFocusWidgets(control->GetHandle(), &widgets);
    const wxScopedCharBuffer utf8 = name.utf8_str();
    for (GtkWidget* widget : widgets)
    {
        NameWhenAsked(G_OBJECT_TYPE(widget));
        const char* now = static_cast<const char*>(g_object_get_data(G_OBJECT(widget), SpokenNameKey));
        if (now && std::strcmp(now, utf8.data()) == 0)
            continue;
        g_object_set_data_full(G_OBJECT(widget), SpokenNameKey, g_strdup(utf8.data()), g_free);
        if (description)
            g_object_set_data_full(G_OBJECT(widget), DescriptionKey, g_strdup(description), g_free);
        // Already asked for: named at once.
        if (g_object_get_data(G_OBJECT(widget), AccessibleMadeKey))
            PutNameOn(widget, gtk_widget_get_accessible(widget));
    }
#else
    (void)description;
    control->SetName(name);
#endif
}

// The control itself holds whether it shows the look, so a control made anew
// starts without it.
void ShowErrorLook(wxWindow* control, bool error)
{
#ifdef __WXGTK3__
    if (GtkWidget* entry = EntryOf(control))
    {
        GtkStyleContext* style = gtk_widget_get_style_context(entry);
        if (error)
        {
            UseMarkColours(control);
            gtk_style_context_add_class(style, GTK_STYLE_CLASS_ERROR);
        }
        else
            gtk_style_context_remove_class(style, GTK_STYLE_CLASS_ERROR);
    }
#else
    if (control->UseForegroundColour() == error)
        return;
    control->SetForegroundColour(error ? *wxRED : wxNullColour);
    control->Refresh();
#endif
}
} // namespace

wxWindow* InputControl(FormInput input)
{
    if (input < 0 || input >= FormInputCount || !rowsBuilt[FormInputs[input].row])
        return nullptr;
    const ControlReference& control = FormInputs[input].control;
    if (control.box)
        return *control.box;
    if (control.field)
        return *control.field;
    return *control.check;
}

#ifdef __WXGTK3__
extern const char* const LabelledInputKey;

namespace
{
// The widget of a control that takes the focus: a drop-down's entry.
GtkWidget* FocusTarget(wxWindow* control)
{
    GtkWidget* entry = EntryOf(control);
    return entry ? entry : control->GetHandle();
}

// Each label is the label of its input's widget that takes the focus, so
// that a screen reader hears it as the input's (label-for, labelled-by),
// whenever the rows were made.
void TieLabels(wxWindow* area)
{
    for (wxWindow* child : area->GetChildren())
    {
        GtkWidget* label = child->GetHandle();
        if (!GTK_IS_LABEL(label))
            continue;
        const int input = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(label), LabelledInputKey)) - 1;
        wxWindow* control = input >= 0 ? InputControl(FormInput(input)) : nullptr;
        if (!control)
            continue;
        GtkWidget* target = FocusTarget(control);
        if (gtk_label_get_mnemonic_widget(GTK_LABEL(label)) != target)
            gtk_label_set_mnemonic_widget(GTK_LABEL(label), target);
        // The year has no label of its own: the date's names it too. GTK
        // adds no label-for of its own once one is there, so the month's
        // is given with it.
        wxWindow* year = input == InputMonth ? InputControl(InputYear) : nullptr;
        if (year)
        {
            AtkObject* named = gtk_widget_get_accessible(label);
            for (GtkWidget* labelled : {target, FocusTarget(year)})
            {
                AtkObject* accessible = gtk_widget_get_accessible(labelled);
                atk_object_add_relationship(named, ATK_RELATION_LABEL_FOR, accessible);
                atk_object_add_relationship(accessible, ATK_RELATION_LABELLED_BY, named);
            }
        }
    }
}
} // namespace
#endif

void ArrangeInputs()
{
#ifdef __WXGTK3__
    if (wxWindow* first = InputControl(InputMonth))
        TieLabels(first->GetParent());
#endif
    wxWindow* previous = nullptr;
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        wxWindow* control = InputControl(input);
        if (!control)
            continue;
        // Rows are created as they come and go; the keyboard follows the
        // screen instead.
        if (previous)
            control->MoveAfterInTabOrder(previous);
        previous = control;
        const wxString description = InputDescription(input);
        const wxScopedCharBuffer utf8 = description.utf8_str();
        SetSpokenName(control, InputName(input, ObservationSettings),
                      description.empty() ? nullptr : utf8.data());
    }
}

void MarkMissing(const std::vector<FormInput>& inputs)
{
    for (FormInput input : inputs)
        markedMissing[input] = true;
    RefreshMarks();
}

void RefreshMarks()
{
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        wxWindow* control = InputControl(input);
        if (!control)
            continue;
        const wxString& value = InputValue(input, ObservationSettings);
        if (!value.empty())
            markedMissing[i] = false;
        const bool badNumber = !NumberWellFormed(input, value);
        ShowErrorLook(control, markedMissing[i] || badNumber);
        if (badNumber && !control->GetToolTip())
            control->SetToolTip(NumberHint(input));
        else if (!badNumber && control->GetToolTip())
            control->UnsetToolTip();
    }
}

void ForgetMarks(FormInput input)
{
    markedMissing[input] = false;
}

