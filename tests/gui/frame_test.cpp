/*
 * Checks the main window as a user would find it: title, menus, layout, and how what is entered
 * reaches the program's record. The window tests use the FrameTest fixture, whose SetUp resets
 * ObservationSettings before it shows a fresh frame. An entry goes from a control, set by Pick,
 * Type or a paste, through its event to the frame and into ObservationSettings, which the test
 * then reads. The layout test derives a list of expected controls from the form's table, holds it
 * against literal anchors, then against the real child windows. The locale test needs no window
 * and looks at the process itself.
 */
#include "gui_support.h"

#include "app/my_frame.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

TEST(Locale, CharacterTypeIsUtf8EvenWhenStartedWithLangC)
{
    // The test runner starts this program with LANG=C.
    EXPECT_STREQ(getenv("LANG"), "C");
    // nl_langinfo answers for the locale the process has set, not for the environment, so this can
    // be UTF-8 while LANG is still C.
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
    const wxString text = wxString::FromUTF8("d\xc3\xa9");
    // wxConvLibc converts through the C library's current character type. Plain ASCII could not
    // carry the accented letter, so getting its two bytes c3 a9 back shows that the conversion
    // itself works, not just the name of the character set.
    EXPECT_STREQ(text.mb_str(wxConvLibc).data(), "d\xc3\xa9");
}

TEST_F(FrameTest, WindowTitleSizeAndStatusLine)
{
    EXPECT_EQ(frame->GetTitle(), "zelvane");
    EXPECT_EQ(frame->GetSize(), wxSize(430, 600));
    EXPECT_EQ(frame->GetName(), "frame");
    // Masking first lets the frame carry further style bits; the test asks that no bit of the
    // default style is lost.
    EXPECT_EQ(frame->GetWindowStyleFlag() & wxDEFAULT_FRAME_STYLE, long(wxDEFAULT_FRAME_STYLE));
    wxStatusBar* status = frame->GetStatusBar();
    // A fatal check, since the lines below use the pointer.
    ASSERT_TRUE(status);
    EXPECT_EQ(status->GetFieldsCount(), 1);
    EXPECT_EQ(status->GetName(), "status_line");
    EXPECT_EQ(status->GetStatusText(0), "...");
}

TEST_F(FrameTest, MenusHoldTheirCommandsInOrder)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Edit");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");

    const struct
    {
        int menu;
        int id;
        const char* label;
        const char* help;
    } items[] = {
        {0, wxID_EXIT, "E&xit\tCtrl+Q", "Quit this program"},
        {0, wxID_NEW, "&New\tCtrl+N", "Start a new set-up"},
        {0, ID_TEMPLATE_MENU, "New from &Template", "Start a new set-up from a template"},
        {0, wxID_OPEN, "O&pen\tCtrl+O", "Open a file"},
        {0, ID_RECENT_MENU, "Open &Recent", "Open a file used lately"},
        {0, wxID_SAVE, "S&ave\tCtrl+S", "Save the file"},
        {0, wxID_SAVEAS, "Save As...\tShift+Ctrl+S", "Save the file as"},
        {0, ID_COMPARE_WITH, "&Compare With\u2026", "Compare the set-up with a zelset file"},
        {0, ID_SAVE_AS_TEMPLATE, "Save as Te&mplate\u2026", "Save the set-up as a template to start from"},
        {1, wxID_UNDO, "&Undo\tCtrl+Z", "Undo the last change"},
        {1, wxID_REDO, "&Redo\tShift+Ctrl+Z", "Redo the last change undone"},
        {1, wxID_CUT, "Cu&t\tCtrl+X", "Cut the selected text"},
        {1, wxID_COPY, "&Copy\tCtrl+C", "Copy the selected text"},
        {1, wxID_PASTE, "&Paste\tCtrl+V", "Paste text"},
        {1, wxID_SELECTALL, "Select &All\tCtrl+A", "Select all the text of the field"},
        {2, wxID_ABOUT, "&About...\tF1", "Show about dialog"},
    };
    // The next index to read in each of the three menus. The table's rows are grouped by menu
    // here, but separate counters would let them be mixed, as long as the rows of one menu stay in
    // order.
    std::size_t position[3] = {0, 0, 0};
    for (const auto& item : items)
    {
        const wxMenuItemList& list = bar->GetMenu(item.menu)->GetMenuItems();
        ASSERT_LT(position[item.menu], list.size());
        // One separator before a command is stepped over, so the table need not list it. Two in a
        // row would leave the second to be compared as a command, and the test would fail on its
        // id.
        if (list[position[item.menu]]->IsSeparator())
            ++position[item.menu];
        const wxMenuItem* entry = list[position[item.menu]++];
        EXPECT_EQ(entry->GetId(), item.id);
        // Three labels hold an ellipsis outside ASCII, so the label is decoded as UTF-8
        // explicitly.
        EXPECT_EQ(entry->GetItemLabel(), wxString::FromUTF8(item.label));
        EXPECT_EQ(entry->GetHelp(), item.help);
        EXPECT_EQ(entry->GetKind(), wxITEM_NORMAL);
    }
    // These counts include separators and catch extra items at a menu's end, which the walk above
    // would not reach. Edit has six commands in the table and seven items, so exactly one
    // separator; File has nine of both, so none.
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 9u);
    EXPECT_EQ(bar->GetMenu(1)->GetMenuItemCount(), 7u);
    EXPECT_EQ(bar->GetMenu(2)->GetMenuItemCount(), 1u);
}

