#include "my_frame.h"

#include "compact_controls.h"
#include "disk_change_bar.h"
#include "save_job.h"
#include "deffile/definition_files.h"
#include "deffile/definition_format.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "core/left_copies.h"
#include "core/setup_copy_text.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/filename.h>
#include <wx/fswatcher.h>
#include <wx/intl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
enum
{
    ID_COPY_RETRY = 6100,
    ID_SAVING_NOTE = 6106,
    ID_WATCH_POLL = 6120
};
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_MENU    (wxID_EXIT,        MyFrame::OnQuit)
    EVT_MENU    (wxID_CLOSE,       MyFrame::OnQuit)
    EVT_MENU    (wxID_NEW,         MyFrame::OnNew)
    EVT_MENU    (wxID_OPEN,        MyFrame::OnOpen)
    EVT_MENU_RANGE(ID_TEMPLATE_FIRST, ID_TEMPLATE_LAST, MyFrame::OnTemplateChosen)
    EVT_MENU_RANGE(ID_RECENT_FIRST, ID_RECENT_LAST, MyFrame::OnRecentChosen)
    EVT_MENU    (ID_CLEAR_RECENT,  MyFrame::OnClearRecent)
    EVT_MENU    (ID_SAVE_AS_TEMPLATE, MyFrame::OnSaveAsTemplate)
    EVT_MENU    (ID_COMPARE_WITH,  MyFrame::OnCompareWith)
    EVT_MENU_OPEN(                 MyFrame::OnMenuOpen)
    EVT_MENU    (wxID_ABOUT,       MyFrame::OnAbout)
    EVT_MENU    (wxID_SAVEAS,      MyFrame::OnSaveAs)
    EVT_MENU    (wxID_SAVE,        MyFrame::OnSave)
    EVT_MENU    (wxID_UNDO,        MyFrame::OnUndo)
    EVT_MENU    (wxID_REDO,        MyFrame::OnRedo)
    EVT_MENU    (wxID_CUT,         MyFrame::OnCut)
    EVT_MENU    (wxID_COPY,        MyFrame::OnCopy)
    EVT_MENU    (wxID_PASTE,       MyFrame::OnPaste)
    EVT_MENU    (wxID_SELECTALL,   MyFrame::OnSelectAll)
    EVT_UPDATE_UI(wxID_CUT,        MyFrame::OnUpdateEditItem)
    EVT_UPDATE_UI(wxID_COPY,       MyFrame::OnUpdateEditItem)
    EVT_UPDATE_UI(wxID_PASTE,      MyFrame::OnUpdateEditItem)
    EVT_UPDATE_UI(wxID_SELECTALL,  MyFrame::OnUpdateEditItem)
    EVT_TEXT_CUT  (wxID_ANY,       MyFrame::OnClipboardChange)
    EVT_TEXT_PASTE(wxID_ANY,       MyFrame::OnClipboardChange)
    EVT_CHILD_FOCUS(               MyFrame::OnChildFocus)
    EVT_CLOSE   (                  MyFrame::OnClose)
    EVT_IDLE    (                  MyFrame::OnIdle)
    EVT_SIZE    (                  MyFrame::OnSize)
    EVT_TIMER   (ID_COPY_RETRY,    MyFrame::OnCopyRetry)
    EVT_TIMER   (ID_SAVING_NOTE,   MyFrame::OnSavingTimer)
    EVT_TIMER   (ID_WATCH_POLL,    MyFrame::OnWatchPoll)
    EVT_FSWATCHER(wxID_ANY,        MyFrame::OnFileSystemChange)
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

// A file manager's drop is handed on once the drop is over, so that the
// questions and boxes it may bring are not shown in the middle of it.
class ZelsetDropTarget : public wxFileDropTarget
{
public:
    explicit ZelsetDropTarget(MyFrame* frame) : frame_(frame) {}

    // A file opened is copied, never moved: a file manager told "move"
    // would remove the file it dropped.
    wxDragResult OnEnter(wxCoord, wxCoord, wxDragResult) override { return wxDragCopy; }
    wxDragResult OnDragOver(wxCoord, wxCoord, wxDragResult) override { return wxDragCopy; }
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult) override
    {
        return wxFileDropTarget::OnData(x, y, wxDragCopy);
    }

    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) override
    {
        frame_->CallAfter(&MyFrame::OpenDroppedFiles, paths);
        return true;
    }

