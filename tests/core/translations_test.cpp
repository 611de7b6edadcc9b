/*
 * Checks how the environment's variables become a list of wanted languages, how one of them is
 * matched to a catalogue, and how the process's LC_MESSAGES is set. The first two steps are tested
 * on tables of plain values, without touching the real environment. The last changes LC_ALL and
 * the locale of the whole process, so those tests hold a guard that restores both.
 */
#include "core/translations.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <map>
#include <optional>
#include <string>

namespace
{
std::vector<wxString> Wanted(const std::map<std::string, const char*>& environment)
{
    // Stands in for getenv: nullptr for a variable not in the map, and the value, perhaps empty,
    // for one that is.
    return WantedLanguages([&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second;
    });
}
} // namespace

// The variables as gettext reads them: LANGUAGE's list first, but not in the
// "C" locale; then the first of LC_ALL, LC_MESSAGES and LANG that is set.
TEST(Translations, TheEnvironmentNamesTheLanguage)
{
    // A name is cut at its codeset, then at its country: "sr_RS.UTF-8@latin" gives sr_RS, then sr.
    // With LANGUAGE "zh_CN:es" and LANG "de_DE.UTF-8" the list goes on to LANG's languages after
    // its own.
    const struct
    {
        std::map<std::string, const char*> environment;
        std::vector<wxString> wanted;
        const char* why;
    } rows[] = {
        {{}, {}, "nothing set: English"},
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}, "the country, then the language alone"},
        {{{"LANG", "sr_RS.UTF-8@latin"}}, {"sr_RS", "sr"}, "a modifier goes with the codeset"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR", "fr"}, "LC_MESSAGES before LANG"},
        {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, {"ja_JP", "ja"}, "LC_ALL before both"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}}, {"de_DE", "de"}, "an empty variable counts as unset"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "zh_CN:es"}}, {"zh_CN", "zh", "es", "de_DE", "de"}, "LANGUAGE's list first"},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}, "the C locale ignores LANGUAGE"},
        {{{"LANGUAGE", "de"}}, {}, "LANGUAGE alone, in the C locale: English"},
        {{{"LC_ALL", "POSIX"}, {"LANG", "de_DE.UTF-8"}}, {}, "POSIX is English"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Wanted(row.environment), row.wanted) << row.why;
}

TEST(Translations, TheFirstWantedLanguageWithACatalogueIsChosen)
{
    const std::vector<wxString> available = {"de", "es", "fr", "ja", "zh_CN"};
    // An empty choice means English. zh_TW falls back to zh but not to zh_CN, another country's
    // catalogue. English ends the search although it has no catalogue in the list, so the "de"
    // after "en" is not reached.
    const struct
    {
        std::vector<wxString> wanted;
        const char* chosen;
        const char* why;
    } rows[] = {
        {{"de_DE", "de"}, "de", "the language when the country has none of its own"},
        {{"zh_CN", "zh"}, "zh_CN", "the country's own"},
        {{"zh_TW", "zh"}, "", "no catalogue for zh_TW nor zh: English"},
        {{"pt_BR", "pt", "fr"}, "fr", "the next in the list"},
        {{"en_GB", "en", "de"}, "", "English asked for before German"},
        {{}, "", "nothing asked for"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ChooseLanguage(row.wanted, available), row.chosen) << row.why;
}

namespace
{
// Sets LC_ALL for one test and puts it and LC_MESSAGES back after.
class WithLcAll
{
public:
    // A null locale only asks for the current name. It is copied because a later setlocale may
    // overwrite the string returned.
    WithLcAll() : messages_(std::setlocale(LC_MESSAGES, nullptr))
    {
        if (const char* const all = std::getenv("LC_ALL"))
            all_ = all;
    }
    ~WithLcAll()
    {
        if (all_)
            setenv("LC_ALL", all_->c_str(), 1);
        else
            unsetenv("LC_ALL");
        std::setlocale(LC_MESSAGES, messages_.c_str());
    }
    // Changes the variable alone; the locale stays as it was until UseEnvironmentMessages is
    // called.
    void Set(const char* value) { setenv("LC_ALL", value, 1); }

private:
    std::string messages_;
    std::optional<std::string> all_;
};
} // namespace

// GTK's own dialogs follow LC_MESSAGES; a plain C locale stays "C", where
// gettext looks for no catalogue at all.
TEST(Translations, APlainCLocaleKeepsMessagesC)
{
    WithLcAll restore;
    for (const char* plain : {"C.UTF-8", "C.utf8", "POSIX", "C"})
    {
        restore.Set(plain);
        UseEnvironmentMessages();
        EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C") << plain;
    }
}

TEST(Translations, MessagesFollowTheEnvironment)
{
    // Only finds out whether the locale is installed: newlocale returns null if it is not, and
    // leaves the process's own locale alone. The object is freed at once, as the test needs
    // nothing more from it.
    locale_t german = newlocale(LC_MESSAGES_MASK, "de_DE.UTF-8", nullptr);
    if (!german)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed here (scripts/test makes it)";
    freelocale(german);
    WithLcAll restore;
    restore.Set("de_DE.UTF-8");
    UseEnvironmentMessages();
    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "de_DE.UTF-8");
}
