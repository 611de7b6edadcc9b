/*
 * Drives the frame's Save, Save As, Open, Close and About commands as a user would, and checks
 * what ends up on disk, in ObservationSettings, in the title and in the status bar. A test fills
 * or opens a set-up, runs a command inside wxTEST_DIALOG with the dialogs it expects in order,
 * then compares files byte for byte or looks for one line in them. A command run outside that
 * macro is a check too, for there no dialog may come up. ObservationSettings and FileKeywords live
 * outside the frame, so a test that stands for a restart has to reset the record as well as the
 * window.
 */
#include "gui_support.h"

#include "app/my_frame.h"
#include "app/recent_files.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "support/examples.h"
#include "carefulwrite/careful_write.h"
#include "deffile/definition_files.h"
#include "support/temp_folder.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <sys/stat.h>

namespace
{
// Both end in a space because the tests append the full path to get the message expected in the
// dialog.
const char* const WriteError = "Error writing zelset file ";
const char* const ReadError = "Error reading zelset file ";

class FileCommands : public FrameTest
{
protected:
    // The first field, where the tests look for the file's path, or for "..." while no file has
    // been named.
    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }
    bool NodShuffleTicked() const
    {
        // A form without the box, or with another kind of control under this id, gives a null
        // pointer and so counts as unticked.
        wxCheckBox* box = dynamic_cast<wxCheckBox*>(Control(ID_NOD_SHUFFLE));
        return box && box->GetValue();
    }
    // Every control's text, in one string, to compare whole forms.
    std::string FormText() const
    {
        // The "|" after each value keeps an empty field in its place: "a||b|" and "a|b||" differ,
        // though the values run together would not.
        std::string text;
        for (int id : {ID_MONTH, ID_YEAR, ID_INSTRUMENT, ID_MASK, ID_DEWAR_OFFSET, ID_MODE,
                       ID_CAMERA, ID_DISPERSER, ID_GRATING_ORDER, ID_MISALIGNMENT,
                       ID_GRATING_ANGLE})
            text += std::string(ValueOf(id).utf8_str().data()) + "|";
        // The count of child controls catches a form rebuilt with one too many or too few even
        // where the texts agree. With the box ticked and 30 children the text ends in "|NS|30".
        return text + (NodShuffleTicked() ? "NS" : "-") + "|" +
               std::to_string(frame->FormArea()->GetChildren().size());
    }

    // GoogleTest builds the fixture anew for each test, so the folder starts empty and a test may
    // compare Entries() with the full list of files it expects.
    TempFolder folder;
};

std::string Path(const wxString& path)
{
    // The buffer from utf8_str lives until the end of this statement, long enough for the returned
    // std::string to copy its bytes.
    return path.utf8_str().data();
}
} // namespace

// The first Save has no path and needs the chooser; from then on currentPath decides where Save
// writes.
TEST_F(FileCommands, SaveAsksOnceThenWritesTheSameFile)
{
    FillOrvexLong();
    const std::string path = folder / "night.zelset";
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path));
    EXPECT_EQ(ReadWhole(path), OrvexLongFile);
    EXPECT_EQ(Path(ObservationSettings.currentPath), path);
    EXPECT_EQ(Path(Status()), path);

    // The next Save writes at once, without dialog and without asking.
    frame->SetStatusText("unchanged");
    Type(ID_MASK, "deep field");
    Run(wxID_SAVE);
    // The padding puts the column under test as well as the value, and the closing newline rules
    // out a longer value.
    EXPECT_NE(ReadWhole(path).find("MASK                  deep field\n"), std::string::npos);
    // The marker text is still there, so the second Save did not write the path into the status
    // bar again.
    EXPECT_EQ(Status(), "unchanged");
    // One entry also means that writing the file twice left no temporary file or backup beside it.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"night.zelset"});
}

