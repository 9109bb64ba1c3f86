// The synthetic client: phases and their lengths, the shape of a stance, how
// a lean moves the moments, transitions, and the gyroscope heading.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "synth/Client.h"

namespace {

using synth::Activity;
using synth::AmputationLevel;
using synth::Client;
using synth::Gait;
using synth::Loads;
using synth::Phase;
using synth::Side;

constexpr double kG = 9.80665;

Gait gaitOf(double stance, double swing, double sampleSeconds)
{
    Gait g;
    g.stanceSeconds = stance;
    g.swingSeconds = swing;
    g.sampleSeconds = sampleSeconds;
    return g;
}

// Gives +1 for the right side and -1 for the left, and +1 for any other Side value; multiplying a
// medial-lateral moment by it lets one check cover both sides.
double rightness(Side s) { return s == Side::left ? -1.0 : 1.0; }

// One sample of the client with the phase it fell in.
struct Sample {
    Loads loads;
    Phase phase;
};

// Calls next() n times and pairs each sample with phase() read just after that call; n of zero or
// less gives an empty vector.
std::vector<Sample> take(Client& c, int64_t n)
{
    std::vector<Sample> out;
    for (int64_t i = 0; i < n; ++i) {
        const Loads l = c.next();
        out.push_back({l, c.phase()});
    }
    return out;
}

// The stance samples a decoder would store, columns 1 to n (column 0 unused).
struct Stance {
    // Index 0 holds a zero placeholder, so index k is the k-th stance sample and the 1-based loops
    // of the readers below can index directly.
    std::vector<double> lr, ap, ax;
    int n = 0;
};

// Starts a walk, discards the first swing, then records exactly one stance; this depends on a walk
// opening with a swing.
Stance oneStance(const Gait& g)
{
    Client c(g);
    c.walk();
    for (int64_t i = 0; i < c.swingSamples(); ++i)
        c.next();
    Stance s;
    s.n = static_cast<int>(c.stanceSamples());
    s.lr.push_back(0);
    s.ap.push_back(0);
    s.ax.push_back(0);
    for (int i = 0; i < s.n; ++i) {
        const Loads l = c.next();
        s.lr.push_back(l.lrNm);
        s.ap.push_back(l.apNm);
        s.ax.push_back(l.axialKg);
    }
    return s;
}

TEST(SynthClient, PhaseLengthsAreWholeSamples)
{
    struct Case {
        double stance, swing, sampleSeconds;
        int64_t stanceSamples, swingSamples;
    };
    // Each length is seconds over the sample period as a whole count; 0.7 s at 1/150 s gives 105
    // and 0.4 s gives 60, although 1/150 is not exact in binary; a zero length still gives one
    // sample.
    const Case cases[] = {
        {0.9, 0.6, 0.01, 90, 60},  {0.7, 0.4, 1.0 / 150, 105, 60}, {1.0, 0.6, 0.05, 20, 12},
        {1.2, 0.8, 0.02, 60, 40},  {0.0, 0.0, 0.01, 1, 1},         {5.0, 1.0, 1.0, 5, 1},
    };
    for (const Case& c : cases) {
        const Client client(gaitOf(c.stance, c.swing, c.sampleSeconds));
        EXPECT_EQ(client.stanceSamples(), c.stanceSamples) << c.stance << " at " << c.sampleSeconds;
        EXPECT_EQ(client.swingSamples(), c.swingSamples) << c.swing << " at " << c.sampleSeconds;
    }
}

TEST(SynthClient, NewClientHangsUnloaded)
{
    // A default-built client starts lifted, so every sample hangs at kHangingLoadKg with zero
    // moments and zero rate.
    Client c;
    EXPECT_EQ(c.activity(), Activity::lifted);
    for (const Sample& s : take(c, 50)) {
        EXPECT_EQ(s.phase, Phase::hanging);
        EXPECT_DOUBLE_EQ(s.loads.axialKg, synth::kHangingLoadKg);
        EXPECT_DOUBLE_EQ(s.loads.lrNm, 0);
        EXPECT_DOUBLE_EQ(s.loads.apNm, 0);
        EXPECT_DOUBLE_EQ(s.loads.gyroDegPerSec, 0);
    }
}

// A walk is swing, stance, swing, ... of exactly the gait's lengths; every
// stance sample is loaded (above 1.5 kg) and every swing sample below 0, as
// step detection needs to find the stance's ends.
TEST(SynthClient, WalkAlternatesSwingAndStance)
{
    Client c(gaitOf(0.8, 0.5, 0.01));
    c.walk();
    // At 0.01 s, 0.8 s of stance is 80 samples and 0.5 s of swing is 50, so 390 samples are
    // exactly three cycles.
    const auto samples = take(c, 3 * (80 + 50));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Each cycle opens with 50 swing samples, followed by 80 stance samples.
        const std::size_t inCycle = i % 130;
        const Sample& s = samples[i];
        if (inCycle < 50) {
            EXPECT_EQ(s.phase, Phase::swing) << i;
            EXPECT_LT(s.loads.axialKg, 0) << i;
        } else {
            EXPECT_EQ(s.phase, Phase::stance) << i;
            EXPECT_GT(s.loads.axialKg, 1.5) << i;
            EXPECT_GE(s.loads.axialKg, synth::kContactLoadKg) << i;
        }
    }
    // Three stances were started, and all 390 samples are counted.
    EXPECT_EQ(c.stances(), 3);
    EXPECT_EQ(c.samples(), 390);
}

