// The form in each language of po/LINGUAS: read in that language, laid out so
// that every label and value shows whole beside its input, with access keys of
// its own, and saving the very bytes the English form saves.
#include "gui_support.h"

#include "app/my_frame.h"
#include "core/translations.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
std::vector<std::string> ListedLanguages()
{
    std::vector<std::string> languages;
    std::ifstream list(ZELVANE_SOURCE_DIR "/po/LINGUAS");
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#')
            languages.push_back(line);
    return languages;
}

// A few words each language must show, as its catalogue has them.
struct Words
{
    const char* fileMenu;
    const char* march;
    const char* maskLabel;
};
const std::map<std::string, Words> expectedWords = {
    {"de", {"&Datei", "März", "&Maske"}},
    {"es", {"&Archivo", "marzo", "&Máscara"}},
    {"fr", {"&Fichier", "mars", "&Masque"}},
    {"ja", {"ファイル(&F)", "3月", "マスク(&K)"}},
    {"zh_CN", {"文件(&F)", "三月", "掩模(&K)"}},
};

// The letter after a lone "&", lower case; 0 when there is none.
wxUniChar AccessKey(const wxString& marked)
{
    for (size_t i = 0; i + 1 < marked.length(); ++i)
    {
        if (marked[i] != '&')
            continue;
        if (marked[i + 1] != '&')
            return wxTolower(marked[i + 1]);
        ++i;
    }
    return 0;
}

class Languages : public FrameTest, public ::testing::WithParamInterface<std::string>
{
protected:
    void SetUp() override
    {
        // The catalogues this build made, unless the run names others.
        setenv("ZELVANE_LOCALEDIR", ZELVANE_BUILD_LOCALEDIR, 0);
        ASSERT_EQ(UseLanguage(GetParam(), true), wxString(GetParam()));
        FrameTest::SetUp();
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        UseLanguage(wxString(), false);
    }

    // Every shown label and input of the form: none overlaps another, every
    // label is as large as its text, and the window holds them all.
    void ExpectLaidOut(const char* state)
    {
        SCOPED_TRACE(state);
        wxYield();
        std::vector<wxWindow*> shown;
        for (wxWindow* child : frame->FormArea()->GetChildren())
            if (child->IsShown())
                shown.push_back(child);
        ASSERT_GE(shown.size(), 10u);
        const int width = frame->FormArea()->GetClientSize().x;
        for (size_t i = 0; i < shown.size(); ++i)
        {
            const wxRect a = shown[i]->GetRect();
            const std::string name = shown[i]->GetLabel().utf8_str().data();
            EXPECT_LE(a.GetRight(), width) << name << " runs out of the window";
            if (wxStaticText* label = dynamic_cast<wxStaticText*>(shown[i]))
            {
                EXPECT_GE(a.width, label->GetBestSize().x) << name << " is cut";
                EXPECT_GE(a.height, label->GetBestSize().y) << name << " is cut";
            }
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(a.Intersects(shown[j]->GetRect()))
                    << name << " runs into " << shown[j]->GetLabel().utf8_str().data();
        }
    }

    // The labels' keys and the menus' are each used once.
    void ExpectUniqueAccessKeys()
    {
        std::vector<wxString> marked;
        for (wxWindow* child : frame->FormArea()->GetChildren())
            if (wxStaticText* label = dynamic_cast<wxStaticText*>(child))
                marked.push_back(label->GetLabel());
        wxMenuBar* bar = frame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            marked.push_back(bar->GetMenuLabel(i));
        std::set<wxUniChar> keys;
        for (const wxString& text : marked)
        {
            const wxUniChar key = AccessKey(text);
            EXPECT_NE(key, wxUniChar(0)) << text.utf8_str().data() << " has no access key";
            EXPECT_TRUE(keys.insert(key).second)
                << text.utf8_str().data() << " takes a key already taken";
        }
    }

