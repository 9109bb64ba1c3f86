#include <gtest/gtest.h>

#include "support/FrameBuilder.h"
#include "support/RecordFixture.h"

namespace {

using Packet = std::array<double, 10>;

Packet all(double v)
{
    Packet p;
    p.fill(v);
    return p;
}

// Puts a packet of calibrated samples into the record and runs the detector
// on it, as the decoder does after calibrating a frame.
void feed(cData& r, const Packet& ax, double lr = 0, double ap = 0)
{
    for (std::size_t k = 0; k < 10; ++k) {
        r.AXval[k] = ax[k];
        r.LRval[k] = lr;
        r.APval[k] = ap;
        r.GYROval[k] = 0;
        r.PHASEval[k] = Globals::phase::unclassified;
    }
    r.stanceState();
}

// What the detector keeps between packets.
struct DetectionState {
    bool inStance, inswing, endstance;
    int64_t stancecount, StanceComplete, samplecount, swingcount;
    double stanceDuration;
    cData::PerStep<int64_t> stance, swing;
    cData::PerFrame<double> axMax;
    cData::StepData<double> ax;
    bool operator==(const DetectionState&) const = default;
};

DetectionState stateOf(const cData& r)
{
    return {r.inStance,      r.inswing,     r.endstance,   r.stancecount, r.StanceComplete, r.samplecount,
            r.swingcount,    r.stanceDuration, r.STANCEindex, r.SWINGindex, r.AXmax,          r.AXstepdata};
}

void feedMany(cData& r, int packets, double ax)
{
    for (int i = 0; i < packets; ++i)
        feed(r, all(ax));
}

// A record sampling every 0.01 s with the default cadence setting (stances of
// 0.54 s to 1.08 s).
struct Walker {
    Walker()
    {
        f.master.sampleTime = 0.01;
        rec = &f.record();
    }
    RecordFixture f;
    cData* rec;
};

} // namespace

TEST(StepDetection, AWalkFillsSixStepsInTheirLayout)
{
    Walker w;
    cData& r = *w.rec;
    for (int step = 0; step < 6; ++step) {
        feedMany(r, 7, 50);  // 70 stance samples
        feedMany(r, 4, -2);  // 40 swing samples
    }
    feed(r, all(50)); // the load that completes the sixth step
    EXPECT_EQ(r.StanceComplete, 6);
    EXPECT_EQ(r.stancecount, 7);
    for (int s = 1; s <= 6; ++s)
        EXPECT_EQ(r.STANCEindex[s], 70) << s;
    for (int s = 0; s <= 5; ++s)
        EXPECT_EQ(r.SWINGindex[s], 40) << s;
    EXPECT_EQ(r.SWINGindex[6], 0) << "step 6 holds no swing";
    EXPECT_EQ(r.STANCEindex[0], 0);
    // Step 1: stance in 1..70, then the swing after stance 2 in 71..110.
    EXPECT_EQ(r.AXstepdata[1][70], 50);
    EXPECT_EQ(r.PHASEstepdata[1][70], Globals::phase::stance);
    EXPECT_EQ(r.AXstepdata[1][71], -2);
    EXPECT_EQ(r.PHASEstepdata[1][110], Globals::phase::swing);
    EXPECT_EQ(r.AXstepdata[0][1], -2) << "the swing after the first stance lies in step 0";
    EXPECT_EQ(w.f.observer.rtUpdates, 12) << "six acceptances and six completions";
    EXPECT_EQ(r.AXmax[3], 50);
    EXPECT_EQ(r.MAXAXmax, 50);
    EXPECT_EQ(r.midstancecount[2], 35);
    EXPECT_TRUE(w.f.host.messages.empty());
}

