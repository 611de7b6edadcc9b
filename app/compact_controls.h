// The form's drop-downs and fields drawn tightly enough for its fixed sizes,
// and the colours of their marks, through a style sheet of their own.
#ifndef ZELVANE_APP_COMPACT_CONTROLS_H
#define ZELVANE_APP_COMPACT_CONTROLS_H

class wxWindow;

// Makes the drop-downs and text fields of this window draw their content
// tightly enough to show whole values at the form's fixed sizes, with the
// style sheet's pixel sizes grown by FormScale. Does nothing where the
// toolkit is not GTK 3.
void UseCompactControls(wxWindow* window);
// Before the first mark shows in the control's window: the mark of a
// missing value and the text of a value not valid in the theme's error
// colour, made to stand out from the field's background.
void UseMarkColours(wxWindow* control);

// A colour as sRGB components from 0 to 1.
struct MarkRgb
{
    double red, green, blue;
};
// WCAG's contrast ratio of two colours, from 1 to 21.
double ContrastRatio(const MarkRgb& a, const MarkRgb& b);
// The theme's error colour, made lighter on a dark background or darker on
// a light one until it stands out from the background by 4.5:1, well above
// the 3:1 a mark that is not text needs.
MarkRgb MarkColour(const MarkRgb& error, const MarkRgb& background);

// The desktop's text resolution over the 96 dpi the form was drawn for,
// never below 1.
double TextScaleFactor();

#endif
