// At the form's fixed sizes every value must still be shown whole, so that a
// loaded set-up can be checked by eye. Measured through GTK: the text's pixel
// width against the room the entry gives it.
#include "gui_support.h"

#ifdef __WXGTK3__
#include "app/my_frame.h"
#include "form/catalogues.h"
#include "form/form_controls.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "gtk_probe.h"

namespace
{
// At the design's text size and with the desktop's text 25 % larger.
class LegibleValues : public FrameTest, public ::testing::WithParamInterface<double>
{
protected:
    void SetUp() override
    {
        UseTextResolution(GetParam());
        FrameTest::SetUp();
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        UseTextResolution(96);
    }

    // How much of the text does not fit into the entry, in pixels (0: whole).
    int Overflow(wxWindow* control, const wxString& text)
    {
        if (wxComboBox* box = dynamic_cast<wxComboBox*>(control))
            box->SetValue(text);
        else
            dynamic_cast<wxTextCtrl*>(control)->SetValue(text);
        GtkWidget* widget = control->GetHandle();
        // A control just created is laid out at the next idle time.
        EXPECT_TRUE(YieldUntil([widget] { return gtk_widget_get_allocated_width(widget) > 1; }, "the control's place"));
        GtkWidget* entry = GTK_IS_ENTRY(widget) ? widget : gtk_bin_get_child(GTK_BIN(widget));
        EXPECT_TRUE(GTK_IS_ENTRY(entry));
        // The control itself keeps the form's size.
        EXPECT_EQ(gtk_widget_get_allocated_width(widget), control->GetSize().x);
        GdkRectangle area;
        gtk_entry_get_text_area(GTK_ENTRY(entry), &area);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(gtk_entry_get_layout(GTK_ENTRY(entry)), &width, &height);
        return std::max(0, width - area.width);
    }

    void ExpectWhole(int id, const std::vector<wxString>& values)
    {
        wxWindow* control = Control(id);
        ASSERT_TRUE(control) << id;
        for (const wxString& value : values)
            EXPECT_EQ(Overflow(control, value), 0)
                << "\"" << value.utf8_str().data() << "\" is cut in control " << id;
    }
};

std::vector<wxString> All(const ChoiceList& list)
{
    return std::vector<wxString>(list.entries, list.entries + list.count);
}
} // namespace

TEST_P(LegibleValues, EveryChoiceAndTypicalTypedValueShowsWhole)
{
    EXPECT_EQ(FormScale, GetParam() / 96);
    Pick(ID_INSTRUMENT, "ORVEX");
    Pick(ID_CAMERA, "LONG f/4");
    Pick(ID_MODE, "SPECTROSCOPIC");
    ExpectWhole(ID_MONTH, All(MonthNames));
    std::vector<wxString> years = All(YearChoices);
    years.push_back("2026");
    ExpectWhole(ID_YEAR, years);
    ExpectWhole(ID_INSTRUMENT, All(InstrumentChoices));
    ExpectWhole(ID_MODE, All(ModeChoices));
    ExpectWhole(ID_CAMERA, All(CameraChoices("ORVEX")));
    ExpectWhole(ID_DISPERSER, All(DisperserChoices("ORVEX", "LONG f/4")));
    ExpectWhole(ID_MASK, {"testmask", "deep field", "offsets.txt"});
    ExpectWhole(ID_DEWAR_OFFSET, {"offsets.txt"});
    ExpectWhole(ID_GRATING_ORDER, {"1", "12"});
    ExpectWhole(ID_GRATING_ANGLE, {"12.5", "123.456"});
    ExpectWhole(ID_MISALIGNMENT, {"0.0", "0.5", "-1.25"});

    for (const InstrumentInfo& instrument : Instruments)
    {
        Pick(ID_INSTRUMENT, instrument.label);
        Pick(ID_MODE, "SPECTROSCOPIC");
        ExpectWhole(ID_DISPERSER, All(DisperserChoices(instrument.label, "")));
    }
}

TEST_P(LegibleValues, OtherWindowsKeepTheThemesLook)
{
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other");
    wxTextCtrl* field = new wxTextCtrl(other, wxID_ANY, "123.456");
    other->Show();
    EXPECT_TRUE(YieldUntil([field] { return gtk_widget_get_allocated_width(field->GetHandle()) > 1; },
                           "the other window's field"));
    PangoLayout* ours = gtk_entry_get_layout(GTK_ENTRY(Control(ID_MASK)->GetHandle()));
    PangoLayout* theirs = gtk_entry_get_layout(GTK_ENTRY(field->GetHandle()));
    EXPECT_LT(pango_font_description_get_size(
                  pango_context_get_font_description(pango_layout_get_context(ours))),
              pango_font_description_get_size(
                  pango_context_get_font_description(pango_layout_get_context(theirs))));
    other->Destroy();
    EXPECT_TRUE(Gone(other));
}
INSTANTIATE_TEST_SUITE_P(TextSizes, LegibleValues, ::testing::Values(96.0, 120.0));
#endif
