/*
 * Turns the shared enumerations into numbers and button states. Each function switches on the
 * enumerator and gives a neutral answer (nothing, 0 or an empty result) for a value outside its
 * list, as a file or preference may hold.
 */
#include "shell/GlobalsEnums.h"

namespace Globals {

std::optional<double> sampleSeconds(rate r)
{
    // Casting to the integer makes the cases plain codes, so a stored code such as 9 falls to
    // default and gives nothing.
    switch (static_cast<int64_t>(r)) {
    case 0: return 1.0;
    case 1: return 0.5;
    case 2: return 0.2;
    case 3: return 0.1;
    case 4: return 0.05;
    case 5: return 0.02;
    case 6: return 0.01;
    case 7: return 1.0 / 150.0;
    default: return std::nullopt;
    }
}

int64_t Rightness(amputationside side)
{
    switch (side) {
    case amputationside::left: return -1;
    case amputationside::right: return 1;
    }
    // The switch has no default, so any value outside the list, such as 2 read from a file,
    // reaches this line and gives 0.
    return 0;
}

int64_t Upness(pyramidorientation orientation)
{
    switch (orientation) {
    case pyramidorientation::up: return 1;
    case pyramidorientation::down: return -1;
    }
    return 0;
}

int64_t Downness(pyramidorientation orientation)
{
    switch (orientation) {
    case pyramidorientation::up: return -1;
    case pyramidorientation::down: return 1;
    }
    return 0;
}

bool INTTOBOOL(int64_t n) { return n == 1; }

DataModeButtons buttonsForDataMode(DAQmode mode)
{
    switch (mode) {
    case DAQmode::spooling: return {false, false};
    case DAQmode::complete:
    // Record and play are enabled, and process is left as it is.
    case DAQmode::collecting: return {true, std::nullopt};
    // Idle breaks out to the empty result, so both buttons stay as they are.
    case DAQmode::idle: break;
    }
    return {};
}

} // namespace Globals
