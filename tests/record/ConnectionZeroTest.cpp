// The zero a connection takes on the stream's first frames, with the client
// lifting the limb, standing on it or walking as the unit comes up: it
// follows the one rule of every zero (Reset Zero's), so a loaded limb's zero
// is not taken, the user is told once what to do, and the figures and the
// recording say they are not zeroed until a zero is taken.
#include <gtest/gtest.h>

#include <cmath>

#include "record/Zeroing.h"
#include "support/FrameBuilder.h"
#include "support/SynthStreaming.h"
#include "synth/InverseCalibration.h"

namespace {

enum class AtConnection { lifted, standing, inStance, inSwing };

// The client of the emulator's `--align 8,6`: 70 kg, the load line 8 cm
// anterior and 6 cm to the side.
synth::Gait leaningClient()
{
    synth::Gait g;
    g.bodyWeightKg = 70;
    g.alignment = {8, 6};
    return g;
}

// A client whose load line runs through the pyramid: standing, the moments
// are small, and only the axial force tells the limb is loaded.
synth::Gait alignedClient()
{
    synth::Gait g;
    g.bodyWeightKg = 70;
    g.alignment = {0, 0};
    return g;
}

class Connection : public SynthStreaming {
public:
    explicit Connection(AtConnection doing, const synth::Gait& client = leaningClient())
        : SynthStreaming(client, synth::typicalCalibration(), synth::PyramidOrientation::down,
                         Globals::rate::r100Hz)
    {
        switch (doing) {
        case AtConnection::lifted:
            stream.client().lift();
            break;
        case AtConnection::standing:
            stream.client().stand();
            run(1);
            break;
        case AtConnection::inStance:
            // Well into a stance: the client's weight is on the limb.
            stream.client().walk();
            run(3);
            while (lastAxial() < 40)
                runTicks(1);
            break;
        case AtConnection::inSwing:
            // Just after a toe-off: the next frames are all of the swing.
            stream.client().walk();
            run(3);
            while (lastAxial() < 5)
                runTicks(1);
            while (lastAxial() > 0.5)
                runTicks(1);
            break;
        }
        // The link comes up (a connection or a reconnection): the unit's
        // corrections are cleared, no zero of it stands, the steps start
        // afresh and the stream zeroes on its first frames.
        sensor.lrcorrection = sensor.apcorrection = sensor.axcorrection = 0;
        sensor.zeroed = true; // an earlier connection's, which must not count
        live->forgetZero();
        live->init();
        live->packets = 0;
        live->doFirstCorrection = true;
        runTicks(5);
    }
    double lastAxial() const { return stream.lastLoads().back().axialKg; }
    bool said() const { return !host.messages.empty(); }
};

struct Row {
    const char* name;
    AtConnection doing;
    bool zeroTaken;
    synth::Gait client = leaningClient();
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class ConnectionZero : public ::testing::TestWithParam<Row> {};

TEST_P(ConnectionZero, IsTakenOnlyFromAnUnloadedLimbAndOtherwiseSaysSo)
{
    const Row& row = GetParam();
    Connection c(row.doing, row.client);
    cData& live = *c.live;
    EXPECT_FALSE(live.doFirstCorrection) << "the connection's zero is over after its first frames";
    EXPECT_EQ(c.sensor.zeroed, row.zeroTaken);
    if (row.zeroTaken) {
        EXPECT_TRUE(c.host.messages.empty());
        EXPECT_NE(c.sensor.axcorrection, 0);
        EXPECT_FALSE(live.notZeroed);
        EXPECT_EQ(live.StepsStr().find(Zeroing::kNotZeroed), std::string::npos) << live.StepsStr();
    } else {
        // Said once, what to do included; nothing of the load taken as zero.
        ASSERT_EQ(c.host.messages.size(), 1u);
        EXPECT_EQ(c.host.messages[0],
                  (FakeHost::Message{"popupmessage", 1, Zeroing::kConnectionZeroRefused}));
        EXPECT_EQ(c.sensor.lrcorrection, 0);
        EXPECT_EQ(c.sensor.apcorrection, 0);
        EXPECT_EQ(c.sensor.axcorrection, 0);
        EXPECT_TRUE(live.notZeroed);
        EXPECT_EQ(live.StepsStr(), "Looking For Steps... (Not Zeroed)");
    }

    // The limb lifted: what the live view shows is the load on it, none,
    // not the load at the connection turned round.
    c.stream.client().lift();
    c.run(0.5);
    EXPECT_NEAR(live.APval[0], 0, 1.5);
    EXPECT_NEAR(live.LRval[0], 0, 1.5);
    EXPECT_LT(live.AXval[0], 1.5) << "the lifted limb carries no load";

    // The client walks: the steps are found whether or not a zero stands,
    // and a recording made without one says so.
    c.stream.client().walk();
    for (int t = 0; t < 300 && live.StanceComplete < 4; ++t)
        c.runTicks(1);
    EXPECT_GE(live.StanceComplete, 4);
    EXPECT_EQ(live.notZeroed, !row.zeroTaken);
    EXPECT_EQ(c.host.messages.size(), row.zeroTaken ? 0u : 1u) << "said once, not on every frame";
}

INSTANTIATE_TEST_SUITE_P(
    Client, ConnectionZero,
    ::testing::Values(Row{"lifted", AtConnection::lifted, true}, Row{"standing", AtConnection::standing, false},
                      Row{"walkingInStance", AtConnection::inStance, false},
                      Row{"walkingInSwing", AtConnection::inSwing, true},
                      Row{"standingAligned", AtConnection::standing, false, alignedClient()}),
    [](const auto& info) { return std::string(info.param.name); });

// Refused at the connection, the zero is taken by Reset Zero's road once the
// load is off; the recording that follows is zeroed again.
TEST(ConnectionZero, ResetZeroWithTheLoadOffTakesTheZeroTheConnectionRefused)
{
    Connection c(AtConnection::standing);
    cData& live = *c.live;
    ASSERT_FALSE(c.sensor.zeroed);
    EXPECT_EQ(live.zeroCorrections(), cData::ZeroOutcome::loaded) << "still standing";
    EXPECT_FALSE(c.sensor.zeroed);
    c.stream.client().lift();
    c.run(0.5);
    EXPECT_EQ(live.zeroCorrections(), cData::ZeroOutcome::taken);
    EXPECT_TRUE(c.sensor.zeroed);
    live.init();
    c.run(0.3);
    EXPECT_FALSE(live.notZeroed);
    EXPECT_EQ(live.StepsStr(), "Looking For Steps...");
}

// A zero the connection took on its first frame stands when the client steps
// on the limb by the next one: nothing is said, and the zero is not taken again
// under the load.
TEST(ConnectionZero, AZeroTakenOnTheFirstFrameStandsWhenTheLimbIsLoadedNext)
{
    RecordFixture f;
    f.master.streaming = true;
    f.sensor.AXCal1 = 1;
    f.sensor.LRMCal1 = 0.1;
    f.sensor.APMCal1 = 0.1;
    cData& r = f.record();
    r.forgetZero();
    r.doFirstCorrection = true;
    r.parseStream(unloadedFrame(), false);
    ASSERT_TRUE(f.sensor.zeroed);
    const double ax = f.sensor.axcorrection;
    r.parseStream(loadedFrame(), false);
    EXPECT_FALSE(r.doFirstCorrection);
    EXPECT_EQ(f.sensor.axcorrection, ax);
    EXPECT_TRUE(f.sensor.zeroed);
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_FALSE(r.notZeroed);
}

// The one rule: the moments and the axial force against the unit's own
// calibrated zero, whatever zero was taken before.
TEST(ConnectionZero, TheRuleWeighsTheMomentsAndTheAxialForce)
{
    struct Case {
        double lr, ap, ax;
        bool allowed;
    };
    const Case cases[] = {
        {0, 0, 0, true},       {7, -8, 0, true},    {7, -8.5, 0, false}, {0, 0, 10, true},
        {0, 0, 10.5, false},   {0, 0, -10.5, false}, {-3, 2, 35, false},  {20, -50, 35, false},
        {0, 0, -1.02, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lr << ", " << c.ap << ", " << c.ax);
        EXPECT_EQ(Zeroing::zeroAllowed(c.lr, c.ap, c.ax), c.allowed);
    }
    // Judged against the unit's calibration: a record whose corrections
    // already took a standing load reads the standing client as loaded.
    RecordFixture f;
    f.master.streaming = true;
    f.sensor.AXCal1 = 1;
    f.sensor.axcorrection = 60; // a zero taken under 60 kg
    cData& r = f.record();
    r.parseStream(loadedFrame(), false);
    EXPECT_LT(std::fabs(r.AXval[0]), 30) << "reads light against the zero in force";
    EXPECT_FALSE(Zeroing::zeroAllowed(r));
}

} // namespace
