// The main window: its menus and commands, the form, the bar and the watch
// of the shown file, and what the form's controls share with them.
#ifndef ZELVANE_APP_MY_FRAME_H
#define ZELVANE_APP_MY_FRAME_H

#include "app/shown_file_watch.h"
#include "app/unsaved_copy.h"
#include "carefulwrite/careful_write.h"
#include "core/shown_document.h"
#include "form/form_history.h"

#include <wx/frame.h>
#include <wx/fswatcher.h>
#include <wx/timer.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ReadReport;
struct SaveReport;
struct FileProblem;
struct ParsedDefinition;
struct ObservationRecord;
class SaveJob;

class wxChildFocusEvent;


class DiskChangeBar;
struct BarMessage;
class wxScrolledWindow;
class wxClipboardTextEvent;
class wxFileDialog;
class wxMenu;
class wxMenuEvent;

// The file the user chose. The toolkit reads GTK's name as UTF-8 and gives
// nothing for a name that is not; then it is taken by its bytes.
wxString ChosenFilePath(const wxFileDialog& dialog);
// What the file choosers offer: zelset files.
wxString ZelsetWildcard();
// Where the choosers start: the shown file's folder, absolute; empty while
// no file is shown.
wxString ShownFileFolder();

// As Open says it of a file it cannot read, the reason under it.
void ShowReadError(wxWindow* parent, const wxString& path, const wxString& reason);

// "night.zelset - zelvane", with a "*" before it while there are unsaved
// changes; "*Untitled - zelvane" for a set-up never saved, and "zelvane"
// while that is empty.
wxString WindowTitle(const wxString& path, bool unsaved, bool empty);

// Whether a question or a chooser is open, under which the shown file is
// not looked at.
bool ModalWindowShown();

// The Edit menu's labels for Undo and Redo of the input named; plain when
// the name is empty.
wxString UndoLabel(const wxString& inputName);
wxString RedoLabel(const wxString& inputName);

// The File menu's own commands, its submenus, and their entries.
enum
{
    ID_SAVE_AS_TEMPLATE = 6110,
    ID_TEMPLATE_MENU,
    ID_RECENT_MENU,
    ID_CLEAR_RECENT,
    ID_NO_TEMPLATES,
    ID_NO_RECENT,
    ID_COMPARE_WITH,
    ID_TEMPLATE_FIRST = 6200,
    ID_TEMPLATE_LAST = 6299,
    ID_RECENT_FIRST = 6300,
    ID_RECENT_LAST = 6309
};

class MyFrame : public wxFrame
{
public:
    explicit MyFrame(const wxString& title);
    ~MyFrame() override;

    // The form's controls are the children of this area, which scrolls once
    // the window has been smaller than the form (large text on a small
    // screen, or a bar the screen has no height for).
    wxWindow* FormArea() const;

    // Remove and re-create the rows that depend on instrument, camera and mode.
    void BuildCameraRow(wxWindow* parent);
    void BuildDisperserRows(wxWindow* parent);

    // Both take a narrow path and return 1 when the file cannot be written or
    // read, else 0. For WriteDefinition 0 does not mean written: a form that
    // lacks values is refused, after ShowMissingValuesMessage, with nothing
    // written and 0 returned all the same, as the File commands expect;
    // why->incomplete tells that refusal from a save. Given somewhere to put
    // it, they tell why a file could not be written or read, and what a Save
    // straight after the read would change in the file. why also tells a
    // save from one the disk reported an error for while making it permanent.
    // Given expected, what the file must still hold (see ReplaceFileContents).
    int WriteDefinition(const char* path, SaveReport* why = nullptr,
                        const FileContent* expected = nullptr);
    int ReadDefinition(const char* path, std::vector<FileProblem>* changes = nullptr,
                       ReadReport* why = nullptr);
    void ShowMissingValuesMessage();

    // A Save writes on a thread of its own; what it wrote and what became
    // of it are taken, and told, on the window's once it is over.
    bool SaveInFlight() const { return saveJob != nullptr; }
    // Waits, with a busy cursor and taking no input, until no save is in
    // flight, and takes what the last one did (its boxes and questions
    // included).
    void WaitForSave();

