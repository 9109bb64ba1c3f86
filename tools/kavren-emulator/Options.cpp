/*
 * Turns the emulator's command-line arguments into ProgramOptions. parseOptions walks the
 * arguments once and looks each option up in a table of handlers; each handler range-checks its
 * value through a Parser that keeps only the first error. Cadence and stance share are gathered
 * apart and become the gait's stance and swing seconds only after the last argument, so their
 * order on the line does not matter. The file also holds the number readers and cadence
 * conversions that the console shares, and the --help text.
 */
#include "kavren-emulator/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace emulator {

std::optional<double> parseNumber(std::string_view text)
{
    // std::from_chars takes no leading '+', so one is stripped first: "+2.5" gives 2.5, while
    // "++1" and a lone "+" still fail. The emptiness test comes after the strip, so "+" is
    // rejected as empty.
    double v = 0;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // The whole text must be read: "2.5x" stops early and is rejected. from_chars also reads "inf"
    // and "nan", which isfinite then turns away.
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<long> parseInteger(std::string_view text)
{
    long v = 0;
    // Base ten only, with no '+' stripped here, so "+5" is rejected while "-5" is read. A value
    // beyond long gives result_out_of_range and so nothing.
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size())
        return std::nullopt;
    return v;
}

void setCadence(synth::Gait& gait, double stepsPerMinute, double stanceShare)
{
    // Two steps, one per leg, make one cycle of the prosthetic leg, hence 120 rather than 60. At
    // 80 steps a minute and a share of 0.6 the cycle is 1.5 s: 0.9 s of stance and 0.6 s of swing.
    // stepsPerMinute must be above zero; the options keep it within kMinCadence to kMaxCadence.
    const double cycle = 120.0 / stepsPerMinute;
    gait.stanceSeconds = cycle * stanceShare;
    gait.swingSeconds = cycle - gait.stanceSeconds;
}

double cadenceOf(const synth::Gait& gait)
{
    // This is the inverse of setCadence: 0.9 s plus 0.6 s gives 120 / 1.5 = 80. An empty cycle
    // reads as 0 rather than dividing by zero.
    const double cycle = gait.stanceSeconds + gait.swingSeconds;
    return cycle > 0 ? 120.0 / cycle : 0;
}

double stanceShareOf(const synth::Gait& gait)
{
    const double cycle = gait.stanceSeconds + gait.swingSeconds;
    // With 0.9 s of stance in a 1.5 s cycle this gives 0.6.
    return cycle > 0 ? gait.stanceSeconds / cycle : 0;
}

