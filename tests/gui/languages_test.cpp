// The form in each language of po/LINGUAS: read in that language, laid out so
// that every label and value shows whole beside its input, with access keys of
// its own, and saving the very bytes the English form saves.
#include "gui_support.h"

#include "app/compare_window.h"
#include "app/disk_change_bar.h"
#include "app/my_frame.h"
#include "app/whole_words.h"
#include "deffile/definition_format.h"
#include "core/texts.h"
#include "core/translations.h"
#include "form/catalogues.h"
#include "form/form_controls.h"
#include "support/examples.h"
#include "support/temp_folder.h"

#include <wx/combobox.h>
#include <wx/dataview.h>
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

// The quotation marks each language puts a file's name in.
const std::map<std::string, std::pair<const char*, const char*>> quotationMarks = {
    {"de", {"\u201e", "\u201c"}},   {"es", {"\u00ab", "\u00bb"}},
    {"fr", {"\u00ab\u202f", "\u202f\u00bb"}}, {"ja", {"\u300c", "\u300d"}},
    {"zh_CN", {"\u201c", "\u201d"}},
};

// Keeps the text of the box it answers.
class KeepMessage : public wxExpectModalBase<wxMessageDialog, KeepMessage>
{
public:
    KeepMessage(int answer, wxString* message, wxString* extended = nullptr)
        : answer_(answer), message_(message), extended_(extended)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *message_ = dialog->GetMessage();
        if (extended_)
            *extended_ = dialog->GetExtendedMessage();
        return answer_;
    }

private:
    int answer_;
    wxString* message_;
    wxString* extended_;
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
#ifdef __WXGTK3__
        EXPECT_TRUE(YieldUntil([this] {
            for (wxWindow* child : frame->FormArea()->GetChildren())
                if (child->IsShown() && gtk_widget_get_allocated_width(child->GetHandle()) <= 1)
                    return false;
            return true;
        }, "the form's layout"));
#else
        wxYield();
