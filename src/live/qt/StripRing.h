#pragma once
// The picture of a scrolling strip, kept so that scrolling moves no pixels.
//
// The picture lies in an image of the strip's size as in a ring: the strip's
// first column (across) or row (down) sits at the image's `origin`, and the
// strip runs on from there to the image's far edge and on from the image's
// near edge. Scrolling the picture away from the entry edge (to the right
// across, downwards down) moves the origin back by that many pixels and
// clears the band that wraps round to the entry edge, instead of moving
// every pixel of the picture. The image is shown in two parts.
//
// A drawing is made in the strip's own coordinates, shifted to where its
// bounds lie in the image, and clipped only at the strip's own ends, as a
// plain image clips at its edges: the ring never cuts a drawing at its seam
// (where the image's far edge meets its near edge), since a line cut there
// is not always laid on the same pixels as a whole one. A drawing that would
// cross the seam first has the ring turned, once in a while, so that the
// seam lies just past it. The ring keeps the bounds of what was drawn, so
// that scrolling clears, and a paint covers, only where the trace lies.
//
// What it shows is at every moment, pixel for pixel, the picture a plain
// image shows that is moved pixel by pixel and drawn on the same way.

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <vector>

#include "drawing/DrawList.h"

class QPainter;

class StripRing {
public:
    // Across: the picture moves right, the entry edge is the left one.
    // Down: the picture moves down, the entry edge is the top one.
    enum class Axis { across, down };

    // An empty picture of `size` in the colour `background`; none for an empty size.
    void reset(QSize size, Axis axis, QRgb background);
    bool isNull() const { return image_.isNull(); }
    QSize size() const { return image_.size(); }

    // Turns the picture to scroll along `axis` from now on; what it shows stays.
    void setAxis(Axis axis);
    Axis axis() const { return axis_; }

    // Moves the picture `pixels` away from the entry edge: what passes the
    // far edge is gone, and the band it leaves at the entry edge is background.
    void scroll(int pixels);
    // Draws `list` on the picture in the strip's coordinates, clipped to the
    // strip. The list draws nothing outside `bounds`.
    void draw(const Drawing::DrawList& list, const QRectF& bounds);
    // A rectangle of the strip that holds every pixel drawn on the picture
    // and not yet scrolled out; empty while the picture is all background.
    QRect drawnBounds() const;
    // Shows the picture with its top left at the painter's origin.
    void show(QPainter& p) const;
    // The picture as the strip shows it.
    QImage picture() const;

    // Where the strip's first column (across) or row (down) lies in the image.
    int origin() const { return origin_; }

private:
    // The strip's length along the axis: its width across, its height down.
    int length() const;
    // Clears `count` columns or rows of the image from `from` on (no wrap),
    // as far across as `drawn` reaches.
    void clear(int from, int count, const QRect& drawn);
    // Lays the picture in the image anew from `origin`.
    void turnTo(int origin);

    QImage image_;
    Axis axis_ = Axis::across;
    QRgb background_ = 0xFFFFFFFF;
    int origin_ = 0;
    // The bounds of the drawings still in the picture, in the strip's
    // coordinates, moving with it.
    std::vector<QRectF> drawn_;
};
