#ifndef ZELVANE_APP_COMPACT_CONTROLS_H
#define ZELVANE_APP_COMPACT_CONTROLS_H

class wxWindow;

// Makes the drop-downs and text fields of this window draw their content
// tightly enough to show whole values at the form's fixed sizes. Does nothing
// where the toolkit is not GTK 3.
void UseCompactControls(wxWindow* window);

#endif
