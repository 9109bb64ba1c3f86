// The serial link's exchanges over an in-memory port on a stepped clock: the
// end marks and the time-out of a command, the block read, the opening of
// the port, and the error each failure names.
#include <gtest/gtest.h>

#include "LinkFixture.h"

namespace {

struct Arrival {
    double afterMs;
    std::string bytes;
};

// Connects to the emulated units, then leaves only scripted bytes on the line.
void connectThenScript(LinkFixture& f, std::vector<Arrival> arrivals)
{
    ASSERT_TRUE(f.connected());
    f.scriptOnly();
    f.port.onCommand = [&f, arrivals](const std::string&) {
        for (const auto& a : arrivals)
            f.port.arrive(a.bytes, a.afterMs);
    };
}

// What arrives after "B" is sent, and what the exchange makes of it.
struct AnswerCase {
    const char* name;
    std::vector<Arrival> arrivals;
    bool ok;
    std::string lastStr;
    std::string reply;
    int64_t errorcode;
    Strings boxes;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class CommandAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CommandAnswers, EndTheWaitOrTimeOut)
{
    const AnswerCase& c = GetParam();
    LinkFixture f;
    connectThenScript(f, c.arrivals);
    const double start = f.port.nowMs();
    EXPECT_EQ(f.link.Bluetooth.cmd("B"), c.ok);
    EXPECT_EQ(f.link.Bluetooth.lastStr, c.lastStr);
    EXPECT_EQ(f.link.Bluetooth.reply(), c.reply);
    EXPECT_EQ(f.link.Bluetooth.errorflag, !c.ok);
    EXPECT_EQ(f.link.Bluetooth.errorcode, c.errorcode);
    EXPECT_EQ(f.boxes(), c.boxes);
    // A failed command gives up 1.5 s after the command left, never later.
    if (!c.ok) {
        EXPECT_LE(f.port.nowMs() - start, 50 + 1500 + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Link, CommandAnswers,
    ::testing::Values(
        AnswerCase{"valueAndPrompt", {{5, "B(200)\r\n>"}}, true, "B(200)\r\n>", "200", 0, {}},
        AnswerCase{"ruzoAloneEndsTheWait", {{5, "Ruzo"}}, true, "Ruzo", "", 0, {}},
        AnswerCase{"aParenthesisAloneEndsIt", {{5, "x)"}}, true, "x)", "", 0, {}},
        AnswerCase{"theAnswerInPieces", {{5, "B(1"}, {300, "99"}, {300, ")\r\n>"}}, true, "B(199)\r\n>", "199", 0, {}},
        AnswerCase{"bytesWithTheMarkAreKept", {{5, "B(7)"}, {0, "tail"}}, true, "B(7)tail", "7", 0, {}},
        AnswerCase{"theMarkAsTheDeadlinePasses", {{1500.5, "B(9)>"}}, true, "B(9)>", "9", 0, {}},
        AnswerCase{"theMarkJustTooLate", {{1502, "B(9)>"}}, false, "", "", 0, {}},
        AnswerCase{"silence", {}, false, "", "", 0, {}},
        AnswerCase{"aPartOfAnAnswer", {{5, "B(2"}}, false, "B(2", "2", 0, {}},
        AnswerCase{"noPyramid", {{5, "No Pyramid"}}, false, "No Pyramid", "", 1001, {"Dorvan not connected."}},
        AnswerCase{"noTransducer", {{5, "XDucer fault"}}, false, "XDucer fault", "", 1002, {"Dorvan not connected."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Exchange, ACommandIsPacedAndFlushedFirst)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.port.arrive("stale bytes>", 0);
    const int clears = f.port.clears;
    const std::size_t before = f.port.written.size();
    EXPECT_TRUE(f.link.Bluetooth.cmd("F90"));
    EXPECT_EQ(f.port.written.substr(before), "F90\r");
    EXPECT_GT(f.port.clears, clears);
    // The stale prompt did not end the wait: the answer is the unit's own.
    EXPECT_EQ(f.link.Bluetooth.lastStr, "F90\r\n>");
    EXPECT_EQ(f.clock.waits, (std::vector<double>{50, 50}));
}

TEST(Exchange, ACommandFailsAtOnceWhenThePortVanishes)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.port.onCommand = [&](const std::string&) { f.port.vanish(); };
    const double start = f.port.nowMs();
    EXPECT_FALSE(f.link.Bluetooth.cmd("B"));
    EXPECT_LT(f.port.nowMs() - start, 200);
    EXPECT_EQ(f.link.Bluetooth.errorcode, 101);
    EXPECT_EQ(f.boxes(), Strings{"Bluetooth not found."});
    // Reported once: the port is closed, and what follows fails at once and quietly.
    EXPECT_FALSE(f.port.isOpen());
    EXPECT_FALSE(f.link.Bluetooth.connected);
    EXPECT_FALSE(f.link.Bluetooth.getData(0x0F, 1));
    EXPECT_FALSE(f.link.Bluetooth.cmd("T"));
    EXPECT_EQ(f.boxes().size(), 1u);
}

TEST(Exchange, ACommandOnAClosedPortSendsNothingAndWaitsForNothing)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.link.Bluetooth.disconnect();
    const double start = f.port.nowMs();
    EXPECT_FALSE(f.link.Bluetooth.cmd("T"));
    EXPECT_TRUE(f.port.commands.empty());
    EXPECT_EQ(f.port.nowMs(), start);
    EXPECT_TRUE(f.boxes().empty());
}

TEST(Exchange, AStalledPortEndsTheWaitToo)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.port.stallOutput = true;
    const double start = f.port.nowMs();
    EXPECT_FALSE(f.link.Bluetooth.cmd("B"));
    // The output is given 2 s to leave, the answer then its 1.5 s.
    EXPECT_LE(f.port.nowMs() - start, 50 + 2000 + 50 + 1500 + 2);
    EXPECT_TRUE(f.boxes().empty());
}

TEST(Exchange, LaterBytesWaitForTheNextFlush)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.scriptOnly();
    f.port.onCommand = [&](const std::string& c) {
        f.port.arrive(c + "(1)>", 5);
        f.port.arrive("late junk", 60); // after the answer was read, before the next flush
    };
    EXPECT_TRUE(f.link.Bluetooth.cmd("E0"));
    EXPECT_EQ(f.link.Bluetooth.lastStr, "E0(1)>");
    f.port.onCommand = [&](const std::string& c) { f.port.arrive(c + "(2)>", 5); };
    EXPECT_TRUE(f.link.Bluetooth.cmd("E1"));
    EXPECT_EQ(f.link.Bluetooth.lastStr, "E1(2)>");
}

// Block reads: what the unit sends after "K…", and what the read makes of it.
struct BlockCase {
    const char* name;
    int64_t address;
    int64_t length;
    std::vector<Arrival> arrivals;
    bool ok;
    std::string data;
    Strings boxes;
    double maxMs; // how long the read may take, from the command
};

// A read that gives up listens a moment longer, so that the rest of a
// block cannot pass for the next command's answer.
constexpr double kGivingUpMs = 100 + 50 + 100;

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockReads : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockReads, TakeExactlyTheBlockOrTimeOut)
{
    const BlockCase& c = GetParam();
    LinkFixture f;
    connectThenScript(f, c.arrivals);
    const double start = f.port.nowMs();
    EXPECT_EQ(f.link.Bluetooth.getData(c.address, c.length), c.ok);
    EXPECT_EQ(f.link.Bluetooth.datareply, c.data);
    EXPECT_EQ(f.boxes(), c.boxes);
    const double took = f.port.nowMs() - start;
    EXPECT_LE(took, c.maxMs);
    // A unit that does not finish is given 10 s and 1 ms per byte, no less.
    if (!c.ok) {
        EXPECT_EQ(f.link.Bluetooth.errorcode, 1000);
        EXPECT_GE(took, c.maxMs - kGivingUpMs);
    }
}

