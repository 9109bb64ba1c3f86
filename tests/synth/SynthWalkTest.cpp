// A synthetic client streamed through the application's frame reader into the
// live trial record: the steps the record finds are the client's steps.
//
// The frames arrive as a master unit sends them, one every ten samples, and
// the reader ticks every 100 ms over what is waiting, as the stream timer does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "record/stepStats.h"
#include "shell/GlobalsEnums.h"
#include "support/SynthStreaming.h"

namespace {

struct WalkSetup {
    const char* name;
    Globals::rate rate;
    double stanceSeconds;
    double swingSeconds;
    double bodyWeightKg;
    synth::Side side;
    synth::PyramidOrientation orientation;
    double skew;
    double angleCorrectionDeg;
};

// GoogleTest names a failing case by this.
void PrintTo(const WalkSetup& s, std::ostream* os) { *os << s.name; }

// The pyramid's heading at mid-stance, relative to where the walk started.
constexpr double kTurnDeg = 8;

double sampleSecondsOf(Globals::rate r) { return *Globals::sampleSeconds(r); }

// The client of a set-up streamed into a live record.
class StreamBench : public SynthStreaming {
public:
    explicit StreamBench(const WalkSetup& s)
        : SynthStreaming(gaitOf(s), calibrationOf(s), s.orientation, s.rate), record(live)
    {
        record->gAngleCorrection = s.angleCorrectionDeg;
    }

    static synth::Gait gaitOf(const WalkSetup& s)
    {
        synth::Gait g;
        g.bodyWeightKg = s.bodyWeightKg;
        g.stanceSeconds = s.stanceSeconds;
        g.swingSeconds = s.swingSeconds;
        g.sampleSeconds = sampleSecondsOf(s.rate);
        g.side = s.side;
        g.pyramidTurnDeg = kTurnDeg;
        return g;
    }

    static synth::Calibration calibrationOf(const WalkSetup& s)
    {
        synth::Calibration c = synth::typicalCalibration();
        c.skew = s.skew;
        c.angleCorrectionDeg = s.angleCorrectionDeg;
        return c;
    }

