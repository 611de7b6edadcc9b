// What the form shows is what the file gets, both ways: the lists are picked
// from, never typed into; and Open says what a Save would change, leaving out
// what the form cannot show.
#include "gui_support.h"

#ifdef __WXGTK3__
#include "app/my_frame.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "gtk_probe.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <sstream>

#include <wx/combobox.h>

namespace
{
const char* const Refusal = "You must enter values for all parameters";

// Compiled for GTK 3 alone, because the tests read the native entry widgets and send key presses
// to them. The form is judged by what the user would see, the record by what Save would write.
class FileWarning : public FrameTest
{
protected:
    // The chooser is the one dialog allowed here, so a File Warning makes the test fail. Tests
    // that expect a warning call wxTEST_DIALOG themselves.
    void Open(const std::string& path) { wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(path)); }

    // Gives null when the form has no such row or the control is not a combo box, so callers need
    // to know that the row exists.
    wxComboBox* Box(int id) const { return dynamic_cast<wxComboBox*>(Control(id)); }

    TempFolder folder;
};
} // namespace

TEST_F(FileWarning, TypingIntoAListChangesNothingShownOrSaved)
{
    FillOrvexLong();
    const std::string path = folder / "night.zelset";
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path));
    ASSERT_EQ(ReadWhole(path), OrvexLongFile);
    const ObservationRecord before = ObservationSettings;

    for (int id : {ID_MONTH, ID_INSTRUMENT, ID_CAMERA, ID_MODE, ID_DISPERSER})
    {
        wxComboBox* box = Box(id);
        ASSERT_TRUE(box) << id;
        const wxString shown = box->GetValue();
        EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(EntryOf(box)))) << id;
        gtk_widget_grab_focus(EntryOf(box));
        ASSERT_TRUE(YieldUntil([&] { return gtk_window_get_focus(GTK_WINDOW(frame->GetHandle())) == EntryOf(box); },
                               "the focus")) << id;
        for (guint key : {GDK_KEY_L, GDK_KEY_o, GDK_KEY_w, GDK_KEY_BackSpace, GDK_KEY_Delete})
            PressKey(frame, key);
        EXPECT_EQ(box->GetValue(), shown) << id;
        EXPECT_EQ(ObservationSettings, before) << id;
    }
    // The same keys do reach an input that takes typed text.
    gtk_widget_grab_focus(EntryOf(Box(ID_YEAR)));
    ASSERT_TRUE(YieldUntil([this] { return gtk_window_get_focus(GTK_WINDOW(frame->GetHandle())) == EntryOf(Box(ID_YEAR)); },
                           "the focus"));
    PressKey(frame, GDK_KEY_End);
    PressKey(frame, GDK_KEY_L);
    EXPECT_EQ(Box(ID_YEAR)->GetValue(), "2014L");
    PressKey(frame, GDK_KEY_BackSpace);
    EXPECT_EQ(ObservationSettings, before);

    Run(wxID_SAVE);
    EXPECT_EQ(ReadWhole(path), OrvexLongFile);
}

// A save that was cut short left the old text beside the file: the next
// Open says where, so that nothing is overlooked.
TEST_F(FileWarning, OpenNamesTheBackupAnInterruptedSaveLeft)
{
    const std::string path = folder / "night.zelset";
    WriteWhole(path, OrvexLongFile);
    // Another program's backup is never mentioned.
    WriteWhole(path + "~", "an editor's backup\n");
    // With just the chooser scripted, a warning about the "~" file would fail the test.
    wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(path));
    EXPECT_EQ(ReadWhole(path + "~"), "an editor's backup\n");

    // zelvane's own: the first line says what is true, the next one where.
    WriteWhole(path + ".zelvane-backup~", "the text before\n");
    // The dialogs come in this order: the warning follows the choice of the file.
    wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(path),
                  ExpectMessage("An interrupted save of zelset file " + path + " left a backup",
                                "File Warning", wxICON_WARNING,
                                "an interrupted save left the previous text in "
                                "night.zelset.zelvane-backup~"));
    EXPECT_EQ(ObservationSettings.mask, "testmask");
    // The warning is information only; the file itself is loaded as usual and the form does not
    // count as changed.
    EXPECT_FALSE(frame->HasUnsavedChanges());
}

