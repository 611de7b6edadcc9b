#include "compare_window.h"

#include "message_box.h"
#include "my_frame.h"

#include "core/texts.h"
#include "deffile/definition_check.h"
#include "deffile/definition_files.h"
#include "deffile/definition_merge.h"
#include "form/form_controls.h"
#include "form/observation_settings.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

namespace
{
// A side's value as a cell shows it: an empty one, or a line the file
// lacks, is said in words.
wxString CellText(FormInput input, const std::optional<wxString>& value)
{
    if (!value)
        // TRANSLATORS: a file keyword: the compared file has no such line.
        return wxString::Format(_("(no %s line)"), KeywordOfInput(input));
    // TRANSLATORS: an input that holds nothing.
    return value->empty() ? wxString(_("(empty)")) : *value;
}

// The label names the control to a screen reader, as the form's labels
// name its inputs; the widget that takes the focus is the one named.
void Label(wxStaticText* label, wxWindow* control)
{
#ifdef __WXGTK3__
    GtkWidget* target = control->GetHandle();
    if (wxDataViewCtrl* view = dynamic_cast<wxDataViewCtrl*>(control))
        target = view->GtkGetTreeView();
    else if (GTK_IS_SCROLLED_WINDOW(target))
        target = gtk_bin_get_child(GTK_BIN(target));
    if (GTK_IS_LABEL(label->GetHandle()) && target)
    {
        gtk_label_set_mnemonic_widget(GTK_LABEL(label->GetHandle()), target);
        atk_object_set_name(gtk_widget_get_accessible(target), label->GetLabelText().utf8_str().data());
    }
#else
    (void)label;
    (void)control;
#endif
}
} // namespace

CompareDialog::CompareDialog(wxWindow* parent, const wxString& fileName, SetUpComparison comparison,
                             TakeFunction take)
    // TRANSLATORS: the window's title; %s is the file's name in quotation marks.
    : wxDialog(parent, wxID_ANY, wxString::Format(_("Compared with %s"), CurlyQuoted(fileName)),
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "compare"),
      comparison_(std::move(comparison)), take_(std::move(take))
{
    const int gap = Scaled(6);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    // Made in the order they stand, which Tab and a screen reader follow.
    heading_ = new wxStaticText(this, wxID_ANY, wxString());
    column->Add(heading_, 0, wxLEFT | wxRIGHT | wxTOP, 2 * gap);
    list_ = new wxDataViewListCtrl(this, ID_COMPARE_LIST, wxDefaultPosition, wxSize(Scaled(560), Scaled(230)),
                                   wxDV_MULTIPLE | wxDV_ROW_LINES);
    list_->AppendTextColumn(_("Input"), wxDATAVIEW_CELL_INERT, Scaled(170));
    // TRANSLATORS: the column of the form's values.
    list_->AppendTextColumn(_("Form"), wxDATAVIEW_CELL_INERT, Scaled(190));
    // TRANSLATORS: the column of the compared file's values.
    list_->AppendTextColumn(_("File"), wxDATAVIEW_CELL_INERT, Scaled(190));
    column->Add(list_, 1, wxEXPAND | wxALL, 2 * gap);
    together_ = new wxStaticText(
        this, wxID_ANY, _("Instrument, camera and mode are taken together, with the inputs that depend on them."));
    column->Add(together_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 2 * gap);

    const std::vector<FileProblem>& unheld = comparison_.b.unheld;
    if (!unheld.empty())
    {
        // In Open's words, one line each.
        wxStaticText* unheldLabel =
            new wxStaticText(this, wxID_ANY, _("&Lines in the file that the form cannot hold:"));
        wxTextCtrl* lines = new wxTextCtrl(this, ID_COMPARE_UNHELD, ChangesText(unheld), wxDefaultPosition,
                                           wxSize(-1, Scaled(90)), wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
        column->Add(unheldLabel, 0, wxLEFT | wxRIGHT, 2 * gap);
        column->Add(lines, 0, wxEXPAND | wxALL, 2 * gap);
        Label(unheldLabel, lines);
    }

    // Keys of their own within the window.
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    // TRANSLATORS: takes the file's values of the rows chosen into the form.
    buttons->Add(new wxButton(this, ID_COMPARE_TAKE, _("&Take")), 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, ID_COMPARE_TAKE_ALL, _("Take &All")), 0);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CLOSE, _("&Close")), 0);
    column->Add(buttons, 0, wxEXPAND | wxALL, 2 * gap);
    SetEscapeId(wxID_CLOSE);

    Bind(wxEVT_BUTTON, &CompareDialog::OnTake, this, ID_COMPARE_TAKE);
    Bind(wxEVT_BUTTON, &CompareDialog::OnTakeAll, this, ID_COMPARE_TAKE_ALL);
    Bind(wxEVT_UPDATE_UI, &CompareDialog::OnUpdateTake, this, ID_COMPARE_TAKE);
    Bind(wxEVT_UPDATE_UI, &CompareDialog::OnUpdateTake, this, ID_COMPARE_TAKE_ALL);
    Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &CompareDialog::OnRowActivated, this, ID_COMPARE_LIST);
