// Every loss of the port takes one path, wherever it happens: the stream
// stops, the port is closed, the lamps show data 0, sensor 0 and master 4
// "No Connection" (so the device commands are disabled), the loss is said
// once, and Connect works again.
#include <gtest/gtest.h>

#include <functional>

#include "LinkFixture.h"

namespace {

struct LossCase {
    const char* name;
    bool streaming;
    // Takes the port away at some moment and runs what then finds it gone.
    std::function<void(LinkFixture&)> lose;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class PortLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(PortLoss, TakesTheOnePathAndConnectWorksAgain)
{
    const LossCase& c = GetParam();
    LinkFixture f;
    f.datamode = Globals::DAQmode::collecting;
    ASSERT_TRUE(f.connected());
    if (c.streaming) {
        f.link.master.startData(true);
        f.stream(1000);
        ASSERT_GT(f.live.packets, 0);
    }
    const int64_t kept = f.live.packets;
    f.forget();
    c.lose(f);

    EXPECT_FALSE(f.port.isOpen());
    EXPECT_FALSE(f.link.Bluetooth.connected);
    EXPECT_FALSE(f.master.streaming);
    f.stream(300); // a tick that comes after the loss stops the reader
    EXPECT_FALSE(f.link.streamer.isActive());
    EXPECT_EQ(f.link.lamps.getDataLink(), Globals::linkstatus::off);
    EXPECT_EQ(f.link.lamps.getSensorLink(), Globals::linkstatus::off);
    EXPECT_EQ(f.link.lamps.getMasterLink(), Globals::linkstatus::error);
    EXPECT_EQ(f.link.lamps.masterText(), "No Connection");
    EXPECT_EQ(f.observer.last("master"), "master 4 No Connection");
    EXPECT_EQ(f.observer.last("sensor"), "sensor 0 Vizudad Not Ready");
    EXPECT_EQ(f.observer.last("data"), "data 0 Data Stopped");
    EXPECT_EQ(f.master.getBatteryLevel(), 0.0);
    EXPECT_EQ(f.boxes(), Strings{"Bluetooth not found."}) << "said once, by the loss alone";
    EXPECT_TRUE(std::none_of(f.host.messages.begin(), f.host.messages.end(),
                             [](const FakeHost::Message& m) { return m.kind == "alert"; }));
    EXPECT_EQ(f.live.packets, kept) << "what was recorded stays";

    // The unit is back: Connect works again, from the start.
    f.port.onCommand = nullptr;
    f.port.reappear();
    f.forget();
    EXPECT_TRUE(f.connect());
    EXPECT_EQ(f.sent().front(), "s");
    EXPECT_EQ(f.link.lamps.getMasterLink(), Globals::linkstatus::ready);
    EXPECT_EQ(f.link.lamps.getSensorLink(), Globals::linkstatus::ready);
}

INSTANTIATE_TEST_SUITE_P(
    Link, PortLoss,
    ::testing::Values(
        // The unit hangs up while idle; the next command, "B", finds it gone.
        LossCase{"hungUpWhileIdleThenACommand", false,
                 [](LinkFixture& f) {
                     f.port.vanish();
                     f.link.master.checkBattery();
                 }},
        LossCase{"duringACommand", false,
                 [](LinkFixture& f) {
                     f.port.onCommand = [&f](const std::string&) { f.port.vanish(); };
                     f.link.Bluetooth.cmd("T");
                 }},
        LossCase{"duringABlockRead", false,
                 [](LinkFixture& f) {
                     f.port.onCommand = [&f](const std::string&) { f.port.vanish(); };
                     f.link.Bluetooth.getData(0x0F, 1);
                 }},
        LossCase{"duringTheStream", true,
                 [](LinkFixture& f) {
                     f.port.vanish();
                     f.stream(100);
                 }},
        LossCase{"duringACommandWhileTheReaderRuns", true,
                 [](LinkFixture& f) {
                     f.port.vanish();
                     f.link.master.checkBattery();
                 }},
        // The connection sequence goes no further and adds no error of its own.
        LossCase{"duringTheConnectionSequence", false,
                 [](LinkFixture& f) {
                     f.port.onCommand = [&f](const std::string& c) {
                         if (c == "K12 1")
                             f.port.vanish();
                     };
                     EXPECT_FALSE(f.connect());
                     EXPECT_EQ(f.sent().back(), "K12 1");
                 }},
        LossCase{"duringThePolledReading", false,
                 [](LinkFixture& f) {
                     f.port.onCommand = [&f](const std::string& c) {
                         if (c == "T")
                             f.port.vanish();
                     };
                     f.live.zeroCorrections();
                 }},
        LossCase{"duringTheSensorZeroing", false,
                 [](LinkFixture& f) {
                     f.port.onCommand = [&f](const std::string& c) {
                         if (c == "S")
                             f.port.vanish();
                     };
                     f.link.sensor.zeroCalOffsets();
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortLoss, RecordOnAClosedPortStartsNothingAndSaysTheLinkIsDown)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.port.vanish();
    f.link.master.checkBattery();
    f.forget();
    f.link.master.startData(true);
    EXPECT_FALSE(f.link.streamer.isActive());
    EXPECT_FALSE(f.master.streaming);
    EXPECT_TRUE(f.sent().empty());
    EXPECT_EQ(f.link.lamps.getMasterLink(), Globals::linkstatus::error);
    EXPECT_EQ(f.link.lamps.getSensorLink(), Globals::linkstatus::off);
}

} // namespace
