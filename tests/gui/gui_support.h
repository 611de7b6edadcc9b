// What every GUI test needs: a frame made and destroyed per test, the
// program-wide state reset, and dialogs answered without ever being shown.
#ifndef ZELVANE_TESTS_GUI_SUPPORT_H
#define ZELVANE_TESTS_GUI_SUPPORT_H

#include "form/form_inputs.h"
#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

// Unexpected dialogs fail the test and are cancelled, never shown.
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook
{
public:
    GTestModalHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func)
    {
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        const int result = wxTestingModalHook::Enter(dialog);
        return result == wxID_NONE ? wxID_CANCEL : result;
    }
    void ReportFailure(const wxString& message) override
    {
        ADD_FAILURE() << message.utf8_str().data();
    }
};

// Answers a file dialog with a path. GTK applies SetPath asynchronously, so
// the events are let through before the dialog is read. The path's folder
// must exist, as in the real dialog; afterwards() runs once it was chosen.
// The path is bytes, converted as the toolkit converts file names.
class ChooseFile : public wxExpectModalBase<wxFileDialog, ChooseFile>
{
public:
    explicit ChooseFile(const std::string& path, int answer = wxID_OK,
                        std::function<void()> afterwards = nullptr)
        : bytes_(path), path_(path.c_str(), *wxConvFileName), answer_(answer),
          afterwards_(afterwards)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override;

private:
    std::string bytes_;
    wxString path_;
    int answer_;
    std::function<void()> afterwards_;
};

// The heading of the box that Open shows when a save would change lines of
// the file.
// The bar's answers, by the labels their buttons show.
const char* const BarMerge = "&Merge";
const char* const BarReload = "&Reload";
const char* const BarKeepMine = "Kee&p Mine";
const char* const BarClose = "C&lose";

inline std::string SomeLinesOf(const std::string& path)
{
    return "Some lines of zelset file " + path + " will not be saved as they are";
}

// Checks a message box's text, the text under it, its caption and icon
// before pressing OK.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    ExpectMessage(const std::string& text, const std::string& caption, long icon,
                  const std::string& extended = "")
        : text_(wxString::FromUTF8(text.c_str())), caption_(caption), icon_(icon),
          extended_(wxString::FromUTF8(extended.c_str()))
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    wxString text_;
    wxString caption_;
    long icon_;
    wxString extended_;
};

// Checks the question asked before unsaved changes would be lost, then
// answers it: wxID_YES is "Save", wxID_NO "Close/Open without Saving",
// wxID_CANCEL "Cancel" (as Escape). An empty question is not compared.
class AnswerUnsaved : public wxExpectModalBase<wxMessageDialog, AnswerUnsaved>
{
public:
    explicit AnswerUnsaved(int answer, const std::string& question = "")
        : answer_(answer), question_(wxString::FromUTF8(question.c_str()))
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    int answer_;
    wxString question_;
};

// Checks the box that offers back a set-up left unsaved, with the file it
// names ("never saved" or a path), then answers it: wxID_YES is "Restore",
// wxID_NO "Discard", wxID_CANCEL Escape. changedSince: the box says the file
// has changed on disk since the copy was made.
class AnswerLeftCopy : public wxExpectModalBase<wxMessageDialog, AnswerLeftCopy>
{
public:
    AnswerLeftCopy(int answer, const std::string& file, bool changedSince = false)
        : answer_(answer), file_(file), changedSince_(changedSince)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    int answer_;
    std::string file_;
    bool changedSince_;
};

class MyFrame;

// Lets the toolkit's events, and the test's frame its idle time, through
// until the condition holds, for ten seconds at most: room for a loaded
// machine, never a measure. Whether it then holds, naming what was waited
// for when it does not.
::testing::AssertionResult YieldUntil(const std::function<bool()>& condition, const char* what);

// For a change on disk that must bring nothing: waits until the system's
// reports of every change made so far have reached the windows and their
// idle time has followed. A file made in folder (and removed) is reported
// after them, as the system keeps its reports in the order of the changes.
::testing::AssertionResult ReportsHandled(const std::string& folder);

class wxWindow;
// A window destroyed or closed goes at idle time: until it has gone.
::testing::AssertionResult Gone(wxWindow* window);

// A menu command, as the menu or its accelerator sends it, and the save it
// started, if any, to its end: its boxes come while the caller's dialog
// hook is set.
void RunCommand(MyFrame& frame, int command);

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // As the toolkit does it: the control is set, then its event goes
    // through the frame's event table.
    void Pick(int id, const wxString& entry);
    void Type(int id, const wxString& text);
    void Tick(int id, bool ticked);
    // The set-up entered through the form, input by input in the table's
    // order; FillOrvexLong enters the documented ORVEX long-camera example.
    void Fill(const ObservationRecord& setUp);
    void FillOrvexLong();
    // The control with this identifier, or null when it does not exist.
    wxWindow* Control(int id) const;
    // The session ends, as a logout ends it: the window closes without a
    // question, its copy of unsaved work left behind.
    void EndSession();
    // The next start's window, with the program's record as it starts.
    void StartAgain();
    // As a click sends it: from the bar's button, which must show, up to
    // the bar.
    void PressBarButton(const char* button);
    // What the drop-down or field with this id shows; "(none)" when it is
    // not on the form.
    wxString ValueOf(int id) const;
    // A menu command, as the menu or its accelerator sends it, and the save
    // it started, if any, to its end.
    void Run(int command);
    MyFrame* frame = nullptr;
};

// How many inputs have a label of their own: all but the year.
inline int LabelledInputCount()
{
    return int(std::count_if(std::begin(FormInputs), std::end(FormInputs),
                             [](const FormInputInfo& info) { return info.label != nullptr; }));
}

// Every input's control identifier, in identifier order.
std::vector<int> InputIds();

// What a refused save lists after "Missing: " where the form shows this
// set-up: the names, in the table's order, of the inputs with text that are
// on the form and empty. Each of known, the test's own anchors, must be
// among them in this order.
std::string MissingSaid(const ObservationRecord& shown, const std::vector<std::string>& known);
// The identifiers of those inputs, in identifier order.
std::vector<int> MissingIds(const ObservationRecord& shown);
// The number of the line added after the end of this text.
inline std::string LineAfter(const std::string& text)
{
    return std::to_string(std::count(text.begin(), text.end(), '\n') + 1);
}

#endif