    // What Open does once it has a path: read it into the form, or say why
    // not, and what a Save would change. The command line's file goes the
    // same way.
    void OpenDefinitionFile(const wxString& path);
    // The same for a file named or dropped, after asking about unsaved
    // changes.
    void OpenNamedFile(const wxString& path);
    // Whether the window shows the set-up of the file at path (the same
    // file, by whatever name).
    bool ShowsFile(const std::string& path) const;
    // Files dropped on the window: one zelset file opens as Open would open
    // it; several files or a folder are refused, and nothing changes.
    void OpenDroppedFiles(const wxArrayString& paths);

    // Save would now write something else than it would have written right
    // after the last Open or Save (or the form was restored from a copy).
    bool HasUnsavedChanges() const;
    // Offers back, one at a time, the set-ups that zelvanes no longer
    // running left unsaved.
    void OfferLeftCopies();
    // The copy of the unsaved set-up, and where it is kept.
    const UnsavedCopy& Copy() const { return unsavedCopy; }
    // Brings the copy up to date with the form and waits until it is on the
    // disk; idle time after each change does the same without the wait.
    void KeepCopyNow();
    // While the copy cannot be kept: why, with the folder; else empty.
    const wxString& CopyFailureText() const { return unsavedCopy.FailureText(); }
    // The bar below the form that tells of changes on disk; null before
    // the first.
    DiskChangeBar* DiskBar() const { return diskBar; }
    // text: its first line is the bar's title, the rest the words below it.
    // offerChoice: Merge, Reload and Keep Mine; else Close only. details:
    // lines of warnings the user can read in full from the bar; empty for
    // none. The window grows by the bar's height where the screen has room;
    // elsewhere the form gives the height up and scrolls.
    void ShowDiskBar(const wxString& text, bool offerChoice, const wxString& details = wxString());
    void HideDiskBar();
    // Whether the bar shows, and what it was given (empty while it hides).
    bool DiskBarShown() const;
    wxString DiskBarText() const;
    wxString DiskBarDetails() const;
    // Looks at the shown file now, as a change reported by the system
    // makes the window look at idle time.
    void CheckShownFile();
    // The one way the status bar is given a file's path: the copy's
    // warning, while it is true, stays in its place.
    void ShowPath(const wxString& path);
    // The status bar's text also reaches the accessibility bus.
    void SetStatusText(const wxString& text, int number = 0) override;

    // New from Template and Open Recent, made anew each time the File menu
    // opens; what their entries stand for.
    wxMenu* TemplateMenu() const { return templateMenu; }
    wxMenu* RecentMenu() const { return recentMenu; }
    wxMenu* FileMenu() const { return fileMenu; }
    void BuildTemplateMenu();
    void BuildRecentMenu();
    // Fills the form with the template's set-up as Open would, naming no
    // file; asks first about unsaved changes.
    void TakeTemplate(const wxString& path);
    // Lists what differs between the form and the file's set-up, to be
    // taken into the form; a file that is no set-up is refused as Open
    // refuses a file it cannot read.
    void CompareWithFile(const wxString& path);

private:
    // The form: its controls, the rows that come and go, its layout.
    void CreateFixedControls();
    void CreateDisperserRows(wxWindow* parent);
    // Shows a whole set-up: the fixed inputs, the rows it needs and their
    // values. The handlers its controls call record nothing meanwhile; rows
    // are built anew unless told they already are those the set-up needs.
    void ShowSettings(const ObservationRecord& settings, bool rebuildRows = true);
    // The form above, the bar below it while it shows.
    void LayoutForm();
    // Moves the form into an area that scrolls, made the first time the
    // window cannot show the whole form.
    void ScrollForm();
    // Grows the client area to hold the whole form, as far as the screen's
    // work area lets it (a window manager's decorations take their height
    // out of the window's).
    void HoldWholeForm();
    // A form that scrolls brings the focused input into view.
    void ScrollIntoView(wxWindow* focused);
    void UpdateTitle();
    // What the form shows names no file, as at start.
    void NameNoFile();

