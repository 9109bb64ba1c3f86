// The stream reader's ticks over an in-memory port: what each tick takes from
// the port, what it hands to the live record, and what it shows on the data
// lamp and status line.
#include <gtest/gtest.h>

#include "LinkFixture.h"
#include "link/FrameCodec.h"

namespace {

// A frame of mid-scale counts (checksum 0xC0).
std::string frame()
{
    std::string f("\x00\x00\x64\x64", 4);
    for (int g = 0; g < 5; ++g)
        f += std::string("\x80\x08\x00\x80\x08\x00\x80\x08\x00", 9);
    f += std::string("\x00\x00\xC0", 3);
    return f;
}
std::string frames(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += frame();
    return out;
}
std::string badFrame()
{
    std::string f = frame();
    f[51] = '\xC1';
    return f;
}

// A streaming link whose port carries only what the test scripts.
void streamScripted(LinkFixture& f, bool update)
{
    ASSERT_TRUE(f.connected());
    f.scriptOnly();
    f.link.master.startData(update);
    f.forget();
}

// Bytes waiting at a tick: how many it takes, how many frames it decodes, and
// whether the data lamp turns yellow.
struct TickCase {
    const char* name;
    std::string waiting;
    bool update;
    std::size_t left;
    int64_t decoded;
    int yellow;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class Ticks : public ::testing::TestWithParam<TickCase> {};

TEST_P(Ticks, TakeWholeFramesAndDropWhatCannotBeRead)
{
    const TickCase& c = GetParam();
    LinkFixture f;
    f.datamode = Globals::DAQmode::collecting;
    streamScripted(f, c.update);
    f.clock.advanceMs(5000);
    f.port.arrive(c.waiting, 0);
    EXPECT_TRUE(f.timer.fire());
    EXPECT_EQ(f.port.peekAll().size(), c.left);
    EXPECT_EQ(f.live.packets, c.decoded);
    EXPECT_EQ(f.observer.count("data lamp yellow"), c.yellow);
    EXPECT_EQ(f.link.streamer.lastsampletime, c.decoded > 0 ? f.clock.ticks() : int64_t(0));
}

INSTANTIATE_TEST_SUITE_P(
    Link, Ticks,
    ::testing::Values(TickCase{"oneFrameWaitsForOneMoreByte", frames(1), true, 52, 0, 0},
                      TickCase{"fiftyThreeBytesTakeTheFrame", frames(1) + std::string(1, '\0'), true, 1, 1, 0},
                      TickCase{"bytesBeforeTheSyncAreDroppedFirst", std::string("\x05", 1) + frames(2), true, 104, 0, 0},
                      TickCase{"noSyncAtAllDropsEverything", std::string(100, '\x05'), true, 0, 0, 0},
                      TickCase{"aBadChecksum", badFrame() + frames(1) + "x", true, 1, 1, 1},
                      TickCase{"aBadChecksumDisplaysOff", badFrame() + frames(1) + "x", false, 1, 1, 0},
                      TickCase{"fiveFramesAndPartOfASixth", frames(6).substr(0, 303), true, 43, 5, 0},
                      TickCase{"aBacklogIsDropped", frames(6).substr(0, 304), true, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StreamReader, TheDataStatusFollowsTheMode)
{
    struct Case {
        Globals::DAQmode mode;
        bool update;
        Strings calls;
    };
    using M = Globals::DAQmode;
    for (const Case& c : {Case{M::spooling, false, {"data 2 Recording to disk", "data 2 Recording to disk"}},
                          Case{M::collecting, true, {"data 2 Looking For Steps...", "data 2 Looking For Steps..."}},
                          Case{M::collecting, false, {}}, Case{M::idle, true, {}}}) {
        LinkFixture f;
        streamScripted(f, c.update);
        f.datamode = c.mode;
        f.port.arrive(frames(2) + "x", 0);
        f.timer.fire();
        EXPECT_EQ(f.live.packets, 2);
        EXPECT_EQ(f.observer.calls, c.calls) << static_cast<int>(c.mode);
    }
}

TEST(StreamReader, ATickDuringAnExchangeLeavesThePortAlone)
{
    LinkFixture f;
    streamScripted(f, true);
    // While the unit answers a command, a frame lies on the port and a tick
    // comes (as from a message box's event loop): it must leave the port alone.
    f.port.onCommand = [&](const std::string& c) {
        f.port.arrive(frames(2) + "x", 0);
        f.timer.fire();
        f.port.arrive(c + "(1)>", 5);
    };
    EXPECT_TRUE(f.link.Bluetooth.cmd("E0"));
    EXPECT_EQ(f.live.packets, 0);
}

TEST(StreamReader, RunsOnlyBetweenStartAndStop)
{
    LinkFixture f;
    streamScripted(f, true);
    EXPECT_TRUE(f.timer.isActive());
    EXPECT_EQ(f.timer.periodMs, cStreamer::kPeriodMs);
    f.port.arrive(frames(3) + "x", 0);
    EXPECT_TRUE(f.timer.fire());
    EXPECT_EQ(f.live.packets, 3);
    f.link.master.stopData(false, false);
    EXPECT_FALSE(f.timer.isActive());
    EXPECT_FALSE(f.timer.fire());
}

// Whoever stops the stream (Pause, the set-up window, an alert, a refused
// zero), the lamp no longer shows it as live: green with the steps counted,
// or "No Data", it turns to "Data Stopped"; a lamp that says more (Data
// Paused) is left to say it. The observer hears every start and stop, so
// that the live view can mark its figures.
TEST(StreamReader, AStopLeavesNoLampShowingTheStreamAsLive)
{
    struct Case {
        const char* name;
        Globals::linkstatus state;
        const char* text;
        const char* after; // the data lamp after the stop
    };
    const Case cases[] = {
        {"the steps counted", Globals::linkstatus::ready, "Usable Steps = 6", "data 0 Data Stopped"},
        {"recording to disk", Globals::linkstatus::ready, "Recording to disk", "data 0 Data Stopped"},
        {"a silent stream", Globals::linkstatus::busy, "No Data", "data 0 Data Stopped"},
        {"paused already", Globals::linkstatus::busy, "Data Paused", "data 1 Data Paused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        streamScripted(f, true);
        f.link.lamps.setDataLink(c.state, c.text);
        f.observer.streamChanges.clear();
        f.link.master.stopData(false, false);
        EXPECT_EQ(f.observer.last("data"), c.after);
        EXPECT_EQ(f.observer.streamChanges, std::vector<bool>{false});
        // Started again, a lamp the stop left says the data is on its way.
        f.link.master.startData(true);
        EXPECT_EQ(f.observer.last("data"), std::string(c.after) == "data 0 Data Stopped" ? "data 1 Data Starting"
                                                                                          : "data 1 Data Paused");
        EXPECT_EQ(f.observer.streamChanges, (std::vector<bool>{false, true}));
    }
}

TEST(StreamReader, AVanishedPortStopsTheStreamAndSaysSo)
{
    LinkFixture f;
    f.datamode = Globals::DAQmode::collecting;
    streamScripted(f, true);
    f.port.arrive(frames(2) + "x", 0);
    f.timer.fire();
    EXPECT_EQ(f.live.packets, 2);
    f.observer.calls.clear();
    f.port.vanish();
    f.timer.fire();
    EXPECT_FALSE(f.link.streamer.isActive());
    EXPECT_FALSE(f.master.streaming);
    EXPECT_FALSE(f.link.Bluetooth.connected);
    EXPECT_EQ(f.boxes(), Strings{"Bluetooth not found."});
    EXPECT_EQ(f.observer.last("master"), "master 4 No Connection");
    EXPECT_EQ(f.observer.last("sensor"), "sensor 0 Vizudad Not Ready");
    EXPECT_EQ(f.observer.last("data"), "data 0 Data Stopped");
    // What was recorded stays.
    EXPECT_EQ(f.live.packets, 2);
    f.link.streamer.Event_Action();
    EXPECT_EQ(f.boxes().size(), 1u);
}

TEST(StreamReader, ASilentStreamShowsNoDataUntilFramesComeAgain)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.datamode = Globals::DAQmode::collecting;
    f.link.master.startData(true);
    f.stream(1000);
    EXPECT_EQ(f.observer.last("data"), "data 2 Looking For Steps...");
    const int64_t packets = f.live.packets;
    EXPECT_GT(packets, 0);

    // The link drops for two seconds: nothing comes, and the lamp says so
    // within about four frames' time, once.
    f.device.fault("drop 2s");
    f.stream(200);
    EXPECT_EQ(f.link.lamps.getDataLink(), Globals::linkstatus::ready);
    f.stream(400);
    EXPECT_EQ(f.link.lamps.getDataLink(), Globals::linkstatus::busy);
    EXPECT_EQ(f.observer.last("data"), "data 1 No Data");
    f.stream(1000);
    EXPECT_EQ(f.observer.count("data 1 No Data"), 1);
    EXPECT_TRUE(f.link.streamer.isActive());
    EXPECT_TRUE(f.master.streaming);

    // Frames again: the lamp is green with the steps once more.
    f.stream(1000);
    EXPECT_GT(f.live.packets, packets);
    EXPECT_EQ(f.link.lamps.getDataLink(), Globals::linkstatus::ready);
    EXPECT_EQ(f.observer.last("data"), "data 2 Looking For Steps...");
    EXPECT_TRUE(f.boxes().empty());
}

TEST(StreamReader, SilenceIsCountedInFramesAtTheSampleRate)
{
    // Ten samples a frame; the last frame came at 0 ms.
    struct Case {
        double sampleTime;
        double quietMs; // still current after this long
        double silentMs;
    };
    for (const Case& c : {Case{0.01, 300, 500}, Case{0.02, 700, 900}, Case{0.1, 3900, 4100}, Case{0, 300, 500}}) {
        LinkFixture f;
        streamScripted(f, false);
        f.link.lamps.setDataLink(Globals::linkstatus::busy, "Data Starting");
        f.master.sampleTime = c.sampleTime;
        f.port.arrive(frames(1) + "x", 0);
        f.timer.fire();
        ASSERT_EQ(f.live.packets, 1);
        f.observer.calls.clear();
        f.clock.advanceMs(c.quietMs);
        f.timer.fire();
        EXPECT_EQ(f.observer.calls, Strings{}) << c.sampleTime;
        f.clock.advanceMs(c.silentMs - c.quietMs);
        f.timer.fire();
        EXPECT_EQ(f.observer.calls, Strings{"data 1 No Data"}) << c.sampleTime;
        // The displays are off: the first frame puts back what the lamp showed.
        f.port.read(f.port.peekAll().size());
        f.port.arrive(frames(1) + "x", 0);
        f.timer.fire();
        EXPECT_EQ(f.observer.last("data"), "data 1 Data Starting") << c.sampleTime;
    }
}

TEST(StreamReader, AStreamThatNeverStartsIsSilentAfterItsFirstSecond)
{
    LinkFixture f;
    streamScripted(f, true);
    f.master.sampleTime = 0.01;
    f.clock.advanceMs(1300);
    f.timer.fire();
    EXPECT_EQ(f.observer.calls, Strings{});
    f.clock.advanceMs(200);
    f.timer.fire();
    EXPECT_EQ(f.observer.calls, Strings{"data 1 No Data"});
    // A stop and a new start begin afresh.
    f.link.master.stopData(false, false);
    f.link.master.startData(true);
    f.observer.calls.clear();
    f.clock.advanceMs(1300);
    f.timer.fire();
    EXPECT_EQ(f.observer.count("data 1 No Data"), 0);
}

} // namespace
