// File > New, the templates to start from, Save as Template and Open Recent,
// through the real frame and its File menu as it opens.
#include "gui_support.h"

#include "app/my_frame.h"
#include "core/copy_keeper.h"
#include "core/setup_copy_text.h"
#include "core/templates.h"
#include "deffile/definition_format.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textdlg.h>

#include <cstdlib>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
// Types a name into the box Save as Template asks with, then answers it.
class TypeName : public wxExpectModalBase<wxTextEntryDialog, TypeName>
{
public:
    explicit TypeName(const std::string& name, int answer = wxID_OK) : name_(name), answer_(answer) {}

protected:
    // wxWidgets calls this in place of showing the dialog, and the value returned is what
    // ShowModal gives the code that opened it.
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetTitle(), "Save as Template");
        // The name is set before the answer is given, so the frame reads it as typed text. With
        // wxID_CANCEL it is set as well, and the frame has to ignore it.
        dialog->SetValue(wxString::FromUTF8(name_.c_str()));
        return answer_;
    }

private:
    std::string name_;
    int answer_;
};

// Answers the question asked before a template is replaced.
class AnswerReplace : public wxExpectModalBase<wxMessageDialog, AnswerReplace>
{
public:
    // Takes the answer first and the name second, the other way round from TypeName.
    AnswerReplace(int answer, const std::string& name) : answer_(answer), name_(name) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), "Save as Template");
        // The byte groups e2 80 9c and e2 80 9d are the opening and closing curly quotation marks
        // in UTF-8, so the text has to go through FromUTF8.
        EXPECT_EQ(dialog->GetMessage(), wxString::FromUTF8(("Replace the template \xe2\x80\x9c" + name_ +
                                                            "\xe2\x80\x9d?")
                                                               .c_str()));
        EXPECT_EQ(dialog->GetYesLabel(), "_Replace");
        // With wxNO_DEFAULT the button that keeps the old template has the focus, so pressing
        // Enter replaces nothing.
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxNO_DEFAULT) << "Cancel is the default";
        return answer_;
    }

private:
    int answer_;
    std::string name_;
};

// The unnamed namespace keeps this function local to its file, so another test file can have a
// Path of its own without a clash at link time.
std::string Path(const wxString& path)
{
    return path.utf8_str().data();
}

// Wraps FrameTest with template folders under the test's control: SetUp points the search at empty
// folders and TearDown puts the environment back.
class FileMenu : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        const char* dirs = std::getenv("XDG_DATA_DIRS");
        // Copied before setenv runs, since changing the variable may spoil the text getenv points
        // to. The test for null is needed because a std::string cannot be made from a null
        // pointer.
        savedDirs = dirs ? dirs : "";
        hadDirs = dirs != nullptr;
        // The system's folders are the test's own, so that installed
        // templates do not count.
        setenv("XDG_DATA_DIRS", (shipped.Path() + ":" + shipped.Path() + "/other").c_str(), 1);
        userFolder = UserTemplateFolder();
        // Cleared here as well as in TearDown, so that templates left by a run that stopped
        // halfway do not show up in the lists.
        TempFolder::RemoveTree(userFolder);
    }
    void TearDown() override
    {
        TempFolder::RemoveTree(userFolder);
        // An unset variable and an empty one are different things, so hadDirs decides between
        // setting the old value and unsetting it. The environment belongs to the whole process,
        // and later tests would see what is left here.
        if (hadDirs)
            setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1);
        else
            unsetenv("XDG_DATA_DIRS");
        FrameTest::TearDown();
    }
    // As the toolkit tells the frame that its File menu opens.
    void OpenFileMenu(MyFrame* which)
    {
        // No menu drops down in a test, so the event is made by hand. The template and recent
        // lists follow the disk when it is handled, so a test sends it before reading either menu.
        wxMenuEvent open(wxEVT_MENU_OPEN, 0, which->FileMenu());
        open.SetEventObject(which);
        which->ProcessWindowEvent(open);
    }
    // The entries' labels, "-" for a separator, "(off)" after one greyed.
    static std::vector<std::string> Entries(wxMenu* menu)
    {
        std::vector<std::string> labels;
        // GetItemLabel keeps the mnemonic marks, which is why the expected labels hold "&Clear
        // List" and a doubled "&&".
        for (const wxMenuItem* item : menu->GetMenuItems())
            labels.push_back(item->IsSeparator() ? "-"
                                                 : std::string(item->GetItemLabel().utf8_str().data()) +
                                                       (item->IsEnabled() ? "" : " (off)"));
        return labels;
    }
    void PlaceTemplate(const std::string& folder, const std::string& name, const std::string& text)
    {
        // The folder's path has to end in "/zelvane/templates". It is cut there and "/zelvane" put
        // back, so "/x/zelvane/templates" makes "/x/zelvane" first and the full path next. mkdir
        // makes one level at a time, so "/x" must exist already. The results are not looked at,
        // because on a second call for the same folder both calls fail with the folders in place.
        mkdir((folder.substr(0, folder.rfind("/zelvane/templates")) + "/zelvane").c_str(), 0700);
        mkdir(folder.c_str(), 0700);
        WriteWhole(folder + "/" + name, text);
    }
    std::string Title()
    {
        // The idle event lets the frame bring its title up to date before it is read.
        wxIdleEvent idle;
        frame->ProcessWindowEvent(idle);
        return frame->GetTitle().utf8_str().data();
    }
    bool UndoEnabled() const { return frame->GetMenuBar()->FindItem(wxID_UNDO)->IsEnabled(); }
    // What every input shows, and how many controls the form has.
    std::string FormText() const
    {
        std::string text;
        for (int id : {ID_MONTH, ID_YEAR, ID_INSTRUMENT, ID_MASK, ID_DEWAR_OFFSET, ID_MODE, ID_CAMERA,
                       ID_DISPERSER, ID_GRATING_ORDER, ID_MISALIGNMENT, ID_GRATING_ANGLE})
            text += std::string(ValueOf(id).utf8_str().data()) + "|";
        // The number of controls is part of the text, so a control left over from another
        // instrument's form makes a difference.
        return text + std::to_string(frame->FormArea()->GetChildren().size());
    }
    // "folder" takes the set-up files a test saves or opens; "shipped" stands in for the system's
    // data folders, which XDG_DATA_DIRS points to.
    TempFolder folder, shipped;
    std::string userFolder, savedDirs;
    bool hadDirs = false;
};
} // namespace