    cData* record;
};

class SynthWalk : public ::testing::TestWithParam<WalkSetup> {};

// Six steps of exactly the client's stance; each step's swing is the client's
// swing less the samples that lie before the next load in its frame, since
// detection takes the next stance from the first loaded sample of a frame on.
TEST_P(SynthWalk, WalkYieldsSixStepsOfTheClientsGait)
{
    const WalkSetup& s = GetParam();
    StreamBench bench(s);
    bench.record->trackgyro = true;
    bench.stream.client().walk();
    const int64_t stance = bench.stream.client().stanceSamples();
    const int64_t swing = bench.stream.client().swingSamples();
    const int64_t cycle = stance + swing;
    const double sampleSeconds = sampleSecondsOf(s.rate);
    bench.run(static_cast<double>(12 * cycle) * sampleSeconds);

    const cData& rec = *bench.record;
    ASSERT_EQ(bench.dropped, 0);
    ASSERT_TRUE(bench.host.messages.empty());
    ASSERT_EQ(rec.StanceComplete, 6) << "six steps, and no more however long the walk";

    // Stance i (1 to 7) starts at this sample of the stream.
    auto stanceStart = [&](int64_t i) { return swing + (i - 1) * cycle; };
    auto swingRecorded = [&](int64_t nextStance) { return swing - stanceStart(nextStance) % 10; };

    EXPECT_EQ(rec.SWINGindex[0], swingRecorded(2)) << "the swing after the first stance lies in step 0";
    for (std::size_t step = 1; step <= 6; ++step) {
        const auto i = static_cast<int64_t>(step);
        EXPECT_EQ(rec.STANCEindex[step], stance) << "step " << step;
        EXPECT_EQ(rec.SWINGindex[step], step == 6 ? 0 : swingRecorded(i + 2)) << "step " << step;

        // The stance samples are the client's, as decoded by the record.
        for (int64_t col = 1; col <= rec.STANCEindex[step]; ++col) {
            const auto c = static_cast<std::size_t>(col);
            const synth::Loads& want = bench.sent[static_cast<std::size_t>(stanceStart(i) + col - 1)];
            ASSERT_EQ(rec.PHASEstepdata[step][c], Globals::phase::stance) << step << ":" << col;
            EXPECT_NEAR(rec.LRstepdata[step][c], want.lrNm, 0.04) << step << ":" << col;
            EXPECT_NEAR(rec.APstepdata[step][c], want.apNm, 0.06) << step << ":" << col;
            EXPECT_NEAR(rec.AXstepdata[step][c], want.axialKg, 0.1) << step << ":" << col;
        }
        // The integrated gyroscope: at mid-stance the pyramid is turned by the
        // walk's angle, whichever way it is mounted. One reading a frame
        // makes the angle run straight through each frame, which cuts the
        // corner of the heading's swing by up to A (1 - cos(pi frame / cycle)).
        const double midStanceDeg = rec.GYROstepdata[step][static_cast<std::size_t>(stance / 2)] * 180 / std::numbers::pi;
        const double swingDeg = bench.stream.client().gait().rotationSwingDeg;
        const double cornerDeg = swingDeg * (1 - std::cos(std::numbers::pi * 10 / static_cast<double>(cycle)));
        EXPECT_NEAR(midStanceDeg, kTurnDeg, 0.3 + cornerDeg) << "step " << step;

        // After the stance, the swing that follows the next stance.
        if (step <= 5) {
            const int64_t swingStart = stanceStart(i + 1) + stance;
            for (int64_t j = 1; j <= rec.SWINGindex[step]; ++j) {
                const auto c = static_cast<std::size_t>(stance + j);
                ASSERT_EQ(rec.PHASEstepdata[step][c], Globals::phase::swing) << step << ":" << c;
                EXPECT_NEAR(rec.AXstepdata[step][c], bench.sent[static_cast<std::size_t>(swingStart + j - 1)].axialKg, 0.1);
            }
        }
    }
}

// The statistics of the included steps describe the client's gait.
TEST_P(SynthWalk, StepStatisticsDescribeTheGait)
{
    const WalkSetup& s = GetParam();
    StreamBench bench(s);
    bench.stream.client().walk();
    const int64_t stance = bench.stream.client().stanceSamples();
    const int64_t cycle = stance + bench.stream.client().swingSamples();
    const double t = sampleSecondsOf(s.rate);
    bench.run(static_cast<double>(9 * cycle) * t);

    cData& rec = *bench.record;
    ASSERT_EQ(rec.StanceComplete, 6);
    rec.initincludelist();
    rec.CalcStepStats();
    ASSERT_TRUE(rec.stats);
    const stepStats& st = *rec.stats;
    for (std::size_t step = 2; step <= 5; ++step) {
        ASSERT_TRUE(rec.StepActive(static_cast<int64_t>(step)));
        for (std::size_t k = 0; k < stepStats::kCount; ++k)
            EXPECT_TRUE(std::isfinite(st.byIndex(k)[step])) << stepStats::kNames[k] << " of step " << step;
        EXPECT_NEAR(st.StanceT[step], s.stanceSeconds, t);
        EXPECT_NEAR(st.CycleT[step], static_cast<double>(stance + rec.SWINGindex[step]) * t, 1e-9);
        EXPECT_NEAR(st.Cadence[step], 1 / st.CycleT[step], 1e-9);
        // Heel-to-toe: a trough in the first fifth of stance, back to zero at
        // about 37 %, the peak at about 75 %, near 0.9 Nm per kilogram.
        EXPECT_LT(st.APMin[step], -0.15 * s.bodyWeightKg);
        EXPECT_GT(st.APMinPCT[step], 0.1);
        EXPECT_LT(st.APMinPCT[step], 0.25);
        const double oneSample = 1.0 / static_cast<double>(stance);
        EXPECT_NEAR(st.InitAPXPCT[step], 0.37, std::max(0.02, oneSample));
        EXPECT_NEAR(st.APMax[step], 0.9 * s.bodyWeightKg, 0.02 * s.bodyWeightKg);
        EXPECT_NEAR(st.APMaxPCT[step], 0.75, std::max(0.02, oneSample));
        EXPECT_GT(st.AP45[step], 0);
        EXPECT_GT(st.MinPKSlp[step], 0);
        // The neutral medial-lateral moment, signed by the side, is below zero.
        EXPECT_LT(st.ML30[step], 0);
        EXPECT_LT(st.ML75[step], 0);
        // The peaks the statistics raise are the client's axial humps.
        EXPECT_NEAR(rec.AXmax[step], s.bodyWeightKg, 0.05 * s.bodyWeightKg);
    }
}

const WalkSetup kWalks[] = {
    {"r100Hz_stance090", Globals::rate::r100Hz, 0.9, 0.6, 70, synth::Side::right, synth::PyramidOrientation::down, 0, 0},
    {"r150Hz_stance070", Globals::rate::r150Hz, 0.7, 0.4, 90, synth::Side::left, synth::PyramidOrientation::up, 0.05, 3},
    {"r50Hz_stance120", Globals::rate::r50Hz, 1.2, 0.8, 55, synth::Side::right, synth::PyramidOrientation::up, 0, -6},
    {"r20Hz_stance100", Globals::rate::r20Hz, 1.0, 0.6, 80, synth::Side::left, synth::PyramidOrientation::down, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(RatesAndCadences, SynthWalk, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<WalkSetup>& info) { return std::string(info.param.name); });

// A client who stands, however long, or whose foot hangs, makes no step: the
// detector drops a standing load in slices, each too long to be a stance.
TEST(SynthStanding, StandingOrHangingYieldsNoStep)
{
    struct Case {
        WalkSetup setup;
        double share;
        bool hanging;
    };
    const Case cases[] = {
        {kWalks[0], 0.5, false},
        {kWalks[0], 1.0, false},
        {kWalks[1], 0.6, false},
        {kWalks[3], 0.5, false},
        {kWalks[0], 0.5, true},
    };
    for (const Case& c : cases) {
        StreamBench bench(c.setup);
        synth::Gait g = bench.stream.client().gait();
        g.standingShare = c.share;
        bench.stream.client().setGait(g);
        if (!c.hanging)
            bench.stream.client().stand();
        bench.run(30);
        EXPECT_GT(bench.decoded, 0);
        EXPECT_EQ(bench.record->StanceComplete, 0) << c.setup.name << " share " << c.share;
        EXPECT_EQ(bench.observer.rtUpdates, 0) << c.setup.name << ": no stance was accepted";
        EXPECT_TRUE(bench.host.messages.empty());
    }
}

// The emulator's usual start: the client stands a while, then walks off. The
// last stretch of standing may count as the first step; from the second step on
// the steps are the walk's.
TEST(SynthStanding, StandingThenWalkingYieldsTheWalksSteps)
{
    for (const WalkSetup& s : kWalks) {
        StreamBench bench(s);
        bench.stream.client().stand();
        bench.run(5);
        bench.stream.client().walk();
        const int64_t stance = bench.stream.client().stanceSamples();
        const int64_t cycle = stance + bench.stream.client().swingSamples();
        bench.run(static_cast<double>(9 * cycle) * sampleSecondsOf(s.rate));
        ASSERT_EQ(bench.record->StanceComplete, 6) << s.name;
        for (std::size_t step = 2; step <= 6; ++step)
            EXPECT_EQ(bench.record->STANCEindex[step], stance) << s.name << " step " << step;
    }
}

} // namespace
