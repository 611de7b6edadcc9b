// The bar that tells of another program's change, as a person sees and works
// it: whole at the window's width with the design's and with twice the
// text, buttons named as they read with keys of their own, and the focus
// back in the input typed in once it is answered.
#include "gui_support.h"

#ifdef __WXGTK3__
#include "app/disk_change_bar.h"
#include "app/my_frame.h"
#include "form/form_controls.h"
#include "form/form_inputs.h"
#include "form/observation_settings.h"
#include "gtk_probe.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <cctype>
#include <cmath>
#include <set>
#include <string>

namespace
{
const wxString Choice = wxString::FromUTF8(
    "\xe2\x80\x9cnight.zelset\xe2\x80\x9d has changed on disk.\nChanged there: Dewar Offset File, "
    "Grating Order, Grating Angle (changed in both places), Disperser Misalignment.");
const wxString Told = wxString::FromUTF8(
    "\xe2\x80\x9cnight.zelset\xe2\x80\x9d changed on disk and was reloaded.\nChanged there: Mask.");
const wxString Warnings = "Line 3: \"GRATING 600 Line\" is not a grating of ORVEX; left empty.\n"
                          "Line 9: \"x\" is no number; the Grating Order is left empty.";

class DiskBar : public FrameTest
{
protected:
    void TearDown() override
    {
        FrameTest::TearDown();
        UseTextResolution(96);
    }

    // Until GTK has given the bar and every shown child of it its place,
    // and each label's words, wrapped to that place, fit in it.
    void LetBarSettle()
    {
        EXPECT_TRUE(YieldUntil([this] {
            wxWindow* bar = frame->DiskBar();
            if (gtk_widget_get_allocated_width(bar->GetHandle()) != bar->GetSize().x ||
                gtk_widget_get_allocated_height(bar->GetHandle()) != bar->GetSize().y)
                return false;
            for (wxWindow* child : bar->GetChildren())
            {
                if (!child->IsShown())
                    continue;
                GtkWidget* widget = child->GetHandle();
                if (gtk_widget_get_allocated_width(widget) <= 1)
                    return false;
                int width = 0, height = 0;
                if (GTK_IS_LABEL(widget))
                    pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(widget)), &width, &height);
                if (width > gtk_widget_get_allocated_width(widget) || height > gtk_widget_get_allocated_height(widget))
                    return false;
            }
            return true;
        }, "the bar's children to have their places"));
    }
    void FocusOn(wxWindow* control)
    {
        control->SetFocus();
        YieldUntil([control] { return wxWindow::FindFocus() == control; }, "the focus");
    }
    wxRect InFrame(wxWindow* window) const
    {
        return wxRect(frame->ScreenToClient(window->GetScreenPosition()), window->GetSize());
    }
};

GtkWidget* LabelOf(wxWindow* button)
{
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(button->GetHandle()));
    return GTK_IS_LABEL(child) ? child : nullptr;
}

struct BarCase
{
    double dpi;
    bool offerChoice;
    bool withDetails;
};
} // namespace

