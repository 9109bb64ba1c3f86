// The emulator's command line and the commands typed on its standard input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bench.h"
#include "kavren-emulator/Console.h"
#include "kavren-emulator/Options.h"

namespace emulator {
namespace {

using testing::Bench;
using testing::ms;
using testing::sec;

// parseOptions with no arguments must succeed, shown by an empty error string; the ASSERT stops
// the test there so no defaults are read from a failed parse.
TEST(Options, DefaultsMatchANewTrialRecordAndAPlainWalk)
{
    const ParsedOptions p = parseOptions({});
    ASSERT_EQ(p.error, "");
    const DeviceConfig& d = p.options.device;
    EXPECT_EQ(d.masterModel, 2);
    EXPECT_EQ(d.sensor.model, 2);
    EXPECT_EQ(d.gait.side, synth::Side::left);
    EXPECT_EQ(d.orientation, synth::PyramidOrientation::down);
    EXPECT_DOUBLE_EQ(d.gait.bodyWeightKg, 70);
    // The cycle is 0.9 + 0.6 = 1.5 s, two steps of 0.75 s each, and 0.9 / 1.5 gives the 0.6 stance
    // share.
    EXPECT_NEAR(d.gait.stanceSeconds, 0.9, 1e-12) << "80 steps a minute, 60 % stance";
    EXPECT_NEAR(d.gait.swingSeconds, 0.6, 1e-12);
    EXPECT_TRUE(d.routine);
    EXPECT_TRUE(d.pacing);
    // This is the guard byte a bulk write (L) must carry, as the device tests show with "L... A5".
    EXPECT_EQ(d.guard, 0xA5);
    EXPECT_FALSE(p.options.help);
}

TEST(Options, SetTheUnitsTheClientAndTheFaults)
{
    // The list mixes "--name value" with "--name=value". Repeated --store and --fault options each
    // add to a list, and flags such as --no-pacing, --manual and --erased-directory take no value.
    const ParsedOptions p = parseOptions(
        {"--master", "1", "--sensor=1", "--weight", "82.5", "--cadence", "100", "--stance-share", "0.5", "--align",
         "1.5,-2", "--level", "tf", "--side", "right", "--orientation", "up", "--battery", "40", "--drain", "50",
         "--battery-type", "alkaline", "--temperature", "30", "--guard", "3C", "--fault", "noreply U",
         "--fault=badsum 3", "--store", "a.txt", "--store", "b.txt", "--memory", "m.bin", "--log", "l.txt", "--link",
         "/tmp/x", "--no-pacing", "--manual", "--erased-directory", "--reply-delay", "2.5", "--banner-delay", "0",
         "--serial", "300", "--id", "KM2-1", "--firmware", "FW x"});
    ASSERT_EQ(p.error, "");
    const ProgramOptions& o = p.options;
    const DeviceConfig& d = o.device;
    EXPECT_EQ(d.masterModel, 1);
    EXPECT_EQ(d.sensor.model, 1);
    EXPECT_DOUBLE_EQ(d.gait.bodyWeightKg, 82.5);
    // Cadence 100 gives a cycle of 120 / 100 = 1.2 s, and a share of 0.5 splits it into 0.6 s of
    // stance and 0.6 s of swing.
    EXPECT_NEAR(d.gait.stanceSeconds, 0.6, 1e-12);
    EXPECT_NEAR(d.gait.swingSeconds, 0.6, 1e-12);
    EXPECT_DOUBLE_EQ(d.gait.alignment.sagittalCm, 1.5);
    EXPECT_DOUBLE_EQ(d.gait.alignment.coronalCm, -2);
    EXPECT_EQ(d.gait.level, synth::AmputationLevel::transfemoral);
    EXPECT_EQ(d.gait.side, synth::Side::right);
    EXPECT_EQ(d.orientation, synth::PyramidOrientation::up);
    // --battery and --drain are given in percent and stored as fractions, so 40 becomes 0.4 and 50
    // becomes 0.5.
    EXPECT_DOUBLE_EQ(d.batteryLevel, 0.4);
    EXPECT_DOUBLE_EQ(d.drainPerHour, 0.5);
    EXPECT_EQ(d.batteryType, synth::BatteryType::alkaline);
    EXPECT_DOUBLE_EQ(d.temperature, 30);
    // The guard is two upper-case hex digits, so "3C" becomes 0x3C; the refused cases below show
    // that "a5" and a single digit fail.
    EXPECT_EQ(d.guard, 0x3C);
    ASSERT_EQ(o.faults.size(), 2u);
    // describe() gives back a fault's written form, so a fault given with '=' reads the same as
    // one given with a space.
    EXPECT_EQ(describe(o.faults[1]), "badsum 3");
    EXPECT_EQ(o.storeFiles, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(o.memoryFile, "m.bin");
    EXPECT_EQ(o.logFile, "l.txt");
    EXPECT_EQ(o.linkPath, "/tmp/x");
    EXPECT_FALSE(d.pacing);
    // --manual switches the scripted routine off.
    EXPECT_FALSE(d.routine);
    EXPECT_TRUE(d.sensor.erasedDirectory);
    // The reply delay is given in milliseconds and stored in microseconds, so 2.5 becomes 2500.
    EXPECT_EQ(d.replyDelay, 2500);
    EXPECT_EQ(d.bannerDelay, 0);
    EXPECT_EQ(d.sensor.serial, 300);
    EXPECT_EQ(d.masterId, "KM2-1");
    EXPECT_EQ(d.firmware, "FW x");
}

// Each argument list given to INSTANTIATE below becomes a test case of its own.
class BadOptions : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadOptions, AreRefusedWithAReason)
{
    // Only the presence of an error is checked, not its wording; the failing list is printed to
    // identify the case.
    const ParsedOptions p = parseOptions(GetParam());
    EXPECT_FALSE(p.error.empty()) << ::testing::PrintToString(GetParam());
}

// The cases cover an unknown option, a missing value, text where a number belongs, nan, values out
// of range, a one-value or out-of-range align, lower-case or one-digit guards, an unknown fault, a
// bad id, and a value given to a flag that takes none.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadOptions,
    ::testing::Values(std::vector<std::string>{"--bogus"}, std::vector<std::string>{"--master", "3"},
                      std::vector<std::string>{"--master"}, std::vector<std::string>{"--weight", "heavy"},
                      std::vector<std::string>{"--weight", "nan"}, std::vector<std::string>{"--weight", "-1"},
                      std::vector<std::string>{"--cadence", "1000"}, std::vector<std::string>{"--stance-share", "0.95"},
                      std::vector<std::string>{"--align", "1"}, std::vector<std::string>{"--align", "1,50"},
                      std::vector<std::string>{"--level", "ak"}, std::vector<std::string>{"--battery", "101"},
                      std::vector<std::string>{"--guard", "a5"}, std::vector<std::string>{"--guard", "A"},
                      std::vector<std::string>{"--fault", "explode"}, std::vector<std::string>{"--id", "a)b"},
                      std::vector<std::string>{"--manual=yes"}, std::vector<std::string>{"--serial", "70000"},
                      std::vector<std::string>{"--temperature", "70"}));

TEST(Options, HelpSaysWhereTheLogGoesAndHowToInjectFaults)
{
    EXPECT_TRUE(parseOptions({"--help"}).options.help);
    const std::string u = usage();
    // Each needle is checked on its own, so a failure names the text missing from the usage.
    for (const char* needle : {"--log FILE", "standard error", "--fault FAULT", "noreply", "late", "refuse",
                               "garbage", "stall", "badsum", "drop", "nosensor", "stand | walk | lift", "--master 1|2",
                               "--sensor 1|2", "--weight", "--cadence", "--align", "--battery"})
        EXPECT_NE(u.find(needle), std::string::npos) << needle;
}

TEST(Console, TheClientDoesWhatItIsTold)
{
    // Bench uses quickConfig by default, so console effects and replies can be checked without
    // waiting.
    Bench b;
    b.open();
    // runConsoleCommand acts on the device at the bench's current time and returns the operator's
    // reply text along with the quit and hangup flags.
    EXPECT_EQ(runConsoleCommand(b.device, "walk", b.t).reply, "ok: walking");
    EXPECT_EQ(b.device.client().activity(), synth::Activity::walking);
    EXPECT_EQ(runConsoleCommand(b.device, "stand", b.t).reply, "ok: standing");
    EXPECT_EQ(runConsoleCommand(b.device, "lift", b.t).reply, "ok: foot off the ground");
    EXPECT_EQ(b.device.client().activity(), synth::Activity::lifted);

    runConsoleCommand(b.device, "weight 90", b.t);
    EXPECT_DOUBLE_EQ(b.device.gait().bodyWeightKg, 90);
    runConsoleCommand(b.device, "cadence 100", b.t);
    // Cadence changes only the cycle length, here 120 / 100 = 1.2 s; the 0.6 share is kept, so
    // stance becomes 0.72 s.
    EXPECT_NEAR(b.device.gait().stanceSeconds + b.device.gait().swingSeconds, 1.2, 1e-9);
    EXPECT_NEAR(stanceShareOf(b.device.gait()), 0.6, 1e-9) << "the share is kept";
    runConsoleCommand(b.device, "share 0.5", b.t);
    // A share of 0.5 applied to the 1.2 s cycle gives 0.6 s of stance.
    EXPECT_NEAR(b.device.gait().stanceSeconds, 0.6, 1e-9);
    runConsoleCommand(b.device, "align 1 -0.5", b.t);
    EXPECT_DOUBLE_EQ(b.device.gait().alignment.sagittalCm, 1);
    EXPECT_DOUBLE_EQ(b.device.gait().alignment.coronalCm, -0.5);
    // align accepts its two values separated by either a space or a comma.
    runConsoleCommand(b.device, "align 2,3", b.t);
    EXPECT_DOUBLE_EQ(b.device.gait().alignment.coronalCm, 3);
    runConsoleCommand(b.device, "level tf", b.t);
    EXPECT_EQ(b.device.gait().level, synth::AmputationLevel::transfemoral);
    runConsoleCommand(b.device, "side right", b.t);
    EXPECT_EQ(b.device.gait().side, synth::Side::right);
    EXPECT_NEAR(b.device.gait().sampleSeconds, 0.01, 1e-12) << "the sample time stays the unit's";
}

TEST(Console, StandingAfterTheRoutineStopsIt)
{
    Bench b;
    b.open();
    // Without this command, the default routine run by G would move the client from lifted to
    // standing and then to walking.
    runConsoleCommand(b.device, "stand", b.t);
    b.send("G\r", sec(10));
    EXPECT_EQ(b.device.client().activity(), synth::Activity::standing) << "no walk after the console took over";
}

TEST(Console, BatteryButtonsAndFaults)
{
    Bench b;
    b.open();
    // A battery of 50 % reads 59, the same value the device tests give for NiMH cells at level
    // 0.5.
    EXPECT_EQ(runConsoleCommand(b.device, "battery 50", b.t).reply, "ok: battery 50 %, reading 59");
    EXPECT_EQ(b.command("B"), "B(59)\r\n>");
    EXPECT_EQ(runConsoleCommand(b.device, "fault refuse B", b.t).reply, "ok: refuse B");
    EXPECT_EQ(b.command("B"), "B\r\n?\r\n>");
    // Clearing removes both the one-shot and the "always" refusals, so B answers normally again.
    runConsoleCommand(b.device, "fault refuse B always", b.t);
    EXPECT_EQ(runConsoleCommand(b.device, "fault clear", b.t).reply, "ok: faults cleared");
    EXPECT_EQ(b.command("B"), "B(59)\r\n>");
    EXPECT_EQ(runConsoleCommand(b.device, "check", b.t).reply, "ok: Check pressed for 0.5 s");
    EXPECT_EQ(runConsoleCommand(b.device, "check down", b.t).reply, "ok: Check held down");
    // O powers the unit off; the console's "power" command turns it back on.
    b.command("O");
    EXPECT_EQ(runConsoleCommand(b.device, "power", b.t).reply, "ok: powered on");
    EXPECT_TRUE(b.device.powered());
    EXPECT_NE(runConsoleCommand(b.device, "status", b.t).reply.find("powered, port open"), std::string::npos);
}

TEST(Console, MistakesAreAnsweredAndChangeNothing)
{
    Bench b;
    b.open();
    // The cases are a missing argument, a negative weight, a weight that overflows a double, a
    // non-number, a share too high, a single align value, a battery over 100, a temperature out of
    // range, an unknown check mode, an unknown fault, an unknown command and a turn out of range.
    for (const char* line : {"weight", "weight -5", "weight 1e400", "cadence fast", "share 0.9", "align 1",
                             "battery 200", "temp 99", "check soon", "fault explode", "dance", "turn 400"}) {
        const ConsoleResult r = runConsoleCommand(b.device, line, b.t);
        EXPECT_EQ(r.reply.rfind("error: ", 0), 0u) << line << " -> " << r.reply;
        EXPECT_FALSE(r.quit);
        EXPECT_FALSE(r.hangup);
    }
    // The refused lines left the weight at its default of 70 kg and armed no fault.
    EXPECT_DOUBLE_EQ(b.device.gait().bodyWeightKg, 70);
    EXPECT_TRUE(b.device.faults().empty());
    EXPECT_TRUE(runConsoleCommand(b.device, "quit", b.t).quit);
    EXPECT_TRUE(runConsoleCommand(b.device, "hangup", b.t).hangup);
    // A line of blanks gets an empty reply rather than an error.
    EXPECT_EQ(runConsoleCommand(b.device, "   ", b.t).reply, "");
}

} // namespace
} // namespace emulator
