// The emulated master and sensor units, driven through time by the test: the
// banner, every command's reply, the memory, the stream, the battery, the
// buttons and each named fault.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Bench.h"

namespace emulator {
namespace {

using testing::Bench;
using testing::framesOf;
using testing::ms;
using testing::quickConfig;
using testing::readFrame;
using testing::sec;

// Builds raw byte strings that may contain NUL or values above 0x7F, which string literals would
// cut short or make awkward.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// What the application takes as the firmware: the banner's second line.
std::string secondLine(const std::string& banner)
{
    // With no line break there is no second line. Otherwise the second line runs to the next CRLF,
    // or to the end if there is none.
    const std::size_t a = banner.find("\r\n");
    if (a == std::string::npos)
        return "";
    const std::size_t b = banner.find("\r\n", a + 2);
    // For "Kavren Master\r\nFirmware 2.31\r\n", a is 13 and b is 28, so substr(15, 13) gives
    // "Firmware 2.31".
    return banner.substr(a + 2, b == std::string::npos ? std::string::npos : b - a - 2);
}

// ------------------------------------------------------------------ banner

TEST(Banner, ComesWhenThePortOpensAfterTheBannerDelay)
{
    DeviceConfig c = quickConfig();
    c.bannerDelay = ms(15);
    Bench b(c);
    // run() still moves the bench clock forward by a second here, with no port open.
    EXPECT_EQ(b.run(sec(1)), "") << "nothing before the port is opened";
    b.device.open(b.t);
    // With a 15 ms banner delay, nothing arrives in the first 14 ms and the whole banner arrives
    // in the next 1 ms.
    EXPECT_EQ(b.run(ms(14)), "");
    const std::string banner = b.run(ms(1));
    EXPECT_EQ(banner, "Kavren Master\r\nFirmware 2.31\r\n");
    EXPECT_EQ(secondLine(banner), "Firmware 2.31");
}

TEST(Banner, ComesAgainForEveryNewSession)
{
    Bench b;
    EXPECT_EQ(b.open(), "Kavren Master\r\nFirmware 2.31\r\n");
    b.close();
    // Bytes received while the port is closed are dropped, not queued for the next session.
    EXPECT_EQ(b.send("U\r", sec(1)), "") << "input while the port is closed is not heard";
    EXPECT_EQ(b.open(), "Kavren Master\r\nFirmware 2.31\r\n");
    EXPECT_EQ(b.command("U"), "U(KM2-00417)\r\n>");
}

TEST(Banner, CarriesTheModelsFirmwareOrTheOneGiven)
{
    DeviceConfig c = quickConfig();
    c.masterModel = 1;
    // A model 1 master with no firmware set reports its model's own text; a configured firmware
    // string replaces it.
    EXPECT_EQ(secondLine(Bench(c).open()), "Firmware 1.07");
    c.firmware = "FW 9.9 test";
    EXPECT_EQ(secondLine(Bench(c).open()), "FW 9.9 test");
}

// ------------------------------------------------------------------ replies

struct ReplyCase {
    std::string command;
    std::string reply;
};

// The echo is the command exactly as typed, with the reply's remaining bytes appended.
std::string withEcho(const std::string& command, const std::string& rest) { return command + rest; }

std::vector<ReplyCase> modelTwoReplies()
{
    // The table shows several rules. E1FFFF is the highest readable address and returns the erased
    // byte FF, while E20000 is refused. Lower-case hex ("E4f") and a doubled blank ("K12  1") are
    // refused, and a lower-case command letter is unknown. O powers off without replying.
    return {
        {"s", "s\r\nRuzo\r\n"},
        {"U", "U(KM2-00417)\r\n>"},
        {"S", "S\r\n>"},
        {"B", "B(79)\r\n>"}, // level 0.9 of NiMH cells on model 2
        {"R6", "R6\r\n>"},
        {"R7", "R7\r\n>"},
        {"R9", "R9\r\n?\r\n>"},
        {"F90", "F90\r\n>"},
        {"F91", "F91\r\n?\r\n>"},
        {"T", "T(25.50)\r\n>"},
        {"I", "I\r\n>"},
        {"SF0", "SF0\r\n>"},
        {"SD0", "SD0\r\n>"},
        {"S2", "S2\r\n>"},
        {"O", ""},
        {"E0", "E0(08)\r\n>"}, // zero offset 2051 = 0x0803
        {"E1", "E1(03)\r\n>"},
        {"E8", "E8(19)\r\n>"}, // 25.5 degrees
        {"E9", "E9(80)\r\n>"},
        {"EA", "EA(24)\r\n>"},
        {"E4F", "E4F(00)\r\n>"},
        {"E1FFFF", "E1FFFF(FF)\r\n>"},
        {"E20000", "E20000\r\n?\r\n>"},
        {"W4F 01", "W4F 01\r\n>"},
        {"W4F 0", "W4F 0\r\n>"},
        {"W20000 01", "W20000 01\r\n?\r\n>"},
        {"KF 0", withEcho("KF 0", "(" + bytes({2}) + ")\r\n>")},
        {"K10 0", withEcho("K10 0", "(" + bytes({3}) + ")\r\n>")},
        {"K11 0", withEcho("K11 0", "(" + bytes({7}) + ")\r\n>")},
        {"K12 1", withEcho("K12 1", "(" + bytes({0x04, 0xD2}) + ")\r\n>")}, // serial 1234
        {"K14 6", "K14 6(0.05000)\r\n>"},
        {"K1E 6", "K1E 6(0.10000)\r\n>"},
        {"K28 6", "K28 6(0.10000)\r\n>"},
        {"K32 6", "K32 6(0.00000)\r\n>"},
        {"K1FFFF 1", "K1FFFF 1\r\n?\r\n>"},
        {"L3E8 0 A6", "L3E8 0 A6\r\n?\r\n>"}, // wrong guard byte
        {"L1FFFF 1 A5", "L1FFFF 1 A5\r\n?\r\n>"},
        {"Z", "Z\r\n? Unknown Command\r\n>"},
        {"k12 1", "k12 1\r\n? Unknown Command\r\n>"},
        {"K12  1", "K12  1\r\n?\r\n>"},
        {"E4f", "E4f\r\n?\r\n>"},
    };
}

TEST(Replies, EveryCommandOfAModelTwoUnit)
{
    for (const ReplyCase& rc : modelTwoReplies()) {
        Bench b;
        b.open();
        // Three seconds is long enough to catch any delayed reply.
        EXPECT_EQ(b.command(rc.command, sec(3)), rc.reply) << rc.command;
    }
}

TEST(Replies, AModelOneMasterKnowsNeitherIdentifyNorBulkWrite)
{
    DeviceConfig c = quickConfig();
    c.masterModel = 1;
    c.batteryLevel = 0.5;
    Bench b(c);
    b.open();
    const std::string u = b.command("U");
    EXPECT_EQ(u, "U\r\n? Unknown Command\r\n>");
    // A model 1 answer is recognised by its "Command" text, whereas a model 2 unit answers with
    // its id.
    EXPECT_NE(u.find("Command"), std::string::npos) << "how the application tells model 1";
    EXPECT_EQ(b.command("L50 2 A5"), "L50 2 A5\r\n? Unknown Command\r\n>");
    EXPECT_EQ(b.command("B"), "B(57)\r\n>") << "model 1: 3r/170+3 = 4.0 V is level 0.5";
    EXPECT_EQ(b.command("W4F 01"), "W4F 01\r\n>");
}

TEST(Replies, BatteryReadingFollowsModelAndCells)
{
    DeviceConfig c = quickConfig();
    c.batteryLevel = 0.5;
    Bench nimh(c);
    nimh.open();
    EXPECT_EQ(nimh.command("B"), "B(59)\r\n>") << "(59+128)*3.3/255 = 2.42 V, (v-2.1)/0.65 = 0.49";
    c.batteryType = synth::BatteryType::alkaline;
    Bench alkaline(c);
    alkaline.open();
    EXPECT_EQ(alkaline.command("B"), "B(69)\r\n>") << "(69+128)*3.3/255 = 2.549 V, (v-2.1)/0.9 = 0.499";
}

TEST(Replies, AModelOneSensorKeepsItsTextsAtTheOtherAddresses)
{
    DeviceConfig c = quickConfig();
    c.sensor.model = 1;
    Bench b(c);
    b.open();
    // A model 1 sensor returns byte 1 where a model 2 returns 2.
    EXPECT_EQ(b.command("KF 0"), "KF 0(" + bytes({1}) + ")\r\n>");
    EXPECT_EQ(b.command("K14 6"), "K14 6(0.05000)\r\n>");
    EXPECT_EQ(b.command("K32 6"), "K32 6(0.10000)\r\n>");
    EXPECT_EQ(b.command("K50 6"), "K50 6(0.10000)\r\n>");
    EXPECT_EQ(b.command("K1C 6"), "K1C 6(0.00000)\r\n>");
}

TEST(Replies, TheConnectionSequenceIsAnsweredInOrderAndLogged)
{
    // The master's own commands, then the sensor unit's, as the application
    // sends them at every connection.
    const std::vector<std::string> sequence{"s",     "U",     "S",     "B",     "R6",    "F90", "T",
                                            "KF 0",  "K10 0", "K11 0", "K12 1", "T",     "K14 6", "K1E 6",
                                            "K28 6", "K32 6", "S",     "T",     "E0",    "E1",  "E2",
                                            "E3",    "E6",    "E7",    "E8",    "E9",    "EA",  "G"};
    Bench b;
    b.open();
    // Clearing the log first leaves only the sequence below to compare.
    b.device.takeLog();
    for (const std::string& cmd : sequence) {
        // G starts the stream, so its answer is frames rather than an echo; it is skipped in the
        // checks.
        const std::string reply = b.command(cmd, ms(150));
        if (cmd == "G")
            continue;
        // A reply is complete when it holds a prompt, a closing parenthesis or the "Ruzo" line,
        // since the s reply ends without a prompt.
        const bool marked = reply.find('>') != std::string::npos || reply.find(')') != std::string::npos ||
                            reply.find("Ruzo") != std::string::npos;
        EXPECT_TRUE(marked) << cmd << " -> " << reply;
        EXPECT_EQ(reply.rfind(cmd, 0), 0u) << "every reply starts with the echo: " << cmd;
    }
    EXPECT_EQ(b.commandsLogged(), sequence);
    // G was the last command, so the stream is still running.
    EXPECT_TRUE(b.device.streaming());
}

TEST(Replies, LineEndsAreCarriageReturnsAndALineFeedAfterOneIsSkipped)
{
    Bench b;
    b.open();
    // CR LF counts as one line end. The LF is skipped rather than read as an empty line, so
    // exactly two commands are logged.
    EXPECT_EQ(b.send("U\r\nS\r\n"), "U(KM2-00417)\r\n>S\r\n>");
    EXPECT_EQ(b.commandsLogged(), (std::vector<std::string>{"U", "S"}));
    EXPECT_EQ(b.send("\r"), "") << "an empty line gets no answer";
    // The over-long line is answered with no echo, only the error and the prompt.
    EXPECT_EQ(b.command(std::string(100, 'A')), "\r\n?\r\n>") << "an over-long line is refused";
    // A line without its carriage return stays buffered; it is answered only when the CR arrives
    // in the next send.
    EXPECT_EQ(b.send("U"), "") << "nothing until the carriage return";
    EXPECT_EQ(b.send("\r"), "U(KM2-00417)\r\n>");
}

TEST(Replies, AMeasurementGivesThreeCountsOfTheClientNow)
{
    Bench b;
    b.open();
    const std::string m = b.command("M");
    ASSERT_EQ(m.rfind("M(", 0), 0u);
    ASSERT_EQ(m.substr(m.size() - 4), ")\r\n>");
    int lr = 0, ap = 0, ax = 0;
    ASSERT_EQ(std::sscanf(m.c_str(), "M(%d %d %d)", &lr, &ap, &ax), 3) << m;
    // The foot is off the ground: no moments, the foot's weight pulling.
    EXPECT_EQ(lr, 2048);
    EXPECT_EQ(ap, 2048);
    EXPECT_NEAR(testing::axialKg(ax, 0.1), -2.0, 0.1);
}

TEST(Replies, AreTimedByTheReplyDelay)
{
    DeviceConfig c = quickConfig();
    c.replyDelay = ms(3);
    Bench b(c);
    b.open();
    // With a 3 ms reply delay, listening 2 ms gets nothing and the reply arrives in the next
    // millisecond.
    EXPECT_EQ(b.command("U", ms(2)), "");
    EXPECT_EQ(b.run(ms(1)), "U(KM2-00417)\r\n>");
}

TEST(Replies, RandomBytesLeaveTheUnitAnswering)
{
    // A fixed seed makes the junk bytes the same on every run.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    Bench b;
    b.open();
    for (int chunk = 0; chunk < 200; ++chunk) {
        std::string junk(512, '\0');
        for (char& ch : junk)
            ch = static_cast<char>(byte(rng));
        // That is 200 chunks of 512 random bytes, with 5 ms of listening after each.
        b.send(junk, ms(5));
    }
    // Whatever state the junk left (a half line, a bulk write waiting for
    // data, the unit powered off), a new session answers.
    b.run(sec(3));
    // Closing and reopening must bring the banner back whatever state the junk left.
    b.close();
    EXPECT_EQ(b.open(), "Kavren Master\r\nFirmware 2.31\r\n");
    EXPECT_EQ(b.command("U"), "U(KM2-00417)\r\n>");
}

// ------------------------------------------------------------------ memory

TEST(Memory, ByteWritesReadBack)
{
    Bench b;
    b.open();
    // W writes one byte, with both the address and the value in hex.
    EXPECT_EQ(b.command("W08 25"), "W08 25\r\n>");
    EXPECT_EQ(b.command("W09 4C"), "W09 4C\r\n>");
    EXPECT_EQ(b.command("E8"), "E8(25)\r\n>");
    EXPECT_EQ(b.command("E9"), "E9(4C)\r\n>");
    // A block read's length field is the byte count minus one, so "K8 1" returns two bytes, those
    // at 8 and 9.
    EXPECT_EQ(b.command("K8 1"), "K8 1(" + bytes({0x25, 0x4C}) + ")\r\n>");
    // takeMemoryWritten reports and clears the write flag, so it is true once and false on the
    // next call.
    EXPECT_TRUE(b.device.takeMemoryWritten());
    EXPECT_FALSE(b.device.takeMemoryWritten());
}

TEST(Memory, TheDirectoryIsWrittenAsTheApplicationWritesIt)
{
    Bench b;
    b.open();
    const std::string text = "3\r\nTrial one     1/2/25\r\nrest";
    // The bulk-write length is also the count minus one, written in hex.
    const std::string n1 = hex(static_cast<uint32_t>(text.size() - 1));
    // The text at 1000 (six hex digits, leading zeros), then the count, then
    // the entry's start and length fields.
    EXPECT_EQ(b.command("E4F"), "E4F(00)\r\n>");
    // An accepted bulk write answers with the echo and "(\r\n", then takes the bytes that follow
    // as data rather than commands.
    EXPECT_EQ(b.command("L0003E8 " + n1 + " A5"), "L0003E8 " + n1 + " A5(\r\n");
    EXPECT_TRUE(b.device.inBulkWrite());
    // The unit answers ")\r\n>" once the expected number of data bytes has arrived.
    EXPECT_EQ(b.send(text), ")\r\n>");
    // Address 0x4F holds the trial count that E4F reads, and the next test shows the same count
    // read back as E4F(01).
    EXPECT_EQ(b.command("W4F 01"), "W4F 01\r\n>");
    EXPECT_EQ(b.command("L50 2 A5"), "L50 2 A5(\r\n");
    // Three bytes at 0x50 to 0x52 give the entry's start, 0x0003E8, which is 1000.
    EXPECT_EQ(b.send(bytes({0x00, 0x03, 0xE8})), ")\r\n>");
    EXPECT_EQ(b.command("L53 1 A5"), "L53 1 A5(\r\n");
    // Two bytes at 0x53 to 0x54 give the entry's length; its high byte is 0 because this text is
    // shorter than 256 bytes.
    EXPECT_EQ(b.send(bytes({0x00, static_cast<int>(text.size())})), ")\r\n>");

    const SensorMemory& m = b.device.memory();
    EXPECT_EQ(m.trialCount(), 1);
    EXPECT_EQ(m.entry(0).start, 1000u);
    EXPECT_EQ(m.entry(0).length, text.size());
    EXPECT_EQ(m.trialText(0), text);
    // "K50 4" reads five bytes: the three start bytes followed by the two length bytes.
    EXPECT_EQ(b.command("K50 4"), "K50 4(" + bytes({0x00, 0x03, 0xE8, 0x00, static_cast<int>(text.size())}) + ")\r\n>");
}

TEST(Memory, ABlockReadGivesTheBytesExactlyWhateverTheyHold)
{
    // Data that look like the protocol's own marks and the echo itself.
    const std::string stored = std::string("()>Ruzo\r\x00K3E8 9(", 16).substr(0, 10);
    Bench b;
    b.open();
    ASSERT_EQ(b.command("L3E8 9 A5"), "L3E8 9 A5(\r\n");
    ASSERT_EQ(b.send(stored), ")\r\n>");
    const std::string reply = b.command("K3E8 9");
    // As the application takes it: the bytes right after the first echo.
    const std::string echo = "K3E8 9(";
    const std::size_t p = reply.find(echo);
    ASSERT_EQ(p, 0u);
    EXPECT_EQ(reply.substr(echo.size(), 10), stored);
    // After the echo come the 10 data bytes and then the four bytes ")\r\n>", so 14 bytes follow
    // the echo.
    EXPECT_GT(reply.size() - echo.size(), 10u + 2u) << "more than length + 2 bytes follow the echo";
}

TEST(Memory, ABulkWriteWhoseDataStopIsGivenUp)
{
    Bench b;
    b.open();
    ASSERT_EQ(b.command("L3E8 4 A5"), "L3E8 4 A5(\r\n");
    // Two of the four expected bytes arrive, and the unit stays silent for 1.9 s.
    EXPECT_EQ(b.send("ab", sec(1.9)), "");
    // Within the next 200 ms it gives the write up with "?\r\n>".
    EXPECT_EQ(b.run(ms(200)), "?\r\n>");
    EXPECT_FALSE(b.device.inBulkWrite());
    EXPECT_EQ(b.command("U"), "U(KM2-00417)\r\n>") << "back to commands";
    // 0xFF is the erased value, so the two partial bytes were not stored.
    EXPECT_EQ(b.device.memory().at(1000), 0xFF) << "nothing stored";
}

TEST(Memory, ARefusedBulkWriteTakesWhatFollowsAsCommands)
{
    Bench b;
    b.open();
    // A6 is not the guard byte, so the L is refused and the unit stays in command mode; the U that
    // follows is answered as a command.
    EXPECT_EQ(b.command("L3E8 0 A6"), "L3E8 0 A6\r\n?\r\n>");
    EXPECT_EQ(b.command("U"), "U(KM2-00417)\r\n>");
}

TEST(Memory, TheGuardByteIsTheConfiguredOne)
{
    DeviceConfig c = quickConfig();
    c.guard = 0x3C;
    Bench b(c);
    b.open();
    EXPECT_EQ(b.command("L3E8 0 A5"), "L3E8 0 A5\r\n?\r\n>");
    EXPECT_EQ(b.command("L3E8 0 3C"), "L3E8 0 3C(\r\n");
}

TEST(Memory, StartsFromAnImageGiven)
{
    // standard() builds a memory image from the setup; appendTrial stores one trial's text and
    // raises the count that E4F reads.
    SensorMemory m = SensorMemory::standard(SensorSetup{});
    ASSERT_TRUE(m.appendTrial("stored before"));
    Bench b(quickConfig(), m);
    b.open();
    EXPECT_EQ(b.command("E4F"), "E4F(01)\r\n>");
    // The length field C is 12, so 13 bytes are read, which is exactly "stored before".
    EXPECT_EQ(b.command("K3E8 C"), "K3E8 C(stored before)\r\n>");
}

TEST(Memory, TheCountsFollowTheSlopesTheMemoryHolds)
{
    // The same lean read through two units whose memories hold different
    // slopes: the counts differ, the calibrated moment does not.
    DeviceConfig c = quickConfig();
    c.gait.alignment.coronalCm = 2;
    double moment[2] = {0, 0};
    // The second slope is twice the first, so the counts' distance from 2048 should roughly halve
    // while count times slope stays the same.
    const double slopes[2] = {0.05, 0.1};
    for (int i = 0; i < 2; ++i) {
        SensorSetup s;
        s.lrSlope = slopes[i];
        Bench b(c, SensorMemory::standard(s));
        b.open();
        // stand() puts the weight on the foot at once, so the coronal offset produces a moment.
        b.device.stand();
        int lr = 0, ap = 0, ax = 0;
        ASSERT_EQ(std::sscanf(b.command("M").c_str(), "M(%d %d %d)", &lr, &ap, &ax), 3);
        EXPECT_NE(lr, 2048);
        // The calibrated moment is taken as the count's distance from 2048 times the slope.
        moment[i] = (lr - 2048) * slopes[i];
    }
    EXPECT_NEAR(moment[0], moment[1], 0.1);
    EXPECT_GT(std::fabs(moment[0]), 3.0) << "2 cm under half of 70 kg is about 6.9 Nm";
}

TEST(Memory, LoadsBeyondTheCalibrationAreClippedAndSaidSo)
{
    DeviceConfig c = quickConfig();
    // With no lift phase the routine starts loaded, so the 250 kg load exceeds the range that
    // axSlope 0.05 allows.
    c.liftSeconds = 0;
    c.gait.bodyWeightKg = 250;
    c.sensor.axSlope = 0.05; // at most about 82 kg
    Bench b(c);
    b.open();
    b.device.takeLog();
    // 300 ms at the default rate gives three frames.
    const auto frames = framesOf(b.send("G\r", ms(300)));
    ASSERT_EQ(frames.size(), 3u);
    // 4095 is the largest 12-bit count, the value reached when clipping.
    EXPECT_EQ(readFrame(frames[1]).ax[5], 4095);
    int said = 0;
    for (const LogEntry& e : b.device.takeLog())
        said += e.text.find("counts clipped") != std::string::npos;
    EXPECT_EQ(said, 1) << "once a stream";
}

// ------------------------------------------------------------------ stream

struct RateCase {
    const char* command;
    Micros span;
    std::size_t frames;
};

class StreamRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(StreamRate, TenSamplesAFrameAtTheRateSet)
{
    Bench b;
    b.open();
    // A rate command is answered with only its echo and the prompt.
    ASSERT_EQ(b.command(GetParam().command), std::string(GetParam().command) + "\r\n>");
    const std::string s = b.send("G\r", GetParam().span);
    EXPECT_EQ(s.size(), GetParam().frames * 52);
    for (const std::string& f : framesOf(s)) {
        const auto ff = readFrame(f);
        EXPECT_TRUE(ff.sync);
        EXPECT_TRUE(ff.checksumRight);
    }
}

// R6, R7 and R5 give 10, 15 and 5 frames a second. R0 gives one frame every 10 s, so 9.99 s gets
// none.
INSTANTIATE_TEST_SUITE_P(Rates, StreamRate,
                         ::testing::Values(RateCase{"R6", sec(1), 10}, RateCase{"R7", sec(1), 15},
                                           RateCase{"R5", sec(1), 5}, RateCase{"R0", sec(10), 1},
                                           RateCase{"R0", sec(9.99), 0}));

TEST(Stream, FirstFrameComesOneFrameTimeAfterG)
{
    Bench b;
    b.open();
    // At the default 10 frames a second the first frame is due 100 ms after G: nothing at 99 ms,
    // one frame at 100 ms.
    EXPECT_EQ(b.send("G\r", ms(99)), "");
    EXPECT_EQ(b.run(ms(1)).size(), 52u);
}

TEST(Stream, FramesCarryBatteryTemperatureAndTheClient)
{
    Bench b;
    b.open();
    const std::vector<std::string> frames = framesOf(b.send("G\r", sec(6)));
    // Six seconds at 10 frames a second gives 60 frames.
    ASSERT_EQ(frames.size(), 60u);
    int hanging = 0, standing = 0, loaded = 0, unloaded = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto f = readFrame(frames[i]);
        ASSERT_TRUE(f.sync && f.checksumRight) << i;
        EXPECT_EQ(f.battery, 79);
        EXPECT_EQ(f.temperatureByte, 102) << "25.5 degrees in quarters";
        EXPECT_FALSE(f.checkButton);
        for (int k = 0; k < 10; ++k) {
            const double kg = testing::axialKg(f.ax[k], 0.1);
            if (i < 5) // the first half second: the foot off the ground
                hanging += std::fabs(kg + 2.0) < 0.1;
            else if (i >= 6 && i < 34) // then three seconds of standing on half the weight
                standing += kg > 30 && kg < 40;
            else if (i >= 36) // then walking
                (kg > 1.5 ? loaded : unloaded) += 1;
        }
    }
    // There are 5 hanging frames times 10 samples, and 28 standing frames (6 to 33) times 10.
    // Frames 5, 34 and 35 fall on phase changes and are not counted.
    EXPECT_EQ(hanging, 50);
    EXPECT_EQ(standing, 280);
    EXPECT_GT(loaded, 50);
    EXPECT_GT(unloaded, 30);
}

TEST(Stream, StopsOnEveryStopAndSwitchesTheLaser)
{
    Bench b;
    b.open();
    b.send("G\r", ms(250));
    EXPECT_EQ(b.command("SF0"), "SF0\r\n>");
    EXPECT_FALSE(b.device.streaming());
    EXPECT_TRUE(b.device.laserOn());
    EXPECT_EQ(b.run(sec(1)), "");
    b.send("G\r", ms(250));
    EXPECT_EQ(b.command("SD0"), "SD0\r\n>");
    EXPECT_FALSE(b.device.laserOn());
    EXPECT_EQ(b.run(sec(1)), "");
    b.command("SF0");
    b.send("G\r", ms(250));
    EXPECT_EQ(b.command("I"), "I\r\n>");
    EXPECT_FALSE(b.device.streaming());
    EXPECT_FALSE(b.device.laserOn()) << "a reset switches the laser off";
    EXPECT_EQ(b.run(sec(1)), "");
}

TEST(Stream, TheLaserComingOnHasTheClientStandStillThenWalkOn)
{
    DeviceConfig c = quickConfig();
    // A turn angle makes the walking heading non-zero, so returning to heading 0 under the laser
    // can be seen.
    c.gait.pyramidTurnDeg = 12;
    Bench b(c);
    b.open();
    b.send("G\r", sec(8)); // lifted, standing, then walking
    ASSERT_EQ(b.device.client().activity(), synth::Activity::walking);
    EXPECT_NE(b.device.client().headingDeg(), 0);

    // The laser on: the client stops, lifts the foot and stands still along
    // the line of progression...
    b.command("SF0");
    EXPECT_EQ(b.device.client().activity(), synth::Activity::lifted);
    EXPECT_EQ(b.device.client().headingDeg(), 0);
    // Restarting the stream lets frames show the still phase, with a gyro word of 0 and the foot
    // first unloaded.
    const std::vector<std::string> still = framesOf(b.send("G\r", sec(3.3)));
    ASSERT_FALSE(still.empty());
    for (const std::string& f : still)
        EXPECT_EQ(readFrame(f).gyroWord, 0) << "no turn while still";
    EXPECT_NEAR(testing::axialKg(readFrame(still.front()).ax[0], 0.1), -2.0, 0.1) << "the foot off the ground first";
    EXPECT_EQ(b.device.client().activity(), synth::Activity::standing);
    // ...and walks on, as at the start (the stream's first frame came a frame's time after G).
    b.run(sec(0.5));
    EXPECT_EQ(b.device.client().activity(), synth::Activity::walking);

    // The laser switched on again while on, or off, changes nothing.
    b.command("SF0");
    EXPECT_EQ(b.device.client().activity(), synth::Activity::walking);
    b.command("SD0");
    EXPECT_EQ(b.device.client().activity(), synth::Activity::walking);
}

TEST(Stream, TheLaserLeavesAClientTheConsoleOrManualModeControls)
{
    for (const bool manual : {true, false}) {
        DeviceConfig c = quickConfig();
        // routine false is manual mode. With the routine on, the console's walk() takes the client
        // over, and in both cases the laser must leave the activity as it was.
        c.routine = !manual;
        Bench b(c);
        b.open();
        if (!manual)
            b.device.walk();
        b.send("G\r", sec(1));
        const synth::Activity before = b.device.client().activity();
        b.command("SF0");
        EXPECT_EQ(b.device.client().activity(), before) << manual;
    }
}

TEST(Stream, AResetGoesBackToTheDefaultRate)
{
    Bench b;
    b.open();
    b.command("R7");
    b.command("I");
    EXPECT_EQ(b.send("G\r", sec(1)).size(), 10u * 52);
}

TEST(Stream, ARateSetWhileStreamingTakesTheNextFrame)
{
    Bench b;
    b.open();
    b.send("G\r", ms(50));
    // R5 is taken 50 ms after G, before the first R6 frame, which was due at 100 ms.
    EXPECT_EQ(b.command("R5", ms(1)), "R5\r\n>");
    EXPECT_EQ(b.run(ms(198)), "");
    // The first frame instead comes 200 ms after R5, between 249 and 251 ms after G.
    EXPECT_EQ(b.run(ms(2)).size(), 52u);
}

TEST(Stream, LeavesAtTheLinesSpeedBesideReplies)
{
    DeviceConfig c = quickConfig();
    c.pacing = true;
    Bench b(c);
    // With pacing on, bytes move at 11520 a second, about 86.8 µs each.
    b.open(ms(100));
    // 1152 bytes of block with a 9-byte echo and 4 closing bytes take
    // 1165 / 11520 s = 101 ms on the line, after the command's 9 bytes
    // have come in (0.8 ms).
    const std::string first = b.command("K3E8 47F", ms(50));
    // After the 0.8 ms the command takes to come in, 49.2 ms at 11.52 bytes per millisecond gives
    // about 567 bytes.
    EXPECT_NEAR(static_cast<double>(first.size()), 567, 2);
    const std::string rest = b.run(ms(52));
    // The total is the 9-byte echo, 1152 data bytes and 4 closing bytes, 1165 in all.
    EXPECT_EQ(first.size() + rest.size(), 1165u);
    EXPECT_EQ(rest.substr(rest.size() - 4), ")\r\n>");
}

TEST(Line, TakesBytesInNoFasterThanTheLinesSpeed)
{
    DeviceConfig c = quickConfig();
    c.pacing = true;
    Bench b(c);
    b.open(ms(100));
    // 1152 bytes of a bulk write, handed over at once, take 1152 / 11520 s =
    // 100 ms to cross the line: the unit stores them, and says so, only
    // once the last has come.
    ASSERT_EQ(b.command("L3E8 47F A5", ms(20)), "L3E8 47F A5(\r\n");
    // At 11520 bytes a second, 1152 bytes need 100 ms, so none has finished arriving after 99 ms.
    EXPECT_EQ(b.send(std::string(1152, 'd'), ms(99)), "");
    EXPECT_TRUE(b.device.inBulkWrite());
    EXPECT_EQ(b.device.memory().at(1000), 0xFF) << "nothing stored yet";
    EXPECT_EQ(b.run(ms(2)), ")\r\n>");
    EXPECT_EQ(b.device.memory().read(1000, 1152), std::string(1152, 'd'));

    // Commands handed over together arrive one after the other, each when
    // its carriage return has crossed the line (86.8 µs a byte).
    b.device.takeLog();
    const Micros start = b.t;
    // Counting bytes from the start, B's CR is byte 2, TT's is byte 5 and U's is byte 7, which
    // sets each arrival time below.
    b.send("B\rTT\rU\r", ms(20));
    std::vector<std::pair<std::string, Micros>> arrived;
    for (const LogEntry& e : b.device.takeLog())
        if (e.command)
            arrived.emplace_back(e.text, e.at - start);
    ASSERT_EQ(arrived.size(), 3u);
    const double byteUs = 1e6 / 11520;
    const std::pair<const char*, double> expected[] = {{"B", 2 * byteUs}, {"TT", 5 * byteUs}, {"U", 7 * byteUs}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(arrived[i].first, expected[i].first);
        EXPECT_NEAR(static_cast<double>(arrived[i].second), expected[i].second, 1.0) << expected[i].first;
    }
}

TEST(Line, WhatWasSentBeforeThePortClosedStillArrives)
{
    DeviceConfig c = quickConfig();
    c.pacing = true;
    Bench b(c);
    b.open(ms(100));
    // The O is still crossing the line when close() is called, yet it takes effect and powers the
    // unit off.
    b.device.receive("O\r", b.t);
    EXPECT_TRUE(b.device.powered()) << "still on the line";
    b.close();
    EXPECT_FALSE(b.device.powered());
}

TEST(Line, WithoutPacingTakesEverythingAtOnce)
{
    Bench b; // quickConfig: no pacing either way
    b.open();
    // Unpaced, the 1152 data bytes are taken at once, so even zero listening after the send gets
    // the closing reply.
    ASSERT_EQ(b.command("L3E8 47F A5", 0), "L3E8 47F A5(\r\n");
    EXPECT_EQ(b.send(std::string(1152, 'd'), 0), ")\r\n>");
}

// ------------------------------------------------------------------ battery and buttons

TEST(Battery, DrainsWhilePoweredOnly)
{
    DeviceConfig c = quickConfig();
    c.batteryLevel = 0.9;
    c.drainPerHour = 0.2;
    Bench b(c);
    b.open();
    // Half an hour at 0.2 an hour lowers the level from 0.9 to 0.8, which reads 74.
    b.run(sec(1800));
    EXPECT_NEAR(b.device.batteryLevel(), 0.8, 1e-5);
    EXPECT_EQ(b.command("B"), "B(74)\r\n>");
    // After O the unit is off, and an hour later the level has not changed.
    b.send("O\r");
    b.run(sec(3600));
    EXPECT_NEAR(b.device.batteryLevel(), 0.8, 1e-5);
    b.device.setBatteryLevel(0);
    // pressStart powers the unit back on so that B can be answered.
    b.device.pressStart(b.t);
    b.run(ms(10));
    EXPECT_EQ(b.command("B"), "B(34)\r\n>") << "flat: 2.1 V";
}

TEST(Battery, TheStreamReportsTheLevelAsItFalls)
{
    DeviceConfig c = quickConfig();
    c.batteryLevel = 0.5;
    c.drainPerHour = 360; // a tenth of the level a second
    Bench b(c);
    b.open();
    const auto frames = framesOf(b.send("G\r", sec(6)));
    ASSERT_EQ(frames.size(), 60u);
    // The first frame comes 0.1 s after G, when the level has fallen by 0.01 at 0.1 a second.
    EXPECT_EQ(readFrame(frames.front()).battery, 59) << "level 0.49";
    // From 0.5 at 0.1 a second the level reaches 0 at 5 s, and the last frame shows the flat
    // reading 34.
    EXPECT_EQ(readFrame(frames.back()).battery, 34) << "flat after five seconds";
}

TEST(CheckButton, PressedForAWhileShowsInTheFramesOfThatWhile)
{
    Bench b;
    b.open();
    // The press lasts 250 ms, so only the frames at 100 and 200 ms show it.
    b.device.pressCheck(b.t, ms(250));
    const auto frames = framesOf(b.send("G\r", sec(1)));
    ASSERT_EQ(frames.size(), 10u);
    EXPECT_TRUE(readFrame(frames[0]).checkButton);
    EXPECT_TRUE(readFrame(frames[1]).checkButton);
    for (std::size_t i = 2; i < frames.size(); ++i)
        EXPECT_FALSE(readFrame(frames[i]).checkButton) << i;
    // holdCheck keeps the button down, with no time limit, until it is released.
    b.device.holdCheck(true);
    for (const auto& f : framesOf(b.run(sec(1))))
        EXPECT_TRUE(readFrame(f).checkButton);
    b.device.holdCheck(false);
    for (const auto& f : framesOf(b.run(sec(1))))
        EXPECT_FALSE(readFrame(f).checkButton);
}

TEST(Power, OffIgnoresEverythingUntilStartOrANewSession)
{
    Bench b;
    b.open();
    b.send("G\r", ms(200));
    // O is answered with nothing and also ends the stream.
    EXPECT_EQ(b.command("O", sec(2)), "");
    EXPECT_FALSE(b.device.powered());
    EXPECT_FALSE(b.device.streaming());
    b.device.takeLog();
    EXPECT_EQ(b.command("U", sec(2)), "");
    EXPECT_EQ(b.commandsLogged(), std::vector<std::string>{"U"}) << "heard and logged, but ignored";
    b.device.pressStart(b.t);
    // pressStart brings the banner back within 5 ms.
    EXPECT_EQ(b.run(ms(5)), "Kavren Master\r\nFirmware 2.31\r\n");
    EXPECT_EQ(b.command("U"), "U(KM2-00417)\r\n>");

    b.command("O");
    b.close();
    EXPECT_EQ(b.open(), "Kavren Master\r\nFirmware 2.31\r\n") << "opening the port powers it on";
    EXPECT_TRUE(b.device.powered());
}

TEST(Session, ClosingStopsTheStreamAndDropsWhatWasPending)
{
    Bench b;
    b.open();
    // The late fault holds B's reply for a second. Closing the port must drop it, along with the
    // stream.
    b.device.arm(*parseFault("late 1s B", nullptr), b.t);
    b.send("G\r", ms(250));
    b.command("B", ms(10));
    b.close();
    EXPECT_FALSE(b.device.streaming());
    // Listening 3 s after reopening is longer than the late reply's second, so only the banner can
    // arrive.
    EXPECT_EQ(b.open(sec(3)), "Kavren Master\r\nFirmware 2.31\r\n") << "no late reply, no frames";
}

TEST(Log, EveryCommandWithTheTimeItArrived)
{
    Bench b;
    b.open();
    b.device.takeLog();
    // Setting b.t directly moves the bench's clock; the device sees only the times passed in.
    b.t = ms(100);
    b.command("s");
    b.t = ms(300);
    b.command("Z");
    b.t = ms(500);
    b.send("\r");
    const std::vector<LogEntry> log = b.device.takeLog();
    std::vector<std::tuple<Micros, std::string, Micros>> commands;
    for (const LogEntry& e : log)
        if (e.command)
            commands.emplace_back(e.at, e.text, e.sincePrevious);
    // -1 marks the first command since the log was cleared. An empty line is logged as "(empty
    // line)", with its gap to the previous command.
    EXPECT_EQ(commands, (std::vector<std::tuple<Micros, std::string, Micros>>{
                            {ms(100), "s", -1}, {ms(300), "Z", ms(200)}, {ms(500), "(empty line)", ms(200)}}));
}

// ------------------------------------------------------------------ faults

struct FaultCase {
    const char* written;
    std::vector<std::string> commands;
    std::vector<std::string> replies; // within three seconds of each command
};

class CommandFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CommandFaults, ChangeTheRepliesTheyAreArmedFor)
{
    const FaultCase& fc = GetParam();
    std::string error;
    // parseFault fills the error text when it fails, and the ASSERT prints it.
    const auto fault = parseFault(fc.written, &error);
    ASSERT_TRUE(fault) << error;
    Bench b;
    b.open();
    b.device.arm(*fault, b.t);
    ASSERT_EQ(fc.commands.size(), fc.replies.size());
    for (std::size_t i = 0; i < fc.commands.size(); ++i)
        EXPECT_EQ(b.command(fc.commands[i], sec(3)), fc.replies[i]) << fc.written << ", command " << i;
}