// A stance sample is the stance curve at the middle of its interval.
TEST(SynthClient, StanceSamplesFollowTheStanceCurves)
{
    // At 0.02 s, the stance is 30 samples and the swing 15.
    Gait g = gaitOf(0.6, 0.3, 0.02);
    g.alignment = {1.5, -0.5};
    Client c(g);
    c.walk();
    // Skips the first swing, so the next 30 samples are one whole stance.
    take(c, 15);
    for (int i = 0; i < 30; ++i) {
        const Loads l = c.next();
        // Sample i is taken at (i + 0.5) / 30, so the first is at 1/60 and the last at 59/60; the
        // curve's ends at 0 and 1 are never sampled.
        const Loads expected = Client::stanceLoads(g, (i + 0.5) / 30.0);
        EXPECT_EQ(c.phase(), Phase::stance);
        EXPECT_DOUBLE_EQ(l.lrNm, expected.lrNm) << i;
        EXPECT_DOUBLE_EQ(l.apNm, expected.apNm) << i;
        EXPECT_DOUBLE_EQ(l.axialKg, expected.axialKg) << i;
    }
}

TEST(SynthClient, AxialForceIsADoubleHumpNearBodyWeight)
{
    // With the default gait the stance is 90 samples, so the halves are samples 1 to 45 and 46 to
    // 90.
    for (double w : {40.0, 70.0, 110.0}) {
        Gait g;
        g.bodyWeightKg = w;
        const Stance s = oneStance(g);
        double peakEarly = 0, peakLate = 0;
        for (int n = 1; n <= s.n; ++n) {
            if (n <= s.n / 2)
                peakEarly = std::max(peakEarly, s.ax[static_cast<std::size_t>(n)]);
            else
                peakLate = std::max(peakLate, s.ax[static_cast<std::size_t>(n)]);
        }
        // Each hump may be within 5% of body weight, for example 66.5 to 73.5 kg at 70 kg.
        EXPECT_NEAR(peakEarly, w, 0.05 * w);
        EXPECT_NEAR(peakLate, w, 0.05 * w);
        // The sample at n / 2 (45 of 90) is the dip between the humps, near three quarters of body
        // weight.
        EXPECT_NEAR(s.ax[static_cast<std::size_t>(s.n / 2)], 0.75 * w, 0.05 * w) << "the valley at mid-stance";
        EXPECT_LT(s.ax[1], 0.25 * w) << "loading starts at contact";
        EXPECT_LT(s.ax[static_cast<std::size_t>(s.n)], 0.25 * w) << "and ends at toe-off";
    }
}