    // Whether a font here has every glyph of the text: without one, the
    // form's measures say nothing of how it reads.
    bool GlyphsShown(const wxString& text)
    {
#ifdef __WXGTK3__
        PangoLayout* layout = gtk_widget_create_pango_layout(frame->GetHandle(), text.utf8_str());
        const int unknown = pango_layout_get_unknown_glyphs_count(layout);
        g_object_unref(layout);
        return unknown == 0;
#else
        (void)text;
        return true;
#endif
    }

#ifdef __WXGTK3__
    // The month's text fits in the drop-down's entry, as the other values do.
    void ExpectMonthsWhole()
    {
        wxComboBox* box = dynamic_cast<wxComboBox*>(Control(ID_MONTH));
        ASSERT_TRUE(box);
        GtkWidget* entry = gtk_bin_get_child(GTK_BIN(box->GetHandle()));
        ASSERT_TRUE(GTK_IS_ENTRY(entry));
        for (unsigned i = 0; i < box->GetCount(); ++i)
        {
            box->SetSelection(int(i));
            for (int j = 0; j < 3; ++j)
                wxYield();
            GdkRectangle area;
            gtk_entry_get_text_area(GTK_ENTRY(entry), &area);
            int textWidth = 0, textHeight = 0;
            pango_layout_get_pixel_size(gtk_entry_get_layout(GTK_ENTRY(entry)), &textWidth, &textHeight);
            EXPECT_LE(textWidth, area.width) << box->GetString(i).utf8_str().data() << " is cut";
        }
        box->SetSelection(wxNOT_FOUND);
    }
#endif
};
} // namespace

TEST_P(Languages, FormReadsFitsAndSavesTheEnglishBytes)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    const char* const englishTitles[] = {"&File", "&Edit", "&Help"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(bar->GetMenuLabel(i), englishTitles[i]) << "menu " << i << " is still in English";
    const auto words = expectedWords.find(GetParam());
    if (words != expectedWords.end())
    {
        EXPECT_EQ(bar->GetMenuLabel(0), wxString::FromUTF8(words->second.fileMenu));
        EXPECT_EQ(dynamic_cast<wxComboBox*>(Control(ID_MONTH))->GetString(2),
                  wxString::FromUTF8(words->second.march));
        bool maskLabelShown = false;
        for (wxWindow* child : frame->FormArea()->GetChildren())
            maskLabelShown |= child->GetLabel() == wxString::FromUTF8(words->second.maskLabel);
        EXPECT_TRUE(maskLabelShown);
    }
    // A label names its input as the screen reader and the lists do.
    for (int i = 0; i < FormInputCount; ++i)
    {
        if (FormInputs[i].label)
        {
            EXPECT_EQ(InputLabel(FormInput(i), ObservationSettings),
                      InputName(FormInput(i), ObservationSettings));
        }
    }

    // The ORVEX example, its month picked by its name in this language.
    FillOrvexLong();
    EXPECT_EQ(ObservationSettings.month, "March");
    // Only the messages are translated: numbers keep the C library's point.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Measured only with the language's own glyphs (fonts-noto-cjk for
    // Japanese and Chinese, which only the tests need).
    wxString shownWords;
    for (wxWindow* child : frame->FormArea()->GetChildren())
        if (dynamic_cast<wxStaticText*>(child))
            shownWords += child->GetLabel();
    const bool measurable = GlyphsShown(shownWords);
    if (measurable)
        ExpectLaidOut("ORVEX's long camera: a grating");
    ExpectUniqueAccessKeys();
#ifdef __WXGTK3__
    if (measurable)
        ExpectMonthsWhole();
#endif

    TempFolder folder;
    const std::string path = folder / "night.zelset";
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path));
    EXPECT_EQ(ReadWhole(path), OrvexLongFile);

    // Opened again, the month shows in this language and saves as before.
    Pick(ID_CAMERA, "SHORT f/2");
    if (measurable)
        ExpectLaidOut("ORVEX's short camera: a grism");
    wxTEST_DIALOG(Run(wxID_OPEN), wxExpectModal<wxMessageDialog>(wxID_NO), ChooseFile(path));
    EXPECT_EQ(ValueOf(ID_MONTH), wxGetTranslation("March"));
    wxTEST_DIALOG(Run(wxID_SAVEAS), ChooseFile(folder / "again.zelset"));
    EXPECT_EQ(ReadWhole(folder / "again.zelset"), OrvexLongFile);

    // A window made narrower than the form, widened for this language's
    // labels or not, scrolls all of it.
    const wxSize client = frame->GetClientSize();
    frame->SetClientSize(client.x - 5, client.y);
    for (int i = 0; i < 20; ++i)
        wxYield();
    wxScrolledWindow* scrolled = dynamic_cast<wxScrolledWindow*>(frame->FormArea());
    ASSERT_TRUE(scrolled) << "a window narrower than the form does not scroll";
    int right = 0;
    for (wxWindow* child : scrolled->GetChildren())
        if (child->IsShown())
            right = std::max(right, child->GetRect().GetRight());
    EXPECT_GT(scrolled->GetVirtualSize().x, right) << "the form's right part cannot be scrolled to";
    if (!measurable)
        GTEST_SKIP() << "no font here has " << GetParam()
                     << "'s glyphs (fonts-noto-cjk), so the form's layout was not measured";
}

INSTANTIATE_TEST_SUITE_P(Catalogues, Languages, ::testing::ValuesIn(ListedLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
