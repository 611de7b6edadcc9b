// The form by keyboard and by screen reader, in every state of the rows:
// Tab follows the screen, every input has a spoken name, and labels take the
// theme's colour.
#include "gui_support.h"

#ifdef __WXGTK3__
#include "app/my_frame.h"
#include "form/form_controls.h"
#include "gtk_probe.h"

#include <wx/combobox.h>
#include <wx/stattext.h>

#include <map>

namespace
{
// The row states, each with the inputs known to stand on the form in it, in
// the order they read on screen: anchors for the table's own list.
struct RowState
{
    const char* name;
    std::vector<std::pair<int, const char*>> picks;
    std::vector<int> inputs;
};

const std::vector<int> fixedTop = {ID_MONTH, ID_YEAR, ID_INSTRUMENT, ID_MASK, ID_DEWAR_OFFSET};

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const RowState rowStates[] = {
    {"nothing chosen", {}, Join(fixedTop, {ID_MODE})},
    {"ORVEX", {{ID_INSTRUMENT, "ORVEX"}}, Join(fixedTop, {ID_CAMERA, ID_MODE})},
    {"ORVEX long spectroscopic",
     {{ID_INSTRUMENT, "ORVEX"}, {ID_CAMERA, "LONG f/4"}, {ID_MODE, "SPECTROSCOPIC"}},
     Join(fixedTop, {ID_CAMERA, ID_MODE, ID_DISPERSER, ID_NOD_SHUFFLE, ID_GRATING_ORDER,
                     ID_GRATING_ANGLE, ID_MISALIGNMENT})},
    {"ORVEX short spectroscopic",
     {{ID_INSTRUMENT, "ORVEX"}, {ID_MODE, "SPECTROSCOPIC"}, {ID_CAMERA, "SHORT f/2"}},
     Join(fixedTop, {ID_CAMERA, ID_MODE, ID_DISPERSER, ID_NOD_SHUFFLE, ID_GRATING_ORDER,
                     ID_MISALIGNMENT})},
    {"TALM2 spectroscopic",
     {{ID_INSTRUMENT, "TALM2"}, {ID_MODE, "SPECTROSCOPIC"}},
     Join(fixedTop, {ID_MODE, ID_DISPERSER, ID_NOD_SHUFFLE, ID_GRATING_ORDER,
                     ID_MISALIGNMENT})},
    {"TALM3 direct", {{ID_INSTRUMENT, "TALM3"}, {ID_MODE, "DIRECT"}}, Join(fixedTop, {ID_MODE})},
};

// The inputs the table puts on the form in the state's settings, in the
// table's order.
std::vector<int> TableInputs(const RowState& state)
{
    ObservationRecord settings;
    for (const auto& pick : state.picks)
        *InputField(InputOfId(pick.first), settings) = pick.second;
    std::vector<int> inputs;
    for (int i = 0; i < FormInputCount; ++i)
        if (InputOnForm(FormInput(i), settings))
            inputs.push_back(FormInputs[i].id);
    return inputs;
}

class Accessibility : public FrameTest
{
protected:
    void Enter(const RowState& state)
    {
        TearDown();
        SetUp();
        for (const auto& pick : state.picks)
            Pick(pick.first, pick.second);
        // The focus chain is handed to GTK at idle time.
        EXPECT_TRUE(YieldUntil([this] { return !frame->FormArea()->m_dirtyTabOrder; }, "the focus chain"));
    }

    // The input that holds the focus, or 0.
    int Focused() const
    {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(frame->GetHandle()));
        for (int id : InputIds())
        {
            wxWindow* control = Control(id);
            if (focus && control &&
                (focus == control->GetHandle() || gtk_widget_is_ancestor(focus, control->GetHandle())))
                return id;
        }
        return 0;
    }

    void PressTab(bool shift)
    {
        PressKey(frame, shift ? GDK_KEY_ISO_Left_Tab : GDK_KEY_Tab, shift ? GDK_SHIFT_MASK : 0);
    }

