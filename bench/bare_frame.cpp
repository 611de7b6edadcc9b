// A plain wxWidgets frame that shows what zelvane's first frame shows and
// does nothing else: the same menu bar, the same labels and inputs at the
// same places with the same choices and style sheet, and the status bar.
// The floor that zelvane's start-up is measured against.
#include "form/catalogues.h"
#include "form/form_inputs.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#ifdef __WXGTK3__
#include "compact_controls_css.h"

#include <gtk/gtk.h>
#endif

namespace
{
// Takes only the corner of the place; the callers that need a size read width and height
// themselves.
wxPoint At(const FormPlace& place)
{
    return wxPoint(place.x, place.y);
}

// The parent deletes its child windows, so the pointer from new is not kept here or in the helpers
// below.
void Label(wxWindow* parent, FormInput input)
{
    new wxStaticText(parent, wxID_ANY, FormInputs[input].label, At(FormInputs[input].labelPlace));
}

// The choices are handed to the constructor in one go, in the catalogue's order, and the box
// starts with an empty value.
void DropDown(wxWindow* parent, FormInput input, const ChoiceList& choices)
{
    const FormInputInfo& info = FormInputs[input];
    wxArrayString shown;
    for (int i = 0; i < choices.count; ++i)
        shown.push_back(choices.entries[i]);
    // Only the year can be typed as well as chosen; every other input made here takes nothing but
    // a listed choice.
    new wxComboBox(parent, info.id, "", At(info.place), wxSize(info.place.width, info.place.height), shown,
                   wxBORDER_SIMPLE | (input == InputYear ? 0 : wxCB_READONLY));
}

// Starts empty, with its id, position and size from the same table that DropDown reads.
void TextField(wxWindow* parent, FormInput input)
{
    const FormInputInfo& info = FormInputs[input];
    new wxTextCtrl(parent, info.id, "", At(info.place), wxSize(info.place.width, info.place.height));
}
} // namespace

class BareApp : public wxApp
{
public:
    // The base class's OnInit is not called, so wxWidgets' standard command line options are not
    // parsed. Everything is built before the frame is shown.
    bool OnInit() override
    {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxDefaultPosition,
                                     wxSize(430, 600), wxDEFAULT_FRAME_STYLE, "frame");
        // The same menus, items, keys and accelerators as zelvane's.
        wxMenu* fileMenu = new wxMenu;
        // The submenus empty, as zelvane's are until the File menu opens.
        fileMenu->Append(wxID_EXIT, "E&xit\tCtrl+Q", "Quit this program");
        fileMenu->Append(wxID_NEW, "&New\tCtrl+N", "Start a new set-up");
        // The new submenu belongs to the File menu once appended, as each menu belongs to the bar
        // and the bar to the frame.
        fileMenu->Append(wxID_ANY, "New from &Template", new wxMenu, "Start a new set-up from a template");
        fileMenu->Append(wxID_OPEN, "O&pen\tCtrl+O", "Open a file");
        fileMenu->Append(wxID_ANY, "Open &Recent", new wxMenu, "Open a file used lately");
        fileMenu->Append(wxID_SAVE, "S&ave\tCtrl+S", "Save the file");
        fileMenu->Append(wxID_SAVEAS, "Save As...\tShift+Ctrl+S", "Save the file as");
        // The label holds bytes outside ASCII, so it is converted explicitly from UTF-8 and does
        // not depend on the locale.
        fileMenu->Append(wxID_ANY, wxString::FromUTF8("Save as Te&mplate\xe2\x80\xa6"),
                         "Save the set-up as a template to start from");
        wxMenu* editMenu = new wxMenu;
        editMenu->Append(wxID_UNDO, "&Undo\tCtrl+Z", "Undo the last change");
        editMenu->Append(wxID_REDO, "&Redo\tShift+Ctrl+Z", "Redo the last change undone");
        editMenu->AppendSeparator();
        editMenu->Append(wxID_CUT, "Cu&t\tCtrl+X", "Cut the selected text");
        editMenu->Append(wxID_COPY, "&Copy\tCtrl+C", "Copy the selected text");
        editMenu->Append(wxID_PASTE, "&Paste\tCtrl+V", "Paste text");
        editMenu->Append(wxID_SELECTALL, "Select &All\tCtrl+A", "Select all the text of the field");
        wxMenu* helpMenu = new wxMenu;
        helpMenu->Append(wxID_ABOUT, "&About...\tF1", "Show about dialog");
        wxMenuBar* menuBar = new wxMenuBar;
        menuBar->Append(fileMenu, "&File");
        menuBar->Append(editMenu, "&Edit");
        menuBar->Append(helpMenu, "&Help");
        frame->SetMenuBar(menuBar);
        // Keys that no menu item shows: Ctrl+Y is a second key for Redo beside Shift+Ctrl+Z, and
        // Ctrl+W sends wxID_CLOSE, which is in no menu here. The count given to the table must
        // match this array.
        wxAcceleratorEntry keys[2];
        keys[0].Set(wxACCEL_CTRL, 'Y', wxID_REDO);
        keys[1].Set(wxACCEL_CTRL, 'W', wxID_CLOSE);
        frame->SetAcceleratorTable(wxAcceleratorTable(2, keys));

        // The first frame's rows, in the order zelvane makes them.
        wxPanel* form = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize(), 0, "form");
        // The order of creation is also the default tab order, so moving a call changes more than
        // the time it runs.
        Label(form, InputMonth);
        DropDown(form, InputMonth, MonthNames);
        // The year has no label of its own and directly follows the month's drop-down.
        DropDown(form, InputYear, YearChoices);
        Label(form, InputInstrument);
        DropDown(form, InputInstrument, InstrumentChoices);
        Label(form, InputMask);
        TextField(form, InputMask);
        Label(form, InputDewarOffset);
        TextField(form, InputDewarOffset);
        Label(form, InputMode);
        DropDown(form, InputMode, ModeChoices);

        // One field, without the default style's tooltips for text that is cut short.
        frame->CreateStatusBar(1, wxSTB_DEFAULT_STYLE & ~wxSTB_SHOW_TIPS, 0, "status_line");
        frame->SetStatusText("...");
#ifdef __WXGTK3__
        GtkCssProvider* provider = gtk_css_provider_new();
        // Added for the whole screen at application priority, so its rules win over the theme's.
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        // The length -1 tells GTK that the text ends at its null character.
        gtk_css_provider_load_from_data(provider, CompactControlsCss, -1, nullptr);
        // Rules in the sheet that name this class can match the frame and the widgets inside it.
        gtk_style_context_add_class(gtk_widget_get_style_context(frame->GetHandle()), "zelvane-form");
#endif
        frame->Show(true);
        // True lets the event loop start; false would end the program here.
        return true;
    }
};

wxIMPLEMENT_APP(BareApp);
