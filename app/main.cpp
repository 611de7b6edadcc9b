#include "my_app.h"
#include "utf8_locale.h"

wxIMPLEMENT_APP_NO_MAIN(MyApp);

int main(int argc, char** argv)
{
    UseUtf8CharacterType();
    const int status = ReadZelvaneArguments(argc, argv);
    if (status >= 0)
        return status;
    return wxEntry(argc, argv);
}