TEST_F(FileMenu, NewGivesTheFormAsAtStartNamingNoFile)
{
    // Taken before anything is opened, as the measure of what New has to bring back.
    const std::string start = FormText();
    const std::string path = folder / "night.zelset";
    WriteWhole(path, OrvexLongFile);
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(path));
    ASSERT_EQ(ObservationSettings.instrument, "ORVEX");
    // Typing another mask and then the stored one leaves steps on Undo while the form equals its
    // file: something to undo, yet nothing unsaved.
    Type(ID_MASK, "deep");
    Type(ID_MASK, "testmask");
    ASSERT_TRUE(UndoEnabled());

    // Nothing unsaved: nothing is asked.
    Run(wxID_NEW);
    EXPECT_EQ(FormText(), start);
    EXPECT_EQ(ObservationSettings.currentPath, "");
    // Both records are turned into file text first, so they are compared by what a save would
    // write.
    EXPECT_EQ(FormatDefinition(ObservationSettings), FormatDefinition(ObservationRecord()));
    EXPECT_EQ(Title(), "zelvane");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "...");
    EXPECT_FALSE(UndoEnabled());
    EXPECT_FALSE(frame->HasUnsavedChanges());

    // The file shown until now is no longer watched: its change is not
    // taken in, and no bar tells of it.
    WriteWhole(path, Replaced(OrvexLongFile, "testmask", "othermask"));
    // Lets reports of the change be dealt with first. Without this, the two checks below could
    // pass just because the news had not come in yet.
    EXPECT_TRUE(ReportsHandled(folder.Path()));
    EXPECT_EQ(FormText(), start);
    EXPECT_FALSE(frame->DiskBarShown());

    // Its copy of unsaved work is an untitled window's.
    Type(ID_MASK, "fresh");
    EXPECT_EQ(Title(), "*Untitled - zelvane");
    // Has the copy written now and not at a time of the keeper's choosing, so that its bytes can
    // be compared at once.
    frame->KeepCopyNow();
    // Stops the test on null, since the next line goes through this pointer.
    ASSERT_TRUE(frame->Copy().Keeper());
    EXPECT_EQ(ReadWhole(frame->Copy().Keeper()->CopyPath()), SetUpCopyText(ObservationSettings));
    // And Save asks where, never writing to the file shown before.
    ObservationRecord shown;
    // MissingSaid is given a record with the mask alone, to match a form where nothing else was
    // entered after New.
    shown.mask = "fresh";
    wxTEST_DIALOG(Run(wxID_SAVE),
                  ExpectMessage("You must enter values for all parameters", "Error", wxICON_EXCLAMATION,
                                MissingSaid(shown, {"Observation Date", "Observation Year", "Instrument",
                                                    "Dewar Offset File", "Mode"})));
    // The file still holds the other program's text, so the refused Save did not fall back on the
    // old path.
    EXPECT_EQ(ReadWhole(path), Replaced(OrvexLongFile, "testmask", "othermask"));
}

