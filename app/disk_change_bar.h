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

// The bar below the form that tells of another program's change of the
// shown file. A title, words that wrap at the bar's whole width, warning
// lines behind a Details button, and a row of buttons of its own below them,
// at the end; its height follows what it holds at the width it is given.
// A press of Merge, Reload, Keep Mine or Close goes to the handler given,
// with that button's id; then, as after Details, the focus goes back to the
// input that had it when the bar came.
class DiskChangeBar : public wxPanel
{
public:
    DiskChangeBar(wxWindow* parent, std::function<void(wxCommandEvent&)> pressed,
                  std::function<void()> heightChanged);

    // text's first line is the title, the rest the words below it;
    // offerChoice: Merge, Reload and Keep Mine, else Close only; details:
    // lines the user may read in full, none when empty.
    void Tell(const wxString& text, bool offerChoice, const wxString& details);
    // Hides the bar, the focus back in the input that had it when the focus
    // was in the bar.
    void Dismiss();
    bool Told() const { return IsShown(); }
    const wxString& Text() const { return text_; }
    // Whether it offers Merge, Reload and Keep Mine.
    bool OffersChoice() const { return IsShown() && offersChoice_; }
    const wxString& Details() const { return details_; }
    // Whether the details are shown in full.
    bool DetailsShown() const { return detailsShown_; }

    // The height the bar needs at this width, with every word and button
    // inside it.
    int HeightFor(int width);
    // The bar's buttons, in the order they stand (the details' first).
    std::vector<wxWindow*> Buttons() const;

private:
    void OnButton(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    // Places the children at this width; returns the height they take.
    int Place(int width, bool move);
    void UseThemeColours(bool warning);
    void FocusBack();

    std::function<void(wxCommandEvent&)> pressed_;
    std::function<void()> heightChanged_;
    wxStaticText* title_;
    wxStaticText* words_;
    wxStaticText* detailsText_;
    wxToggleButton* detailsButton_;
    std::vector<wxButton*> answers_;
    wxString text_;
    wxString details_;
    bool offersChoice_ = false;
    bool detailsShown_ = false;
    // The input that had the focus when the bar came, by its id: a reload
    // may have made its control anew.
    int focusBefore_ = wxID_NONE;
};

#endif
