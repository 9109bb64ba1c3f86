#pragma once
// The axial force graph of a trial window's Standing tab: how the standing
// snapshot shared the body weight between the prosthesis and the opposite
// leg, as two bars on a weight axis from 0 at the bottom edge to 1.25 times
// the body weight at the top edge, with grid lines, tick labels in the
// display units or in percent of body weight, and the side names.
//
// The records export draws the graph's other view, its weight picture: no
// bars, but a green band across both bar columns from 45 % to 55 % of the
// body weight, a marker at the peak axial force of steps 2, 3 and 4, and the
// axes with the localized side names.
//
// Each drawing takes its columns and its scale from the surface it is given,
// so the screen, a picture and a page never share them. A body weight that is
// not a positive number gives no scale: the frame, the grid and the names are
// drawn, without bars, tick labels, band or markers. A record without a
// standing snapshot (graphs/StandingSnapshot.h) gives the screen view no
// bars; the export view draws no standing figure and keeps its markers.

#include <optional>
#include <string>

#include "drawing/DrawList.h"
#include "graphs/GraphSettings.h"

class cData;

namespace Graphs {

struct AxialColours {
    static constexpr Drawing::Rgb background = 0xFFFFFF;
    static constexpr Drawing::Rgb prosthesis = 0x0000FF; // its bar and its name
    static constexpr Drawing::Rgb opposite = 0x7F007F;   // the opposite leg's bar and name
    static constexpr Drawing::Rgb grid = 0xB8B8B8;
    static constexpr Drawing::Rgb tick = 0x000000;
    static constexpr Drawing::Rgb band = 0x99CC99;
};

// The pictures the records export files, in pixels.
inline constexpr int kAxialExportWidth = 400;
inline constexpr int kAxialExportHeight = 1000;

// The columns and the scale of a W x H surface: tick labels in [0, w1), the
// bar columns from w1 and from w2, each w1 wide.
struct AxialScale {
    int w1 = 0, w2 = 0, w3 = 0;
    double scalemax = 0; // kg at the top edge: 1.25 times the body weight
    double scale = 0;    // pixels per kg; 0 when the body weight gives none
    bool usable() const { return scale > 0; }
};
AxialScale axialScale(int W, int H, double bodywt);

// Grid line i lies at y = (H * i) div 5.
inline int axialGridY(int H, int i) { return (H * i) / 5; }

// The tick label of grid line i: with `displaymode` 0 the weight on that line
// in kg (metric) or lb (imperial), nothing for another units setting; with any
// other mode the line's share of body weight ("100%" on line 1). Nothing
// without a scale.
std::optional<std::string> axialTick(const AxialScale& s, int i, int displaymode, Globals::myunits units);

// The bar of `kg` in the column at x, from the level of its value down to the
// bottom edge of a surface H high, held at the top edge; nothing for a value
// that does not reach above the bottom edge or is not a number.
std::optional<Drawing::Rect> axialBar(const AxialScale& s, int H, int x, double kg);

// The colour of the export view's marker of step `index`.
Drawing::Rgb axialMarkerColour(int index);

// The graph on the Standing tab over a W x H surface: white, a rounded frame,
// the prosthesis bar at the standing axial force and the opposite bar at the
// rest of the body weight (the prosthesis on the amputation's side: left
// column for a left amputation), grid lines 1 to 4 with their tick labels, and
// "Pro" and "Opp" over the bars; a bar that would reach into them stops under
// them. `displaymode` is the weight pop-up's row.
Drawing::DrawList axialGraphDrawing(const cData& rec, int displaymode, const GraphSettings& settings, int W, int H);

// The weight picture of the records export over a W x H surface: the band,
// the markers of steps 2 to 4 (once the trial has a complete step), grid
// lines 0 to 3 with their tick labels and the localized side names.
Drawing::DrawList axialExportDrawing(const cData& rec, int displaymode, const GraphSettings& settings, int W, int H);

} // namespace Graphs
