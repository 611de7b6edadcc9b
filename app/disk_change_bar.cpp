/*
 * Shows a message above the buttons that answer it, and keeps the typing focus where it was. Tell
 * sets the labels, ties each action to a button and lays the children out; a press reaches
 * OnButton, which runs the action and then settles the focus. Place does the arithmetic both for
 * asking a height (HeightFor) and for moving the children (Tell and OnSize), so the two agree.
 * heightChanged_ is called for a Details press but not by Tell, so whoever tells a message must
 * size the bar from HeightFor afterwards.
 */
#include "disk_change_bar.h"

#include "whole_words.h"
#include "form/form_controls.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <algorithm>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
// GTK's own info bar lays its buttons beside the words, which leaves a
// narrow column of words at this window's width: this bar is drawn by hand,
// in the colours the theme gives an info bar.
const int ID_BAR_DETAILS = wxID_HIGHEST + 61;

// The words wrap at the width given, long names broken anywhere.
void MakeWrapping(wxStaticText* label)
{
#ifdef __WXGTK3__
    GtkWidget* widget = label->GetHandle();
    if (GTK_IS_LABEL(widget))
    {
        gtk_label_set_line_wrap(GTK_LABEL(widget), TRUE);
        // HeightAtWidth sets this same wrap mode on its own layout; if the two differed, the
        // height reserved would not fit the lines drawn.
        gtk_label_set_line_wrap_mode(GTK_LABEL(widget), PANGO_WRAP_WORD_CHAR);
        gtk_label_set_xalign(GTK_LABEL(widget), 0);
        gtk_label_set_selectable(GTK_LABEL(widget), FALSE);
    }
#else
    (void)label;
#endif
}

// Measured as the label lays its text out once given the width: GTK's own
// height-for-width of a label under the toolkit's window ignores the width.
int HeightAtWidth(wxStaticText* label, int width)
{
#ifdef __WXGTK3__
    GtkWidget* widget = label->GetHandle();
    if (GTK_IS_LABEL(widget))
    {
        PangoLayout* layout = gtk_widget_create_pango_layout(widget, gtk_label_get_text(GTK_LABEL(widget)));
        // The label's attributes can change how wide its text runs, so a measure without them
        // could count fewer or more lines than are drawn.
        pango_layout_set_attributes(layout, gtk_label_get_attributes(GTK_LABEL(widget)));
        // Pango counts in units of 1/1024 pixel: a width of 284 pixels is passed as 290816.
        pango_layout_set_width(layout, width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        int textWidth = 0, height = 0;
        pango_layout_get_pixel_size(layout, &textWidth, &height);
        // The layout was created for this call and belongs to it, unlike the label's own.
        g_object_unref(layout);
        return height;
    }
#endif
    label->Wrap(width);
    return label->GetBestSize().y;
}

#ifdef __WXGTK3__
// What the theme draws an info bar's content in: GTK's own bar draws it on
// the box inside its revealer.
bool InfoBarColours(bool warning, wxColour& background, wxColour& text)
{
    // Describes the nesting window, infobar, revealer, box to the style engine without making any
    // widget. Index -1 means the element appended last, so each name or class must be set before
    // the next type is appended.
    GtkWidgetPath* path = gtk_widget_path_new();
    gtk_widget_path_append_type(path, GTK_TYPE_WINDOW);
    gtk_widget_path_iter_set_object_name(path, -1, "window");
    gtk_widget_path_append_type(path, GTK_TYPE_INFO_BAR);
    gtk_widget_path_iter_set_object_name(path, -1, "infobar");
    gtk_widget_path_iter_add_class(path, -1, warning ? "warning" : "info");
    gtk_widget_path_append_type(path, GTK_TYPE_REVEALER);
    gtk_widget_path_iter_set_object_name(path, -1, "revealer");
    gtk_widget_path_append_type(path, GTK_TYPE_BOX);
    gtk_widget_path_iter_set_object_name(path, -1, "box");
    GtkStyleContext* style = gtk_style_context_new();
    gtk_style_context_set_path(style, path);
    gtk_style_context_set_screen(style, gdk_screen_get_default());
    GdkRGBA* back = nullptr;
    GdkRGBA fore;
    // This call hands back a newly allocated colour, freed below; the text colour is written into
    // a local and needs no freeing.
    gtk_style_context_get(style, GTK_STATE_FLAG_NORMAL, "background-color", &back, NULL);
    gtk_style_context_get_color(style, GTK_STATE_FLAG_NORMAL, &fore);
    // A fully transparent background means the theme paints nothing on this box. The two results
    // are then left untouched, and the caller must choose its own colours.
    const bool found = back && back->alpha > 0;
    if (found)
    {
        background = wxColour(*back);
        text = wxColour(fore);
    }
    if (back)
        gdk_rgba_free(back);
    g_object_unref(style);
    gtk_widget_path_unref(path);
    return found;
}
#endif
} // namespace

