// The fixed vocabulary of the form: the choice lists shown by the drop-downs
// and the tables that translate between file codes and display labels.
#ifndef ZELVANE_FORM_CATALOGUES_H
#define ZELVANE_FORM_CATALOGUES_H

#include <wx/string.h>
#include <wx/translation.h>

#include <map>

// The labels the form's rules turn on: which rows show, which disperser
// list is offered, what the file says of the camera and the detector.
// Compared wide, as wxString holds its text: a comparison with a narrow
// literal converts it through the C library every time, which was a third
// of the checker's work. NameText is the same label narrow, for tables.
#define ZELVANE_LABEL(name, text) \
    const char name##Text[] = text; \
    const wchar_t name[] = L"" text
ZELVANE_LABEL(Talm2Label, "TALM2");
ZELVANE_LABEL(Talm3Label, "TALM3");
ZELVANE_LABEL(OrvexLabel, "ORVEX");
ZELVANE_LABEL(LongCameraLabel, "LONG f/4");
ZELVANE_LABEL(SpectroscopicLabel, "SPECTROSCOPIC");
// The disperser input's label: ORVEX's long camera takes gratings.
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
extern const ChoiceList InstrumentChoices;
extern const ChoiceList ModeChoices;
extern const ChoiceList CameraChoices;
extern const ChoiceList GratingChoices;
extern const ChoiceList GrismChoices;
extern const ChoiceList Talm2Dispersers;
extern const ChoiceList Talm3Dispersers;

// wxString's operator< is the ordinal, case-sensitive comparison the tables need.
typedef std::map<wxString, wxString> StringTable;

extern StringTable CodeToLabel;
extern StringTable LabelToCode;
extern StringTable FileKeywords;

const int FirstListedYear = 2003;

// Fills CodeToLabel, derives LabelToCode from it, and lists the years up to
// the year after the current one. It runs before main in every program that
// links the core, and nothing there runs it again; a test may, which changes
// only the years, should the year have turned since.
void BuildCodeTables();
// Lists FirstListedYear through lastYear in YearChoices.
void BuildYearChoices(int lastYear);

// The mapped string, or the empty string when the key is not in the table.
wxString LookUp(const StringTable& table, const wxString& key);

// Whether the list offers exactly this label.
bool ChoiceListHas(const ChoiceList& list, const wxString& label);

// The entries of the disperser drop-down for an instrument and camera, and
// what they are called in a sentence ("ORVEX's gratings").
const ChoiceList& DisperserChoices(const wxString& instrument, const wxString& camera);
const char* DisperserChoicesName(const wxString& instrument, const wxString& camera);

#endif