TEST(StepDetection, TheDecoderStopsDetectingAfterTheSixthStep)
{
    Walker w;
    cData& r = *w.rec;
    w.f.sensor.AXCal1 = 1; // see loadedFrame()
    const std::string loaded = loadedFrame(), unloaded = unloadedFrame();
    auto stream = [&](const std::string& frame, int count) { streamFrames(r, frame, count); };
    for (int step = 0; step < 6; ++step) {
        stream(loaded, 7);
        stream(unloaded, 4);
    }
    ASSERT_EQ(r.StanceComplete, cData::kLastStep - 1);
    stream(loaded, 1); // the load that completes the sixth step
    ASSERT_EQ(r.StanceComplete, cData::kLastStep);
    ASSERT_EQ(cData::kLastStep, 6);
    ASSERT_EQ(w.f.observer.rtUpdates, 12);
    ASSERT_TRUE(r.inStance);

    // Frames go on being decoded, but nothing of the detector moves: not even
    // the stance that the seventh load began ends when the load goes.
    const DetectionState before = stateOf(r);
    const int64_t packets = r.packets;
    stream(unloaded, 5);
    stream(loaded, 12);
    stream(unloaded, 5);
    EXPECT_EQ(r.packets, packets + 22);
    EXPECT_TRUE(stateOf(r) == before);
    EXPECT_EQ(w.f.observer.rtUpdates, 12);
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(r.PHASEval[k], Globals::phase::unclassified) << k;

    // A new trial detects again.
    r.init();
    stream(loaded, 7);
    stream(unloaded, 1);
    EXPECT_TRUE(r.inswing);
    EXPECT_EQ(w.f.observer.rtUpdates, 13);
}

TEST(StepDetection, ComparisonsAreStrict)
{
    {
        Walker w; // exactly 1.5 kg is no load
        feedMany(*w.rec, 8, 1.5);
        EXPECT_FALSE(w.rec->inStance);
        EXPECT_EQ(w.rec->samplecount, 0);
        EXPECT_EQ(w.rec->PHASEval[0], Globals::phase::unclassified);
    }
    {
        Walker w; // a sample of exactly 0 does not end a stance
        cData& r = *w.rec;
        Packet p = all(50);
        p[4] = 0;
        feed(r, p);
        EXPECT_TRUE(r.inStance);
        EXPECT_EQ(r.samplecount, 10);
        EXPECT_FALSE(r.endstance);
    }
    struct Peak {
        double peak;
        bool accepted;
    };
    for (const Peak c : {Peak{10.0, true}, Peak{9.99, false}}) {
        Walker w;
        cData& r = *w.rec;
        feedMany(r, 7, c.peak);
        feed(r, all(-2));
        EXPECT_EQ(r.inswing, c.accepted) << c.peak;
        EXPECT_EQ(w.f.observer.rtUpdates, c.accepted ? 1 : 0) << c.peak;
        feedMany(r, 7, 50);
        feed(r, all(-2));
        feed(r, all(50));
        EXPECT_EQ(r.StanceComplete, c.accepted ? 2 : 1) << c.peak << ": a dropped stance is recorded again";
    }
}

TEST(StepDetection, StanceLengthLimits)
{
    struct Case {
        int packets;
        bool accepted;
    };
    // 0.54 s is 54 samples, 1.08 s is 108. A stance is judged too long only at
    // the start of a packet, and the packet without load that ends it counts:
    // ten loaded packets pass (1.00 s at its start), eleven do not.
    for (const Case c : {Case{5, false}, Case{6, true}, Case{10, true}, Case{11, false}}) {
        Walker w;
        cData& r = *w.rec;
        feedMany(r, c.packets, 50);
        feed(r, all(-2));
        EXPECT_EQ(r.inswing, c.accepted) << c.packets << " packets";
        EXPECT_EQ(r.samplecount, 0) << c.packets;
        EXPECT_EQ(r.stancecount, 1) << c.packets;
    }

    // A stance that ends inside its last packet may pass the limit there.
    Walker w;
    cData& r = *w.rec;
    feedMany(r, 10, 50);
    Packet last = all(50);
    last[9] = -1;
    feed(r, last);
    EXPECT_TRUE(r.inswing);
    EXPECT_EQ(r.STANCEindex[1], 109) << "1.09 s, within the limit at the start of its last packet";
}

