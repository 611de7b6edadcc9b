/*
 * Defines the shared record and its equality, which finds the text fields through the FormInputs
 * table.
 */
#include "observation_settings.h"

#include "form_inputs.h"

ObservationRecord ObservationSettings;

bool operator==(const ObservationRecord& a, const ObservationRecord& b)
{
    for (const FormInputInfo& input : FormInputs)
        if (input.value && a.*input.value != b.*input.value)
            return false;
    // Fields that no table row points to are compared by name.
    return a.monthIndex == b.monthIndex && a.nodAndShuffle == b.nodAndShuffle &&
           a.currentPath == b.currentPath;
}
