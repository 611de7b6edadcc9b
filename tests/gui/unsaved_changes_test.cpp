// Nothing typed is lost: a question before closing or opening over unsaved
// changes and only then, a copy of the unsaved set-up that outlives the
// program, drops and the desktop's recent files.
#include "gui_support.h"

#include "app/my_frame.h"
#include "core/copy_keeper.h"
#include "core/left_copies.h"
#include "core/setup_copy_text.h"
#include "core/state_folder.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/statusbr.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

#include <pwd.h>
#include <sys/stat.h>

namespace
{
const char* const Refusal = "You must enter values for all parameters";

// Answers the file chooser with Cancel, after checking the folder it starts
// in and the name it offers.
class ExpectChooserIn : public wxExpectModalBase<wxFileDialog, ExpectChooserIn>
{
public:
    explicit ExpectChooserIn(const std::string& folder, const std::string& name = "")
        : folder_(folder), name_(name)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        EXPECT_EQ(std::string(dialog->GetDirectory().utf8_str().data()), folder_);
        EXPECT_EQ(std::string(dialog->GetFilename().utf8_str().data()), name_);
#ifdef __WXGTK3__
        // What GTK's own chooser shows in its name field.
        if (dialog->HasFlag(wxFD_SAVE))
        {
            gchar* shown = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog->GetHandle()));
            EXPECT_STREQ(shown, name_.c_str());
            g_free(shown);
        }
#endif
        return wxID_CANCEL;
    }

private:
    std::string folder_;
    std::string name_;
};

class UnsavedChanges : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        TempFolder::RemoveTree(StateFolder());
        WriteWhole(folder / "night.zelset", OrvexLongFile);
    }
    void TearDown() override
    {
        if (frame)
            FrameTest::TearDown();
        TempFolder::RemoveTree(StateFolder());
    }

    // As the next start of the program makes it.
    void SetUpNewFrame()
    {
        ObservationSettings = ObservationRecord();
        frame = new MyFrame("zelvane");
        frame->Show(true);
        wxYield();
    }
    // The window was destroyed and goes at the next idle time.
    bool Closing() const { return wxTheApp->IsScheduledForDestruction(frame); }
    // As the window manager closes it. True when the window went.
    bool CloseWindow()
    {
        frame->Close(false);
        if (!Closing())
            return false;
        EXPECT_TRUE(Gone(frame));
        frame = nullptr;
        return true;
    }
    void Drop(const std::vector<std::string>& paths)
    {
        wxArrayString names;
        for (const std::string& path : paths)
            names.push_back(wxString::FromUTF8(path.c_str()));
        wxFileDropTarget* target = dynamic_cast<wxFileDropTarget*>(frame->GetDropTarget());
        ASSERT_TRUE(target) << "the window takes no drops";
        // Offered as a move, taken as a copy: the dropped file stays.
        EXPECT_EQ(target->OnDragOver(10, 10, wxDragMove), wxDragCopy);
        target->OnDropFiles(10, 10, names);
        wxYield(); // the drop is handed on once it is over
    }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }
    // The copies of set-ups in the state folder.
    std::vector<std::string> Copies() const
    {
        std::vector<std::string> copies;
        for (const std::string& name : TempFolder::EntriesOf(StateFolder()))
            if (name.size() > 6 && name.compare(name.size() - 6, 6, ".setup") == 0)
                copies.push_back(StateFolder() + "/" + name);
        return copies;
    }
    void OpenNight()
    {
        wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(folder / "night.zelset"));
    }

    TempFolder folder;
};