    // Open and Save, and what the window knows to be in its file.
    void SaveWithDialog(long failureIcon);
    // Starts writing the form to target.
    void SaveTo(const wxString& target, long failureIcon);
    void Save();
    // The form's text for a save; false, with the box that names what is
    // missing, where the form lacks values.
    bool TextToSave(std::string& text);
    // Hands text to a thread that writes it to target, compared with
    // expected.
    void StartSave(const wxString& target, const std::string& text,
                   const std::optional<FileContent>& expected, long failureIcon);
    // At idle time, or when waited for: takes a save that is over.
    void SaveLanded();
    // What the save's end means: asks about another program's change, says
    // why the file could not be written; true when text is in the file.
    bool SaveEnded(const SaveJob& job, long failureIcon);
    // text is in the file at path: the window knows it so.
    void TookSave(const char* path, const std::string& text);
    void OnSavingTimer(wxTimerEvent& event);
    // What a Save writes now is what the file holds, or what was saved.
    void MarkSaved();
    void MarkSaved(const std::string& setUp);
    // Asks before unsaved changes would be lost; true to go on. again is for
    // the file the window shows, opened anew.
    bool MayLoseChanges(bool closing, bool again = false);
    // The file holds what found says, not what this window last read or
    // wrote: asks whether to save over it, merge with it, or neither.
    enum ChangeAnswer
    {
        KeepChange,
        SaveOverChange,
        MergeChange
    };
    ChangeAnswer AskAboutChange(const FileContent& found);

    // Watching the shown file's folder for other programs' changes, and the
    // bar that tells of them.
    void WatchShownFile();
    void OnFileSystemChange(wxFileSystemWatcherEvent& event);
    // The folders higher up on the path looked at again.
    void OnWatchPoll(wxTimerEvent& event);
    // The id the watch's timer is given, which the event table knows.
    static int WatchPollId();
    // The set-up the form had right after the last read or write; none
    // when what was there is not known as a set-up.
    std::optional<ObservationRecord> BaseSetUp() const;
    // Takes the file's set-up (Reload) or merges it with the form's (Merge):
    // one step of the history, after which the file is what this window
    // last read. parsed is there's text parsed, once, by whoever found it.
    void ReloadFrom(const FileContent& there, const ParsedDefinition& parsed, bool told);
    void MergeWith(const FileContent& there);
    // The bar offers Merge, Reload and Keep Mine for what the file now
    // holds, naming what differs and the lines a Save would change.
    void OfferChange(const FileContent& there, const ParsedDefinition& parsed);
    // A save killed before its exchange back left the text it wrote at the
    // name and another program's save beside it: the bar offers theirs as a
    // change, naming where it lies; the window's own text is no change.
    void OfferSetAsideSave();
    // The bar's answer to it: Merge and Reload first put theirs back at the
    // name, Keep Mine takes what is there as the file's.
    void SettleSetAsideSave(bool take);
    // What the bar tells, with its answers: Merge, Reload and Keep Mine
    // for a choice, else Close.
    BarMessage DiskMessage(const wxString& text, bool offerChoice, const wxString& details);
    // The window's height and the form's area after the bar came, went or
    // changed its height.
    void FitDiskBar();
    // A reload or a merge undone or redone: what the window believes is on
    // disk goes with it, and the bar says where that leaves the file.
    void FollowDiskStep(const StepNote* note, bool undone);
    // Said once in the status bar in the path's place; the copy's warning
    // keeps its own place.
    void ShowStatusNote(const wxString& note);