    // The inputs that Tab (or Shift+Tab) visits once round, from the one that
    // has the focus back to it. A press that the toolkit hands on at idle
    // time may arrive late, so an input met twice in a row counts once; that
    // each drop-down is a single Tab stop is seen in its focusable widgets,
    // and with real keys in the screen reader's end-to-end test.
    std::vector<int> Round(GtkDirectionType direction)
    {
        const int start = Focused();
        std::vector<int> visited;
        bool left = false;
        for (int i = 0; i < 60; ++i)
        {
            PressTab(direction == GTK_DIR_TAB_BACKWARD);
            const int now = Focused();
            left = left || now != start;
            if (!left)
                continue;
            if (visited.empty() || visited.back() != now)
                visited.push_back(now);
            if (now == start)
                break;
        }
        return visited;
    }
};
} // namespace

TEST_F(Accessibility, TabFollowsTheScreenInEveryRowState)
{
    for (const RowState& state : rowStates)
    {
        SCOPED_TRACE(state.name);
        Enter(state);
        const std::vector<int> inputs = TableInputs(state);
        // The known inputs are among the table's, in its order.
        auto known = state.inputs.begin();
        for (int id : inputs)
            if (known != state.inputs.end() && *known == id)
                ++known;
        EXPECT_TRUE(known == state.inputs.end()) << "input " << *known;
        // The table's order is the window's: top to bottom, then left to
        // right.
        ASSERT_FALSE(inputs.empty());
        for (std::size_t i = 1; i < inputs.size(); ++i)
        {
            ASSERT_TRUE(Control(inputs[i - 1]) && Control(inputs[i])) << inputs[i];
            const wxPoint a = Control(inputs[i - 1])->GetPosition(), b = Control(inputs[i])->GetPosition();
            EXPECT_TRUE(a.y < b.y || (a.y == b.y && a.x < b.x)) << inputs[i] << " after " << inputs[i - 1];
        }

        Control(inputs.front())->SetFocus();
        YieldUntil([&] { return Focused() == inputs.front(); }, "the focus");
        ASSERT_EQ(Focused(), inputs.front());
        std::vector<int> forward(inputs.begin() + 1, inputs.end());
        forward.push_back(inputs.front());
        EXPECT_EQ(Round(GTK_DIR_TAB_FORWARD), forward);

        std::vector<int> backward(inputs.rbegin(), inputs.rend());
        EXPECT_EQ(Round(GTK_DIR_TAB_BACKWARD), backward);
    }
}

TEST_F(Accessibility, EveryInputHasASpokenNameInEveryRowState)
{
    const std::map<int, std::string> names = {
        {ID_MONTH, "Observation Date"},
        {ID_YEAR, "Observation Year"},
        {ID_INSTRUMENT, "Instrument"},
        {ID_MASK, "Mask"},
        {ID_DEWAR_OFFSET, "Dewar Offset File"},
        {ID_CAMERA, "Camera"},
        {ID_MODE, "Mode"},
        {ID_NOD_SHUFFLE, "N&S"},
        {ID_GRATING_ORDER, "Grating Order"},
        {ID_GRATING_ANGLE, "Grating Angle"},
        {ID_MISALIGNMENT, "Disperser Misalignment"},
    };
    for (const RowState& state : rowStates)
    {
        SCOPED_TRACE(state.name);
        Enter(state);
        // Every input the table puts there; those named here by the names
        // given, any other by the table's.
        for (int id : TableInputs(state))
        {
            const auto given = names.find(id);
            const std::string expected =
                id == ID_DISPERSER ? (state.name == std::string("ORVEX long spectroscopic") ? "Grating" : "Grism")
                : given != names.end() ? given->second
                                       : wxString(FormInputs[InputOfId(id)].name).utf8_string();
            EXPECT_FALSE(expected.empty()) << id;
            const std::vector<GtkWidget*> widgets = FocusableWidgets(Control(id));
            // One Tab stop each: a drop-down's entry, not also its button.
            EXPECT_EQ(widgets.size(), 1u) << id;
            for (GtkWidget* widget : widgets)
                EXPECT_EQ(AccessibleName(widget), expected) << G_OBJECT_TYPE_NAME(widget);
            EXPECT_EQ(AccessibleName(Control(id)->GetHandle()), expected) << id;
        }
        if (Control(ID_NOD_SHUFFLE))
        {
            EXPECT_EQ(AccessibleDescription(Control(ID_NOD_SHUFFLE)->GetHandle()),
                      "Nod and shuffle");
        }
    }
}

