// The frame's own members for definition files: the save of the form (its
// refusal for missing values included), the read into it, and ShowSettings,
// which puts a set-up into the form (a read, New, Undo, a reload).
#include "app/my_frame.h"
#include "app/message_box.h"
#include "definition_check.h"
#include "definition_files.h"
#include "definition_format.h"
#include "definition_parse.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

// The box names what is missing under the usual text, in the form's words.
void MyFrame::ShowMissingValuesMessage()
{
    ShowMessageBox(this, _("You must enter values for all parameters"), _("Error"), wxOK | wxICON_EXCLAMATION,
                   MissingValuesText(ObservationSettings));
}

bool MyFrame::TextToSave(std::string& text)
{
    const std::vector<FormInput> missing = MissingInputs(ObservationSettings);
    if (!missing.empty())
    {
        MarkMissing(missing);
        ShowMissingValuesMessage();
        return false;
    }
    text = FormatDefinition(ObservationSettings);
    return true;
}

void MyFrame::TookSave(const char* path, const std::string& text)
{
    document.Remember(path, FileContent::Of(text), true);
    watch.Saw(FileContent::Of(text));
    MarkSaved(text);
    HideDiskBar();
}

int MyFrame::WriteDefinition(const char* path, SaveReport* why, const FileContent* expected)
{
    SaveReport report;
    std::string text;
    if (!TextToSave(text))
    {
        report.incomplete = true;
        if (why)
            *why = report;
        return 0;
    }
    const bool saved = WriteDefinitionText(path, text, report.write,
                                           expected ? std::optional<FileContent>(*expected) : std::nullopt);
    if (why)
        *why = report;
    if (!saved)
        return 1;
    TookSave(path, text);
    return 0;
}

// The whole file is read and parsed before anything changes, so a file that
// cannot be read leaves the form exactly as it was.
int MyFrame::ReadDefinition(const char* path, std::vector<FileProblem>* changes, ReadReport* why)
{
    std::string text;
    ReadReport problem;
    if (!ReadDefinitionText(path, text, problem))
    {
        if (why)
            *why = problem;
        return 1;
    }
    document.Remember(path, FileContent::Of(text), false);
    watch.Saw(FileContent::Of(text));
    const ParsedDefinition parsed = ParseDefinition(text);
    const OpenedDefinition opened = OpenDefinition(parsed, ObservationSettings);
    const ObservationRecord& loaded = opened.settings;
    FileKeywords = parsed.keywords;
    ShowSettings(loaded);
    // Undo never crosses an Open.
    StartHistory();
    // What the form could not offer is asked for like any missing value.
    MarkMissing(opened.leftEmpty);
    if (changes)
        *changes = opened.changes;
    return 0;
}

void MyFrame::ShowSettings(const ObservationRecord& settings, bool rebuildRows)
{
    ++showingSettings;
    const ObservationRecord loaded = settings;
    ObservationSettings = loaded;
    // The builders empty what their rows show; the loaded values go back in
    // once the rows exist.
    if (rebuildRows)
    {
        BuildCameraRow(FormArea());
        // The disperser rows are built for the camera.
        if (InputControl(InputCamera))
            ObservationSettings.camera = loaded.camera;
        BuildDisperserRows(FormArea());
    }
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        if (!InputControl(input))
            continue;
        TakeInput(input, loaded, ObservationSettings);
        ShowInputValue(input, loaded);
    }
    --showingSettings;
}
