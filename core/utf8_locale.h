// The C library's character type set to UTF-8, for paths and file lines.
#ifndef ZELVANE_CORE_UTF8_LOCALE_H
#define ZELVANE_CORE_UTF8_LOCALE_H

// Paths and file lines go through the C library's converter, which follows
// LC_CTYPE; the toolkit leaves it at "C", where every non-ASCII character is
// lost. This sets it to the environment's locale when that is UTF-8, else to
// "C.UTF-8".
void UseUtf8CharacterType();

#endif
