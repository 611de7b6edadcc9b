#include "my_frame.h"

#include "deffile/definition_merge.h"

#include "form/form_controls.h"
#include "form/observation_settings.h"

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

namespace
{
// The text field or typed drop-down that has the focus, if any; the
// pick-only drop-downs take no text.
wxTextEntry* FocusedEntry()
{
    wxWindow* focus = wxWindow::FindFocus();
    for (wxWindow* window = focus; window; window = window->GetParent())
    {
        if (wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(window))
            return field;
        if (wxComboBox* box = dynamic_cast<wxComboBox*>(window))
            return box->HasFlag(wxCB_READONLY) ? nullptr : box;
    }
    return nullptr;
}

// The pick-only drop-down that has the focus, if any.
wxComboBox* FocusedPickList()
{
    for (wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent())
        if (wxComboBox* box = dynamic_cast<wxComboBox*>(window))
            return box->HasFlag(wxCB_READONLY) ? box : nullptr;
    return nullptr;
}

// Sets the label only where it differs, so that a step that leaves it as it
// was costs the menu nothing. The labels given carry their accelerator after
// a tab, as the menu's own do.
void SetLabelIfChanged(wxMenuItem* item, const wxString& label)
{
    if (item && item->GetItemLabel() != label)
        item->SetItemLabel(label);
}
} // namespace

namespace
{
// "N&S" as it is written, not as an access key.
wxString Literal(wxString name)
{
    name.Replace("&", "&&");
    return name;
}
} // namespace

wxString UndoLabel(const wxString& inputName)
{
    const wxString label = inputName.empty()
                               ? wxGetTranslation("&Undo")
                               : wxString::Format(wxGetTranslation("&Undo %s"), Literal(inputName));
    return label + "\tCtrl+Z";
}

wxString RedoLabel(const wxString& inputName)
{
    const wxString label = inputName.empty()
                               ? wxGetTranslation("&Redo")
                               : wxString::Format(wxGetTranslation("&Redo %s"), Literal(inputName));
    return label + "\tShift+Ctrl+Z";
}

void MyFrame::NoteChange(FormInput input, bool typing)
{
    if (showingSettings > 0)
        return;
    if (pasting != PasteNone)
    {
        // A paste over a selection changes the text twice before idle
        // time: both are the one step of the paste.
        if (pasting == PasteAwaited)
            document.History().CloseStep();
        document.History().Note(input, ObservationSettings, true);
        pasting = PasteInStep;
    }
    else
    {
        if (!typing)
            document.History().CloseStep();
        document.History().Note(input, ObservationSettings, typing);
        if (!typing)
            document.History().CloseStep();
    }
    UpdateEditMenu();
}

void MyFrame::EndPasteStep()
{
    if (pasting != PasteInStep)
        return;
    document.History().CloseStep();
    pasting = PasteNone;
}

void MyFrame::StartHistory()
{
    document.History().Reset(ObservationSettings);
    pasting = PasteNone;
    UpdateEditMenu();
}

void MyFrame::UpdateEditMenu()
{
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return;
    const ObservationRecord& now = ObservationSettings;
    wxMenuItem* undo = bar->FindItem(wxID_UNDO);
    wxMenuItem* redo = bar->FindItem(wxID_REDO);
    const FormHistory& history = document.History();
    SetLabelIfChanged(undo, UndoLabel(document.UndoName(now)));
    SetLabelIfChanged(redo, RedoLabel(document.RedoName(now)));
    if (undo && undo->IsEnabled() != history.CanUndo())
        undo->Enable(history.CanUndo());
    if (redo && redo->IsEnabled() != history.CanRedo())
        redo->Enable(history.CanRedo());
}

void MyFrame::ShowStep(ObservationRecord state, FormStep step)
{
    state.currentPath = ObservationSettings.currentPath;
    const ObservationRecord before = ObservationSettings;
    // Rows stay when the choices that make them stay, so that only values move.
    ShowSettings(state, !SameRows(state, before));
    RefreshMarks();
    UpdateEditMenu();
    UpdateCopy();
    // A whole-form step (a reload, a merge) puts the focus in the first
    // input it changed, as it reads on the screen, or none.
    std::optional<FormInput> input;
    if (!step.Whole())
        input = step.input;
    else
        for (int i = 0; i < FormInputCount; ++i)
        {
            const FormInput changed = FormInput(i);
            if (!SameInput(changed, before, state) && InputControl(changed))
            {
                input = changed;
                break;
            }
        }
    wxWindow* control = input ? InputControl(*input) : nullptr;
    if (!control)
        return;
    control->SetFocus();
    if (wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(control))
        field->SelectAll();
    else if (wxComboBox* box = dynamic_cast<wxComboBox*>(control))
        if (!box->HasFlag(wxCB_READONLY))
            box->SelectAll();
}