// A fresh form, a saved one, one just opened (with a File Warning too) and
// a change undone again: nothing to lose, nothing asked.
TEST_F(UnsavedChanges, NothingIsAskedWhenNothingWouldBeLost)
{
    EXPECT_FALSE(frame->HasUnsavedChanges());
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(folder / "night.zelset", wxID_CANCEL));

    // Typed and deleted again.
    Type(ID_MASK, "tonight");
    Type(ID_MASK, "");
    EXPECT_FALSE(frame->HasUnsavedChanges());

    OpenNight();
    EXPECT_FALSE(frame->HasUnsavedChanges());
    Type(ID_GRATING_ORDER, "2");
    EXPECT_TRUE(frame->HasUnsavedChanges());
    Pick(ID_YEAR, "2015");
    Type(ID_GRATING_ORDER, "1");
    Pick(ID_YEAR, "2014");
    EXPECT_FALSE(frame->HasUnsavedChanges()) << "picked and typed back";

    Type(ID_MASK, "tonight");
    Run(wxID_SAVE);
    EXPECT_FALSE(frame->HasUnsavedChanges()) << "after a save";

    const std::string changed = folder / "changed.zelset";
    WriteWhole(changed, Replaced(OrvexLongFile, "Mos3", "Mos1"));
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(changed),
                  ExpectMessage(SomeLinesOf(changed), "File Warning",
                                wxICON_EXCLAMATION,
                                "line 7: DEWAR 'Mos1' will be saved as 'Mos3' (from instrument, "
                                "camera and date)"));
    EXPECT_FALSE(frame->HasUnsavedChanges()) << "a File Warning is not a change";
    EXPECT_TRUE(CloseWindow());
}

// Exit, the window manager's close, Open and a drop each ask, with the
// file's name, and Cancel (or Escape) changes nothing.
TEST_F(UnsavedChanges, EveryWayOfLosingChangesAsksFirst)
{
    OpenNight();
    Type(ID_MASK, "tonight");
    const std::string closing = "Save changes to \xe2\x80\x9cnight.zelset\xe2\x80\x9d before closing?";
    const std::string opening =
        "Save changes to \xe2\x80\x9cnight.zelset\xe2\x80\x9d before opening another file?";
    // The file the window shows, dropped on it again, is no other file.
    const std::string again =
        "Save changes to \xe2\x80\x9cnight.zelset\xe2\x80\x9d before opening it again?";
    wxTEST_DIALOG(Run(wxID_EXIT), AnswerUnsaved(wxID_CANCEL, closing));
    wxTEST_DIALOG(EXPECT_FALSE(CloseWindow()), AnswerUnsaved(wxID_CANCEL, closing));
    wxTEST_DIALOG(Run(wxID_OPEN), AnswerUnsaved(wxID_CANCEL, opening));
    wxTEST_DIALOG(Drop({folder / "night.zelset"}), AnswerUnsaved(wxID_CANCEL, again));
    ASSERT_TRUE(frame);
    EXPECT_FALSE(Closing());
    EXPECT_EQ(ObservationSettings.mask, "tonight");
    EXPECT_TRUE(frame->HasUnsavedChanges());

    // Open without Saving: the chooser comes, and cancelling it keeps all.
    wxTEST_DIALOG(Run(wxID_OPEN), AnswerUnsaved(wxID_NO, opening),
                  ChooseFile(folder / "night.zelset", wxID_CANCEL));
    EXPECT_EQ(ObservationSettings.mask, "tonight");
    // A dropped file opens in its place.
    wxTEST_DIALOG(Drop({folder / "night.zelset"}), AnswerUnsaved(wxID_NO, again));
    EXPECT_EQ(ObservationSettings.mask, "testmask");
    EXPECT_FALSE(frame->HasUnsavedChanges());

    // A form that never had a file says so.
    TearDown();
    SetUp();
    Type(ID_MASK, "tonight");
    wxTEST_DIALOG(Run(wxID_EXIT), AnswerUnsaved(wxID_CANCEL, "Save the set-up before closing?"));
    wxTEST_DIALOG(Run(wxID_OPEN),
                  AnswerUnsaved(wxID_CANCEL, "Save the set-up before opening another file?"));
    wxTEST_DIALOG(EXPECT_TRUE(CloseWindow()), AnswerUnsaved(wxID_NO));
}

