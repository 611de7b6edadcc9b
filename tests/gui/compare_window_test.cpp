// File > Compare With... through the real frame: the chooser, the window that
// lists what differs with both values, takes that are one step of Undo each,
// the refusal of a file that is no set-up, and nothing ever written.
#include "gui_support.h"

#include "app/compare_window.h"
#include "app/my_frame.h"
#include "core/copy_keeper.h"
#include "deffile/definition_format.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <set>

#include <sys/stat.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
// The chooser Compare With... opens: its title, and the folder it starts in.
class ChooseToCompare : public ChooseFile
{
public:
    // The path goes to the base class as the file to choose. The folder is kept here, since it is
    // checked only once the dialog exists.
    ChooseToCompare(const std::string& path, const std::string& folder) : ChooseFile(path), folder_(folder) {}

protected:
    // Runs when the frame opens its file dialog. The checks come first because the base call ends
    // the matter: its result is what the frame gets back as the user's answer.
    int OnInvoked(wxFileDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), "Compare with zelset file");
        EXPECT_EQ(std::string(dialog->GetDirectory().utf8_str().data()), folder_);
        // Without the save flag the dialog is one for opening, so it cannot ask about overwriting
        // the file picked.
        EXPECT_FALSE(dialog->HasFlag(wxFD_SAVE));
        return ChooseFile::OnInvoked(dialog);
    }

private:
    std::string folder_;
};

// Does what a user does in the compare window, then closes it as Escape
// does.
class DriveCompare : public wxExpectModalBase<CompareDialog, DriveCompare>
{
public:
    // The steps are handed in as a function, so one class serves every test. What the function
    // captures by reference must outlive the Run call that opens the window.
    explicit DriveCompare(std::function<void(CompareDialog&)> drive) : drive_(std::move(drive)) {}

protected:
    // Called in place of the modal loop, so the window is built and filled but no user input is
    // awaited. When the steps return, the frame sees wxID_CANCEL as the result of ShowModal.
    int OnInvoked(CompareDialog* dialog) const override
    {
        drive_(*dialog);
        return wxID_CANCEL;
    }

private:
    std::function<void(CompareDialog&)> drive_;
};

// "Mask | “mine” | “othermask”" for each row the window lists.
std::vector<std::string> Rows(const CompareDialog& window)
{
    std::vector<std::string> rows;
    // Columns 0, 1 and 2 are read in the window's own row order, so a comparison with an expected
    // vector checks the order too. An empty list gives an empty vector.
    wxDataViewListCtrl* list = window.List();
    for (unsigned row = 0; row < unsigned(list->GetItemCount()); ++row)
        rows.push_back((list->GetTextValue(row, 0) + " | " + list->GetTextValue(row, 1) + " | " +
                        list->GetTextValue(row, 2))
                           .utf8_str()
                           .data());
    return rows;
}

// As a click on the button sends it.
void Press(CompareDialog& window, int id)
{
    // The button is sought by id among the window's children. A failed ASSERT here leaves Press
    // alone and not the calling test, whose later checks would then run on an unchanged window.
    wxWindow* button = window.FindWindow(id);
    ASSERT_TRUE(button);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    // The event is handled before this call returns, passing up from the button to the dialog if
    // need be. Checks after Press can therefore look at the form at once, with no waiting.
    button->ProcessWindowEvent(click);
}

// Chooses the row of the input named, and no other.
void Choose(CompareDialog& window, const std::string& input)
{
    wxDataViewListCtrl* list = window.List();
    // The window chooses a row by itself when it lists, so that choice is dropped first. Otherwise
    // asking for "Grating Order" could leave "Mask" chosen as well, and a take would cover both.
    list->UnselectAll();
    for (unsigned row = 0; row < unsigned(list->GetItemCount()); ++row)
        if (list->GetTextValue(row, 0) == input)
            list->SelectRow(row);
    // Zero means the input is not listed, and two would mean that two rows bear its name. Either
    // would make the take that follows test something else.
    ASSERT_EQ(list->GetSelectedItemsCount(), 1) << input << " is not listed";
}

