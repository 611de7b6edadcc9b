#include "catalogues.h"

#include <ctime>
#include <string>
#include <vector>

namespace
{
const wxString monthEntries[] = {
    wxTRANSLATE("January"), wxTRANSLATE("February"), wxTRANSLATE("March"),
    wxTRANSLATE("April"),   wxTRANSLATE("May"),      wxTRANSLATE("June"),
    wxTRANSLATE("July"),    wxTRANSLATE("August"),   wxTRANSLATE("September"),
    wxTRANSLATE("October"), wxTRANSLATE("November"), wxTRANSLATE("December")};
std::vector<wxString> yearEntries;
const wxString instrumentEntries[] = {Talm2Label, Talm3Label, OrvexLabel};
const wxString modeEntries[] = {"DIRECT", SpectroscopicLabel};
const wxString cameraEntries[] = {"SHORT f/2", LongCameraLabel};
const wxString gratingEntries[] = {"150 Line", "300 Line", "600 Line",
                                   "1200 Line", "MOE"};
const wxString grismEntries[] = {"150 line", "200 line", "300 line",
                                 "300 line red", "600 line"};
const wxString talm2Entries[] = {"Low", "med Blue", "med Red", "high Blue",
                                 "high Red"};
const wxString talm3Entries[] = {"low",      "med blue", "med red",
                                 "high blue", "high red", "VPH blue",
                                 "VPH red",  "VPH all"};

// Code in files, label in the drop-downs, in insertion order.
const char* const codeLabelPairs[][2] = {
    {"DIRECT", "DIRECT"},
    {"SPEC", SpectroscopicLabelText},
    {"SHORT", "SHORT f/2"},
    {"LONG", LongCameraLabelText},
    {"ORVEX_150A", "150 Line"},
    {"ORVEX_300A", "300 Line"},
    {"ORVEX_600A", "600 Line"},
    {"ORVEX_1200A", "1200 Line"},
    {"MOE", "MOE"},
    {"ORVEX_grism_150", "150 line"},
    {"ORVEX_grism_200", "200 line"},
    {"ORVEX_grism_300", "300 line"},
    {"ORVEX_grism_300R", "300 line red"},
    {"ORVEX_grism_600", "600 line"},
    {"TALM_low", "Low"},
    {"TALM_med_blue", "med Blue"},
    {"TALM_med_red", "med Red"},
    {"TALM_high_blue", "high Blue"},
    {"TALM_high_red", "high Red"},
    {"TALM3_low", "low"},
    {"TALM3_med_blue", "med blue"},
    {"TALM3_med_red", "med red"},
    {"TALM3_high_blue", "high blue"},
    {"TALM3_high_red", "high red"},
    {"TALM3_VPHred", "VPH red"},
    {"TALM3_VPHblue", "VPH blue"},
    {"TALM3_VPHall", "VPH all"},
};
} // namespace

#define CHOICES(array) {array, int(WXSIZEOF(array))}

const ChoiceList MonthNames = {monthEntries, int(WXSIZEOF(monthEntries)), true};
ChoiceList YearChoices = {nullptr, 0};
const ChoiceList InstrumentChoices = CHOICES(instrumentEntries);
const ChoiceList ModeChoices = CHOICES(modeEntries);
const ChoiceList CameraChoices = CHOICES(cameraEntries);
const ChoiceList GratingChoices = CHOICES(gratingEntries);
const ChoiceList GrismChoices = CHOICES(grismEntries);
const ChoiceList Talm2Dispersers = CHOICES(talm2Entries);
const ChoiceList Talm3Dispersers = CHOICES(talm3Entries);

StringTable CodeToLabel;
StringTable LabelToCode;
StringTable FileKeywords;

void BuildYearChoices(int lastYear)
{
    yearEntries.clear();
    for (int year = FirstListedYear; year <= lastYear; ++year)
        yearEntries.push_back(wxString::FromAscii(std::to_string(year).c_str()));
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
    BuildYearChoices(utc.tm_year + 1900 + 1);

    for (const auto& pair : codeLabelPairs)
        CodeToLabel[pair[0]] = pair[1];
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
    return found == table.end() ? wxString() : found->second;
}

bool ChoiceListHas(const ChoiceList& list, const wxString& label)
{
    for (int i = 0; i < list.count; ++i)
        if (list.entries[i] == label)
            return true;
    return false;
}

// Any instrument other than ORVEX and TALM3, none included, offers TALM2's.
const ChoiceList& DisperserChoices(const wxString& instrument, const wxString& camera)
{
    if (instrument == OrvexLabel)
        return camera == LongCameraLabel ? GratingChoices : GrismChoices;
    return instrument == Talm3Label ? Talm3Dispersers : Talm2Dispersers;
}

const char* DisperserChoicesName(const wxString& instrument, const wxString& camera)
{
    if (instrument == OrvexLabel)
        return camera == LongCameraLabel ? wxTRANSLATE("ORVEX's gratings") : wxTRANSLATE("ORVEX's grisms");
    return instrument == Talm3Label ? wxTRANSLATE("TALM3's grisms") : wxTRANSLATE("TALM2's grisms");
}