// "Save" is Ctrl+S; only a save that went through lets the window close.
TEST_F(UnsavedChanges, SaveFromTheQuestionClosesOnlyOnceSaved)
{
    Type(ID_MASK, "tonight");
    const std::string path = folder / "tonight.zelset";
    // Refused for what is missing, before any chooser: the window stays as
    // it was.
    ObservationRecord shown;
    shown.mask = "tonight";
    wxTEST_DIALOG(Run(wxID_EXIT), AnswerUnsaved(wxID_YES),
                  ExpectMessage(Refusal, "Error", wxICON_EXCLAMATION,
                                MissingSaid(shown, {"Observation Date", "Observation Year", "Instrument",
                                                    "Dewar Offset File", "Mode"})));
    ASSERT_FALSE(Closing());
    EXPECT_EQ(ObservationSettings.mask, "tonight");
    ObservationSettings.currentPath.clear();

    FillOrvexLong();
    // The file dialog cancelled.
    wxTEST_DIALOG(Run(wxID_EXIT), AnswerUnsaved(wxID_YES), ChooseFile(path, wxID_CANCEL));
    ASSERT_FALSE(Closing());

    // The write fails: its folder went after it was chosen.
    const std::string gone = folder / "gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
    wxTEST_DIALOG(Run(wxID_EXIT), AnswerUnsaved(wxID_YES),
                  ChooseFile(gone + "/night.zelset", wxID_OK, [&] { rmdir(gone.c_str()); }),
                  ExpectMessage("Error writing zelset file " + gone + "/night.zelset", "File Error",
                                wxICON_EXCLAMATION, "the folder has gone"));
    ASSERT_FALSE(Closing());
    EXPECT_TRUE(frame->HasUnsavedChanges());

    // Now with a file: written at once, and the window closes.
    ObservationSettings.currentPath = wxString::FromUTF8(path.c_str());
    wxTEST_DIALOG(EXPECT_TRUE(CloseWindow()), AnswerUnsaved(wxID_YES));
    EXPECT_EQ(ReadWhole(path), OrvexLongFile);
}

TEST_F(UnsavedChanges, SaveFromTheQuestionThenOpens)
{
    OpenNight();
    Type(ID_GRATING_ORDER, "2");
    const std::string other = folder / "other.zelset";
    WriteWhole(other, OrvexLongFile);
    wxTEST_DIALOG(Run(wxID_OPEN), AnswerUnsaved(wxID_YES), ChooseFile(other));
    EXPECT_NE(ReadWhole(folder / "night.zelset").find("GR_ORDER              2\n"),
              std::string::npos);
    EXPECT_EQ(ObservationSettings.gratingOrder, "1");
    EXPECT_EQ(std::string(ObservationSettings.currentPath.utf8_str().data()), other);
}

