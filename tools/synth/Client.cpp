#include "synth/Client.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kGravity = 9.80665; // newtons per kilogram

// Standing sways the load by this share of itself, over this many seconds.
constexpr double kSwayShare = 0.03;
constexpr double kSwaySeconds = 4.0;

// The transtibial heel-to-toe curve, per kilogram of body weight.
constexpr double kHeelTroughNmPerKg = 0.2;
constexpr double kToePeakNmPerKg = 0.9;
constexpr double kZeroCrossing = 0.37; // fraction of stance
constexpr double kToePeakAt = 0.75;

// The transfemoral curve.
constexpr double kKneeStabilityNm = 10.0;
constexpr double kKneeReleaseFrom = 0.55, kKneeReleaseTo = 0.8;
constexpr double kTfPeakNmPerKg = 0.35;
constexpr double kTfRiseFrom = 0.3, kTfRiseTo = 0.85;

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// The shape of the axial force over stance, 0 at contact and toe-off, a hump
// of about 1 at 30 % and 70 %, 0.75 at mid-stance.
double axialShape(double p)
{
    const double envelope = std::sqrt(std::max(0.0, std::sin(kPi * p)));
    return envelope * (0.95 - 0.2 * std::cos(4 * kPi * p));
}

double smoothStep(double from, double to, double p)
{
    if (p <= from)
        return 0;
    if (p >= to)
        return 1;
    const double u = (p - from) / (to - from);
    return u * u * (3 - 2 * u);
}

// Anterior-posterior moment of a transtibial limb per kilogram of body weight.
double heelToToe(double p)
{
    if (p < kZeroCrossing)
        return -kHeelTroughNmPerKg * std::sin(kPi * p / kZeroCrossing);
    // The toe lever builds up slowly and lets go quickly: warp the late part so
    // that its peak comes at kToePeakAt.
    const double warp = std::log(0.5) / std::log((kToePeakAt - kZeroCrossing) / (1 - kZeroCrossing));
    const double q = (p - kZeroCrossing) / (1 - kZeroCrossing);
    return kToePeakNmPerKg * std::sin(kPi * std::pow(q, warp));
}

// Anterior-posterior moment of a transfemoral limb, Nm.
double kneeCurve(double bodyWeightKg, double p)
{
    const double early = kKneeStabilityNm * (1 - smoothStep(kKneeReleaseFrom, kKneeReleaseTo, p));
    double late = 0;
    if (p > kTfRiseFrom && p < kTfRiseTo) {
        const double s = std::sin(kPi * (p - kTfRiseFrom) / (kTfRiseTo - kTfRiseFrom));
        late = kTfPeakNmPerKg * bodyWeightKg * s * s;
    }
    return early + late;
}

double rightness(Side side) { return side == Side::left ? -1.0 : 1.0; }

int64_t samplesOf(double seconds, double sampleSeconds)
{
    return std::max<int64_t>(1, std::llround(seconds / sampleSeconds));
}

// The moments a lean adds under an axial load: force x g x lever.
Loads leaning(const Gait& g, double axialKg)
{
    const double newtonsPerCm = axialKg * kGravity / 100.0;
    Loads l;
    l.axialKg = axialKg;
    l.apNm = newtonsPerCm * g.alignment.sagittalCm;
    l.lrNm = rightness(g.side) * newtonsPerCm * g.alignment.coronalCm;
    return l;
}

} // namespace

Gait normalized(const Gait& in)
{
    const Gait d;
    Gait g = in;
    g.sampleSeconds = std::isfinite(in.sampleSeconds) && in.sampleSeconds > 0
                          ? std::clamp(in.sampleSeconds, 0.001, 1.0)
                          : d.sampleSeconds;
    g.stanceSeconds = std::clamp(finiteOr(in.stanceSeconds, d.stanceSeconds), 0.0, 10.0);
    g.swingSeconds = std::clamp(finiteOr(in.swingSeconds, d.swingSeconds), 0.0, 10.0);
    g.bodyWeightKg = std::clamp(finiteOr(in.bodyWeightKg, d.bodyWeightKg), 0.0, 300.0);
    g.alignment.sagittalCm = std::clamp(finiteOr(in.alignment.sagittalCm, 0.0), -50.0, 50.0);
    g.alignment.coronalCm = std::clamp(finiteOr(in.alignment.coronalCm, 0.0), -50.0, 50.0);
    g.standingShare = std::clamp(finiteOr(in.standingShare, d.standingShare), 0.0, 2.0);
    g.pyramidTurnDeg = std::clamp(finiteOr(in.pyramidTurnDeg, 0.0), -180.0, 180.0);
    g.rotationSwingDeg = std::clamp(finiteOr(in.rotationSwingDeg, d.rotationSwingDeg), 0.0, 90.0);
    if (g.side != Side::left && g.side != Side::right)
        g.side = d.side;
    if (g.level != AmputationLevel::transtibial && g.level != AmputationLevel::transfemoral)
        g.level = d.level;
    return g;
}

