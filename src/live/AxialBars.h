#pragma once
// The live axial-force bars of the standing page: the load on the prosthesis
// (the first sample of the current frame), the rest of the body weight on the
// opposite leg, a thin band at the load of the last standing snapshot, four
// scale lines with their labels and a caption over each bar. The top edge of
// the control stands for 125 % of the body weight; a bar or band that would
// reach into the captions stops under them (the readout says the load).
//
// The readout above the bars (`axfld`) shows the prosthesis load in kg, lb or
// as a share of body weight, by the row of the unit menu.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "live/LiveGeometry.h"
#include "shell/GlobalsEnums.h"

namespace Live {

struct AxialBarsColours {
    static constexpr Drawing::Rgb background = 0xFFFFFF;
    static constexpr Drawing::Rgb prosthesis = 0xFF0000;
    static constexpr Drawing::Rgb standing = 0x996633;
    static constexpr Drawing::Rgb opposite = 0x0000FF;
    static constexpr Drawing::Rgb scaleLine = 0xB8B8B8;
    static constexpr Drawing::Rgb text = 0x000000;
};

// The rows of the unit menu under the bars.
enum class WeightRow { weight = 0, percentBodyWeight = 1 };

struct AxialBarsPicture {
    int w0 = 0, w1 = 0, w2 = 0, w3 = 0; // w1 is also each bar's width
    double scalemax = 0; // kg at the top edge
    double scale = 0;    // pixels per kg
    // Nothing while the body weight is not a positive number (the scale is
    // then unknown): the lines, the captions and the frame are still drawn.
    std::optional<Drawing::Rect> prosthesisBar;
    std::optional<Drawing::Rect> standingBand;
    std::optional<Drawing::Rect> oppositeBar;
    struct ScaleLine {
        Line line;
        std::optional<TextItem> label; // none without a usable body weight or unit
        bool operator==(const ScaleLine&) const = default;
    };
    std::array<ScaleLine, 4> lines{};
    TextItem prosthesisCaption; // "Prosth", red
    TextItem oppositeCaption;   // "Contra", blue
};

struct AxialBarsInput {
    int W = 0, H = 0;
    double bodywt = 0;     // kg
    double load = 0;       // kg, element 0 of the current frame
    double AXstanding = 0; // kg, 0 while no snapshot was taken
    Globals::amputationside side = Globals::amputationside::left;
    WeightRow row = WeightRow::weight;
    Globals::myunits units = Globals::myunits::us;
};

AxialBarsPicture axialBars(const AxialBarsInput& in, std::string_view decimalPoint = ".");

// The whole control: the picture's bars, lines, labels (9 pixels) and
// captions, in a rounded frame 5 pixels wide lying inside the control.
Drawing::DrawList axialBarsDrawing(const AxialBarsInput& in, std::string_view decimalPoint = ".");

// The readout of the prosthesis load: "35.0 kg", "77 lb" or "50%"; a negative
// load reads 0. Nothing for a unit other than imperial or metric (the text
// stays as it was), and "" for a share of a body weight that is not a
// positive number.
std::optional<std::string> axialReadout(double load, double bodywt, WeightRow row, Globals::myunits units,
                                        std::string_view decimalPoint = ".");

} // namespace Live