// Works in three stages: derive the expected controls from FormInputs, check that list's order and
// anchors, then compare it with the windows really on the form. The empty record stands for a form
// on which nothing has been chosen.
TEST_F(FrameTest, FixedControlsInTheirPlaces)
{
    // One control as the form should show it. An id of wxID_ANY marks a label; the inputs carry
    // their own ids, by which they are looked up later.
    struct Expected
    {
        const char* kind;
        int id;
        wxString label;
        wxPoint position;
        wxSize size; // wxDefaultSize: whatever the label needs
        const ChoiceList* choices;
    };
    // Each input on the form before anything is chosen, in the table's
    // order, with its label before it.
    const ObservationRecord none;
    std::vector<Expected> expected;
    for (int i = 0; i < FormInputCount; ++i)
    {
        const FormInput input = FormInput(i);
        const FormInputInfo& info = FormInputs[i];
        if (!InputOnForm(input, none))
            continue;
        // Only a place with both measures negative counts as having no fixed size.
        const auto size = [](const FormPlace& p) {
            return p.width < 0 && p.height < 0 ? wxDefaultSize : wxSize(p.width, p.height);
        };
        // An input without a label adds one entry instead of two. That is why the year follows the
        // month directly, at indexes 1 and 2 of the list.
        if (info.label)
            expected.push_back({"label", wxID_ANY, InputLabel(input, none),
                                {info.labelPlace.x, info.labelPlace.y}, size(info.labelPlace), nullptr});
        const ControlKind kind = InputKind(input);
        // Both kinds of drop-down, picked from or typed into, end up as "combo".
        expected.push_back({kind == TextField ? "text" : kind == TickBox ? "tick" : "combo", info.id, "",
                            {info.place.x, info.place.y}, size(info.place), InputChoices(input, none)});
    }
    // The table's order is the screen's: top to bottom, then left to right.
    const Expected* before = nullptr;
    // Only inputs are compared with each other; labels are passed over. The month at (195, 40)
    // comes before the year at (300, 40) because y is equal and x smaller, and the instrument
    // follows because its y of 95 is greater.
    for (const Expected& e : expected)
        if (e.kind != std::string("label"))
        {
            if (before)
            {
                EXPECT_TRUE(before->position.y < e.position.y ||
                            (before->position.y == e.position.y && before->position.x < e.position.x))
                    << "input " << e.id << " after " << before->id;
            }
            before = &e;
        }
    // Anchors of the design's layout, which the table must keep.
    const struct
    {
        // Index into expected, counting labels as well as inputs. The values beside it are
        // literals because expected is derived from the table and would follow a wrong change
        // there.
        std::size_t at;
        Expected e;
    } anchors[] = {
        {0, {"label", wxID_ANY, "Observation Date", {35, 45}, wxDefaultSize, nullptr}},
        {1, {"combo", ID_MONTH, "", {195, 40}, {100, 30}, &MonthNames}},
        {2, {"combo", ID_YEAR, "", {300, 40}, {70, 30}, &YearChoices}},
        {3, {"label", wxID_ANY, "Instrument", {35, 95}, wxDefaultSize, nullptr}},
        {4, {"combo", ID_INSTRUMENT, "", {195, 95}, {100, 30}, &InstrumentChoices}},
        {5, {"label", wxID_ANY, "Mask", {35, 145}, wxDefaultSize, nullptr}},
        {6, {"text", ID_MASK, "", {195, 145}, {200, 23}, nullptr}},
        {7, {"label", wxID_ANY, "Dewar Offset File", {35, 195}, wxDefaultSize, nullptr}},
        {8, {"text", ID_DEWAR_OFFSET, "", {195, 195}, {200, 23}, nullptr}},
        {9, {"label", wxID_ANY, "Mode", {35, 295}, wxDefaultSize, nullptr}},
        {10, {"combo", ID_MODE, "", {195, 295}, {160, 30}, &ModeChoices}},
    };
    for (const auto& anchor : anchors)
    {
        SCOPED_TRACE("anchor #" + std::to_string(anchor.at));
        ASSERT_LT(anchor.at, expected.size());
        const Expected& e = expected[anchor.at];
        EXPECT_STREQ(e.kind, anchor.e.kind);
        EXPECT_EQ(e.id, anchor.e.id);
        EXPECT_EQ(e.label, anchor.e.label);
        EXPECT_EQ(e.position, anchor.e.position);
        EXPECT_EQ(e.size, anchor.e.size);
        // Compares addresses: the input must use this very list, not one with equal entries.
        EXPECT_EQ(e.choices, anchor.e.choices);
    }

    // The list of children is also the Tab order, which follows the screen;
    // labels keep the order they were made in, inputs are found by their id.
    std::vector<wxWindow*> children, labels;
    for (wxWindow* child : frame->FormArea()->GetChildren())
        if (child != frame->GetStatusBar())
        {
            children.push_back(child);
            if (dynamic_cast<wxStaticText*>(child))
                labels.push_back(child);
        }
    // Must be fatal, as the loop below pairs the two lists by index. An extra or a missing control
    // stops the test here.
    ASSERT_EQ(children.size(), expected.size());

    std::size_t nextLabel = 0;
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        const auto& e = expected[i];
        // Labels share wxID_ANY, so they can only be matched by the order they were made in. at()
        // throws if there are fewer labels than expected, where plain indexing would read past the
        // end.
        wxWindow* child = e.id == wxID_ANY ? labels.at(nextLabel++) : frame->FindWindow(e.id);
        ASSERT_TRUE(child);
        SCOPED_TRACE(std::string(e.kind) + " " + e.label.utf8_string() + " #" + std::to_string(i));
        EXPECT_EQ(child->GetPosition(), e.position);
        // The natural size of a label depends on the font, so it is left unchecked.
        if (e.size != wxDefaultSize)
        {
            EXPECT_EQ(child->GetSize(), e.size);
        }
        if (e.id != wxID_ANY)
        {
            EXPECT_EQ(child->GetId(), e.id);
        }
        if (std::string(e.kind) == "label")
        {
            wxStaticText* label = dynamic_cast<wxStaticText*>(child);
            ASSERT_TRUE(label);
            EXPECT_EQ(label->GetLabelText(), e.label);
            EXPECT_EQ(label->GetWindowStyleFlag() & wxBORDER_MASK, 0);
        }
        else if (std::string(e.kind) == "combo")
        {
            wxComboBox* box = dynamic_cast<wxComboBox*>(child);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->GetName(), "comboBox");
            EXPECT_TRUE(box->HasFlag(wxBORDER_SIMPLE));
            // Only the year takes typed text; the others are picked from.
            EXPECT_EQ(box->HasFlag(wxCB_READONLY), e.id != ID_YEAR);
            EXPECT_EQ(box->GetValue(), "");
            EXPECT_EQ(box->GetSelection(), wxNOT_FOUND);
            // The list must exist before its count is read, and the counts must agree before the
            // entries are compared by index.
            ASSERT_TRUE(e.choices);
            ASSERT_EQ(int(box->GetCount()), e.choices->count);
            for (int n = 0; n < e.choices->count; ++n)
                EXPECT_EQ(box->GetString(n), e.choices->entries[n]);
        }
        else if (std::string(e.kind) == "tick")
        {
            wxCheckBox* box = dynamic_cast<wxCheckBox*>(child);
            ASSERT_TRUE(box);
            EXPECT_FALSE(box->GetValue());
        }
        else
        {
            wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(child);
            ASSERT_TRUE(field);
            EXPECT_EQ(field->GetName(), "text");
            EXPECT_FALSE(field->IsMultiLine());
            EXPECT_EQ(field->GetValue(), "");
        }
    }
    // SetUp reset the record before the frame was made, so a difference here means that building
    // or showing the form wrote into it.
    EXPECT_EQ(ObservationSettings, ObservationRecord());
}

