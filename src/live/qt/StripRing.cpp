#include "live/qt/StripRing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "drawing/qt/Painter.h"

namespace {
// A strip's picture holds a few dozen frames' drawings.
constexpr std::size_t kDrawnKept = 256;
} // namespace

void StripRing::reset(QSize size, Axis axis, QRgb background)
{
    axis_ = axis;
    background_ = background;
    origin_ = 0;
    drawn_.clear();
    if (size.isEmpty()) {
        image_ = QImage();
        return;
    }
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(background_);
}

void StripRing::setAxis(Axis axis)
{
    if (axis == axis_)
        return;
    if (origin_ != 0)
        image_ = picture();
    origin_ = 0;
    axis_ = axis;
}

int StripRing::length() const { return axis_ == Axis::across ? image_.width() : image_.height(); }

void StripRing::clear(int from, int count, const QRect& drawn)
{
    if (count <= 0 || drawn.isEmpty())
        return;
    // Only what was drawn on needs clearing: the rest is background still.
    if (axis_ == Axis::across) {
        for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y)) + from;
            std::fill(row, row + count, background_);
        }
    } else {
        for (int y = from; y < from + count; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
            std::fill(row + drawn.left(), row + drawn.right() + 1, background_);
        }
    }
}

void StripRing::scroll(int pixels)
{
    const int n = length();
    if (pixels <= 0 || n <= 0)
        return;
    if (pixels >= n) {
        image_.fill(background_);
        origin_ = 0;
        drawn_.clear();
        return;
    }
    // Whatever passes the far edge was drawn within these bounds.
    const QRect drawn = drawnBounds();
    const QPointF moved = axis_ == Axis::across ? QPointF(pixels, 0) : QPointF(0, pixels);
    std::erase_if(drawn_, [&](QRectF& r) {
        r.translate(moved);
        return (axis_ == Axis::across ? r.left() : r.top()) >= n;
    });
    // The strip's first `pixels` columns (rows) now lie where its last ones did.
    origin_ = (origin_ - pixels + n) % n;
    const int first = std::min(pixels, n - origin_);
    clear(origin_, first, drawn);
    clear(0, pixels - first, drawn);
}

void StripRing::turnTo(int origin)
{
    if (origin == origin_)
        return;
    const QImage shown = picture();
    origin_ = origin;
    const int n = length();
    const int w = image_.width();
    const int h = image_.height();
    QPainter p(&image_);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (axis_ == Axis::across) {
        p.drawImage(QPoint(origin_, 0), shown, QRect(0, 0, n - origin_, h));
        if (origin_ > 0)
            p.drawImage(QPoint(0, 0), shown, QRect(n - origin_, 0, origin_, h));
    } else {
        p.drawImage(QPoint(0, origin_), shown, QRect(0, 0, w, n - origin_));
        if (origin_ > 0)
            p.drawImage(QPoint(0, 0), shown, QRect(0, n - origin_, w, origin_));
    }
}

QRect StripRing::drawnBounds() const
{
    QRectF all;
    for (const QRectF& r : drawn_)
        all |= r;
    if (all.isEmpty())
        return {};
    // Whole pixels around it, with a pixel to spare on every side.
    const QRect pixels(QPoint(static_cast<int>(std::floor(all.left())) - 2, static_cast<int>(std::floor(all.top())) - 2),
                       QPoint(static_cast<int>(std::ceil(all.right())) + 2, static_cast<int>(std::ceil(all.bottom())) + 2));
    return pixels & image_.rect();
}

void StripRing::draw(const Drawing::DrawList& list, const QRectF& bounds)
{
    if (image_.isNull())
        return;
    // Many drawings at one place (a strip that does not scroll) count as one.
    if (drawn_.size() >= kDrawnKept) {
        QRectF all;
        for (const QRectF& r : drawn_)
            all |= r;
        drawn_.assign(1, all);
    }
    drawn_.push_back(bounds.normalized());
    const bool across = axis_ == Axis::across;
    const double from = across ? bounds.left() : bounds.top();
    const double to = across ? bounds.right() : bounds.bottom();
    const int n = length();
    // The pixels the drawing may touch along the axis, with a pixel to spare
    // on either side.
    const double first = std::max(std::floor(from) - 2, 0.0);
    const double last = std::ceil(to) + 2;
    // The strip runs from the origin to the image's far edge (the seam), then
    // on from its near edge. A band across the seam turns the ring so that
    // the seam lies just past the band; a band as long as the strip lays the
    // picture in the image as it shows.
    const int seam = n - origin_;
    if (origin_ != 0 && first < seam && last >= seam)
        turnTo(last + 1 >= n ? 0 : n - static_cast<int>(last + 1));
    QPainter p(&image_);
    if (first < n - origin_) {
        // Clipped where the strip begins, as a plain image's edge clips it.
        if (axis_ == Axis::across) {
            p.setClipRect(QRect(origin_, 0, n - origin_, image_.height()));
            p.translate(origin_, 0);
        } else {
            p.setClipRect(QRect(0, origin_, image_.width(), n - origin_));
            p.translate(0, origin_);
        }
    } else {
        // Past the seam, up to the strip's end at the origin.
        if (axis_ == Axis::across) {
            p.setClipRect(QRect(0, 0, origin_, image_.height()));
            p.translate(origin_ - n, 0);
        } else {
            p.setClipRect(QRect(0, 0, image_.width(), origin_));
            p.translate(0, origin_ - n);
        }
    }
    Drawing::paint(p, list);
}

void StripRing::show(QPainter& p) const
{
    if (image_.isNull())
        return;
    const int n = length();
    const int w = image_.width();
    const int h = image_.height();
    if (axis_ == Axis::across) {
        p.drawImage(QPoint(0, 0), image_, QRect(origin_, 0, n - origin_, h));
        if (origin_ > 0)
            p.drawImage(QPoint(n - origin_, 0), image_, QRect(0, 0, origin_, h));
    } else {
        p.drawImage(QPoint(0, 0), image_, QRect(0, origin_, w, n - origin_));
        if (origin_ > 0)
            p.drawImage(QPoint(0, n - origin_), image_, QRect(0, 0, w, origin_));
    }
}

QImage StripRing::picture() const
{
    if (image_.isNull())
        return {};
    QImage out(image_.size(), image_.format());
    QPainter p(&out);
    show(p);
    return out;
}