// Transtibial: heel-to-toe, negative early and positive late; the medial-lateral
// moment keeps one sign through stance on either side.
TEST(SynthClient, TranstibialMomentsRunHeelToToe)
{
    for (Side side : {Side::left, Side::right}) {
        Gait g;
        g.side = side;
        // Ninety samples of the default gait.
        const Stance s = oneStance(g); // 90 samples
        // Sample 16 of 90 is in the heel part and must pull below -0.15 × body weight; sample 68
        // is in the toe part and must push above 0.8 × body weight.
        EXPECT_LT(s.ap[16], -0.15 * g.bodyWeightKg) << "heel loading";
        EXPECT_GT(s.ap[68], 0.8 * g.bodyWeightKg) << "toe loading";
        // Finds the first sample with a non-negative AP moment; if there is none, crossing stays 0
        // and the check below fails.
        int crossing = 0;
        for (int n = 1; n <= s.n && crossing == 0; ++n)
            if (s.ap[static_cast<std::size_t>(n)] >= 0)
                crossing = n;
        // A crossing between 35% and 39% of 90 samples means samples 32 to 35.
        EXPECT_NEAR(crossing / 90.0, 0.37, 0.02);
        // The medial-lateral moment stays negative on the right and positive on the left for the
        // whole stance.
        for (int n = 1; n <= s.n; ++n)
            EXPECT_LT(s.lr[static_cast<std::size_t>(n)] * rightness(side), 0) << n;
    }
}

// A lean adds axial force x g x lever to the moments of a loaded foot; the
// medial-lateral part carries the side's sign.
TEST(SynthClient, LeanAddsALoadProportionalMoment)
{
    struct Case {
        double sagittal, coronal;
        Side side;
        AmputationLevel level;
    };
    const Case cases[] = {
        {2, 0, Side::right, AmputationLevel::transtibial},
        {-3, 0, Side::left, AmputationLevel::transtibial},
        {0, 1.5, Side::right, AmputationLevel::transtibial},
        {0, -4, Side::left, AmputationLevel::transfemoral},
        {1, 1, Side::left, AmputationLevel::transfemoral},
    };
    for (const Case& c : cases) {
        Gait plain;
        plain.side = c.side;
        plain.level = c.level;
        Gait leaning = plain;
        leaning.alignment = {c.sagittal, c.coronal};
        // The phases cover both ends and the middle, so the added moment is checked where the
        // axial load is small as well as where it is large.
        for (double p : {0.05, 0.2, 0.5, 0.8, 0.97}) {
            const Loads a = Client::stanceLoads(plain, p);
            const Loads b = Client::stanceLoads(leaning, p);
            // The lean changes only the moments, never the axial load.
            EXPECT_DOUBLE_EQ(a.axialKg, b.axialKg);
            // The AP moment rises by axial × g × sagittal cm / 100; at 70 kg a 2 cm lean adds
            // about 70 × 9.80665 × 0.02 ≈ 13.7 Nm.
            EXPECT_NEAR(b.apNm - a.apNm, a.axialKg * kG * c.sagittal / 100, 1e-9) << p;
            // On the left, rightness is -1, so a -4 cm coronal lean makes the medial-lateral
            // moment larger.
            EXPECT_NEAR(b.lrNm - a.lrNm, rightness(c.side) * a.axialKg * kG * c.coronal / 100, 1e-9) << p;
        }
    }
}

TEST(SynthClient, StandingCarriesASteadyShareOfTheBodyWeight)
{
    Gait g = gaitOf(0.9, 0.6, 0.01);
    g.bodyWeightKg = 80;
    // Half of 80 kg, so the axial load stays near 40 kg.
    g.standingShare = 0.5;
    g.alignment = {1, -2};
    g.side = Side::left;
    Client c(g);
    c.stand();
    for (const Sample& s : take(c, 3000)) {
        ASSERT_EQ(s.phase, Phase::standing);
        // The 3.1% tolerance allows ±1.24 kg of variation around 40 kg.
        EXPECT_NEAR(s.loads.axialKg, 40, 40 * 0.031);
        EXPECT_NEAR(s.loads.apNm, s.loads.axialKg * kG * 0.01, 1e-9);
        // The left side's -1 and the -2 cm coronal lean give a positive medial-lateral moment of
        // axial × g × 0.02.
        EXPECT_NEAR(s.loads.lrNm, -1 * s.loads.axialKg * kG * -0.02, 1e-9);
        EXPECT_DOUBLE_EQ(s.loads.gyroDegPerSec, 0);
    }
}