private:
    MyFrame* frame_;
};
// The work area of the screen the window is on, or of the first screen
// while it is on none.
wxRect WorkAreaOf(const wxWindow* window)
{
    const int display = wxDisplay::GetFromWindow(window);
    return wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
}
} // namespace

MyFrame::MyFrame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, FrameSize(),
              wxDEFAULT_FRAME_STYLE, "frame"),
      unsavedCopy(this, ID_COPY_RETRY), savingTimer(this, ID_SAVING_NOTE)
{
    cameraRowBuilt = disperserRowsBuilt = gratingAngleRowBuilt = false;
    BindInputEvents();

    // The design's four items keep their order; the others stand where
    // GNOME's programs have them. The submenus are filled as the menu opens.
    fileMenu = new wxMenu;
    templateMenu = new wxMenu;
    recentMenu = new wxMenu;
    fileMenu->Append(wxID_EXIT, _("E&xit") + "\tCtrl+Q", _("Quit this program"));
    fileMenu->Append(wxID_NEW, _("&New") + "\tCtrl+N", _("Start a new set-up"));
    fileMenu->Append(ID_TEMPLATE_MENU, _("New from &Template"), templateMenu,
                     _("Start a new set-up from a template"));
    fileMenu->Append(wxID_OPEN, _("O&pen") + "\tCtrl+O", _("Open a file"));
    fileMenu->Append(ID_RECENT_MENU, _("Open &Recent"), recentMenu, _("Open a file used lately"));
    fileMenu->Append(wxID_SAVE, _("S&ave") + "\tCtrl+S", _("Save the file"));
    fileMenu->Append(wxID_SAVEAS, _("Save As...") + "\tShift+Ctrl+S", _("Save the file as"));
    fileMenu->Append(ID_COMPARE_WITH, _("&Compare With…"), _("Compare the set-up with a zelset file"));
    fileMenu->Append(ID_SAVE_AS_TEMPLATE, _("Save as Te&mplate…"),
                     _("Save the set-up as a template to start from"));
    wxMenu* editMenu = new wxMenu;
    editMenu->Append(wxID_UNDO, UndoLabel(wxString()), _("Undo the last change"));
    editMenu->Append(wxID_REDO, RedoLabel(wxString()), _("Redo the last change undone"));
    editMenu->AppendSeparator();
    editMenu->Append(wxID_CUT, _("Cu&t") + "\tCtrl+X", _("Cut the selected text"));
    editMenu->Append(wxID_COPY, _("&Copy") + "\tCtrl+C", _("Copy the selected text"));
    editMenu->Append(wxID_PASTE, _("&Paste") + "\tCtrl+V", _("Paste text"));
    editMenu->Append(wxID_SELECTALL, _("Select &All") + "\tCtrl+A",
                     _("Select all the text of the field"));
    wxMenu* helpMenu = new wxMenu;
    helpMenu->Append(wxID_ABOUT, _("&About...") + "\tF1", _("Show about dialog"));
    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, _("&File"));
    menuBar->Append(editMenu, _("&Edit"));
    menuBar->Append(helpMenu, _("&Help"));
    SetMenuBar(menuBar);
    // The other common key for Redo, and Ctrl+W, which closes the window as
    // the window manager's close does.
    wxAcceleratorEntry keys[2];
    keys[0].Set(wxACCEL_CTRL, 'Y', wxID_REDO);
    keys[1].Set(wxACCEL_CTRL, 'W', wxID_CLOSE);
    SetAcceleratorTable(wxAcceleratorTable(2, keys));

    formArea = new wxPanel(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), 0, "form");
    // Longer labels than English push the inputs right, and the window
    // widens with them; English keeps the design's places.
    FormShift = LabelShift(formArea);
    if (FormShift > 0)
    {
        SetSize(GetSize().x + FormShift, GetSize().y);
        formArea->SetSize(GetClientSize());
    }
    CreateFixedControls();

    // Its tooltip is the whole of what it says when a copy cannot be kept.
    CreateStatusBar(1, wxSTB_DEFAULT_STYLE & ~wxSTB_SHOW_TIPS, 0, "status_line");
    SetStatusText("...");
    // The form keeps the design's size and scrolls in a window that the
    // screen's work area holds.
    formSize = GetClientSize();