// The bar starts hidden, and since Told() is simply IsShown(), that also means nothing has been
// told yet. The labels do not resize themselves when their text changes, because Place decides
// their sizes.
DiskChangeBar::DiskChangeBar(wxWindow* parent, std::function<void()> heightChanged)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "disk_bar"),
      heightChanged_(std::move(heightChanged))
{
    Hide();
    title_ = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                              wxST_NO_AUTORESIZE);
    title_->SetFont(title_->GetFont().Bold());
    words_ = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                              wxST_NO_AUTORESIZE);
    detailsText_ = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE);
    for (wxStaticText* label : {title_, words_, detailsText_})
        MakeWrapping(label);
    detailsText_->Hide();
    // TRANSLATORS: the bar's button that shows its warnings in full; its
    // access key must differ from the form's and the bar's others.
    detailsButton_ = new wxToggleButton(this, ID_BAR_DETAILS, _("De&tails"));
    detailsButton_->Hide();
#ifdef __WXGTK3__
    atk_object_set_role(gtk_widget_get_accessible(GetHandle()), ATK_ROLE_INFO_BAR);
#endif
    // Command events travel up from a button to its parent, so binding on the panel also catches
    // the buttons that ButtonLabelled makes later.
    Bind(wxEVT_BUTTON, &DiskChangeBar::OnButton, this);
    Bind(wxEVT_TOGGLEBUTTON, &DiskChangeBar::OnButton, this);
    Bind(wxEVT_SIZE, &DiskChangeBar::OnSize, this);
}

// Finds the button by its label or makes a hidden one, which Tell shows. Buttons are kept rather
// than destroyed, so an action may call Tell while its own button's event is still being handled.
// As one label stands for one button, the labels within a message must differ.
wxButton* DiskChangeBar::ButtonLabelled(const wxString& label)
{
    for (const Answer& answer : answers_)
        if (answer.button->GetLabel() == label)
            return answer.button;
    wxButton* button = new wxButton(this, wxID_ANY, label);
    button->Hide();
    answers_.push_back({button, nullptr});
    return button;
}

