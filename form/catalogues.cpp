/*
 * Holds the instrument table and derives from it the drop-down lists and the maps between file
 * codes and labels. The lists are views: each ChoiceList points into a vector of labels that must
 * outlive it and not grow afterwards. Everything is built during static initialisation, top to
 * bottom, so the order of the definitions matters. The look-up functions then search the finished
 * table and return pointers or references into it, with an empty list or nullptr for an unknown
 * instrument.
 */
#include "catalogues.h"

#include <ctime>
#include <string>
#include <vector>

namespace
{
// The position is the month's number counted from 0: RecordValue stores the selected position as
// monthIndex and reads the English name back from it.
const wxString monthEntries[] = {
    wxTRANSLATE("January"), wxTRANSLATE("February"), wxTRANSLATE("March"),
    wxTRANSLATE("April"),   wxTRANSLATE("May"),      wxTRANSLATE("June"),
    wxTRANSLATE("July"),    wxTRANSLATE("August"),   wxTRANSLATE("September"),
    wxTRANSLATE("October"), wxTRANSLATE("November"), wxTRANSLATE("December")};
std::vector<wxString> yearEntries;
// Code in files, label in the drop-down, whose list is made from these.
const CodedChoice modePairs[] = {{"DIRECT", "DIRECT"}, {"SPEC", SpectroscopicLabelText}};

// clang-format off
// Each code is written out: not every one starts with its instrument's name.
std::vector<InstrumentInfo> instrumentTable = {
    {"TALM2",
     {{{"", ""},
       {{"TALM_low", "Low"}, {"TALM_med_blue", "med Blue"}, {"TALM_med_red", "med Red"},
        {"TALM_high_blue", "high Blue"}, {"TALM_high_red", "high Red"}},
       wxTRANSLATE("TALM2's grisms"), false, "TALM_direct_grism",
       {{StillInUse, "TALM2"}}}},
     nullptr},
    {"TALM3",
     {{{"", ""},
       {{"TALM3_low", "low"}, {"TALM3_med_blue", "med blue"}, {"TALM3_med_red", "med red"},
        {"TALM3_high_blue", "high blue"}, {"TALM3_high_red", "high red"},
        {"TALM3_VPHblue", "VPH blue"}, {"TALM3_VPHred", "VPH red"}, {"TALM3_VPHall", "VPH all"}},
       wxTRANSLATE("TALM3's grisms"), false, "TALM_direct_grism",
       {{StillInUse, "TALM3"}}}},
     nullptr},
    {"ORVEX",
     {{{"SHORT", "SHORT f/2"},
       {{"ORVEX_grism_150", "150 line"}, {"ORVEX_grism_200", "200 line"},
        {"ORVEX_grism_300", "300 line"}, {"ORVEX_grism_300R", "300 line red"},
        {"ORVEX_grism_600", "600 line"}},
       wxTRANSLATE("ORVEX's grisms"), false, "ORVEX_grism_direct",
       {{2005.667f, "SITE"}, {2008.333f, "SITE2"}, {StillInUse, "E2V"}}},
      {{"LONG", "LONG f/4"},
       {{"ORVEX_150A", "150 Line"}, {"ORVEX_300A", "300 Line"}, {"ORVEX_600A", "600 Line"},
        {"ORVEX_1200A", "1200 Line"}, {"MOE", "MOE"}},
       wxTRANSLATE("ORVEX's gratings"), true, "ORVEX_direct",
       {{2011.833f, "SITE"}, {StillInUse, "Mos3"}}}},
     wxTRANSLATE("ORVEX's cameras")},
};
// clang-format on

ChoiceList ChoicesOf(const std::vector<wxString>& labels)
{
    return {labels.data(), int(labels.size())};
}

// The drop-downs' lists, made once from the table before anything reads it.
std::vector<wxString> instrumentEntries = [] {
    std::vector<wxString> labels;
    // Taken by non-const reference, since the loop writes the label vectors and views into the
    // table itself.
    for (InstrumentInfo& instrument : instrumentTable)
    {
        labels.push_back(instrument.label);
        for (CameraInfo& camera : instrument.cameras)
        {
            if (instrument.HasCamera())
                instrument.cameraLabels.push_back(camera.camera.label);
            for (const CodedChoice& disperser : camera.dispersers)
                camera.disperserLabels.push_back(disperser.label);
            // Taken only after the last push_back, because a growing vector may move its entries
            // and leave the view pointing at freed memory.
            camera.disperserChoices = ChoicesOf(camera.disperserLabels);
        }
        instrument.cameraChoices = ChoicesOf(instrument.cameraLabels);
    }
    return labels;
}();
std::vector<wxString> modeEntries = [] {
    std::vector<wxString> labels;
    for (const CodedChoice& mode : modePairs)
        labels.push_back(mode.label);
    return labels;
}();
const ChoiceList noChoices = {nullptr, 0};
} // namespace

#define CHOICES(array) {array, int(WXSIZEOF(array))}