// Orca speaks a description again whenever it is set: N&S's is set once,
// however often the focus comes and goes.
TEST_F(Accessibility, NodAndShuffleIsDescribedOnce)
{
    Enter(rowStates[2]);
    AtkObject* box = gtk_widget_get_accessible(Control(ID_NOD_SHUFFLE)->GetHandle());
    ASSERT_EQ(AccessibleDescription(Control(ID_NOD_SHUFFLE)->GetHandle()), "Nod and shuffle");
    int described = 0;
    const gulong handler = g_signal_connect_swapped(
        box, "property-change::accessible-description",
        G_CALLBACK(+[](int* count) { ++*count; }), &described);
    // The focus comes and goes as GTK moves it; each time the accessible
    // object is asked for, as a screen reader's bridge asks for it.
    for (int i = 0; i < 3; ++i)
    {
        gtk_widget_grab_focus(Control(ID_NOD_SHUFFLE)->GetHandle());
        YieldUntil([this] { return Focused() == ID_NOD_SHUFFLE; }, "the focus");
        ASSERT_EQ(Focused(), ID_NOD_SHUFFLE);
        gtk_widget_get_accessible(Control(ID_NOD_SHUFFLE)->GetHandle());
        gtk_widget_grab_focus(EntryOf(Control(ID_GRATING_ORDER)));
        ASSERT_TRUE(YieldUntil([this] { return Focused() == ID_GRATING_ORDER; }, "the focus to leave"));
    }
    g_signal_handler_disconnect(box, handler);
    EXPECT_EQ(described, 0);
    EXPECT_EQ(AccessibleDescription(Control(ID_NOD_SHUFFLE)->GetHandle()), "Nod and shuffle");
}

// Under a dark theme a label drawn in a colour of its own would vanish.
TEST_F(Accessibility, TheCameraLabelTakesTheThemesColourLikeEveryLabel)
{
    GtkSettings* settings = gtk_settings_get_default();
    for (const bool dark : {false, true})
    {
        SCOPED_TRACE(dark ? "dark" : "light");
        g_object_set(settings, "gtk-theme-name", "Adwaita", "gtk-application-prefer-dark-theme",
                     gboolean(dark), NULL);
        Enter(rowStates[2]);
        GdkRGBA camera = {}, other = {};
        int labels = 0;
        for (wxWindow* child : frame->FormArea()->GetChildren())
        {
            if (!dynamic_cast<wxStaticText*>(child))
                continue;
            GdkRGBA colour;
            gtk_style_context_get_color(gtk_widget_get_style_context(child->GetHandle()),
                                        GTK_STATE_FLAG_NORMAL, &colour);
            if (dynamic_cast<wxStaticText*>(child)->GetLabelText() == "Camera")
                camera = colour;
            else if (labels++ == 0)
                other = colour;
            else
                EXPECT_TRUE(gdk_rgba_equal(&colour, &other)) << child->GetLabel().utf8_str().data();
        }
        ASSERT_GT(labels, 5);
        EXPECT_TRUE(gdk_rgba_equal(&camera, &other));
        // Light text on a dark theme, dark text on the light one.
        const double lightness = (camera.red + camera.green + camera.blue) / 3;
        EXPECT_EQ(lightness > 0.5, dark) << lightness;
    }
    g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, NULL);
}
#endif

#ifdef __WXGTK3__
// A message box reaches a screen reader by its title, not its icon.
TEST_F(Accessibility, DialogsAreNamedByTheirTitle)
{
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                            GTK_BUTTONS_YES_NO, "Save changes?");
    gtk_window_set_title(GTK_WINDOW(box), "Unsaved Changes");
    gtk_widget_show(box);
    EXPECT_TRUE(YieldUntil([box] { return gtk_widget_get_mapped(box) != 0; }, "the box"));
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(box)), "Unsaved Changes");
    gtk_widget_destroy(box);
}
#endif
