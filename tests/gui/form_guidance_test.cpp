// The form says what is wrong and where: a refused save names and marks the
// missing values, and numbers are checked as they are typed.
#include "gui_support.h"

#ifdef __WXGTK3__
#include "app/compact_controls.h"
#include "app/my_frame.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"
#include "gtk_probe.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>


namespace
{
const char* const Refusal = "You must enter values for all parameters";

class FormGuidance : public FrameTest
{
protected:
    // Save As, expecting the refusal with this list before any chooser.
    void ExpectRefused(const std::string& missing)
    {
        wxTEST_DIALOG(Run(wxID_SAVEAS),
                      ExpectMessage(Refusal, "Error", wxICON_EXCLAMATION, missing));
        EXPECT_TRUE(folder.Entries().empty());
    }

    std::vector<int> Marked() const
    {
        std::vector<int> marked;
        for (int id : InputIds())
            if (ShowsError(Control(id)))
                marked.push_back(id);
        return marked;
    }

    wxString ToolTip(int id) const { return Control(id)->GetToolTipText(); }

    TempFolder folder;
};
} // namespace

TEST_F(FormGuidance, ARefusedSaveNamesAndMarksWhatIsMissingInEveryRowState)
{
    // A step picks an entry, or types text when typed is set; the id 0
    // fills the whole ORVEX long-camera set-up.
    struct Step
    {
        int id;
        const char* text;
        bool typed;
    };
    const Step fill = {0, "", false};
    const struct
    {
        const char* why;
        std::vector<Step> steps;
        std::string missing;
        std::vector<int> marked; // in identifier order
    } cases[] = {
        {"an empty form", {},
         MissingSaid(ObservationRecord(), {"Observation Date", "Observation Year", "Instrument", "Mask",
                                           "Dewar Offset File", "Mode"}),
         MissingIds(ObservationRecord())},
        {"ORVEX spectroscopic without camera: a grism",
         {fill, {ID_INSTRUMENT, "ORVEX", false}, {ID_MODE, "SPECTROSCOPIC", false},
          {ID_GRATING_ORDER, "2", true}},
         "Missing: Camera, Grism, Disperser Misalignment",
         {ID_CAMERA, ID_DISPERSER, ID_MISALIGNMENT}},
        {"the long camera's angle left empty", {fill, {ID_GRATING_ANGLE, "", true}},
         "Missing: Grating Angle", {ID_GRATING_ANGLE}},
        {"the long camera's grating",
         {fill, {ID_CAMERA, "LONG f/4", false}, {ID_GRATING_ORDER, "1", true},
          {ID_MISALIGNMENT, "0.5", true}, {ID_GRATING_ANGLE, "10", true}, {ID_MASK, "", true}},
         "Missing: Mask, Grating", {ID_MASK, ID_DISPERSER}},
        {"TALM3 direct: nothing but the mode", {fill, {ID_INSTRUMENT, "TALM3", false}},
         "Missing: Mode", {ID_MODE}},
        {"a typed year still counts", {fill, {ID_YEAR, "", true}},
         "Missing: Observation Year", {ID_YEAR}},
    };
    // The empty form's marks, from the table, hold at least these.
    const std::vector<int> emptyMarked = cases[0].marked;
    for (int id : {ID_MASK, ID_MONTH, ID_YEAR, ID_INSTRUMENT, ID_DEWAR_OFFSET, ID_MODE})
        EXPECT_TRUE(std::find(emptyMarked.begin(), emptyMarked.end(), id) != emptyMarked.end()) << id;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        TearDown();
        SetUp();
        for (const Step& step : c.steps)
        {
            if (step.id == 0)
                FillOrvexLong();
            else if (step.typed)
                Type(step.id, step.text);
            else
                Pick(step.id, step.text);
        }
        EXPECT_TRUE(Marked().empty()) << "marked before any save";
        ExpectRefused(c.missing);
        EXPECT_EQ(Marked(), c.marked);
    }
}

