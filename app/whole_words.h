// Japanese and Chinese words kept whole where a label wraps. Pango may break
// between any two of their characters ("デュワーオフセットファイ" / "ル");
// these labels break only at spaces and punctuation, as CSS's
// "word-break: keep-all" has it. A run of more than 20 characters is a
// sentence, which may still break anywhere.
#ifndef ZELVANE_APP_WHOLE_WORDS_H
#define ZELVANE_APP_WHOLE_WORDS_H

#include <wx/defs.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>

// The label's words kept whole for the text it shows now; called again
// after the text changes. Its other attributes stay.
void KeepWordsWhole(GtkLabel* label);
#endif

// Every message box's labels keep their words whole, from now on.
void KeepWordsWholeInMessageBoxes();

#endif
