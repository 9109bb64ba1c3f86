#pragma once
// The body-weight measurement: while the client walks gently in place on the
// prosthesis, the peak axial force of the most recently completed stance is
// shown as the weight, in the units of the preference. The window ticks every
// 200 ms and shows what tick() answers; Done stores accepted() as the live
// record's body weight.
//
// No weight shows before the first reading (only the steps counted so far),
// and Done is offered only once a reading has been shown, and only for a
// reading that is a body weight the record keeps (10 kg and more): a lighter
// weight would silently become the record's default at the next reset.

#include <optional>
#include <string>
#include <string_view>

#include "shell/GlobalsEnums.h"

class cData;

namespace Setup {

class WeightMeasurement {
public:
    // The unit label set when the window is built: "kg" or "lb"; nothing for
    // other units (the label keeps its "lb").
    static std::optional<std::string> unitLabel(Globals::myunits units);

    struct Tick {
        // The stance-count text: "Usable Steps 3", and " (Not Zeroed)" from a
        // recording not zeroed.
        std::string progress;
        // The reading's new text; nothing leaves it as it is (fewer than two
        // complete stances, a units preference that converts nothing).
        std::optional<std::string> reading;
    };

    // One tick over the live record; the units are read afresh each time.
    Tick tick(const cData& live, Globals::myunits units, std::string_view decimalPoint);

    bool doneEnabled() const;
    // The body weight Done stores, kg: the whole number shown, converted back
    // from the units it was shown in; nothing before the first reading.
    std::optional<double> accepted() const;

private:
    struct Reading {
        std::string text;
        Globals::myunits units;
    };
    std::optional<Reading> reading_;
};

} // namespace Setup
