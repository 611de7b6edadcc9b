#include "translations.h"

#include <wx/arrstr.h>
#include <wx/translation.h>

#include <cstdlib>
#include <cstring>

namespace
{
// "de_DE.UTF-8@euro" -> "de_DE", then "de".
void AddLocaleName(const wxString& name, std::vector<wxString>& languages)
{
    const wxString bare = name.BeforeFirst('.').BeforeFirst('@');
    if (bare.empty())
        return;
    languages.push_back(bare);
    if (bare.Contains("_"))
        languages.push_back(bare.BeforeFirst('_'));
}

bool IsPlainC(const char* name)
{
    return std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
           std::strncmp(name, "C.", 2) == 0;
}
} // namespace

std::vector<wxString> WantedLanguages(const std::function<const char*(const char*)>& getenv)
{
    const char* locale = nullptr;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = getenv(variable);
        if (value && *value)
        {
            locale = value;
            break;
        }
    }
    std::vector<wxString> languages;
    // As gettext has it: in the "C" locale LANGUAGE is not read.
    if (locale && IsPlainC(locale))
        return languages;
    const char* list = getenv("LANGUAGE");
    if (list && *list && locale)
    {
        for (const wxString& item : wxSplit(wxString(list), ':', '\0'))
        {
            if (item == "C" || item == "POSIX")
                return languages;
            AddLocaleName(item, languages);
        }
    }
    if (locale)
        AddLocaleName(locale, languages);
    return languages;
}

wxString ChooseLanguage(const std::vector<wxString>& wanted, const std::vector<wxString>& available)
{
    for (const wxString& language : wanted)
    {
        if (language == "en" || language.StartsWith("en_"))
            return wxString();
        for (const wxString& have : available)
            if (have == language)
                return language;
    }
    return wxString();
}

wxString UseLanguage(const wxString& language, bool toolkit)
{
    // Looked for first in the build tree a test names, then where installed.
    static bool prefixesAdded = false;
    if (!prefixesAdded)
    {
        prefixesAdded = true;
        if (const char* built = std::getenv("ZELVANE_LOCALEDIR"))
            if (*built)
                wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString(built));
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(ZELVANE_LOCALEDIR);
    }
    if (language.empty())
    {
        wxTranslations::Set(nullptr);
        return wxString();
    }
    wxTranslations* translations = new wxTranslations;
    translations->SetLanguage(language);
    if (toolkit)
        translations->AddStdCatalog();
    translations->AddCatalog("zelvane", wxLANGUAGE_ENGLISH_US);
    wxTranslations::Set(translations);
    return language;
}

wxString UseEnvironmentLanguage(bool toolkit)
{
    // The prefixes must be known before the catalogues on offer are listed.
    UseLanguage(wxString(), false);
    wxTranslations probe;
    const wxArrayString offered = probe.GetAvailableTranslations("zelvane");
    const std::vector<wxString> available(offered.begin(), offered.end());
    const wxString language =
        ChooseLanguage(WantedLanguages([](const char* name) { return std::getenv(name); }), available);
    return UseLanguage(language, toolkit);
}