// noreply fires on the next matching command only, or on every one with "always". A number counts
// commands of any kind. value replaces a reply's value, here twice with 2, and can give a value to
// R6, which normally has none. stall cuts a reply off partway.
INSTANTIATE_TEST_SUITE_P(
    Named, CommandFaults,
    ::testing::Values(
        FaultCase{"noreply U", {"U", "U"}, {"", "U(KM2-00417)\r\n>"}},
        FaultCase{"noreply U", {"B", "U"}, {"B(79)\r\n>", ""}},
        FaultCase{"noreply 2", {"B", "s", "S"}, {"", "", "S\r\n>"}},
        FaultCase{"noreply s always", {"s", "s", "U"}, {"", "", "U(KM2-00417)\r\n>"}},
        FaultCase{"refuse B", {"B", "B"}, {"B\r\n?\r\n>", "B(79)\r\n>"}},
        FaultCase{"refuse B always", {"B", "B"}, {"B\r\n?\r\n>", "B\r\n?\r\n>"}},
        FaultCase{"refuse W", {"W4F 05", "E4F"}, {"W4F 05\r\n?\r\n>", "E4F(00)\r\n>"}},
        FaultCase{"refuse L", {"L3E8 0 A5", "U"}, {"L3E8 0 A5\r\n?\r\n>", "U(KM2-00417)\r\n>"}},
        FaultCase{"noreply G", {"G", "U"}, {"", "U(KM2-00417)\r\n>"}},
        FaultCase{"stall K", {"K14 6", "K14 6"}, {"K14 6(0.0", "K14 6(0.05000)\r\n>"}},
        FaultCase{"nosensor", {"E4F", "B", "KF 0", "S", "T"},
                  {"E4F\r\nNo Pyramid\r\n", "B(79)\r\n>", "KF 0\r\nNo Pyramid\r\n", "S\r\nNo Pyramid\r\n",
                   "T\r\nNo Pyramid\r\n"}},
        FaultCase{"xducer 1", {"S", "S"}, {"S\r\nXDucer Fault\r\n", "S\r\n>"}},
        FaultCase{"noreply E9", {"E8", "E9", "E9"}, {"E8(19)\r\n>", "", "E9(80)\r\n>"}},
        FaultCase{"value 0 B 2", {"B", "U", "B", "B"}, {"B(0)\r\n>", "U(KM2-00417)\r\n>", "B(0)\r\n>", "B(79)\r\n>"}},
        FaultCase{"value -4.0 T", {"T", "T"}, {"T(-4.0)\r\n>", "T(25.50)\r\n>"}},
        FaultCase{"value 1 R6", {"R7", "R6"}, {"R7\r\n>", "R6(1)\r\n>"}}));

