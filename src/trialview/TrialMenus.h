#pragma once
// A trial window's share of the menu bar: the seven commands it handles
// itself, found by the menu item's name without regard to case, and which
// items it enables while it is in front.
//
// Save, Print and Close always; Analyze Gait as the analysis is offered for
// the trial; the device commands (zero, laser, re-initialise, shut down,
// continuous data) and storing the trial on the sensor unit only while the
// master and sensor links are both ready; Save to QUIL for a trial of the
// records product when its export is on. An item the window handles but has
// not bound (its operation is not in this application yet) stays disabled:
// it is there, and does nothing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/GlobalsEnums.h"
#include "shell/MenuModel.h"

namespace TrialMenus {

enum class Command {
    controlanalyzegait, // Control > Analyze Gait: the control panel's trial tab, then the analysis
    fileclose,          // File > Close
    fileExport,         // File > Export: the trial as a text record
    FilePrint,          // File > Print: the one-page report
    filesaverecord,     // File > Save: the trial as a binary record
    FileSavetoQUIL,     // File > the records export
    FileStoreData,      // File > Store: the trial in the sensor unit's memory
};

struct Binding {
    const char* name;     // the name the window binds, matched without regard to case
    const char* menuItem; // the menu item's own name
    Command command;
};

// The seven bindings, in the order the window makes them.
const std::array<Binding, 7>& bindings();

struct Facts {
    // Whether the trial in front may be analysed.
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
