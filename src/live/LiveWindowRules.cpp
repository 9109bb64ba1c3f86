/*
 * Turns the live window's inputs into plain answers without touching a window: its screen
 * placement, its clamped content size and a label's left edge after a resize. It also gives the
 * window's menu enabling and the texts of its readouts and of its current-and-zeroed state. The
 * functions keep no state and do not depend on one another, so the window may call them in any
 * order.
 */
#include "live/LiveWindowRules.h"

#include <algorithm>
#include <cmath>

#include "link/cSensor.h"
#include "record/Zeroing.h"
#include "record/cData.h"
#include "shell/MaskFormat.h"
#include "shell/WindowPlacement.h"
#include "texts/LocalizationStrings.h"

namespace Live {

Drawing::Rect livePlacement(const Drawing::Rect& available)
{
    const Globals::Rect r = Globals::besideControlPanel({available.x, available.y, available.w, available.h});
    return Drawing::Rect{r.left, r.top, r.width, r.height};
}

// The width is the frame's own and the height is the frame's less its decorations, each clamped. A
// 1300 x 850 frame with 50 pixels of decoration gives 1200 x 800; a 400 x 300 frame with 40 gives
// 500 x 300.
Size liveContentSize(const Drawing::Rect& frame, int decorationHeight)
{
    return Size{std::clamp(frame.w, kMinimumWidth, kMaximumWidth),
                std::clamp(frame.h - decorationHeight, kMinimumHeight, kMaximumHeight)};
}

// At design size lrgraph starts at 174 and is 440 wide, so lrfld's left goes to 174 + 220 = 394.
int lrfldLeftAfterResize(int lrgraphLeft, int lrgraphWidth)
{
    return Drawing::pixel(lrgraphLeft + lrgraphWidth * 0.5);
}

std::vector<MenuItemState> liveMenuEnabling(int64_t stanceComplete, Globals::linkstatus masterLink,
                                            Globals::linkstatus sensorLink)
{
    using KavrenMenu::Command;
    // The three fixed items come first and the device commands follow in deviceCommands() order.
    // Save stays off while stanceComplete is 0 or negative.
    std::vector<MenuItemState> out{
        {Command::prosthesisMenu, true},
        {Command::FileSaveRecord, stanceComplete >= 1},
        {Command::FileClose, true},
    };
    KavrenMenu::MenuState devices;
    KavrenMenu::deviceEnabling(masterLink, sensorLink, devices);
    for (Command c : KavrenMenu::deviceCommands())
        out.push_back({c, devices.enabled(c)});
    return out;
}

std::string proFldText(double load, double bodywt, std::string_view decimalPoint)
{
    // The negated test also turns a NaN body weight into "--".
    if (!(std::isfinite(bodywt) && bodywt > 0))
        return "--";
    const double r = load / bodywt;
    // The negative test runs before the infinity test, so a load of minus infinity gives "0%" and
    // only plus infinity gives "--". A load of 300 on a body weight of 600 gives 0.5, shown as
    // "50%".
    if (std::isnan(r) || r < 0)
        return Globals::formatMask(0, "0%", decimalPoint);
    if (std::isinf(r))
        return "--";
    return Globals::formatMask(r, "0%", decimalPoint);
}

std::string biasText(double bias, std::string_view decimalPoint)
{
    return Globals::formatMask(bias, "+0.0", decimalPoint);
}

Currency currency(bool streaming, bool zeroed)
{
    namespace L = LocalizationStrings;
    Currency c{L::LiveDataWinStr(), !streaming, "", ""};
    if (!streaming) {
        c.title += " - " + L::DataStopStr();
        c.notice = L::DataStopStr() + ": the figures are not current";
        c.readoutDescription = L::DataStopStr() + ": the last reading, not the load on the limb now.";
    }
    // This branch runs second, so when the data is both stopped and not zeroed the title carries
    // both suffixes. Its notice replaces the stopped one, and its description follows the stopped
    // one after a space.
    if (!zeroed) {
        const std::string notZeroed = Zeroing::kNotZeroed;
        c.title += " - " + notZeroed;
        // Short enough for the tab row of the narrowest window; the readouts'
        // description says it whole.
        c.notice = streaming ? notZeroed + ": unload the limb, press Reset Zero"
                             : L::DataStopStr() + ": not current, nor zeroed";
        if (!c.readoutDescription.empty())
            c.readoutDescription += " ";
        c.readoutDescription += notZeroed + ": no zero was taken with the limb unloaded. Take the load off the "
                                            "limb, then press Reset Zero.";
    }
    return c;
}

// Either flag alone is enough.
bool showsZeroed(const cData& live) { return live.doFirstCorrection || live.context().sensor.zeroed; }

} // namespace Live
