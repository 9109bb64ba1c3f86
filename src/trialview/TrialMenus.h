#pragma once
// A trial window's share of the menu bar: the seven commands it handles
// itself, found by the menu item's name without regard to case, and which
// items it enables while it is the front window.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/GlobalsEnums.h"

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
// The command a menu item runs in a trial window; nothing for an item the
// window leaves to the application.
std::optional<Command> commandFor(std::string_view menuItem);

// What the enabling reads.
struct EnablingInputs {
    // The control panel's analysis switch, as it stands for this window.
    bool analysisenabled = false;
    // The control panel's master and sensor links; the sensor link is asked
    // only when the master link is ready.
    std::function<Globals::linkstatus()> masterLink;
    std::function<Globals::linkstatus()> sensorLink;
    int64_t prescriptionID = 0;
    bool quilEnabled = false;
    // Whether printing and storing on the sensor unit exist in this
    // application; without them their items stay disabled.
    bool canPrint = true;
    bool canStore = true;
};

struct ItemState {
    std::string menuItem;
    bool enabled = false;
    bool operator==(const ItemState&) const = default;
};

// The items the window enables or disables, in the order it sets them; it
// leaves every other item as the menu bar and the application set it.
std::vector<ItemState> enabling(const EnablingInputs& in);

// The device items, enabled only while the master and the sensor unit are
// both connected.
inline constexpr std::array<const char*, 6> kDeviceItems = {
    "ControlZeroValues", "ControlToggleLaser", "KavrenReset", "KavrenShutDown", "FileContinuousData", "fileStoreData",
};

} // namespace TrialMenus
