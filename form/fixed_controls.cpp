#include "app/my_frame.h"
#include "form_controls.h"
#include "catalogues.h"
#include "observation_settings.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

void MyFrame::CreateFixedControls()
{
    // A window made after another one was destroyed must not reach the old
    // window's controls from a handler while it builds its own.
    for (const FormInputInfo& info : FormInputs)
        if (info.row == RowAlways)
        {
            const ControlReference& control = info.control;
            if (control.box)
                *control.box = nullptr;
            else if (control.field)
                *control.field = nullptr;
            else
                *control.check = nullptr;
        }
    for (int i = 0; i < FormInputCount; ++i)
        ForgetMarks(FormInput(i));

    CreateRows(FormArea(), {RowAlways});
    // The list would move from its last pick, or from its ends when the
    // year was typed, opened or undone: one year from the year shown.
    yearBox->Bind(wxEVT_KEY_DOWN, [](wxKeyEvent& key) {
        const int code = key.GetKeyCode();
        long year = 0;
        const wxString shown = yearBox->GetValue();
        if ((code != WXK_UP && code != WXK_DOWN) || key.HasAnyModifiers() || shown.length() != 4 ||
            !shown.ToLong(&year))
        {
            key.Skip();
            return;
        }
        year += code == WXK_DOWN ? 1 : -1;
        if (year < 1000 || year > 9999)
            return;
        // Its text event records the year as typing would.
        yearBox->SetValue(wxString::Format("%ld", year));
        yearBox->SetInsertionPointEnd();
    });
    ArrangeInputs();
}

// Every input's events, by the kind of its control: a pick, typed text
// (the year takes both), a tick.
void MyFrame::BindInputEvents()
{
    for (const FormInputInfo& info : FormInputs)
    {
        const ControlKind kind = info.control.kind;
        if (kind == DropDown || kind == TypedDropDown)
            Bind(wxEVT_COMBOBOX, &MyFrame::OnInputEvent, this, info.id);
        if (kind == TypedDropDown || kind == TextField)
            Bind(wxEVT_TEXT, &MyFrame::OnInputEvent, this, info.id);
        if (kind == TickBox)
            Bind(wxEVT_CHECKBOX, &MyFrame::OnInputEvent, this, info.id);
    }
}

// A pick that decides the rows remakes them; a tick and the other picks
// and fields go to the record alike.
void MyFrame::OnInputEvent(wxCommandEvent& event)
{
    const FormInput input = InputOfId(event.GetId());
    if (input == FormInputCount)
        return;
    if (FormInputs[input].decidesRows)
        RecordRowsChoice(input);
    else if (InputKind(input) == TickBox)
    {
        wxCheckBox* box = dynamic_cast<wxCheckBox*>(InputControl(input));
        if (!box)
            return;
        ObservationSettings.*FormInputs[input].tick = box->GetValue();
        NoteChange(input, false);
    }
    else
        // A year that is not listed can be typed, and what the box shows
        // must be what Save writes.
        RecordValue(input, event.GetEventType() == wxEVT_TEXT);
}

void MyFrame::RecordValue(FormInput input, bool typing)
{
    wxWindow* control = InputControl(input);
    wxString* field = InputField(input, ObservationSettings);
    if (!control || !field)
        return;
    // The month is shown translated and kept in English.
    if (input == InputMonth)
    {
        const int month = monthBox->GetCurrentSelection();
        ObservationSettings.monthIndex = month;
        *field = month >= 0 && month < MonthNames.count ? MonthNames.entries[month] : wxString();
    }
    else if (wxComboBox* box = dynamic_cast<wxComboBox*>(control))
        *field = box->GetValue();
    else if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(control))
        *field = text->GetLineText(0);
    RefreshMarks();
    NoteChange(input, typing);
}
