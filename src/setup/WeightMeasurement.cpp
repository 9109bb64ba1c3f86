#include "setup/WeightMeasurement.h"

#include <cmath>

#include "record/Zeroing.h"
#include "record/cData.h"
#include "setup/SetupForm.h"
#include "setup/SetupNumbers.h"
#include "shell/Numbers.h"
#include "texts/LocalizationStrings.h"

namespace Setup {

std::optional<std::string> WeightMeasurement::unitLabel(Globals::myunits units) { return weightUnit(units); }

WeightMeasurement::Tick WeightMeasurement::tick(const cData& live, Globals::myunits units, std::string_view decimalPoint)
{
    Tick t;
    const int64_t n = live.StanceComplete;
    t.progress = LocalizationStrings::usablestr() + " " + Globals::Str(n);
    // A weight measured from figures not zeroed says so.
    if (live.notZeroed)
        t.progress += std::string(" (") + Zeroing::kNotZeroed + ")";
    // The peak of stance n, the latest complete one (not the largest of them).
    if (n < 2 || n >= static_cast<int64_t>(live.AXmax.size()))
        return t;
    const double peak = live.AXmax[static_cast<std::size_t>(n)];
    if (!std::isfinite(peak))
        return t;
    if (const auto text = weightText(peak, units, decimalPoint)) {
        reading_ = Reading{*text, units};
        t.reading = *text;
    }
    return t;
}

std::optional<double> WeightMeasurement::accepted() const
{
    if (!reading_)
        return std::nullopt;
    // The reading is a whole number the window wrote itself.
    return weightStored(Globals::Val(reading_->text), reading_->units);
}

bool WeightMeasurement::doneEnabled() const
{
    const auto kg = accepted();
    return kg && std::isfinite(*kg) && *kg >= cData::kLightestBodyWeight && *kg <= limitsOf(Field::weight).highest;
}

} // namespace Setup