// The title names the file and says whether it is saved, as gedit does;
// Undo back to the saved state takes the "*" away.
TEST_F(FileCommands, TheTitleSaysWhichFileAndWhetherItIsSaved)
{
    // Sends the frame an idle event before reading the title, so that title work left to idle time
    // is done by then.
    const auto title = [this] {
        wxIdleEvent idle;
        frame->ProcessWindowEvent(idle);
        return std::string(frame->GetTitle().utf8_str().data());
    };
    // A form nobody has touched has neither a file name nor a "*"; "Untitled" appears with the
    // first change.
    EXPECT_EQ(title(), "zelvane");
    FillOrvexLong();
    EXPECT_EQ(title(), "*Untitled - zelvane");
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(folder / "night.zelset"));
    EXPECT_EQ(title(), "night.zelset - zelvane");
    Type(ID_MASK, "deep");
    EXPECT_EQ(title(), "*night.zelset - zelvane");
    Run(wxID_UNDO);
    EXPECT_EQ(title(), "night.zelset - zelvane");
}

// Ctrl+W closes as the window manager's close does, asking first.
TEST_F(FileCommands, CtrlWClosesAskingAboutUnsavedChanges)
{
    Type(ID_MASK, "deep");
    // What the frame's accelerator sends for the key.
    wxCommandEvent key(wxEVT_MENU, wxID_CLOSE);
    wxTEST_DIALOG(frame->ProcessWindowEvent(key), AnswerUnsaved(wxID_CANCEL));
    // A frame whose Destroy has been called stays in memory for a while but is on the
    // application's list of windows to delete, so this tells a window that stays from one about to
    // go.
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
}

// Both set-ups go through the same window, so a value left over from the ORVEX form would show up
// in the bytes of the TALM3 file.
TEST_F(FileCommands, DocumentedExamplesComeOutOfTheFormByteForByte)
{
    const struct
    {
        const char* name;
        ObservationRecord setUp;
        const char* file;
    } examples[] = {
        {"orvex_short", OrvexShortExample(), OrvexShortFile},
        {"talm3_direct", Talm3DirectExample(), Talm3DirectFile},
    };
    for (const auto& example : examples)
    {
        Fill(example.setUp);
        const std::string path = folder / (std::string(example.name) + ".zelset");
        // Save As and not Save: after the first example the window has a current path, and Save
        // would put the second set-up into orvex_short.zelset without asking.
        wxTEST_DIALOG(Run(wxID_SAVEAS), ChooseFile(path));
        EXPECT_EQ(ReadWhole(path), example.file) << example.name;
    }
}

TEST_F(FileCommands, SaveAsMovesTheCurrentPath)
{
    FillOrvexLong();
    const std::string first = folder / "a.zelset", second = folder / "b.zelset";
    wxTEST_DIALOG(Run(wxID_SAVEAS), ChooseFile(first));
    wxTEST_DIALOG(Run(wxID_SAVEAS), ChooseFile(second));
    Type(ID_GRATING_ORDER, "2");
    Run(wxID_SAVE);
    // The first file keeps its old grating order, which shows that the plain Save after the second
    // Save As went to b.zelset alone.
    EXPECT_EQ(ReadWhole(first), OrvexLongFile);
    EXPECT_NE(ReadWhole(second).find("GR_ORDER              2\n"), std::string::npos);
    EXPECT_EQ(Path(Status()), second);
}

TEST_F(FileCommands, CancelledDialogsChangeNothing)
{
    FillOrvexLong();
    // The chooser holds a name but is answered with Cancel, so the name must be dropped and not
    // become the current path.
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(folder / "x.zelset", wxID_CANCEL));
    EXPECT_TRUE(ObservationSettings.currentPath.empty());
    EXPECT_EQ(Status(), "...");
    // So the next Save asks again.
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(folder / "x.zelset", wxID_CANCEL));
    // Open asks about the unsaved form first and for the file second. Saying No to the first
    // question must not empty the form yet, since the chooser can still be cancelled.
    wxTEST_DIALOG(Run(wxID_OPEN), AnswerUnsaved(wxID_NO), ChooseFile(folder / "x.zelset", wxID_CANCEL));
    EXPECT_TRUE(folder.Entries().empty());
    EXPECT_EQ(ObservationSettings.mask, "testmask");
}