#ifdef __WXGTK__
    // The window's size less the menus and the status line, without what a
    // window manager's decorations (known from an earlier window) took.
    // Asking GTK for the window's size instead would lay the whole window
    // out once more before it shows.
    formSize += wxSize(m_decorSize.left + m_decorSize.right, m_decorSize.top + m_decorSize.bottom);
#endif
    const wxRect work = WorkAreaOf(this);
    const wxSize whole = GetSize();
    if (work.width > 0 && work.height > 0 && (whole.x > work.width || whole.y > work.height))
        SetSize(std::min(whole.x, work.width), std::min(whole.y, work.height));
    HoldWholeForm();
    lastWhole = GetSize();
    lastClient = GetClientSize();
    LayoutForm();
    UseCompactControls(this);
    // The form covers the window: it takes the same drops.
    SetDropTarget(new ZelsetDropTarget(this));
    formArea->SetDropTarget(new ZelsetDropTarget(this));
    document.MarkSaved(FormatDefinition(ObservationSettings));
    StartHistory();
}

wxWindow* MyFrame::FormArea() const
{
    return formArea;
}

// A window manager takes its decorations out of the window's size once it
// has mapped the window: the client area shrinks while the window keeps its
// size. It then grows back to hold the form; sizes the user gives are kept.
void MyFrame::OnSize(wxSizeEvent& WXUNUSED(event))
{
    const wxSize whole = GetSize(), client = GetClientSize();
    const bool decorated = whole == lastWhole && client.y < lastClient.y;
    lastWhole = whole;
    lastClient = client;
    if (decorated)
        HoldWholeForm();
    LayoutForm();
}

void MyFrame::LayoutForm()
{
    if (!formArea)
        return;
    const wxSize client = GetClientSize();
    const int bar = DiskBarShown() ? std::min(diskBar->HeightFor(client.x), client.y) : 0;
    if (client.x < formSize.x || client.y - bar < formSize.y)
        ScrollForm();
    formArea->SetSize(0, 0, client.x, std::max(client.y - bar, 0));
    if (bar > 0)
        diskBar->SetSize(0, client.y - bar, client.x, bar);
}

void MyFrame::ScrollForm()
{
    if (scrolledForm)
        return;
    wxWindow* focused = wxWindow::FindFocus();
    // Shown once it holds the form: controls moved into a shown area would
    // be hidden until idle time, and allocated meanwhile.
    scrolledForm = new wxScrolledWindow;
    scrolledForm->Hide();
    scrolledForm->Create(this, wxID_ANY, wxPoint(0, 0), formArea->GetSize(), wxHSCROLL | wxVSCROLL, "form");
    scrolledForm->SetVirtualSize(formSize);
    scrolledForm->SetScrollRate(Scaled(10), Scaled(10));
#ifdef __WXGTK3__
    // A scrollbar that shows only under the pointer gives no sign that more
    // of the form lies below.
    if (GTK_IS_SCROLLED_WINDOW(scrolledForm->GetHandle()))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolledForm->GetHandle()), FALSE);
#endif
    scrolledForm->SetDropTarget(new ZelsetDropTarget(this));
    // In the order GTK holds them, which the tab order and a screen
    // reader's walk follow (the toolkit's own list may differ).
    std::vector<wxWindow*> controls(formArea->GetChildren().begin(), formArea->GetChildren().end());
#ifdef __WXGTK3__
    GList* order = gtk_container_get_children(GTK_CONTAINER(formArea->GetHandle()));
    std::stable_sort(controls.begin(), controls.end(), [order](wxWindow* a, wxWindow* b) {
        return unsigned(g_list_index(order, a->GetHandle())) < unsigned(g_list_index(order, b->GetHandle()));
    });
    g_list_free(order);
#endif
    for (wxWindow* control : controls)
        control->Reparent(scrolledForm);
    formArea->Destroy();
    formArea = scrolledForm;
    scrolledForm->Show();
    if (focused && wxGetTopLevelParent(focused) == this)
        focused->SetFocus();