// Every word and button inside the bar, the buttons on a row below the
// words at the end, the bar inside the window; the window grows by the bar
// where the screen has room and the form gives up the rest.
TEST_F(DiskBar, WholeAtTheWindowsWidth)
{
    const BarCase cases[] = {{96, true, false},  {96, false, false}, {96, true, true},
                             {192, true, false}, {192, false, true}, {192, true, true}};
    for (const BarCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << (c.offerChoice ? "choice" : "close")
                                        << (c.withDetails ? ", details shown" : ""));
        FrameTest::TearDown();
        UseTextResolution(c.dpi);
        FrameTest::SetUp();
        const wxSize before = frame->GetClientSize();
        const int wholeBefore = frame->GetSize().y;
        const wxRect work = wxDisplay(0u).GetClientArea();
        frame->ShowDiskBar(c.offerChoice ? Choice : Told, c.offerChoice, c.withDetails ? Warnings : "");
        DiskChangeBar* bar = frame->DiskBar();
        ASSERT_TRUE(bar);
        if (c.withDetails)
        {
            wxWindow* details = bar->Buttons().front();
            wxCommandEvent click(wxEVT_TOGGLEBUTTON, details->GetId());
            click.SetEventObject(details);
            details->ProcessWindowEvent(click);
            ASSERT_TRUE(bar->DetailsShown());
        }
        LetBarSettle();

        const wxSize client = frame->GetClientSize();
        const wxRect barPlace = InFrame(bar);
        EXPECT_EQ(barPlace.GetWidth(), client.x);
        EXPECT_EQ(barPlace.GetBottom(), client.y - 1) << "below the form, inside the window";
        EXPECT_EQ(InFrame(frame->FormArea()), wxRect(0, 0, client.x, client.y - barPlace.GetHeight()));
        // As far as the work area lets it, the window grows by the bar.
        const int growth = std::min(barPlace.GetHeight(), work.height - wholeBefore);
        EXPECT_EQ(client.y, before.y + growth);
        EXPECT_LE(frame->GetSize().y, std::max(work.height, wholeBefore));

        const wxRect inside(wxPoint(0, 0), bar->GetSize());
        int wordsBottom = 0;
        for (wxWindow* child : bar->GetChildren())
        {
            wxStaticText* label = dynamic_cast<wxStaticText*>(child);
            if (!label || !label->IsShown())
                continue;
            const wxRect place(label->GetPosition(), label->GetSize());
            EXPECT_TRUE(inside.Contains(place)) << label->GetLabelText();
            int width = 0, height = 0;
            pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label->GetHandle())), &width,
                                        &height);
            EXPECT_LE(width, gtk_widget_get_allocated_width(label->GetHandle())) << label->GetLabelText();
            EXPECT_LE(height, gtk_widget_get_allocated_height(label->GetHandle())) << label->GetLabelText();
            wordsBottom = std::max(wordsBottom, place.GetBottom());
        }
        const std::vector<wxWindow*> buttons = bar->Buttons();
        ASSERT_EQ(buttons.size(), (c.offerChoice ? 3u : 1u) + (c.withDetails ? 1u : 0u));
        for (wxWindow* button : buttons)
        {
            const wxRect place(button->GetPosition(), button->GetSize());
            EXPECT_TRUE(inside.Contains(place)) << button->GetLabel();
            EXPECT_GT(place.GetTop(), wordsBottom) << "a row of their own below the words";
            EXPECT_GE(place.GetWidth(), button->GetBestSize().x) << button->GetLabel();
        }
        EXPECT_GT(buttons.back()->GetPosition().x + buttons.back()->GetSize().x,
                  bar->GetSize().x - 2 * Scaled(10))
            << "at the end";

        frame->HideDiskBar();
        EXPECT_EQ(frame->GetClientSize(), before);
        EXPECT_EQ(frame->FormArea()->GetSize(), before);
    }
}