TEST_F(FileCommands, IncompleteFormIsRefusedAndNothingWritten)
{
    FillOrvexLong();
    const std::string path = folder / "kept.zelset";
    // The file exists beforehand so that a refused save which had already emptied or replaced it
    // would be noticed.
    WriteWhole(path, "old content\n");
    Type(ID_MASK, "");
    // Refused before any chooser opens, by Save As and by a first Save.
    for (int command : {wxID_SAVEAS, wxID_SAVE})
    {
        wxTEST_DIALOG(Run(command), ExpectMessage("You must enter values for all parameters", "Error",
                                                  wxICON_EXCLAMATION, "Missing: Mask"));
        EXPECT_EQ(ReadWhole(path), "old content\n");
        EXPECT_EQ(Status(), "...");
        EXPECT_TRUE(ObservationSettings.currentPath.empty());
    }
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"kept.zelset"});

    // Not a failure to write, and not a save.
    SaveReport report;
    // The direct call returns 0 although nothing was written, so 0 alone does not mean saved: a
    // caller has to look at report.incomplete to tell a refusal from a save.
    wxTEST_DIALOG(EXPECT_EQ(frame->WriteDefinition(path.c_str(), &report), 0),
                  ExpectMessage("You must enter values for all parameters", "Error",
                                wxICON_EXCLAMATION, "Missing: Mask"));
    EXPECT_TRUE(report.incomplete);
    EXPECT_EQ(ReadWhole(path), "old content\n");
}

TEST_F(FileCommands, FailedWritesAreReportedWithTheCommandsIcon)
{
    FillOrvexLong();
    const std::string sub = folder / "sub", path = sub + "/a.zelset";
    // Handed to ChooseFile to run once the path is chosen: the folder is there when the user picks
    // the file and gone when the write starts. rmdir can remove it because it is still empty.
    const auto removeFolder = [&] { rmdir(sub.c_str()); };
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path, wxID_OK, removeFolder),
                  ExpectMessage(WriteError + path, "File Error", wxICON_EXCLAMATION,
                                "the folder has gone"));
    EXPECT_EQ(Status(), "...");
    // The file was not written: the set-up is still untitled, and the next
    // Save asks for a name again.
    EXPECT_TRUE(ObservationSettings.currentPath.empty());
    // Succeeds only if the round before really removed the folder, so a hook that did not run
    // would stop the test here.
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path, wxID_OK, removeFolder),
                  ExpectMessage(WriteError + path, "File Error", wxICON_EXCLAMATION,
                                "the folder has gone"));

    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    // The same failure as above, but Save As reports it with the information icon where Save uses
    // the exclamation mark.
    wxTEST_DIALOG(Run(wxID_SAVEAS), ChooseFile(path, wxID_OK, removeFolder),
                  ExpectMessage(WriteError + path, "File Error", wxICON_INFORMATION,
                                "the folder has gone"));
    EXPECT_EQ(Status(), "...");
    EXPECT_TRUE(folder.Entries().empty());
}