// Some editors begin a file with UTF-8's byte-order mark: the first line is
// still a setting, Open says the mark goes, and Save writes none.
TEST_F(FileWarning, AByteOrderMarkIsReadPastNamedAndNotSaved)
{
    const std::string path = folder / "night.zelset";
    WriteWhole(path, std::string("\xEF\xBB\xBF") + OrvexLongFile);
    wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(path),
                  ExpectMessage(SomeLinesOf(path), "File Warning",
                                wxICON_WARNING,
                                "line 1: begins with a byte-order mark; it will not be saved"));
    EXPECT_EQ(ObservationSettings.instrument, "ORVEX");
    EXPECT_EQ(ObservationSettings.disperser, Box(ID_DISPERSER)->GetValue());
    EXPECT_FALSE(Box(ID_DISPERSER)->GetValue().empty());
    EXPECT_FALSE(frame->HasUnsavedChanges());
    Run(wxID_SAVE);
    EXPECT_EQ(ReadWhole(path), OrvexLongFile);
}

// The keys GTK gives a drop-down list pick from it, and the pick counts.
TEST_F(FileWarning, AListIsPickedFromByKeyboard)
{
    gtk_widget_grab_focus(EntryOf(Box(ID_INSTRUMENT)));
    ASSERT_TRUE(YieldUntil([this] {
        return gtk_window_get_focus(GTK_WINDOW(frame->GetHandle())) == EntryOf(Box(ID_INSTRUMENT));
    }, "the focus"));
    PressKey(frame, GDK_KEY_Down);
    EXPECT_EQ(ObservationSettings.instrument, Box(ID_INSTRUMENT)->GetValue());
    EXPECT_FALSE(ObservationSettings.instrument.empty());
    // Down from the first entry to ORVEX, wherever the list has it.
    for (int i = 0; i < InstrumentChoices.count && InstrumentChoices.entries[i] != "ORVEX"; ++i)
        PressKey(frame, GDK_KEY_Down);
    EXPECT_EQ(ObservationSettings.instrument, "ORVEX");
    EXPECT_TRUE(Control(ID_CAMERA));
}

