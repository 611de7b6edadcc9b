// With the desktop's text larger than the form was drawn for, the whole form
// grows with it; at the design's size nothing moves by a pixel.
#include "gui_support.h"

#ifdef __WXGTK3__
#include "app/my_frame.h"
#include "form/form_controls.h"
#include "form/form_inputs.h"
#include "gtk_probe.h"

#include <wx/stattext.h>

#include <cmath>
#include <map>

namespace
{
class LargeText : public FrameTest
{
protected:
    void TearDown() override
    {
        FrameTest::TearDown();
        UseTextResolution(96);
    }

    void ShowWholeFormAt(double dpi)
    {
        FrameTest::TearDown();
        UseTextResolution(dpi);
        FrameTest::SetUp();
        Pick(ID_INSTRUMENT, "ORVEX");
        Pick(ID_CAMERA, "LONG f/4");
        Pick(ID_MODE, "SPECTROSCOPIC");
        // Controls just made are laid out at idle time.
        for (int i = 0; i < 200 && (i < 5 || !AllLaidOut()); ++i)
        {
            wxYield();
            wxMilliSleep(2);
        }
    }

    bool AllLaidOut() const
    {
        for (wxWindow* child : frame->GetChildren())
            if (gtk_widget_get_allocated_width(child->GetHandle()) <= 1)
                return false;
        return true;
    }

    // The labels by their text, with the width their text needs.
    std::map<wxString, std::pair<wxStaticText*, int>> Labels() const
    {
        std::map<wxString, std::pair<wxStaticText*, int>> labels;
        for (wxWindow* child : frame->GetChildren())
            if (wxStaticText* label = dynamic_cast<wxStaticText*>(child))
            {
                int width = 0, height = 0;
                pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(label->GetHandle())),
                                            &width, &height);
                labels[label->GetLabelText()] = {label, width};
            }
        return labels;
    }
};

int Grown(int pixels, double factor)
{
    return pixels < 0 ? pixels : int(std::lround(pixels * factor));
}
} // namespace

TEST_F(LargeText, EveryPlaceGrowsByTheTextFactorAndNothingOverlaps)
{
    std::map<wxString, int> widthAtDesignSize;
    for (const double dpi : {96.0, 120.0})
    {
        SCOPED_TRACE(dpi);
        ShowWholeFormAt(dpi);
        const double factor = dpi / 96;
        EXPECT_EQ(FormScale, factor);
        EXPECT_EQ(frame->GetSize(), wxSize(Grown(430, factor), Grown(600, factor)));

        const auto labels = Labels();
        for (int i = 0; i < FormInputCount; ++i)
        {
            const FormInputInfo& info = FormInputs[i];
            SCOPED_TRACE(info.spokenName);
            wxWindow* control = Control(info.id);
            ASSERT_TRUE(control);
            const wxRect input(control->GetPosition(), control->GetSize());
            EXPECT_EQ(input.GetPosition(),
                      wxPoint(Grown(info.place.x, factor), Grown(info.place.y, factor)));
            if (info.place.width > 0)
            {
                EXPECT_EQ(input.GetSize(),
                          wxSize(Grown(info.place.width, factor), Grown(info.place.height, factor)));
            }
            if (!info.label)
                continue;
            const wxString text = InputLabel(FormInput(i), ObservationSettings);
            ASSERT_EQ(labels.count(text), 1u) << text;
            wxStaticText* label = labels.at(text).first;
            const int textWidth = labels.at(text).second;
            // Rounded down across, so that text that grows a little faster
            // than the form stays clear.
            EXPECT_EQ(label->GetPosition(), wxPoint(int(std::floor(info.labelPlace.x * factor)),
                                                    Grown(info.labelPlace.y, factor)));
            // The whole text is shown, and the label ends before its input
            // begins.
            const int labelWidth = gtk_widget_get_allocated_width(label->GetHandle());
            EXPECT_LE(textWidth, labelWidth);
            EXPECT_LE(label->GetPosition().x + labelWidth, input.GetLeft());
            if (dpi == 96)
                widthAtDesignSize[text] = textWidth;
            else
                EXPECT_GT(textWidth, widthAtDesignSize[text]) << "the text did not grow";
        }
    }
}
#endif