// A polled reading's answer loses its last count, or has a byte of it
// garbled, as a line might: the rest of the answer, and every other command,
// as ever.
TEST(Faults, AReadingsAnswerLosesOrGarblesItsLastCount)
{
    struct Case {
        const char* written;
        int times;
    };
    // field drops the last count once; "field garbled 2" keeps it but garbles one character,
    // twice.
    for (const Case c : {Case{"field", 1}, Case{"field garbled 2", 2}}) {
        SCOPED_TRACE(c.written);
        const bool garbled = std::string(c.written).find("garbled") != std::string::npos;
        Bench b;
        b.open();
        const std::string whole = b.command("M"); // the foot in the air: always the same
        ASSERT_EQ(whole.substr(0, 12), "M(2048 2048 ");
        // The third count is the text from index 12 up to ')'.
        const std::string last = whole.substr(12, whole.find(')') - 12);
        ASSERT_GE(last.size(), 2u);
        std::string error;
        b.device.arm(*parseFault(c.written, &error), b.t);
        // B is answered unchanged, because the fault waits for the next M.
        EXPECT_EQ(b.command("B"), "B(79)\r\n>");
        std::string hurt = "M(2048 2048";
        if (garbled) {
            std::string g = last;
            // The middle character of the count is replaced with '@' to match the garbled answer.
            g[g.size() / 2] = '@';
            hurt += " " + g;
        }
        hurt += ")\r\n>";
        for (int i = 0; i < c.times; ++i)
            EXPECT_EQ(b.command("M"), hurt) << i;
        EXPECT_EQ(b.command("M"), whole);
    }
}