TEST_F(FormGuidance, AMarkStaysUntilItsValueArrivesOrItsRowGoes)
{
    FillOrvexLong();
    Type(ID_MASK, "");
    Type(ID_GRATING_ORDER, "");
    Type(ID_GRATING_ANGLE, "");
    ExpectRefused("Missing: Mask, Grating Order, Grating Angle");
    EXPECT_EQ(Marked(), (std::vector<int>{ID_MASK, ID_GRATING_ORDER, ID_GRATING_ANGLE}));

    Type(ID_MASK, "d");
    EXPECT_EQ(Marked(), (std::vector<int>{ID_GRATING_ORDER, ID_GRATING_ANGLE}));
    // Emptied again, it is not marked until the next refused save.
    Type(ID_MASK, "");
    EXPECT_EQ(Marked(), (std::vector<int>{ID_GRATING_ORDER, ID_GRATING_ANGLE}));

    // The short camera rebuilds the rows: the angle's row goes, the new order
    // field starts clean.
    Pick(ID_CAMERA, "SHORT f/2");
    EXPECT_TRUE(Marked().empty());
    EXPECT_FALSE(Control(ID_GRATING_ANGLE));
    ExpectRefused("Missing: Mask, Grism, Grating Order, Disperser Misalignment");
    Pick(ID_DISPERSER, "300 line");
    EXPECT_EQ(Marked(), (std::vector<int>{ID_MASK, ID_GRATING_ORDER, ID_MISALIGNMENT}));
    Pick(ID_MODE, "DIRECT");
    EXPECT_EQ(Marked(), (std::vector<int>{ID_MASK}));
}

// A stored file with an empty angle opens as it is; only its Save asks.
TEST_F(FormGuidance, AnEmptyAngleOpensButIsMissingForSave)
{
    const std::string path = folder / "old.zelset";
    WriteWhole(path, With(OrvexLongFile, "GR_ANGLE", ""));
    wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(path));
    EXPECT_EQ(ObservationSettings.camera, "LONG f/4");
    ASSERT_TRUE(Control(ID_GRATING_ANGLE));
    EXPECT_TRUE(Marked().empty());
    wxTEST_DIALOG(Run(wxID_SAVE),
                  ExpectMessage(Refusal, "Error", wxICON_EXCLAMATION, "Missing: Grating Angle"));
    EXPECT_EQ(Marked(), std::vector<int>{ID_GRATING_ANGLE});
    Type(ID_GRATING_ANGLE, "12.5");
    Run(wxID_SAVE);
    EXPECT_NE(ReadWhole(path).find("GR_ANGLE              12.5\n"), std::string::npos);
    EXPECT_TRUE(Marked().empty());
}

TEST_F(FormGuidance, NumbersAreCheckedAsTheyAreTyped)
{
    FillOrvexLong();
    const struct
    {
        int id;
        const char* text;
        bool wellFormed;
    } cases[] = {
        {ID_GRATING_ORDER, "1", true},         {ID_GRATING_ORDER, "12", true},
        {ID_GRATING_ORDER, "-1", true},        {ID_GRATING_ORDER, "1O", false},
        {ID_GRATING_ORDER, "1.5", false},      {ID_GRATING_ORDER, " 1", false},
        {ID_GRATING_ANGLE, "12.5", true},      {ID_GRATING_ANGLE, "-0.5", true},
        {ID_GRATING_ANGLE, "+12", true},       {ID_GRATING_ANGLE, ".5", true},
        {ID_GRATING_ANGLE, "12,5", false},     {ID_GRATING_ANGLE, "1.2.3", false},
        {ID_GRATING_ANGLE, "-", false},        {ID_GRATING_ANGLE, "blank", false},
        {ID_MISALIGNMENT, "0.0", true},        {ID_MISALIGNMENT, "abc", false},
        {ID_MISALIGNMENT, "1e3", false},       {ID_MISALIGNMENT, "", true},
        {ID_YEAR, "14", false},                {ID_YEAR, "20145", false},
        {ID_YEAR, "2O14", false},              {ID_YEAR, "2014", true},
    };
    for (const auto& c : cases)
    {
        Type(c.id, c.text);
        EXPECT_EQ(ShowsError(Control(c.id)), !c.wellFormed) << c.id << " " << c.text;
        EXPECT_EQ(ToolTip(c.id).empty(), c.wellFormed) << c.id << " " << c.text;
    }
    Type(ID_GRATING_ORDER, "1O");
    EXPECT_EQ(ToolTip(ID_GRATING_ORDER), "Grating Order takes a whole number, such as 1");
    Type(ID_GRATING_ANGLE, "12,5");
    EXPECT_EQ(ToolTip(ID_GRATING_ANGLE),
              "Grating Angle takes a decimal number with a point, such as 12.5");
    Type(ID_YEAR, "14");
    EXPECT_EQ(ToolTip(ID_YEAR), "Observation Year takes four digits, such as 2014");
    Type(ID_YEAR, "2014");
    Type(ID_MISALIGNMENT, "0.0");

    // Not a reason to refuse: files that hold such text stay savable as they are.
    const std::string path = folder / "typed.zelset";
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path));
    const std::string text = ReadWhole(path);
    EXPECT_NE(text.find("GR_ORDER              1O\n"), std::string::npos) << text;
    EXPECT_NE(text.find("GR_ANGLE              12,5\n"), std::string::npos) << text;

    // Read back, the marks come with the values.
    TearDown();
    SetUp();
    wxTEST_DIALOG(frame->ProcessCommand(wxID_OPEN), ChooseFile(path));
    EXPECT_EQ(Marked(), (std::vector<int>{ID_GRATING_ORDER, ID_GRATING_ANGLE}));
}
#endif