// Every test starts from a file just opened, with no unsaved change, and writes the other file
// itself before comparing. Helpers that open dialogs state beforehand which dialogs must come.
class CompareWith : public FrameTest
{
protected:
    // The form shows night.zelset (the ORVEX long-camera example); what is
    // compared is other.zelset beside it.
    void SetUp() override
    {
        // The frame has to exist before a command can be run on it, and the file has to be on disk
        // before the chooser names it.
        FrameTest::SetUp();
        WriteWhole(night, OrvexLongFile);
        wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(night));
        // A failure here keeps the test body from running, so no later check is made against an
        // empty form.
        ASSERT_EQ(ObservationSettings.instrument, "ORVEX");
    }
    std::string UndoLabel() const
    {
        // GetItemLabelText drops the access key mark and the shortcut, and turns a doubled
        // ampersand into a single one. An input named N&S thus reads "Undo N&S" here.
        return frame->GetMenuBar()->FindItem(wxID_UNDO)->GetItemLabelText().utf8_str().data();
    }
    // Compares with the file through the menu and the chooser.
    void Compare(const std::string& file, std::function<void(CompareDialog&)> drive)
    {
        // The two expectations are met in this order, the chooser and then the compare window. If
        // the window does not open the macro reports it, so the checks inside drive cannot be
        // skipped unnoticed.
        wxTEST_DIALOG(Run(ID_COMPARE_WITH), ChooseToCompare(file, folder.Path()), DriveCompare(drive));
    }
    // Must stay above the two paths: members are initialised in the order declared, and both paths
    // are built from the folder.
    TempFolder folder;
    const std::string night = folder / "night.zelset";
    const std::string other = folder / "other.zelset";
};
} // namespace

TEST_F(CompareWith, ListsTheInputsThatDifferWithTheFormsAndTheFilesValues)
{
    // The file differs from night.zelset in two settings. With the tick made below, which the file
    // lacks, three rows are expected.
    const std::string otherText = With(With(OrvexLongFile, "MASK", "othermask"), "GR_ORDER", "2");
    WriteWhole(other, otherText);
    // As the form is now, unsaved.
    Type(ID_MASK, "mine");
    Tick(ID_NOD_SHUFFLE, true);
    // Taken after both edits, so that the check at the end would notice if comparing lost an
    // unsaved one.
    const std::string form = FormatDefinition(ObservationSettings);
    Compare(other, [](CompareDialog& window) {
        EXPECT_EQ(window.GetTitle(), wxString::FromUTF8("Compared with \u201cother.zelset\u201d"));
        // The form's value comes before the file's. The mask shows "mine", which was only typed,
        // so the form side comes from the live record and not from night.zelset.
        EXPECT_EQ(Rows(window), (std::vector<std::string>{"Mask | mine | othermask",
                                                          "N&S | on | off",
                                                          "Grating Order | 1 | 2"}));
        wxDataViewListCtrl* list = window.List();
        EXPECT_EQ(list->GetColumn(0)->GetTitle(), "Input");
        EXPECT_EQ(list->GetColumn(1)->GetTitle(), "Form");
        EXPECT_EQ(list->GetColumn(2)->GetTitle(), "File");
        // The first row is chosen, ready for Take.
        EXPECT_EQ(list->GetSelectedRow(), 0);
        // Rows alike, nothing is taken together; no line is unheld.
        EXPECT_FALSE(window.FindWindow(ID_COMPARE_UNHELD));
    });
    // Closed without a take: nothing changed, nothing written.
    EXPECT_EQ(FormatDefinition(ObservationSettings), form);
    EXPECT_EQ(ReadWhole(other), otherText);
    EXPECT_EQ(ReadWhole(night), OrvexLongFile);
    // The folder holds just the two files, so no temporary or backup file was left beside them.
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"night.zelset", "other.zelset"}));
    // The newest step is still the tick made above: opening and closing the window adds no step of
    // its own.
    EXPECT_EQ(UndoLabel(), "Undo N&S");
}