// The bar knows no frame: any message's actions are its buttons, in the
// message's order for the eye and for Tab, and a press does what the
// action says, once.
TEST_F(DiskBar, AMessagesActionsAreItsButtonsInOrder)
{
    wxFrame* top = new wxFrame(nullptr, wxID_ANY, "bar alone");
    DiskChangeBar* bar = new DiskChangeBar(top, nullptr);
    top->Show();
    std::vector<std::string> pressed;
    const auto action = [&pressed](const char* label) {
        return BarMessage::Action{label, [&pressed, label] { pressed.push_back(label); }};
    };
    const auto labels = [bar] {
        std::vector<std::string> shown;
        for (wxWindow* button : bar->Buttons())
            shown.push_back(button->GetLabel().ToStdString());
        return shown;
    };
    BarMessage message;
    message.kind = BarMessage::Kind::Question;
    message.text = "Title\nwords";
    message.actions = {action("&One"), action("&Two")};
    bar->Tell(message);
    EXPECT_TRUE(bar->OffersChoice());
    EXPECT_EQ(labels(), (std::vector<std::string>{"&One", "&Two"}));

    message.kind = BarMessage::Kind::Info;
    message.actions = {action("&Three"), action("&One")};
    bar->Tell(message);
    EXPECT_FALSE(bar->OffersChoice());
    EXPECT_EQ(labels(), (std::vector<std::string>{"&Three", "&One"}));
    EXPECT_EQ(bar->Button("&Two"), nullptr);
    // Tab follows the buttons as they stand, whenever each was made.
    std::vector<wxWindow*> tabOrder;
    for (wxWindow* child : bar->GetChildren())
        if (child->IsShown() && (child == bar->Button("&One") || child == bar->Button("&Three")))
            tabOrder.push_back(child);
    EXPECT_EQ(tabOrder, bar->Buttons());

    wxWindow* one = bar->Button("&One");
    ASSERT_TRUE(one);
    wxCommandEvent click(wxEVT_BUTTON, one->GetId());
    click.SetEventObject(one);
    one->ProcessWindowEvent(click);
    EXPECT_EQ(pressed, (std::vector<std::string>{"&One"}));
    top->Destroy();
}

// Named as they read, the key underlined; one key each, none of the form's
// labels' or the menus' titles'; the bar itself is an info bar.
TEST_F(DiskBar, ButtonsNamedAsTheyReadWithKeysOfTheirOwn)
{
    const std::set<guint> taken = {'v', 'i', 'k', 'w', 'c', 'o', 'g', 'n', 'd', 'a', 's', 'f', 'e', 'h'};
    std::set<guint> used;
    const struct
    {
        bool offerChoice;
        std::vector<std::string> names;
        std::vector<guint> keys;
    } forms[] = {{true, {"Details", "Merge", "Reload", "Keep Mine"}, {'t', 'm', 'r', 'p'}},
                 {false, {"Details", "Close"}, {'t', 'l'}}};
    for (const auto& form : forms)
    {
        frame->ShowDiskBar(form.offerChoice ? Choice : Told, form.offerChoice, Warnings);
        DiskChangeBar* bar = frame->DiskBar();
        AtkObject* accessible = gtk_widget_get_accessible(bar->GetHandle());
        EXPECT_EQ(atk_object_get_role(accessible), ATK_ROLE_INFO_BAR);
        const std::vector<wxWindow*> buttons = bar->Buttons();
        ASSERT_EQ(buttons.size(), form.names.size());
        for (std::size_t i = 0; i < buttons.size(); ++i)
        {
            SCOPED_TRACE(form.names[i]);
            EXPECT_EQ(AccessibleName(buttons[i]->GetHandle()), form.names[i]);
            EXPECT_TRUE(gtk_button_get_use_underline(GTK_BUTTON(buttons[i]->GetHandle())));
            GtkWidget* label = LabelOf(buttons[i]);
            ASSERT_TRUE(label);
            const guint key = gdk_keyval_to_lower(gtk_label_get_mnemonic_keyval(GTK_LABEL(label)));
            EXPECT_EQ(key, form.keys[i]);
            EXPECT_EQ(taken.count(key), 0u) << char(key);
            used.insert(key);
        }
    }
    EXPECT_EQ(used.size(), 5u) << "one key for each button";
}

namespace
{
// A bar brought by a real change on disk, answered after the focus was in
// an input and then on the button.
class DiskBarAnswers : public DiskBar
{
protected:
    void SetUp() override
    {
        DiskBar::SetUp();
        WriteWhole(path, OrvexLongFile);
        wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(path));
    }
    // With an input typed in, the bar offers a choice; without, the file is
    // taken and the bar offers Close.
    void BringBar(int input, bool typed)
    {
        FocusOn(Control(input));
        ASSERT_EQ(wxWindow::FindFocus(), Control(input));
        if (typed)
            Type(input, "mine");
        WriteWhole(folder / "new.tmp", Replaced(OrvexLongFile, "offsets.txt", "theirs.txt"));
        ASSERT_EQ(rename((folder / "new.tmp").c_str(), path.c_str()), 0);
        ASSERT_TRUE(YieldUntil([this] { return frame->DiskBarShown(); }, "the bar"));
    }
    TempFolder folder;
    const std::string path = folder / "night.zelset";
};
} // namespace