TEST(StepDetection, AStanceMayEndInsideAPacket)
{
    Walker w;
    cData& r = *w.rec;
    feedMany(r, 5, 50);
    Packet p = all(50);
    for (int k = 5; k < 10; ++k)
        p[static_cast<std::size_t>(k)] = -2;
    p[7] = 40; // a new load in the same packet is swing: it is found in the next
    feed(r, p);
    EXPECT_EQ(r.STANCEindex[1], 55);
    EXPECT_TRUE(r.inswing);
    EXPECT_EQ(r.swingcount, 5);
    EXPECT_EQ(r.PHASEval[4], Globals::phase::stance);
    EXPECT_EQ(r.PHASEval[5], Globals::phase::swing);
    EXPECT_EQ(r.AXstepdata[0][3], 40);
    feed(r, all(50));
    EXPECT_EQ(r.StanceComplete, 1);

    // Unloaded samples at the start of a packet do not end a stance under way.
    Walker w2;
    cData& s = *w2.rec;
    feedMany(s, 3, 50);
    Packet q = all(50);
    q[0] = -1;
    q[1] = 1;
    feed(s, q);
    EXPECT_TRUE(s.inStance);
    EXPECT_EQ(s.samplecount, 38);
    EXPECT_EQ(s.PHASEval[0], Globals::phase::unclassified);
}

TEST(StepDetection, ALongSwingIsCutOffAndItsStepRecordedAgain)
{
    Walker w;
    cData& r = *w.rec;
    feedMany(r, 7, 50);
    r.STANCEindex[0] = 9; // step 0 as if it held 9 samples before its swing
    feedMany(r, 28, -2);   // 280 swing samples: 9 + 280 = 289, still stored
    EXPECT_TRUE(r.inswing);
    feed(r, all(-2));
    EXPECT_EQ(r.SWINGindex[0], 290);
    EXPECT_EQ(r.AXstepdata[0][299], -2);
    feed(r, all(-2)); // 9 + 290 > 289: cut off
    EXPECT_FALSE(r.inswing);
    EXPECT_EQ(r.swingcount, 0);
    EXPECT_EQ(r.SWINGindex[0], 290);
    feed(r, all(50));
    EXPECT_EQ(r.StanceComplete, 0) << "the load after a cut-off swing completes nothing";
    EXPECT_EQ(r.stancecount, 1);
    EXPECT_EQ(r.STANCEindex[1], 10);
}

TEST(StepDetection, AStanceLongerThanAStepCanHoldIsDroppedWithoutStopping)
{
    RecordFixture f;
    f.master.sampleTime = 1.0 / 150;
    f.prefs.pCadence = 2.0; // stances up to 2.4 s: 360 samples
    cData& r = f.record();
    feedMany(r, 31, 50); // 310 samples: the 301st has no column
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_LE(r.STANCEindex[1], 300);
    EXPECT_EQ(r.stancecount, 1);
    feedMany(r, 20, 50); // 1.33 s, between 1.2 s and 2.4 s
    feed(r, all(-2));
    EXPECT_TRUE(r.inswing) << "detection goes on: the next stance is judged as usual";
    EXPECT_EQ(r.STANCEindex[1], 200);
}

TEST(StepDetection, AutomaticZeroAtTheFifteenthSwingSample)
{
    for (const bool autoZero : {true, false}) {
        Walker w;
        w.f.prefs.pAutoZero = autoZero;
        w.f.sensor.axcorrection = 3.0;
        cData& r = *w.rec;
        feedMany(r, 7, 50);
        Packet end = all(0.7);
        for (std::size_t k = 0; k < 6; ++k)
            end[k] = 50;
        end[6] = -1; // the stance ends at sample 5; 6 to 9 are swing
        feed(r, end);
        ASSERT_TRUE(r.inswing);
        EXPECT_EQ(r.swingcount, 4);
        feed(r, all(0.7));
        EXPECT_EQ(r.swingcount, 14);
        EXPECT_EQ(w.f.sensor.axcorrection, 3.0) << "fourteen swing samples change nothing";
        feed(r, all(0.7));
        EXPECT_NEAR(w.f.sensor.axcorrection, autoZero ? 5.7 : 3.0, 1e-12) << autoZero;
        EXPECT_EQ(r.AXstepdata[0][15], 0.7) << "the sample itself is stored as decoded";
    }
}