// The last field marks the list as translated: the drop-down shows translations while these
// entries stay English.
const ChoiceList MonthNames = {monthEntries, int(WXSIZEOF(monthEntries)), true};
ChoiceList YearChoices = {nullptr, 0};
const ChoiceList InstrumentChoices = ChoicesOf(instrumentEntries);
const ChoiceList ModeChoices = ChoicesOf(modeEntries);
const char* const InstrumentsName = wxTRANSLATE("TALM2, TALM3 and ORVEX");
const std::vector<InstrumentInfo>& Instruments = instrumentTable;

StringTable CodeToLabel;
StringTable LabelToCode;
StringTable FileKeywords;

void BuildYearChoices(int lastYear)
{
    yearEntries.clear();
    // Both ends are included: a lastYear of 2005 gives 2003, 2004 and 2005, and one before 2003
    // gives an empty list.
    for (int year = FirstListedYear; year <= lastYear; ++year)
        yearEntries.push_back(wxString::FromAscii(std::to_string(year).c_str()));
    // Set again after each refill, as the vector may have moved its storage.
    YearChoices.entries = yearEntries.data();
    YearChoices.count = int(yearEntries.size());
}

void BuildCodeTables()
{
    // Set-ups are prepared for the coming nights, which may fall in next
    // year; a few hours of time zone make no difference to that.
    const std::time_t now = std::time(nullptr);
    std::tm utc = {};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900, so in 2024 it is 124 and the list ends at 124 + 1900 + 1 = 2025.
    BuildYearChoices(utc.tm_year + 1900 + 1);

    for (const CodedChoice& mode : modePairs)
        CodeToLabel[mode.code] = mode.label;
    for (const InstrumentInfo& instrument : Instruments)
        for (const CameraInfo& camera : instrument.cameras)
        {
            // TALM2 and TALM3 have an empty camera code and label; the test keeps an empty key out
            // of both tables.
            if (instrument.HasCamera())
                CodeToLabel[camera.camera.code] = camera.camera.label;
            for (const CodedChoice& disperser : camera.dispersers)
                CodeToLabel[disperser.code] = disperser.label;
        }
    // Reversing works only while every label is unique, case included: "150 line" gives
    // ORVEX_grism_150 but "150 Line" gives ORVEX_150A. Were two codes to share a label, the later
    // code in map order would win.
    for (const auto& entry : CodeToLabel)
        LabelToCode[entry.second] = entry.first;
}

namespace
{
// Whichever program links the core finds the tables built before its first
// line runs; the tables above are made before this, being earlier in the file.
struct CodeTablesAtStart
{
    CodeTablesAtStart() { BuildCodeTables(); }
} codeTablesAtStart;
} // namespace

wxString LookUp(const StringTable& table, const wxString& key)
{
    const StringTable::const_iterator found = table.find(key);
    // An empty result can mean a missing key or an empty value; find, unlike operator[], adds
    // nothing to the table.
    return found == table.end() ? wxString() : found->second;
}

bool ChoiceListHas(const ChoiceList& list, const wxString& label)
{
    for (int i = 0; i < list.count; ++i)
        if (list.entries[i] == label)
            return true;
    return false;
}

const InstrumentInfo* FindInstrument(const wxString& label)
{
    for (const InstrumentInfo& instrument : Instruments)
        if (label == instrument.label)
            return &instrument;
    return nullptr;
}

const CameraInfo* FindCamera(const wxString& instrument, const wxString& camera)
{
    const InstrumentInfo* found = FindInstrument(instrument);
    if (!found)
        return nullptr;
    if (found->HasCamera())
        for (const CameraInfo& info : found->cameras)
            if (camera == info.camera.label)
                return &info;
    // Reached without a camera choice or with an unknown label: ORVEX with "" gives SHORT f/2.
    // Each instrument therefore needs at least one camera entry.
    return &found->cameras.front();
}

const char* const InstrumentBeforeChoice = "TALM2";

namespace
{
const CameraInfo* DisperserCamera(const wxString& instrument, const wxString& camera)
{
    // Only an empty name falls back to TALM2; an unknown one still yields nullptr.
    return FindCamera(instrument.empty() ? wxString(InstrumentBeforeChoice) : instrument, camera);
}
} // namespace

const ChoiceList& DisperserChoices(const wxString& instrument, const wxString& camera)
{
    const CameraInfo* found = DisperserCamera(instrument, camera);
    // Both outcomes are objects that outlive the call, so the returned reference stays valid.
    return found ? found->disperserChoices : noChoices;
}

const char* DisperserChoicesName(const wxString& instrument, const wxString& camera)
{
    const CameraInfo* found = DisperserCamera(instrument, camera);
    return found ? found->dispersersName : nullptr;
}

const ChoiceList& CameraChoices(const wxString& instrument)
{
    const InstrumentInfo* found = FindInstrument(instrument);
    return found ? found->cameraChoices : noChoices;
}