TEST(Faults, AFaultAimedAtOneWholeCommandWaitsForItsBlanksToo)
{
    Fault f;
    f.kind = FaultKind::noReply;
    f.command = CommandKind::blockRead;
    // The command text includes the blank, so K14 6 passes through and only the exact "K28 6" is
    // swallowed, once.
    f.commandText = "K28 6";
    Bench b;
    b.open();
    b.device.arm(f, b.t);
    EXPECT_EQ(b.command("K14 6"), "K14 6(0.05000)\r\n>");
    EXPECT_EQ(b.command("K28 6"), "");
    EXPECT_EQ(b.command("K28 6"), "K28 6(0.10000)\r\n>");
}

TEST(Faults, AWriteAtOneAddressIsRefusedOrLostAndTheLogShowsEveryByteWritten)
{
    Bench b;
    b.open();
    std::string error;
    b.device.arm(*parseFault("refuse W13", &error), b.t);
    b.device.arm(*parseFault("lose L1E", &error), b.t);
    EXPECT_EQ(b.command("W12 10"), "W12 10\r\n>") << "another address is written";
    EXPECT_EQ(b.command("W13 E1"), "W13 E1\r\n?\r\n>");
    EXPECT_EQ(b.device.memory().at(0x13), 0xD2) << "the serial number's low byte as it was";
    // The bulk write at 0x1E is answered as done and its bytes are not stored.
    ASSERT_EQ(b.command("L1E 06 A5"), "L1E 06 A5(\r\n");
    // The length field 06 means seven bytes. The lose fault answers as if they were written, and
    // the memory keeps its "0.10000".
    EXPECT_EQ(b.send(".095   ", sec(0.1)) + b.run(ms(100)), ")\r\n>");
    EXPECT_EQ(b.device.memory().read(0x1E, 7), "0.10000");
    ASSERT_EQ(b.command("L14 06 A5"), "L14 06 A5(\r\n");
    EXPECT_EQ(b.send(".051   ", sec(0.1)) + b.run(ms(100)), ")\r\n>");
    EXPECT_EQ(b.device.memory().read(0x14, 7), ".051   ");
    // What a write survives: a new session reads it back.
    b.device.close(b.t);
    b.open();
    EXPECT_EQ(b.command("K14 6"), "K14 6(.051   )\r\n>");
    std::string log;
    for (const LogEntry& e : b.device.takeLog())
        log += e.text + "\n";
    EXPECT_NE(log.find("memory: 10 written at 12"), std::string::npos) << log;
    EXPECT_NE(log.find("fault lose: 7 bytes at 1E: \".095   \" answered and not stored"), std::string::npos) << log;
    EXPECT_NE(log.find("memory: 7 bytes at 14: \".051   \" written"), std::string::npos) << log;
}

