// The fixed vocabulary of the form: the choice lists shown by the drop-downs,
// the tables that translate between file codes and display labels, and the
// instruments' facts.
#ifndef ZELVANE_FORM_CATALOGUES_H
#define ZELVANE_FORM_CATALOGUES_H

#include <wx/string.h>
#include <wx/translation.h>

#include <limits>
#include <map>
#include <vector>

// The labels the form's rules turn on. Compared wide, as wxString holds its
// text: a comparison with a narrow literal converts it through the C library
// every time, which was a third of the checker's work. NameText is the same
// label narrow, for tables.
#define ZELVANE_LABEL(name, text) \
    const char name##Text[] = text; \
    const wchar_t name[] = L"" text
ZELVANE_LABEL(SpectroscopicLabel, "SPECTROSCOPIC");
// The disperser input's label: a camera that takes a grating at an angle
// calls it "Grating".
const char GratingLabel[] = wxTRANSLATE("Grating");
const char GrismLabel[] = wxTRANSLATE("Grism");
#undef ZELVANE_LABEL

// A choice list is handed whole to a drop-down, with its count.
struct ChoiceList
{
    const wxString* entries;
    int count;
    // Shown in the program's language (the months); the record and the
    // file keep the entry itself, or its number.
    bool translated = false;
};

extern const ChoiceList MonthNames;
// From FirstListedYear through next year; filled by BuildCodeTables.
extern ChoiceList YearChoices;
// The instruments' labels, in the table's order.
extern const ChoiceList InstrumentChoices;
extern const ChoiceList ModeChoices;
// What the list of instruments is called in a sentence.
extern const char* const InstrumentsName;

// The instruments' facts, all in one table (catalogues.cpp): what the file
// says of each, what the form offers for it, and its detectors. Everything
// that turns on the instrument reads it; an instrument not in it has no
// camera, no dispersers and no detector.

// A value the file holds by its code and the form shows by its label.
struct CodedChoice
{
    const char* code;
    const char* label;
};

// From the previous swap until `until` (year + month/12, in single
// precision) the camera's detector was `detector`; the last is StillInUse.
struct DetectorSwap
{
    float until;
    const char* detector;
};
const float StillInUse = std::numeric_limits<float>::infinity();

// One camera of an instrument, or the only light path of one that has none
// (code and label empty).
struct CameraInfo
{
    CodedChoice camera;
    std::vector<CodedChoice> dispersers; // in the drop-down's order
    const char* dispersersName;          // in a sentence: "ORVEX's gratings"
    bool gratingWithAngle;               // the disperser is a grating set at an angle
    const char* directGrating;           // the GRATING value of a direct image
    std::vector<DetectorSwap> detectors; // in the order of the dates
    // The dispersers' labels for the drop-down, made from them.
    std::vector<wxString> disperserLabels = {};
    ChoiceList disperserChoices = {nullptr, 0};
};

struct InstrumentInfo
{
    const char* label;
    // The first is taken while none is chosen.
    std::vector<CameraInfo> cameras;
    const char* camerasName; // in a sentence: "ORVEX's cameras"; nullptr without a camera
    // The cameras' labels for the drop-down, made from them.
    std::vector<wxString> cameraLabels = {};
    ChoiceList cameraChoices = {nullptr, 0};
    bool HasCamera() const { return camerasName != nullptr; }
};

extern const std::vector<InstrumentInfo>& Instruments;

// The instrument of this label, or nullptr.
const InstrumentInfo* FindInstrument(const wxString& label);
// The instrument's camera of this label, or its first when none of its
// cameras has the label; nullptr for an instrument not in the table.
const CameraInfo* FindCamera(const wxString& instrument, const wxString& camera);

// wxString's operator< is the ordinal, case-sensitive comparison the tables need.
typedef std::map<wxString, wxString> StringTable;

extern StringTable CodeToLabel;
extern StringTable LabelToCode;
extern StringTable FileKeywords;

const int FirstListedYear = 2003;

// Fills CodeToLabel from the modes and the instruments, derives LabelToCode
// from it, and lists the years up to the year after the current one. It runs
// before main in every program that links the core, and nothing there runs
// it again; a test may, which changes only the years, should the year have
// turned since.
void BuildCodeTables();
// Lists FirstListedYear through lastYear in YearChoices.
void BuildYearChoices(int lastYear);

// The mapped string, or the empty string when the key is not in the table.
wxString LookUp(const StringTable& table, const wxString& key);

// Whether the list offers exactly this label.
bool ChoiceListHas(const ChoiceList& list, const wxString& label);

// Whose dispersers the form offers while no instrument is chosen (a file
// without a known INSTRUMENT is read so too): TALM2's, as it always has.
extern const char* const InstrumentBeforeChoice;

// The entries of the disperser drop-down for an instrument and camera, and
// what they are called in a sentence ("ORVEX's gratings"): for none chosen,
// InstrumentBeforeChoice's; no entries and nullptr for an instrument not in
// the table.
const ChoiceList& DisperserChoices(const wxString& instrument, const wxString& camera);
const char* DisperserChoicesName(const wxString& instrument, const wxString& camera);
// The instrument's cameras; no entries for one without, or not in the table.
const ChoiceList& CameraChoices(const wxString& instrument);

#endif
