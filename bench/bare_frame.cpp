// A plain wxWidgets frame with zelvane's menu bar and status bar and nothing
// else: the floor that zelvane's start-up is measured against.
#include <wx/accel.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>

class BareApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxDefaultPosition,
                                     wxSize(430, 600), wxDEFAULT_FRAME_STYLE, "frame");
        // The same menus, items, keys and accelerators as zelvane's.
        wxMenu* fileMenu = new wxMenu;
        fileMenu->Append(wxID_EXIT, "E&xit\tCtrl+Q", "Quit this program");
        fileMenu->Append(wxID_OPEN, "O&pen\tCtrl+O", "Open a file");
        fileMenu->Append(wxID_SAVE, "S&ave\tCtrl+S", "Save the file");
        fileMenu->Append(wxID_SAVEAS, "Save As...\tShift+Ctrl+S", "Save the file as");
        wxMenu* editMenu = new wxMenu;
        editMenu->Append(wxID_UNDO, "&Undo\tCtrl+Z", "Undo the last change");
        editMenu->Append(wxID_REDO, "&Redo\tShift+Ctrl+Z", "Redo the last change undone");
        editMenu->AppendSeparator();
        editMenu->Append(wxID_CUT, "Cu&t\tCtrl+X", "Cut the selected text");
        editMenu->Append(wxID_COPY, "&Copy\tCtrl+C", "Copy the selected text");
        editMenu->Append(wxID_PASTE, "&Paste\tCtrl+V", "Paste text");
        editMenu->Append(wxID_SELECTALL, "Select &All\tCtrl+A", "Select all the text of the field");
        wxMenu* helpMenu = new wxMenu;
        helpMenu->Append(wxID_ABOUT, "&About...\tF1", "Show about dialog");
        wxMenuBar* menuBar = new wxMenuBar;
        menuBar->Append(fileMenu, "&File");
        menuBar->Append(editMenu, "&Edit");
        menuBar->Append(helpMenu, "&Help");
        frame->SetMenuBar(menuBar);
        wxAcceleratorEntry keys[2];
        keys[0].Set(wxACCEL_CTRL, 'Y', wxID_REDO);
        keys[1].Set(wxACCEL_CTRL, 'W', wxID_CLOSE);
        frame->SetAcceleratorTable(wxAcceleratorTable(2, keys));
        frame->CreateStatusBar(1, wxSTB_DEFAULT_STYLE & ~wxSTB_SHOW_TIPS, 0, "status_line");
        frame->SetStatusText("...");
        frame->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(BareApp);
