// The pictures of this domain, drawn in one flat style: feet, prostheses,
// the sensor unit and its pyramid, the master unit, the logos and the
// battery gauge; and the generic icons taken from the Breeze theme.
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "Art.h"

namespace Art {

namespace {

using namespace Colour;
using Resources::PictureId;

// Every stroke gets round joins and caps, so corners and line ends stay soft at any width. The
// width is taken in whatever coordinates the painter is using at that moment.
QPen pen(QColor c, double w)
{
    QPen p(c, w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// Turns on antialiasing for shapes, text and scaled images. The hints belong to one painter, so
// each picture maker calls this right after opening its own.
void smooth(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QFont font(double px, bool bold = false)
{
    // Pixel size rather than point size gives the text the same number of pixels on any screen.
    // The size is rounded and kept at one pixel or more, so a request of 0.4 still gives a 1-pixel
    // font.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    f.setBold(bold);
    return f;
}

// An arrowhead at `tip`, pointing along the direction from `from`.
void arrowHead(QPainter& p, QPointF from, QPointF tip, double size, QColor c)
{
    // The line runs back from the tip towards `from`. Cut to `size` and turned 28 degrees either
    // way, its two ends become the back corners of a filled triangle pointing at `tip`. Only the
    // direction of `from` matters, not its distance.
    const QLineF l(tip, from);
    QLineF a = l;
    a.setLength(size);
    QLineF b = a;
    a.setAngle(l.angle() + 28);
    b.setAngle(l.angle() - 28);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(a.p2());
    head.lineTo(b.p2());
    head.closeSubpath();
    // Leaves the painter with no pen and this brush, so callers must set their pen again before
    // stroking more.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(head);
}

// --- Prostheses, seen from the side (toes to the right) -------------------
//
// Drawn in a 100 x 300 frame scaled into `box`, standing on its bottom edge.
// Answers where the sensor unit's pyramid top lies, in picture coordinates.
struct LimbMarks {
    // Where the pyramid's narrow top sits, in the caller's picture coordinates, already mapped
    // through the scale and offset drawLimb used.
    QPointF pyramidTop;
    // Middle of the sensor body, eight frame units below its top edge.
    QPointF sensorCentre;
    // Frame units to pixels, vertically; horizontally the scale is this times `widen`.
    double scale = 1.0;
};

// `widen` stretches the drawing sideways, for icons too small for its slim shape.
LimbMarks drawLimb(QPainter& p, const QRectF& box, bool transfemoral, double widen = 1.0)
{
    // One scale fits the 100 x 300 frame into the box without distortion. For limbHeight's 58 x
    // 162 box, min(0.58, 0.54) = 0.54, so the limb is 54 px wide and 162 px tall.
    const double s = std::min(box.width() / (100.0 * widen), box.height() / 300.0);
    // Centres the frame across the box and puts its bottom on the box's bottom edge. With the
    // numbers above, ox = 29 - 27 = 2 and oy = 168 - 162 = 6.
    const double ox = box.center().x() - 50.0 * s * widen;
    const double oy = box.bottom() - 300.0 * s;
    // Saved so that the translate, scale, pens and brushes below don't leak to callers, who go on
    // drawing in plain picture coordinates.
    p.save();
    p.translate(ox, oy);
    p.scale(s * widen, s);
    // Pen widths below are in frame units, which shrink by s; 1/s frame units is one pixel. Each
    // width is a multiple of line/1.6, so it keeps its nominal value at normal sizes, and on tiny
    // pictures all widths grow together. For prosthesisIcon s is about 0.133, so line is 7.5 and
    // the socket outline comes out about 1.4 px.
    const double line = std::max(1.0 / s, 1.6); // at least a pixel wide on small pictures

    // The above-knee limb needs room for the knee unit, so its sensor sits 25 units lower. The
    // pyramid, the sensor body and the pylon's top all follow from this one value.
    const double sensorTop = transfemoral ? 146.0 : 121.0;
    // Socket (and, above the knee, the knee unit)
    QPainterPath socketPath;
    // Both socket outlines are closed shapes: a curved brim across the top, walls tapering
    // inwards, and a rounded end.
    if (transfemoral) {
        socketPath.moveTo(16, 2);
        socketPath.cubicTo(40, -2, 70, -2, 84, 4);
        socketPath.lineTo(66, 86);
        socketPath.quadTo(50, 100, 34, 86);
        socketPath.closeSubpath();
    } else {
        socketPath.moveTo(22, 2);
        socketPath.cubicTo(40, -2, 62, -2, 78, 3);
        socketPath.lineTo(66, 96);
        socketPath.quadTo(50, 114, 34, 96);
        socketPath.closeSubpath();
    }
    p.setPen(pen(socketDark, 2.2 * line / 1.6));
    p.setBrush(socket);
    p.drawPath(socketPath);
    p.setPen(Qt::NoPen);
    p.setBrush(socketDark);
    // The brim band is drawn without a pen, over the top of the socket's outline.
    p.drawRect(QRectF(transfemoral ? 18 : 23, 4, transfemoral ? 64 : 54, 7)); // brim
    // Clinician's trim line on the socket, a light highlight
    p.setPen(pen(QColor(255, 255, 255, 90), 3));
    p.drawLine(QPointF(transfemoral ? 30 : 34, 18), QPointF(transfemoral ? 40 : 42, 80));

    if (transfemoral) {
        // The knee unit is a rounded block from 96 to 138 with a pivot disc, ending one unit above
        // the pyramid's top at 139.
        p.setPen(pen(ink, 1.8 * line / 1.6));
        p.setBrush(metalDark);
        p.drawRoundedRect(QRectF(33, 96, 34, 42), 8, 8);
        p.setBrush(metal);
        p.drawEllipse(QPointF(50, 110), 6, 6);
    } else {
        p.setPen(pen(ink, 1.4 * line / 1.6));
        p.setBrush(metalDark);
        p.drawRect(QRectF(42, 110, 16, 5)); // socket adapter
    }

    // Sensor unit with its pyramid on top
    QPainterPath pyramid;
    // A trapezium with its wide base on the sensor's top edge and its narrow top 7 units above.
    // That top is what LimbMarks::pyramidTop reports.
    pyramid.moveTo(40, sensorTop);
    pyramid.lineTo(60, sensorTop);
    pyramid.lineTo(56, sensorTop - 7);
    pyramid.lineTo(44, sensorTop - 7);
    pyramid.closeSubpath();
    p.setPen(pen(ink, 1.4 * line / 1.6));
    p.setBrush(metal);
    p.drawPath(pyramid);
    p.setBrush(sensor);
    p.setPen(pen(brandDark, 1.6 * line / 1.6));
    // The body is drawn after the pyramid, so its outline covers the pyramid's base edge.
    p.drawRoundedRect(QRectF(29, sensorTop, 42, 16), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawRoundedRect(QRectF(33, sensorTop + 3, 34, 3), 1.5, 1.5);

    // Pylon
    const double pylonTop = sensorTop + 16;
    // The gradient runs across the tube's 12-unit width, dark at both edges and lightest left of
    // centre, so the tube reads as round.
    QLinearGradient tube(44, 0, 56, 0);
    tube.setColorAt(0, metalDark);
    tube.setColorAt(0.4, metal);
    tube.setColorAt(1, metalDark);
    p.setPen(pen(ink, 1.2 * line / 1.6));
    p.setBrush(tube);
    // The pylon runs from under the sensor down to frame y 254. That makes it 117 units long below
    // the knee and 92 with a knee unit. The ankle adapter drawn next covers its lower end.
    p.drawRect(QRectF(44, pylonTop, 12, 254 - pylonTop));
    p.setBrush(metalDark);
    p.drawRect(QRectF(41, 250, 18, 8)); // ankle adapter

    // Foot
    QPainterPath foot;
    // The foot shell has its toes to the right and its sole on y 298, two units above the frame's
    // bottom.
    foot.moveTo(12, 272);
    foot.quadTo(4, 292, 20, 298);
    foot.lineTo(90, 298);
    foot.quadTo(100, 297, 98, 289);
    foot.quadTo(92, 281, 72, 276);
    foot.lineTo(60, 260);
    foot.lineTo(32, 258);
    foot.quadTo(16, 258, 12, 272);
    foot.closeSubpath();
    p.setPen(pen(skinEdge, 1.8 * line / 1.6));
    p.setBrush(skin);
    p.drawPath(foot);

    // After restore the painter is back in picture coordinates. The marks are therefore worked out
    // by hand from the same ox, oy and s.
    p.restore();
    LimbMarks m;
    m.scale = s;
    // x is always the box's centre, because ox was chosen as the centre minus half the drawn
    // width.
    m.pyramidTop = QPointF(ox + 50 * s * widen, oy + (sensorTop - 7) * s);
    m.sensorCentre = QPointF(ox + 50 * s * widen, oy + (sensorTop + 8) * s);
    return m;
}

// --- The Kavren mark and word ---------------------------------------------

// A round badge: the sensor unit's pyramid under an arc (the link).
void drawMark(QPainter& p, const QRectF& r, QColor disc, QColor figure)
{
    // The geometry is laid out on a 100-unit square around the disc's centre and scaled by u. The
    // badge therefore keeps its proportions from a 16-pixel icon up to the banner.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(r);
    const double u = r.width() / 100.0;
    const QPointF c = r.center();
    QPainterPath pyr;
    // The pyramid's base lies 12 units below the centre and its top 8 units above.
    pyr.moveTo(c.x() - 20 * u, c.y() + 12 * u);
    pyr.lineTo(c.x() + 20 * u, c.y() + 12 * u);
    pyr.lineTo(c.x() + 10 * u, c.y() - 8 * u);
    pyr.lineTo(c.x() - 10 * u, c.y() - 8 * u);
    pyr.closeSubpath();
    p.setBrush(figure);
    p.drawPath(pyr);
    // The sensor body under the pyramid is a bar 60 units wide, in the same figure colour.
    p.drawRoundedRect(QRectF(c.x() - 30 * u, c.y() + 16 * u, 60 * u, 12 * u), 4 * u, 4 * u);
    p.setPen(pen(amber, 6 * u));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. Running
    // from 35 to 145 degrees gives an arch over the pyramid, on an ellipse centred 16 units above
    // the disc's centre.
    p.drawArc(QRectF(c.x() - 24 * u, c.y() - 36 * u, 48 * u, 40 * u), 35 * 16, 110 * 16);
    p.restore();
}

void drawWord(QPainter& p, const QString& text, QPointF baseline, double px, QColor c, bool bold = true)
{
    // Drawing text at a point puts its baseline there, not its top, so callers pass the baseline.
    // The font and pen stay local through the save and restore.
    p.save();
    p.setFont(font(px, bold));
    p.setPen(c);
    p.drawText(baseline, text);
    p.restore();
}

// --- The sensor unit and the master unit ----------------------------------

// The pyramid adapter seen from above (or from below), turned by the graphs:
// a marker shows its front.
QImage pyramidSeenFromAbove(int size, bool bottom)
{
    // The background is white rather than transparent.
    QImage img = canvas(size, size, Qt::white);
    QPainter p(&img);
    smooth(p);
    // The drawing is designed on a 64-pixel grid. For size 80, u is 1.25 and the disc's radius is
    // 36.25, leaving under 4 px to each edge.
    const double u = size / 64.0;
    const QPointF c(size / 2.0, size / 2.0);
    const double r = 29 * u;
    p.setPen(pen(bottom ? QColor(0x33, 0x3D, 0x5E) : brandDark, 1.6 * u));
    p.setBrush(bottom ? sensorBottom : sensor);
    p.drawEllipse(c, r, r);
    // Mounting screws on the rim
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    // The four screws sit at 45, 135, 225 and 315 degrees, on a circle of 22.5 units. That places
    // them between the disc's rim at 29 and the pyramid's corners.
    for (int i = 0; i < 4; ++i) {
        const double a = (45 + 90 * i) * M_PI / 180.0;
        p.drawEllipse(QPointF(c.x() + 22.5 * u * std::cos(a), c.y() + 22.5 * u * std::sin(a)), 2.4 * u, 2.4 * u);
    }
    // The pyramid: its base and its four faces
    const double b = 13 * u, t = 6.5 * u;
    // The outer square is the base, 26 units across, and the inner square is the flat top, 13
    // across. Each face joins an outer edge to the inner edge beside it.
    const QPointF tl(c.x() - b, c.y() - b), tr(c.x() + b, c.y() - b), br(c.x() + b, c.y() + b), bl(c.x() - b, c.y() + b);
    const QPointF itl(c.x() - t, c.y() - t), itr(c.x() + t, c.y() - t), ibr(c.x() + t, c.y() + t), ibl(c.x() - t, c.y() + t);
    // One grey for each face (top, right, bottom, left, in the order of quads), so the faces read
    // as lit from one side.
    const QColor faces[4] = {QColor(0xE4, 0xE9, 0xED), QColor(0xB5, 0xBF, 0xC9), QColor(0x98, 0xA4, 0xB1), QColor(0xCC, 0xD3, 0xDA)};
    const QPointF quads[4][4] = {{tl, tr, itr, itl}, {tr, br, ibr, itr}, {br, bl, ibl, ibr}, {bl, tl, itl, ibl}};
    p.setPen(pen(ink, 0.8 * u));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(faces[i]);
        p.drawPolygon(quads[i], 4);
    }
    // The flat top is light in the view from above and darker in the view from below.
    p.setBrush(bottom ? QColor(0x7A, 0x86, 0x93) : QColor(0xF4, 0xF6, 0xF8));
    p.drawRect(QRectF(itl, ibr));
    // Front marker
    QPainterPath mark;
    // The marker is a small triangle pointing at the rim at the top of the picture, 1.5 units
    // inside the disc's edge.
    mark.moveTo(c.x(), c.y() - r + 1.5 * u);
    mark.lineTo(c.x() + 5 * u, c.y() - r + 9 * u);
    mark.lineTo(c.x() - 5 * u, c.y() - r + 9 * u);
    mark.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(amber);
    p.drawPath(mark);
    return img;
}

// The sensor unit seen from the front, its pyramid pointing up or down.
QImage pyramidFromFront(bool up)
{
    // Both directions share a 79 x 44 picture. bodyTop lowers the body when the pyramid stands
    // above it and raises it when the pyramid hangs below.
    QImage img = canvas(79, 44, Qt::white);
    QPainter p(&img);
    smooth(p);
    const double bodyTop = up ? 24 : 6;
    p.setPen(pen(brandDark, 1.4));
    p.setBrush(sensor);
    p.drawRoundedRect(QRectF(12, bodyTop, 46, 14), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRoundedRect(QRectF(16, bodyTop + 3, 38, 2.5), 1, 1);
    QPainterPath pyr;
    // The pyramid is 16 px tall with its wide base on the body. Pointing up, it rises from y 24 to
    // 8; pointing down, it hangs from 20 to 36.
    if (up) {
        pyr.moveTo(22, bodyTop);
        pyr.lineTo(48, bodyTop);
        pyr.lineTo(42, bodyTop - 16);
        pyr.lineTo(28, bodyTop - 16);
    } else {
        pyr.moveTo(22, bodyTop + 14);
        pyr.lineTo(48, bodyTop + 14);
        pyr.lineTo(42, bodyTop + 30);
        pyr.lineTo(28, bodyTop + 30);
    }
    pyr.closeSubpath();
    QLinearGradient g(22, 0, 48, 0);
    g.setColorAt(0, metalDark);
    g.setColorAt(0.45, metal);
    g.setColorAt(1, metalDark);
    p.setPen(pen(ink, 1.2));
    p.setBrush(g);
    p.drawPath(pyr);
    // Which way it points
    p.setPen(pen(amber, 2.2));
    const double y0 = up ? 34 : 10, y1 = up ? 9 : 35;
    // The shaft stops 4 px short of the tip, inside the 8-px head. Its round cap is thus hidden
    // under the head instead of poking past the point.
    p.drawLine(QPointF(68, y0), QPointF(68, y1 + (up ? 4 : -4)));
    arrowHead(p, QPointF(68, y0), QPointF(68, y1), 8, amber);
    return img;
}

// The master unit: its box, the amber Check light, the Start button, the
// laser window and the antenna.
struct MasterMarks {
    // Centre and radius of the green button in picture coordinates, so callers can draw around it.
    QPointF start;
    double startRadius = 0;
};

MasterMarks drawMaster(QPainter& p, const QRectF& r, bool labels, bool lit)
{
    // Everything is laid out in hundredths of the box's width.
    const double u = r.width() / 100.0;
    p.save();
    // Antenna
    p.setPen(pen(ink, 5 * u));
    // The antenna rises above the box, and its ball's top is 31.5u above r.top, so callers must
    // leave that room. In masterIcon, u = 0.36 and the ball reaches y 0.66, just inside the
    // picture; in pushTheButton, u = 1.3 and it reaches y 23.
    p.drawLine(QPointF(r.right() - 16 * u, r.top() + 4 * u), QPointF(r.right() - 16 * u, r.top() - 26 * u));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(r.right() - 16 * u, r.top() - 27 * u), 4.5 * u, 4.5 * u);
    // Body and face
    p.setPen(pen(QColor(0x1F, 0x27, 0x30), 2.4 * u));
    p.setBrush(QColor(0x3B, 0x4A, 0x57));
    p.drawRoundedRect(r, 12 * u, 12 * u);
    // The face is inset 8u at the sides and bottom and 20u at the top, leaving a strip for the
    // laser window.
    const QRectF face = r.adjusted(8 * u, 20 * u, -8 * u, -8 * u);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4C, 0x5D, 0x6D));
    p.drawRoundedRect(face, 8 * u, 8 * u);
    // Laser window on the top edge
    p.setBrush(red);
    p.drawRoundedRect(QRectF(r.left() + 14 * u, r.top() + 6 * u, 26 * u, 7 * u), 3 * u, 3 * u);
    // Check light
    const QPointF check(face.left() + 18 * u, face.top() + 18 * u);
    // The glow goes down first so that the lamp drawn next sits on top. It fades from mostly
    // opaque amber at the centre to nothing at 20u.
    if (lit) {
        QRadialGradient glow(check, 20 * u);
        glow.setColorAt(0, QColor(0xF3, 0x9C, 0x12, 200));
        glow.setColorAt(1, QColor(0xF3, 0x9C, 0x12, 0));
        p.setBrush(glow);
        p.drawEllipse(check, 20 * u, 20 * u);
    }
    // The lamp is bright amber when lit and a dull brown when not. Both callers in this file pass
    // lit.
    p.setBrush(lit ? QColor(0xFF, 0xC4, 0x4D) : QColor(0x8C, 0x6A, 0x2A));
    p.setPen(pen(QColor(0x1F, 0x27, 0x30), 1.5 * u));
    p.drawEllipse(check, 8 * u, 8 * u);
    // Start button
    MasterMarks m;
    // The button is centred across the face, 28u above the face's bottom.
    m.start = QPointF(face.center().x(), face.bottom() - 28 * u);
    m.startRadius = 20 * u;
    p.setBrush(QColor(0x1E, 0x8E, 0x4E));
    // A darker disc 3u wider under the green one gives the button an edge.
    p.drawEllipse(m.start, m.startRadius + 3 * u, m.startRadius + 3 * u);
    p.setBrush(green);
    p.drawEllipse(m.start, m.startRadius, m.startRadius);
    p.setPen(pen(Qt::white, 3.5 * u));
    p.setBrush(Qt::NoBrush);
    // This draws the power symbol. An arc starting at 120 degrees and running 300 degrees leaves a
    // 60-degree gap centred at the top, and the stroke from -11u to -2u stands in that gap.
    p.drawArc(QRectF(m.start.x() - 9 * u, m.start.y() - 8 * u, 18 * u, 18 * u), 120 * 16, 300 * 16);
    p.drawLine(m.start + QPointF(0, -11 * u), m.start + QPointF(0, -2 * u));
    // Labels are only for large drawings; at icon size the text would be a pixel or two tall.
    if (labels) {
        p.setPen(QColor(0xE8, 0xEE, 0xF3));
        p.setFont(font(9 * u, true));
        // CHECK sits just right of the lamp, centred on it vertically.
        p.drawText(QRectF(check.x() + 12 * u, check.y() - 8 * u, 60 * u, 16 * u), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("CHECK"));
        // START sits in a band just above the button's top edge.
        p.drawText(QRectF(face.left(), m.start.y() - m.startRadius - 20 * u, face.width(), 14 * u),
                   Qt::AlignCenter, QStringLiteral("START"));
        p.setFont(font(11 * u, true));
        p.drawText(QRectF(face.left(), face.top() + 32 * u, face.width(), 18 * u), Qt::AlignCenter,
                   QStringLiteral("Kavren"));
    }
    p.restore();
    return m;
}

// --- Feet -----------------------------------------------------------------

// A right prosthetic foot seen from its lateral side, toes to the right, with
// the pylon above it. Local frame: heel contact at the origin, sole along
// y = 0, up is negative y.
void drawSideFoot(QPainter& p)
{
    // Pylon, clamp and adapter
    QLinearGradient tube(104, 0, 126, 0);
    tube.setColorAt(0, metalDark);
    tube.setColorAt(0.4, metal);
    tube.setColorAt(1, metalDark);
    p.setPen(pen(ink, 2.5));
    p.setBrush(tube);
    // The pylon's bottom at y -120 meets the clamp. The clamp's lower edge at -110 meets the
    // pyramid's narrow top. The pyramid's base at -96 lies just inside the foot's top edge at -98,
    // so the foot, drawn later, covers it.
    p.drawRect(QRectF(104, -420, 22, 300));
    p.setBrush(metalDark);
    p.drawRoundedRect(QRectF(96, -126, 38, 16), 3, 3);
    p.setBrush(metal);
    QPainterPath pyr;
    pyr.moveTo(102, -96);
    pyr.lineTo(128, -96);
    pyr.lineTo(124, -110);
    pyr.lineTo(106, -110);
    pyr.closeSubpath();
    p.drawPath(pyr);

    QPainterPath foot;
    // This traces the shell's outline. The sole runs along y -1 from heel to toe, the toe tip is
    // near x 297, the instep slopes up to the flat top at -98, and the heel rounds back down near
    // x 0.
    foot.moveTo(14, -1);
    foot.lineTo(252, -1);
    foot.quadTo(294, -1, 297, -14);
    foot.quadTo(298, -28, 262, -33);
    foot.quadTo(202, -44, 156, -72);
    foot.lineTo(146, -98);
    foot.lineTo(84, -98);
    foot.quadTo(52, -94, 28, -70);
    foot.quadTo(-4, -48, 1, -20);
    foot.quadTo(3, -3, 14, -1);
    foot.closeSubpath();
    p.setPen(pen(skinEdge, 4));
    p.setBrush(skin);
    p.drawPath(foot);
    // The sole, a darker strip
    p.save();
    // The clip keeps the sole strip inside the outline, so its ends follow the heel and toe
    // curves.
    p.setClipPath(foot);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC9, 0xA9, 0x86));
    // The band runs from y -12 to 2 and is wider than the foot, so only the clip shapes it.
    p.drawRect(QRectF(-10, -12, 320, 14));
    p.restore();
    // The strip covered the inner half of the outline's stroke, so the outline is stroked again to
    // restore an even edge.
    p.setPen(pen(skinEdge, 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(foot);
}

QImage sideFoot(PictureId id)
{
    // The floor lies at y 240 of this 367 x 253 picture.
    QImage img = canvas(367, 253, Qt::white);
    QPainter p(&img);
    smooth(p);
    const double floorY = 240;
    QTransform t;
    // Each pose is a transform from the foot's local frame into the picture. Heel strike turns the
    // foot 17 degrees counter-clockwise about the heel, raising the toes. Toe-off moves local x
    // 262 to (322, 240) and turns the foot 26 degrees clockwise about that point. The heel, 262
    // units behind it, ends up about 236 px left and 115 px up.
    switch (id) {
    case PictureId::RightLateralheelstrike: // heel down, toes up
        t.translate(40, floorY);
        t.rotate(-17);
        break;
    case PictureId::RightfootLateralandtoeoff: // toes down, heel up
        t.translate(322, floorY);
        t.rotate(26);
        t.translate(-262, 0);
        break;
    default: // flat
        t.translate(36, floorY);
        break;
    }
    // A soft shadow where the foot meets the floor
    const QPointF contact = t.map(QPointF(id == PictureId::RightLateralheelstrike ? 10 : id == PictureId::RightfootLateralandtoeoff ? 262 : 150, 0));
    // A flat foot spreads its shadow along the whole sole; a tilted foot touches the floor at one
    // end only.
    const double shadowW = id == PictureId::RightfootLateralandflat ? 300 : 90;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD5, 0xDA, 0xDF));
    // The shadow is drawn before the transform is set, in picture coordinates, so the foot drawn
    // afterwards covers it.
    p.drawEllipse(QPointF(contact.x(), floorY + 4), shadowW / 2, 7);
    p.setTransform(t);
    drawSideFoot(p);
    return img;
}

// A left foot seen from above, toes up; the right foot is its mirror image.
QImage topFoot(bool right)
{
    QImage img = canvas(400, 576, Qt::white);
    QPainter p(&img);
    smooth(p);
    // Mirroring about the vertical centre line turns x into 400 - x and makes the left foot a
    // right one. All coordinates below are the left foot's.
    if (right) {
        p.translate(400, 0);
        p.scale(-1, 1);
    }
    QPainterPath sole;
    sole.moveTo(205, 562);
    sole.cubicTo(140, 562, 118, 520, 122, 460);
    sole.cubicTo(126, 400, 100, 330, 96, 270);
    sole.cubicTo(92, 215, 98, 178, 124, 160);
    sole.cubicTo(170, 128, 260, 120, 318, 150);
    sole.cubicTo(336, 175, 330, 215, 316, 250);
    sole.cubicTo(292, 300, 268, 340, 276, 400);
    sole.cubicTo(290, 470, 292, 562, 205, 562);
    sole.closeSubpath();
    struct Toe {
        QPointF c;
        double rx, ry, angle;
    };
    // The toes run from the big toe on the right to the little toe on the left. Each entry gives
    // its centre, half-width, half-height and tilt in degrees.
    const Toe toes[] = {{{282, 96}, 40, 56, 8},  {{212, 80}, 25, 36, 2},   {{166, 92}, 23, 32, -6},
                        {{128, 112}, 21, 28, -14}, {{98, 144}, 19, 24, -24}};
    // Each toe is built as an ellipse at the origin, then moved to its centre and turned, so the
    // tilt turns it about its own centre.
    auto toePath = [](const Toe& t) {
        QPainterPath path;
        path.addEllipse(QPointF(0, 0), t.rx, t.ry);
        QTransform tr;
        tr.translate(t.c.x(), t.c.y());
        tr.rotate(t.angle);
        return tr.map(path);
    };
    // Outline first, then the fill over it, so the toes join the sole.
    p.setPen(pen(skinEdge, 10));
    // The first pass strokes every shape 10 px wide and fills it in the edge colour. The second
    // pass fills with skin and no pen, which covers the inner half of each stroke and every line
    // where a toe overlaps the sole. One outer edge 5 px wide remains.
    p.setBrush(skinEdge);
    p.drawPath(sole);
    for (const auto& t : toes)
        p.drawPath(toePath(t));
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawPath(sole);
    for (const auto& t : toes)
        p.drawPath(toePath(t));
    // Toe creases and nails, and the arch shading on the inner side
    p.setBrush(QColor(0xFA, 0xEC, 0xDD));
    for (const auto& t : toes) {
        QPainterPath nail;
        // The nail is shifted towards the toe's tip (negative local y) before the toe's own move
        // and turn, so it follows the toe's tilt.
        nail.addEllipse(QPointF(0, -t.ry * 0.45), t.rx * 0.5, t.ry * 0.3);
        QTransform tr;
        tr.translate(t.c.x(), t.c.y());
        tr.rotate(t.angle);
        p.drawPath(tr.map(nail));
    }
    p.setPen(pen(QColor(0xD9, 0xBD, 0x9C), 5));
    p.setBrush(Qt::NoBrush);
    QPainterPath crease;
    // The crease runs across the foot at the base of the toes.
    crease.moveTo(118, 176);
    crease.cubicTo(170, 150, 250, 146, 316, 168);
    p.drawPath(crease);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE6, 0xCB, 0xAB));
    QPainterPath arch;
    // The arch shading is a closed crescent along the inner edge, two curves from (300, 250) down
    // to (262, 410) and back.
    arch.moveTo(300, 250);
    arch.cubicTo(270, 300, 252, 350, 262, 410);
    arch.cubicTo(236, 360, 246, 290, 300, 250);
    p.drawPath(arch);
    return img;
}

