#pragma once
// The pyramid angle measurement: the angle between the sensor unit and the
// client's line of progression, taken from the gyroscope at mid-stance while
// the client walks. The dialog ticks every 200 ms and shows what tick()
// answers; Done stores accepted() as the live record's angle correction.
//
//   Tracking  fewer than four complete steps: the live gyroscope angle (no
//             orientation sign) and the count of complete steps.
//   Complete  the first tick that finds four or more: the mean of the
//             mid-stance angles of the two steps before the last complete one,
//             signed by the orientation (Downness). The dialog then stops its
//             timer and the gyroscope tracking, switches the laser off and
//             plays the chimes. Nothing changes after it.
//   Refused   those two steps hold no usable mid-stance angle: nothing can be
//             accepted; the dialog says so and the user cancels.
//
// Done is offered only once the measurement is complete: an early Done would
// wipe the stored correction with 0, or store the live angle without its
// orientation sign.

#include <optional>
#include <string>
#include <string_view>

#include "shell/GlobalsEnums.h"

class cData;

namespace Setup {

// The mid-stance angle of step k (1 to 6) of a record, in degrees: the
// gyroscope angle at sample trunc(stance samples / 2), but never before the
// first stance sample. Nothing when the step is outside the record, has no
// stance samples, or the angle is not a finite number.
std::optional<double> midStanceAngle(const cData& rec, int64_t step);

// The mean of two angles in degrees, taken the short way round: 179 and -179
// give 180, not 0. The answer lies in (-180, 180].
double meanAngle(double a, double b);

// The measurement's text before the first tick: "+0.0", with no degree sign;
// every tick shows the angle as the windows show angles (SensorAngle::text).
std::string initialMeasurementText(std::string_view decimalPoint);

class AngleMeasurement {
public:
    enum class State { tracking, complete, refused };

    struct Tick {
        State state = State::tracking;
        // The angle field's new text; nothing leaves it as it is.
        std::optional<std::string> angleText;
        // The step count label's new text (only while tracking).
        std::optional<std::string> countText;
        // The picture's angle, degrees; it turns as SensorAngle::turn says.
        double pictureAngle = 0;
        // True on the one tick that ends the measurement (complete or
        // refused): the dialog stops its timer and the gyroscope tracking; on
        // completion it also switches the laser off and plays the chimes.
        bool ended = false;
        // When refused: what the dialog tells the user (StepsNotMeasuredStr).
        std::optional<std::string> message;
    };

    // One tick over the live record, as the stream has left it.
    Tick tick(const cData& live, std::string_view decimalPoint);

    State state() const { return state_; }
    bool doneEnabled() const { return state_ == State::complete; }
    // The angle correction Done stores, in degrees: the angle as shown, to one
    // decimal; nothing unless the measurement is complete.
    std::optional<double> accepted() const;
    // The angle the picture turns by now, degrees.
    double pictureAngle() const { return newangle_; }

private:
    State state_ = State::tracking;
    double tempangle_ = 0;
    double newangle_ = 0;
};

} // namespace Setup