#ifdef __WXGTK3__
    // A dialog to a screen reader too, as the message boxes are.
    atk_object_set_role(gtk_widget_get_accessible(GetHandle()), ATK_ROLE_DIALOG);
#endif
    // Sized for what it first says; a take only ever shortens it.
    ShowDifferences();
    SetSizerAndFit(column);
    if (list_->GetItemCount() > 0)
        list_->SelectRow(0);
    list_->SetFocus();
    CentreOnParent();
}

void CompareDialog::ShowDifferences()
{
    const std::vector<FormInput>& differences = comparison_.differences;
    heading_->SetLabelText(differences.empty()
                               ? wxString(_("No input differs now."))
                               : wxString::Format(wxPLURAL("The file differs from the form in %zu input:",
                                                           "The file differs from the form in %zu inputs:",
                                                           differences.size()),
                                                  differences.size()));
    Label(heading_, list_);
    list_->DeleteAllItems();
    for (const FormInput input : differences)
    {
        wxVector<wxVariant> row;
        row.push_back(ComparedInputName(input, comparison_));
        row.push_back(CellText(input, ComparedValue(input, comparison_.a)));
        row.push_back(CellText(input, ComparedValue(input, comparison_.b)));
        list_->AppendItem(row);
    }
    // Said while a take of one of them brings the others.
    together_->Show(!differences.empty() && TakenWith(InputInstrument, comparison_).size() > 1);
    Layout();
}

void CompareDialog::Take(const std::vector<FormInput>& inputs)
{
    if (inputs.empty())
        return;
    const int first = list_->GetSelectedRow();
    comparison_ = take_(inputs);
    ShowDifferences();
    // The next row is chosen, so that Take goes on down the list.
    const int rows = list_->GetItemCount();
    if (rows == 0)
    {
        if (wxWindow* close = FindWindow(wxID_CLOSE))
            close->SetFocus();
        return;
    }
    list_->SelectRow(unsigned(std::min(std::max(first, 0), rows - 1)));
}

void CompareDialog::OnTake(wxCommandEvent& WXUNUSED(event))
{
    std::vector<FormInput> inputs;
    for (unsigned row = 0; row < unsigned(list_->GetItemCount()); ++row)
        if (list_->IsRowSelected(row) && row < comparison_.differences.size())
            inputs.push_back(comparison_.differences[row]);
    Take(inputs);
}

void CompareDialog::OnTakeAll(wxCommandEvent& WXUNUSED(event))
{
    Take(comparison_.differences);
}

void CompareDialog::OnRowActivated(wxDataViewEvent& event)
{
    const int row = list_->ItemToRow(event.GetItem());
    if (row >= 0 && std::size_t(row) < comparison_.differences.size())
        Take({comparison_.differences[std::size_t(row)]});
}

void CompareDialog::OnUpdateTake(wxUpdateUIEvent& event)
{
    event.Enable(event.GetId() == ID_COMPARE_TAKE ? list_->GetSelectedItemsCount() > 0
                                                  : list_->GetItemCount() > 0);
}

// Starts where Open's chooser starts, in the shown file's folder.
void MyFrame::OnCompareWith(wxCommandEvent& WXUNUSED(event))
{
    wxFileDialog dialog(this, _("Compare with zelset file"), ShownFileFolder(), "", ZelsetWildcard(),
                        wxFD_OPEN);
    if (dialog.ShowModal() == wxID_OK)
        CompareWithFile(ChosenFilePath(dialog));
}

// Nothing is written: the file is only read, and the form changes only by
// what is taken, as by any edit.
void MyFrame::CompareWithFile(const wxString& path)
{
    const wxScopedCharBuffer narrow = path.fn_str();
    std::string text;
    ReadReport why;
    if (!ReadDefinitionText(narrow.data(), text, why))
    {
        ShowReadError(this, path, DescribeReadProblem(why.problem));
        return;
    }
    const std::optional<ParsedDefinition> parsed = ParseSetUp(text);
    if (!parsed)
    {
        ShowReadError(this, path, _("not a zelset file: none of its lines is a setting"));
        return;
    }
    const ComparedSide file = SideOfParsed(text, *parsed);
    const SetUpComparison comparison = CompareSetUps(SideOfForm(ObservationSettings), file);
    const wxString name = CurlyQuoted(wxFileName(path).GetFullName());
    if (comparison.differences.empty())
    {
        // TRANSLATORS: %s is the file's name in quotation marks.
        ShowMessageBox(this, wxString::Format(_("The set-up in %s is the same as the form's."), name),
                       _("Compare With"), wxOK | wxICON_INFORMATION,
                       file.unheld.empty() ? wxString()
                                           : wxString::Format(_("Lines in %s that the form cannot hold:"), name) +
                                                 "\n" + ChangesText(file.unheld));
        return;
    }
    CompareDialog window(this, wxFileName(path).GetFullName(), comparison,
                         [this, file](const std::vector<FormInput>& inputs) {
                             const SetUpComparison now = CompareSetUps(SideOfForm(ObservationSettings), file);
                             ShowWholeStep(TakenFromB(ObservationSettings, now, inputs), FormStep::Kind::Take);
                             return CompareSetUps(SideOfForm(ObservationSettings), file);
                         });
    window.ShowModal();
}
