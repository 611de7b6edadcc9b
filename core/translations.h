// The language the program speaks: the one the environment names, when a
// catalogue of it is installed, through wxWidgets' own translations. The C
// library's locale is left alone, so that numbers keep their point.
#ifndef ZELVANE_CORE_TRANSLATIONS_H
#define ZELVANE_CORE_TRANSLATIONS_H

#include <wx/string.h>

#include <functional>
#include <vector>

// The languages the environment asks for, first wanted first, as gettext
// reads them: LANGUAGE (a list, unless the locale is "C"), then the first of
// LC_ALL, LC_MESSAGES and LANG that is set. "de_DE.UTF-8@euro" gives
// "de_DE" and then "de"; "C" and "POSIX" end the list (English).
std::vector<wxString> WantedLanguages(const std::function<const char*(const char*)>& getenv);

// The first wanted language of which a catalogue is available, or empty
// for English.
wxString ChooseLanguage(const std::vector<wxString>& wanted, const std::vector<wxString>& available);

// Loads the program's catalogue (and, with toolkit, wxWidgets' own) in the
// environment's language; English when there is none. Catalogues are looked
// for under the environment's ZELVANE_LOCALEDIR first, then beside the
// program (installed under any prefix, or in its build tree), then where the
// build was configured to install, then in the system's folder. Gives the
// language chosen, empty for English.
wxString UseEnvironmentLanguage(bool toolkit);

// The same for a language named here ("de", "ja", empty for English), as a
// test picks one.
wxString UseLanguage(const wxString& language, bool toolkit);

// The C library's LC_MESSAGES from the environment, which the toolkit's own
// dialogs (GTK's file chooser) take their words from. A plain C locale
// ("C", "POSIX", "C.UTF-8") stays "C", in which gettext looks for no
// catalogue at all. The other categories stay as they are.
void UseEnvironmentMessages();

#endif