#endif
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

    // Within each menu, and in the File menu's submenus as they open, an
    // item's access key is its own; the File menu's new items all have one.
    void ExpectUniqueMenuKeys()
    {
        wxMenuEvent open(wxEVT_MENU_OPEN, 0, frame->FileMenu());
        open.SetEventObject(frame);
        frame->ProcessWindowEvent(open);
        wxMenuBar* bar = frame->GetMenuBar();
        std::vector<wxMenu*> menus = {frame->TemplateMenu(), frame->RecentMenu()};
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            menus.push_back(bar->GetMenu(i));
        for (wxMenu* menu : menus)
        {
            std::set<wxUniChar> keys;
            for (const wxMenuItem* item : menu->GetMenuItems())
            {
                const wxString label = item->GetItemLabel().BeforeFirst('\t');
                const wxUniChar key = AccessKey(label);
                const int id = item->GetId();
                if (id == wxID_NEW || id == ID_TEMPLATE_MENU || id == ID_RECENT_MENU || id == ID_SAVE_AS_TEMPLATE ||
                    id == ID_COMPARE_WITH ||
                    id == ID_CLEAR_RECENT)
                {
                    EXPECT_NE(key, wxUniChar(0)) << label.utf8_str().data() << " has no access key";
                }
                if (key != wxUniChar(0))
                {
                    EXPECT_TRUE(keys.insert(key).second)
                        << label.utf8_str().data() << " takes a key already taken in its menu";
                }
            }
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
            EXPECT_TRUE(YieldUntil([&] { return wxString::FromUTF8(gtk_entry_get_text(GTK_ENTRY(entry))) == box->GetString(i); },
                                   "the month in the entry"));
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
    ExpectUniqueMenuKeys();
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
    YieldUntil([this] {
        return dynamic_cast<wxScrolledWindow*>(frame->FormArea()) != nullptr;
    }, "the form's area to scroll");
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

// A refused save lists what is missing as the language lists names, and the
// question at closing names the shown file in the language's own quotation
// marks.
TEST_P(Languages, TheBoxesListAndQuoteAsTheLanguageDoes)
{
    wxString refusal, missing;
    wxTEST_DIALOG(Run(wxID_SAVE), KeepMessage(wxID_OK, &refusal, &missing));
    const wxString between = GetParam() == "ja" || GetParam() == "zh_CN" ? wxString::FromUTF8("\u3001") : ", ";
    const ObservationRecord& s = ObservationSettings;
    EXPECT_NE(missing.Find(InputName(InputMonth, s) + between + InputName(InputYear, s) + between +
                           InputName(InputInstrument, s)),
              wxNOT_FOUND)
        << missing;

    TempFolder folder;
    const std::string path = folder / "night.zelset";
    FillOrvexLong();
    wxTEST_DIALOG(Run(wxID_SAVE), ChooseFile(path));
    Type(ID_MASK, "tonight");
    wxString question;
    wxTEST_DIALOG(Run(wxID_EXIT), KeepMessage(wxID_CANCEL, &question));
    const auto& marks = quotationMarks.at(GetParam());
    const std::string quoted = std::string(marks.first) + "night.zelset" + marks.second;
    EXPECT_NE(std::string(question.utf8_str()).find(quoted), std::string::npos) << question;
}

#ifdef __WXGTK3__
namespace
{
// Whether a line of the label's layout ends inside the word.
bool BrokenInside(GtkLabel* label, const wxString& word)
{
    const std::string text = gtk_label_get_text(label);
    const std::string bytes(word.utf8_str());
    const std::size_t at = text.find(bytes);
    EXPECT_NE(at, std::string::npos) << bytes << " is not in " << text;
    PangoLayout* layout = gtk_label_get_layout(label);
    for (int i = 1; i < pango_layout_get_line_count(layout); ++i)
    {
        const std::size_t start = std::size_t(pango_layout_get_line_readonly(layout, i)->start_index);
        if (start > at && start < at + bytes.size())
            return true;
    }
    return false;
}
} // namespace

// Japanese and Chinese have no spaces, and Pango may break a line between
// any two of their characters: a list wrapped in a message box or in the
// bar keeps each name whole, breaking after its 、.
class UnspacedLanguages : public Languages
{
};

// The listed languages that write no spaces between words.
std::vector<std::string> UnspacedListedLanguages()
{
    std::vector<std::string> unspaced;
    for (const std::string& language : ListedLanguages())
        if (language == "ja" || language.compare(0, 2, "zh") == 0)
            unspaced.push_back(language);
    return unspaced;
}

TEST_P(UnspacedLanguages, AWrappedListKeepsEachNameWhole)
{
    const ObservationRecord empty;
    std::vector<wxString> names;
    for (const FormInput input : MissingInputs(empty))
        names.push_back(InputName(input, empty));

    // The box of a refused save, as GTK shows it.
    KeepWordsWholeInMessageBoxes();
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(frame->GetHandle()), GTK_DIALOG_MODAL,
                                            GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
                                            _("You must enter values for all parameters").utf8_str().data());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(box), "%s",
                                             MissingValuesText(empty).utf8_str().data());
    GList* labels =
        gtk_container_get_children(GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box))));
    GtkLabel* secondary = GTK_LABEL(g_list_nth_data(labels, 1));
    g_list_free(labels);
    // As narrow as a box on a small screen, or with larger text.
    gtk_label_set_max_width_chars(secondary, 24);
    gtk_widget_show(box);
    EXPECT_TRUE(YieldUntil([secondary] {
        return gtk_widget_get_mapped(GTK_WIDGET(secondary)) && gtk_widget_get_allocated_width(GTK_WIDGET(secondary)) > 1;
    }, "the box's place"));
    EXPECT_GE(pango_layout_get_line_count(gtk_label_get_layout(secondary)), 2) << "the list is not wrapped";
    for (const wxString& name : names)
        EXPECT_FALSE(BrokenInside(secondary, name)) << name;
    gtk_widget_destroy(box);

    // The bar, made narrow.
    frame->ShowDiskBar(wxString::Format(_("%s has changed on disk."), "night.zelset") + "\n" +
                           wxString::Format(_("Changed there: %s."), NamesText(names)),
                       true);
    frame->SetClientSize(Scaled(250), frame->GetClientSize().y);
    // The bar spans the window, narrowed, and its words have their place.
    EXPECT_TRUE(YieldUntil([this] {
        wxWindow* bar = frame->DiskBar();
        if (gtk_widget_get_allocated_width(bar->GetHandle()) != frame->GetClientSize().x)
            return false;
        for (wxWindow* child : bar->GetChildren())
            if (child->IsShown() && gtk_widget_get_allocated_width(child->GetHandle()) <= 1)
                return false;
        return true;
    }, "the bar's narrowed place"));
    GtkLabel* words = nullptr;
    for (wxWindow* child : frame->DiskBar()->GetChildren())
        if (dynamic_cast<wxStaticText*>(child) && child->GetLabel().Contains(names.back()))
            words = GTK_LABEL(child->GetHandle());
    ASSERT_TRUE(words);
    EXPECT_GE(pango_layout_get_line_count(gtk_label_get_layout(words)), 2) << "the list is not wrapped";
    for (const wxString& name : names)
        EXPECT_FALSE(BrokenInside(words, name)) << name;
}
#endif

// The compare window speaks the language, with access keys of its own, and
// names the file in the language's quotation marks.
TEST_P(Languages, TheCompareWindowHasKeysOfItsOwn)
{
    const SetUpComparison comparison =
        CompareSetUps(SideOfForm(Talm3DirectExample()), SideOfText(With(OrvexLongFile, "DEWAR", "Mos1")));
    ASSERT_FALSE(comparison.b.unheld.empty());
    CompareDialog window(frame, "other.zelset", comparison, [&](const std::vector<FormInput>&) { return comparison; });
    const auto marks = quotationMarks.find(GetParam());
    if (marks != quotationMarks.end())
    {
        EXPECT_NE(window.GetTitle().Find(wxString::FromUTF8(marks->second.first) + "other.zelset"), wxNOT_FOUND)
            << window.GetTitle().utf8_str().data();
    }
    std::set<wxUniChar> keys;
    size_t marked = 0;
    for (wxWindow* child : window.GetChildren())
    {
        const wxString label = child->GetLabel();
        if (label.empty())
            continue;
        EXPECT_NE(label.Find("Take"), 0) << label.utf8_str().data() << " is still in English";
        const wxUniChar key = AccessKey(label);
        if (key == wxUniChar(0))
            continue;
        ++marked;
        EXPECT_TRUE(keys.insert(key).second) << label.utf8_str().data() << " takes a key already taken";
    }
    // The lines' label and the three buttons.
    EXPECT_EQ(marked, 4u);
    EXPECT_NE(window.List()->GetColumn(0)->GetTitle(), "Input");
}

INSTANTIATE_TEST_SUITE_P(Catalogues, UnspacedLanguages, ::testing::ValuesIn(UnspacedListedLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