void DiskChangeBar::Tell(const BarMessage& message)
{
    const wxString& text = message.text;
    const wxString& details = message.details;
    kind_ = message.kind;
    // The focus is noted only when the bar comes up from hidden. A message that replaces another
    // keeps the input noted first; a focus inside the bar, or none, is noted as wxID_NONE.
    if (!IsShown())
    {
        wxWindow* focus = wxWindow::FindFocus();
        focusBefore_ = focus && focus != this && !IsDescendant(focus) ? focus->GetId() : wxID_NONE;
        detailsShown_ = false;
    }
    text_ = text;
    // Details the user has opened stay open when the same lines are told again, but new lines
    // start closed.
    if (details != details_)
        detailsShown_ = false;
    details_ = details;
    const int lineEnd = text.Find('\n');
    // "A has changed.\nChanged there: Year." gives the title "A has changed." and the words
    // "Changed there: Year."; a text without a line break is all title. SetLabelText shows an
    // ampersand in a file name as it is, not as an access key.
    title_->SetLabelText(lineEnd == wxNOT_FOUND ? text : text.Left(lineEnd));
    const wxString words = lineEnd == wxNOT_FOUND ? wxString() : text.Mid(lineEnd + 1);
    words_->SetLabelText(words);
    words_->Show(!words.empty());
    detailsText_->SetLabelText(details);
#ifdef __WXGTK3__
    for (wxStaticText* label : {title_, words_, detailsText_})
        if (GTK_IS_LABEL(label->GetHandle()))
            KeepWordsWhole(GTK_LABEL(label->GetHandle()));
#endif
    detailsText_->Show(detailsShown_ && !details.empty());
    detailsButton_->Show(!details.empty());
    detailsButton_->SetValue(detailsShown_);
    std::vector<wxButton*> shown;
    for (const BarMessage::Action& action : message.actions)
        shown.push_back(ButtonLabelled(action.label));
    for (Answer& answer : answers_)
    {
        const auto at = std::find(shown.begin(), shown.end(), answer.button);
        // The position in shown is also the position in message.actions, as both were filled in
        // step. Buttons the message does not use lose their action, along with whatever it had
        // captured.
        answer.act = at == shown.end() ? nullptr : message.actions[std::size_t(at - shown.begin())].act;
        answer.button->Show(at != shown.end());
    }
    // Tab goes through them in the message's order, whenever each was made.
    wxWindow* before = detailsButton_;
    for (wxButton* button : shown)
    {
        if (before->GetNextSibling() != button)
            button->MoveAfterInTabOrder(before);
        before = button;
    }
    shownAnswers_ = shown;
    UseThemeColours(kind_ == BarMessage::Kind::Question);
#ifdef __WXGTK3__
    atk_object_set_name(gtk_widget_get_accessible(GetHandle()), title_->GetLabelText().utf8_str());
#endif
    Show();
    // Telling a new message at an unchanged width brings no size event, so the children are placed
    // here.
    Place(GetClientSize().x, true);
}

void DiskChangeBar::Dismiss()
{
    if (!IsShown())
        return;
    // The focus is read before hiding, since hiding the window that holds it can move it
    // elsewhere.
    wxWindow* focus = wxWindow::FindFocus();
    const bool focusInBar = focus && (focus == this || IsDescendant(focus));
    Hide();
    if (focusInBar)
        FocusBack();
    focusBefore_ = wxID_NONE;
}

// Looks the input up by id from the top-level window, and does nothing when no id was noted, no
// such window exists or it is not visible.
void DiskChangeBar::FocusBack()
{
    wxWindow* top = wxGetTopLevelParent(this);
    wxWindow* input = focusBefore_ == wxID_NONE || !top ? nullptr : top->FindWindow(focusBefore_);
    if (input && input->IsShownOnScreen())
        input->SetFocus();
}

std::vector<wxWindow*> DiskChangeBar::Buttons() const
{
    std::vector<wxWindow*> shown;
    if (detailsButton_->IsShown())
        shown.push_back(detailsButton_);
    for (wxButton* button : shownAnswers_)
        if (button->IsShown())
            shown.push_back(button);
    return shown;
}

// The label is compared as it was given to the button, with any access key mark still in it.
wxWindow* DiskChangeBar::Button(const wxString& label) const
{
    for (wxButton* button : shownAnswers_)
        if (button->IsShown() && button->GetLabel() == label)
            return button;
    return nullptr;
}

