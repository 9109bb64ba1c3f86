/*
 * Turns a sensor unit's pyramid orientation and angle into the angle picture's draw list and into
 * signed degree text. picture() picks the resource, pictureName() hands its table name to
 * drawing(), and drawing() stacks a white fill, the turned picture, an optional frame and the top
 * mark in that order. text() and wholeDegrees() differ only in the mask they pass to masked(),
 * which does the formatting for both.
 */
#include "shell/SensorAngle.h"

#include <cmath>

#include "shell/GlobalsHelpers.h"
#include "shell/MaskFormat.h"

namespace SensorAngle {

using Globals::pyramidorientation;

namespace {

std::string masked(double degrees, std::string_view mask, std::string_view decimalPoint, bool degreeSign)
{
    // A non-finite angle answers "" before formatMask sees it, so neither text ever carries NaN or
    // infinity.
    if (!std::isfinite(degrees))
        return std::string();
    std::string t = Globals::formatMask(degrees, mask, decimalPoint);
    // The degree sign is appended after formatting, so it never passes through the mask.
    if (degreeSign)
        t += kDegreeSign;
    return t;
}

} // namespace

std::optional<Resources::PictureId> picture(pyramidorientation orientation)
{
    // The switch has no default: only up and down have pictures, and any other value falls through
    // to nullopt.
    switch (orientation) {
    case pyramidorientation::up:
        return Resources::PictureId::DVTOPSMALL;
    case pyramidorientation::down:
        return Resources::PictureId::DVBOTTOMSMALL;
    }
    return std::nullopt;
}

const char* pictureName(pyramidorientation orientation)
{
    // The table's names are the literals of its entries, so each ends in a nul.
    const auto id = picture(orientation);
    return id ? Resources::picture(*id).item.data() : nullptr;
}

double turn(pyramidorientation orientation, double radians)
{
    // A non-finite angle answers 0 before the multiplication, which would otherwise carry NaN or
    // infinity into the turn.
    if (!std::isfinite(radians))
        return 0;
    // Adding 0 turns a turn of -0 into the 0 it is.
    return static_cast<double>(Globals::Upness(orientation)) * radians + 0.0;
}

Drawing::DrawList drawing(int W, int H, pyramidorientation orientation, double rotation, int pictureWidth,
                          int pictureHeight, std::optional<Drawing::Rgb> frame)
{
    Drawing::DrawList g;
    g.add(Drawing::FillRect{0, 0, W, H, Drawing::kWhite});
    // The picture is skipped when the orientation has none or either size is 0 or less. The fill,
    // frame and mark are still drawn.
    if (const char* name = pictureName(orientation); name && pictureWidth > 0 && pictureHeight > 0) {
        const double degrees = Globals::RadToDeg(rotation);
        // The picture is centred on kCentre, not on W/2, H/2, with integer halves: a 33 x 31
        // picture starts at (24, 25). A non-finite turn in degrees draws it upright.
        g.add(Drawing::Picture{name, kCentre.x - pictureWidth / 2, kCentre.y - pictureHeight / 2, pictureWidth,
                               pictureHeight, 0, 0, false, std::isfinite(degrees) ? degrees : 0.0});
    }
    // The frame comes after the picture, so it lies over any part of a turned picture that reaches
    // the edge.
    if (frame)
        g.add(Drawing::FrameRect{0, 0, W, H, *frame});
    // The mark is added last, so nothing covers it: a vertical stroke at the top edge's middle,
    // from y 0 to 7.
    g.add(Drawing::nibLine(W / 2, 0, W / 2, 7, kMark));
    return g;
}

std::string text(double degrees, std::string_view decimalPoint, bool degreeSign)
{
    return masked(degrees, "+0.0", decimalPoint, degreeSign);
}

std::string wholeDegrees(double degrees, std::string_view decimalPoint)
{
    // The "+0" mask gives whole degrees, and wholeDegrees always appends the degree sign.
    return masked(degrees, "+0", decimalPoint, true);
}

} // namespace SensorAngle