TEST(StepDetection, GraphScalesFollowTheirOwnRules)
{
    Walker w;
    cData& r = *w.rec;
    feed(r, all(50), -60, 160);
    EXPECT_EQ(r.MAXLRmax, 10.0);
    EXPECT_EQ(r.MAXAPmax, 50.0);
    feed(r, all(50), 12, -160);
    EXPECT_EQ(r.MAXLRmax, 12.0);
    EXPECT_EQ(r.MAXAPmax, 50.0);
    EXPECT_EQ(r.LRmax[1], 12);
    EXPECT_EQ(r.APmax[1], 160);

    for (std::size_t k = 0; k < 10; ++k)
        r.GYROval[k] = 0;
    r.AXval.fill(50);
    r.GYROval[0] = 0.1;
    r.GYROval[1] = -0.3;
    r.GYROval[2] = 0.2;
    r.stanceState();
    EXPECT_EQ(r.AngleMax[1], -0.3);
}

TEST(StepDetection, AResetInMidSwingStartsAfresh)
{
    Walker w;
    cData& r = *w.rec;
    feedMany(r, 7, 50);
    feedMany(r, 2, -2);
    ASSERT_TRUE(r.inswing);
    r.init();
    feed(r, all(50));
    EXPECT_EQ(r.StanceComplete, 0) << "no step made of the previous trial's samples";
    EXPECT_EQ(r.stancecount, 1);
    EXPECT_EQ(r.STANCEindex[1], 10);
}

TEST(StepDetection, WaitingPacketsStoreNothing)
{
    Walker w;
    cData& r = *w.rec;
    r.stanceDuration = 0.3;
    r.samplecount = 4;
    feed(r, all(-2));
    EXPECT_EQ(r.stanceDuration, 0);
    EXPECT_EQ(r.samplecount, 0);
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(r.PHASEval[k], Globals::phase::unclassified);
}

// Standing is one long load: each slice of it is dropped once it has lasted
// longer than the longest stance (1.08 s: eleven packets stored, the twelfth
// dropped unstored). When the client walks off, the last slice is judged like
// any stance: too short a slice is dropped too, a long enough one is a stance.
TEST(StepDetection, StandingIsDroppedInSlicesAndTheLastSliceIsJudgedAsAStance)
{
    {
        Walker w;
        cData& r = *w.rec;
        feedMany(r, 11, 60);
        EXPECT_EQ(r.STANCEindex[1], 110) << "a slice of 1.10 s";
        feed(r, all(60));
        EXPECT_EQ(r.samplecount, 0) << "dropped at the start of its twelfth packet";
        EXPECT_EQ(r.STANCEindex[1], 110) << "the dropped packet is not stored";
    }
    struct Case {
        int packets;       // of standing, before the client walks off
        int64_t lastSlice; // samples of the last slice
        bool accepted;
    };
    // Slices start at packets 1, 13, 25, ...: 100 packets end with a slice of
    // four packets (0.4 s, shorter than the shortest stance of 0.54 s), 91
    // with one of seven (0.7 s).
    for (const Case c : {Case{100, 40, false}, Case{91, 70, true}}) {
        SCOPED_TRACE(c.packets);
        Walker w;
        cData& r = *w.rec;
        feedMany(r, c.packets, 60);
        EXPECT_EQ(r.StanceComplete, 0);
        EXPECT_EQ(w.f.observer.rtUpdates, 0);
        EXPECT_EQ(r.STANCEindex[1], c.lastSlice);
        feed(r, all(-2)); // walks off
        EXPECT_EQ(r.inswing, c.accepted);
        EXPECT_EQ(w.f.observer.rtUpdates, c.accepted ? 1 : 0);
        EXPECT_EQ(r.stancecount, 1);
        EXPECT_EQ(r.StanceComplete, 0);
    }
}

TEST(StepDetection, StandingSnapshotTakesTheMiddleSample)
{
    Walker w;
    cData& r = *w.rec;
    r.LRval[5] = 1;
    r.APval[5] = 2;
    r.AXval[5] = 3;
    r.standingsnapshot();
    EXPECT_EQ(r.LRstanding, 1);
    EXPECT_EQ(r.APstanding, 2);
    EXPECT_EQ(r.AXstanding, 3);
}
