/*
 * Changes LC_CTYPE alone, so number formats stay.
 */
#include "utf8_locale.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

void UseUtf8CharacterType()
{
    // nl_langinfo describes the locale just set, so setlocale runs first.
    if (std::setlocale(LC_CTYPE, "") &&
        std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    std::setlocale(LC_CTYPE, "C.UTF-8");
}