// After any button, and after the bar goes by itself, the focus is back in
// the input that had it when the bar came.
TEST_F(DiskBarAnswers, TheFocusGoesBackWhereItWas)
{
    const struct
    {
        const char* button; // none: the bar goes by itself
        int input;
        bool typed;
    } cases[] = {{BarMerge, ID_MASK, true},
                 {BarReload, ID_GRATING_ANGLE, true},
                 {BarKeepMine, ID_DEWAR_OFFSET, true},
                 {BarClose, ID_MASK, false},
                 {nullptr, ID_GRATING_ORDER, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button ? c.button : "none");
        if (&c != cases)
        {
            TearDown();
            SetUp();
        }
        BringBar(c.input, c.typed);
        wxWindow* button = frame->DiskBar()->Button(c.button ? c.button : BarKeepMine);
        ASSERT_TRUE(button && button->IsShown());
        FocusOn(button);
        ASSERT_EQ(wxWindow::FindFocus(), button);
        if (!c.button)
            frame->HideDiskBar(); // as a Save does
        else
        {
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->ProcessWindowEvent(click);
        }
        EXPECT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() == Control(c.input); }, "the focus"))
            << "focus in " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "nothing");
    }
}

// Details (Alt+T) shows what a save would change and gives the focus back to
// the input, as the bar's answers do, so that typing goes on there; folded,
// the bar's words end in a sentence, not in a colon that leads nowhere.
TEST_F(DiskBarAnswers, DetailsGivesTheFocusBackAndTheFoldedWordsEndInASentence)
{
    FocusOn(Control(ID_MASK));
    Type(ID_MASK, "mine");
    WriteWhole(folder / "new.tmp", Replaced(OrvexLongFile, "offsets.txt", "theirs.txt") + "OBSERVER Smith\n");
    ASSERT_EQ(rename((folder / "new.tmp").c_str(), path.c_str()), 0);
    ASSERT_TRUE(YieldUntil([this] { return frame->DiskBarShown(); }, "the bar"));
    ASSERT_FALSE(frame->DiskBarDetails().empty());
    DiskChangeBar* bar = frame->DiskBar();
    ASSERT_FALSE(bar->DetailsShown());
    EXPECT_TRUE(frame->DiskBarText().EndsWith(".")) << frame->DiskBarText();

    GtkWindow* window = GTK_WINDOW(frame->GetHandle());
    EXPECT_TRUE(gtk_window_mnemonic_activate(window, GDK_KEY_t, GDK_MOD1_MASK));
    // GTK shows the button pressed a moment before its click.
    EXPECT_TRUE(YieldUntil([bar] { return bar->DetailsShown(); }, "the details"));
    EXPECT_TRUE(YieldUntil([this] { return wxWindow::FindFocus() == Control(ID_MASK); }, "the focus"))
        << "focus in " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "nothing");
    // And again to fold them, the bar still offering its answers.
    EXPECT_TRUE(gtk_window_mnemonic_activate(window, GDK_KEY_t, GDK_MOD1_MASK));
    EXPECT_TRUE(YieldUntil([bar] { return !bar->DetailsShown(); }, "the details to fold"));
    EXPECT_TRUE(YieldUntil([this] { return wxWindow::FindFocus() == Control(ID_MASK); }, "the focus"));
    EXPECT_TRUE(bar->OffersChoice());
}

