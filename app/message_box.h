// The one way every message box and question is shown, centred on the
// window, with button labels of the program's own where it gives them.
#ifndef ZELVANE_APP_MESSAGE_BOX_H
#define ZELVANE_APP_MESSAGE_BOX_H

#include <wx/string.h>

class wxWindow;

// A question's own button labels, access keys marked with "&"; an empty one
// keeps the toolkit's. Cancel is given only where the question has one; a
// question of OK and Cancel gives yes and cancel alone.
struct BoxLabels
{
    BoxLabels() = default;
    BoxLabels(const wxString& yesLabel, const wxString& noLabel, const wxString& cancelLabel = wxString())
        : yes(yesLabel), no(noLabel), cancel(cancelLabel)
    {
    }
    wxString yes, no, cancel;
};

// Every message box and question of the window: centred on parent (the
// main window), with extended under the message in smaller type. Returns
// the button pressed: wxID_OK, wxID_YES, wxID_NO or wxID_CANCEL (Escape).
int ShowMessageBox(wxWindow* parent, const wxString& message, const wxString& caption, long style,
                   const wxString& extended = wxString(), const BoxLabels& labels = BoxLabels());

#endif