TEST_F(FrameTest, MirrorHandlersStoreWhatTheControlsShow)
{
    Pick(ID_MONTH, "March");
    EXPECT_EQ(ObservationSettings.month, "March");
    // The index counts from zero, so March is 2.
    EXPECT_EQ(ObservationSettings.monthIndex, 2);

    Pick(ID_YEAR, "2014");
    EXPECT_EQ(ObservationSettings.year, "2014");
    // A year after the end of the list can only be typed.
    Type(ID_YEAR, "2026");
    EXPECT_EQ(ObservationSettings.year, "2026");

    // Typing into the month drop-down picks nothing.
    Type(ID_MONTH, "Juni");
    // The name and the index must still belong together, both from the earlier pick.
    EXPECT_EQ(ObservationSettings.month, "March");
    EXPECT_EQ(ObservationSettings.monthIndex, 2);

    // Growing texts, as typing letter by letter gives them; the record must follow each step. The
    // last one holds a two-byte letter, to show that nothing is lost on the way.
    for (const char* text : {"d", "de", "d\xc3\xa9 field"})
    {
        Type(ID_MASK, wxString::FromUTF8(text));
        EXPECT_EQ(ObservationSettings.mask, wxString::FromUTF8(text));
    }
    // Emptying the field must empty the record too, not leave the last text in it.
    Type(ID_MASK, "");
    EXPECT_EQ(ObservationSettings.mask, "");
    Type(ID_DEWAR_OFFSET, "offsets.txt");
    EXPECT_EQ(ObservationSettings.dewarOffsetFile, "offsets.txt");
}

