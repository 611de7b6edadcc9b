// What the keyboard reaches: every label's access key moves the focus to its
// input, none shared and none of the menus' letters; Up and Down move the
// year one year from the year shown; the Edit menu greys what cannot act on
// the focused input, and Copy on a drop-down copies its value.
#include "gui_support.h"

#include "app/my_frame.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/stattext.h>

#include <set>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
// The helpers hand events straight to the handlers, so a test can check their effect on the very
// next line; only the focus has to be waited for.
class Keyboard : public FrameTest
{
protected:
    // Sends a key press alone, with no character event after it, so what follows is the work of
    // the key-down handlers.
    void Key(wxWindow* control, int code)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(control);
        control->ProcessWindowEvent(key);
    }
    // Asks the frame's update handlers without opening a menu. The answer depends on the focus at
    // that moment, so call FocusOn first.
    bool Enabled(int id)
    {
        wxUpdateUIEvent update(id);
        update.SetEventObject(frame);
        frame->ProcessWindowEvent(update);
        return update.GetEnabled();
    }
    // GTK may deliver the focus only once events are processed, so this yields until it arrives.
    void FocusOn(wxWindow* control)
    {
        control->SetFocus();
        YieldUntil([control] { return wxWindow::FindFocus() == control; }, "the focus");
    }
};
} // namespace

TEST_F(Keyboard, EveryLabelHasItsOwnAccessKeyToItsInput)
{
    FillOrvexLong();
    Tick(ID_NOD_SHUFFLE, false);
    std::set<wxUniChar> keys;
    int labels = 0;
    for (wxWindow* child : frame->FormArea()->GetChildren())
    {
        wxStaticText* label = dynamic_cast<wxStaticText*>(child);
        if (!label)
            continue;
        ++labels;
        const wxString text = label->GetLabel();
        const wxString shown = label->GetLabelText();
        // The key is the letter after a single "&"; "&&" is an "&" shown.
        wxString rest = text;
        // Pairs go first so that only the marker is counted: "A && &B" becomes "A  &B", with one
        // "&" left and "b" as its key.
        rest.Replace("&&", "");
        ASSERT_EQ(rest.Freq('&'), 1) << text.utf8_str().data();
        // Access keys ignore case, so "&M" and "&m" must count as the same key.
        const wxUniChar key = wxTolower(rest[rest.find('&') + 1]);
        EXPECT_TRUE(keys.insert(key).second) << "shared key in " << shown.utf8_str().data();
        // These are the letters of &File, &Edit and &Help.
        EXPECT_EQ(wxString("feh").find(key), wxString::npos) << shown.utf8_str().data();
#ifdef __WXGTK3__
        gtk_widget_mnemonic_activate(label->GetHandle(), FALSE);
        // Finds the input whose name is the label's text, then accepts the focus on that control
        // or on a window inside it. Inputs without a control are passed over.
        const auto reached = [&] {
            wxWindow* focus = wxWindow::FindFocus();
            bool reached = false;
            for (int i = 0; i < FormInputCount; ++i)
                if (InputControl(FormInput(i)) && InputName(FormInput(i), ObservationSettings) ==
                                                      (shown == "Observation Date" ? wxString("Observation Date") : shown))
                    reached = reached || (focus && (focus == InputControl(FormInput(i)) ||
                                                    InputControl(FormInput(i))->IsDescendant(focus)));
            return reached;
        };
        EXPECT_TRUE(YieldUntil(reached, "the focus")) << "the key of " << shown.utf8_str().data();
#endif
    }
    // The loop sees only labels that exist; the count catches one that is missing.
    EXPECT_EQ(labels, LabelledInputCount()) << "every row of the ORVEX grating set-up";
}

TEST_F(Keyboard, UpAndDownMoveTheYearShownByOne)
{
    wxComboBox* year = dynamic_cast<wxComboBox*>(Control(ID_YEAR));
    ASSERT_TRUE(year);
    // From 2014 the year goes to 2015, then back through 2014 to 2013; 1999 also crosses into
    // 2000.
    for (const char* start : {"2014", "1999"})
    {
        Type(ID_YEAR, start);
        long before = 0;
        ASSERT_TRUE(wxString(start).ToLong(&before));
        Key(year, WXK_DOWN);
        EXPECT_EQ(ObservationSettings.year, wxString::Format("%ld", before + 1));
        Key(year, WXK_UP);
        Key(year, WXK_UP);
        EXPECT_EQ(ObservationSettings.year, wxString::Format("%ld", before - 1));
    }
}

TEST_F(Keyboard, EditItemsThatCannotActAreGreyed)
{
    FillOrvexLong();
    FocusOn(Control(ID_MASK));
    for (int id : {wxID_CUT, wxID_COPY, wxID_PASTE, wxID_SELECTALL})
        EXPECT_TRUE(Enabled(id)) << id;
    // A drop-down has a value to copy but no text to edit; a check box has neither.
    for (int input : {ID_INSTRUMENT, ID_NOD_SHUFFLE})
    {
        FocusOn(Control(input));
        EXPECT_FALSE(Enabled(wxID_CUT)) << input;
        EXPECT_FALSE(Enabled(wxID_PASTE)) << input;
        EXPECT_FALSE(Enabled(wxID_SELECTALL)) << input;
        EXPECT_EQ(Enabled(wxID_COPY), input == ID_INSTRUMENT) << input;
    }
    // The loop left the focus on the check box, and Copy acts on the focused input.
    FocusOn(Control(ID_INSTRUMENT));
    frame->ProcessCommand(wxID_COPY);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    // A failed read does not end the test here, so the clipboard is still closed.
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), "ORVEX");
}
