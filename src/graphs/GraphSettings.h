#pragma once
// What the trial graphs read afresh at every drawing from the control panel's
// check boxes and the preferences.

#include "shell/GlobalsEnums.h"

namespace Graphs {

struct GraphSettings {
    bool magnify = true;          // "Auto Scale Graphs"
    bool greenzoneenabled = true; // the green band may be shown at all
    bool showgreen = true;        // "Show Green Band"
    bool correctOffsets = true;   // moments corrected by the pyramid's offset
    Globals::myunits units = Globals::myunits::us;
    // Taken off the standing moments before the balance target shows them, Nm.
    double antBias = 0; // anterior
    double latBias = 0; // lateral
};

} // namespace Graphs