TEST(SynthClient, WalkingStopsAtTheEndOfTheSwingUnderWay)
{
    struct Case {
        const char* name;
        // A pointer to either stand or lift, so one loop checks that both wait for the walk to
        // finish the same way.
        void (Client::*stop)();
        Phase after;
    };
    const Case cases[] = {{"stand", &Client::stand, Phase::standing}, {"lift", &Client::lift, Phase::hanging}};
    for (const Case& k : cases) {
        // At 0.01 s, the stance is 50 samples and the swing 30.
        Client c(gaitOf(0.5, 0.3, 0.01));
        c.walk();
        take(c, 30 + 20); // the first swing, and into the first stance
        (c.*k.stop)();
        // The 30 stance samples that remain still come out as stance.
        for (const Sample& s : take(c, 30))
            EXPECT_EQ(s.phase, Phase::stance) << k.name << ": the stance goes on";
        // Then a full 30-sample swing follows before the walk ends.
        for (const Sample& s : take(c, 30))
            EXPECT_EQ(s.phase, Phase::swing) << k.name << ": the foot swings through";
        for (const Sample& s : take(c, 100))
            EXPECT_EQ(s.phase, k.after) << k.name;
        // Only the stance already under way was counted; no second stance began.
        EXPECT_EQ(c.stances(), 1) << k.name;
    }
}

// Outside a walk, stand and lift take effect on the very next sample, and walking off from
// standing begins with a swing sample.
TEST(SynthClient, StandingAndLiftingChangeAtOnce)
{
    Client c;
    c.stand();
    EXPECT_EQ(take(c, 1)[0].phase, Phase::standing);
    c.lift();
    EXPECT_EQ(take(c, 1)[0].phase, Phase::hanging);
    c.stand();
    take(c, 10);
    c.walk();
    EXPECT_EQ(take(c, 1)[0].phase, Phase::swing) << "walking off lifts the foot at once";
}

TEST(SynthClient, NewGaitWaitsForTheNextPhaseWhileWalking)
{
    Client c(gaitOf(0.5, 0.3, 0.01));
    c.walk();
    take(c, 30 + 10); // ten samples into the first stance
    // The new gait has 80 stance and 40 swing samples, but the stance under way keeps its old
    // length of 50.
    c.setGait(gaitOf(0.8, 0.4, 0.01));
    EXPECT_EQ(c.stanceSamples(), 50) << "not yet";
    // That leaves 40 old stance samples, then a swing of the new 40 samples, then a stance of the
    // new 80 samples.
    const auto rest = take(c, 40 + 40 + 80);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(rest[static_cast<std::size_t>(i)].phase, Phase::stance) << i;
    for (int i = 40; i < 80; ++i)
        EXPECT_EQ(rest[static_cast<std::size_t>(i)].phase, Phase::swing) << i;
    for (int i = 80; i < 160; ++i)
        EXPECT_EQ(rest[static_cast<std::size_t>(i)].phase, Phase::stance) << i;
    EXPECT_EQ(c.stanceSamples(), 80);
}