TEST_F(FileWarning, OpenSaysWhatASaveWouldChangeAndLeavesOutWhatTheFormCannotShow)
{
    const std::string orvex = OrvexLongFile;
    std::string nulInMask = orvex;
    nulInMask.insert(nulInMask.find("testmask") + 4, 1, '\0');
    const struct
    {
        const char* why;
        std::string text;
        std::string changes;
        std::vector<int> emptied; // left empty, marked and asked for by Save
        const char* missing;
    } cases[] = {
        {"lines that are not settings", orvex + "# observing run 2014A, second night\nEXPTIME 1200\n",
         "lines " + LineAfter(orvex) + "–" + LineAfter(orvex + "\n") +
             ": '# observing run 2014A, second night' to 'EXPTIME 1200' are not zelset "
             "settings; they will not be saved",
         {}, ""},
        {"a detector Save derives otherwise", With(orvex, "DEWAR", "Mos1"),
         "line 7: DEWAR 'Mos1' will be saved as 'Mos3' (from instrument, camera and date)", {}, ""},
        {"another instrument's grism", With(orvex, "GRATING", "TALM_low"),
         "line 8: GRATING 'TALM_low' is not one of ORVEX's gratings; left empty", {ID_DISPERSER},
         "Missing: Grating"},
        {"an unknown code", With(orvex, "GRATING", "FOO"),
         "line 8: GRATING 'FOO' is not a known code; left empty", {ID_DISPERSER},
         "Missing: Grating"},
        {"an instrument that is not one of the three", With(orvex, "INSTRUMENT", "orvex"),
         "line 1: INSTRUMENT 'orvex' is not one of " INSTRUMENTS_SAID "; left empty\n"
         "line 8: GRATING 'ORVEX_600A' is not one of TALM2's grisms; left empty",
         {ID_INSTRUMENT, ID_DISPERSER}, "Missing: Instrument, Grism"},
        {"a camera code that is none", With(orvex, "CAMERA", "SPEC"),
         "line 5: CAMERA 'SPEC' is not one of ORVEX's cameras; left empty\n"
         "line 8: GRATING 'ORVEX_600A' is not one of ORVEX's grisms; left empty",
         {ID_CAMERA, ID_DISPERSER}, "Missing: Camera, Grism"},
        {"a mode code that is none", With(orvex, "MODE", "SPECTROSCOPIC"),
         "line 6: MODE 'SPECTROSCOPIC' is not a known code; left empty", {ID_MODE},
         "Missing: Mode"},
        {"a month that is none", With(orvex, "DATE", "0/2014"),
         "line 3: DATE month '0' is not a month from 1 to 12; left empty", {ID_MONTH},
         "Missing: Observation Date"},
        {"a keyword twice", orvex + "MASK                  other\n",
         "line 2: MASK is given again on line " + LineAfter(orvex) + "; this line will not be saved", {}, ""},
        {"a value Save writes differently", With(orvex, "GRATING", "ORVEX_NS_600A"),
         "line 8: GRATING 'ORVEX_NS_600A' will be saved as 'ORVEX_600A_NS'", {}, ""},
        {"a NUL byte inside a value", nulInMask,
         "line 2: MASK has a NUL byte after 'test'; what follows it will not be saved", {}, ""},
        {"text that is not UTF-8", With(orvex, "MASK", "d\xe9""ep"),
         "line 2: MASK is not UTF-8; it will be saved as UTF-8", {}, ""},
        {"a value longer than its field", With(orvex, "DEWOFF", std::string(70000, 'o').c_str()),
         "line 4: DEWOFF is 70,000 characters long; the form keeps the first 65,534", {}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        TearDown();
        SetUp();
        const std::string path = folder / "night.zelset";
        WriteWhole(path, c.text);
        wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(path),
                      ExpectMessage(SomeLinesOf(path), "File Warning",
                                    wxICON_WARNING, c.changes));
        std::vector<int> marked;
        for (int id : InputIds())
            if (Control(id) && ShowsError(Control(id)))
                marked.push_back(id);
        EXPECT_EQ(marked, c.emptied);
        for (int id : c.emptied)
            EXPECT_EQ(Box(id)->GetValue(), "") << id;
        if (*c.missing)
        {
            wxTEST_DIALOG(Run(wxID_SAVE),
                          ExpectMessage(Refusal, "Error", wxICON_EXCLAMATION, c.missing));
            EXPECT_EQ(ReadWhole(path), c.text);
        }
    }
    // The form keeps what its field holds, and Save writes that.
    Run(wxID_SAVE);
    const std::string saved = ReadWhole(folder / "night.zelset");
    EXPECT_EQ(saved.size(), orvex.size() - 11 + 65534);
    EXPECT_TRUE(saved == With(orvex, "DEWOFF", std::string(65534, 'o').c_str()));
}

// No message for what zelvane itself wrote, nor for layout alone: nothing
// of the file's content is lost by it. A dialog would fail the test.
TEST_F(FileWarning, SavedFilesAndOtherLayoutsOpenWithoutAWord)
{
    const std::string path = folder / "night.zelset";
    for (const Example& example : Examples())
    {
        WriteWhole(path, example.file);
        Open(path);
        Run(wxID_SAVE);
        EXPECT_EQ(ReadWhole(path), example.file);
    }
    const std::string orvex = OrvexLongFile;
    // The example as another editor might keep it: a tab after the first
    // keyword, one space after the others, CR LF between lines and none
    // after the last.
    std::string compact;
    std::istringstream lines(orvex);
    for (std::string line; std::getline(lines, line);)
    {
        const std::size_t end = line.find(' '), value = line.find_first_not_of(' ', end);
        compact += (compact.empty() ? "" : "\r\n") + line.substr(0, end) + (compact.empty() ? "\t" : " ") +
                   (value == std::string::npos ? "" : line.substr(value));
    }
    EXPECT_EQ(compact.rfind("INSTRUMENT\tORVEX\r\nMASK testmask\r\nDATE 3/2014\r\n", 0), 0u) << compact;
    for (const std::string& text : {compact, With(orvex, "INSTRUMENT", nullptr) + "\nINSTRUMENT            ORVEX\n"})
    {
        WriteWhole(path, text);
        Open(path);
        ObservationRecord expected = OrvexLongExample();
        expected.currentPath = wxString(path.c_str(), *wxConvFileName);
        EXPECT_EQ(ObservationSettings, expected) << text;
    }
}
#endif
