#include "my_frame.h"

#include "compact_controls.h"
#include "form/catalogues.h"
#include "form/form_controls.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

// clang-format off
wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_MENU    (wxID_EXIT,        MyFrame::OnQuit)
    EVT_MENU    (wxID_OPEN,        MyFrame::OnOpen)
    EVT_MENU    (wxID_ABOUT,       MyFrame::OnAbout)
    EVT_MENU    (wxID_SAVEAS,      MyFrame::OnSaveAs)
    EVT_MENU    (wxID_SAVE,        MyFrame::OnSave)
    EVT_COMBOBOX(ID_MONTH,         MyFrame::OnMonthSelected)
    EVT_COMBOBOX(ID_YEAR,          MyFrame::OnYearSelected)
    EVT_COMBOBOX(ID_INSTRUMENT,    MyFrame::OnInstrumentSelected)
    EVT_COMBOBOX(ID_CAMERA,        MyFrame::OnCameraSelected)
    EVT_COMBOBOX(ID_MODE,          MyFrame::OnModeSelected)
    EVT_COMBOBOX(ID_DISPERSER,     MyFrame::OnDisperserSelected)
    EVT_CHECKBOX(ID_NOD_SHUFFLE,   MyFrame::OnNodShuffleClicked)
    EVT_TEXT    (ID_GRATING_ORDER, MyFrame::OnGratingOrderChanged)
    EVT_TEXT    (ID_MASK,          MyFrame::OnMaskChanged)
    EVT_TEXT    (ID_DEWAR_OFFSET,  MyFrame::OnDewarOffsetChanged)
    EVT_TEXT    (ID_GRATING_ANGLE, MyFrame::OnGratingAngleChanged)
    EVT_TEXT    (ID_MISALIGNMENT,  MyFrame::OnMisalignmentChanged)
    EVT_TEXT    (ID_YEAR,          MyFrame::OnYearTyped)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
// The form grows with the desktop's text; the factor is settled before the
// window and its controls are made.
wxSize FrameSize()
{
    FormScale = TextScaleFactor();
    return wxSize(Scaled(430), Scaled(600));
}
} // namespace

MyFrame::MyFrame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, FrameSize(),
              wxDEFAULT_FRAME_STYLE, "frame")
{
    cameraRowBuilt = 0;
    disperserRowsBuilt = 0;
    gratingAngleRowBuilt = 0;
    BuildCodeTables();

    wxMenu* fileMenu = new wxMenu;
    fileMenu->Append(wxID_EXIT, "E&xit\tCtrl+Q", "Quit this program");
    fileMenu->Append(wxID_OPEN, "O&pen\tCtrl+O", "Open a file");
    fileMenu->Append(wxID_SAVE, "S&ave\tCtrl+S", "Save the file");
    fileMenu->Append(wxID_SAVEAS, "Save As...", "Save the file as");
    wxMenu* helpMenu = new wxMenu;
    helpMenu->Append(wxID_ABOUT, "&About...\tF1", "Show about dialog");
    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(helpMenu, "&Help");
    SetMenuBar(menuBar);

    CreateFixedControls();

    CreateStatusBar(1, wxSTB_DEFAULT_STYLE, 0, "status_line");
    SetStatusText("...");
    UseCompactControls(this);
}

// Not forced: the default close handling destroys the window.
void MyFrame::OnQuit(wxCommandEvent& WXUNUSED(event))
{
    Close(false);
}
