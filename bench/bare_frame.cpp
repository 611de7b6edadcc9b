// A plain wxWidgets frame with zelvane's menu bar and status bar and nothing
// else: the floor that zelvane's start-up is measured against.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>

// Binds no handlers of its own, so the time measured is that of building and showing the window.
class BareApp : public wxApp
{
public:
    bool OnInit() override
    {
        // A top-level frame without a parent, made with new because wxWidgets deletes its windows
        // itself.
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxDefaultPosition,
                                     wxSize(430, 600), wxDEFAULT_FRAME_STYLE, "frame");
        wxMenu* fileMenu = new wxMenu;
        fileMenu->Append(wxID_EXIT, "E&xit\tCtrl+Q", "Quit this program");
        fileMenu->Append(wxID_OPEN, "O&pen\tCtrl+O", "Open a file");
        fileMenu->Append(wxID_SAVE, "S&ave\tCtrl+S", "Save the file");
        fileMenu->Append(wxID_SAVEAS, "Save As...", "Save the file as");
        wxMenu* helpMenu = new wxMenu;
        helpMenu->Append(wxID_ABOUT, "&About...\tF1", "Show about dialog");
        // Each menu passes to the menu bar and the bar to the frame, so nothing is deleted here.
        wxMenuBar* menuBar = new wxMenuBar;
        menuBar->Append(fileMenu, "&File");
        menuBar->Append(helpMenu, "&Help");
        frame->SetMenuBar(menuBar);
        frame->CreateStatusBar(1, wxSTB_DEFAULT_STYLE, 0, "status_line");
        frame->SetStatusText("...");
        frame->Show(true);
        // Returning true lets the event loop start; false would end the program.
        return true;
    }
};

wxIMPLEMENT_APP(BareApp);