// The copy is there exactly while there are unsaved changes, for the user
// alone, and goes when they are saved, undone or discarded.
TEST_F(UnsavedChanges, TheCopyIsKeptWhileChangesAreUnsaved)
{
    OpenNight();
    frame->KeepCopyNow();
    EXPECT_TRUE(Copies().empty());
    Type(ID_MASK, "tonight");
    frame->KeepCopyNow();
    ASSERT_EQ(Copies().size(), 1u);
    struct stat st;
    ASSERT_EQ(stat(StateFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(Copies()[0].c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ObservationRecord copied;
    ASSERT_TRUE(ReadSetUpCopyText(ReadWhole(Copies()[0]), copied));
    EXPECT_EQ(copied, ObservationSettings);
    // A running window's copy is never offered, not even by itself.
    EXPECT_TRUE(FindLeftCopies(StateFolder()).empty());

    Type(ID_MASK, "testmask");
    frame->KeepCopyNow();
    EXPECT_TRUE(Copies().empty()) << "undone";
    Type(ID_MASK, "tonight");
    frame->KeepCopyNow();
    Run(wxID_SAVE);
    frame->KeepCopyNow();
    EXPECT_TRUE(Copies().empty()) << "saved";
    Type(ID_MASK, "later");
    frame->KeepCopyNow();
    EXPECT_EQ(Copies().size(), 1u);
    wxTEST_DIALOG(EXPECT_TRUE(CloseWindow()), AnswerUnsaved(wxID_NO));
    EXPECT_TRUE(TempFolder::EntriesOf(StateFolder()).empty()) << "discarded";
}

// The copy is written soon after a change by itself, without being asked.
TEST_F(UnsavedChanges, TheCopyFollowsTypingAtIdleTime)
{
    Type(ID_MASK, "tonight");
    YieldUntil([this] { return !Copies().empty(); }, "the copy");
    ASSERT_EQ(Copies().size(), 1u);
    frame->Copy().Keeper()->Flush();
    ObservationRecord copied;
    ASSERT_TRUE(ReadSetUpCopyText(ReadWhole(Copies()[0]), copied));
    EXPECT_EQ(copied.mask, "tonight");
}

// The session ends and the close cannot be refused: the set-up is kept and
// offered to the next start, which restores it value for value with its
// path, still unsaved, so that Ctrl+S writes it where it belongs.
TEST_F(UnsavedChanges, ASetUpLeftUnsavedIsOfferedAndRestored)
{
    OpenNight();
    Type(ID_GRATING_ORDER, "2");
    Tick(ID_NOD_SHUFFLE, true);
    const ObservationRecord typed = ObservationSettings;
    wxCloseEvent sessionEnd(wxEVT_CLOSE_WINDOW, frame->GetId());
    sessionEnd.SetEventObject(frame);
    sessionEnd.SetCanVeto(false);
    frame->ProcessWindowEvent(sessionEnd);
    ASSERT_TRUE(Closing());
    EXPECT_TRUE(Gone(frame));
    frame = nullptr;
    ASSERT_EQ(Copies().size(), 1u);

    ObservationSettings = ObservationRecord();
    frame = new MyFrame("zelvane");
    frame->Show(true);
    wxTEST_DIALOG(frame->OfferLeftCopies(), AnswerLeftCopy(wxID_YES, folder / "night.zelset"));
    EXPECT_EQ(ObservationSettings, typed);
    wxCheckBox* nodShuffle = dynamic_cast<wxCheckBox*>(Control(ID_NOD_SHUFFLE));
    ASSERT_TRUE(nodShuffle);
    EXPECT_TRUE(nodShuffle->GetValue());
    EXPECT_EQ(std::string(Status().utf8_str().data()), folder / "night.zelset");
    EXPECT_TRUE(frame->HasUnsavedChanges());
    // The restored set-up is now this window's copy, and the old one gone.
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_EQ(Copies()[0], frame->Copy().Keeper()->CopyPath());
    Run(wxID_SAVE);
    EXPECT_EQ(ReadWhole(folder / "night.zelset"),
              Replaced(Replaced(OrvexLongFile, "GR_ORDER              1", "GR_ORDER              2"),
                       "ORVEX_600A", "ORVEX_600A_NS"));
    EXPECT_FALSE(frame->HasUnsavedChanges());
}

TEST_F(UnsavedChanges, ALeftCopyCanBeDiscardedOrLeftForLater)
{
    Type(ID_MASK, "tonight");
    frame->KeepCopyNow();
    FrameTest::TearDown(); // as a kill would: the copy stays
    ASSERT_EQ(Copies().size(), 1u);

    SetUpNewFrame();
    // Escape: left for a later start.
    wxTEST_DIALOG(frame->OfferLeftCopies(), AnswerLeftCopy(wxID_CANCEL, "never saved"));
    EXPECT_EQ(ObservationSettings.mask, "");
    EXPECT_EQ(Copies().size(), 1u);
    wxTEST_DIALOG(frame->OfferLeftCopies(), AnswerLeftCopy(wxID_NO, "never saved"));
    EXPECT_EQ(ObservationSettings.mask, "");
    EXPECT_TRUE(TempFolder::EntriesOf(StateFolder()).empty());
    frame->OfferLeftCopies(); // nothing left: nothing asked
}

// A copy that is not a set-up the form can show stays where it is, unoffered.
TEST_F(UnsavedChanges, ADamagedCopyIsNotOffered)
{
    ObservationRecord other = OrvexLongExample();
    const std::string good = SetUpCopyText(other);
    ASSERT_EQ(mkdir(StateFolder().c_str(), 0700), 0);
    WriteWhole(StateFolder() + "/cut.setup", good.substr(0, good.size() / 2));
    WriteWhole(StateFolder() + "/strange.setup",
               Replaced(good, "instrument ORVEX", "instrument TALM9"));
    frame->OfferLeftCopies(); // any dialog fails the test
    EXPECT_EQ(Copies().size(), 2u);
}

// Two windows at once each keep their own copy and never offer the other's.
TEST_F(UnsavedChanges, TwoWindowsKeepTheirCopiesApart)
{
    Type(ID_MASK, "first");
    frame->KeepCopyNow();
    MyFrame* second = new MyFrame("zelvane");
    ObservationSettings.mask = "second";
    second->KeepCopyNow();
    ASSERT_EQ(Copies().size(), 2u);
    EXPECT_NE(frame->Copy().Keeper()->CopyPath(), second->Copy().Keeper()->CopyPath());
    second->OfferLeftCopies(); // any dialog fails the test
    second->Destroy();
    EXPECT_TRUE(Gone(second));
}

// A copy that cannot be kept is said every time keeping it starts to fail,
// in words that fit the status bar, with the whole reason in its tooltip and
// in the question before closing; once a copy is written again the message
// goes and the copy holds the latest set-up.
TEST_F(UnsavedChanges, ACopyThatCannotBeKeptIsSaidWhileItCannot)
{
    const std::string state = getenv("XDG_STATE_HOME");
    const std::string blocked = folder / "blocked";
    WriteWhole(blocked, "");
    setenv("XDG_STATE_HOME", blocked.c_str(), 1);
    wxStatusBar* status = frame->GetStatusBar();
    const auto expectFailing = [&](const char* when) {
        const wxString said = Status();
        EXPECT_TRUE(said.EndsWith("kept safe: the state folder cannot be reached")) << when << ": " << said;
        EXPECT_LE(status->GetTextExtent(said).GetWidth(), status->GetClientSize().GetWidth()) << when;
        EXPECT_TRUE(status->GetToolTipText().Contains(wxString::FromUTF8((blocked + "/zelvane").c_str())))
            << when << ": " << status->GetToolTipText();
        EXPECT_FALSE(frame->CopyFailureText().empty()) << when;
    };
    Type(ID_MASK, "tonight");
    frame->KeepCopyNow();
    wxYield();
    expectFailing("at first");

    // The folder can be made again: the next copy is written.
    ASSERT_EQ(unlink(blocked.c_str()), 0);
    Type(ID_MASK, "later");
    frame->KeepCopyNow();
    wxYield();
    EXPECT_EQ(Status(), "...");
    EXPECT_TRUE(status->GetToolTipText().empty());
    EXPECT_TRUE(frame->CopyFailureText().empty());
    ObservationRecord copied;
    ASSERT_TRUE(ReadSetUpCopyText(ReadWhole(frame->Copy().Keeper()->CopyPath()), copied));
    EXPECT_EQ(copied.mask, "later");

    // It fails again: said again.
    TempFolder::RemoveTree(blocked);
    WriteWhole(blocked, "");
    Type(ID_MASK, "again");
    frame->KeepCopyNow();
    wxYield();
    expectFailing("the second time");
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    wxTEST_DIALOG(EXPECT_TRUE(CloseWindow()), AnswerUnsaved(wxID_NO));
}

// Run as root with another account's home (as sudo -E leaves it): that
// account's state folder is not root's, and zelvane keeps to root's own
// home from the password database. Nothing is made in the other's folder,
// a link it planted is not followed (its target keeps its mode), and a copy
// it planted is not offered. (No copy is typed here: it would go to root's
// real home.)
TEST_F(UnsavedChanges, AnotherAccountsStateFolderIsNotTrusted)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to play another account";
    const std::string state = getenv("XDG_STATE_HOME");
    const uid_t other = 43101;
    const std::string home = folder / "home";
    const std::string target = folder / "roots-own";
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    ASSERT_EQ(chown(home.c_str(), other, other), 0);
    ASSERT_EQ(symlink(target.c_str(), (home + "/zelvane").c_str()), 0);
    ASSERT_EQ(lchown((home + "/zelvane").c_str(), other, other), 0);
    setenv("XDG_STATE_HOME", home.c_str(), 1);
    const struct passwd* root = getpwuid(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(StateFolder(), std::string(root->pw_dir) + "/.local/state/zelvane");
    // The same where the other's folder has no state folder yet.
    setenv("XDG_STATE_HOME", (home + "/not-yet").c_str(), 1);
    EXPECT_EQ(StateFolder(), std::string(root->pw_dir) + "/.local/state/zelvane");
    setenv("XDG_STATE_HOME", home.c_str(), 1);
    std::string why;
    int error = 0;
    EXPECT_FALSE(TrustedStateFolder(home + "/zelvane", true, why, error));
    EXPECT_FALSE(TrustedStateFolder(home + "/made/zelvane", true, why, error));
    EXPECT_EQ(why, "the folder it would be made in belongs to someone else");
    EXPECT_FALSE(TempFolder::Exists(home + "/made")) << "made in another account's folder";
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    EXPECT_TRUE(TempFolder::EntriesOf(target).empty());

    // A folder of that account's, with a copy it planted naming root's file.
    ASSERT_EQ(unlink((home + "/zelvane").c_str()), 0);
    const std::string planted = home + "/zelvane";
    ASSERT_EQ(mkdir(planted.c_str(), 0700), 0);
    ObservationRecord setUp = OrvexLongExample();
    setUp.currentPath = "/etc/zelvane-roots.zelset";
    WriteWhole(planted + "/window-planted.setup", SetUpCopyText(setUp));
    ASSERT_EQ(chown((planted + "/window-planted.setup").c_str(), other, other), 0);
    ASSERT_EQ(chown(planted.c_str(), other, other), 0);
    EXPECT_TRUE(FindLeftCopies(planted).empty());
    EXPECT_EQ(TempFolder::EntriesOf(planted), std::vector<std::string>{"window-planted.setup"})
        << "no lock made beside it";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
}

// The copy's warning stays while it is true, whatever sets the path: an
// Open that fails, a Save As refused for missing values.
TEST_F(UnsavedChanges, TheCopysWarningStaysWhileItIsTrue)
{
    const std::string state = getenv("XDG_STATE_HOME");
    const std::string home = folder / "linked";
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((folder / "elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(symlink((folder / "elsewhere").c_str(), (home + "/zelvane").c_str()), 0);
    // The fixture's window goes first: left open, it would take the typing
    // below as its own change and keep a copy under this folder after the
    // test.
    FrameTest::TearDown();
    setenv("XDG_STATE_HOME", home.c_str(), 1);
    SetUpNewFrame();
    Type(ID_MASK, "tonight");
    frame->KeepCopyNow();
    wxYield();
    const wxString warning = Status();
    EXPECT_TRUE(warning.EndsWith("kept safe: the state folder is a link")) << warning;

    const std::string large = folder / "large.zelset";
    ASSERT_TRUE(MakeSparseFile(large, 2 << 20));
    wxTEST_DIALOG(Run(wxID_OPEN), AnswerUnsaved(wxID_NO), ChooseFile(large),
                  wxExpectModal<wxMessageDialog>(wxID_OK));
    wxYield();
    EXPECT_EQ(Status(), warning) << "after an Open that failed";
    wxTEST_DIALOG(Run(wxID_SAVEAS), wxExpectModal<wxMessageDialog>(wxID_OK));
    wxYield();
    EXPECT_EQ(Status(), warning) << "after a Save As refused";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    wxTEST_DIALOG(EXPECT_TRUE(CloseWindow()), AnswerUnsaved(wxID_NO));
    SetUpNewFrame();
}

TEST_F(UnsavedChanges, DropsOfSeveralFilesOrAFolderAreRefused)
{
    const std::string second = folder / "second.zelset";
    WriteWhole(second, OrvexLongFile);
    wxTEST_DIALOG(Drop({folder / "night.zelset", second}),
                  ExpectMessage("Only one zelset file can be opened at a time", "Cannot Open",
                                wxICON_INFORMATION,
                                "2 files were dropped; drop one zelset file to open it."));
    wxTEST_DIALOG(Drop({folder.Path()}),
                  ExpectMessage("Only one zelset file can be opened at a time", "Cannot Open",
                                wxICON_INFORMATION,
                                folder.Path() + " is a folder; drop one zelset file to open it."));
    EXPECT_EQ(ObservationSettings.mask, "");
    EXPECT_EQ(Status(), "...");
    Drop({second});
    EXPECT_EQ(ObservationSettings.mask, "testmask");
    EXPECT_EQ(std::string(Status().utf8_str().data()), second);
}

#ifdef __WXGTK3__
TEST_F(UnsavedChanges, FilesOpenedAndSavedAreRecentFiles)
{
    OpenNight();
    const std::string saved = folder / "saved.zelset";
    wxTEST_DIALOG(Run(wxID_SAVEAS), ChooseFile(saved));
    for (const std::string& path : {folder / "night.zelset", saved})
    {
        gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        GtkRecentInfo* info = nullptr;
        // The list is written by the save's thread; GTK's own reads it again
        // once it sees the file change.
        YieldUntil(
            [&] { return (info = gtk_recent_manager_lookup_item(gtk_recent_manager_get_default(), uri, nullptr)); },
            "the file in the list of recent files");
        g_free(uri);
        ASSERT_TRUE(info) << path;
        EXPECT_STREQ(gtk_recent_info_get_mime_type(info), "text/x-zelset");
        EXPECT_TRUE(gtk_recent_info_has_application(info, "zelvane"));
        gtk_recent_info_unref(info);
    }
    // Open's chooser starts in the current file's folder.
    wxTEST_DIALOG(Run(wxID_OPEN), ExpectChooserIn(folder.Path()));
}
#endif

// Save As starts in the shown file's folder with its name, as GNOME's
// programs do, so that a new name is one edit away; Open starts there too,
// also for a file named relative to the current folder.
TEST_F(UnsavedChanges, SaveAsOffersTheShownFilesNameInItsFolder)
{
    const std::string other = folder / "other";
    mkdir(other.c_str(), 0700);
    WriteWhole(other + "/far.zelset", OrvexLongFile);
    frame->OpenDefinitionFile(wxString::FromUTF8((other + "/far.zelset").c_str()));
    wxTEST_DIALOG(Run(wxID_SAVEAS), ExpectChooserIn(other, "far.zelset"));
    wxTEST_DIALOG(Run(wxID_OPEN), ExpectChooserIn(other));

    const wxString before = wxGetCwd();
    wxSetWorkingDirectory(wxString::FromUTF8(folder.Path().c_str()));
    frame->OpenDefinitionFile("night.zelset");
    wxTEST_DIALOG(Run(wxID_SAVEAS), ExpectChooserIn(folder.Path(), "night.zelset"));
    wxTEST_DIALOG(Run(wxID_OPEN), ExpectChooserIn(folder.Path()));
    wxSetWorkingDirectory(before);
}
} // namespace