#ifdef __WXGTK3__
// A missing-value mark stands out from its field by at least 3:1 in the
// theme the tests run in (also run in Adwaita:dark and HighContrast).
TEST_F(FormGuidance, TheMarkStandsOutInTheTheme)
{
    ExpectRefused(MissingSaid(ObservationRecord(), {"Observation Date", "Observation Year", "Instrument",
                                                    "Mask", "Dewar Offset File", "Mode"}));
    GtkWidget* entry = Control(ID_MASK)->GetHandle();
    GtkStyleContext* style = gtk_widget_get_style_context(entry);
    ASSERT_TRUE(gtk_style_context_has_class(style, GTK_STYLE_CLASS_ERROR));
    // The border's colour as drawn: the field's left edge, halfway down.
    // Styles are worked out again when the window is next drawn, and the
    // theme eases the border into its new colour over 200 ms: time must
    // pass here, and the colour is read once that is over and the field
    // drawn again.
    const gint64 marked = g_get_monotonic_time();
    YieldUntil(
        [&] {
            gtk_widget_queue_draw(entry);
            return g_get_monotonic_time() - marked > 600 * G_TIME_SPAN_MILLISECOND;
        },
        "the border's easing to end");
    GtkAllocation place;
    gtk_widget_get_allocation(entry, &place);
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(entry), place.x,
                                                 place.y + place.height / 2, 4, 1);
    ASSERT_TRUE(shot);
    GdkRGBA base;
    ASSERT_TRUE(gtk_style_context_lookup_color(style, "theme_base_color", &base));
    // The border is one of the first pixels; the others are the field.
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    const int channels = gdk_pixbuf_get_n_channels(shot);
    GdkRGBA border = {};
    double ratio = 0;
    for (int x = 0; x < 4; ++x)
    {
        const guchar* pixel = pixels + x * channels;
        const MarkRgb drawn{pixel[0] / 255.0, pixel[1] / 255.0, pixel[2] / 255.0};
        const double here = ContrastRatio(drawn, MarkRgb{base.red, base.green, base.blue});
        if (here > ratio)
        {
            ratio = here;
            border = {drawn.red, drawn.green, drawn.blue, 1};
        }
    }
    g_object_unref(shot);
    EXPECT_GE(ratio, 3.0) << "border " << border.red << "," << border.green << "," << border.blue;
    GdkRGBA error;
    if (gtk_style_context_lookup_color(style, "error_color", &error) && error.red > error.green)
    {
        EXPECT_GT(border.red, border.green) << "the theme's own error colour, lightened or darkened";
    }
    // The text of a field in error (a value that is not valid) is read as
    // well as the mark is seen.
    GdkRGBA text;
    gtk_style_context_get_color(style, gtk_style_context_get_state(style), &text);
    EXPECT_GE(ContrastRatio(MarkRgb{text.red, text.green, text.blue}, MarkRgb{base.red, base.green, base.blue}),
              4.5)
        << "text " << text.red << "," << text.green << "," << text.blue;
}
#endif

// The mark's colour keeps 3:1 on any background, and stays the theme's
// where that already does.
TEST(MarkColour, ReachesThreeToOne)
{
    const MarkRgb red{0.8, 0.0, 0.0};
    for (const MarkRgb& background : {MarkRgb{1, 1, 1}, MarkRgb{45 / 255.0, 45 / 255.0, 45 / 255.0},
                                      MarkRgb{0, 0, 0}, MarkRgb{0.5, 0.5, 0.5}})
        EXPECT_GE(ContrastRatio(MarkColour(red, background), background), 4.5);
    const MarkRgb kept = MarkColour(red, MarkRgb{1, 1, 1}); // 5.9:1 already
    EXPECT_EQ(kept.red, red.red);
    EXPECT_EQ(kept.green, red.green);
}