// A line break would split the value's line in the file.
TEST_F(FrameTest, PastedLinesKeepOnlyTheFirst)
{
    // One plain text field and one drop-down that takes typing. They are different classes, so the
    // test reaches both through wxTextEntry, the interface they share.
    for (int id : {ID_MASK, ID_YEAR})
    {
        ASSERT_TRUE(wxTheClipboard->Open());
        // The clipboard takes ownership of the data object, so it is not deleted here.
        wxTheClipboard->SetData(new wxTextDataObject("deep\nMODE SPEC"));
        wxTheClipboard->Close();
        wxTextEntry* entry = dynamic_cast<wxTextEntry*>(Control(id));
        ASSERT_TRUE(entry);
        // Emptied first, so that what is read back is the pasted text alone.
        entry->SetValue("");
        entry->Paste();
        EXPECT_EQ(entry->GetValue(), "deep") << id;
    }
    // The record got the shortened text as well. The year takes "deep" as it stands: typed text is
    // stored without being checked as a number.
    EXPECT_EQ(ObservationSettings.mask, "deep");
    EXPECT_EQ(ObservationSettings.year, "deep");
}

TEST_F(FrameTest, ResizingMovesNothing)
{
    const wxPoint before = Control(ID_MODE)->GetPosition();
    frame->SetSize(800, 900);
#ifdef __WXGTK3__
    // GTK gives a window its new size some time after it is asked. Reading positions before that
    // would pass without testing anything.
    EXPECT_TRUE(YieldUntil([this] {
        GtkWidget* window = frame->GetHandle();
        return gtk_widget_get_allocated_width(window) == 800 && gtk_widget_get_allocated_height(window) == 900;
    }, "the window's new size"));
#else
    wxYield();
#endif
    EXPECT_EQ(Control(ID_MODE)->GetPosition(), before);
    EXPECT_EQ(Control(ID_MODE)->GetSize(), wxSize(160, 30));
}

// Set-ups are made for the coming nights: the list runs through next year.
TEST_F(FrameTest, TheYearListEndsWithNextYear)
{
    wxComboBox* years = dynamic_cast<wxComboBox*>(Control(ID_YEAR));
    ASSERT_TRUE(years);
    // The year is taken in UTC, which differs from the local year for some hours around New Year.
    // At a moment in 2025 by UTC, the last entry must be 2026.
    const wxString nextYear =
        wxString::Format("%d", wxDateTime::Now().GetYear(wxDateTime::UTC) + 1);
    EXPECT_EQ(years->GetString(0), "2003");
    EXPECT_EQ(years->GetString(years->GetCount() - 1), nextYear);
    Pick(ID_YEAR, nextYear);
    EXPECT_EQ(ObservationSettings.year, nextYear);
}
