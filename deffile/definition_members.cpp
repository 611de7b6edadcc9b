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

// The box names what is missing under the usual text, in the form's words.
void MyFrame::ShowMissingValuesMessage()
{
    wxMessageDialog box(nullptr, "You must enter values for all parameters", "Error",
                        wxOK | wxICON_EXCLAMATION);
    box.SetExtendedMessage(MissingValuesText(ObservationSettings));
    box.ShowModal();
}

int MyFrame::WriteDefinition(const char* path)
{
    const std::vector<FormInput> missing = MissingInputs(ObservationSettings);
    if (!missing.empty())
    {
        MarkMissing(missing);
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
    RefreshMarks();
    return 0;
}