TEST_F(CompareWith, EachTakeChangesTheFormAsOneStepOfUndo)
{
    const std::string otherText = With(With(OrvexLongFile, "MASK", "othermask"), "GR_ORDER", "2");
    WriteWhole(other, otherText);
    Type(ID_MASK, "mine");
    Compare(other, [this](CompareDialog& window) {
        Choose(window, "Mask");
        Press(window, ID_COMPARE_TAKE);
        EXPECT_EQ(ValueOf(ID_MASK), "othermask");
        // The other difference stays, so Take works on the chosen row and not on the whole list.
        EXPECT_EQ(ValueOf(ID_GRATING_ORDER), "1");
        // Listed anew, the next row chosen.
        EXPECT_EQ(Rows(window), std::vector<std::string>{"Grating Order | 1 | 2"});
        EXPECT_EQ(window.List()->GetSelectedRow(), 0);
        EXPECT_EQ(UndoLabel(), "Undo Take from File");
        // A row activated (Enter, a double click) is taken too.
        wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, window.List(), window.List()->RowToItem(0));
        // The event names row 0 of the list as it stands after the first take, which is now
        // Grating Order.
        window.List()->ProcessWindowEvent(activated);
        EXPECT_EQ(ValueOf(ID_GRATING_ORDER), "2");
        EXPECT_TRUE(Rows(window).empty());
        EXPECT_FALSE(window.List()->HasSelection());
    });
    EXPECT_EQ(ObservationSettings.mask, "othermask");
    EXPECT_TRUE(frame->HasUnsavedChanges());
    // Each take is undone alone, and done again.
    Run(wxID_UNDO);
    // Steps come back newest first: the grating order was taken last, so it returns to 1 while the
    // taken mask stays.
    EXPECT_EQ(ValueOf(ID_GRATING_ORDER), "1");
    EXPECT_EQ(ValueOf(ID_MASK), "othermask");
    EXPECT_EQ(UndoLabel(), "Undo Take from File");
    Run(wxID_UNDO);
    // Back to the typed "mine" and not to the file's "testmask", so the take was recorded on top
    // of the typing, which remains a step to undo.
    EXPECT_EQ(ValueOf(ID_MASK), "mine");
    EXPECT_EQ(UndoLabel(), "Undo Mask");
    Run(wxID_REDO);
    EXPECT_EQ(ValueOf(ID_MASK), "othermask");
    // The file compared with is only read.
    EXPECT_EQ(ReadWhole(other), otherText);
    EXPECT_EQ(ReadWhole(night), OrvexLongFile);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"night.zelset", "other.zelset"}));
}

TEST_F(CompareWith, TakeAllGivesTheFormTheFilesSetUpInOneStep)
{
    WriteWhole(other, Talm3DirectFile);
    // The form is unedited here, so this is also the saved state, which the last check of the test
    // relies on.
    const std::string before = FormatDefinition(ObservationSettings);
    Compare(other, [](CompareDialog& window) {
        // Another instrument: its rows go with it, and that is said.
        const std::vector<std::string> rows = Rows(window);
        // Guards rows[0] below. ASSERT may be used here because the lambda returns nothing.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], "Observation Date | March | October");
        EXPECT_NE(std::find(rows.begin(), rows.end(), "Instrument | ORVEX | TALM3"), rows.end());
        // A value that one side lacks is written "(empty)", so the row still shows that taking it
        // would clear the grating.
        EXPECT_NE(std::find(rows.begin(), rows.end(), "Grating | 600 Line | (empty)"), rows.end());
        // The line is found by how its text begins, among the window's direct children. The cast
        // passes over the list and the buttons.
        wxStaticText* together = nullptr;
        for (wxWindow* child : window.GetChildren())
            if (wxStaticText* text = dynamic_cast<wxStaticText*>(child))
                if (text->GetLabel().StartsWith("Instrument, camera and mode"))
                    together = text;
        ASSERT_TRUE(together);
        // IsShown tells the control's own state and does not ask whether the window around it is
        // on the screen, so it can be used while the dialog is merely driven.
        EXPECT_TRUE(together->IsShown());
        Press(window, ID_COMPARE_TAKE_ALL);
        EXPECT_TRUE(Rows(window).empty());
    });
    EXPECT_EQ(FormatDefinition(ObservationSettings), FormatDefinition(Talm3DirectExample()));
    EXPECT_EQ(ValueOf(ID_INSTRUMENT), "TALM3");
    // TALM3 has no camera row and DIRECT mode has no disperser row, so these controls are gone
    // from the form, not just emptied.
    EXPECT_EQ(ValueOf(ID_CAMERA), "(none)");
    EXPECT_EQ(ValueOf(ID_DISPERSER), "(none)");
    EXPECT_EQ(ValueOf(ID_MASK), "deep2");
    // Still the file it shows.
    EXPECT_EQ(std::string(ObservationSettings.currentPath.utf8_str().data()), night);
    Run(wxID_UNDO);
    // A single Undo restores instrument, camera, grating and date together. Had each row been its
    // own step, the two texts would differ here.
    EXPECT_EQ(FormatDefinition(ObservationSettings), before);
    EXPECT_EQ(ValueOf(ID_GRATING_ANGLE), "12.5");
    // Back at the text that was opened, the form counts as unchanged again.
    EXPECT_FALSE(frame->HasUnsavedChanges());
}

