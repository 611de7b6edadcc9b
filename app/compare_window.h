// File > Compare With...: the inputs in which a file's set-up differs from
// the form's, with both values, each of which, or all at once, can be taken
// into the form; and the file's lines that the form cannot hold.
#ifndef ZELVANE_APP_COMPARE_WINDOW_H
#define ZELVANE_APP_COMPARE_WINDOW_H

#include "deffile/definition_compare.h"

#include <wx/dialog.h>

#include <functional>
#include <vector>

class wxButton;
class wxDataViewEvent;
class wxDataViewListCtrl;
class wxStaticText;
class wxUpdateUIEvent;

// The window's controls, which a test finds by these.
enum
{
    ID_COMPARE_LIST = 6400,
    ID_COMPARE_TAKE,
    ID_COMPARE_TAKE_ALL,
    ID_COMPARE_UNHELD
};

class CompareDialog : public wxDialog
{
public:
    // Gives the form the file's values of the inputs, as one step of its
    // history, and compares the two anew.
    using TakeFunction = std::function<SetUpComparison(const std::vector<FormInput>&)>;

    // comparison: the form's side first, the file's second.
    CompareDialog(wxWindow* parent, const wxString& fileName, SetUpComparison comparison,
                  TakeFunction take);

    // The rows shown: the inputs that differ, as compared last.
    const SetUpComparison& Comparison() const { return comparison_; }
    wxDataViewListCtrl* List() const { return list_; }

private:
    // Fills the list, and says how many differ, from the comparison.
    void ShowDifferences();
    void Take(const std::vector<FormInput>& inputs);
    void OnTake(wxCommandEvent& event);
    void OnTakeAll(wxCommandEvent& event);
    void OnRowActivated(wxDataViewEvent& event);
    void OnUpdateTake(wxUpdateUIEvent& event);

    SetUpComparison comparison_;
    TakeFunction take_;
    wxStaticText* heading_ = nullptr;
    wxDataViewListCtrl* list_ = nullptr;
    wxStaticText* together_ = nullptr;
};

#endif
