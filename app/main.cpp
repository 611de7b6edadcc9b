#include "carefulwrite/careful_write.h"
#include "my_app.h"
#include "core/utf8_locale.h"

#include <cstdio>
#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    UseUtf8CharacterType();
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
        std::fprintf(stderr, "zelvane is a desktop program and needs a display: run it in a "
                             "graphical session (DISPLAY is not set).\n");
        return 1;
    }
    return wxEntry(argc, argv);
}
