/*
 * Turns one line typed on the emulator's standard input into a call on Device and a one-line
 * reply. The line is split into blank-separated words, and the first word picks the command. Each
 * command checks its argument count and its ranges before it touches the device, so a bad line
 * changes nothing and gets an "error:" reply. Gait commands read the device's current gait, change
 * one part and write it back with setGait. quit and hangup only set flags in the result for the
 * caller to act on.
 */
#include "kavren-emulator/Console.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "kavren-emulator/Options.h"

namespace emulator {

namespace {

// Splits on spaces, tabs and carriage returns and skips runs of them. "  walk\t\r" gives the one
// word "walk", and a blank line gives none. The views point into s, so they last only as long as
// the caller's line.
std::vector<std::string_view> words(std::string_view s)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r'))
            ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r')
            ++j;
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// %g keeps short forms: 70 prints as "70", 0.625 as "0.625" and 1e6 as "1e+06".
std::string fmt(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

ConsoleResult answer(std::string text) { return ConsoleResult{std::move(text)}; }
ConsoleResult error(std::string text) { return ConsoleResult{"error: " + std::move(text)}; }

// Only a number that parseNumber reads and that lies within lo..hi, both ends included, passes. A
// value out of range is refused the same way as text that is not a number.
std::optional<double> numberIn(std::string_view w, double lo, double hi)
{
    auto v = parseNumber(w);
    if (!v || *v < lo || *v > hi)
        return std::nullopt;
    return v;
}

} // namespace

ConsoleResult runConsoleCommand(Device& device, std::string_view line, Micros now)
{
    // A blank line gets an empty reply with neither flag set.
    const std::vector<std::string_view> w = words(line);
    if (w.empty())
        return {};
    const std::string_view cmd = w[0];
    const std::size_t args = w.size() - 1;

    // The commands without arguments use this check, so "stand now" falls through to the
    // unknown-command error and does not stand.
    const auto wantArgs = [&](std::size_t n) { return args == n; };

    if (cmd == "help")
        return answer("commands: stand walk lift | weight KG | cadence STEPS | share F | align SAG COR | level tt|tf | "
                      "side left|right | turn DEG | battery PCT | drain PCT | temp C | check [S|down|up] | power | "
                      "fault FAULT | fault clear | clear | restore | hangup | status | quit (see --help)");
    // quit and exit ignore any further words.
    if (cmd == "quit" || cmd == "exit") {
        ConsoleResult r = answer("bye");
        r.quit = true;
        return r;
    }
    if (cmd == "status")
        return answer(device.status());
    if (cmd == "stand" && wantArgs(0)) {
        device.stand();
        return answer("ok: standing");
    }
    if (cmd == "walk" && wantArgs(0)) {
        device.walk();
        return answer("ok: walking");
    }
    if (cmd == "lift" && wantArgs(0)) {
        device.lift();
        return answer("ok: foot off the ground");
    }
    if (cmd == "weight") {
        // With no argument, or more than one, v stays empty and the same range error is shown.
        const auto v = args == 1 ? numberIn(w[1], 0, kMaxWeight) : std::nullopt;
        if (!v)
            return error("weight wants kilograms, 0 to " + fmt(kMaxWeight));
        synth::Gait g = device.gait();
        g.bodyWeightKg = *v;
        device.setGait(g);
        return answer("ok: " + fmt(*v) + " kg");
    }
    // setCadence takes cadence and stance share together. Changing one keeps the other as read
    // back from the current gait, so "cadence 100" keeps today's stance share. The reply shows the
    // stance and swing seconds that setCadence derived.
    if (cmd == "cadence" || cmd == "share") {
        const bool cadence = cmd == "cadence";
        const auto v = args == 1 ? (cadence ? numberIn(w[1], kMinCadence, kMaxCadence)
                                            : numberIn(w[1], kMinStanceShare, kMaxStanceShare))
                                 : std::nullopt;
        if (!v)
            return error(cadence ? "cadence wants steps a minute, " + fmt(kMinCadence) + " to " + fmt(kMaxCadence)
                                 : "share wants the stance share of the cycle, " + fmt(kMinStanceShare) + " to " +
                                       fmt(kMaxStanceShare));
        synth::Gait g = device.gait();
        setCadence(g, cadence ? *v : cadenceOf(g), cadence ? stanceShareOf(g) : *v);
        device.setGait(g);
        return answer("ok: stance " + fmt(g.stanceSeconds) + " s, swing " + fmt(g.swingSeconds) + " s");
    }
    if (cmd == "align") {
        // Both "align 1.5 -2" and "align 1.5,-2" are accepted. Both values must be in range, or
        // nothing changes.
        std::optional<double> sag, cor;
        if (args == 2) {
            sag = numberIn(w[1], -kMaxLeanCm, kMaxLeanCm);
            cor = numberIn(w[2], -kMaxLeanCm, kMaxLeanCm);
        } else if (args == 1) {
            const std::size_t comma = w[1].find(',');
            if (comma != std::string_view::npos) {
                sag = numberIn(w[1].substr(0, comma), -kMaxLeanCm, kMaxLeanCm);
                cor = numberIn(w[1].substr(comma + 1), -kMaxLeanCm, kMaxLeanCm);
            }
        }
        if (!sag || !cor)
            return error("align wants SAG COR in cm, each within +-" + fmt(kMaxLeanCm));
        synth::Gait g = device.gait();
        g.alignment.sagittalCm = *sag;
        g.alignment.coronalCm = *cor;
        device.setGait(g);
        return answer("ok: lean " + fmt(*sag) + " cm sagittal, " + fmt(*cor) + " cm coronal");
    }
    // level and side accept only their listed words. Anything else falls through to the final
    // unknown-command error, not to a specific one.
    if (cmd == "level" && args == 1 && (w[1] == "tt" || w[1] == "tf")) {
        synth::Gait g = device.gait();
        g.level = w[1] == "tt" ? synth::AmputationLevel::transtibial : synth::AmputationLevel::transfemoral;
        device.setGait(g);
        return answer(w[1] == "tt" ? "ok: transtibial" : "ok: transfemoral");
    }
    if (cmd == "side" && args == 1 && (w[1] == "left" || w[1] == "right")) {
        synth::Gait g = device.gait();
        g.side = w[1] == "left" ? synth::Side::left : synth::Side::right;
        device.setGait(g);
        return answer("ok: " + std::string(w[1]));
    }
    if (cmd == "turn") {
        const auto v = args == 1 ? numberIn(w[1], -180, 180) : std::nullopt;
        if (!v)
            return error("turn wants degrees, -180 to 180");
        synth::Gait g = device.gait();
        g.pyramidTurnDeg = *v;
        device.setGait(g);
        return answer("ok: turn " + fmt(*v) + " degrees");
    }
    if (cmd == "battery") {
        const auto v = args == 1 ? numberIn(w[1], 0, 100) : std::nullopt;
        if (!v)
            return error("battery wants a level, 0 to 100");
        // The console takes percent and Device takes a 0..1 level, so "battery 75" sets 0.75. The
        // reply adds the integer reading the master unit would report for that level.
        device.setBatteryLevel(*v / 100.0);
        return answer("ok: battery " + fmt(*v) + " %, reading " + std::to_string(device.batteryReading()));
    }
    if (cmd == "drain") {
        const auto v = args == 1 ? numberIn(w[1], 0, 1e6) : std::nullopt;
        if (!v)
            return error("drain wants a level lost per hour, 0 or more");
        // drain is also percent per hour, divided by 100 into a level fraction; "drain 10" loses
        // 0.1 of the level each powered hour.
        device.setDrainPerHour(*v / 100.0);
        return answer("ok: drain " + fmt(*v) + " % an hour");
    }
    if (cmd == "temp") {
        // The range matches the clamp that Device::setTemperature applies.
        const auto v = args == 1 ? numberIn(w[1], 0, 63.75) : std::nullopt;
        if (!v)
            return error("temp wants degrees Celsius, 0 to 63.75");
        device.setTemperature(*v);
        return answer("ok: " + fmt(*v) + " C");
    }
    if (cmd == "check") {
        if (args == 1 && w[1] == "down") {
            device.holdCheck(true);
            return answer("ok: Check held down");
        }
        if (args == 1 && w[1] == "up") {
            device.holdCheck(false);
            return answer("ok: Check released");
        }
        // With no argument the press lasts half a second. down and up hold or release the button
        // with no end time. A time is rounded to microseconds, so "check 1.25" presses for 1250000
        // us from now.
        const auto v = args == 0 ? std::optional<double>(0.5) : args == 1 ? numberIn(w[1], 0, 3600) : std::nullopt;
        if (!v)
            return error("check wants seconds, or down, or up");
        device.pressCheck(now, static_cast<Micros>(std::llround(*v * 1e6)));
        return answer("ok: Check pressed for " + fmt(*v) + " s");
    }
    if (cmd == "power" && wantArgs(0)) {
        const bool was = device.powered();
        device.pressStart(now);
        return answer(was ? "ok: already powered" : "ok: powered on");
    }
    // This is tested before the general fault branch, so "fault clear" clears and is never parsed
    // as a fault.
    if (cmd == "clear" || (cmd == "fault" && args == 1 && w[1] == "clear")) {
        device.clearFaults();
        return answer("ok: faults cleared");
    }
    if (cmd == "fault") {
        std::string why;
        // Everything after the first "fault" in the raw line goes to parseFault with its spacing
        // unchanged. parseFault fills why when it refuses.
        const auto f = parseFault(line.substr(line.find("fault") + 5), &why);
        if (!f)
            return error(why);
        device.arm(*f, now);
        return answer("ok: " + describe(*f));
    }
    if (cmd == "restore" && wantArgs(0)) {
        device.restoreLink(now);
        return answer("ok: link up");
    }
    if (cmd == "hangup" && wantArgs(0)) {
        ConsoleResult r = answer("ok: hanging up");
        r.hangup = true;
        return r;
    }
    // The whole line is echoed back, which includes known commands given the wrong arguments, such
    // as "stand 3".
    return error("unknown command \"" + std::string(line) + "\" (try help)");
}

} // namespace emulator