TEST_F(FileMenu, NewAsksFirstAsOpenDoesWhenThereAreUnsavedChanges)
{
    const std::string start = FormText();
    // New puts the same question as Open, so the words speak of opening another file.
    const std::string question = "Save the set-up before opening another file?";
    FillOrvexLong();
    const std::string filled = FormText();

    wxTEST_DIALOG(Run(wxID_NEW), AnswerUnsaved(wxID_CANCEL, question));
    EXPECT_EQ(FormText(), filled);

    // Saved first, then emptied.
    const std::string path = folder / "night.zelset";
    // The form is untitled, so Yes leads on to the chooser. It must be emptied after the write:
    // emptied first, it would leave night.zelset without the set-up.
    wxTEST_DIALOG(Run(wxID_NEW), AnswerUnsaved(wxID_YES, question), ChooseFile(path));
    EXPECT_EQ(ReadWhole(path), OrvexLongFile);
    EXPECT_EQ(FormText(), start);

    FillOrvexLong();
    wxTEST_DIALOG(Run(wxID_NEW), AnswerUnsaved(wxID_NO, question));
    EXPECT_EQ(FormText(), start);
    EXPECT_EQ(ReadWhole(path), OrvexLongFile);
}

TEST_F(FileMenu, TemplatesAreListedByNameTheUsersFirstOncePerName)
{
    PlaceTemplate(userFolder, "night & day.zelset", Talm3DirectFile);
    PlaceTemplate(userFolder, "orvex.zelset", OrvexLongFile);
    // Neither this file nor the next may be listed: one name starts with a dot, the other does not
    // end in .zelset.
    PlaceTemplate(userFolder, ".hidden.zelset", OrvexLongFile);
    PlaceTemplate(userFolder, "notes.txt", "");
    WriteWhole(shipped / "zelvane", "");
    unlink((shipped / "zelvane").c_str());
    // The same name as one of the user's templates but with other content; the user's hides it for
    // as long as it is there.
    PlaceTemplate(shipped / "zelvane/templates", "orvex.zelset", OrvexShortFile);
    PlaceTemplate(shipped / "zelvane/templates", "TALM3 direct.zelset", Talm3DirectFile);
    mkdir((shipped / "other").c_str(), 0700);
    // This lies in the second folder of XDG_DATA_DIRS. It is listed after "TALM3 direct" from the
    // first, so the order by name holds within a folder and does not run across them.
    PlaceTemplate(shipped / "other/zelvane/templates", "ORVEX long.zelset", OrvexLongFile);

    OpenFileMenu(frame);
    // A single "&" in a menu label marks a shortcut letter, so the one in the file's name has to
    // be doubled. The separator stands between the user's templates and the system's.
    EXPECT_EQ(Entries(frame->TemplateMenu()),
              (std::vector<std::string>{"night && day", "orvex", "-", "TALM3 direct", "ORVEX long"}));
    const wxMenuItem* first = frame->TemplateMenu()->FindItemByPosition(0);
    // The entry's help text tells which folder the template came from.
    EXPECT_EQ(std::string(first->GetHelp().utf8_str().data()), userFolder);

    // Opened again, the menu follows what the folders hold now.
    unlink((userFolder + "/orvex.zelset").c_str());
    OpenFileMenu(frame);
    // With the user's file gone, the system's "orvex" comes into view below the separator. It
    // stands before "TALM3 direct" although a capital T has the lower byte value, so case does not
    // count in the order.
    EXPECT_EQ(Entries(frame->TemplateMenu()),
              (std::vector<std::string>{"night && day", "-", "orvex", "TALM3 direct", "ORVEX long"}));

    TempFolder::RemoveTree(userFolder);
    TempFolder::RemoveTree(shipped / "zelvane");
    TempFolder::RemoveTree(shipped / "other");
    OpenFileMenu(frame);
    // Without templates one greyed entry stands in the submenu, so that it is not empty.
    EXPECT_EQ(Entries(frame->TemplateMenu()), (std::vector<std::string>{"No Templates (off)"}));
}

