#include "deffile/careful_write.h"
#include "my_app.h"
#include "utf8_locale.h"

#include <cstdio>
#include <cstdlib>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    UseUtf8CharacterType();
    IgnoreFileSizeSignal();
    // Started from the menu there is nothing to read.
    const int status = argc > 1 ? ReadZelvaneArguments(argc, argv) : -1;
    if (status >= 0)
        return status;
#ifdef __WXGTK3__
    // Said plainly, instead of the toolkit's own "Unable to initialize GTK+".
    if (!gtk_init_check(&argc, &argv))
    {
        std::fprintf(stderr, "zelvane is a desktop program and needs a display: run it in a "
                             "graphical session (%s).\n",
                     getenv("DISPLAY") && *getenv("DISPLAY") ? "the display cannot be opened"
                                                             : "DISPLAY is not set");
        return 1;
    }
#endif
    return wxEntry(argc, argv);
}
