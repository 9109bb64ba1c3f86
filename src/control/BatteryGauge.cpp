/*
 * Maps a battery level to the gauge's picture and overlay text; gaugeWords reuses gaugeFace for
 * the same reading and puts it into words for a screen reader.
 */
#include "control/BatteryGauge.h"

#include <cmath>

#include "shell/MaskFormat.h"

namespace ControlPanel {

GaugeFace gaugeFace(double level)
{
    // A NaN fails every comparison below, so it is set to 0 first and gets the disabled picture
    // with "   -".
    if (std::isnan(level))
        level = 0;
    GaugeFace f;
    if (level > 0.4)
        f.picture = BatteryPicture::green;
    else if (level > 0.2)
        f.picture = BatteryPicture::amber;
    else if (level > 0)
        f.picture = BatteryPicture::red;
    else
        f.picture = BatteryPicture::disabled;
    f.baseline = 14;
    if (level > 0.99) {
        f.text = "   +";
        f.x = 1;
    } else if (level < 0.01) {
        f.text = "   -";
        f.x = 1;
    } else {
        f.text = Globals::formatMask(level, "0%");
        f.x = 4;
    }
    return f;
}

std::string gaugeWords(double level)
{
    if (!(level > 0))
        return "no reading";
    const GaugeFace face = gaugeFace(level);
    if (level > 0.99)
        return "full";
    if (level < 0.01)
        return "empty";
    return face.text;
}

} // namespace ControlPanel
