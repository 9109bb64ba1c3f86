/*
 * Turns the live record into a pyramid angle. midStanceAngle picks the gyroscope sample halfway
 * through one step's stance, meanAngle averages two such angles across the ±180 wrap, and
 * AngleMeasurement::tick moves the state from tracking to complete or refused. Between ticks the
 * object keeps newangle_ for the picture and tempangle_ for the measured angle, and accepted reads
 * tempangle_ only once the state is complete.
 */
#include "setup/AngleMeasurement.h"

#include <algorithm>
#include <cmath>

#include "record/cData.h"
#include "shell/GlobalsHelpers.h"
#include "shell/MaskFormat.h"
#include "shell/Numbers.h"
#include "shell/SensorAngle.h"
#include "texts/LocalizationStrings.h"

namespace Setup {

std::optional<double> midStanceAngle(const cData& rec, int64_t step)
{
    // The step is checked before it indexes STANCEindex and GYROstepdata.
    if (step < 1 || step > cData::kLastStep)
        return std::nullopt;
    const auto s = static_cast<std::size_t>(step);
    const int64_t stance = rec.STANCEindex[s];
    // A stance of 0 samples has no middle, and a count past kLastColumn would pick a sample
    // outside the row.
    if (stance < 1 || stance > cData::kLastColumn)
        return std::nullopt;
    // Half the stance, taken toward zero: 40 and 41 samples both give sample 20.
    const int64_t middle = std::max<int64_t>(1, Globals::truncSaturate(static_cast<double>(stance) * 0.5));
    // With a stance of 1 sample, 0.5 truncates to 0 and the max lifts it to sample 1.
    const double degrees = Globals::RadToDeg(rec.GYROstepdata[s][static_cast<std::size_t>(middle)]);
    if (!std::isfinite(degrees))
        return std::nullopt;
    return degrees;
}

double meanAngle(double a, double b)
{
    // Bring the second angle within half a turn of the first; without a wrap
    // this is the plain mean.
    if (b - a > 180)
        b -= 360;
    else if (b - a < -180)
        b += 360;
    double m = 0.5 * (a + b);
    // Normalizing keeps the answer in (-180, 180]. For a = -170 and b = 170, b becomes -190 and m
    // is -180, which is turned into 180.
    if (m <= -180)
        m += 360;
    else if (m > 180)
        m -= 360;
    return m;
}

std::string initialMeasurementText(std::string_view decimalPoint) { return SensorAngle::text(0, decimalPoint, false); }

AngleMeasurement::Tick AngleMeasurement::tick(const cData& live, std::string_view decimalPoint)
{
    Tick t;
    t.state = state_;
    t.pictureAngle = newangle_;
    if (state_ != State::tracking)
        return t;

    tempangle_ = 0;
    const int64_t n = live.StanceComplete;
    // Up to three steps, the live angle shows unsigned, and a non-finite reading shows as 0.
    if (n <= 3) {
        const double degrees = Globals::RadToDeg(live.GYROval[0]);
        newangle_ = std::isfinite(degrees) ? degrees : 0;
        t.angleText = SensorAngle::text(newangle_, decimalPoint);
        t.countText = Globals::Str(n);
        t.pictureAngle = newangle_;
        return t;
    }

    // The two steps before the last complete one.
    const double d = static_cast<double>(Globals::Downness(live.Porientation));
    // With n = 4 these are steps 2 and 3.
    const auto a = midStanceAngle(live, n - 2);
    const auto b = midStanceAngle(live, n - 1);
    // Both branches below end the measurement.
    t.ended = true;
    // A d of 0 is refused just like a missing angle.
    if (!a || !b || d == 0) {
        state_ = State::refused;
        t.state = state_;
        t.message = LocalizationStrings::StepsNotMeasuredStr();
        return t;
    }
    tempangle_ = meanAngle(d * *a, d * *b);
    newangle_ = tempangle_;
    state_ = State::complete;
    t.state = state_;
    t.angleText = SensorAngle::text(tempangle_, decimalPoint);
    t.pictureAngle = newangle_;
    return t;
}

std::optional<double> AngleMeasurement::accepted() const
{
    // Rounding goes through the shown format: 12.34 becomes "+12.3" and is read back as 12.3.
    if (state_ != State::complete)
        return std::nullopt;
    // What the angle field shows, read back.
    return Globals::Val(Globals::USformat(tempangle_, "+0.0"));
}

} // namespace Setup