// The window's own access keys reach the bar's buttons while it shows: what
// Alt and the key do in the window (the end-to-end test presses them).
TEST_F(DiskBarAnswers, TheKeysAnswer)
{
    BringBar(ID_MASK, true);
    GtkWindow* window = GTK_WINDOW(frame->GetHandle());
    EXPECT_TRUE(gtk_window_mnemonic_activate(window, GDK_KEY_m, GDK_MOD1_MASK));
    // GTK shows the button pressed a moment before its click.
    EXPECT_TRUE(YieldUntil([this] { return !frame->DiskBarShown(); }, "the bar to go"));
    EXPECT_EQ(ObservationSettings.dewarOffsetFile, "theirs.txt") << "merged";
    EXPECT_EQ(ObservationSettings.mask, "mine");
    EXPECT_EQ(wxWindow::FindFocus(), Control(ID_MASK));
    // Gone with the bar.
    for (guint key : {GDK_KEY_m, GDK_KEY_r, GDK_KEY_p, GDK_KEY_l})
        EXPECT_FALSE(gtk_window_mnemonic_activate(window, key, GDK_MOD1_MASK)) << char(key);
}

// With a window manager or without, the client area holds the whole form
// where the screen has room (the last row not cut); where it has not, a
// scrollbar shows, not one drawn over the form only under the pointer. The
// form's area is one that scrolls once the window could not show it all.
TEST_F(DiskBar, TheWholeFormOrAScrollbarThatShows)
{
    for (const double dpi : {96.0, 192.0})
    {
        SCOPED_TRACE(dpi);
        FrameTest::TearDown();
        UseTextResolution(dpi);
        FrameTest::SetUp();
        FillOrvexLong();
        wxWindow* last = Control(ID_MISALIGNMENT);
        ASSERT_TRUE(last);
        const auto scrolled = [&]() -> GtkScrolledWindow* {
            GtkWidget* area = frame->FormArea()->GetHandle();
            return GTK_IS_SCROLLED_WINDOW(area) ? GTK_SCROLLED_WINDOW(area) : nullptr;
        };
        const auto whole = [&] {
            const wxRect shown(wxPoint(0, 0), frame->FormArea()->GetClientSize());
            return shown.Contains(wxRect(last->GetPosition(), last->GetSize()));
        };
        const auto scrollbar = [&] {
            GtkScrolledWindow* area = scrolled();
            return area && gtk_widget_get_mapped(gtk_scrolled_window_get_vscrollbar(area)) != 0;
        };
        const wxRect work = wxDisplay(0u).GetClientArea();
        const bool room = Scaled(600) + 40 < work.height;
        // A window manager takes its decorations out of the window once it
        // has mapped it, and gives the height back when asked.
        YieldUntil([&] { return room ? whole() && !scrollbar() : scrollbar(); }, "the window's height");
        if (GtkScrolledWindow* area = scrolled())
        {
            EXPECT_FALSE(gtk_scrolled_window_get_overlay_scrolling(area));
        }
        if (room)
        {
            EXPECT_TRUE(whole()) << "the form area is " << frame->FormArea()->GetClientSize().y << " high";
            EXPECT_FALSE(scrollbar());
        }
        else
        {
            EXPECT_TRUE(scrolled()) << "a form area that does not scroll";
            EXPECT_FALSE(whole());
            EXPECT_TRUE(scrollbar());
        }
    }
}
#endif
#ifdef __WXGTK3__
namespace
{
// Whether GTK draws the label's access key underlined.
bool Underlined(GtkLabel* label)
{
    PangoAttrList* attributes = pango_layout_get_attributes(gtk_label_get_layout(label));
    if (!attributes)
        return false;
    PangoAttrIterator* it = pango_attr_list_get_iterator(attributes);
    bool found = false;
    do
        found = found || pango_attr_iterator_get(it, PANGO_ATTR_UNDERLINE);
    while (pango_attr_iterator_next(it));
    pango_attr_iterator_destroy(it);
    return found;
}
} // namespace