TEST(Memory, AProgrammerOnTheBenchWritesItWithinItsBounds)
{
    Bench b;
    b.open();
    b.device.writeMemory(0x14, "1.23456");
    EXPECT_EQ(b.command("K14 6"), "K14 6(1.23456)\r\n>");
    b.device.writeMemory(kMemoryBytes - 1, "xy"); // past the end: nothing is written
    EXPECT_EQ(b.device.memory().at(kMemoryBytes - 1), 0xFF);
    // The first writeMemory, the one within bounds, set the flag.
    EXPECT_TRUE(b.device.takeMemoryWritten());
}

TEST(Faults, LateHandlesTheCommandThatMuchLater)
{
    Bench b;
    b.open();
    b.device.arm(*parseFault("late 2s B", nullptr), b.t);
    EXPECT_EQ(b.command("B", ms(1500)), "") << "past the application's 1.5 s";
    EXPECT_EQ(b.command("U", ms(10)), "U(KM2-00417)\r\n>") << "others go on meanwhile";
    EXPECT_EQ(b.run(ms(500)), "B(79)\r\n>");
}

TEST(Faults, GarbageComesAtOnceOrBeforeAReply)
{
    Bench b;
    b.open();
    b.device.arm(*parseFault("garbage 30", nullptr), b.t);
    // A garbage fault tied to no command sends its 30 bytes at once.
    EXPECT_EQ(b.run(ms(1)).size(), 30u);
    b.device.arm(*parseFault("garbage 7 U", nullptr), b.t);
    EXPECT_EQ(b.command("S"), "S\r\n>");
    const std::string u = b.command("U");
    // A garbage fault tied to U is not set off by S; on U, seven bytes come before the normal
    // reply.
    ASSERT_EQ(u.size(), 7 + std::string("U(KM2-00417)\r\n>").size());
    EXPECT_EQ(u.substr(7), "U(KM2-00417)\r\n>");
}

