#ifndef ZELVANE_APP_MY_FRAME_H
#define ZELVANE_APP_MY_FRAME_H

#include <wx/frame.h>

#include <vector>

enum class ReadProblem;
enum class WriteProblem;
struct FileProblem;

class wxFileDialog;

// The file the user chose. The toolkit reads GTK's name as UTF-8 and gives
// nothing for a name that is not; then it is taken by its bytes.
wxString ChosenFilePath(const wxFileDialog& dialog);

class MyFrame : public wxFrame
{
public:
    explicit MyFrame(const wxString& title);

    // Remove and re-create the rows that depend on instrument, camera and mode.
    void BuildCameraRow(wxWindow* parent);
    void BuildDisperserRows(wxWindow* parent);

    // Both take a narrow path and return 1 when the file cannot be written or
    // read, else 0 (a refused incomplete form included). Given somewhere to
    // put it, they tell why a file could not be written or read, and what a
    // Save straight after the read would change in the file.
    int WriteDefinition(const char* path, WriteProblem* why = nullptr);
    int ReadDefinition(const char* path, std::vector<FileProblem>* changes = nullptr,
                       ReadProblem* why = nullptr);
    void ShowMissingValuesMessage();

    // What Open does once it has a path: read it into the form, or say why
    // not, and what a Save would change. The command line's file goes the
    // same way.
    void OpenDefinitionFile(const wxString& path);

private:
    void CreateFixedControls();
    void CreateDisperserRows(wxWindow* parent);
    void SaveWithDialog(long failureIcon);
    bool SaveTo(long failureIcon);

    void OnQuit(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnMonthSelected(wxCommandEvent& event);
    void OnYearSelected(wxCommandEvent& event);
    void OnYearTyped(wxCommandEvent& event);
    void OnInstrumentSelected(wxCommandEvent& event);
    void OnCameraSelected(wxCommandEvent& event);
    void OnModeSelected(wxCommandEvent& event);
    void OnDisperserSelected(wxCommandEvent& event);
    void OnNodShuffleClicked(wxCommandEvent& event);
    void OnGratingOrderChanged(wxCommandEvent& event);
    void OnMaskChanged(wxCommandEvent& event);
    void OnDewarOffsetChanged(wxCommandEvent& event);
    void OnGratingAngleChanged(wxCommandEvent& event);
    void OnMisalignmentChanged(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
