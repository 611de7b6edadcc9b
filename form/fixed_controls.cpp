#include "app/my_frame.h"
#include "form_controls.h"
#include "catalogues.h"
#include "observation_settings.h"

#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxComboBox* monthBox;
wxComboBox* yearBox;
wxComboBox* instrumentBox;
wxTextCtrl* maskField;
wxTextCtrl* dewarOffsetField;
wxComboBox* modeBox;

void MyFrame::CreateFixedControls()
{
    new wxStaticText(this, wxID_ANY, "Observation Date", wxPoint(35, 45));
    CreateDropDown(monthBox, this, ID_MONTH, wxPoint(195, 40), wxSize(100, 30), MonthNames);
    CreateDropDown(yearBox, this, ID_YEAR, wxPoint(300, 40), wxSize(70, 30), YearChoices);
    new wxStaticText(this, wxID_ANY, "Instrument", wxPoint(35, 95));
    CreateDropDown(instrumentBox, this, ID_INSTRUMENT, wxPoint(195, 95), wxSize(100, 30),
                   InstrumentChoices);
    new wxStaticText(this, wxID_ANY, "Mask", wxPoint(35, 145));
    CreateTextField(maskField, this, ID_MASK, wxPoint(195, 145), wxSize(200, 23));
    new wxStaticText(this, wxID_ANY, "Dewar Offset File", wxPoint(35, 195));
    CreateTextField(dewarOffsetField, this, ID_DEWAR_OFFSET, wxPoint(195, 195), wxSize(200, 23));
    new wxStaticText(this, wxID_ANY, "Mode", wxPoint(35, 295));
    CreateDropDown(modeBox, this, ID_MODE, wxPoint(195, 295), wxSize(160, 30), ModeChoices);
}

void MyFrame::OnMonthSelected(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.monthIndex = monthBox->GetCurrentSelection();
    ObservationSettings.month = monthBox->GetValue();
}

void MyFrame::OnYearSelected(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.year = yearBox->GetValue();
}

// The list ends at 2017; a later year can only be typed, and what the box
// shows must be what Save writes.
void MyFrame::OnYearTyped(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.year = yearBox->GetValue();
}

void MyFrame::OnDisperserSelected(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.disperser = disperserBox->GetValue();
}

void MyFrame::OnMaskChanged(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.mask = maskField->GetLineText(0);
}

void MyFrame::OnDewarOffsetChanged(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.dewarOffsetFile = dewarOffsetField->GetLineText(0);
}

void MyFrame::OnGratingOrderChanged(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.gratingOrder = gratingOrderField->GetLineText(0);
}

void MyFrame::OnGratingAngleChanged(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.gratingAngle = gratingAngleField->GetLineText(0);
}

void MyFrame::OnMisalignmentChanged(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.misalignment = misalignmentField->GetLineText(0);
}
