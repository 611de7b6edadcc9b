// How the program's texts put a value, a size, a list of names and a file's
// path, and how a text read from a file falls into lines.
#ifndef ZELVANE_CORE_TEXTS_H
#define ZELVANE_CORE_TEXTS_H

#include <wx/string.h>

#include <string>
#include <string_view>
#include <vector>

// A file's name or a value as the program's texts quote it, in the
// quotation marks of the language in use: “value”, „value“, « value ».
wxString CurlyQuoted(const wxString& value);

// A value of a file as the judgement of the file quotes it: 'value' in
// English, which editors and scripts match; in the marks of CurlyQuoted in
// the other languages.
wxString ValueQuoted(const wxString& value);

// "70,000": a count as the language writes it in text ("70.000" in
// German), never as the file or --json write numbers.
wxString CountText(unsigned long long count);

// "1 MiB", "512 bytes": a size as a person reads it, in the language in use.
wxString SizeText(unsigned long long bytes);

// The translation of a text marked with wxTRANSLATE whose English is not
// ASCII, looked up as UTF-8 whatever the C library's character type.
wxString Translated(const char* utf8);

// "Mask, Mode": names listed in a sentence, as the language lists them
// ("マスク、モード").
wxString NamesText(const std::vector<wxString>& names);

// A path, or the careful writer's words with paths in them, as bytes: in
// the window's conversion of file names, which gives every name back as
// exactly its own bytes.
wxString FileNameText(const std::string& bytes);
// A text as UTF-8 bytes, whole (a NUL in it included), for output that is
// not the toolkit's.
std::string Utf8(const wxString& text);

// The lines of text, split at LF and without it; a last line without LF
// counts too. They point into text.
std::vector<std::string_view> LinesOf(std::string_view text);

#endif
