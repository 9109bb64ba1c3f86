#pragma once
// A trial window's share of the menu bar: the seven commands it handles
// itself, and which items it enables while it is in front.
//
// Save, Print and Close always; Analyze Gait as the analysis is offered for
// the trial; the device commands (zero, laser, re-initialise, shut down,
// continuous recording) and storing the trial on the sensor unit only while
// the master and sensor links are both ready; Save to QUIL for a trial of
// the records product when its export is on. While the window is in front
// its setting of these items holds over the application's. An item the
// window handles but has not bound (its operation is not in this
// application yet) stays disabled: it is there, and does nothing; so does
// continuous recording, which only the live view runs.

#include <cstdint>
#include <span>
#include <vector>

#include "shell/GlobalsEnums.h"
#include "shell/MenuModel.h"

namespace TrialMenus {

// The seven commands a trial window handles, in the order it binds them:
// Analyze Gait (the control panel's trial tab, then the analysis), Close,
// Export (the trial as a text record), Print (the one-page report), Save (the
// trial as a binary record), the records export and Store (the trial in the
// sensor unit's memory).
std::span<const KavrenMenu::Command> commands();

struct Facts {
    // Whether the trial in front may be analysed.
    bool analysisenabled = false;
    Globals::linkstatus masterLink = Globals::linkstatus::off;
    Globals::linkstatus sensorLink = Globals::linkstatus::off;
    int64_t prescriptionID = 0;
    bool QUILEnabled = false;
    // The items the window has bound a handler to.
    std::vector<KavrenMenu::Command> bound;
};

void enabling(const Facts& facts, KavrenMenu::MenuState& state);

} // namespace TrialMenus
