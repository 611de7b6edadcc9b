/*
 * Runs the GUI tests in one process and supplies the helpers they share. main starts the toolkit,
 * activates an event loop and installs handlers that turn toolkit asserts and unexpected dialogs
 * into test failures, then hands over to GoogleTest. For each FrameTest, SetUp resets the global
 * record and makes the frame, the helpers set controls and send the matching events through it,
 * and TearDown waits until it is gone. Much of the toolkit's work happens later than the call that
 * asks for it, so the waiting helpers rest on YieldUntil. The expected-dialog classes check a
 * dialog and return the answer that its caller receives.
 */
#include "gui_support.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include "app/my_app.h"
#include "app/disk_change_bar.h"
#include "app/my_frame.h"
#include "core/state_folder.h"
#include "carefulwrite/careful_write.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"

#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/fswatcher.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <unistd.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{

// The program's own start-up, without its window: each test makes its frame.
class TestApp : public MyApp
{
public:
    bool OnInit() override { return true; }
};

// Outside any wxTEST_DIALOG a dialog is never expected; without this it
// would open for real and hang a headless run.
class RefuseEveryDialog : public wxModalDialogHook
{
protected:
    // A result other than wxID_NONE becomes the dialog's answer without its being shown. Hooks
    // registered later are asked first, so a test's own wxTEST_DIALOG hook gets the dialog before
    // this one does.
    int Enter(wxDialog* dialog) override
    {
        ADD_FAILURE() << "unexpected dialog: " << dialog->GetTitle().utf8_str().data();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Frames destroyed with unsaved changes leave their copies, as a kill
// would; each test starts with none.
class ForgetLeftCopies : public ::testing::EmptyTestEventListener
{
    // Runs before the test's fixture is made, so the frame from SetUp finds no copies. Copies made
    // during a test stay, which lets StartAgain find what EndSession left.
    void OnTestStart(const ::testing::TestInfo&) override { TempFolder::RemoveTree(StateFolder()); }
};

// Reports the assert at its own place in the source, as a failure of the running test, and
// returns, so the run goes on without the toolkit's assert box.
void FailOnAssert(const wxString& file, int line, const wxString& func,
                  const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assert in " << func.utf8_str().data() << ": " << cond.utf8_str().data()
        << " " << msg.utf8_str().data();
}
} // namespace

// Tells the toolkit to create a TestApp when it starts, and leaves main to be written below.
wxIMPLEMENT_APP_NO_MAIN(TestApp);

// Sets the path, waits until the dialog reports it, then returns the answer as if the dialog had
// been closed with it.
int ChooseFile::OnInvoked(wxFileDialog* dialog) const
{
#ifdef __WXGTK3__
    // The toolkit hands GTK a name as UTF-8; one that is not UTF-8 is
    // chosen as a user would, in GTK, by its bytes.
    if (!wxString::FromUTF8(bytes_.c_str()).empty() || bytes_.empty())
        dialog->SetPath(path_);
    else
        gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog->GetHandle()), bytes_.c_str());
#else
    dialog->SetPath(path_);
#endif
    // GTK loads the folder before it selects the file in it.
    if (answer_ == wxID_OK)
    {
        // The result of the wait is dropped because the check below reports the path that the
        // dialog really holds. A cancelled dialog skips both.
        YieldUntil([&] { return ChosenFilePath(*dialog) == path_; }, "the dialog to take the path");
        EXPECT_EQ(ChosenFilePath(*dialog), path_) << "the dialog did not take the path";
    }
    // Runs between the choice and the caller's use of it, so a test can change something on disk
    // at just that moment.
    if (afterwards_)
        afterwards_();
    return answer_;
}

int ExpectMessage::OnInvoked(wxMessageDialog* dialog) const
{
    EXPECT_EQ(dialog->GetMessage(), text_);
    EXPECT_EQ(dialog->GetCaption(), caption_);
    EXPECT_EQ(dialog->GetExtendedMessage(), extended_);
    // The style also carries button bits. Masking with the four icons compares the icon alone, and
    // a second icon would fail too.
    const long icons = wxICON_EXCLAMATION | wxICON_INFORMATION | wxICON_ERROR | wxICON_QUESTION;
    EXPECT_EQ(dialog->GetMessageDialogStyle() & icons, icon_) << text_.utf8_str().data();
    EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxOK);
    return wxID_OK;
}