std::string usage()
{
    // The raw string uses the delimiter HELP because the text holds `")"` and `"("`, and a plain
    // R"( would end at the first `)"`.
    return R"HELP(Usage: kavren-emulator [OPTION]...

The Kavren Master unit and the Dorvan sensor unit behind it, on a pseudo-
terminal, for running and testing Kavren without hardware. The first line
printed on standard output is the device path to open (115200 8N1). The
emulator runs until it is stopped (Ctrl-C, SIGTERM, or "quit" on standard
input). It does not keep the device open itself: it sees the application
open the port and sends its banner then; each new opening is a new session.

The client on the sensor unit:
  --weight KG            body weight (70)
  --cadence STEPS        steps a minute, both legs (80)
  --stance-share F       share of the gait cycle in stance, 0.3 to 0.8 (0.6)
  --align SAG,COR        lean of the load line in cm, sagittal and coronal,
                         each within +-20 (0,0)
  --level tt|tf          transtibial or transfemoral (tt)
  --side left|right      side of the amputation (left)
  --orientation up|down  how the pyramid is mounted (down)
  --turn DEG             heading of the pyramid at mid-stance (0)
  --lift-seconds S       stream time with the foot off the ground at first,
                         while the application zeroes (0.5)
  --stand-seconds S      then standing, before walking (3)
  --manual               keep the foot off the ground until told (stdin);
                         otherwise the laser coming on has the client stop
                         and lift, stand and walk on again as at the start

The units:
  --master 1|2           master unit model (2); model 1 knows neither U nor L
  --sensor 1|2           sensor unit model (2): where its calibration texts lie
  --id TEXT              identity the model-2 master gives to U (KM2-00417)
  --firmware TEXT        second line of the banner
  --battery PCT          battery level at start, 0 to 100 (90)
  --drain PCT            level lost per hour while powered (20)
  --battery-type nimh|alkaline
                         the cells, as the application's preference must say,
                         for the readings of a model-2 master (nimh)
  --temperature C        sensor unit temperature, 0 to 63.75 (25.5)
  --lr-slope X, --ap-slope X, --ax-slope X
                         calibration slopes per count (0.05, 0.1, 0.1): about
                         +-100 Nm, +-200 Nm and -78 to +195 kg full scale
  --serial N, --revision N, --calibration-number N
                         the sensor unit's identity (1234, 3, 7)
  --guard HH             the guard byte every bulk write must end with (A5)
  --erased-directory     the stored-trials count reads 255 (never set up)
  --store FILE           put this trial text in the directory (repeatable)
  --memory FILE          keep the sensor unit's 128 KiB memory in FILE: read
                         at start when it exists (its identity and slopes
                         then stand, not the options'), rewritten after each
                         write; --store adds to what it holds

Faults and timing:
  --fault FAULT          arm a fault at start (repeatable; see below)
  --reply-delay MS       from a command's CR to its reply (1)
  --banner-delay MS      from the port's opening to the banner (15)
  --no-pacing            send and take bytes at once instead of at the line's
                         11520 bytes/s
  --seed N               of the garbage bytes (1)

Output:
  --log FILE             log every command received, with its time in seconds
                         since start, and what the units did, to FILE
                         (appended) instead of standard error. Lines "< CMD"
                         are commands, with the time since the one before
                         ("(+105.2 ms)"); lines "* ..." are events.
  --link PATH            also make PATH a symbolic link to the device
  --help                 this text

Commands on standard input, one a line (answers on standard output):
  stand | walk | lift    what the client does (ends the start routine)
  weight KG | cadence STEPS | share F | align SAG COR | level tt|tf
  side left|right | turn DEG
  battery PCT | drain PCT | temp C
  check [SECONDS]        press the master's Check button (0.5 s)
  check down | check up  hold it / release it
  power                  press the master's Start button (after "O")
  fault FAULT            arm a fault now; "fault clear" (or "clear") ends all
  restore                bring a dropped link back
  hangup                 close the pseudo-terminal and open a new one; its
                         path is printed on a line of its own
  status | help | quit

Faults (FAULT):
  noreply  [CMD|data] [N|always]     the command is ignored: no effect, no reply
  late     [DELAY] [CMD|data] [N|always]
                                     handled DELAY later (2s)
  refuse   [CMD|data] [N|always]     answered "?" and not done
  value    TEXT [CMD] [N|always]     answered with TEXT as its value, "(TEXT)",
                                     and not done
  garbage  [BYTES] [CMD] [N|always]  BYTES random bytes (20): at once, or just
                                     before the reply to CMD
  stall    [K|L] [N|always]          a block read stops half way through its
                                     data; a bulk write takes its data and
                                     never answers
  badsum   [N|always]                the next N frames carry a wrong checksum
  nosensor [N|always]                the sensor unit is silent: its commands
                                     (S T M E W K L) get "No Pyramid" and no
                                     end mark (always)
  xducer   [N|always]                the same with "XDucer Fault"
  lose     [W|L] [N|always]          a memory write is answered as done and
                                     the memory keeps what it held
  field    [missing|garbled] [N|always]
                                     the answer to a polled reading (M) comes
                                     with its last count missing ("2051 2043")
                                     or a byte of it garbled ("2051 2043
                                     19@7"); missing unless told
  drop     [FOR] [after DELAY] [CMD] the link drops, nothing passes either way,
                                     for FOR (else until the port is closed or
                                     "restore"); at once, DELAY from now, or
                                     DELAY after CMD arrives ("drop after 2s G"
                                     drops two seconds into the stream)
  CMD is s U S B R F T I M G SF0 SD0 S2 O E W K L, or one whole command
  without blanks (E9, R6) to wait for exactly, or a memory command at one
  address (W13, L1E, EA, K14); "data" is the data of a bulk
  write; N how many times (1); durations as 1500ms, 2s or 0.5s. Garbage and
  a drop armed at start (--fault) act when the port is first opened.

The protocol: each command is ASCII ended by CR (numbers in upper-case hex,
with or without leading zeros, except the decimal R and F; one blank between
fields). The unit echoes the command's text, then:
  s                        CR LF "Ruzo" CR LF
  U                        "(" identity ")" CR LF ">" (model 2)
  B                        "(" battery reading 0-127 ")" CR LF ">"
  T                        "(" degrees C ")" CR LF ">"
  M                        "(" LR AP AX raw counts, decimal ")" CR LF ">"
  E<addr>                  "(" the byte as two hex digits ")" CR LF ">"
  K<addr> <n-1>            "(" the n bytes, raw ")" CR LF ">"
  L<addr> <n-1> <guard>    "(" CR LF; then it takes exactly n raw bytes and
                           answers ")" CR LF ">" (a pause of 2 s in the data
                           gives it up with "?" CR LF ">")
  S R0-R7 F90 I SF0 SD0 S2 W<addr> <hh>
                           CR LF ">"
  G                        no reply: 52-byte frames follow, ten samples each
  O                        no reply: the unit powers off
  unknown command          CR LF "? Unknown Command" CR LF ">"
  bad or out-of-range      CR LF "?" CR LF ">"
)HELP";
}

namespace {

// Gathers the options while they are read. cadence and share start at the documented defaults (80,
// 0.6) and stay here until parseOptions turns them into gait seconds.
struct Parser {
    ProgramOptions o;
    double cadence = 80;
    double share = 0.6;
    std::string error;

    // Only the first mistake is kept, so a later failure cannot hide the one that stopped the
    // loop. It returns false so that a handler can end with `return p.fail(...)`.
    bool fail(std::string why)
    {
        if (error.empty())
            error = std::move(why);
        return false;
    }

    // The bounds are inclusive: --temperature accepts both 0 and 63.75. The message shows the
    // bounds through trim, as in "from 0 to 63.75".
    bool number(const std::string& name, std::string_view v, double lo, double hi, double& out)
    {
        auto n = parseNumber(v);
        if (!n || *n < lo || *n > hi)
            return fail(name + " wants a number from " + trim(lo) + " to " + trim(hi) + ", not \"" + std::string(v) +
                        "\"");
        out = *n;
        return true;
    }

    bool integer(const std::string& name, std::string_view v, long lo, long hi, int& out)
    {
        auto n = parseInteger(v);
        if (!n || *n < lo || *n > hi)
            return fail(name + " wants a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", not \"" + std::string(v) + "\"");
        // The cast cannot lose digits: every caller's hi fits in an int, up to 2147483647 for
        // --seed.
        out = static_cast<int>(*n);
        return true;
    }

    static std::string trim(double v)
    {
        // std::to_string writes six decimals, so trailing zeros and then a bare point are removed:
        // 63.75 is written "63.750000" and becomes "63.75"; 100 is written "100.000000", then
        // "100." and then "100". Zeros before the point stay, because the loop stops at the '.'.
        std::string s = std::to_string(v);
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }
};

} // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args)
{
    Parser p;
    DeviceConfig& d = p.o.device;
    d.gait.side = synth::Side::left; // as a new trial record of the application

    using Handler = std::function<bool(const std::string&, std::string_view)>;
    // Each handler gets the option's name for its messages and its value, and writes straight into
    // p or d through the captured references. The map therefore must not outlive this call.
    const std::map<std::string, Handler> withValue{
        {"--master", [&](auto& n, auto v) { return p.integer(n, v, 1, 2, d.masterModel); }},
        {"--sensor", [&](auto& n, auto v) { return p.integer(n, v, 1, 2, d.sensor.model); }},
        {"--weight", [&](auto& n, auto v) { return p.number(n, v, 0, kMaxWeight, d.gait.bodyWeightKg); }},
        {"--cadence", [&](auto& n, auto v) { return p.number(n, v, kMinCadence, kMaxCadence, p.cadence); }},
        {"--stance-share",
         [&](auto& n, auto v) { return p.number(n, v, kMinStanceShare, kMaxStanceShare, p.share); }},
        {"--align",
         [&](auto& n, auto v) {
             // The value splits at the first comma: "1.5,-1" gives sagittal 1.5 and coronal -1. A
             // second comma leaves "-1,2" as the coronal text, which parseNumber rejects. The &&
             // skips the coronal value once the sagittal value has failed.
             const std::size_t comma = v.find(',');
             if (comma == std::string_view::npos)
                 return p.fail(n + " wants SAG,COR in cm, such as 1.5,-1");
             return p.number(n, v.substr(0, comma), -kMaxLeanCm, kMaxLeanCm, d.gait.alignment.sagittalCm) &&
                    p.number(n, v.substr(comma + 1), -kMaxLeanCm, kMaxLeanCm, d.gait.alignment.coronalCm);
         }},
        {"--level",
         [&](auto& n, auto v) {
             if (v == "tt" || v == "transtibial")
                 d.gait.level = synth::AmputationLevel::transtibial;
             else if (v == "tf" || v == "transfemoral")
                 d.gait.level = synth::AmputationLevel::transfemoral;
             else
                 return p.fail(n + " wants tt or tf");
             return true;
         }},
        {"--side",
         [&](auto& n, auto v) {
             if (v == "left")
                 d.gait.side = synth::Side::left;
             else if (v == "right")
                 d.gait.side = synth::Side::right;
             else
                 return p.fail(n + " wants left or right");
             return true;
         }},
        {"--orientation",
         [&](auto& n, auto v) {
             if (v == "up")
                 d.orientation = synth::PyramidOrientation::up;
             else if (v == "down")
                 d.orientation = synth::PyramidOrientation::down;
             else
                 return p.fail(n + " wants up or down");
             return true;
         }},
        {"--turn", [&](auto& n, auto v) { return p.number(n, v, -180, 180, d.gait.pyramidTurnDeg); }},
        {"--lift-seconds", [&](auto& n, auto v) { return p.number(n, v, 0, 3600, d.liftSeconds); }},
        {"--stand-seconds", [&](auto& n, auto v) { return p.number(n, v, 0, 3600, d.standSeconds); }},
        {"--id",
         [&](auto& n, auto v) {
             // The model-2 master answers U as "(" identity ")" CR LF ">", so these characters
             // would break the reply's framing. An empty identity passes.
             if (v.find_first_of("()\r\n>") != std::string_view::npos)
                 return p.fail(n + " may not hold parentheses, line ends or \">\"");
             d.masterId = std::string(v);
             return true;
         }},
        {"--firmware",
         [&](auto& n, auto v) {
             // The firmware text is the banner's second line, so it must be one non-empty line.
             if (v.empty() || v.find_first_of("\r\n") != std::string_view::npos)
                 return p.fail(n + " wants one line of text");
             d.firmware = std::string(v);
             return true;
         }},
        {"--battery",
         [&](auto& n, auto v) {
             double pct = 0;
             if (!p.number(n, v, 0, 100, pct))
                 return false;
             // A percentage is kept as a fraction: 90 becomes 0.9. --drain below is stored the
             // same way, per hour.
             d.batteryLevel = pct / 100.0;
             return true;
         }},
        {"--drain",
         [&](auto& n, auto v) {
             double pct = 0;
             if (!p.number(n, v, 0, 1e6, pct))
                 return false;
             d.drainPerHour = pct / 100.0;
             return true;
         }},
        {"--battery-type",
         [&](auto& n, auto v) {
             if (v == "nimh")
                 d.batteryType = synth::BatteryType::nimh;
             else if (v == "alkaline")
                 d.batteryType = synth::BatteryType::alkaline;
             else
                 return p.fail(n + " wants nimh or alkaline");
             return true;
         }},
        {"--temperature", [&](auto& n, auto v) { return p.number(n, v, 0, 63.75, d.temperature); }},
        {"--lr-slope", [&](auto& n, auto v) { return p.number(n, v, -99.99, 99.99, d.sensor.lrSlope); }},
        {"--ap-slope", [&](auto& n, auto v) { return p.number(n, v, -99.99, 99.99, d.sensor.apSlope); }},
        {"--ax-slope", [&](auto& n, auto v) { return p.number(n, v, -99.99, 99.99, d.sensor.axSlope); }},
        {"--serial", [&](auto& n, auto v) { return p.integer(n, v, 0, 65535, d.sensor.serial); }},
        {"--revision", [&](auto& n, auto v) { return p.integer(n, v, 0, 255, d.sensor.revision); }},
        {"--calibration-number", [&](auto& n, auto v) { return p.integer(n, v, 0, 255, d.sensor.calibrationNumber); }},
        {"--guard",
         [&](auto& n, auto v) {
             // This reuses the command parser's reading of a bulk write's guard field: "A5" gives
             // "L0 0 A5" and guard 0xA5. Lower-case "a5" fails readHex and makes the command
             // malformed. "5" parses but fails the length test, and a trailing blank fails the
             // field split.
             const Command c = parseCommand("L0 0 " + std::string(v));
             if (c.kind != CommandKind::bulkWrite || v.size() != 2)
                 return p.fail(n + " wants two upper-case hexadecimal digits, such as A5");
             d.guard = static_cast<uint8_t>(c.guard);
             return true;
         }},
        {"--store",
         [&](auto&, auto v) {
             // Repeatable: each --store adds one file, in order. --memory, --log and --link below
             // keep only the last value given.
             p.o.storeFiles.emplace_back(v);
             return true;
         }},
        {"--memory",
         [&](auto&, auto v) {
             p.o.memoryFile = std::string(v);
             return true;
         }},
        {"--fault",
         [&](auto& n, auto v) {
             std::string why;
             // parseFault reports its reason in why, which is quoted after the option and its
             // text. Faults are armed in the order given.
             auto f = parseFault(v, &why);
             if (!f)
                 return p.fail(n + " \"" + std::string(v) + "\": " + why);
             p.o.faults.push_back(*f);
             return true;
         }},
        {"--reply-delay",
         [&](auto& n, auto v) {
             double ms = 0;
             if (!p.number(n, v, 0, 60000, ms))
                 return false;
             // Milliseconds become microseconds, rounded to the nearest: 1.5 gives 1500.
             // --banner-delay below does the same.
             d.replyDelay = static_cast<Micros>(std::llround(ms * 1000));
             return true;
         }},
        {"--banner-delay",
         [&](auto& n, auto v) {
             double ms = 0;
             if (!p.number(n, v, 0, 60000, ms))
                 return false;
             d.bannerDelay = static_cast<Micros>(std::llround(ms * 1000));
             return true;
         }},
        {"--seed",
         [&](auto& n, auto v) {
             int seed = 0;
             if (!p.integer(n, v, 0, 2147483647, seed))
                 return false;
             d.seed = static_cast<uint32_t>(seed);
             return true;
         }},
        {"--log",
         [&](auto&, auto v) {
             p.o.logFile = std::string(v);
             return true;
         }},
        {"--link",
         [&](auto&, auto v) {
             p.o.linkPath = std::string(v);
             return true;
         }},
    };

    // A handler's false return is not checked at the call; every failure goes through fail. The
    // loop therefore ends on the next test of p.error.
    for (std::size_t i = 0; i < args.size() && p.error.empty(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // The --name=value form applies only to arguments that start with "--". The value is
        // everything after the first '=', so "--id=a=b" gives "a=b".
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // "--help=x" also counts as --help; its value is ignored.
        if (name == "--help" || name == "-h") {
            p.o.help = true;
            continue;
        }
        if (name == "--manual" || name == "--erased-directory" || name == "--no-pacing") {
            // The three flags take no value, so the =value form is refused for them.
            if (value) {
                p.fail(name + " takes no value");
                break;
            }
            if (name == "--manual")
                d.routine = false;
            else if (name == "--erased-directory")
                d.sensor.erasedDirectory = true;
            else
                d.pacing = false;
            continue;
        }
        const auto it = withValue.find(name);
        if (it == withValue.end()) {
            p.fail("unknown option \"" + name + "\"");
            break;
        }
        if (!value) {
            // The next argument is taken as the value whatever it looks like: "--log --help" logs
            // to a file named "--help".
            if (i + 1 >= args.size()) {
                p.fail(name + " needs a value");
                break;
            }
            value = args[++i];
        }
        it->second(name, *value);
    }
    // This runs even after an error, using the last cadence and share accepted or their defaults.
    setCadence(d.gait, p.cadence, p.share);
    return {p.o, p.error};
}

} // namespace emulator