TEST(Faults, BadChecksumsSpoilTheNextFrames)
{
    Bench b;
    b.open();
    b.device.arm(*parseFault("badsum 2", nullptr), b.t);
    const auto frames = framesOf(b.send("G\r", sec(1)));
    ASSERT_EQ(frames.size(), 10u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto f = readFrame(frames[i]);
        EXPECT_TRUE(f.sync);
        // The two spoiled frames still begin with the sync bytes; only their checksums are wrong.
        EXPECT_EQ(f.checksumRight, i >= 2) << i;
    }
}

TEST(Faults, AStalledBulkWriteTakesItsDataAndNeverAnswers)
{
    Bench b;
    b.open();
    b.device.arm(*parseFault("stall L", nullptr), b.t);
    EXPECT_EQ(b.command("L3E8 4 A5"), "L3E8 4 A5(\r\n");
    // The unit takes all the data but neither stores it nor replies for 10 s, and then U is
    // answered as a command.
    EXPECT_EQ(b.send("hello", sec(10)), "");
    EXPECT_EQ(b.device.memory().at(1000), 0xFF);
    EXPECT_EQ(b.command("U"), "U(KM2-00417)\r\n>");
}

TEST(Faults, TheDataOfABulkWriteCanBeRefusedOrLate)
{
    Bench b;
    b.open();
    b.device.arm(*parseFault("refuse data", nullptr), b.t);
    b.command("L3E8 4 A5");
    // The data are refused with "?\r\n>" in place of ")\r\n>", and nothing is stored.
    EXPECT_EQ(b.send("hello"), "?\r\n>");
    EXPECT_EQ(b.device.memory().at(1000), 0xFF);

    b.device.arm(*parseFault("late 1s data", nullptr), b.t);
    b.command("L3E8 4 A5");
    // The late data fault delays both the reply and the store by a second.
    EXPECT_EQ(b.send("hello", ms(900)), "");
    EXPECT_EQ(b.run(ms(100)), ")\r\n>");
    EXPECT_EQ(b.device.memory().read(1000, 5), "hello");
}