// Integrating the rates gives the heading back; at every mid-stance the
// pyramid is turned by the gait's angle, and it holds still standing.
TEST(SynthClient, GyroscopeRatesIntegrateToTheHeading)
{
    for (double turn : {0.0, 12.0, -7.5}) {
        // Each cycle is 60 swing samples plus 90 stance samples, 150 in all.
        Gait g = gaitOf(0.9, 0.6, 0.01);
        g.pyramidTurnDeg = turn;
        g.rotationSwingDeg = 6;
        Client c(g);
        // One hundred standing samples come before the walk begins.
        c.stand();
        take(c, 100);
        c.walk();
        double angle = 0;
        std::vector<double> atMidStance;
        for (int i = 0; i < 5 * 150; ++i) {
            const Loads l = c.next();
            // Sums rate × 0.01 s over each sample.
            angle += l.gyroDegPerSec * 0.01;
            // Sample 45 of a stance ends at its middle.
            if (i % 150 == 60 + 44)
                atMidStance.push_back(angle);
        }
        // The summed rates must match the client's own heading to 1e-9.
        EXPECT_NEAR(angle, c.headingDeg(), 1e-9);
        ASSERT_EQ(atMidStance.size(), 5u);
        // At every mid-stance the heading equals the gait's turn, whatever the 6° rotation swing
        // adds elsewhere in the cycle.
        for (double a : atMidStance)
            EXPECT_NEAR(a, turn, 1e-9);
        // The 750 samples end exactly at the end of the fifth stance, so standing waits out the
        // whole next swing of 60 samples.
        c.stand();
        take(c, 60); // the rest of the swing
        for (const Sample& s : take(c, 100))
            EXPECT_DOUBLE_EQ(s.loads.gyroDegPerSec, 0);
    }
}

TEST(SynthClient, UnusableGaitValuesAreMadeUsable)
{
    // Each field below is unusable in a different way: zero, NaN, negative, infinite, far too
    // large, or an enum value outside its range.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Gait g;
    g.sampleSeconds = 0;
    g.stanceSeconds = nan;
    g.swingSeconds = -1;
    g.bodyWeightKg = std::numeric_limits<double>::infinity();
    g.alignment = {nan, 1e9};
    g.side = static_cast<Side>(7);
    const Gait n = synth::normalized(g);
    // A zero period and a NaN stance fall back to 0.01 s and 0.9 s, a negative swing becomes 0, an
    // infinite weight becomes 70 kg, a NaN lean becomes 0, a 1e9 lean is capped at 50 cm, and an
    // unknown side becomes right.
    EXPECT_DOUBLE_EQ(n.sampleSeconds, 0.01);
    EXPECT_DOUBLE_EQ(n.stanceSeconds, 0.9);
    EXPECT_DOUBLE_EQ(n.swingSeconds, 0);
    EXPECT_DOUBLE_EQ(n.bodyWeightKg, 70);
    EXPECT_DOUBLE_EQ(n.alignment.sagittalCm, 0);
    EXPECT_DOUBLE_EQ(n.alignment.coronalCm, 50);
    EXPECT_EQ(n.side, Side::right);

    Client c(g);
    // A swing of 0 s still takes one sample.
    EXPECT_EQ(c.swingSamples(), 1);
    c.walk();
    // The client is given the raw gait, yet 500 walking samples stay finite.
    for (const Sample& s : take(c, 500)) {
        EXPECT_TRUE(std::isfinite(s.loads.lrNm));
        EXPECT_TRUE(std::isfinite(s.loads.apNm));
        EXPECT_TRUE(std::isfinite(s.loads.axialKg));
        EXPECT_TRUE(std::isfinite(s.loads.gyroDegPerSec));
    }
}

// --- How the alignment models read the walk ---
//
// The models' step features and thresholds, restated here only as far as
// needed to show that a lean reads the way the client's description says.

struct TransTibialReading {
    // One label for each of the model's axes: medial-lateral, anterior-posterior, and foot.
    std::string ml, ap, foot;
};