void DiskChangeBar::OnButton(wxCommandEvent& event)
{
    // The action may call Dismiss, which clears this id, or Tell, which may note another, so it is
    // held here and put back afterwards.
    const int before = focusBefore_;
    if (event.GetId() == ID_BAR_DETAILS)
    {
        detailsShown_ = !detailsShown_;
        detailsButton_->SetValue(detailsShown_);
        detailsText_->Show(detailsShown_);
        if (heightChanged_)
            heightChanged_();
    }
    else
    {
        std::function<void()> act;
        for (const Answer& answer : answers_)
            if (answer.button == event.GetEventObject() || answer.button->GetId() == event.GetId())
                act = answer.act;
        // Taken out first: the action may tell the bar something else.
        if (act)
            act();
    }
    // The answer is given, or the details shown: the typing goes on where
    // it was, whether the bar went or now says what was done.
    focusBefore_ = before;
    wxWindow* focus = wxWindow::FindFocus();
    // A focus that the action itself put outside the bar is left alone.
    if (!focus || focus == this || IsDescendant(focus))
        FocusBack();
    if (!IsShown())
        focusBefore_ = wxID_NONE;
}

int DiskChangeBar::HeightFor(int width)
{
    return Place(width, false);
}

void DiskChangeBar::OnSize(wxSizeEvent& event)
{
    event.Skip();
    Place(event.GetSize().x, true);
}

int DiskChangeBar::Place(int width, bool move)
{
    const int edge = Scaled(8);
    const int top = Scaled(6);
    const int gap = Scaled(4);
    // A bar narrower than its margins would give a negative width, which Pango takes as no
    // wrapping: 10 - 16 is -6, raised to 1.
    const int inner = std::max(width - 2 * edge, 1);
    int y = top;
    for (wxStaticText* label : {title_, words_, detailsText_})
    {
        if (!label->IsShown() && label != title_)
            continue;
        if (label != title_)
            y += gap;
        const int height = HeightAtWidth(label, inner);
        if (move)
            label->SetSize(edge, y, inner, height);
        y += height;
    }
    // The buttons on rows of their own, at the end; as many to a row as fit.
    const std::vector<wxWindow*> buttons = Buttons();
    y += 2 * gap;
    std::size_t first = 0;
    while (first < buttons.size())
    {
        std::size_t end = first;
        int rowWidth = 0, rowHeight = 0;
        while (end < buttons.size())
        {
            const wxSize size = buttons[end]->GetBestSize();
            // With an inner width of 284, a gap of 4 and buttons 120, 100 and 90 wide, the first
            // two take 224; the third would make 318 and starts a new row. The test on end > first
            // lets a row take at least one button, however wide, so the loop moves on.
            const int wider = rowWidth + (end > first ? gap : 0) + size.x;
            if (end > first && wider > inner)
                break;
            rowWidth = wider;
            rowHeight = std::max(rowHeight, size.y);
            ++end;
        }
        // Rows stand at the right end: 224 used of 284 starts the row 60 past the edge. A single
        // button wider than the bar starts at the edge and is cut to the inner width below.
        int x = edge + std::max(inner - rowWidth, 0);
        for (std::size_t i = first; i < end; ++i)
        {
            const wxSize size = buttons[i]->GetBestSize();
            if (move)
                buttons[i]->SetSize(x, y + (rowHeight - size.y) / 2, std::min(size.x, inner), size.y);
            x += size.x + gap;
        }
        y += rowHeight + gap;
        first = end;
    }
    // The last row added a gap with nothing after it; that is swapped for a bottom margin equal to
    // the top one.
    return y - gap + top;
}

void DiskChangeBar::UseThemeColours(bool warning)
{
    wxColour background, text;
#ifdef __WXGTK3__
    // Outside GTK 3 there is no condition here, and the block with the system's tooltip colours
    // runs each time.
    if (!InfoBarColours(warning, background, text))
#endif
    {
        background = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
        text = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT);
    }
    SetBackgroundColour(background);
    for (wxStaticText* label : {title_, words_, detailsText_})
        label->SetForegroundColour(text);
    Refresh();
}