int AnswerUnsaved::OnInvoked(wxMessageDialog* dialog) const
{
    EXPECT_EQ(dialog->GetCaption(), "Unsaved Changes");
    // Only the question is optional; the caption, labels and buttons are checked either way.
    if (!question_.empty())
    {
        EXPECT_EQ(dialog->GetMessage(), question_);
    }
    // A line more while no copy of the changes can be kept.
    EXPECT_TRUE(dialog->GetExtendedMessage().StartsWith("If you don't save, your changes will be lost."))
        << dialog->GetExtendedMessage();
    // The wording decides which label the No button must have. A message ending in "before
    // closing?" needs "Close _without Saving"; other endings need "Open _without Saving".
    const bool closing = dialog->GetMessage().EndsWith("before closing?");
    EXPECT_EQ(dialog->GetYesLabel(), "_Save");
    EXPECT_EQ(dialog->GetNoLabel(), closing ? "Close _without Saving" : "Open _without Saving");
    EXPECT_EQ(dialog->GetCancelLabel(), "_Cancel");
    const long style = dialog->GetMessageDialogStyle();
    EXPECT_TRUE((style & wxYES_NO) && (style & wxCANCEL)) << "the buttons";
    EXPECT_FALSE(style & wxNO_DEFAULT) << "Save is the default";
    return answer_;
}

int AnswerLeftCopy::OnInvoked(wxMessageDialog* dialog) const
{
    EXPECT_EQ(dialog->GetCaption(), "Unsaved Set-up");
    EXPECT_EQ(dialog->GetMessage(), "A set-up was not saved when zelvane last closed");
    const std::string extended = dialog->GetExtendedMessage().utf8_str().data();
    // rfind from position 0 can only match at the start, so this is a test for a prefix. Of the
    // copy's date only the leading 20 is compared, as the rest changes with the clock.
    EXPECT_EQ(extended.rfind("File: " + file_ + "\nCopy made: 20", 0), 0u) << extended;
    // Keeps what follows the last slash. For "never saved" there is no slash: rfind gives npos,
    // adding 1 wraps to 0, and the whole text is kept.
    const std::string name = file_.substr(file_.rfind('/') + 1);
    const std::string changed = "\n\xe2\x80\x9c" + name + "\xe2\x80\x9d has changed on disk since then.";
    // Tests whether the text ends with the sentence. The sizes are compared first because the
    // subtraction is unsigned and would wrap on a shorter text.
    const bool saysChanged = extended.size() > changed.size() &&
                             extended.compare(extended.size() - changed.size(), changed.size(), changed) == 0;
    // Works both ways: the sentence must be there when expected and absent when not.
    EXPECT_EQ(saysChanged, changedSince_) << extended;
    EXPECT_EQ(dialog->GetYesLabel(), "_Restore");
    EXPECT_EQ(dialog->GetNoLabel(), "_Discard");
    EXPECT_FALSE(dialog->GetMessageDialogStyle() & wxNO_DEFAULT) << "Restore is the default";
    return answer_;
}

void FrameTest::SetUp()
{
    // The record and the keywords are global and outlive a frame, so what the last test left is
    // cleared before the new frame is built.
    ObservationSettings = ObservationRecord();
    FileKeywords.clear();
    frame = new MyFrame("zelvane");
    frame->Show(true);
    wxYield();
}

void FrameTest::TearDown()
{
    frame->Destroy();
    // Destroy only schedules the frame for deletion. Without this wait the old window could still
    // be there when the next test makes its own.
    EXPECT_TRUE(Gone(frame));
}

wxWindow* FrameTest::Control(int id) const
{
    return frame->FindWindow(id);
}

// Afterwards frame points to a window that is gone, so StartAgain must follow before anything uses
// it, TearDown included.
void FrameTest::EndSession()
{
    wxCloseEvent sessionEnd(wxEVT_CLOSE_WINDOW, frame->GetId());
    sessionEnd.SetEventObject(frame);
    // With no right to veto, the frame's close handler cannot keep the window open.
    sessionEnd.SetCanVeto(false);
    frame->ProcessWindowEvent(sessionEnd);
    EXPECT_TRUE(Gone(frame));
}

// Makes a second frame within the same test. Unlike SetUp it does not yield, so the test itself
// decides when the new window's events are let through.
void FrameTest::StartAgain()
{
    ObservationSettings = ObservationRecord();
    frame = new MyFrame("zelvane");
    frame->Show(true);
}

