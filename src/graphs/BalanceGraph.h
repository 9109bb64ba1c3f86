#pragma once
// The standing balance graph of a trial window's Standing tab: where the load
// of the trial's standing snapshot falls relative to the target. A square
// target (the prosthetic foot seen from above, eight spokes and two rings)
// with a red marker at the snapshot's anterior-posterior and medial-lateral
// moments, less the anterior and lateral bias preferences. The records export
// draws it on a picture of 1000 x 1000 pixels.
//
// The target is the live view's (live/CopTarget.h): the same square, spokes,
// rings and foot, and a point placed by the same rule, a moment of MAXAPmax
// above the bias reaching the rim on either axis. Only the drawing differs: a
// one-pixel frame, and one marker drawn with an 8-pixel pen.

#include "drawing/DrawList.h"
#include "graphs/GraphSettings.h"

class cData;

namespace Graphs {

struct BalanceColours {
    static constexpr Drawing::Rgb background = 0xFFFFFF;
    static constexpr Drawing::Rgb target = 0x0000FF;
    static constexpr Drawing::Rgb marker = 0xFF0000;
};

// The picture the records export files, in pixels (square).
inline constexpr int kBalanceExportSize = 1000;

// The graph over a W x H surface: the largest square, centred across a wide
// surface and at the top of a tall one, white with rounded corners; the foot
// of the amputation's side (none for another side) sized from the left foot's
// picture of leftFootWidth x leftFootHeight pixels (none while 0) to 0.8 of
// the square's side; the bevel-grey outline; the blue spokes and rings; and
// the marker, unless the record holds no standing snapshot, MAXAPmax is not a
// positive number or a moment or bias is not a number. Nothing is drawn
// outside the surface.
Drawing::DrawList balanceDrawing(const cData& rec, const GraphSettings& settings, int W, int H, int leftFootWidth,
                                 int leftFootHeight);

} // namespace Graphs
