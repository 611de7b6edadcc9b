// zelvane FILE: the window comes up showing the file exactly as Open would
// have shown it, and Save then writes back to it.
#include "gui_support.h"

#include "app/my_app.h"
#include "app/my_frame.h"
#include "core/copy_keeper.h"
#include "core/setup_copy_text.h"
#include "core/state_folder.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <sys/stat.h>
#include <unistd.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
// The program's own start-up: its OnInit with StartupFile as main() leaves
// it, and the window that start-up made.
class StartWithFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ObservationSettings = ObservationRecord();
        FileKeywords.clear();
    }
    void TearDown() override
    {
        StartupFile.clear();
        if (frame)
            frame->Destroy();
        EXPECT_TRUE(Gone(frame));
    }

    bool Arguments(std::vector<const char*> args)
    {
        args.insert(args.begin(), "zelvane");
        args.push_back(nullptr);
        return ReadZelvaneArguments(int(args.size()) - 1, const_cast<char**>(args.data())) == -1;
    }

    void Start()
    {
        ASSERT_TRUE(static_cast<MyApp*>(wxTheApp)->MyApp::OnInit());
        frame = dynamic_cast<MyFrame*>(wxTopLevelWindows.GetLast()->GetData());
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->IsShown());
    }

    void Run(int command) { RunCommand(*frame, command); }
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }

    MyFrame* frame = nullptr;
    TempFolder folder;
};

// The box stands over the window: the frame is its parent, and already on
// the screen, so that GTK centres the box on it.
class OverTheWindow : public wxExpectModalBase<wxMessageDialog, OverTheWindow>
{
public:
    OverTheWindow(const char* caption, int answer) : caption_(caption), answer_(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), caption_);
        wxWindow* parent = dialog->GetParent();
        EXPECT_TRUE(parent && parent == wxTopLevelWindows.GetFirst()->GetData()) << caption_;
#ifdef __WXGTK3__
        GdkWindow* shown = parent ? gtk_widget_get_window(parent->GetHandle()) : nullptr;
        EXPECT_TRUE(shown && gdk_window_is_viewable(shown)) << caption_ << ": the window is not on the screen";
#endif
        return answer_;
    }

private:
    wxString caption_;
    int answer_;
};

std::string Narrow(const wxString& text)
{
    return std::string(text.utf8_str());
}

ino_t InodeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

TEST_F(StartWithFile, TheCommandLineNamesAtMostOneFileTakenFromTheCurrentFolder)
{
    EXPECT_TRUE(Arguments({}));
    EXPECT_TRUE(StartupFile.empty());
    EXPECT_TRUE(Arguments({"/data/night.zelset"}));
    EXPECT_EQ(StartupFile, "/data/night.zelset");

    char* cwd = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    EXPECT_TRUE(Arguments({"nights/one.zelset"}));
    EXPECT_EQ(StartupFile, folder.Path() + "/nights/one.zelset");
    EXPECT_TRUE(Arguments({"--", "-odd.zelset"}));
    EXPECT_EQ(StartupFile, folder.Path() + "/-odd.zelset");
    ASSERT_EQ(chdir(cwd), 0);
    free(cwd);
}

TEST_F(StartWithFile, ACompleteFileIsShownAndSaveWritesBackWithoutAsking)
{
    const std::string path = folder / "night.zelset";
    WriteWhole(path, OrvexLongFile);
    StartupFile = path;
    Start();
    EXPECT_EQ(Narrow(Status()), path);
    EXPECT_EQ(Narrow(ObservationSettings.currentPath), path);
    EXPECT_EQ(ObservationSettings.camera, "LONG f/4");
    EXPECT_TRUE(frame->FindWindow(ID_GRATING_ANGLE));

    const ino_t before = InodeOf(path);
    Run(wxID_SAVE); // no dialog is expected
    EXPECT_NE(InodeOf(path), before);
    EXPECT_EQ(ReadWhole(path), OrvexLongFile);
}

TEST_F(StartWithFile, AnIncompleteFileIsShownAndItsSaveNamesWhatIsMissing)
{
    const std::string path = folder / "draft.zelset";
    WriteWhole(path, "INSTRUMENT TALM2\nMODE SPEC\n");
    StartupFile = path;
    Start();
    EXPECT_EQ(Narrow(Status()), path);
    EXPECT_TRUE(frame->FindWindow(ID_DISPERSER));
    ObservationRecord shown;
    shown.instrument = "TALM2";
    shown.mode = "SPECTROSCOPIC";
    wxTEST_DIALOG(Run(wxID_SAVE),
                  ExpectMessage("You must enter values for all parameters", "Error",
                                wxICON_EXCLAMATION,
                                MissingSaid(shown, {"Observation Date", "Observation Year", "Mask",
                                                    "Dewar Offset File", "Grism", "Grating Order",
                                                    "Disperser Misalignment"})));
    EXPECT_EQ(ReadWhole(path), "INSTRUMENT TALM2\nMODE SPEC\n");
}

