#include "deffile/careful_write.h"
#include "my_app.h"
#include "utf8_locale.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    UseUtf8CharacterType();
    IgnoreFileSizeSignal();
    // Started from the menu there is nothing to read.
    const int status = argc > 1 ? ReadZelvaneArguments(argc, argv) : -1;
    if (status >= 0)
        return status;
    return wxEntry(argc, argv);
}
