// The identifiers of the form's inputs, shared by the window and the core's
// table of inputs.
#ifndef ZELVANE_FORM_CONTROL_IDS_H
#define ZELVANE_FORM_CONTROL_IDS_H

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

#endif
