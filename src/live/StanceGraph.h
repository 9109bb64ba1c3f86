#pragma once
// The live stance graph of the walking page: how the body weight divides
// between the prosthesis (measured) and the opposite leg (body weight less
// the prosthesis load), as two bars on a scale of 0 to 100 % of body weight,
// with a green band from 45 % to 55 %.
//
// The bars show samples 1 to 9 of the current frame: the prosthesis bar the
// largest load among them, the opposite bar the body weight less the smallest
// (at most the body weight). Sample 0 is never drawn. A load above the body
// weight reaches above the 100 % level and is cut off at the top edge.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "live/LiveGeometry.h"
#include "shell/GlobalsEnums.h"

namespace Live {

struct StanceGraphColours {
    static constexpr Drawing::Rgb background = 0xFFFFFF;
    static constexpr Drawing::Rgb band = 0x99CC99;
    static constexpr Drawing::Rgb prosthesis = 0xFF0000;
    static constexpr Drawing::Rgb opposite = 0x0000FF;
    static constexpr Drawing::Rgb scale = 0x4D4D4D;
};

struct StanceGraphPicture {
    int c = 0;   // width of each bar and left edge of the left column
    int x2 = 0;  // left edge of the right column
    int xP = 0;  // the prosthesis column (its own side)
    int xC = 0;  // the opposite leg's column
    // Nothing while the body weight is not a positive number: the scale is
    // then unknown, and only the grid, the captions and the frame are drawn.
    std::optional<Drawing::Rect> band;
    std::optional<Drawing::Rect> prosthesisBar;
    std::optional<Drawing::Rect> oppositeBar;
    // The 75 %, 50 % and 25 % lines, each with its label.
    struct ScaleLine {
        Line line;
        TextItem label;
        bool operator==(const ScaleLine&) const = default;
    };
    std::array<ScaleLine, 3> lines{};
    TextItem prosthesisCaption; // "Prosth", red
    TextItem oppositeCaption;   // "Contra", blue
};

// The picture of a W x H canvas for the axial loads `ax` (kg, elements 0 to 9
// of the current frame; shorter spans read the missing samples as absent) of
// a client of `bodywt` kg whose prosthesis is on `side`. `decimalPoint` is the
// desktop's separator.
StanceGraphPicture stanceGraph(int W, int H, double bodywt, std::span<const double> ax, Globals::amputationside side,
                               std::string_view decimalPoint = ".");

// The whole canvas: the picture's band, bars, lines, labels and captions (12
// pixels, each on a plate of the background, so that a bar reaching past the
// top edge does not swallow it) in a one-pixel frame.
Drawing::DrawList stanceGraphDrawing(int W, int H, double bodywt, std::span<const double> ax,
                                     Globals::amputationside side, std::string_view decimalPoint = ".");

} // namespace Live