#ifdef __WXGTK3__
    // Labels put into a window already shown underline their keys for good;
    // the window's own state, told again, shows them only while Alt is held.
    GtkWindow* top = GTK_WINDOW(GetHandle());
    if (gtk_widget_get_mapped(GTK_WIDGET(top)))
    {
        const gboolean visible = gtk_window_get_mnemonics_visible(top);
        gtk_window_set_mnemonics_visible(top, !visible);
        gtk_window_set_mnemonics_visible(top, visible);
    }
#endif
}

void MyFrame::ShowDiskBar(const wxString& text, bool offerChoice, const wxString& details)
{
    if (!diskBar)
        diskBar = new DiskChangeBar(this, [this] { FitDiskBar(); });
    diskBar->Tell(DiskMessage(text, offerChoice, details));
    FitDiskBar();
}

void MyFrame::HideDiskBar()
{
    if (!DiskBarShown())
        return;
    diskBar->Dismiss();
    FitDiskBar();
}

// Below the form, which never moves: the window grows by the bar's height
// as far as the screen's work area lets it, and the form's area gives up
// the rest and scrolls. Once the bar goes, the window has the height it had
// before the bar came (sizes reported late by the X server notwithstanding).
void MyFrame::FitDiskBar()
{
    const wxSize client = GetClientSize();
    if (barGrowth == 0)
        heightBeforeBar = client.y;
    int growth = DiskBarShown() ? diskBar->HeightFor(client.x) : 0;
    const wxRect work = WorkAreaOf(this);
    if (work.height > 0)
        growth = std::max(0, std::min(growth, work.height - (GetSize().y - (client.y - heightBeforeBar))));
    barGrowth = growth;
    if (client.y != heightBeforeBar + growth)
        SetClientSize(client.x, heightBeforeBar + growth);
    LayoutForm();
}

void MyFrame::HoldWholeForm()
{
    const wxSize client = GetClientSize();
    const int bar = DiskBarShown() ? diskBar->HeightFor(client.x) : 0;
    const wxSize missing(std::max(formSize.x - client.x, 0), std::max(formSize.y - (client.y - bar), 0));
    if (missing == wxSize(0, 0))
        return;
    const wxRect work = WorkAreaOf(this);
    const wxSize whole = GetSize();
    const wxSize grow(std::max(0, std::min(missing.x, work.width - whole.x)),
                      std::max(0, std::min(missing.y, work.height - whole.y)));
    if (grow != wxSize(0, 0))
        SetClientSize(client + grow);
}

bool MyFrame::DiskBarShown() const
{
    return diskBar && diskBar->Told();
}

wxString MyFrame::DiskBarText() const
{
    return DiskBarShown() ? diskBar->Text() : wxString();
}

wxString MyFrame::DiskBarDetails() const
{
    return DiskBarShown() ? diskBar->Details() : wxString();
}

// The keeper finishes the copy it was asked for before the window goes, and
// a save in flight ends before its job goes.
MyFrame::~MyFrame() = default;

// Not forced: closing asks first when there are unsaved changes.
void MyFrame::OnQuit(wxCommandEvent& WXUNUSED(event))
{
    Close(false);
}

void MyFrame::OnClose(wxCloseEvent& event)
{
    // A save in flight is never dropped: it ends, and is told, first.
    WaitForSave();
    if (!event.CanVeto())
    {
        // The session ends: the set-up is kept, to be offered at the next start.
        KeepCopyNow();
        Destroy();
        return;
    }
    if (!MayLoseChanges(true))
    {
        event.Veto();
        return;
    }
    unsavedCopy.Discard();
    Destroy();
}

wxString WindowTitle(const wxString& path, bool unsaved, bool empty)
{
    if (path.empty() && empty && !unsaved)
        return "zelvane";
    // A hyphen, not a dash: tools that read X's Latin-1 name read it too.
    // TRANSLATORS: the window's title for a set-up never saved, "*Untitled - zelvane".
    const wxString name = path.empty() ? wxString(_("Untitled")) : wxFileName(path).GetFullName();
    return (unsaved ? "*" : "") + name + " - zelvane";
}

void MyFrame::UpdateTitle()
{
    static const std::string emptyForm = FormatDefinition(ObservationRecord());
    const std::string now = FormatDefinition(ObservationSettings);
    const wxString title =
        WindowTitle(ObservationSettings.currentPath, document.Unsaved(now), now == emptyForm);
    if (GetTitle() != title)
        SetTitle(title);
}