void FrameTest::PressBarButton(const char* button)
{
    // Without a bar the pointer is null, and the check below reports the button's label instead of
    // crashing.
    wxWindow* shown = frame->DiskBar() ? frame->DiskBar()->Button(button) : nullptr;
    ASSERT_TRUE(shown && shown->IsShown()) << button;
    wxCommandEvent click(wxEVT_BUTTON, shown->GetId());
    click.SetEventObject(shown);
    // A command event climbs from the window it is sent to through its parents, so a handler on
    // the bar hears it.
    shown->ProcessWindowEvent(click);
}

void RunCommand(MyFrame& frame, int command)
{
    frame.ProcessCommand(command);
    frame.WaitForSave();
}

void FrameTest::Run(int command)
{
    RunCommand(*frame, command);
}

::testing::AssertionResult YieldUntil(const std::function<bool()>& condition, const char* what)
{
    // The condition comes first, so one that already holds costs no wait. A thousand rounds with a
    // sleep of 10 ms give the ten seconds, plus the time the handlers take.
    for (int i = 0; i < 1000 && !condition(); ++i)
    {
        wxYield();
        // Whichever frame the test shows now, its own or one it made anew.
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<MyFrame*>(window) && !wxTheApp->IsScheduledForDestruction(window))
            {
                // Sent directly to the frame, so that its idle work gets a turn in each round.
                wxIdleEvent idle;
                window->ProcessWindowEvent(idle);
            }
        wxMilliSleep(10);
    }
    // Asked once more, so a condition met in the last round still counts. It is evaluated at least
    // twice on success and must therefore give the same answer when repeated.
    if (condition())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited ten seconds for " << what;
}

::testing::AssertionResult ReportsHandled(const std::string& folder)
{
    // Numbers the marks across calls: .reports-handled-1, then .reports-handled-2. A late report
    // of an earlier mark cannot be taken for this one.
    static int marks = 0;
    const wxString name = wxString::Format(".reports-handled-%d", ++marks);
    const std::string mark = folder + "/" + std::string(name.utf8_str());
    bool heard = false;
    // A watcher of its own: the window's may follow nothing.
    wxFileSystemWatcher watcher;
    watcher.Bind(wxEVT_FSWATCHER, [&](wxFileSystemWatcherEvent& event) {
        heard = heard || event.GetPath().GetFullName() == name;
    });
    // The watch must stand before the mark is written, or its creation would go unreported and the
    // wait would run out.
    if (!watcher.Add(wxFileName::DirName(wxString::FromUTF8(folder.c_str())), wxFSW_EVENT_CREATE))
        return ::testing::AssertionFailure() << "cannot watch " << folder;
    WriteWhole(mark, "");
    // The window's reports, read in the same pass as the mark's or before
    // it, have had their idle time once the mark's wait is over.
    ::testing::AssertionResult handled = YieldUntil([&] { return heard; }, "the report of a file made");
    // Removed even when the wait failed, so the folder does not keep the mark.
    unlink(mark.c_str());
    return handled;
}

::testing::AssertionResult Gone(wxWindow* window)
{
    // Looks the pointer up in the app's list of windows awaiting deletion and does not touch the
    // window, which may be deleted already. A window that was not scheduled counts as gone at
    // once.
    return YieldUntil([window] { return !wxTheApp->IsScheduledForDestruction(window); }, "the window to go");
}

wxString FrameTest::ValueOf(int id) const
{
    wxWindow* control = Control(id);
    if (wxComboBox* box = dynamic_cast<wxComboBox*>(control))
        return box->GetValue();
    if (wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(control))
        return field->GetValue();
    // Reached for a missing control, as casting null gives null, and also for one that is neither
    // class, such as a tick box.
    return "(none)";
}

void FrameTest::Pick(int id, const wxString& entry)
{
    wxComboBox* box = dynamic_cast<wxComboBox*>(Control(id));
    // A fatal failure leaves only this helper; the test that called it carries on.
    ASSERT_TRUE(box) << "no drop-down " << id;
    const int index = box->FindString(entry, true);
    ASSERT_NE(index, wxNOT_FOUND) << entry.utf8_str().data();
    // SetSelection sends no event, so the one a user's pick would cause is built below with the
    // index and text the handlers may read. For March the index is 2.
    box->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, id);
    event.SetEventObject(box);
    event.SetInt(index);
    event.SetString(entry);
    frame->ProcessWindowEvent(event);
}

void FrameTest::Type(int id, const wxString& text)
{
    wxWindow* control = Control(id);
    ASSERT_TRUE(control) << "no control " << id;
    // SetValue sends the text event through the frame, as typing does.
    if (wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(control))
        field->SetValue(text);
    else if (wxComboBox* box = dynamic_cast<wxComboBox*>(control))
        box->SetValue(text);
    else
        FAIL() << "not a text control " << id;
}