TEST(Faults, ADroppedLinkPassesNothingUntilThePortIsReopened)
{
    Bench b;
    b.open();
    // 500 ms at 10 frames a second gives 5 frames.
    EXPECT_EQ(b.send("G\r", ms(500)).size(), 5u * 52);
    b.device.arm(*parseFault("drop", nullptr), b.t);
    EXPECT_EQ(b.run(sec(2)), "");
    EXPECT_EQ(b.command("U", sec(1)), "");
    // An open-ended drop lasts until the port is closed and opened again.
    EXPECT_FALSE(b.device.linkUp());
    b.close();
    EXPECT_EQ(b.open(), "Kavren Master\r\nFirmware 2.31\r\n");
    EXPECT_EQ(b.command("U"), "U(KM2-00417)\r\n>");
}

TEST(Faults, ADropForAWhileEndsByItselfOrByRestore)
{
    Bench b;
    b.open();
    b.send("G\r", ms(50));
    b.device.arm(*parseFault("drop 1s", nullptr), b.t);
    EXPECT_EQ(b.run(ms(999)), "");
    // Frames due during the drop are not sent afterwards. The second window holds only the 10
    // frames due in it, 1.1 to 2.0 s after G.
    EXPECT_EQ(b.run(ms(1001)).size(), 10u * 52) << "the stream went on meanwhile";

    b.device.arm(*parseFault("drop", nullptr), b.t);
    EXPECT_EQ(b.run(sec(1)), "");
    // restoreLink ends a drop that has no time limit.
    b.device.restoreLink(b.t);
    EXPECT_EQ(b.run(sec(1)).size(), 10u * 52);
}