Loads Client::stanceLoads(const Gait& gait, double p)
{
    const Gait g = normalized(gait);
    const double pc = std::clamp(finiteOr(p, 0.5), 0.0, 1.0);
    const double w = g.bodyWeightKg;
    Loads l = leaning(g, std::max(w * axialShape(pc), kContactLoadKg));
    l.apNm += g.level == AmputationLevel::transfemoral ? kneeCurve(w, pc) : w * heelToToe(pc);
    l.lrNm += rightness(g.side) * -kNeutralCoronalNm * axialShape(pc);
    return l;
}

Client::Client(const Gait& gait) : gait_(normalized(gait)) {}

void Client::lift() { asked_ = Activity::lifted; }
void Client::stand() { asked_ = Activity::standing; }
void Client::walk() { asked_ = Activity::walking; }

void Client::setGait(const Gait& gait)
{
    if (phase_ == Phase::swing || phase_ == Phase::stance)
        pending_ = normalized(gait);
    else
        gait_ = normalized(gait);
}

int64_t Client::stanceSamples() const { return samplesOf(gait_.stanceSeconds, gait_.sampleSeconds); }
int64_t Client::swingSamples() const { return samplesOf(gait_.swingSeconds, gait_.sampleSeconds); }

void Client::startSegment(Phase phase)
{
    if (pending_) {
        gait_ = *pending_;
        pending_.reset();
    }
    phase_ = phase;
    index_ = 0;
    length_ = phase == Phase::stance ? stanceSamples() : phase == Phase::swing ? swingSamples() : 0;
    if (phase == Phase::stance)
        ++stances_;
}

void Client::beginWalk()
{
    walkStartHeading_ = heading_;
    walkSamples_ = 0;
    startSegment(Phase::swing);
}

// The heading at a position of the gait cycle (0 at the start of swing): the
// turn at mid-stance, and a sine of the cycle around it. During the first
// swing of a walk the heading moves there from where it stood.
double Client::walkingHeadingAfter(int64_t cyclePosition) const
{
    const double swing = static_cast<double>(swingSamples());
    const double cycle = swing + static_cast<double>(stanceSamples());
    const double midStance = swing + static_cast<double>(stanceSamples()) / 2.0;
    const double target =
        gait_.pyramidTurnDeg +
        gait_.rotationSwingDeg * std::sin(2 * kPi * (static_cast<double>(cyclePosition) - midStance) / cycle);
    const double ramp = std::min(1.0, static_cast<double>(walkSamples_ + 1) / swing);
    return walkStartHeading_ + ramp * (target - walkStartHeading_);
}

Loads Client::next()
{
    switch (phase_) {
    case Phase::hanging:
        if (asked_ == Activity::standing)
            startSegment(Phase::standing);
        else if (asked_ == Activity::walking)
            beginWalk();
        break;
    case Phase::standing:
        if (asked_ == Activity::lifted)
            startSegment(Phase::hanging);
        else if (asked_ == Activity::walking)
            beginWalk();
        break;
    case Phase::swing:
        if (index_ >= length_) {
            if (asked_ == Activity::walking)
                startSegment(Phase::stance);
            else
                startSegment(asked_ == Activity::standing ? Phase::standing : Phase::hanging);
        }
        break;
    case Phase::stance:
        if (index_ >= length_)
            startSegment(Phase::swing);
        break;
    }

    const Gait& g = gait_;
    Loads l;
    switch (phase_) {
    case Phase::hanging:
    case Phase::swing:
        l.axialKg = kHangingLoadKg;
        break;
    case Phase::standing: {
        const double t = static_cast<double>(index_) * g.sampleSeconds;
        const double load = g.standingShare * g.bodyWeightKg * (1 + kSwayShare * std::sin(2 * kPi * t / kSwaySeconds));
        l = leaning(g, load);
        break;
    }
    case Phase::stance:
        // Each sample stands for the middle of its interval, so no stance
        // sample falls on the unloaded instants of contact and toe-off.
        l = stanceLoads(g, (static_cast<double>(index_) + 0.5) / static_cast<double>(length_));
        break;
    }

    // The rate that carries the heading from where it is to where it must be
    // at the end of this sample.
    double heading = heading_;
    if (phase_ == Phase::swing || phase_ == Phase::stance) {
        const int64_t position = (phase_ == Phase::swing ? 0 : swingSamples()) + index_;
        heading = walkingHeadingAfter(position + 1);
        ++walkSamples_;
    }
    l.gyroDegPerSec = (heading - heading_) / g.sampleSeconds;
    heading_ = heading;

    ++index_;
    ++samples_;
    return l;
}

} // namespace synth