TransTibialReading readTransTibial(const Stance& st, Side side)
{
    // Multiplying by the side's sign lets left and right stances read alike.
    const double s = rightness(side);
    const int n = st.n;
    // pct is samples per percent of stance, so a percentage times pct is a sample index, truncated
    // when converted to int.
    const double pct = n / 100.0;
    auto ml = [&](int i) { return s * st.lr[static_cast<std::size_t>(i)]; };
    auto ap = [&](int i) { return st.ap[static_cast<std::size_t>(i)]; };
    // The minima and maxima start at 0, so minML and minAP are never above 0 and the maxima are
    // never below 0.
    double meanML = 0, minML = 0, maxML = 0, minAP = 0, maxAP = 0;
    int minAPAt = 0;
    // The first half of the stance gives the ML extremes and the AP minimum with its index; the
    // mean collects over both halves.
    for (int i = 1; i <= n / 2; ++i) {
        meanML += ml(i);
        minML = std::min(minML, ml(i));
        maxML = std::max(maxML, ml(i));
        if (ap(i) < minAP) {
            minAP = ap(i);
            minAPAt = i;
        }
        maxAP = std::max(maxAP, ap(i));
    }
    // The crossing is searched only after a negative AP minimum; otherwise it stays 0, which reads
    // as plantarflexed.
    double zeroCrossing = 0;
    if (minAP < 0)
        for (int i = minAPAt + 1; i <= n; ++i)
            if (ap(i) >= 0) {
                zeroCrossing = i / pct;
                break;
            }
    for (int i = n / 2 + 1; i <= n; ++i) {
        meanML += ml(i);
        maxAP = std::max(maxAP, ap(i));
    }
    meanML /= n;
    const double ml30 = ml(static_cast<int>(30 * pct));
    // A fixed linear combination of four ML features; the ±0.625 bands around it decide medial,
    // lateral or adequate.
    const double lrA = -4 - 0.051604 * minML - 0.097286 * ml30 - 0.25699 * maxML - 0.59002 * meanML;
    const double apT = 0.06317 * minAP + 1;

    TransTibialReading r;
    r.ml = lrA >= 0.625 ? "medial" : lrA <= -0.625 ? "lateral" : "adequate";
    // Also posterior when the heel minimum is more than 35% of the AP peak in magnitude.
    if (apT >= 0.625)
        r.ap = "anterior";
    else if (apT <= -0.625 || (minAP < 0 && std::fabs(minAP) > 0.35 * maxAP))
        r.ap = "posterior";
    else
        r.ap = "adequate";
    // With the neutral crossing near 37%, the 31 to 43 band reads adequate.
    r.foot = zeroCrossing < 31 ? "plantarflexed" : zeroCrossing > 43 ? "dorsiflexed" : "adequate";
    return r;
}

struct TransFemoralReading {
    std::string ml, ap, knee;
};

TransFemoralReading readTransFemoral(const Stance& st, Side side)
{
    const int n = st.n;
    const double pct = n / 100.0;
    // Wide starting values so that the first sample replaces them.
    double maxAP = -100, maxML = -100, minML = 100, minAP050 = 100, minAP7090 = 100;
    // Starts at sample 2, so the first stance sample is left out of every extreme.
    for (int i = 2; i <= n; ++i) {
        maxAP = std::max(maxAP, st.ap[static_cast<std::size_t>(i)]);
        maxML = std::max(maxML, st.lr[static_cast<std::size_t>(i)]);
        minML = std::min(minML, st.lr[static_cast<std::size_t>(i)]);
    }
    // The lowest AP moment from sample 2 to 50% of stance, and below that, the lowest from 70% to
    // 90%.
    for (int i = 2; i <= 50 * pct; ++i)
        minAP050 = std::min(minAP050, st.ap[static_cast<std::size_t>(i)]);
    for (int i = static_cast<int>(70 * pct); i <= 90 * pct; ++i)
        minAP7090 = std::min(minAP7090, st.ap[static_cast<std::size_t>(i)]);
    const double ap10 = st.ap[static_cast<std::size_t>(10 * pct)];
    // A side that is neither left nor right makes both flags false.
    const bool right = side == Side::right, left = side == Side::left;

    TransFemoralReading r;
    // Low weight is tested first, and lateral is tested before medial.
    if (maxML + std::fabs(minML) < 5)
        r.ml = "low weight";
    else if ((maxML > 10 && right) || (minML < -10 && left))
        r.ml = "lateral";
    else if ((maxML > 40 && left) || (minML < -40 && right))
        r.ml = "medial";
    else
        r.ml = "adequate";
    r.ap = maxAP < 6 ? "low weight" : (ap10 > 20 || maxAP > 50) ? "brim pressure" : "adequate";
    // The first matching test wins: negative AP in the first half means flexion, below 6 means
    // minimal stability, and a 70–90% minimum above 6 means too stable.
    r.knee = minAP050 < 0 ? "flexion" : minAP050 < 6 ? "minimal stability" : minAP7090 > 6 ? "too stable" : "adequate";
    return r;
}

