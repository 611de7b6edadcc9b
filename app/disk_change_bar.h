// The bar below the form that tells of another program's change of the
// shown file, with the buttons that answer it.
#ifndef ZELVANE_APP_DISK_CHANGE_BAR_H
#define ZELVANE_APP_DISK_CHANGE_BAR_H

#include <wx/panel.h>

#include <functional>
#include <vector>

class wxButton;
class wxStaticText;
class wxToggleButton;

// What the bar tells: a question is drawn in the theme's warning colours,
// anything else as news. The text's first line is the title, the rest the
// words below it; details are lines the user may read in full, none when
// empty; each action is a button, in this order, with what its press does.
struct BarMessage
{
    enum class Kind
    {
        Info,
        Question
    };
    struct Action
    {
        wxString label;
        std::function<void()> act;
    };
    Kind kind = Kind::Info;
    wxString text;
    wxString details;
    std::vector<Action> actions;
};

// The bar below the form that tells of another program's change of the
// shown file. A title, words that wrap at the bar's whole width, warning
// lines behind a Details button, and a row of the message's buttons below
// them, at the end; its height follows what it holds at the width it is
// given. After a press, as after Details, the focus goes back to the input
// that had it when the bar came.
class DiskChangeBar : public wxPanel
{
public:
    DiskChangeBar(wxWindow* parent, std::function<void()> heightChanged);

    void Tell(const BarMessage& message);
    // Hides the bar, the focus back in the input that had it when the focus
    // was in the bar.
    void Dismiss();
    bool Told() const { return IsShown(); }
    const wxString& Text() const { return text_; }
    // Whether it shows a question.
    bool OffersChoice() const { return IsShown() && kind_ == BarMessage::Kind::Question; }
    const wxString& Details() const { return details_; }
    // Whether the details are shown in full.
    bool DetailsShown() const { return detailsShown_; }

    // The height the bar needs at this width, with every word and button
    // inside it.
    int HeightFor(int width);
    // The bar's buttons, in the order they stand (the details' first).
    std::vector<wxWindow*> Buttons() const;
    // The shown button of the action labelled so; null for none.
    wxWindow* Button(const wxString& label) const;

private:
    void OnButton(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    // Places the children at this width; returns the height they take.
    int Place(int width, bool move);
    void UseThemeColours(bool warning);
    void FocusBack();

    // A button for each label yet told, kept for the next message that has
    // it, and what its press does in the message shown.
    struct Answer
    {
        wxButton* button;
        std::function<void()> act;
    };
    wxButton* ButtonLabelled(const wxString& label);

    std::function<void()> heightChanged_;
    wxStaticText* title_;
    wxStaticText* words_;
    wxStaticText* detailsText_;
    wxToggleButton* detailsButton_;
    std::vector<Answer> answers_;
    // The buttons of the message shown, in its order.
    std::vector<wxButton*> shownAnswers_;
    wxString text_;
    wxString details_;
    BarMessage::Kind kind_ = BarMessage::Kind::Info;
    bool detailsShown_ = false;
    // The input that had the focus when the bar came, by its id: a reload
    // may have made its control anew.
    int focusBefore_ = wxID_NONE;
};

#endif
