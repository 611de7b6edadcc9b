// The set-ups of the format's three documented examples, and their files.
#ifndef ZELVANE_TESTS_EXAMPLES_H
#define ZELVANE_TESTS_EXAMPLES_H

#include "form/observation_settings.h"

#include <string>
#include <vector>

// The instruments as the messages list them; a literal, so that the
// expected texts stay literals too.
#define INSTRUMENTS_SAID "TALM2, TALM3 and ORVEX"

// Fields not set here keep the defaults of ObservationRecord. Each call builds a new record, so a
// test may change its own without touching another's.
inline ObservationRecord OrvexLongExample()
{
    ObservationRecord s;
    s.month = "March";
    // Counted from zero, so it is one less than the month in the file: 2 here is "3/2014" in the
    // DATE line.
    s.monthIndex = 2;
    s.year = "2014";
    s.instrument = "ORVEX";
    s.mask = "testmask";
    s.dewarOffsetFile = "offsets.txt";
    // The record holds longer wordings than the file: "LONG f/4" is written as LONG, SPECTROSCOPIC
    // as SPEC and "600 Line" as ORVEX_600A.
    s.camera = "LONG f/4";
    s.mode = "SPECTROSCOPIC";
    s.disperser = "600 Line";
    s.gratingOrder = "1";
    s.misalignment = "0.0";
    s.gratingAngle = "12.5";
    return s;
}

// Every value starts after 22 columns, the keyword padded with spaces; With() finds a line by that
// padding, so a change of width must be made in both. The DEWAR line has no field set for it in
// the record.
const char* const OrvexLongFile = "INSTRUMENT            ORVEX\n"
                                  "MASK                  testmask\n"
                                  "DATE                  3/2014\n"
                                  "DEWOFF                offsets.txt\n"
                                  "CAMERA                LONG\n"
                                  "MODE                  SPEC\n"
                                  "DEWAR                 Mos3\n"
                                  "GRATING               ORVEX_600A\n"
                                  "GR_ORDER              1\n"
                                  "D_ALIGNROT            0.0\n"
                                  "GR_ANGLE              12.5\n";

inline ObservationRecord OrvexShortExample()
{
    ObservationRecord s;
    s.month = "September";
    s.monthIndex = 8;
    s.year = "2005";
    s.instrument = "ORVEX";
    s.mask = "testmask";
    s.dewarOffsetFile = "offsets.txt";
    s.camera = "SHORT f/2";
    s.mode = "SPECTROSCOPIC";
    s.disperser = "300 line red";
    // Has no line of its own in the file: it shows as the _NS at the end of the GRATING value.
    s.nodAndShuffle = true;
    s.gratingOrder = "1";
    // No grating angle is set after this, and the file's GR_ANGLE is 0.
    s.misalignment = "0.5";
    return s;
}

const char* const OrvexShortFile = "INSTRUMENT            ORVEX\n"
                                   "MASK                  testmask\n"
                                   "DATE                  9/2005\n"
                                   "DEWOFF                offsets.txt\n"
                                   "CAMERA                SHORT\n"
                                   "MODE                  SPEC\n"
                                   "DEWAR                 SITE2\n"
                                   "GRATING               ORVEX_grism_300R_NS\n"
                                   "GR_ORDER              1\n"
                                   "D_ALIGNROT            0.5\n"
                                   "GR_ANGLE              0\n";

inline ObservationRecord Talm3DirectExample()
{
    ObservationRecord s;
    s.month = "October";
    s.monthIndex = 9;
    s.year = "2009";
    s.instrument = "TALM3";
    s.mask = "deep2";
    s.dewarOffsetFile = "offsets.txt";
    // Camera, disperser, order, misalignment and angle stay unset; the file still has a line for
    // each.
    s.mode = "DIRECT";
    return s;
}

// The CAMERA line keeps its padding though its value is empty, so With() can find it too.
const char* const Talm3DirectFile = "INSTRUMENT            TALM3\n"
                                    "MASK                  deep2\n"
                                    "DATE                  10/2009\n"
                                    "DEWOFF                offsets.txt\n"
                                    "CAMERA                \n"
                                    "MODE                  DIRECT\n"
                                    "DEWAR                 TALM3\n"
                                    "GRATING               TALM_direct_grism\n"
                                    "GR_ORDER              0\n"
                                    "D_ALIGNROT            0\n"
                                    "GR_ANGLE              0\n";

// The file text with one keyword's line given another value, or removed when
// value is null.
inline std::string With(std::string text, const std::string& keyword, const char* value)
{
    std::string field = keyword;
    // The padding keeps a keyword from matching a longer one that begins the same way. The keyword
    // must be in the text, or replace() below throws std::out_of_range.
    field.resize(22, ' ');
    const std::size_t at = text.find(field);
    const std::size_t end = text.find('\n', at) + 1;
    // An empty value is not a null one: "" leaves the padded keyword on its line, as CAMERA has it
    // in Talm3DirectFile, while null takes out the line with its newline.
    text.replace(at, end - at, value ? field + value + "\n" : "");
    return text;
}

// The text with every from replaced by to.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so to may contain from: "a" to "aa" turns "aba"
    // into "aabaa". An empty from is not allowed, as it is found at every position and the loop
    // would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Each example with its file, for what holds of every one.
struct Example
{
    ObservationRecord setUp;
    // Points to one of the literals above, which last as long as the program; nothing is to be
    // freed.
    const char* file;
};
inline std::vector<Example> Examples()
{
    return {{OrvexLongExample(), OrvexLongFile},
            {OrvexShortExample(), OrvexShortFile},
            {Talm3DirectExample(), Talm3DirectFile}};
}

#endif
