#ifndef ZELVANE_APP_COMPACT_CONTROLS_H
#define ZELVANE_APP_COMPACT_CONTROLS_H

class wxWindow;

// Makes the drop-downs and text fields of this window draw their content
// tightly enough to show whole values at the form's fixed sizes, with the
// style sheet's pixel sizes grown by FormScale. Does nothing where the
// toolkit is not GTK 3.
void UseCompactControls(wxWindow* window);

// The desktop's text resolution over the 96 dpi the form was drawn for,
// never below 1.
double TextScaleFactor();

#endif
