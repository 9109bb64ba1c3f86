#pragma once
// The control panel's battery gauge: which cell picture it shows and the
// text drawn over it, from the master unit's battery level (0 empty to 1 full).

#include <string>

namespace ControlPanel {

enum class BatteryPicture { green, amber, red, disabled };

struct GaugeFace {
    BatteryPicture picture = BatteryPicture::disabled;
    std::string text;
    int x = 0;        // left edge of the text
    int baseline = 0; // baseline of the text
    bool operator==(const GaugeFace&) const = default;
};

// Above 0.4 green, above 0.2 amber, above 0 red, else disabled; the text "   +"
// above 0.99, "   -" below 0.01, else the level in whole percent ("57%").
// A level that is not a number shows as empty.
GaugeFace gaugeFace(double level);

// The gauge in words, for a screen reader: "full" where it shows "+", the
// level in whole percent ("57%"), "empty" where a level above 0 shows "-",
// and "no reading" where there is none (the master unit is not connected).
std::string gaugeWords(double level);

} // namespace ControlPanel
