/*
 * Shows one modal message dialog, choosing which label setter to call by which of the caller's
 * labels are filled in.
 */
#include "message_box.h"

#include "whole_words.h"

#include <wx/msgdlg.h>

int ShowMessageBox(wxWindow* parent, const wxString& message, const wxString& caption, long style,
                   const wxString& extended, const BoxLabels& labels)
{
    // GTK makes the box's labels when it shows it.
    KeepWordsWholeInMessageBoxes();
    wxMessageDialog box(parent, message, caption, style);
    if (!extended.empty())
        box.SetExtendedMessage(extended);
    // Cancel without No means an OK and Cancel question, yes going on the OK button; tested first,
    // since the next branch would pass on an empty No label.
    if (!labels.cancel.empty() && labels.no.empty())
        box.SetOKCancelLabels(labels.yes, labels.cancel);
    else if (!labels.cancel.empty())
        box.SetYesNoCancelLabels(labels.yes, labels.no, labels.cancel);
    else if (!labels.yes.empty())
        box.SetYesNoLabels(labels.yes, labels.no);
    return box.ShowModal();
}