TEST_F(CompareWith, OneTakeOfAnotherCameraBringsItsRows)
{
    WriteWhole(other, OrvexShortFile);
    Compare(other, [this](CompareDialog& window) {
        Choose(window, "Camera");
        Press(window, ID_COMPARE_TAKE);
        EXPECT_EQ(ValueOf(ID_CAMERA), "SHORT f/2");
        // A camera picked by hand leaves the rebuilt disperser empty. Here the file's disperser
        // must arrive with the camera, in the same take.
        EXPECT_EQ(ValueOf(ID_DISPERSER), "300 line red");
        // The short camera has no Grating Angle row, so the 12.5 shown for the long one goes with
        // it.
        EXPECT_EQ(ValueOf(ID_GRATING_ANGLE), "(none)");
        // The date is left as it was.
        EXPECT_EQ(Rows(window), (std::vector<std::string>{"Observation Date | March | September",
                                                          "Observation Year | 2014 | 2005"}));
    });
    Run(wxID_UNDO);
    // The camera, the disperser and the angle all return at once, though only one row had been
    // chosen.
    EXPECT_EQ(FormatDefinition(ObservationSettings), FormatDefinition(OrvexLongExample()));
}

TEST_F(CompareWith, TheFilesLinesTheFormCannotHoldAreListedInOpensWords)
{
    WriteWhole(other, With(With(OrvexLongFile, "MASK", "othermask"), "DEWAR", "Mos1"));
    Compare(other, [](CompareDialog& window) {
        // The DEWAR line makes no row, since the form has no input to set beside it. It appears in
        // the text below the list instead.
        EXPECT_EQ(Rows(window), std::vector<std::string>{"Mask | testmask | othermask"});
        wxTextCtrl* lines = dynamic_cast<wxTextCtrl*>(window.FindWindow(ID_COMPARE_UNHELD));
        ASSERT_TRUE(lines);
        EXPECT_FALSE(lines->IsEditable());
        // Side b of the comparison is the file's. The text is made from its unheld lines by the
        // same function that the message box test below uses.
        EXPECT_EQ(lines->GetValue(), ChangesText(window.Comparison().b.unheld));
        EXPECT_TRUE(lines->GetValue().StartsWith("line 7: ")) << lines->GetValue();
    });
}

TEST_F(CompareWith, TheSameSetUpIsSaidInABox)
{
    // The DEWAR line is the only change, and the form cannot hold it, so as a set-up this file
    // equals the form.
    WriteWhole(other, With(OrvexLongFile, "DEWAR", "Mos1"));
    wxString extended;
    // The open file is compared with itself. A message is the only dialog expected after the
    // chooser, so a compare window with an empty list would fail the test.
    wxTEST_DIALOG(Run(ID_COMPARE_WITH), ChooseToCompare(night, folder.Path()),
                  ExpectMessage("The set-up in \u201cnight.zelset\u201d is the same as the form's.", "Compare With",
                                wxICON_INFORMATION));
    // The lines the form cannot hold are said under it.
    wxTEST_DIALOG(frame->CompareWithFile(wxString::FromUTF8(other.c_str())),
                  ExpectMessage("The set-up in \u201cother.zelset\u201d is the same as the form's.", "Compare With",
                                wxICON_INFORMATION,
                                "Lines in \u201cother.zelset\u201d that the form cannot hold:\n" +
                                    std::string(ChangesText(SideOfText(ReadWhole(other)).unheld).utf8_str().data())));
    EXPECT_EQ(ReadWhole(night), OrvexLongFile);
}