TEST_F(StartWithFile, AFileThatCannotBeReadIsReportedAsOpenReportsIt)
{
    // Something is there that is not ours: the next Save asks where to write.
    StartupFile = folder.Path();
    wxTEST_DIALOG(Start(), ExpectMessage("Error reading zelset file " + folder.Path(),
                                         "File Error", wxICON_EXCLAMATION, "a folder"));
    EXPECT_TRUE(ObservationSettings.currentPath.empty());
    EXPECT_EQ(ObservationSettings, ObservationRecord());
    frame->Destroy();
    EXPECT_TRUE(Gone(frame));

    // Nothing is there yet: Save creates the file at that path.
    const std::string path = folder / "new.zelset";
    StartupFile = path;
    wxTEST_DIALOG(Start(), ExpectMessage("Error reading zelset file " + path, "File Error",
                                         wxICON_EXCLAMATION, "no such file"));
    EXPECT_EQ(Narrow(ObservationSettings.currentPath), path);
    EXPECT_TRUE(folder.Entries().empty());
}

// Older tools wrote Latin-1: nothing typed then may be dropped.
TEST_F(StartWithFile, Latin1TextIsShownAndSavedAsUtf8)
{
    const std::string path = folder / "old.zelset";
    const std::string latin1 = "MASK                  d\xe9""ep field\n";
    const std::string utf8 = "MASK                  d\xc3\xa9""ep field\n";
    std::string text = OrvexLongFile;
    text.replace(text.find("MASK                  testmask\n"), 31, latin1);
    WriteWhole(path, text);
    StartupFile = path;
    wxTEST_DIALOG(Start(), ExpectMessage(SomeLinesOf(path), "File Warning",
                                         wxICON_WARNING,
                                         "line 2: MASK is not UTF-8; it will be saved as UTF-8"));
    EXPECT_EQ(Narrow(dynamic_cast<wxTextCtrl*>(frame->FindWindow(ID_MASK))->GetValue()),
              "d\xc3\xa9""ep field");
    Run(wxID_SAVE);
    text.replace(text.find(latin1), latin1.size(), utf8);
    EXPECT_EQ(ReadWhole(path), text);
}

// A name from an older system, not UTF-8: the file named is the one opened
// and saved, and the status bar shows the odd byte as an escape.
TEST_F(StartWithFile, AFileNameThatIsNotUtf8OpensAndSavesUnderItsOwnName)
{
    const std::string path = folder / "caf\xe9.zelset";
    WriteWhole(path, OrvexShortFile);
    StartupFile = path;
    Start();
    EXPECT_EQ(Narrow(Status()), folder.Path() + "/caf\\351.zelset");
    EXPECT_EQ(ObservationSettings.camera, "SHORT f/2");
    dynamic_cast<wxTextCtrl*>(frame->FindWindow(ID_MASK))->SetValue("other");
    Run(wxID_SAVE);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"caf\xe9.zelset"});
    EXPECT_NE(ReadWhole(path).find("MASK                  other\n"), std::string::npos);
}

// The restored set-up is that file's: it stays, unsaved, and nothing is
// asked; its Save is guarded as any other.
TEST_F(StartWithFile, ARestoredSetUpOfTheNamedFileStays)
{
    const std::string path = folder / "night.zelset";
    WriteWhole(path, OrvexLongFile);
    ObservationRecord left = OrvexLongExample();
    left.mask = "left behind";
    left.currentPath = wxString::FromUTF8(path.c_str());
    {
        SetUpCopyKeeper keeper(StateFolder(), nullptr);
        keeper.Keep(SetUpCopyText(left, FileContent::Of(OrvexLongFile)));
    }
    ASSERT_TRUE(Arguments({path.c_str()}));
    wxTEST_DIALOG(Start(), AnswerLeftCopy(wxID_YES, path));
    EXPECT_EQ(ObservationSettings.mask, "left behind");
    EXPECT_TRUE(frame->HasUnsavedChanges());
}

// A set-up left unsaved and a file named meet: the set-up is offered first,
// then the file opens as Open would open it, asking about the restored
// changes.
TEST_F(StartWithFile, ASetUpLeftUnsavedIsOfferedBeforeTheNamedFile)
{
    ObservationRecord left;
    left.mask = "left behind";
    left.currentPath = "/nights/left.zelset";
    {
        SetUpCopyKeeper keeper(StateFolder(), nullptr);
        keeper.Keep(SetUpCopyText(left));
    } // as a kill would leave it
    const std::string path = folder / "night.zelset";
    WriteWhole(path, OrvexLongFile);
    ASSERT_TRUE(Arguments({path.c_str()}));
    wxTEST_DIALOG(Start(), AnswerLeftCopy(wxID_YES, "/nights/left.zelset"),
                  AnswerUnsaved(wxID_NO, "Save changes to \xe2\x80\x9cleft.zelset\xe2\x80\x9d before "
                                         "opening another file?"));
    EXPECT_EQ(ObservationSettings.mask, "testmask");
    EXPECT_EQ(Narrow(Status()), path);
    EXPECT_FALSE(frame->HasUnsavedChanges());
}

// The boxes of the start, the offer of a set-up left unsaved and the named
// file's warning, stand over the window, not at the screen's corner.
TEST_F(StartWithFile, TheBoxesOfTheStartStandOverTheWindow)
{
    ObservationRecord left;
    left.mask = "left behind";
    {
        SetUpCopyKeeper keeper(StateFolder(), nullptr);
        keeper.Keep(SetUpCopyText(left));
    }
    const std::string path = folder / "old.zelset";
    std::string text = OrvexLongFile;
    text.replace(text.find("testmask"), 8, "d\xe9""ep");
    WriteWhole(path, text);
    ASSERT_TRUE(Arguments({path.c_str()}));
    wxTEST_DIALOG(Start(), OverTheWindow("Unsaved Set-up", wxID_NO), OverTheWindow("File Warning", wxID_OK));
}
