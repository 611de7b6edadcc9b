// Program-wide, non-owning references to the form's controls (the frame owns
// them), and the flags that say which dependent rows exist.
#ifndef ZELVANE_FORM_FORM_CONTROLS_H
#define ZELVANE_FORM_FORM_CONTROLS_H

#include <wx/gdicmn.h>

class wxCheckBox;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;
class wxWindow;
struct ChoiceList;

enum
{
    ID_MASK = 6000,
    ID_MONTH = 6002,
    ID_YEAR = 6003,
    ID_INSTRUMENT = 6004,
    ID_CAMERA = 6005,
    ID_DEWAR_OFFSET = 6006,
    ID_MODE = 6007,
    ID_DISPERSER = 6008,
    ID_NOD_SHUFFLE = 6009,
    ID_GRATING_ORDER = 6010,
    ID_GRATING_ANGLE = 6011,
    ID_MISALIGNMENT = 6012
};

// Always on the form.
extern wxComboBox* monthBox;
extern wxComboBox* yearBox;
extern wxComboBox* instrumentBox;
extern wxTextCtrl* maskField;
extern wxTextCtrl* dewarOffsetField;
extern wxComboBox* modeBox;

// Valid only while their row's flag is 1; the builders test the flags.
extern int cameraRowBuilt;
extern int disperserRowsBuilt;
extern int gratingAngleRowBuilt;

extern wxStaticText* cameraLabel;
extern wxComboBox* cameraBox;
extern wxStaticText* nodShuffleLabel;
extern wxCheckBox* nodShuffleBox;
extern wxStaticText* misalignmentLabel;
extern wxTextCtrl* misalignmentField;
extern wxStaticText* gratingOrderLabel;
extern wxTextCtrl* gratingOrderField;
extern wxStaticText* disperserLabel;
extern wxComboBox* disperserBox;
extern wxStaticText* gratingAngleLabel;
extern wxTextCtrl* gratingAngleField;

// An editable drop-down with the given entries that starts with no text.
void CreateDropDown(wxComboBox*& box, wxWindow* parent, int id, const wxPoint& position,
                    const wxSize& size, const ChoiceList& choices);
// An empty single-line text field.
void CreateTextField(wxTextCtrl*& field, wxWindow* parent, int id, const wxPoint& position,
                     const wxSize& size);
// A line break pasted into a value would split its line in the file; the
// form's fields keep only the first line of what is pasted.
void KeepToOneLine(wxWindow* control);

#endif
