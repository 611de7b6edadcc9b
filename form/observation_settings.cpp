#include "observation_settings.h"

ObservationRecord ObservationSettings;

bool operator==(const ObservationRecord& a, const ObservationRecord& b)
{
    return a.month == b.month && a.year == b.year &&
           a.instrument == b.instrument && a.mask == b.mask &&
           a.dewarOffsetFile == b.dewarOffsetFile && a.mode == b.mode &&
           a.camera == b.camera && a.disperser == b.disperser &&
           a.gratingOrder == b.gratingOrder &&
           a.gratingAngle == b.gratingAngle &&
           a.misalignment == b.misalignment &&
           a.monthIndex == b.monthIndex &&
           a.nodAndShuffle == b.nodAndShuffle &&
           a.currentPath == b.currentPath;
}
