#pragma once
// The stance symmetry graph of a trial window's Walking tab: how the
// prosthetic limb's step cycle divides between stance and swing, as a red
// stance bar and a blue swing bar on a percentage scale, each crossed by a
// green target band (55 % to 65 % for stance, 35 % to 45 % for swing) drawn
// over it, with its value written on it. A bar that reaches past its band is
// coloured up to the band, green across it and coloured again above it; a bar
// that ends inside its band shows green there, and its value tells the share.
// The scale lines run over the bars. The printed report draws the same graph
// on a picture of its own.
//
// The values are the trial's mean shares, element 0 of the record's
// symmetry arrays. Everything scales with the surface except the 20-pixel
// margin above 100 %, the texts' offsets and their 12-pixel size.

#include "drawing/DrawList.h"
#include "shell/GlobalsEnums.h"

class cData;

namespace Graphs {

struct SymmetryColours {
    static constexpr Drawing::Rgb background = 0xFFFFFF;
    static constexpr Drawing::Rgb stance = 0xFF0000;
    static constexpr Drawing::Rgb swing = 0x0000FF;
    static constexpr Drawing::Rgb band = 0x99CC99;
    static constexpr Drawing::Rgb value = 0xFFFFFF;
    static constexpr Drawing::Rgb scale = 0x000000;
};

// Where the parts of a W x H graph go: three columns `third` wide, the left
// one for the scale labels; 100 % at y = 20 and 0 % on the bottom edge.
struct SymmetryLayout {
    int third = 0, twoThirds = 0;
    int plotHeight = 0;   // H - 20
    double R = 0;         // pixels per percent
    int bandHeight = 0;   // 10 %
    int stanceBandTop = 0, swingBandTop = 0;
    int stanceX = 0, swingX = 0; // the bars' columns: stance in the middle for a left amputation
};
SymmetryLayout symmetryLayout(int W, int H, Globals::amputationside side);

// The whole graph over a W x H surface: white, framed, the stance and swing
// bars with their bands and values, the 75 %, 50 % and 25 % lines with their
// labels, and the headings "Stance" and "Swing". A share that is not a number
// has no bar and no value.
Drawing::DrawList symmetryDrawing(const cData& rec, int W, int H);

} // namespace Graphs