bool MyFrame::HasUnsavedChanges() const
{
    return document.Unsaved(FormatDefinition(ObservationSettings));
}

// The copy goes before the save is done with: a kill right after a save
// must not leave a copy to offer.
void MyFrame::MarkSaved()
{
    MarkSaved(FormatDefinition(ObservationSettings));
}

// A set-up changed while it was being saved keeps its copy, handed on as
// after any change.
void MyFrame::MarkSaved(const std::string& setUp)
{
    document.MarkSaved(setUp);
    UpdateCopy();
    if (!HasUnsavedChanges())
        unsavedCopy.Flush();
    UpdateTitle();
}

// A copy while there are unsaved changes, none once they are saved or
// undone.
void MyFrame::UpdateCopy()
{
    if (!HasUnsavedChanges())
    {
        unsavedCopy.Drop();
        return;
    }
    // With what was on the disk, so that a Save after a restore asks before
    // writing over a change made since.
    const wxScopedCharBuffer path = ObservationSettings.currentPath.fn_str();
    const bool knowsDisk = document.Knows(path.data());
    unsavedCopy.Keep(knowsDisk ? SetUpCopyText(ObservationSettings, document.OnDisk()->content)
                               : SetUpCopyText(ObservationSettings));
}

void MyFrame::KeepCopyNow()
{
    UpdateCopy();
    unsavedCopy.Flush();
}

// Every change of the form ends in idle time, whichever input it came from.
void MyFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    EndPasteStep();
    if (saveJob && saveJob->Done())
        SaveLanded();
    if (watch.FollowWanted())
        WatchShownFile();
    // This window's own save, in flight, is no other program's change: the
    // file is looked at once the window knows what the save wrote.
    if (watch.LookPending() && !ModalWindowShown() && !saveJob)
        CheckShownFile();
    UpdateCopy();
    ShowCopyState();
    UpdateTitle();
}

void MyFrame::ShowCopyState()
{
    unsavedCopy.ShowState(*this, statusNote.empty() ? statusPath : statusNote);
}

// While it fails the latest set-up is tried again every few seconds.
int MyFrame::WatchPollId()
{
    return ID_WATCH_POLL;
}

void MyFrame::OnCopyRetry(wxTimerEvent& WXUNUSED(event))
{
    unsavedCopy.Retry();
    UpdateCopy();
}

void MyFrame::ShowPath(const wxString& path)
{
    statusPath = path.empty() ? wxString("...") : path;
    statusNote.clear();
    // While the copy cannot be kept, that stays said; the path follows it.
    if (unsavedCopy.FailureText().empty())
        SetStatusText(statusPath);
}

void MyFrame::ShowStatusNote(const wxString& note)
{
    statusNote = note;
    if (unsavedCopy.FailureText().empty())
        SetStatusText(statusNote);
}

void MyFrame::SetStatusText(const wxString& text, int number)
{
    wxFrame::SetStatusText(text, number);
#ifdef __WXGTK3__
    // The status bar is drawn by the toolkit, not GTK: its text is given to
    // the accessibility bus as the name of a status bar.
    if (wxStatusBar* status = GetStatusBar())
        if (AtkObject* accessible = gtk_widget_get_accessible(status->GetHandle()))
        {
            atk_object_set_role(accessible, ATK_ROLE_STATUSBAR);
            atk_object_set_name(accessible, text.utf8_str().data());
        }
#endif
}

void MyFrame::OfferLeftCopies()
{
    unsavedCopy.OfferLeftCopies(this, [this](const LeftCopy& copy) {
        const ObservationRecord& setUp = copy.SetUp();
        const wxScopedCharBuffer path = setUp.currentPath.fn_str();
        ShowSettings(setUp);
        StartHistory();
        document.Forget();
        if (copy.DiskContent())
        {
            document.Remember(path.data(), *copy.DiskContent(), false);
            watch.Saw(*copy.DiskContent());
        }
        if (!setUp.currentPath.empty())
            ShowPath(setUp.currentPath);
        WatchShownFile();
        // Unsaved whatever it holds, until it is saved where it belongs.
        document.MarkNeverSaved();
        KeepCopyNow();
        OfferSetAsideSave();
    });
}