// A Save As that fails leaves the window with the file it showed: its
// title, its status bar, what Save writes to, the watch of the file and the
// steps Undo takes back.
TEST_F(FileCommands, AFailedSaveAsChangesNothing)
{
    const std::string shown = folder / "night.zelset";
    WriteWhole(shown, OrvexLongFile);
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(shown));
    // The unsaved change puts a "*" in the title and a step on Undo, two things the failures below
    // must leave alone.
    Type(ID_MASK, "mine");
    const auto title = [this] {
        wxIdleEvent idle;
        frame->ProcessWindowEvent(idle);
        return std::string(frame->GetTitle().utf8_str().data());
    };
    ASSERT_EQ(title(), "*night.zelset - zelvane");
    // The Undo label and the recent files are noted before the first failure, to be compared after
    // each one.
    const wxString undo = frame->GetMenuBar()->FindItem(wxID_UNDO)->GetItemLabelText();
    const std::vector<std::string> recent = RecentFiles(10);

    const std::string sub = folder / "sub", path = sub + "/new.zelset", isFolder = folder / "f.zelset";
    ASSERT_EQ(mkdir(isFolder.c_str(), 0755), 0);
    // Two ways for the write to fail: "sub" is removed once chosen, so the target's folder is
    // missing, and f.zelset is itself a folder, which a file cannot replace.
    const struct
    {
        std::string chosen, reason;
        bool removeFolder;
    } failures[] = {{path, "the folder has gone", true}, {isFolder, "a folder", false}};
    for (const auto& failure : failures)
    {
        SCOPED_TRACE(failure.chosen);
        // Makes "sub" for the first case and skips it for the second: where chosen differs from
        // path the left side is true, and || does not go on to mkdir.
        ASSERT_TRUE(failure.chosen != path || mkdir(sub.c_str(), 0755) == 0);
        wxTEST_DIALOG(Run(wxID_SAVEAS),
                      ChooseFile(failure.chosen, wxID_OK,
                                 [&] {
                                     if (failure.removeFolder)
                                         rmdir(sub.c_str());
                                 }),
                      ExpectMessage(WriteError + failure.chosen, "File Error", wxICON_INFORMATION,
                                    failure.reason));
        EXPECT_EQ(title(), "*night.zelset - zelvane");
        EXPECT_EQ(Path(Status()), shown);
        EXPECT_EQ(Path(ObservationSettings.currentPath), shown);
        EXPECT_EQ(frame->GetMenuBar()->FindItem(wxID_UNDO)->GetItemLabelText(), undo);
        EXPECT_EQ(RecentFiles(10), recent);
    }

    // The shown file is still watched: another program's save brings the bar.
    WriteWhole(folder / "theirs", Replaced(OrvexLongFile, "offsets.txt", "theirs.txt"));
    // rename puts a different file under the shown name in one step, so the watch has to notice a
    // file replaced and not just one written in place.
    ASSERT_EQ(rename((folder / "theirs").c_str(), shown.c_str()), 0);
    // The news of the change comes through the event loop, so the test lets events run until the
    // bar shows instead of looking at once.
    EXPECT_TRUE(YieldUntil([this] { return frame->DiskBarShown(); }, "the bar"));
    EXPECT_TRUE(frame->DiskBarText().Contains("has changed on disk")) << frame->DiskBarText();
    // And Save writes there, asking first about that change.
    wxTEST_DIALOG(Run(wxID_SAVE), wxExpectModal<wxMessageDialog>(wxID_YES));
    // The whole file is the form's set-up again: the mask is "mine", and "offsets.txt" stands
    // where the other program had put "theirs.txt".
    EXPECT_EQ(ReadWhole(shown), Replaced(OrvexLongFile, "testmask", "mine"));
    // The step made before the failed saves is still there, and the Save that succeeded did not
    // drop it either.
    Run(wxID_UNDO);
    EXPECT_EQ(ObservationSettings.mask, "testmask");
}