void MyFrame::OnUndo(wxCommandEvent& WXUNUSED(event))
{
    if (!document.History().CanUndo())
        return;
    FormStep step;
    const StepNote* note = nullptr;
    const ObservationRecord state = document.History().Undo(step, &note);
    ShowStep(state, step);
    FollowDiskStep(note, true);
}

void MyFrame::OnRedo(wxCommandEvent& WXUNUSED(event))
{
    if (!document.History().CanRedo())
        return;
    FormStep step;
    const StepNote* note = nullptr;
    const ObservationRecord state = document.History().Redo(step, &note);
    ShowStep(state, step);
    FollowDiskStep(note, false);
}

// The field's own keys and these items do the same; a cut or paste, either
// way, is a step of its own.
void MyFrame::OnCut(wxCommandEvent& WXUNUSED(event))
{
    if (wxTextEntry* entry = FocusedEntry())
    {
        pasting = PasteAwaited;
        entry->Cut();
    }
}

void MyFrame::OnCopy(wxCommandEvent& WXUNUSED(event))
{
    if (wxTextEntry* entry = FocusedEntry())
        entry->Copy();
    else if (wxComboBox* box = FocusedPickList())
    {
        // A pick-only list has no text to select: the value it shows.
        if (!box->GetValue().empty() && wxTheClipboard->Open())
        {
            wxTheClipboard->SetData(new wxTextDataObject(box->GetValue()));
            wxTheClipboard->Close();
        }
    }
}

// Items that cannot act on the focused input are greyed: a pick-only list
// or the check box takes no cut, paste or selection.
void MyFrame::OnUpdateEditItem(wxUpdateUIEvent& event)
{
    const bool text = FocusedEntry() != nullptr;
    event.Enable(text || (event.GetId() == wxID_COPY && FocusedPickList()));
}

void MyFrame::OnPaste(wxCommandEvent& WXUNUSED(event))
{
    if (wxTextEntry* entry = FocusedEntry())
    {
        pasting = PasteAwaited;
        entry->Paste();
    }
}

void MyFrame::OnSelectAll(wxCommandEvent& WXUNUSED(event))
{
    if (wxTextEntry* entry = FocusedEntry())
        entry->SelectAll();
}

void MyFrame::OnClipboardChange(wxClipboardTextEvent& event)
{
    // Not handled here: the field still cuts or pastes.
    event.Skip();
    pasting = PasteAwaited;
}

// Typing in a field ends when the focus goes elsewhere.
void MyFrame::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    // The event names the frame's own child by now, and the focus is
    // settled once the event is done: the focused input is what must be
    // seen.
    CallAfter([this] { ScrollIntoView(wxWindow::FindFocus()); });
    FormInput typing = InputMonth;
    if (document.History().TypingIn(typing) && event.GetWindow() != InputControl(typing))
        document.History().CloseStep();
}

void MyFrame::ScrollIntoView(wxWindow* focused)
{
    wxScrolledWindow* const area = scrolledForm;
    if (!area)
        return;
    wxWindow* child = focused;
    while (child && child->GetParent() != area)
        child = child->GetParent();
    if (!child)
        return;
    int unitX = 1, unitY = 1, startX = 0, startY = 0;
    area->GetScrollPixelsPerUnit(&unitX, &unitY);
    area->GetViewStart(&startX, &startY);
    if (unitY <= 0)
        return;
    // Where the input is on the form, not on the screen.
    int top = 0;
    area->CalcUnscrolledPosition(0, child->GetPosition().y, nullptr, &top);
    const int bottom = top + child->GetSize().y;
    const int shownTop = startY * unitY, shownHeight = area->GetClientSize().y;
    int row = startY;
    if (top < shownTop)
        row = top / unitY;
    else if (bottom > shownTop + shownHeight)
        row = (bottom - shownHeight + unitY - 1) / unitY;
    if (row != startY)
        area->Scroll(-1, row);
}
