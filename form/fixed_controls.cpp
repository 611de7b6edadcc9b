#include "app/my_frame.h"
#include "form_controls.h"
#include "catalogues.h"
#include "observation_settings.h"

#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

void MyFrame::CreateFixedControls()
{
    // A window made after another one was destroyed must not reach the old
    // window's controls from a handler while it builds its own.
    monthBox = yearBox = instrumentBox = modeBox = nullptr;
    maskField = dewarOffsetField = nullptr;
    for (int i = 0; i < FormInputCount; ++i)
        ForgetMarks(FormInput(i));

    CreateLabel(FormArea(), InputMonth);
    CreateDropDown(monthBox, FormArea(), InputMonth, MonthNames);
    CreateDropDown(yearBox, FormArea(), InputYear, YearChoices);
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
    CreateLabel(FormArea(), InputInstrument);
    CreateDropDown(instrumentBox, FormArea(), InputInstrument, InstrumentChoices);
    CreateLabel(FormArea(), InputMask);
    CreateTextField(maskField, FormArea(), InputMask);
    CreateLabel(FormArea(), InputDewarOffset);
    CreateTextField(dewarOffsetField, FormArea(), InputDewarOffset);
    modeLabel = CreateLabel(FormArea(), InputMode);
    CreateDropDown(modeBox, FormArea(), InputMode, ModeChoices);
    ArrangeInputs();
}

// The plain picks and the typed fields go to the record alike; the picks
// that change which rows show have handlers of their own.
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
        *field = month >= 0 && month < MonthNames.count ? MonthNames.entries[month] : wxString();
    }
    else if (wxComboBox* box = dynamic_cast<wxComboBox*>(control))
        *field = box->GetValue();
    else if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(control))
        *field = text->GetLineText(0);
    RefreshMarks();
    NoteChange(input, typing);
}

void MyFrame::OnMonthSelected(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.monthIndex = monthBox->GetCurrentSelection();
    RecordValue(InputMonth, false);
}

void MyFrame::OnYearSelected(wxCommandEvent& WXUNUSED(event))
{
    RecordValue(InputYear, false);
}

// A year that is not listed can be typed, and what the box shows must be
// what Save writes.
void MyFrame::OnYearTyped(wxCommandEvent& WXUNUSED(event))
{
    RecordValue(InputYear, true);
}

void MyFrame::OnDisperserSelected(wxCommandEvent& WXUNUSED(event))
{
    RecordValue(InputDisperser, false);
}

void MyFrame::OnMaskChanged(wxCommandEvent& WXUNUSED(event))
{
    RecordValue(InputMask, true);
}

void MyFrame::OnDewarOffsetChanged(wxCommandEvent& WXUNUSED(event))
{
    RecordValue(InputDewarOffset, true);
}

void MyFrame::OnGratingOrderChanged(wxCommandEvent& WXUNUSED(event))
{
    RecordValue(InputGratingOrder, true);
}

void MyFrame::OnGratingAngleChanged(wxCommandEvent& WXUNUSED(event))
{
    RecordValue(InputGratingAngle, true);
}

void MyFrame::OnMisalignmentChanged(wxCommandEvent& WXUNUSED(event))
{
    RecordValue(InputMisalignment, true);
}
