#include "app/my_frame.h"
#include "definition_files.h"
#include "definition_format.h"
#include "definition_parse.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

void MyFrame::ShowMissingValuesMessage()
{
    wxMessageBox("You must enter values for all parameters", "Error",
                 wxOK | wxICON_EXCLAMATION);
}

int MyFrame::WriteDefinition(const char* path)
{
    if (!HasAllValues(ObservationSettings))
    {
        ShowMissingValuesMessage();
        return 0;
    }
    return ReplaceFileContents(path, FormatDefinition(ObservationSettings)) ? 0 : 1;
}

// The whole file is read and parsed before anything changes, so a file that
// cannot be read leaves the form exactly as it was.
int MyFrame::ReadDefinition(const char* path)
{
    std::string text;
    if (!ReadDefinitionText(path, text))
        return 1;
    const ParsedDefinition parsed = ParseDefinition(text);
    const ObservationRecord loaded = ApplyDefinition(parsed, ObservationSettings);
    FileKeywords = parsed.keywords;
    ObservationSettings = loaded;

    monthBox->SetValue(loaded.month);
    yearBox->SetValue(loaded.year);
    instrumentBox->SetValue(loaded.instrument);
    maskField->SetValue(loaded.mask);
    dewarOffsetField->SetValue(loaded.dewarOffsetFile);
    modeBox->SetValue(loaded.mode);

    // The builders empty what their rows show; the loaded values go back in
    // once the rows exist.
    BuildCameraRow(this);
    if (cameraRowBuilt == 1)
    {
        ObservationSettings.camera = loaded.camera;
        cameraBox->SetValue(loaded.camera);
    }
    BuildDisperserRows(this);
    if (disperserRowsBuilt == 1)
    {
        ObservationSettings.disperser = loaded.disperser;
        ObservationSettings.nodAndShuffle = loaded.nodAndShuffle;
        nodShuffleBox->SetValue(loaded.nodAndShuffle);
        disperserBox->SetValue(loaded.disperser);
        gratingOrderField->SetValue(loaded.gratingOrder);
        misalignmentField->SetValue(loaded.misalignment);
        if (gratingAngleRowBuilt == 1)
            gratingAngleField->SetValue(loaded.gratingAngle);
    }
    return 0;
}
