#include "app/my_frame.h"
#include "catalogues.h"
#include "form_controls.h"
#include "observation_settings.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

int cameraRowBuilt;
int disperserRowsBuilt;
int gratingAngleRowBuilt;

wxStaticText* cameraLabel;
wxComboBox* cameraBox;
wxStaticText* nodShuffleLabel;
wxCheckBox* nodShuffleBox;
wxStaticText* misalignmentLabel;
wxTextCtrl* misalignmentField;
wxStaticText* gratingOrderLabel;
wxTextCtrl* gratingOrderField;
wxStaticText* disperserLabel;
wxComboBox* disperserBox;
wxStaticText* gratingAngleLabel;
wxTextCtrl* gratingAngleField;

// Whenever a row is removed or re-created, the fields it showed are emptied
// too: what the form shows is what Save writes.
void MyFrame::BuildCameraRow(wxWindow* parent)
{
    if (cameraRowBuilt == 1)
    {
        cameraLabel->Destroy();
        cameraBox->Destroy();
        cameraRowBuilt = 0;
        ObservationSettings.camera.clear();
    }
    if (ObservationSettings.instrument != "ORVEX")
        return;

    cameraLabel = new wxStaticText(parent, wxID_ANY, "Camera", wxPoint(35, 245));
    cameraLabel->SetForegroundColour(wxColour("BLACK"));
    CreateDropDown(cameraBox, parent, ID_CAMERA, wxPoint(195, 245), wxSize(100, 30),
                   CameraChoices);
    cameraRowBuilt = 1;
    ObservationSettings.camera.clear();
}

namespace
{
void ClearDisperserFields()
{
    ObservationSettings.nodAndShuffle = false;
    ObservationSettings.disperser.clear();
    ObservationSettings.gratingOrder.clear();
    ObservationSettings.misalignment.clear();
    ObservationSettings.gratingAngle.clear();
}
} // namespace

void MyFrame::BuildDisperserRows(wxWindow* parent)
{
    if (disperserRowsBuilt == 1)
    {
        disperserLabel->Destroy();
        disperserBox->Destroy();
        misalignmentLabel->Destroy();
        misalignmentField->Destroy();
        nodShuffleLabel->Destroy();
        nodShuffleBox->Destroy();
        ClearDisperserFields();
        disperserRowsBuilt = 0;
        gratingOrderLabel->Destroy();
        gratingOrderField->Destroy();
    }
    if (gratingAngleRowBuilt == 1)
    {
        gratingAngleLabel->Destroy();
        gratingAngleField->Destroy();
        gratingAngleRowBuilt = 0;
    }
    const ObservationRecord& s = ObservationSettings;
    if (s.mode != "SPECTROSCOPIC")
        return;

    // Created empty, then given its text, so that the ampersand is shown
    // rather than taken as a mnemonic.
    nodShuffleLabel = new wxStaticText(parent, wxID_ANY, "", wxPoint(340, 345));
    nodShuffleLabel->SetLabelText("N&S");
    nodShuffleBox = new wxCheckBox(parent, ID_NOD_SHUFFLE, "", wxPoint(375, 345));
    ClearDisperserFields();

    misalignmentLabel = new wxStaticText(parent, wxID_ANY, "Disperser Misalignment",
                                         wxPoint(35, 495));
    CreateTextField(misalignmentField, parent, ID_MISALIGNMENT, wxPoint(195, 495),
                    wxSize(53, 23));
    gratingOrderLabel = new wxStaticText(parent, wxID_ANY, "Grating Order", wxPoint(35, 395));
    CreateTextField(gratingOrderField, parent, ID_GRATING_ORDER, wxPoint(195, 395),
                    wxSize(30, 23));

    const bool grating = s.instrument == "ORVEX" && s.camera == "LONG f/4";
    const ChoiceList& entries = grating                 ? GratingChoices
                                : s.instrument == "ORVEX" ? GrismChoices
                                : s.instrument == "TALM3" ? Talm3Dispersers
                                                          : Talm2Dispersers;
    disperserLabel = new wxStaticText(parent, wxID_ANY, grating ? "Grating" : "Grism",
                                      wxPoint(35, 345));
    disperserBox = new wxComboBox(parent, ID_DISPERSER, "", wxPoint(195, 345),
                                  wxSize(100, 30), entries.count, entries.entries,
                                  wxBORDER_SIMPLE);
    KeepToOneLine(disperserBox);
    if (grating)
    {
        gratingAngleLabel = new wxStaticText(parent, wxID_ANY, "Grating Angle",
                                             wxPoint(35, 445));
        CreateTextField(gratingAngleField, parent, ID_GRATING_ANGLE, wxPoint(195, 445),
                        wxSize(53, 23));
        gratingAngleRowBuilt = 1;
    }
    disperserRowsBuilt = 1;
    disperserBox->SetValue("");
}

void MyFrame::OnInstrumentSelected(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.instrument = instrumentBox->GetValue();
    // Empty, like the mode drop-down cleared below, so Save asks for a mode.
    ObservationSettings.mode.clear();
    BuildCameraRow(this);
    modeBox->SetValue("");
    BuildDisperserRows(this);
}

// The mode stays as chosen, and its drop-down keeps showing it.
void MyFrame::OnCameraSelected(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.camera = cameraBox->GetValue();
    BuildDisperserRows(this);
}

void MyFrame::OnModeSelected(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.mode = modeBox->GetValue();
    BuildDisperserRows(this);
}

void MyFrame::OnNodShuffleClicked(wxCommandEvent& WXUNUSED(event))
{
    ObservationSettings.nodAndShuffle = nodShuffleBox->GetValue();
}