TEST_F(CompareWith, AFileThatIsNoSetUpIsRefusedWithOpensWords)
{
    // A folder that bears the file ending, so the name alone does not give it away.
    mkdir((folder / "folder.zelset").c_str(), 0700);
    WriteWhole(folder / "list.zelset", "a shopping list\n");
    const struct
    {
        std::string path;
        const char* why;
    } cases[] = {
        {folder / "folder.zelset", "a folder"},
        {folder / "gone.zelset", "no such file"},
        {folder / "list.zelset", "not a zelset file: none of its lines is a setting"},
    };
    // Leaves an unsaved edit in the form, which each refusal below must keep.
    Type(ID_MASK, "mine");
    const std::string form = FormatDefinition(ObservationSettings);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        const ExpectMessage refusal("Error reading zelset file " + c.path, "File Error", wxICON_EXCLAMATION, c.why);
        // Calls the frame directly and so skips the chooser, which lets the loop hand over a path
        // that does not exist.
        wxTEST_DIALOG(frame->CompareWithFile(wxString::FromUTF8(c.path.c_str())), refusal);
        EXPECT_EQ(FormatDefinition(ObservationSettings), form);
    }
    // Through the menu, and as Open itself says it of the folder.
    wxTEST_DIALOG(Run(ID_COMPARE_WITH), ChooseToCompare(folder / "list.zelset", folder.Path()),
                  ExpectMessage("Error reading zelset file " + folder / "list.zelset", "File Error",
                                wxICON_EXCLAMATION, "not a zelset file: none of its lines is a setting"));
    EXPECT_EQ(FormatDefinition(ObservationSettings), form);
    EXPECT_EQ(ReadWhole(folder / "list.zelset"), "a shopping list\n");
    wxTEST_DIALOG(frame->OpenDefinitionFile(wxString::FromUTF8((folder / "folder.zelset").c_str())),
                  ExpectMessage("Error reading zelset file " + folder / "folder.zelset", "File Error",
                                wxICON_EXCLAMATION, "a folder"));
}

TEST_F(CompareWith, TheWindowIsNamedAndKeyedForTheKeyboardAndAScreenReader)
{
    // Both changes are needed: the mask gives the list a row, and the DEWAR line brings the box
    // for unheld lines, which is not there without one.
    WriteWhole(other, With(With(OrvexLongFile, "MASK", "othermask"), "DEWAR", "Mos1"));
    Compare(other, [](CompareDialog& window) {
        // Access keys of its own, one each.
        std::set<wxUniChar> keys;
        std::vector<wxWindow*> order;
        for (wxWindow* child : window.GetChildren())
        {
            const wxString label = child->GetLabel();
            const int amp = label.Find('&');
            if (amp != wxNOT_FOUND && amp + 1 < int(label.length()))
            {
                // The letter is lowered first, so "T" and "t" count as the same key. The insert
                // reports false for a letter already present, which catches two controls sharing
                // one.
                EXPECT_TRUE(keys.insert(wxString(label[amp + 1]).Lower()[0]).second) << label;
            }
            // Labels and disabled controls take no focus, so they drop out. A button greyed out by
            // mistake would therefore show as a missing id below.
            if (child->IsShown() && child->CanAcceptFocus())
                order.push_back(child);
        }
        EXPECT_EQ(keys, (std::set<wxUniChar>{'l', 't', 'a', 'c'}));
        // Tab goes down the window: the list, the lines, the buttons.
        std::vector<int> ids;
        // The children stand in the order that Tab follows, so their ids give the keyboard's path
        // through the window.
        for (wxWindow* control : order)
            ids.push_back(control->GetId());
        EXPECT_EQ(ids, (std::vector<int>{ID_COMPARE_LIST, ID_COMPARE_UNHELD, ID_COMPARE_TAKE, ID_COMPARE_TAKE_ALL,
                                         wxID_CLOSE}));
        EXPECT_EQ(window.GetEscapeId(), wxID_CLOSE);
#ifdef __WXGTK3__
        // The list and the lines are named by the labels above them.
        const auto name = [](GtkWidget* widget) {
            return std::string(atk_object_get_name(gtk_widget_get_accessible(widget)));
        };
        // The name is asked of the tree view inside the list control, as that is the widget that
        // takes the focus. The count is one, so the text says "input" and not "inputs".
        EXPECT_EQ(name(window.List()->GtkGetTreeView()), "The file differs from the form in 1 input:");
        // A text control of several lines is a scrolled window around the text widget, so the name
        // is read from its child.
        GtkWidget* text = gtk_bin_get_child(GTK_BIN(window.FindWindow(ID_COMPARE_UNHELD)->GetHandle()));
        EXPECT_EQ(name(text), "Lines in the file that the form cannot hold:");
#endif
    });
}
