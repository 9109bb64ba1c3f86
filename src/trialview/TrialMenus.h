#pragma once
// Which items of the menu bar a trial window enables while it is in front.
//
// Save, Print and Close always; Analyze Gait as the control panel offers
// analysis; the device commands (zero, laser, re-initialise, shut down,
// continuous data) and storing the trial on the sensor unit only while the
// master and sensor links are both ready; Save to QUIL for a trial of the
// records product when its export is on. An item the window handles but has
// not bound yet (its command is built later) stays disabled: it is there,
// and does nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "shell/GlobalsEnums.h"
#include "shell/MenuModel.h"

namespace TrialMenus {

struct Facts {
    bool analysisenabled = false;
    Globals::linkstatus masterLink = Globals::linkstatus::off;
    Globals::linkstatus sensorLink = Globals::linkstatus::off;
    int64_t prescriptionID = 0;
    bool QUILEnabled = false;
    // The items the window has bound a handler to, by name.
    std::vector<std::string> bound;
};

// The device items the window enables only while both links are ready.
const std::vector<std::string>& deviceItems();

void enabling(const Facts& facts, KavrenMenu::MenuState& state);

} // namespace TrialMenus
