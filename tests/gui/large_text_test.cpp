// With the desktop's text larger than the form was drawn for, the whole form
// grows with it; at the design's size nothing moves by a pixel.
#include "gui_support.h"

#ifdef __WXGTK3__
#include "app/my_frame.h"
#include "form/form_controls.h"
#include "form/form_inputs.h"
#include "gtk_probe.h"

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <algorithm>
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
        EXPECT_TRUE(YieldUntil([this] { return AllLaidOut(); }, "the form's layout"));
    }

    bool AllLaidOut() const
    {
        for (wxWindow* child : frame->FormArea()->GetChildren())
            if (gtk_widget_get_allocated_width(child->GetHandle()) <= 1)
                return false;
        return true;
    }

    // The labels by their text, with the width their text needs.
    std::map<wxString, std::pair<wxStaticText*, int>> Labels() const
    {
        std::map<wxString, std::pair<wxStaticText*, int>> labels;
        for (wxWindow* child : frame->FormArea()->GetChildren())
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
    for (const double dpi : {96.0, 120.0, 144.0, 192.0})
    {
        SCOPED_TRACE(dpi);
        ShowWholeFormAt(dpi);
        const double factor = dpi / 96;
        EXPECT_EQ(FormScale, factor);
        // Never larger than the screen's work area.
        const wxRect work = wxDisplay(0u).GetClientArea();
        EXPECT_EQ(frame->GetSize(), wxSize(std::min(Grown(430, factor), work.width),
                                           std::min(Grown(600, factor), work.height)));

        const auto labels = Labels();
        for (int i = 0; i < FormInputCount; ++i)
        {
            const FormInputInfo& info = FormInputs[i];
            SCOPED_TRACE(info.name);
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
            // than the form stays clear; at the design's size where the
            // design puts it, and with larger text centred on its input.
            EXPECT_EQ(label->GetPosition().x, int(std::floor(info.labelPlace.x * factor)));
            if (dpi == 96)
            {
                EXPECT_EQ(label->GetPosition().y, info.labelPlace.y);
            }
            else if (info.place.height > 0)
            {
                const int labelCentre = label->GetPosition().y + label->GetSize().y / 2;
                EXPECT_NEAR(labelCentre, input.GetTop() + input.GetHeight() / 2, 1);
            }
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

// The check box grows with the text.
TEST_F(LargeText, TheCheckBoxGrowsWithTheText)
{
    int sizes[2] = {0, 0};
    int i = 0;
    for (const double dpi : {96.0, 192.0})
    {
        ShowWholeFormAt(dpi);
        Pick(ID_MODE, "SPECTROSCOPIC");
        ASSERT_TRUE(YieldUntil([this] { return AllLaidOut(); }, "the form's layout"));
        sizes[i++] = Control(ID_NOD_SHUFFLE)->GetBestSize().y;
    }
    EXPECT_GE(sizes[1], sizes[0] * 3 / 2) << sizes[0] << " then " << sizes[1];
}

// A window smaller than the form scrolls it, the status bar in view, and
// the field the focus moves to is scrolled into view.
TEST_F(LargeText, ASmallWindowScrollsTheFormToTheFocus)
{
    ShowWholeFormAt(96);
    Pick(ID_DISPERSER, "600 Line");
    frame->SetClientSize(430, 220);
    EXPECT_TRUE(YieldUntil([this] {
        return dynamic_cast<wxScrolledWindow*>(frame->FormArea()) &&
               frame->FormArea()->GetSize().y <= frame->GetClientSize().y;
    }, "the form's area to scroll within the window"));
    wxScrolledWindow* form = dynamic_cast<wxScrolledWindow*>(frame->FormArea());
    ASSERT_TRUE(form);
    EXPECT_LE(form->GetSize().y, frame->GetClientSize().y) << "the status bar stays in view";
    EXPECT_TRUE(frame->GetStatusBar()->IsShown());
    wxWindow* last = Control(ID_MISALIGNMENT);
    last->SetFocus();
    YieldUntil([last] { return wxWindow::FindFocus() == last; }, "the focus");
    // What GTK sends when the focus arrives in a window that has it (this
    // one, on an X server without a window manager, may not).
    wxChildFocusEvent arrived(last);
    last->ProcessWindowEvent(arrived);
    EXPECT_TRUE(YieldUntil([form, last] {
        int x = 0, y = 0;
        form->GetViewStart(&x, &y);
        return y > 0 && wxRect(wxPoint(0, 0), form->GetClientSize()).Contains(wxRect(last->GetPosition(), last->GetSize()));
    }, "the form to scroll to the focus"));
    int x = 0, y = 0;
    form->GetViewStart(&x, &y);
    EXPECT_GT(y, 0) << "not scrolled";
    const wxRect shown(wxPoint(0, 0), form->GetClientSize());
    EXPECT_TRUE(shown.Contains(wxRect(last->GetPosition(), last->GetSize()))) << "not in view";
}
#endif
