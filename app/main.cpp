#include "carefulwrite/careful_write.h"
#include "my_app.h"
#include "core/translations.h"
#include "core/utf8_locale.h"

#include <wx/intl.h>

#include <cstdio>
#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    UseUtf8CharacterType();
    // Numbers keep the C library's point.
    UseEnvironmentMessages();
    UseEnvironmentLanguage(true);
    IgnoreFileSizeSignal();
    // Started from the menu there is nothing to read.
    const int status = argc > 1 ? ReadZelvaneArguments(argc, argv) : -1;
    if (status >= 0)
        return status;
    // Said plainly, instead of the toolkit's own "Unable to initialize GTK+".
    const char* x = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland))
    {
        const wxString text = _("zelvane is a desktop program and needs a display: run it in a "
                                "graphical session (DISPLAY is not set).");
        std::fprintf(stderr, "%s\n", text.utf8_str().data());
        return 1;
    }
    return wxEntry(argc, argv);
}