    // Undo and Redo.
    // The form changed through this input: a step, or more of the typing in it.
    void NoteChange(FormInput input, bool typing);
    // Takes the input's value from its control into the record, as a change.
    void RecordValue(FormInput input, bool typing);
    // The same for a pick that decides the rows, which it makes again.
    void RecordRowsChoice(FormInput input);
    // Every input's events go to OnInputEvent, bound from the table.
    void BindInputEvents();
    void OnInputEvent(wxCommandEvent& event);
    // Nothing to undo: the form as it is now starts the history.
    void StartHistory();
    // Shows a state of the history, its file kept, with the focus on the
    // input the step changed.
    void ShowStep(ObservationRecord state, FormStep step);
    // Shows a whole set-up as one step of the history, with what the step
    // carries besides.
    void ShowWholeStep(const ObservationRecord& settings, FormStep::Kind step,
                       std::shared_ptr<const StepNote> note = nullptr);
    void UpdateEditMenu();
    void EndPasteStep();

    // The copy of unsaved work.
    void UpdateCopy();
    void ShowCopyState();
    void OnCopyRetry(wxTimerEvent& event);

    // The event table's handlers.
    void OnQuit(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnTemplateChosen(wxCommandEvent& event);
    void OnSaveAsTemplate(wxCommandEvent& event);
    void OnRecentChosen(wxCommandEvent& event);
    void OnClearRecent(wxCommandEvent& event);
    void OnCompareWith(wxCommandEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnUpdateEditItem(wxUpdateUIEvent& event);
    void OnClipboardChange(wxClipboardTextEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);

    // The form's area and its own size: the window's client area as the
    // design has it, which the window holds where it can. A plain panel at
    // start, which is all a window showing the whole form needs; the
    // scrolled area once it cannot, which is formArea from then on.
    wxWindow* formArea = nullptr;
    wxScrolledWindow* scrolledForm = nullptr;
    wxSize formSize;
    // The window's size and its client area's at the last size event.
    wxSize lastWhole, lastClient;
    // Above 0 while the form itself sets values, which are no steps.
    int showingSettings = 0;
    // The path the status bar shows when no warning takes its place.
    wxString statusPath = "...";

    // What is on disk, what a Save would have written right after the last
    // Open or Save, and Undo and Redo's steps.
    ShownDocument document;
    // The shown file as other programs change it.
    ShownFileWatch watch;
    // Where the save the bar offers waits, while it was set aside.
    std::string setAsideSave;
    // What the status bar was last told of how far changes elsewhere are
    // watched, and what it says of that while the copy's warning holds it.
    ShownFileWatch::Reach toldReach = ShownFileWatch::Reach::Whole;
    wxString statusNote;
    // The bar, what the window grew by to hold it, and the client area's
    // height before it came.
    DiskChangeBar* diskBar = nullptr;
    int barGrowth = 0;
    int heightBeforeBar = 0;

    // A paste or cut is a step of its own in the history: awaited from its
    // event until its text arrives (a paste may arrive later), then open
    // until idle time.
    enum PasteState
    {
        PasteNone,
        PasteAwaited,
        PasteInStep
    };
    PasteState pasting = PasteNone;

    // The copy of unsaved work, with the copy the set-up was restored from.
    UnsavedCopy unsavedCopy;

    // The save in flight, how its failure is told, and whether it gives the
    // window a new file (Save As); the status bar says "Saving..." once it
    // takes long, until it lands.
    std::unique_ptr<SaveJob> saveJob;
    wxString saveTarget;
    long saveFailureIcon = 0;
    bool saveNamesFile = false;
    // Its entry in the list of recent files is added once it lands, on the
    // window's thread, not by the save's.
    bool recentOnLanding = false;
    wxTimer savingTimer;
    wxString noteBeforeSaving;
    bool savingTold = false;
    // The File menu and its submenus, with the files their entries stand
    // for (bytes), as they were when the File menu last opened.
    wxMenu* fileMenu = nullptr;
    wxMenu* templateMenu = nullptr;
    wxMenu* recentMenu = nullptr;
    std::vector<std::string> templatePaths;
    std::vector<std::string> recentPaths;
    static const std::size_t TemplatesListed = ID_TEMPLATE_LAST - ID_TEMPLATE_FIRST + 1;
    static const std::size_t RecentListed = ID_RECENT_LAST - ID_RECENT_FIRST + 1;

    wxDECLARE_EVENT_TABLE();
};

#endif
