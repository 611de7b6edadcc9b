// Reading definition text back into a set-up. Parsing and applying are kept
// apart so that nothing changes until the whole file has been read.
#ifndef ZELVANE_DEFFILE_DEFINITION_PARSE_H
#define ZELVANE_DEFFILE_DEFINITION_PARSE_H

#include "form/catalogues.h"
#include "form/observation_settings.h"

#include <string>

struct ParsedDefinition
{
    StringTable keywords; // every keyword but DATE; the later line wins
    bool hasDate = false;
    wxString date;        // the last DATE line's value as it stands
    wxString month;       // empty when the DATE month is not 1 to 12
    int monthIndex = -1;  // -1 while no DATE line gave a valid month
    wxString year;
    bool notUtf8 = false; // some text was read as Latin-1
};

ParsedDefinition ParseDefinition(const std::string& text);

// The settings the form holds after reading: every form field comes from the
// file or is empty; currentPath, and monthIndex without a valid DATE, stay.
ObservationRecord ApplyDefinition(const ParsedDefinition& parsed,
                                  const ObservationRecord& before);

#endif