TEST_F(FileCommands, OpenShowsTheStoredSetUp)
{
    const std::string path = folder / "short.zelset";
    WriteWhole(path, OrvexShortFile);
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(path));
    ObservationRecord expected = OrvexShortExample();
    // The path is not part of the file's text; opening adds it to the record, so it is set here
    // before whole records are compared.
    expected.currentPath = wxString::FromUTF8(path.c_str());
    EXPECT_EQ(ObservationSettings, expected);
    EXPECT_EQ(Path(Status()), path);
    EXPECT_EQ(ValueOf(ID_MONTH), "September");
    EXPECT_EQ(ValueOf(ID_YEAR), "2005");
    EXPECT_EQ(ValueOf(ID_INSTRUMENT), "ORVEX");
    EXPECT_EQ(ValueOf(ID_CAMERA), "SHORT f/2");
    EXPECT_EQ(ValueOf(ID_MODE), "SPECTROSCOPIC");
    EXPECT_EQ(ValueOf(ID_DISPERSER), "300 line red");
    EXPECT_EQ(ValueOf(ID_MISALIGNMENT), "0.5");
    EXPECT_EQ(ValueOf(ID_GRATING_ANGLE), "(none)");
    EXPECT_TRUE(NodShuffleTicked());
    // The file's keywords are kept in FileKeywords beside the record; DEWAR is found there and
    // DATE is not.
    EXPECT_EQ(LookUp(FileKeywords, "DEWAR"), "SITE2");
    EXPECT_EQ(FileKeywords.count("DATE"), 0u);

    // A second file without some keywords leaves those fields empty.
    const std::string sparse = folder / "sparse.zelset";
    WriteWhole(sparse, "INSTRUMENT TALM2\nMODE DIRECT\n");
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(sparse));
    EXPECT_EQ(ValueOf(ID_MASK), "");
    // A choice without a value shows "(none)", while a text field such as the mask is simply
    // empty.
    EXPECT_EQ(ValueOf(ID_CAMERA), "(none)");
    EXPECT_EQ(ValueOf(ID_DISPERSER), "(none)");
    EXPECT_EQ(ObservationSettings.mask, "");
    // The month is not cleared: the sparse file gives no date, and 8, September counted from 0,
    // stays from the file opened before it.
    EXPECT_EQ(ObservationSettings.monthIndex, 8);
}

TEST_F(FileCommands, WhatIsSavedOpensAsTheSameFormAfterARestart)
{
    FillOrvexLong();
    // The two bytes c3 a9 are one letter, an e with an acute accent, so the round trip also covers
    // text beyond ASCII.
    Type(ID_MASK, wxString::FromUTF8("d\xc3\xa9 field"));
    Tick(ID_NOD_SHUFFLE, true);
    Type(ID_YEAR, "2026");
    const std::string path = folder / "round.zelset";
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path));
    const ObservationRecord saved = ObservationSettings;
    const std::string form = FormText();

    frame->Destroy();
    // Destroy merely schedules a frame for deletion, so the test waits until the old window has
    // gone before it makes the next.
    EXPECT_TRUE(Gone(frame));
    // The record outlives the window. Left as it was, it would match the saved one even if Open
    // read nothing.
    ObservationSettings = ObservationRecord();
    frame = new MyFrame("zelvane");
    frame->Show(true);
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(path));
    EXPECT_EQ(ObservationSettings, saved);
    EXPECT_EQ(FormText(), form);
    EXPECT_NE(ReadWhole(path).find("MASK                  d\xc3\xa9 field\n"), std::string::npos);
}