// --- Limb-height diagrams and moment canvases -------------------------------

QImage limbHeight(bool transfemoral)
{
    // The limb takes the left 58 px and the dimension line goes to its right.
    QImage img = canvas(80, 174, Qt::white);
    QPainter p(&img);
    smooth(p);
    const double floorY = 168;
    // The box starts 6 px down for headroom and ends at the floor line, so the sole lands on y
    // 168.
    const LimbMarks m = drawLimb(p, QRectF(0, 6, 58, floorY - 6), transfemoral);
    p.setPen(pen(floor, 2));
    p.drawLine(QPointF(2, floorY + 1), QPointF(78, floorY + 1));
    // Floor to pyramid
    const double x = 68, top = m.pyramidTop.y();
    QPen dash(inkSoft, 1);
    dash.setStyle(Qt::DashLine);
    p.setPen(dash);
    // A dashed extension line runs from just right of the pyramid to past the dimension line.
    p.drawLine(QPointF(m.pyramidTop.x() + 10, top), QPointF(x + 5, top));
    p.setPen(pen(brand, 1.6));
    // The shaft is inset 5 px at both ends, so it stops under the 6-px heads.
    p.drawLine(QPointF(x, top + 5), QPointF(x, floorY - 5));
    // There are two heads, each pointing away from the other end: one at the pyramid's height and
    // one at the floor.
    arrowHead(p, QPointF(x, floorY), QPointF(x, top), 6, brand);
    arrowHead(p, QPointF(x, top), QPointF(x, floorY), 6, brand);
    p.setPen(brand);
    p.setFont(font(11, true));
    const double mid = (top + floorY) / 2;
    // A white patch under the letter breaks the shaft so the label stands clear.
    p.fillRect(QRectF(x - 5, mid - 8, 11, 15), Qt::white);
    p.drawText(QRectF(x - 6, mid - 8, 12, 15), Qt::AlignCenter, QStringLiteral("h"));
    return img;
}