// After a reload has built the rows anew, every access key, the form's and
// the bar's, is underlined only while Alt is held, as GTK draws them.
TEST_F(DiskBarAnswers, KeysUnderlinedOnlyWhileAltIsHeld)
{
    for (const bool typed : {false, true})
    {
        SCOPED_TRACE(typed ? "bar with a choice" : "reloaded");
        if (typed)
        {
            TearDown();
            SetUp();
        }
        BringBar(ID_MASK, typed);
        ASSERT_EQ(ObservationSettings.dewarOffsetFile, typed ? "offsets.txt" : "theirs.txt");
        std::vector<GtkLabel*> labels;
        for (wxWindow* child : frame->FormArea()->GetChildren())
            if (wxStaticText* label = dynamic_cast<wxStaticText*>(child))
                labels.push_back(GTK_LABEL(label->GetHandle()));
        for (wxWindow* button : frame->DiskBar()->Buttons())
            labels.push_back(GTK_LABEL(LabelOf(button)));
        ASSERT_GE(labels.size(), 12u);
        GtkWindow* window = GTK_WINDOW(frame->GetHandle());
        // What GTK does while Alt is held, and once it is let go.
        for (const bool held : {false, true, false})
        {
            gtk_window_set_mnemonics_visible(window, held);
            for (GtkLabel* label : labels)
                EXPECT_EQ(Underlined(label), held) << gtk_label_get_text(label) << (held ? " with Alt" : "");
        }
    }
}
#endif
#ifdef __WXGTK3__
namespace
{
// Whether the relation of this type on from names to.
bool Related(AtkObject* from, AtkRelationType type, AtkObject* to)
{
    AtkRelationSet* relations = atk_object_ref_relation_set(from);
    AtkRelation* relation = relations ? atk_relation_set_get_relation_by_type(relations, type) : nullptr;
    bool found = false;
    if (relation)
    {
        GPtrArray* targets = atk_relation_get_target(relation);
        for (guint i = 0; i < targets->len; ++i)
            found = found || g_ptr_array_index(targets, i) == to;
    }
    if (relations)
        g_object_unref(relations);
    return found;
}
} // namespace