TEST_F(FileCommands, UnreadablePathsLeaveTheFormAndAreNotOverwritten)
{
    FillOrvexLong();
    const std::string good = folder / "good.zelset";
    WriteWhole(good, OrvexLongFile);
    wxTEST_DIALOG(Run(wxID_OPEN), AnswerUnsaved(wxID_NO), ChooseFile(good));
    const ObservationRecord before = ObservationSettings;
    const StringTable keywordsBefore = FileKeywords;
    const std::string formBefore = FormText();

    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0755), 0);
    // A plain blocking open of a fifo waits for a writer, and there is none here, so reading it
    // like an ordinary file would hang the window.
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
    // One byte over LargestDefinitionFile, the smallest size that has to be refused.
    WriteWhole(folder / "image.fits", std::string(LargestDefinitionFile + 1, 'x'));
    // 8LL << 30 is 8,589,934,592 bytes, more than 32 bits can hold: cut to 32 bits the size would
    // read as 0 and pass the limit. A sparse file has that length without taking up the disk
    // space.
    ASSERT_TRUE(MakeSparseFile(folder / "huge.fits", 8LL << 30));

    const std::pair<std::string, const char*> unreadable[] = {
        {"folder", "a folder"},
        {"fifo", "not a regular file"},
        {"image.fits", "larger than 1 MiB"},
        {"huge.fits", "larger than 1 MiB"},
    };
    for (const auto& u : unreadable)
    {
        const std::string name = u.first;
        const std::string path = folder / name;
        // Read back for image.fits alone: a folder has no bytes to read, a fifo would wait for a
        // writer, and huge.fits would need 8 GiB of memory.
        const std::string content = name == "image.fits" ? ReadWhole(path) : "";
        wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(path),
                      ExpectMessage(ReadError + path, "File Error", wxICON_EXCLAMATION, u.second));
        // The status bar names the path that failed, even though currentPath is cleared below.
        EXPECT_EQ(Path(Status()), path) << name;
        EXPECT_EQ(FormText(), formBefore) << name;
        EXPECT_EQ(FileKeywords, keywordsBefore) << name;
        // Everything but the path stays as it was. Clearing the path keeps a later Save from
        // writing unasked to the refused file or to good.zelset.
        ObservationRecord expected = before;
        expected.currentPath.clear();
        EXPECT_EQ(ObservationSettings, expected) << name;

        // Something is there that is not ours: Save asks for a path.
        wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path, wxID_CANCEL));
        if (!content.empty())
        {
            EXPECT_EQ(ReadWhole(path), content) << name;
        }
    }

    // Nothing at the path (here: removed once chosen): the next Save creates
    // the file there at once.
    const std::string missing = folder / "new.zelset";
    WriteWhole(missing, "");
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(missing, wxID_OK, [&] { unlink(missing.c_str()); }),
                  ExpectMessage(ReadError + missing, "File Error", wxICON_EXCLAMATION,
                                "no such file"));
    EXPECT_EQ(ObservationSettings.mask, "testmask");
    Run(wxID_SAVE);
    // The form still holds the set-up of good.zelset, so those are the bytes the new file gets.
    EXPECT_EQ(ReadWhole(missing), OrvexLongFile);
}

TEST_F(FileCommands, AboutBox)
{
    // The version is joined to "zelvane " at compile time, as two string literals side by side,
    // and is expected apart from the main message.
    wxTEST_DIALOG(Run(wxID_ABOUT),
                  ExpectMessage("This is the Mac OS X version of zelvane 27Feb14", "About zelvane",
                                wxICON_INFORMATION, "zelvane " ZELVANE_TEST_VERSION));
}

// A name from an older system, not UTF-8, picked in the file chooser: the
// file named is the one read and written back, and the status bar shows the
// odd byte as an escape.
TEST_F(FileCommands, AFileNameThatIsNotUtf8IsOpenedAndSavedThroughTheChooser)
{
    // The byte e9 followed by a dot is not valid UTF-8. The dot also ends the hex escape in the
    // source; a letter from a to f right after it would be read as part of the number.
    const std::string path = folder / "caf\xe9.zelset";
    WriteWhole(path, OrvexLongFile);
    wxTEST_DIALOG(Run(wxID_OPEN), ChooseFile(path));
    // e9 in hexadecimal is 233, which is 351 in octal, hence the escape \351 in the status bar.
    EXPECT_EQ(Status(), wxString::FromUTF8((folder.Path() + "/caf\\351.zelset").c_str()));
    EXPECT_EQ(ObservationSettings.camera, "LONG f/4");
    Type(ID_MASK, "other");
    Run(wxID_SAVE);
    EXPECT_NE(ReadWhole(path).find("MASK                  other\n"), std::string::npos);
    // One entry, with the raw byte in its name: a Save that wrote to the escaped name would have
    // left a second file.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"caf\xe9.zelset"});
}
