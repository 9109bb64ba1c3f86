/*
 * Replays each op of a DrawList onto a QPainter by dispatching on the op's variant type, with
 * antialiasing off and the painter's state restored afterward. Colours pass through toQColor.
 * Lines thicker than one pixel become filled hulls from sweptNib. Text wraps through QTextLayout
 * when it has a wrap width. Pictures are fetched by name from the PictureLookup, scaled into a
 * white scratch image, optionally cleared where near-white, then drawn.
 */
#include "graphs/qt/GraphPainter.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QTextLayout>

#include <algorithm>
#include <type_traits>

namespace Graphs {

namespace {

QColor toQColor(const Colour& c)
{
    // A bevel colour ignores rgb and follows the desktop palette's Dark role.
    if (c.bevel)
        return QGuiApplication::palette().color(QPalette::Dark);
    // Alpha is forced opaque, so rgb 0x336699 becomes 0xFF336699.
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | c.rgb));
}

// The area a rectangular pen nib sweeps along a line: the convex hull of the
// nib at both ends.
QPolygon sweptNib(const Line& l)
{
    // Pen sizes below 1 count as 1, so the hull never collapses.
    const int w = std::max(l.penWidth, 1), h = std::max(l.penHeight, 1);
    // Corners of both nibs, walked so that the outline stays convex for any direction.
    const bool right = l.x2 >= l.x1, down = l.y2 >= l.y1;
    const QPoint a(l.x1, l.y1), b(l.x2, l.y2);
    QPolygon poly;
    // Covers right-down and left-up moves, and flat ones, since >= holds there. For a=(0,0),
    // b=(10,5) and w=h=2, the hull is (0,0),(2,0),(12,5),(12,7),(10,7),(0,2).
    if (right == down) {
        // Along the main diagonal (or flat): top-right and bottom-left corners bound it.
        const QPoint first = right ? a : b, last = right ? b : a;
        poly << first << QPoint(first.x() + w, first.y()) << QPoint(last.x() + w, last.y())
             << QPoint(last.x() + w, last.y() + h) << QPoint(last.x(), last.y() + h) << QPoint(first.x(), first.y() + h);
    } else {
        // Along the other diagonal: top-left and bottom-right corners bound it.
        const QPoint low = right ? a : b, high = right ? b : a; // low: left and lower
        // For a=(0,10), b=(10,0) and w=h=2, the hull is (0,10),(10,0),(12,0),(12,2),(2,12),(0,12).
        poly << QPoint(low.x(), low.y()) << QPoint(high.x(), high.y()) << QPoint(high.x() + w, high.y())
             << QPoint(high.x() + w, high.y() + h) << QPoint(low.x() + w, low.y() + h) << QPoint(low.x(), low.y() + h);
    }
    return poly;
}

void drawText(QPainter& p, const Text& t)
{
    QFont font = p.font();
    // The pixel size is clamped to at least 1.
    font.setPixelSize(std::max(t.size, 1));
    p.setFont(font);
    p.setPen(toQColor(t.colour));
    const QString text = QString::fromStdString(t.text);
    // With no wrap width, (t.x, t.y) is the baseline of one unwrapped line.
    if (t.wrap <= 0) {
        p.drawText(QPoint(t.x, t.y), text);
        return;
    }
    // Laying out against the paint device keeps line breaks in the device's own metrics.
    QTextLayout layout(text, font, p.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    // Each line gets t.wrap as its width and is stacked below the previous one by its height.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(t.wrap);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    if (layout.lineCount() == 0)
        return;
    // The layout places lines by their top, so shifting up by the first line's ascent keeps t.y as
    // the first baseline, as in the unwrapped case.
    const qreal ascent = layout.lineAt(0).ascent();
    layout.draw(&p, QPointF(t.x, t.y - ascent));
}

void drawPicture(QPainter& p, const Picture& pic, const PictureLookup& pictures)
{
    // An empty size or no lookup draws nothing.
    if (pic.width <= 0 || pic.height <= 0 || !pictures)
        return;
    const QPixmap* source = pictures(pic.name);
    if (!source || source->isNull())
        return;
    QImage scratch(pic.width, pic.height, QImage::Format_ARGB32);
    if (scratch.isNull())
        return;
    // A white backing turns transparent source pixels white, so whiteTransparent can clear them
    // too.
    scratch.fill(Qt::white);
    {
        QPainter sp(&scratch);
        sp.setRenderHint(QPainter::SmoothPixmapTransform);
        // The sourceWidth by sourceHeight part of the source is smoothly scaled over the whole
        // scratch image; sp ends before its pixels are read.
        sp.drawPixmap(QRect(0, 0, pic.width, pic.height), *source, QRect(0, 0, pic.sourceWidth, pic.sourceHeight));
    }
    if (pic.whiteTransparent) {
        // Near-white too: scaling blends the white paper into the outline's edge.
        for (int y = 0; y < scratch.height(); ++y) {
            // Format_ARGB32 stores one QRgb per pixel, so a scanline reads as a QRgb array.
            auto* row = reinterpret_cast<QRgb*>(scratch.scanLine(y));
            for (int x = 0; x < scratch.width(); ++x)
                if (qRed(row[x]) >= 0xF0 && qGreen(row[x]) >= 0xF0 && qBlue(row[x]) >= 0xF0)
                    row[x] = qRgba(255, 255, 255, 0);
        }
    }
    p.drawImage(QPoint(pic.x, pic.y), scratch);
}

} // namespace

void paintDrawList(QPainter& p, const DrawList& list, const PictureLookup& pictures)
{
    // save and restore keep the pens, brushes and fonts set by ops from reaching the caller.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const Op& op : list.ops()) {
        std::visit(
            [&](const auto& o) {
                using T = std::decay_t<decltype(o)>;
                if constexpr (std::is_same_v<T, FillRect>) {
                    p.fillRect(QRect(o.x, o.y, o.width, o.height), toQColor(o.colour));
                } else if constexpr (std::is_same_v<T, ClearRect>) {
                    p.fillRect(QRect(o.x, o.y, o.width, o.height), Qt::white);
                } else if constexpr (std::is_same_v<T, Line>) {
                    const QColor c = toQColor(o.colour);
                    if (o.penWidth <= 1 && o.penHeight <= 1) {
                        // A width-0 pen is cosmetic: one device pixel under any scaling.
                        p.setPen(QPen(c, 0));
                        p.drawLine(o.x1, o.y1, o.x2, o.y2);
                    } else {
                        p.setPen(Qt::NoPen);
                        p.setBrush(c);
                        p.drawPolygon(sweptNib(o));
                    }
                } else if constexpr (std::is_same_v<T, FrameRect>) {
                    p.setPen(QPen(toQColor(o.colour), 0));
                    p.setBrush(Qt::NoBrush);
                    // An outlined rect covers width+1 pixels, so subtracting 1 keeps the frame
                    // within width by height.
                    p.drawRect(o.x, o.y, o.width - 1, o.height - 1);
                } else if constexpr (std::is_same_v<T, Text>) {
                    drawText(p, o);
                } else if constexpr (std::is_same_v<T, Polygon>) {
                    QPolygon poly;
                    for (const Point& pt : o.points)
                        poly << QPoint(pt.x, pt.y);
                    p.setPen(Qt::NoPen);
                    p.setBrush(toQColor(o.colour));
                    p.drawPolygon(poly);
                } else if constexpr (std::is_same_v<T, Picture>) {
                    drawPicture(p, o, pictures);
                }
            },
            op);
    }
    p.restore();
}

} // namespace Graphs
