#pragma once
// A synthetic client on a prosthesis with the sensor unit: the loads and the
// gyroscope rate of someone whose foot hangs, who stands, or who walks, one
// sample at a time at the sensor unit's sample rate.
//
// The walk is made so that step detection finds it, and so that the alignment
// models read its moments the way a lean of the prosthesis would read:
//
// Stance (stanceSamples() samples, the stance time rounded to whole samples):
//   - axial force: a double hump, about the body weight at about 30 % and 70 %
//     of stance and three quarters of it in between; never below
//     kContactLoadKg during stance, so that every stance sample is loaded
//     (above 1.5 kg) and the detected stance holds exactly stanceSamples();
//   - anterior-posterior moment, transtibial: the usual heel-to-toe curve,
//     0.2 Nm per kg of body weight below zero at about 18 % of stance, back to
//     zero at 37 %, 0.9 Nm per kg above at 75 %, and back to zero at toe-off;
//   - anterior-posterior moment, transfemoral: a knee-stabilising 10 Nm through
//     early stance, a rise to 0.35 Nm per kg at about 57 %, back to zero by
//     85 % of stance;
//   - medial-lateral moment: one sign through stance, kNeutralCoronalNm at the
//     humps of the axial force, on the side the alignment models read as
//     neither medial nor lateral.
// Swing (swingSamples() samples) and a hanging foot: the axial force is
// kHangingLoadKg, a little below zero (the foot's weight pulls on the pylon),
// and the moments are 0. The application's automatic zero makes an unloaded
// foot read -2.0 kg, so it leaves this client's readings where they are.
// Standing: a steady share of the body weight with a slight sway.
//
// Alignment: a lean moves the load line away from the sensor by a lever arm,
// so a moment of axial force x g x lever is added wherever the foot carries
// load (standing and stance). A positive sagittal lean raises the
// anterior-posterior moment: the transtibial model reads it as a foot set too
// anterior and plantarflexed, the transfemoral model as a knee too stable and,
// further, as pressure on the anterior brim; a negative lean as a foot too
// posterior and dorsiflexed, or as a knee that needs stance control. A
// positive coronal lean raises the side-signed medial-lateral moment: both
// models read it as a foot set too lateral; a negative lean as too medial.
// With no lean the models read a body weight of about 30 to 120 kg
// (transtibial) or 20 to 110 kg (transfemoral) as adequately aligned. The
// transtibial model moves past its thresholds at about 1 to 2 cm of lean, the
// transfemoral one needs a few centimetres in the coronal plane.
//
// Gyroscope: the rate about the long axis of the prosthesis. While walking,
// the pyramid turns to pyramidTurnDeg (relative to the heading at the start)
// at every mid-stance, and swings rotationSwingDeg either way around that over
// the gait cycle; standing or hanging, it holds still. The rates are chosen so
// that integrating them gives back the heading exactly at sample boundaries.

#include <cstdint>
#include <optional>

#include "synth/Types.h"

namespace synth {

// The axial force of an unloaded foot, kg.
constexpr double kHangingLoadKg = -2.0;
// The least axial force of a stance sample, kg: the first and the last instant
// of contact already carry this much.
constexpr double kContactLoadKg = 3.0;
// The size of the neutral medial-lateral moment at the humps of stance, Nm.
constexpr double kNeutralCoronalNm = 6.9;

enum class AmputationLevel { transtibial = 0, transfemoral = 1 };

// How far the moments lean, as the lever arm by which the load line moves
// away from the sensor, in centimetres. 1 cm at 70 kg of load is about 6.9 Nm.
struct Alignment {
    double sagittalCm = 0; // positive: the load line moves anteriorly
    double coronalCm = 0; // positive: the side-signed medial-lateral moment rises
};

struct Gait {
    // Step detection wants a stance peak of at least 10 kg, so a walk of less
    // than about 10 kg makes no step.
    double bodyWeightKg = 70;
    // Seconds of stance, as the cadence setting means it: detection accepts a
    // stance of 0.6 to 1.2 times the setting.
    double stanceSeconds = 0.9;
    double swingSeconds = 0.6;
    double sampleSeconds = 0.01;
    Side side = Side::right;
    AmputationLevel level = AmputationLevel::transtibial;
    Alignment alignment;
    double standingShare = 0.5;     // of the body weight, while standing
    double pyramidTurnDeg = 0;      // heading of the pyramid at mid-stance
    double rotationSwingDeg = 5;    // how far the heading swings around it
};

// The gait with every value brought into a usable range: a sample time of
// 1 ms to 1 s (10 ms when it is not a positive number), stance and swing of up
// to 10 s (at least one sample), body weight 0 to 300 kg, leans within
// +-50 cm, standing share 0 to 2, turn within +-180 and swing 0 to 90 degrees,
// anything not a number at its default, and an unknown side or level at the
// default's.
Gait normalized(const Gait& gait);

// What the client has been asked to do.
enum class Activity { lifted, standing, walking };
// What the foot does in a sample.
enum class Phase { hanging, standing, swing, stance };

class Client {
public:
    // A new client has the foot off the ground. Streams should start so: the
    // application zeroes the sensor on its first frames, taking whatever load
    // is on it then as "unloaded".
    explicit Client(const Gait& gait = Gait{});

    // The foot comes off the ground at once (from standing), or at the end of
    // the swing under way (while walking).
    void lift();
    // The foot comes down and stands at once (from hanging), or at the end of
    // the swing under way (while walking).
    void stand();
    // Walking starts at once with a swing, so every stance is whole. A walk
    // that started from standing ends that standing as the foot lifts.
    void walk();

    Activity activity() const { return asked_; }
    // The phase of the sample next() returned last (hanging before the first).
    Phase phase() const { return phase_; }

    // A new gait. While walking it takes effect at the start of the next swing
    // or stance, so no stance or swing is cut; otherwise at once.
    void setGait(const Gait& gait);
    // The gait in force, normalized.
    const Gait& gait() const { return gait_; }

    int64_t stanceSamples() const;
    int64_t swingSamples() const;
    double sampleSeconds() const { return gait_.sampleSeconds; }

    // The next sample.
    Loads next();

    int64_t samples() const { return samples_; }   // produced so far
    int64_t stances() const { return stances_; }   // stances begun so far
    double headingDeg() const { return heading_; } // after the last sample

    // The loads of stance at fraction p (0 to 1) of its length, before the
    // gyroscope: the curves the walk is made of.
    static Loads stanceLoads(const Gait& gait, double p);

private:
    void startSegment(Phase phase);
    void beginWalk();
    double walkingHeadingAfter(int64_t cyclePosition) const;

    Gait gait_;
    std::optional<Gait> pending_;
    Activity asked_ = Activity::lifted;
    Phase phase_ = Phase::hanging;
    int64_t index_ = 0;  // samples of the current phase produced so far
    int64_t length_ = 0; // samples of the current stance or swing
    int64_t samples_ = 0;
    int64_t stances_ = 0;
    double heading_ = 0;
    double walkStartHeading_ = 0;
    int64_t walkSamples_ = 0;
};

} // namespace synth