QImage momentCanvas(bool transfemoral)
{
    // This canvas keeps the default fill, unlike the white limb-height picture.
    QImage img = canvas(124, 212);
    QPainter p(&img);
    smooth(p);
    // With this box s = min(0.8, 0.667), so the limb is about 67 px wide, leaving room on both
    // sides for the arc.
    const LimbMarks m = drawLimb(p, QRectF(22, 6, 80, 200), transfemoral);
    // The anterior-posterior moment turns about the sensor unit: an arc with
    // a head at each end, anterior towards the toes.
    const QPointF c = m.sensorCentre;
    const double r = 34;
    // Qt arcs turn counter-clockwise on a y-down screen. onArc subtracts the sine so that it lands
    // on the same points the arc passes through.
    const QRectF arc(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.setPen(pen(amber, 3));
    p.setBrush(Qt::NoBrush);
    // Spanning 30 to 150 degrees makes an arch over the sensor's centre.
    p.drawArc(arc, 30 * 16, 120 * 16);
    auto onArc = [&](double deg) {
        const double a = deg * M_PI / 180.0;
        return QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
    };
    // Each head's tip lies 5 degrees past its end of the arc, with its back towards the arc, so
    // the heads continue the curve outwards.
    arrowHead(p, onArc(40), onArc(25), 10, amber);
    arrowHead(p, onArc(140), onArc(155), 10, amber);
    p.setFont(font(12, true));
    p.setPen(brandDark);
    // The letters sit beyond the heads: A at 18 degrees on the toe side, P at 162 degrees on the
    // heel side.
    p.drawText(QRectF(onArc(18).x() - 2, onArc(18).y() - 4, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
    p.drawText(QRectF(onArc(162).x() - 14, onArc(162).y() - 4, 16, 16), Qt::AlignCenter, QStringLiteral("P"));
    return img;
}

// --- Splash, logos ----------------------------------------------------------

QImage splashBanner()
{
    // The canvas is left transparent; the band is a rounded rectangle from y 10 to 128.
    QImage img = canvas(556, 153);
    QPainter p(&img);
    smooth(p);
    QLinearGradient band(0, 0, 556, 0);
    band.setColorAt(0, brandDark);
    band.setColorAt(1, QColor(0x2A, 0x9D, 0xB8));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(8, 10, 540, 118), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawPath(shape);
    // A faint walking curve across the band: the axial force of two steps
    p.save();
    // The clip keeps the wide translucent stroke from bleeding past the band's rounded edge.
    p.setClipPath(shape);
    p.setPen(pen(QColor(255, 255, 255, 40), 5));
    QPainterPath curve;
    curve.moveTo(300, 118);
    // Each step is 125 px wide. It rises from the band's bottom to a first peak, dips near y 78,
    // rises to a second peak and comes back to y 118 at x0 + 112. The next step starts from that
    // point, and the two steps end at x 537, inside the band.
    for (int step = 0; step < 2; ++step) {
        const double x0 = 300 + step * 125;
        curve.cubicTo(x0 + 10, 40, x0 + 30, 36, x0 + 45, 62);
        curve.cubicTo(x0 + 55, 78, x0 + 65, 78, x0 + 75, 60);
        curve.cubicTo(x0 + 90, 34, x0 + 105, 44, x0 + 112, 118);
    }
    p.drawPath(curve);
    p.restore();
    // The mark and text are drawn after the clip is removed, in front of the curve.
    drawMark(p, QRectF(28, 26, 84, 84), Qt::white, brand);
    drawWord(p, QStringLiteral("Kavren"), QPointF(132, 80), 52, Qt::white);
    drawWord(p, QStringLiteral("with the Dorvan sensor unit"), QPointF(136, 108), 16, QColor(0xE0, 0xF2, 0xF8), false);
    return img;
}

QImage splashPicture()
{
    QImage img = canvas(176, 308);
    QPainter p(&img);
    smooth(p);
    // Floor and the force under the foot
    p.setPen(pen(floor, 3));
    p.drawLine(QPointF(8, 302), QPointF(168, 302));
    // The force from the floor, behind the foot it acts through
    p.setPen(pen(amber, 4));
    // The force is drawn before the limb, so the limb covers its upper part. The shaft ends at y
    // 232, where the 14-px head with its tip at 218 begins.
    p.drawLine(QPointF(96, 304), QPointF(96, 232));
    arrowHead(p, QPointF(96, 304), QPointF(96, 218), 14, amber);
    const LimbMarks m = drawLimb(p, QRectF(30, 8, 104, 292), false);
    // The sensor unit's link
    p.setPen(pen(brand, 3.5));
    p.setBrush(Qt::NoBrush);
    // Three arcs of radius 10, 20 and 30 px are centred 24 px right of the sensor. Each spans -40
    // to 40 degrees, opening to the right.
    const QPointF s = m.sensorCentre + QPointF(24, 0);
    for (int i = 1; i <= 3; ++i) {
        const double r = 10.0 * i;
        p.drawArc(QRectF(s.x() - r, s.y() - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
    }
    return img;
}

QImage logo(int w, int h, bool tagline, QColor background)
{
    QImage img = canvas(w, h, background);
    QPainter p(&img);
    smooth(p);
    // The mark fills 80% of the height with a tagline and 90% without. my centres it vertically
    // and also serves as its left margin.
    const double markSize = h * (tagline ? 0.8 : 0.9);
    const double my = (h - markSize) / 2;
    drawMark(p, QRectF(my, my, markSize, markSize), brand, Qt::white);
    // The text starts one margin past the mark. For the 300 x 105 logo, markSize is 84, my is 10.5
    // and x is 105.
    const double x = my * 2 + markSize;
    if (tagline) {
        // Baselines and text sizes are fractions of the height, so both logo sizes built in
        // makePicture keep the same proportions.
        drawWord(p, QStringLiteral("Kavren"), QPointF(x, h * 0.58), h * 0.46, brandDark);
        drawWord(p, QStringLiteral("Prosthetic alignment"), QPointF(x + 2, h * 0.84), h * 0.15, inkSoft, false);
    } else {
        drawWord(p, QStringLiteral("Kavren"), QPointF(x, h * 0.74), h * 0.62, brandDark);
    }
    return img;
}

QImage quilLogo()
{
    QImage img = canvas(452, 193);
    QPainter p(&img);
    smooth(p);
    const QColor ink2(0x4A, 0x3F, 0x8C);
    // A quill: the vane, its shaft and a nib
    QPainterPath vane;
    // The vane is a narrow leaf made of two curves between the same two points, (40, 170) and
    // (150, 22).
    vane.moveTo(40, 170);
    vane.cubicTo(60, 110, 100, 50, 150, 22);
    vane.cubicTo(140, 70, 110, 120, 40, 170);
    vane.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink2);
    p.drawPath(vane);
    p.setPen(pen(QColor(0xB7, 0xAE, 0xE6), 3));
    // A light stroke along the vane forms its shaft, then a short dark stroke below its lower end
    // forms the nib.
    p.drawLine(QPointF(44, 166), QPointF(138, 36));
    p.setPen(pen(ink2, 4));
    p.drawLine(QPointF(40, 170), QPointF(30, 184));
    drawWord(p, QStringLiteral("QUIL"), QPointF(168, 118), 84, ink2);
    drawWord(p, QStringLiteral("Software"), QPointF(172, 156), 30, inkSoft, false);
    return img;
}

// --- Message-window panels ---------------------------------------------------

// The left third of a message window: a tinted panel with the level's icon.
QImage messagePanel(const QString& themeDir, const QString& icon, QColor tint)
{
    // The panel is filled with the tint, not left transparent.
    QImage img = canvas(100, 150, tint);
    QPainter p(&img);
    smooth(p);
    // A 64-px icon at x 18 leaves 18 px on each side of the 100-px width.
    p.drawImage(18, 22, breezeIcon(themeDir, icon, QSize(64, 64)));
    p.setPen(pen(tint.darker(112), 1));
    // Placed at x 99.5, a 1-px line covers exactly the last pixel column instead of blurring over
    // two.
    p.drawLine(QPointF(99.5, 0), QPointF(99.5, 150));
    return img;
}

// --- The connect dialog's picture -------------------------------------------

QImage pushTheButton()
{
    QImage img = canvas(216, 300);
    QPainter p(&img);
    smooth(p);
    QLinearGradient bg(0, 0, 0, 300);
    bg.setColorAt(0, QColor(0xEE, 0xF3, 0xF7));
    bg.setColorAt(1, QColor(0xD8, 0xE3, 0xEB));
    // A pale vertical gradient covers the whole canvas before anything else is drawn.
    p.fillRect(img.rect(), bg);
    // With this box u = 1.3, so the start button's radius is 26.
    const MasterMarks m = drawMaster(p, QRectF(38, 64, 130, 196), true, true);
    // Rings: the button is being pressed
    p.setPen(pen(QColor(0x27, 0xAE, 0x60, 150), 2.5));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 2; ++i)
        p.drawEllipse(m.start, m.startRadius + 6 + 7 * i, m.startRadius + 6 + 7 * i);
    // A finger from the lower right onto the button
    p.save();
    // The fingertip is placed 12 px right of and 14 px below the button's centre. Turned 40
    // degrees counter-clockwise, the finger's length then runs down and to the right from there.
    p.translate(m.start + QPointF(12, 14));
    p.rotate(-40);
    QPainterPath finger;
    finger.addRoundedRect(QRectF(-15, 0, 30, 120), 15, 15);
    p.setPen(pen(skinEdge, 2.5));
    p.setBrush(skin);
    p.drawPath(finger);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFA, 0xEC, 0xDD));
    // The nail sits near the tip, and the creases cross the finger at 50 and 86 units along it.
    p.drawRoundedRect(QRectF(-9, 5, 18, 20), 7, 7);
    p.setPen(pen(QColor(0xD9, 0xBD, 0x9C), 2));
    p.drawLine(QPointF(-9, 50), QPointF(9, 50));
    p.drawLine(QPointF(-9, 86), QPointF(9, 86));
    p.restore();
    return img;
}

// --- Control-panel icons and masks ------------------------------------------

QImage battery(QColor fill, QColor edge, double share)
{
    // The body runs from x 1 to 38, with the terminal nub beyond it on the right.
    QImage img = canvas(42, 19, Qt::white);
    QPainter p(&img);
    smooth(p);
    const QRectF body(1, 1.5, 37, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    p.drawRoundedRect(QRectF(38, 6, 3.5, 7), 1.2, 1.2);
    p.setBrush(QColor(0xFA, 0xFA, 0xFA));
    p.drawRoundedRect(body, 3, 3);
    // The fill's width is the inner width times share: 34 px when full, 10.2 px at share 0.3. At
    // share 0 nothing is filled, so batterydisabled's empty fill colour is never used.
    if (share > 0) {
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(body.left() + 1.5, body.top() + 1.5, (body.width() - 3) * share, body.height() - 3),
                          2, 2);
    }
    // The outline goes on last so it sits over the fill's edges.
    p.setPen(pen(edge, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, 3, 3);
    return img;
}

// The sensor unit seen from the side, with a zero badge: the zero button.
QImage zeroIcon()
{
    QImage img = canvas(60, 60);
    QPainter p(&img);
    smooth(p);
    QPainterPath pyr;
    pyr.moveTo(17, 28);
    pyr.lineTo(39, 28);
    pyr.lineTo(34, 13);
    pyr.lineTo(22, 13);
    pyr.closeSubpath();
    QLinearGradient g(17, 0, 39, 0);
    g.setColorAt(0, metalDark);
    g.setColorAt(0.45, metal);
    g.setColorAt(1, metalDark);
    p.setPen(pen(ink, 1.5));
    p.setBrush(g);
    p.drawPath(pyr);
    p.setPen(pen(brandDark, 1.8));
    p.setBrush(sensor);
    p.drawRoundedRect(QRectF(5, 28, 46, 16), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawRoundedRect(QRectF(9, 31, 38, 3), 1.5, 1.5);
    p.setBrush(metalDark);
    p.drawRect(QRectF(22, 44, 12, 8));
    // Zero badge
    p.setPen(pen(Qt::white, 2));
    p.setBrush(amber);
    // The badge sits over the sensor's lower right corner, set off by a white ring. The text
    // rectangle from 32 to 58 is centred on the badge at (45, 45).
    p.drawEllipse(QPointF(45, 45), 13, 13);
    p.setPen(Qt::white);
    p.setFont(font(17, true));
    p.drawText(QRectF(32, 32, 26, 26), Qt::AlignCenter, QStringLiteral("0"));
    return img;
}

QImage masterIcon()
{
    QImage img = canvas(60, 60);
    QPainter p(&img);
    smooth(p);
    // A 36 x 46 box at (12, 12) leaves the top 12 px for the antenna and its ball.
    drawMaster(p, QRectF(12, 12, 36, 46), false, true);
    return img;
}

QImage prosthesisIcon()
{
    QImage img = canvas(40, 40);
    QPainter p(&img);
    smooth(p);
    // widen 1.8 makes the slim limb 24 px wide instead of about 13 in the 40-px icon. It stays
    // centred at x 20.
    drawLimb(p, QRectF(2, 0, 36, 40), false, 1.8);
    return img;
}

// Analysis: a gait curve under a magnifying glass.
QImage analysisIcon()
{
    QImage img = canvas(48, 48);
    QPainter p(&img);
    smooth(p);
    p.setPen(pen(ink, 2));
    p.drawLine(QPointF(5, 5), QPointF(5, 40));
    p.drawLine(QPointF(5, 40), QPointF(42, 40));
    p.setPen(pen(brand, 2.6));
    QPainterPath curve;
    curve.moveTo(7, 38);
    curve.cubicTo(10, 10, 14, 10, 18, 22);
    curve.cubicTo(21, 28, 24, 28, 27, 20);
    curve.cubicTo(30, 8, 34, 12, 38, 38);
    p.drawPath(curve);
    p.setPen(pen(amber, 3.2));
    p.setBrush(QColor(0xFF, 0xF4, 0xE0, 150));
    // The lens has radius 9 around (30, 27). The handle starts at (36.5, 33.5), about where the
    // rim crosses 45 degrees down and to the right.
    p.drawEllipse(QPointF(30, 27), 9, 9);
    p.setPen(pen(ink, 4));
    p.drawLine(QPointF(36.5, 33.5), QPointF(44, 41));
    return img;
}

// The masked icons are opaque pictures on white with a separate mask.
QImage maskedPicture(const QImage& drawn) { return flatten(drawn, Qt::white); }

QImage saveIcon(const QString& themeDir)
{
    // A 50-px icon is centred in a 60-px picture and recoloured in the brand colour.
    return breezeIcon(themeDir, "actions/32/document-save.svg", QSize(50, 50), QSize(60, 60), brand);
}

} // namespace

QImage makePicture(PictureId id, const QString& themeDir)
{
    // The one informational message panel uses this tint.
    const QColor infoTint(0xE3, 0xEE, 0xF8);
    QImage img;
    // Cases that return directly hand back the drawing as it is. Only the cases that set img reach
    // keepWhiteDetails at the end.
    switch (id) {
    case PictureId::tflimbhtsmall: return limbHeight(true);
    case PictureId::ttlimbhtsmall: return limbHeight(false);
    case PictureId::cone: return messagePanel(themeDir, "status/64/dialog-warning.svg", QColor(0xFD, 0xF1, 0xDC));
    case PictureId::baby: return messagePanel(themeDir, "status/64/dialog-error.svg", QColor(0xFB, 0xE3, 0xE5));
    case PictureId::waytogo: return messagePanel(themeDir, "status/64/dialog-positive.svg", QColor(0xE2, 0xF4, 0xE8));
    case PictureId::smallclock1:
        return messagePanel(themeDir, "preferences/32/preferences-system-time.svg", infoTint);
    case PictureId::topsmall: return pyramidSeenFromAbove(80, false);
    case PictureId::batteryred: return battery(QColor(0xF5, 0xA3, 0xA3), QColor(0xA9, 0x3A, 0x3A), 0.3);
    case PictureId::batteryamber: return battery(QColor(0xFF, 0xD4, 0x80), QColor(0x9C, 0x6B, 0x12), 0.6);
    case PictureId::batterygreen: return battery(QColor(0xA9, 0xE4, 0xA4), QColor(0x2E, 0x7D, 0x46), 1.0);
    case PictureId::batterydisabled: return battery(QColor(), QColor(0xA0, 0xA6, 0xAD), 0.0);
    case PictureId::pushthebtn: return pushTheButton();
    case PictureId::dorvanlogo: return splashBanner();
    case PictureId::TTMoment: return momentCanvas(false);
    case PictureId::TFMoment: return momentCanvas(true);
    case PictureId::KavrenAKSplash: return splashPicture();
    case PictureId::Stop:
        return breezeIcon(themeDir, "actions/32/media-playback-stop.svg", QSize(40, 40), QSize(48, 48), ink);
    case PictureId::RightLateralheelstrike:
    case PictureId::RightfootLateralandflat:
    case PictureId::RightfootLateralandtoeoff: return sideFoot(id);
    case PictureId::TopRtFoot: return topFoot(true);
    case PictureId::TopLtFoot: return topFoot(false);
    case PictureId::DVTOPSMALL: return pyramidSeenFromAbove(64, false);
    case PictureId::DVBOTTOMSMALL: return pyramidSeenFromAbove(64, true);
    case PictureId::KavrenLogo_MEDIUM: return logo(300, 105, true, Qt::white);
    case PictureId::QUILSoftwareLogoHorizontalSmall: return quilLogo();
    case PictureId::KavrenLogoTiny: return logo(142, 40, false, Qt::white);

    // Each masked item comes as a pair drawn from the same source: the picture flattened on white,
    // and a mask from its alpha. Both halves therefore line up pixel for pixel, and each half
    // redraws the source.
    case PictureId::DATAICON60: return maskedPicture(saveIcon(themeDir));
    case PictureId::DATAICON60Mask: return maskFromAlpha(saveIcon(themeDir));
    case PictureId::quorvel601: return maskedPicture(zeroIcon());
    case PictureId::quorvel60mask1: return maskFromAlpha(zeroIcon());
    case PictureId::kavrenquarter60: return maskedPicture(masterIcon());
    case PictureId::kavrenquarter60mask: return maskFromAlpha(masterIcon());
    case PictureId::Prosthesis40: return maskedPicture(prosthesisIcon());
    case PictureId::Prosthesis40Mask: return maskFromAlpha(prosthesisIcon());

    // Pure white of these is drawn transparent; white details are kept near white.
    case PictureId::frontUpsmall2: return pyramidFromFront(true);
    case PictureId::frontDnsmall2: return pyramidFromFront(false);
    case PictureId::AIM:
        img = breezeIcon(themeDir, "actions/32/media-playback-start.svg", QSize(40, 40), QSize(48, 48), green);
        break;
    case PictureId::ok48: img = breezeIcon(themeDir, "emblems/22/emblem-success.svg", QSize(44, 44), QSize(48, 48)); break;
    case PictureId::tools48:
        img = breezeIcon(themeDir, "actions/32/tools.svg", QSize(44, 44), QSize(48, 48), QColor(0xD3, 0x6B, 0x00));
        break;
    case PictureId::gears:
        img = breezeIcon(themeDir, "actions/22/run-build.svg", QSize(40, 40), QSize(40, 40), brand);
        break;
    case PictureId::clapper: img = breezeIcon(themeDir, "actions/32/media-record.svg", QSize(40, 40), QSize(48, 48)); break;
    case PictureId::printer: img = breezeIcon(themeDir, "devices/64/printer.svg", QSize(48, 48)); break;
    case PictureId::brain_icon_white: img = analysisIcon(); break;
    case PictureId::BLUETOOTH20:
        // The 26-px icon is larger than its 15 x 21 canvas, so only the middle of the centred icon
        // fits.
        img = breezeIcon(themeDir, "devices/22/network-bluetooth.svg", QSize(26, 26), QSize(15, 21), blue);
        break;
    case PictureId::BLUETOOTH20disabled:
        img = breezeIcon(themeDir, "devices/22/network-bluetooth.svg", QSize(26, 26), QSize(15, 21),
                         QColor(0xB0, 0xB6, 0xBC));
        break;
    case PictureId::camera60: img = breezeIcon(themeDir, "devices/64/camera-photo.svg", QSize(60, 60)); break;
    // none draws nothing, so img stays null and the check below throws.
    case PictureId::none: break;
    }
    // Any case that leaves img null ends here with a Failure rather than returning an empty
    // picture.
    if (img.isNull())
        throw Failure("no drawing for this item");
    keepWhiteDetails(img);
    return img;
}

QImage applicationIcon(int size)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    smooth(p);
    // The margin is size/32, from half a pixel at 16 up to 8 px at 256, so the disc keeps clear of
    // the edges of the transparent square.
    const double margin = size / 32.0;
    drawMark(p, QRectF(margin, margin, size - 2 * margin, size - 2 * margin), brand, Qt::white);
    return img;
}

} // namespace Art