// Both sides, and a short, a usual and a long stance, of one client.
template <typename Check>
void forEachVariant(AmputationLevel level, double weight, double sagittal, double coronal, Check check)
{
    // Six stances per case: both sides times 0.6, 0.9 and 1.2 s of stance, with a fixed 0.6 s
    // swing at 0.01 s.
    for (Side side : {Side::left, Side::right}) {
        for (double stance : {0.6, 0.9, 1.2}) {
            Gait g = gaitOf(stance, 0.6, 0.01);
            g.level = level;
            g.bodyWeightKg = weight;
            g.alignment = {sagittal, coronal};
            g.side = side;
            // Names the variant in each failure message.
            const std::string where = std::to_string(weight) + " kg, lean " + std::to_string(sagittal) + "/" +
                                      std::to_string(coronal) + (side == Side::left ? ", left" : ", right") +
                                      ", stance " + std::to_string(stance);
            check(oneStance(g), side, where);
        }
    }
}

TEST(SynthClient, TranstibialModelReadsTheLeanTheRightWay)
{
    struct Case {
        double weight, sagittal, coronal;
        TransTibialReading expected;
    };
    // No lean reads adequate at 30, 70 and 120 kg alike; a forward lean reads anterior and
    // plantarflexed, a backward one posterior and dorsiflexed, and a positive coronal lean reads
    // lateral.
    const Case cases[] = {
        {70, 0, 0, {"adequate", "adequate", "adequate"}},
        {30, 0, 0, {"adequate", "adequate", "adequate"}},
        {120, 0, 0, {"adequate", "adequate", "adequate"}},
        {70, 2, 0, {"adequate", "anterior", "plantarflexed"}},
        {70, -3, 0, {"adequate", "posterior", "dorsiflexed"}},
        {70, 0, 2, {"lateral", "adequate", "adequate"}},
        {70, 0, -2, {"medial", "adequate", "adequate"}},
        {50, -1.5, 1.5, {"lateral", "posterior", "dorsiflexed"}},
    };
    for (const Case& c : cases) {
        forEachVariant(AmputationLevel::transtibial, c.weight, c.sagittal, c.coronal,
                       [&](const Stance& st, Side side, const std::string& where) {
                           const TransTibialReading r = readTransTibial(st, side);
                           EXPECT_EQ(r.ml, c.expected.ml) << where;
                           EXPECT_EQ(r.ap, c.expected.ap) << where;
                           EXPECT_EQ(r.foot, c.expected.foot) << where;
                       });
    }
}

TEST(SynthClient, TransfemoralModelReadsTheLeanTheRightWay)
{
    struct Case {
        double weight, sagittal, coronal;
        TransFemoralReading expected;
    };
    // A 2 cm forward lean already reads too stable, while 4 cm also adds brim pressure; a backward
    // lean reads knee flexion.
    const Case cases[] = {
        {70, 0, 0, {"adequate", "adequate", "adequate"}},
        {20, 0, 0, {"adequate", "adequate", "adequate"}},
        {110, 0, 0, {"adequate", "adequate", "adequate"}},
        {70, 2, 0, {"adequate", "adequate", "too stable"}},
        {70, 4, 0, {"adequate", "brim pressure", "too stable"}},
        {70, -2, 0, {"adequate", "adequate", "flexion"}},
        {70, 0, 4, {"lateral", "adequate", "adequate"}},
        {70, 0, -6, {"medial", "adequate", "adequate"}},
    };
    for (const Case& c : cases) {
        forEachVariant(AmputationLevel::transfemoral, c.weight, c.sagittal, c.coronal,
                       [&](const Stance& st, Side side, const std::string& where) {
                           const TransFemoralReading r = readTransFemoral(st, side);
                           EXPECT_EQ(r.ml, c.expected.ml) << where;
                           EXPECT_EQ(r.ap, c.expected.ap) << where;
                           EXPECT_EQ(r.knee, c.expected.knee) << where;
                       });
    }
}

} // namespace
