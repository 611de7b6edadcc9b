// The record of every form field's current value, held as the form shows it
// (labels, not file codes).
#ifndef ZELVANE_FORM_OBSERVATION_SETTINGS_H
#define ZELVANE_FORM_OBSERVATION_SETTINGS_H

#include <wx/string.h>

struct ObservationRecord
{
    wxString month;
    wxString year;
    wxString instrument;
    wxString mask;
    wxString dewarOffsetFile;
    wxString mode;
    wxString camera;
    wxString disperser;
    wxString gratingOrder;
    wxString gratingAngle;
    wxString misalignment;
    int monthIndex = 0; // 0-based position of month in MonthNames
    bool nodAndShuffle = false;
    wxString currentPath; // definition file last opened or saved
};

bool operator==(const ObservationRecord& a, const ObservationRecord& b);
inline bool operator!=(const ObservationRecord& a, const ObservationRecord& b)
{
    return !(a == b);
}

// The one record the whole program works on.
extern ObservationRecord ObservationSettings;

#endif
