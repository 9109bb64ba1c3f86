#pragma once
// The emulator's command line, and the small readers the console shares.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavren-emulator/Device.h"
#include "kavren-emulator/Faults.h"

namespace emulator {

struct ProgramOptions {
    DeviceConfig device;
    std::optional<std::string> memoryFile; // kept across runs
    std::vector<std::string> storeFiles;   // trial texts put in the directory at start
    std::vector<Fault> faults;             // armed at start
    std::optional<std::string> logFile;    // else standard error
    std::optional<std::string> linkPath;   // a symbolic link to the device
    bool help = false;
};

// The options, or the first mistake in words (error is then not empty).
struct ParsedOptions {
    ProgramOptions options;
    std::string error;
};
ParsedOptions parseOptions(const std::vector<std::string>& args);

// What --help prints.
std::string usage();

// A decimal number, the whole text; nothing for anything else, NaN or an
// infinity.
std::optional<double> parseNumber(std::string_view text);
std::optional<long> parseInteger(std::string_view text);

// The gait cycle from a cadence (steps a minute, both legs: two steps to a
// cycle of the prosthetic leg) and the share of it in stance.
void setCadence(synth::Gait& gait, double stepsPerMinute, double stanceShare);
double cadenceOf(const synth::Gait& gait);
double stanceShareOf(const synth::Gait& gait);

// Limits of the client's settings, checked by options and console alike.
constexpr double kMinCadence = 20, kMaxCadence = 200;
constexpr double kMinStanceShare = 0.3, kMaxStanceShare = 0.8;
constexpr double kMaxWeight = 250;
constexpr double kMaxLeanCm = 20;

} // namespace emulator
