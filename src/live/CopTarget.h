#pragma once
// The live centre-of-pressure target of the standing page: a square target
// with eight spokes and two rings over the prosthetic foot seen from above,
// the point of the last standing snapshot, and the points of the current
// frame (samples 1 to 8, and 9, the newest, in red).
//
// A point lies left of the centre for a medial-lateral moment above the
// lateral bias and above the centre for an anterior-posterior moment above
// the anterior bias; a moment of MAXAPmax above the bias reaches the edge of
// the square. The side and the pyramid's orientation change no sign.

#include <array>
#include <optional>
#include <span>

#include "live/LiveGeometry.h"
#include "shell/GlobalsEnums.h"

namespace Live {

struct CopColours {
    static constexpr Drawing::Rgb background = 0xFFFFFF;
    static constexpr Drawing::Rgb target = 0x0000FF;
    static constexpr Drawing::Rgb standing = 0x996633;
    static constexpr Drawing::Rgb newest = 0xFF0000;
    static constexpr Drawing::Rgb samples = Drawing::kDarkBevel; // and the frame
};

// The names of the feet pictures the target stands on.
inline constexpr const char* kLeftFoot = "TopLtFoot";
inline constexpr const char* kRightFoot = "TopRtFoot";

struct CopTarget {
    int d = 0;        // side of the square
    int x0 = 0, y0 = 0;
    double r = 0;     // half the side
    double cx = 0, cy = 0;
    std::array<Line, 8> spokes{}; // from the centre to the edge, every 45 degrees
    Drawing::Rect outerRing;
    Drawing::Rect innerRing;
};

// The target in a W x H control: the largest square, centred across a wide
// control and standing at the top of a tall one.
CopTarget copTarget(int W, int H);

// The 20 x 20 ring of the point (lr, ap), in Nm, with the biases taken off.
// Nothing when MAXAPmax is not a positive number (no scale) or a moment is
// not a number.
std::optional<Drawing::Rect> copPoint(const CopTarget& t, double lr, double ap, double MAXAPmax, double latBias,
                             double antBias);

// Where the foot picture goes: the left foot's proportions at 80 % of the
// control's height, centred across the control at its top edge. Nothing when
// the left foot picture has no size (it could not be read).
std::optional<Drawing::Rect> copFoot(int W, int H, int leftFootWidth, int leftFootHeight);

// What the target shows.
struct CopInput {
    int W = 0, H = 0;
    Globals::amputationside side = Globals::amputationside::left;
    std::span<const double> lr, ap; // Nm, samples 0 to 9 of the current frame
    double LRstanding = 0, APstanding = 0, AXstanding = 0; // the last snapshot; AXstanding 0 while none
    double MAXAPmax = 0;
    double latBias = 0, antBias = 0;
    // The size of the left foot's picture, which sizes either foot; 0 while it
    // cannot be had (no foot is drawn then).
    int leftFootWidth = 0, leftFootHeight = 0;
};

// The rounded white square with the foot of the prosthesis's side under the
// target, the snapshot's point (6 pixels wide, brown), the points of samples
// 1 to 8 (5 wide, grey), the newest point (red) and a frame 5 pixels wide,
// all smoothed. It paints only its square.
Drawing::DrawList copDrawing(const CopInput& in);

} // namespace Live