// Every label names its input, and the input its label, for a screen reader
// to say each access key: also after a reload has made the rows anew.
TEST_F(DiskBarAnswers, EveryLabelNamesItsInputAfterAReload)
{
    BringBar(ID_MASK, false);
    ASSERT_EQ(ObservationSettings.dewarOffsetFile, "theirs.txt") << "reloaded";
    int tied = 0;
    for (wxWindow* child : frame->FormArea()->GetChildren())
    {
        wxStaticText* label = dynamic_cast<wxStaticText*>(child);
        if (!label)
            continue;
        SCOPED_TRACE(label->GetLabelText());
        for (int i = 0; i < FormInputCount; ++i)
        {
            const FormInput input = FormInput(i);
            if (!FormInputs[i].label || InputLabel(input, ObservationSettings) != label->GetLabelText())
                continue;
            wxWindow* control = InputControl(input);
            ASSERT_TRUE(control);
            GtkWidget* entry = EntryOf(control) ? EntryOf(control) : control->GetHandle();
            AtkObject* labelled = gtk_widget_get_accessible(entry);
            AtkObject* naming = gtk_widget_get_accessible(label->GetHandle());
            EXPECT_TRUE(Related(naming, ATK_RELATION_LABEL_FOR, labelled));
            EXPECT_TRUE(Related(labelled, ATK_RELATION_LABELLED_BY, naming));
            ++tied;
        }
    }
    EXPECT_EQ(tied, LabelledInputCount());
    // The year, which has no label of its own, is named by the date's.
    wxWindow* dateLabel = nullptr;
    for (wxWindow* child : frame->FormArea()->GetChildren())
        if (dynamic_cast<wxStaticText*>(child) &&
            child->GetLabel() == InputMarkedLabel(InputMonth, ObservationSettings))
            dateLabel = child;
    ASSERT_TRUE(dateLabel);
    AtkObject* naming = gtk_widget_get_accessible(dateLabel->GetHandle());
    for (const FormInput input : {InputMonth, InputYear})
    {
        AtkObject* labelled = gtk_widget_get_accessible(EntryOf(InputControl(input)));
        EXPECT_TRUE(Related(naming, ATK_RELATION_LABEL_FOR, labelled)) << input;
        EXPECT_TRUE(Related(labelled, ATK_RELATION_LABELLED_BY, naming)) << input;
    }
}
#endif
#ifdef __WXGTK3__
// A screen reader walks the form's accessible children in the order they
// stand on the screen, row by row, also after the rows were made anew, and
// after they moved into the area that scrolls in a window smaller than the
// form.
TEST_F(DiskBarAnswers, AccessibleChildrenFollowTheScreen)
{
    for (const char* when : {"opened", "after a reload", "in a small window"})
    {
        SCOPED_TRACE(when);
        if (std::string(when) == "after a reload")
            BringBar(ID_MASK, false);
        if (std::string(when) == "in a small window")
        {
            frame->SetClientSize(Scaled(430), Scaled(220));
            EXPECT_TRUE(YieldUntil([this] { return GTK_IS_SCROLLED_WINDOW(frame->FormArea()->GetHandle()); },
                                   "the form's area to scroll"));
        }
        YieldUntil([this] {
            return gtk_widget_get_allocated_height(Control(ID_MISALIGNMENT)->GetHandle()) > 1;
        }, "the last row's place");
        AtkObject* scrolled = gtk_widget_get_accessible(frame->FormArea()->GetHandle());
        AtkObject* area = scrolled;
        // A scrolled window holds the form's own area beside its scrollbars.
        const bool scrolls = GTK_IS_SCROLLED_WINDOW(frame->FormArea()->GetHandle());
        const int parts = scrolls ? atk_object_get_n_accessible_children(scrolled) : 0;
        for (int i = 0, most = 0; i < parts; ++i)
        {
            AtkObject* child = atk_object_ref_accessible_child(scrolled, i);
            g_object_unref(child);
            if (atk_object_get_n_accessible_children(child) > most)
            {
                most = atk_object_get_n_accessible_children(child);
                area = child;
            }
        }
        std::vector<std::pair<int, int>> places;
        std::string order;
        for (int i = 0; i < atk_object_get_n_accessible_children(area); ++i)
        {
            AtkObject* child = atk_object_ref_accessible_child(area, i);
            GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(child));
            g_object_unref(child);
            if (!widget || !gtk_widget_get_visible(widget))
                continue;
            GtkAllocation place;
            gtk_widget_get_allocation(widget, &place);
            // A label and its input share a row; rows are 50 pixels apart,
            // their middles a few pixels from each other, whatever the
            // allocations are measured from.
            places.push_back({int(std::lround((place.y + place.height / 2) / 50.0)), place.x});
            order += std::to_string(place.y) + "," + std::to_string(place.x) + " ";
        }
        ASSERT_GE(places.size(), 20u);
        EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << order;
    }
}
#endif
#ifdef __WXGTK3__
// Undo and Redo of a reload or a merge put the focus in the first input the
// step changed, as the other steps do.
TEST_F(DiskBarAnswers, UndoAndRedoOfAWholeStepFocusWhatItChanged)
{
    const struct
    {
        const char* button;
        int changed; // the first input, on the screen, that the step changed
    } cases[] = {{BarReload, ID_MASK}, {BarMerge, ID_DEWAR_OFFSET}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        if (&c != cases)
        {
            TearDown();
            SetUp();
        }
        BringBar(ID_MASK, true);
        wxWindow* button = frame->DiskBar()->Button(c.button);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
        for (int command : {wxID_UNDO, wxID_REDO})
        {
            FocusOn(Control(ID_INSTRUMENT));
            Run(command);
            EXPECT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() == Control(c.changed); }, "the focus"))
                << (command == wxID_UNDO ? "Undo" : "Redo");
        }
    }
}
#endif
