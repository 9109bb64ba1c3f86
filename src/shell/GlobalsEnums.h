#pragma once
// The enumerations the whole system shares, the sign functions over them, and
// the rule from a data-acquisition mode to the control panel's buttons.
//
// Every enumeration is an integer type that can carry values outside its list:
// files and preferences can hold such values, and the rules below say what
// each function does with them.

#include <cstdint>
#include <optional>

namespace Globals {

// Data-acquisition mode, held in the application's data mode.
enum class DAQmode : int64_t {
    idle = 0,
    complete = 1,   // six steps collected
    collecting = 2, // collecting the steps of a trial
    spooling = 5,   // recording continuously to the spool file
};

// State of the master, sensor and data links (3 is never used).
enum class linkstatus : int64_t { off = 0, busy = 1, ready = 2, error = 4 };

// Whether a connection first asks the user with the ready dialog.
enum class connectmode : int64_t { ask = 0, noask = 1 };

// Gait phase of a sample.
enum class phase : int64_t { swing = 0, stance = 1, unclassified = 2 };

enum class amputationlevel : int64_t { transtibial = 0, transfemoral = 1 };
enum class amputationside : int64_t { left = 0, right = 1 };
enum class pyramidorientation : int64_t { up = 0, down = 1 };

// Display units.
enum class myunits : int64_t { us = 0, metric = 1 };

// Sample-rate code sent to the master unit: 0 to 7 for 1, 0.5, 0.2, 0.1,
// 0.05, 0.02, 0.01 and 1/150 seconds per sample.
enum class rate : int64_t { r1s = 0, r2Hz = 1, r5Hz = 2, r10Hz = 3, r20Hz = 4, r50Hz = 5, r100Hz = 6, r150Hz = 7 };

enum class batterytype : int64_t { nimh = 0, alkaline = 1 };

// Commands the control panel sends the master unit: 0 "O" (power off), 1 "T".
enum class cmd : int64_t { powerOff = 0, t = 1 };

// Seconds per sample of a rate code; nothing for a code outside 0 to 7.
std::optional<double> sampleSeconds(rate r);

// -1 for left, +1 for right, 0 for anything else.
int64_t Rightness(amputationside side);
// +1 for pyramid up, -1 for down, 0 for anything else.
int64_t Upness(pyramidorientation orientation);
// -1 for pyramid up, +1 for down, 0 for anything else.
int64_t Downness(pyramidorientation orientation);

// True exactly when n is 1: stored flags are read this way.
bool INTTOBOOL(int64_t n);

// What entering a data mode does to the control panel's buttons, in the order
// given: first record and play, then process. An empty field leaves that
// button as it is.
struct DataModeButtons {
    std::optional<bool> playAndRec;
    std::optional<bool> process;
    bool operator==(const DataModeButtons&) const = default;
};
DataModeButtons buttonsForDataMode(DAQmode mode);

} // namespace Globals