void FrameTest::FillOrvexLong()
{
    Fill(OrvexLongExample());
}

// Enters only what the example has: empty values and unticked boxes are skipped, not cleared. On a
// form already filled in, the old entries would stay.
void FrameTest::Fill(const ObservationRecord& example)
{
    // Input by input in the form's order, which brings each row before its
    // inputs are reached.
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        const int id = FormInputs[i].id;
        const wxString& value = InputValue(input, example);
        switch (InputKind(input))
        {
        case DropDown:
        case TypedDropDown:
        {
            // The month by its name in the form's language.
            const ChoiceList* choices = InputChoices(input, example);
            // Pick looks for the text that the drop-down shows, while the example holds the
            // untranslated value, so a translated list needs the value translated first.
            if (!value.empty())
                Pick(id, choices->translated ? wxGetTranslation(value) : value);
            break;
        }
        case TextField:
            if (!value.empty())
                Type(id, value);
            break;
        case TickBox:
            if (InputTicked(input, example))
                Tick(id, true);
            break;
        }
    }
}

std::vector<int> InputIds()
{
    std::vector<int> ids;
    for (const FormInputInfo& info : FormInputs)
        ids.push_back(info.id);
    // Sorted, as in MissingIds, so that lists gathered in different ways can be compared directly.
    std::sort(ids.begin(), ids.end());
    return ids;
}

namespace
{
// Goes by the table's order, which MissingSaid relies on. Inputs without a text value are left
// out, and so are those that this set-up does not bring onto the form.
std::vector<FormInput> EmptyOnForm(const ObservationRecord& shown)
{
    std::vector<FormInput> empty;
    for (int i = 0; i < FormInputCount; ++i)
        if (FormInputs[i].value && InputOnForm(FormInput(i), shown) && InputValue(FormInput(i), shown).empty())
            empty.push_back(FormInput(i));
    return empty;
}
} // namespace

std::string MissingSaid(const ObservationRecord& shown, const std::vector<std::string>& known)
{
    std::string said;
    // Moves on when the awaited name turns up, so known may leave names out but not reorder them.
    // If A, B and C are empty, {A, C} reaches the end; {C, A} stops at A, which came before C, and
    // the check below fails.
    auto anchor = known.begin();
    for (FormInput input : EmptyOnForm(shown))
    {
        const std::string name = InputName(input, shown).utf8_string();
        if (anchor != known.end() && *anchor == name)
            ++anchor;
        said += (said.empty() ? "Missing: " : ", ") + name;
    }
    EXPECT_TRUE(anchor == known.end()) << "'" << (anchor == known.end() ? "" : *anchor)
                                       << "' is not missing, or out of order, in: " << said;
    return said;
}

std::vector<int> MissingIds(const ObservationRecord& shown)
{
    std::vector<int> ids;
    for (FormInput input : EmptyOnForm(shown))
        ids.push_back(FormInputs[input].id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

void FrameTest::Tick(int id, bool ticked)
{
    wxCheckBox* box = dynamic_cast<wxCheckBox*>(Control(id));
    ASSERT_TRUE(box);
    // SetValue changes the box without sending an event, so the click's event is made by hand,
    // with the new state as its number.
    box->SetValue(ticked);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetEventObject(box);
    event.SetInt(ticked);
    frame->ProcessWindowEvent(event);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    IgnoreFileSizeSignal();
    // The copies of unsaved set-ups and the list of recent files go to a
    // home of the run's own, set before GTK reads where its files are.
    TempFolder home;
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    // Creates the application object but does not call its OnInit; that is done below, once
    // asserts are turned into failures.
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "cannot start the toolkit: is there a display?\n");
        // Differs from the 0 or 1 that RUN_ALL_TESTS returns, so a toolkit that did not start can
        // be told from a failed test.
        return 2;
    }
    wxSetAssertHandler(FailOnAssert);
    wxTheApp->CallOnInit();
    // The window hears of its file's changes through the active event loop,
    // as in the program; wxYield lets them through.
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    RefuseEveryDialog refuse;
    // Registered before the tests run, so the hooks they set come later and are asked first.
    refuse.Register();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetLeftCopies);
    // Kept in a variable because the hook must be unregistered and the toolkit shut down before
    // the program ends with this result.
    const int result = RUN_ALL_TESTS();
    refuse.Unregister();
    wxEntryCleanup();
    return result;
}
