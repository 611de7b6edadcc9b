/*
 * Finds runs of letters, digits and marks in a GTK label's text and forbids line breaks inside
 * those that hold a Chinese or Japanese character. A hook on the widgets' map signal does this for
 * labels in message dialogs as they appear, and KeepWordsWhole can be called directly for one
 * label. Without GTK 3, installing the hook does nothing.
 */
#include "whole_words.h"

#ifdef __WXGTK3__
namespace
{
// A run longer than this is a sentence, not a word: it may break anywhere.
const int LongestWord = 20;

// The long vowel mark is tested by number because Unicode gives it the script Common, not
// Katakana.
bool IsCjk(gunichar c)
{
    const GUnicodeScript script = g_unichar_get_script(c);
    return script == G_UNICODE_SCRIPT_HAN || script == G_UNICODE_SCRIPT_HIRAGANA ||
           script == G_UNICODE_SCRIPT_KATAKANA || c == 0x30FC; // ー
}

bool InWord(gunichar c)
{
    return g_unichar_isalnum(c) || g_unichar_ismark(c) || c == 0x30FC;
}

// Whether the attribute is one this file put there.
gboolean IsOurs(PangoAttribute* attribute, gpointer)
{
    return attribute->klass->type == PANGO_ATTR_ALLOW_BREAKS;
}

gboolean KeepWordsWholeOnMap(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count == 0)
        return TRUE;
    GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (GTK_IS_LABEL(object) && GTK_IS_MESSAGE_DIALOG(gtk_widget_get_toplevel(GTK_WIDGET(object))))
        KeepWordsWhole(GTK_LABEL(object));
    return TRUE; // stays for every later box
}
} // namespace

void KeepWordsWhole(GtkLabel* label)
{
    PangoAttrList* before = gtk_label_get_attributes(label);
    // A copy is edited, since the list got from the label still belongs to the label.
    PangoAttrList* attributes = before ? pango_attr_list_copy(before) : pango_attr_list_new();
    // The runs of the text before.
    pango_attr_list_unref(pango_attr_list_filter(attributes, IsOurs, nullptr));
    const char* text = gtk_label_get_text(label);
    const char* start = nullptr;
    int length = 0;
    bool cjk = false;
    for (const char* at = text;; at = g_utf8_next_char(at))
    {
        // The end of the text counts as a zero character outside any word, so a run that reaches
        // it is closed too.
        const gunichar c = *at ? g_utf8_get_char(at) : 0;
        if (c && InWord(c))
        {
            if (!start)
            {
                start = at;
                length = 0;
                cjk = false;
            }
            ++length;
            cjk = cjk || IsCjk(c);
            continue;
        }
        // デュワーオフセットファイル is 13 characters, so it is kept whole; a single character has no inside to
        // break.
        if (start && cjk && length > 1 && length <= LongestWord)
        {
            PangoAttribute* whole = pango_attr_allow_breaks_new(FALSE);
            // Pango counts in bytes, end excluded: those 13 characters at the start of a text give
            // 0 to 39.
            whole->start_index = guint(start - text);
            whole->end_index = guint(at - text);
            pango_attr_list_insert(attributes, whole);
        }
        start = nullptr;
        if (!c)
            break;
    }
    gtk_label_set_attributes(label, attributes);
    pango_attr_list_unref(attributes);
}

void KeepWordsWholeInMessageBoxes()
{
    static bool hooked = false;
    if (hooked)
        return;
    hooked = true;
    // The signal is registered when the widget class is first made, so the lookup below needs the
    // class to exist.
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WIDGET));
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, KeepWordsWholeOnMap, nullptr,
                               nullptr);
}
#else
void KeepWordsWholeInMessageBoxes()
{
}
#endif