// Given on the command line, faults are armed before the application has
// opened the port: those that act at once act in the first session.
TEST(Faults, GarbageArmedBeforeAnySessionComesWhenThePortOpens)
{
    Bench b;
    b.device.arm(*parseFault("garbage 30", nullptr), b.t);
    EXPECT_EQ(b.run(sec(1)), "") << "no one listens yet";
    const std::string first = b.open();
    // The 30 garbage bytes come first, then the banner.
    ASSERT_EQ(first.size(), 30u + std::string("Kavren Master\r\nFirmware 2.31\r\n").size());
    EXPECT_EQ(first.substr(30), "Kavren Master\r\nFirmware 2.31\r\n");
    EXPECT_EQ(b.command("U"), "U(KM2-00417)\r\n>");
    b.close();
    EXPECT_EQ(b.open(), "Kavren Master\r\nFirmware 2.31\r\n") << "once only";
}

TEST(Faults, ADropArmedBeforeAnySessionActsInTheFirst)
{
    {
        Bench b;
        b.device.arm(*parseFault("drop", nullptr), b.t);
        // The open-ended drop armed beforehand takes effect as soon as the port opens.
        EXPECT_EQ(b.open(sec(1)), "") << "not even the banner";
        EXPECT_EQ(b.command("U", sec(1)), "");
        EXPECT_FALSE(b.device.linkUp());
        b.close();
        EXPECT_EQ(b.open(), "Kavren Master\r\nFirmware 2.31\r\n");
    }
    {
        Bench b;
        b.device.arm(*parseFault("drop 1s after 500ms", nullptr), b.t);
        // The three seconds before opening show that "after 500ms" counts from the session's
        // start, not from when the fault was armed.
        b.t += sec(3); // the application comes later
        EXPECT_EQ(b.open(), "Kavren Master\r\nFirmware 2.31\r\n");
        EXPECT_EQ(b.command("U", ms(600)), "U(KM2-00417)\r\n>");
        EXPECT_EQ(b.command("U", ms(1000)), "") << "dropped half a second into the session, for a second";
        // The drop, from 0.5 to 1.5 s into the session, has ended, so U is answered again.
        EXPECT_EQ(b.command("U"), "U(KM2-00417)\r\n>");
    }
}

TEST(Faults, ADropSetOffByACommandComesThatLongAfterIt)
{
    Bench b;
    b.open();
    b.device.arm(*parseFault("drop after 2050ms G", nullptr), b.t);
    // The drop comes 2050 ms after G, so the frames due at 100 ms through 2000 ms, 20 of them, get
    // through.
    EXPECT_EQ(b.send("G\r", sec(5)).size(), 20u * 52) << "two seconds of stream, then nothing";
}

TEST(Faults, ClearEndsThemAll)
{
    Bench b;
    b.open();
    b.device.arm(*parseFault("refuse B always", nullptr), b.t);
    b.device.arm(*parseFault("badsum always", nullptr), b.t);
    // clearFaults removes "always" faults as well as one-shot ones.
    b.device.clearFaults();
    EXPECT_EQ(b.command("B"), "B(79)\r\n>");
    for (const auto& f : framesOf(b.send("G\r", sec(1))))
        EXPECT_TRUE(readFrame(f).checksumRight);
}

TEST(Faults, FiringIsLogged)
{
    Bench b;
    b.open();
    b.device.arm(*parseFault("noreply U", nullptr), b.t);
    b.command("U");
    bool armed = false, fired = false;
    for (const LogEntry& e : b.device.takeLog()) {
        // Arming and firing are each logged with an exact text, naming the fault and the command
        // that set it off.
        armed = armed || e.text == "fault armed: noreply U";
        fired = fired || e.text == "fault noreply U: fires on U";
    }
    EXPECT_TRUE(armed);
    EXPECT_TRUE(fired);
}

} // namespace
} // namespace emulator
