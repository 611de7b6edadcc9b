#include "translations.h"

#include "carefulwrite/careful_write.h"

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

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

namespace
{
// The folder of the running program, by its own real path; empty when the
// system does not tell it.
wxString ProgramFolder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return wxString();
    path[length] = '\0';
    char* real = realpath(path, nullptr);
    const wxString folder = wxPathOnly(wxString(real ? real : path, *wxConvFileName));
    std::free(real);
    return folder;
}

// Where catalogues are: the folder a test names; beside the program, as
// installed under any prefix (../share/locale) or in the build tree
// (locale/); where the build was configured to install; and the system's
// own folder (wxWidgets' catalogue). Looked up by hand rather than through
// wxStandardPaths, which needs an application object that zelset-check and
// zelvane's --help never make.
std::vector<wxString> CatalogueFolders()
{
    std::vector<wxString> folders;
    if (const char* built = std::getenv("ZELVANE_LOCALEDIR"))
        if (*built)
            folders.push_back(wxString(built));
    const wxString program = ProgramFolder();
    if (!program.empty())
    {
        folders.push_back(program + "/../share/locale");
        folders.push_back(program + "/locale");
    }
    folders.push_back(ZELVANE_LOCALEDIR);
    folders.push_back("/usr/share/locale");
    return folders;
}

wxString CataloguePath(const wxString& folder, const wxString& language, const wxString& domain)
{
    return folder + "/" + language + "/LC_MESSAGES/" + domain + ".mo";
}

// The first folder's catalogue of that language, or an empty path.
wxString FindCatalogue(const wxString& domain, const wxString& language)
{
    for (const wxString& folder : CatalogueFolders())
    {
        const wxString path = CataloguePath(folder, language, domain);
        if (wxFileExists(path))
            return path;
    }
    return wxString();
}

class FolderLoader : public wxTranslationsLoader
{
public:
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override
    {
        const wxString path = FindCatalogue(domain, language);
        return path.empty() ? nullptr : wxMsgCatalog::CreateFromFile(path, domain);
    }

    wxArrayString GetAvailableTranslations(const wxString& domain) const override
    {
        wxArrayString languages;
        for (const wxString& folder : CatalogueFolders())
        {
            wxDir dir;
            if (!wxDir::Exists(folder) || !dir.Open(folder))
                continue;
            wxString language;
            for (bool more = dir.GetFirst(&language, wxString(), wxDIR_DIRS); more;
                 more = dir.GetNext(&language))
                if (wxFileExists(CataloguePath(folder, language, domain)) &&
                    languages.Index(language) == wxNOT_FOUND)
                    languages.push_back(language);
        }
        return languages;
    }
};
} // namespace

namespace
{
std::string TranslatedWords(const char* english)
{
    return std::string(wxGetTranslation(wxString::FromUTF8(english)).utf8_str());
}
} // namespace

wxString UseLanguage(const wxString& language, bool toolkit)
{
    // The careful writer's words, which it shows in the window, speak the
    // same language.
    TranslateWriteWords(language.empty() ? nullptr : &TranslatedWords);
    if (language.empty())
    {
        wxTranslations::Set(nullptr);
        return wxString();
    }
    wxTranslations* translations = new wxTranslations;
    translations->SetLoader(new FolderLoader);
    translations->SetLanguage(language);
    if (toolkit)
        translations->AddStdCatalog();
    translations->AddCatalog("zelvane", wxLANGUAGE_ENGLISH_US);
    wxTranslations::Set(translations);
    return language;
}

void UseEnvironmentMessages()
{
    const char* messages = std::setlocale(LC_MESSAGES, "");
    if (messages && IsPlainC(messages))
        std::setlocale(LC_MESSAGES, "C");
}

wxString UseEnvironmentLanguage(bool toolkit)
{
    // Only the languages asked for are looked up: listing the system's whole
    // locale folder took longer than the rest of what zelvane adds to the
    // window's start.
    const std::vector<wxString> wanted =
        WantedLanguages([](const char* name) { return std::getenv(name); });
    std::vector<wxString> available;
    for (const wxString& language : wanted)
        if (!FindCatalogue("zelvane", language).empty())
            available.push_back(language);
    return UseLanguage(ChooseLanguage(wanted, available), toolkit);
}