// Data that holds the echo itself, both end marks and a parenthesis.
const std::string kHostile = "K3E8 8()>";

INSTANTIATE_TEST_SUITE_P(
    Link, BlockReads,
    ::testing::Values(
        BlockCase{"staleBytesAndMarksInsideTheData", 0x3E8, 9, {{0, "junk)>"}, {2, "K3E8 8(" + kHostile + ")\r\n>"}},
                  true, kHostile, {}, 100.0},
        BlockCase{"aOneByteReadNeedsFourBytesAfterTheEcho", 0x0F, 1, {{2, std::string("KF 0(\x02)\r\n", 9)}}, true,
                  std::string("\x02", 1), {}, 100.0},
        BlockCase{"threeBytesAfterTheEchoNeverCompleteIt", 0x0F, 1, {{2, std::string("KF 0(\x02)\r", 8)}}, false, "",
                  {"Communication time out."}, 10001.0 + kGivingUpMs},
        BlockCase{"aSilentUnitTimesOut", 0x14, 7, {}, false, "", {"Communication time out."}, 10007.0 + kGivingUpMs},
        BlockCase{"aRefusalIsNotABlock", 0x14, 7, {{2, "?\r\n>"}}, false, "", {"Communication time out."},
                  10007.0 + kGivingUpMs},
        BlockCase{"binaryDataStaysBytes", 0x12, 2, {{2, std::string("K12 1(\x00\xFF)\r\n>", 12)}}, true,
                  std::string("\x00\xFF", 2), {}, 100.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Exchange, BlockReadCommandsAndWhatTheUnitSendsBack)
{
    struct Case {
        int64_t address, length;
        std::string command;
    };
    for (const Case& c : {Case{0x0F, 1, "KF 0"}, Case{0x12, 2, "K12 1"}, Case{0x1E, 7, "K1E 6"},
                          Case{0x3E8, 5000, "K3E8 1387"}}) {
        LinkFixture f;
        ASSERT_TRUE(f.connected());
        f.device.poke(static_cast<uint32_t>(c.address), std::string(static_cast<std::size_t>(c.length), ')'));
        EXPECT_TRUE(f.link.Bluetooth.getData(c.address, c.length)) << c.command;
        EXPECT_EQ(f.sent(), Strings{c.command});
        EXPECT_EQ(f.link.Bluetooth.datareply, std::string(static_cast<std::size_t>(c.length), ')')) << c.command;
    }
}

TEST(Exchange, ATimeOutIsNotRepeatedByTheNextFailure)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.device.fault(aimedAt(emulator::FaultKind::noReply, "KF 0"));
    EXPECT_FALSE(f.link.Bluetooth.getData(0x0F, 1));
    EXPECT_EQ(f.link.Bluetooth.errorcode, 1000);
    f.device.fault("noreply B");
    EXPECT_FALSE(f.link.Bluetooth.cmd("B"));
    // A plain time-out of a command has no message of its own.
    EXPECT_EQ(f.link.Bluetooth.errorcode, 0);
    EXPECT_EQ(f.boxes(), Strings{"Communication time out."});
}

TEST(Connect, ReadsTheFirmwareLineOfTheBannerAndStartsCommandMode)
{
    struct Case {
        std::string banner, firmware;
    };
    for (const Case& c : {Case{"A\r\nFW 2.0\r\nB", "FW 2.0"}, Case{"only\r\n", ""}, Case{"only", ""}, Case{"", ""}}) {
        LinkFixture f;
        f.scriptOnly();
        f.port.onOpen = [&] { f.port.arrive(c.banner, 15); };
        f.port.onCommand = [&](const std::string& command) { f.port.arrive(command + "\r\nRuzo\r\n", 1); };
        f.link.Bluetooth.initPort();
        EXPECT_TRUE(f.link.Bluetooth.connect()) << c.banner;
        EXPECT_TRUE(f.link.Bluetooth.connected);
        EXPECT_EQ(f.master.firmware, c.firmware) << c.banner;
        EXPECT_EQ(f.sent(), Strings{"s"});
        EXPECT_EQ(f.clock.waits.front(), 60.0);
    }
}

TEST(Connect, TheEmulatedUnitsBannerGivesItsFirmware)
{
    LinkFixture f;
    f.link.Bluetooth.initPort();
    EXPECT_TRUE(f.link.Bluetooth.connect());
    EXPECT_EQ(f.master.firmware, "Firmware 2.31");
}

struct ConnectFailure {
    const char* name;
    int openError;
    bool silentStart;
    std::string lamp;
    Strings boxes;
    Strings commands;
};

void PrintTo(const ConnectFailure& c, std::ostream* os) { *os << c.name; }

class ConnectFailures : public ::testing::TestWithParam<ConnectFailure> {};

TEST_P(ConnectFailures, ShowOnTheMasterLampAndLeaveThePortClosed)
{
    const ConnectFailure& c = GetParam();
    LinkFixture f;
    f.port.openError = c.openError;
    if (c.silentStart)
        f.device.fault("noreply s always");
    f.link.Bluetooth.initPort();
    EXPECT_FALSE(f.link.Bluetooth.connect());
    EXPECT_FALSE(f.link.Bluetooth.connected);
    EXPECT_FALSE(f.port.isOpen());
    EXPECT_EQ(f.observer.last("master"), c.lamp);
    EXPECT_EQ(f.boxes(), c.boxes);
    EXPECT_EQ(f.sent(), c.commands);
    EXPECT_EQ(f.master.getBatteryLevel(), 0.0);
    // The port's own code is kept for whoever asks.
    if (c.openError != 0) {
        EXPECT_EQ(f.link.Bluetooth.errorcode, c.openError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Link, ConnectFailures,
    // A port that will not open shows on the master lamp alone: no message
    // box; but one that another program holds (another copy, perhaps) is
    // said by name, since the lamp would not say why.
    ::testing::Values(ConnectFailure{"noAnswerToS", 0, true, "master 4 Start Error", {}, {"s"}},
                      ConnectFailure{"accessDenied", 100, false, "master 4 No Connection", {}, {}},
                      ConnectFailure{"notFound", 101, false, "master 4 No Connection", {}, {}},
                      ConnectFailure{"cannotBeUsed", 102, false, "master 4 No Connection", {}, {}},
                      ConnectFailure{"heldByAnotherProgram", 104, false, "master 4 No Connection",
                                     {"Cannot connect: the port " + std::string(LinkFixture::kPort) +
                                      " is held by another program, perhaps another copy of Kavren. Nothing was "
                                      "sent to the master unit. Quit that program, or work in the copy that holds "
                                      "the port, then Connect again."},
                                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Which port the link opens for the saved port name.
struct PortChoice {
    const char* name;
    Strings platform;
    std::string saved;
    std::string opened; // empty: nothing may open
    Strings boxes;
};

void PrintTo(const PortChoice& c, std::ostream* os) { *os << c.name; }

class PortChoices : public ::testing::TestWithParam<PortChoice> {};

TEST_P(PortChoices, OpenOnlyThePortTheUserChose)
{
    const PortChoice& c = GetParam();
    LinkFixture f;
    f.platformPorts = c.platform;
    f.port.devices = c.platform;
    f.port.devices.push_back("/dev/null");
    f.prefs.pPortname = c.saved;
    EXPECT_TRUE(f.link.Bluetooth.initPort());
    EXPECT_TRUE(f.observer.starting("master").empty()) << "the connection start shows Connecting..., once";
    EXPECT_EQ(f.link.Bluetooth.connect(), !c.opened.empty());
    if (!c.opened.empty()) {
        EXPECT_EQ(f.port.portName(), c.opened);
    } else {
        EXPECT_EQ(f.observer.last("master"), "master 4 No Connection");
    }
    EXPECT_EQ(f.port.isOpen(), !c.opened.empty());
    EXPECT_EQ(f.boxes(), c.boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Link, PortChoices,
    ::testing::Values(
        PortChoice{"letterCaseDoesNotMatter", {"/dev/ttyS0", "/dev/ttyUSB0"}, "/DEV/TTYUSB0", "/dev/ttyUSB0", {}},
        PortChoice{"theLaterOfTwoMatches", {"/dev/ttyUSB0", "/dev/TTYUSB0"}, "/dev/ttyusb0", "/dev/TTYUSB0", {}},
        PortChoice{"aSavedPortThatHasGoneIsNotReplaced", {"/dev/ttyS0"}, "/dev/ttyACM9", "", {}},
        PortChoice{"noSavedPortOpensNothing", {"/dev/ttyS0"}, "", "", {}},
        // A device the platform does not list (a pseudo-terminal) opens when it exists.
        PortChoice{"aSavedDeviceThatExistsOpens", {"/dev/ttyS0"}, "/dev/null", "/dev/null", {}},
        PortChoice{"aSavedDeviceThatHasGoneOpensNothing", {"/dev/ttyS0"}, "/dev/kavren-gone", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