TEST_F(FileMenu, ATemplateTakenFillsAnUnnamedFormAndIsNeverWrittenOver)
{
    const std::string templatePath = userFolder + "/orvex.zelset";
    PlaceTemplate(userFolder, "orvex.zelset", OrvexLongFile);
    OpenFileMenu(frame);
    ASSERT_EQ(Entries(frame->TemplateMenu()), std::vector<std::string>{"orvex"});
    // The id of the first template listed; those after it have the numbers that follow, in the
    // order of the menu.
    Run(ID_TEMPLATE_FIRST);
    EXPECT_EQ(ObservationSettings.mask, "testmask");
    EXPECT_EQ(ValueOf(ID_GRATING_ANGLE), "12.5");
    // The path has to stay empty: with the template's own path here, the next Save would write
    // over the template without asking.
    EXPECT_EQ(ObservationSettings.currentPath, "");
    // The "*" is there from the start, because a set-up taken from a template has not been saved
    // to a file of its own.
    EXPECT_EQ(Title(), "*Untitled - zelvane");
    EXPECT_FALSE(UndoEnabled());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "...");

    // Save asks where; the template keeps its bytes.
    Type(ID_MASK, "tonight");
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(templatePath, wxID_CANCEL));
    EXPECT_EQ(ReadWhole(templatePath), OrvexLongFile);
    const std::string path = folder / "tonight.zelset";
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path));
    EXPECT_EQ(ReadWhole(path), Replaced(OrvexLongFile, "testmask", "tonight"));
    EXPECT_EQ(ReadWhole(templatePath), OrvexLongFile);

    // With unsaved changes it asks first, as Open does; a template Open
    // would warn of is taken with the same warning.
    Type(ID_MASK, "later");
    // A second call for the same name replaces the template's text, here with a DEWAR value that
    // brings up a warning.
    PlaceTemplate(userFolder, "orvex.zelset", With(OrvexLongFile, "DEWAR", "Mos1"));
    OpenFileMenu(frame);
    wxTEST_DIALOG(Run(ID_TEMPLATE_FIRST), AnswerUnsaved(wxID_CANCEL));
    EXPECT_EQ(ObservationSettings.mask, "later");
    // The question about unsaved work comes first and the template's warning second; the dialogs
    // have to be listed in that order.
    wxTEST_DIALOG(Run(ID_TEMPLATE_FIRST), AnswerUnsaved(wxID_NO),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the template's warning"));
    EXPECT_EQ(ObservationSettings.mask, "testmask");
    EXPECT_EQ(ObservationSettings.currentPath, "");
}

TEST_F(FileMenu, SaveAsTemplateWritesToTheUsersFolderAndAsksBeforeReplacing)
{
    FillOrvexLong();
    const std::string path = folder / "night.zelset";
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path));
    const std::string templatePath = userFolder + "/ORVEX long.zelset";

    // Refused names are said, and asked for again.
    wxTEST_DIALOG(Run(ID_SAVE_AS_TEMPLATE), TypeName("a/b"),
                  ExpectMessage("The template was not saved", "Save as Template", wxICON_INFORMATION,
                                "A template's name cannot be empty, start with \xe2\x80\x9c.\xe2\x80\x9d or hold "
                                "\xe2\x80\x9c/\xe2\x80\x9d."),
                  TypeName("  ", wxID_CANCEL));
    // A refused name and a cancelled box leave nothing behind, not even an empty folder.
    EXPECT_FALSE(TempFolder::Exists(userFolder));

    // Spaces around the name are dropped, so " ORVEX long " becomes "ORVEX long.zelset".
    wxTEST_DIALOG(Run(ID_SAVE_AS_TEMPLATE), TypeName(" ORVEX long "));
    EXPECT_EQ(ReadWhole(templatePath), OrvexLongFile);
    struct stat st;
    ASSERT_EQ(stat(userFolder.c_str(), &st), 0);
    // 077 picks out the rights of the group and of others. Mode 0700 gives 0 here, while 0755
    // would give 055 and fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << "the folder made is the user's alone";
    // The form's own file stays its file, saved.
    EXPECT_EQ(ObservationSettings.currentPath, wxString(path));
    EXPECT_FALSE(frame->HasUnsavedChanges());
    OpenFileMenu(frame);
    EXPECT_EQ(Entries(frame->TemplateMenu()), std::vector<std::string>{"ORVEX long"});

    Type(ID_MASK, "other");
    // After No the box asks for a name again, so a third answer is needed, and cancelling it ends
    // the command.
    wxTEST_DIALOG(Run(ID_SAVE_AS_TEMPLATE), TypeName("ORVEX long"), AnswerReplace(wxID_NO, "ORVEX long"),
                  TypeName("ORVEX long", wxID_CANCEL));
    EXPECT_EQ(ReadWhole(templatePath), OrvexLongFile);
    wxTEST_DIALOG(Run(ID_SAVE_AS_TEMPLATE), TypeName("ORVEX long"), AnswerReplace(wxID_YES, "ORVEX long"));
    EXPECT_EQ(ReadWhole(templatePath), Replaced(OrvexLongFile, "testmask", "other"));
    EXPECT_EQ(ReadWhole(path), OrvexLongFile);
    // The new mask went into the template and not into night.zelset, so the form still counts as
    // unsaved.
    EXPECT_TRUE(frame->HasUnsavedChanges());
}

