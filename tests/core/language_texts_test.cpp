// The program's texts as each language writes them: its quotation marks,
// its lists, its numbers, its ranges and its units; --json and the file stay
// the English bytes.
#include "check/check_report.h"
#include "core/texts.h"
#include "core/translations.h"
#include "deffile/definition_check.h"
#include "deffile/definition_format.h"
#include "form/catalogues.h"
#include "support/examples.h"

#include "support/wx_print.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace
{
// The five catalogues of the build, and English.
const char* const Languages[] = {"", "de", "es", "fr", "ja", "zh_CN"};

class LanguageTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The catalogues this build made, unless the run names others.
        setenv("ZELVANE_LOCALEDIR", ZELVANE_BUILD_LOCALEDIR, 0);
        BuildCodeTables();
    }
    void TearDown() override { UseLanguage(wxString(), false); }

    void Speak(const char* language) { ASSERT_EQ(UseLanguage(language, false), wxString(language)); }

    // The checker's text for a file, in the language spoken.
    static std::string CheckerText(const std::string& file)
    {
        return TextReport("f", CheckDefinitionText(file));
    }
};
} // namespace

// Names and values stand in the language's own quotation marks, in the
// window's texts and in the judgement of a file alike; English keeps its
// plain marks for the values that editors and scripts match.
TEST_F(LanguageTexts, EachLanguageQuotesInItsOwnMarks)
{
    const std::map<std::string, std::pair<const char*, const char*>> marks = {
        {"", {"\u201c", "\u201d"}},        {"de", {"\u201e", "\u201c"}},
        {"es", {"\u00ab", "\u00bb"}},      {"fr", {"\u00ab\u202f", "\u202f\u00bb"}},
        {"ja", {"\u300c", "\u300d"}},      {"zh_CN", {"\u201c", "\u201d"}},
    };
    for (const char* language : Languages)
    {
        SCOPED_TRACE(language);
        Speak(language);
        const auto& mark = marks.at(language);
        const std::string quoted = std::string(mark.first) + "night.zelset" + mark.second;
        EXPECT_EQ(Utf8(CurlyQuoted("night.zelset")), quoted);
        const std::string value =
            *language ? std::string(mark.first) + "Mos1" + mark.second : std::string("'Mos1'");
        EXPECT_EQ(Utf8(ValueQuoted("Mos1")), value);
        // The judgement of a file quotes its values so.
        const std::string text = CheckerText(With(OrvexLongFile, "DEWAR", "Mos1"));
        EXPECT_NE(text.find(value), std::string::npos) << text;
        EXPECT_EQ(text.find("'Mos1'") == std::string::npos, *language != 0) << text;
    }
}

// A list of names is joined as the language joins it: Japanese and Chinese
// with "、" and no space.
TEST_F(LanguageTexts, ListsAreJoinedAsTheLanguageJoinsThem)
{
    const std::map<std::string, const char*> between = {
        {"", ", "}, {"de", ", "}, {"es", ", "}, {"fr", ", "}, {"ja", "\u3001"}, {"zh_CN", "\u3001"},
    };
    const ObservationRecord empty;
    for (const char* language : Languages)
    {
        SCOPED_TRACE(language);
        Speak(language);
        const std::string joined = Utf8(InputName(InputMonth, empty)) + between.at(language) +
                                   Utf8(InputName(InputYear, empty)) + between.at(language) +
                                   Utf8(InputName(InputInstrument, empty));
        EXPECT_NE(Utf8(MissingValuesText(empty)).find(joined), std::string::npos) << MissingValuesText(empty);
    }
}

// Counts in text are grouped as the language groups them, never as the file
// writes numbers; ranges take an en dash; sizes name their unit in the
// language, "byte" in its plural forms.
TEST_F(LanguageTexts, NumbersRangesAndSizesReadAsTheLanguageWritesThem)
{
    const struct
    {
        const char* language;
        const char* count;           // 1048577
        const char* tooLong;         // the MASK cut
        const char* range;           // two lines that are no settings
        const char* sizes[4];        // 1, 512, 1048577 bytes and 1 MiB
    } rows[] = {
        {"", "1,048,577", "MASK is 70,000 characters long; the form keeps the first 65,534",
         " (lines 12\u201313)", {"1 byte", "512 bytes", "1,048,577 bytes", "1 MiB"}},
        {"de", "1.048.577", "70.000", " (Zeilen 12\u201313)", {"1 Byte", "512 Byte", "1.048.577 Byte", "1 MiB"}},
        {"es", "1.048.577", "70.000", " (l\u00edneas 12\u201313)",
         {"1 byte", "512 bytes", "1.048.577 bytes", "1 MiB"}},
        {"fr", "1\u202f048\u202f577", "70\u202f000", " (lignes 12\u201313)",
         {"1 octet", "512 octets", "1\u202f048\u202f577 octets", "1 Mio"}},
        {"ja", "1,048,577", "70,000", "\uff0812\u301c13 \u884c\u76ee\uff09",
         {"1 \u30d0\u30a4\u30c8", "512 \u30d0\u30a4\u30c8", "1,048,577 \u30d0\u30a4\u30c8", "1 MiB"}},
        {"zh_CN", "1,048,577", "70,000", "\uff08\u7b2c 12\u201313 \u884c\uff09",
         {"1 \u5b57\u8282", "512 \u5b57\u8282", "1,048,577 \u5b57\u8282", "1 MiB"}},
    };
    const std::string longMask = With(OrvexLongFile, "MASK", std::string(70000, 'm').c_str());
    const std::string twoOtherLines = std::string(OrvexLongFile) + "OBSERVER Smith\nEXPTIME 1200\n";
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.language);
        Speak(row.language);
        EXPECT_EQ(Utf8(CountText(1048577)), row.count);
        const std::string cut = CheckerText(longMask);
        EXPECT_NE(cut.find(row.tooLong), std::string::npos) << cut;
        if (*row.language && std::string(row.language) != "ja" && std::string(row.language) != "zh_CN")
        {
            EXPECT_EQ(cut.find("70,000"), std::string::npos) << "a decimal to this reader: " << cut;
        }
        const std::string range = CheckerText(twoOtherLines);
        EXPECT_NE(range.find(row.range), std::string::npos) << range;
        const unsigned long long sizes[] = {1, 512, 1048577, 1 << 20};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Utf8(SizeText(sizes[i])), row.sizes[i]);
    }
}

// The file a form writes is the same bytes in every language.
TEST_F(LanguageTexts, TheFileIsTheSameInEveryLanguage)
{
    for (const char* language : Languages)
    {
        Speak(language);
        EXPECT_EQ(FormatDefinition(OrvexLongExample()), OrvexLongFile) << language;
    }
}