#ifdef __WXGTK3__
TEST_F(FileMenu, AFileOpenedShowsInANewWindowsOpenRecentAndTheDesktopsList)
{
    // The space in the name is written as %20 in a URI, so the test also covers the way from path
    // to URI and back to a menu label.
    const std::string path = folder / "recent night.zelset";
    const std::string gone = folder / "gone.zelset";
    WriteWhole(gone, Talm3DirectFile);
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(gone));
    // The list keeps seconds: the newer file is opened in the next.
    wxMilliSleep(1100);
    WriteWhole(path, OrvexLongFile);
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(path));
    unlink(gone.c_str());

    // GLib allocates this text. It is used up to the end of the test and has to be given back with
    // g_free.
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    const std::string xbel = std::string(g_get_user_data_dir()) + "/recently-used.xbel";
    // GTK writes its list to disk some time after an entry is added, so the test waits for the
    // file's URI to appear there before it closes the window.
    EXPECT_TRUE(YieldUntil([&] { return ReadWhole(xbel).find(uri) != std::string::npos; },
                           "the file in recently-used.xbel"));

    // A new window, as after a restart.
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));
    ObservationSettings = ObservationRecord();
    frame = new MyFrame("zelvane");
    frame->Show(true);
    OpenFileMenu(frame);
    const std::vector<std::string> listed = Entries(frame->RecentMenu());
    // The file, the separator and "&Clear List" make three. There may be more, since the list can
    // hold earlier files, and the test stops on fewer because the lines below index into it.
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(listed[0], "recent night.zelset") << "the newest first";
    EXPECT_EQ(std::find(listed.begin(), listed.end(), "gone.zelset"), listed.end()) << "a file gone is left out";
    EXPECT_EQ(listed[listed.size() - 2], "-");
    EXPECT_EQ(listed.back(), "&Clear List");
    const wxMenuItem* first = frame->RecentMenu()->FindItemByPosition(0);
    EXPECT_EQ(std::string(first->GetHelp().utf8_str().data()), folder.Path());
    // The caller owns the copy of the text GTK returns, hence the g_free below.
    gchar* tip = gtk_widget_get_tooltip_text(first->GetMenuItem());
    EXPECT_STREQ(tip, folder.Path().c_str());
    g_free(tip);

    // Taken from the menu, it opens as Open opens it.
    Run(ID_RECENT_FIRST);
    EXPECT_EQ(Path(ObservationSettings.currentPath), path);
    EXPECT_EQ(ObservationSettings.mask, "testmask");

    // A file gone since the menu was made is refused with Open's words.
    OpenFileMenu(frame);
    unlink(path.c_str());
    Type(ID_MASK, "kept");
    // The mask typed just before is unsaved, yet no question about it is expected: a missing file
    // is refused before the user is asked to give anything up.
    wxTEST_DIALOG(Run(ID_RECENT_FIRST), ExpectMessage("Error reading zelset file " + path, "File Error",
                                                      wxICON_EXCLAMATION, "no such file"));
    EXPECT_EQ(ObservationSettings.mask, "kept");
    // Put back because a file that is gone is left out of the menu anyway, which would hide
    // whether Clear took its entry off.
    WriteWhole(path, OrvexLongFile);

    // Clear takes zelvane's entries off, and leaves other programs' own.
    GtkRecentData data = {};
    // GtkRecentData declares these fields as plain gchar*, so the literals need a cast; they must
    // not be written through.
    data.mime_type = const_cast<gchar*>("text/plain");
    data.app_name = const_cast<gchar*>("gedit");
    data.app_exec = const_cast<gchar*>("gedit %u");
    // Adds gedit to the entry zelvane already has for this file, so one entry now names two
    // programs and Clear may take off just one of them.
    gtk_recent_manager_add_full(gtk_recent_manager_get_default(), uri, &data);
    const std::string notes = folder / "notes.txt";
    WriteWhole(notes, "");
    gchar* notesUri = g_filename_to_uri(notes.c_str(), nullptr, nullptr);
    // This entry belongs to gedit alone, so Clear must leave it whole.
    gtk_recent_manager_add_full(gtk_recent_manager_get_default(), notesUri, &data);
    OpenFileMenu(frame);
    Run(ID_CLEAR_RECENT);
    OpenFileMenu(frame);
    // Both entries with gedit are still on the desktop's list, but the menu shows none of them,
    // since it lists the files zelvane itself has used.
    EXPECT_EQ(Entries(frame->RecentMenu()),
              (std::vector<std::string>{"No Recent Files (off)", "-", "&Clear List (off)"}));
    GtkRecentInfo* kept = gtk_recent_manager_lookup_item(gtk_recent_manager_get_default(), uri, nullptr);
    // Stops the test on null, as the calls below need a valid entry.
    ASSERT_TRUE(kept) << "the file another program used stays on the list";
    EXPECT_TRUE(gtk_recent_info_has_application(kept, "gedit"));
    EXPECT_FALSE(gtk_recent_info_has_application(kept, "zelvane"));
    // The lookup hands over a reference, which the caller has to release.
    gtk_recent_info_unref(kept);
    EXPECT_TRUE(gtk_recent_manager_has_item(gtk_recent_manager_get_default(), notesUri));
    EXPECT_TRUE(YieldUntil([&] { return ReadWhole(xbel).find("name=\"zelvane\"") == std::string::npos; },
                           "zelvane's entries to leave recently-used.xbel"));
    // The list is shared with other programs and outlives the test, so the two entries are taken
    // off again. This has to come before the URIs are freed.
    gtk_recent_manager_remove_item(gtk_recent_manager_get_default(), uri, nullptr);
    gtk_recent_manager_remove_item(gtk_recent_manager_get_default(), notesUri, nullptr);
    g_free(notesUri);
    g_free(uri);
}
#endif

// Each template the package installs is a whole set-up the form takes
// without a word: no warning, nothing missing, and Save As writes its bytes.
TEST_F(FileMenu, TheShippedTemplatesAreSetUpsTheFormTakesWithoutAWord)
{
    mkdir((shipped / "zelvane").c_str(), 0700);
    // The link makes the source tree's own templates appear as installed ones, so the files
    // themselves are tested without an installation.
    ASSERT_EQ(symlink(ZELVANE_SOURCE_DIR "/data/templates", (shipped / "zelvane/templates").c_str()), 0);
    OpenFileMenu(frame);
    const std::vector<std::string> expected = {"ORVEX direct image", "ORVEX spectroscopy", "TALM2 direct image",
                                               "TALM2 spectroscopy", "TALM3 direct image", "TALM3 spectroscopy"};
    // No separator is expected, because the user's folder is empty here.
    ASSERT_EQ(Entries(frame->TemplateMenu()), expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(expected[i]);
        OpenFileMenu(frame);
        // Any warning would be a dialog, which fails the test.
        Run(ID_TEMPLATE_FIRST + int(i));
        EXPECT_TRUE(MissingInputs(ObservationSettings).empty());
        // The three instrument names have five letters each, so the first five of "TALM2 direct
        // image" give "TALM2".
        EXPECT_EQ(ObservationSettings.instrument, expected[i].substr(0, 5));
        // The mode is told from the name as well: "ORVEX direct image" holds "direct" and has to
        // give DIRECT, while "ORVEX spectroscopy" does not and has to give SPECTROSCOPIC.
        EXPECT_EQ(ObservationSettings.mode, expected[i].find("direct") != std::string::npos ? "DIRECT"
                                                                                             : "SPECTROSCOPIC");
        const std::string path = folder / (expected[i] + ".zelset");
        wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path));
        // Template to form to file has to give back the same bytes, so a keyword or a space the
        // form would write differently shows up here.
        EXPECT_EQ(ReadWhole(path), ReadWhole(std::string(ZELVANE_SOURCE_DIR "/data/templates/") + expected[i] +
                                             ".zelset"));
        // The set-up has just been saved, so New asks nothing, and the next template is taken by
        // an empty form without a file.
        Run(wxID_NEW);
    }
}
