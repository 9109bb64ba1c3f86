#include "drawing/qt/Painter.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QStaticText>
#include <QTextLayout>

#include <algorithm>
#include <type_traits>

namespace Drawing {

namespace {

void fill(QPainter& p, const QRectF& r, Rgb colour)
{
    if (r.width() > 0 && r.height() > 0)
        p.fillRect(r, qcolour(colour));
}

// A pen centred on its path, never a cosmetic one: its width is in the
// drawing's units and scales with the painter.
QPen pathPen(Rgb colour, double width, Qt::PenCapStyle cap = Qt::SquareCap, Qt::PenJoinStyle join = Qt::BevelJoin)
{
    QPen pen(qcolour(colour), width, Qt::SolidLine, cap, join);
    pen.setCosmetic(false);
    return pen;
}

void drawLine(QPainter& p, const Line& l)
{
    p.setRenderHint(QPainter::Antialiasing, l.antialias);
    if (l.stroke != Stroke::nib) {
        if (l.penWidth <= 0)
            return;
        p.setPen(pathPen(l.colour, l.penWidth, l.stroke == Stroke::flatCap ? Qt::FlatCap : Qt::SquareCap,
                         Qt::MiterJoin));
        p.drawLine(QLineF(l.x1, l.y1, l.x2, l.y2));
        return;
    }
    if (l.x1 == l.x2 || l.y1 == l.y2) {
        // Straight across or down: the nib sweeps a rectangle.
        fill(p, QRectF(std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::abs(l.x2 - l.x1) + l.penWidth,
                       std::abs(l.y2 - l.y1) + l.penHeight),
             l.colour);
        return;
    }
    QPolygonF outline;
    for (const PointF& pt : nibOutline(l))
        outline << QPointF(pt.x, pt.y);
    p.setPen(Qt::NoPen);
    p.setBrush(qcolour(l.colour));
    p.drawPolygon(outline);
}

void drawFrame(QPainter& p, const FrameRect& f)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    const double x = f.x, y = f.y, w = f.width, h = f.height;
    const double pw = std::min(f.penWidth, w / 2), ph = std::min(f.penHeight, h / 2);
    if (pw <= 0 || ph <= 0)
        return;
    fill(p, QRectF(x, y, w, ph), f.colour);
    fill(p, QRectF(x, y + h - ph, w, ph), f.colour);
    fill(p, QRectF(x, y + ph, pw, h - 2 * ph), f.colour);
    fill(p, QRectF(x + w - pw, y + ph, pw, h - 2 * ph), f.colour);
}

// The rectangle a pen of `width` follows so that its outline lies inside `r`.
QRectF penPath(double x, double y, double w, double h, double width)
{
    const double half = width / 2;
    return QRectF(x + half, y + half, w - width, h - width);
}

// Sets what a filled shape or an outline needs; false when there is nothing to draw.
bool shapeStyle(QPainter& p, Rgb colour, double penWidth, bool antialias)
{
    p.setRenderHint(QPainter::Antialiasing, antialias);
    if (penWidth > 0) {
        p.setPen(pathPen(colour, penWidth));
        p.setBrush(Qt::NoBrush);
    } else if (penWidth == 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(qcolour(colour));
    } else {
        return false;
    }
    return true;
}

void drawRounded(QPainter& p, const RoundedRect& r)
{
    if (!shapeStyle(p, r.colour, r.penWidth, r.antialias))
        return;
    p.drawRoundedRect(penPath(r.x, r.y, r.width, r.height, r.penWidth), r.radius, r.radius);
}

void drawEllipse(QPainter& p, const Ellipse& e)
{
    if (!shapeStyle(p, e.colour, e.penWidth, e.antialias))
        return;
    p.drawEllipse(penPath(e.x, e.y, e.width, e.height, e.penWidth));
}

// The text's font and nothing of the surface's or the desktop's: every
// property is set, so none is taken from the font of the widget or the
// application the painter works for.
QFont fontOf(const Text& t)
{
    QFont font(QString::fromStdString(t.family));
    // In the painter's units, so the text scales with the painter.
    font.setPixelSize(std::max(t.size, 1));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(t.weight, 1, 1000)));
    font.setStyle(QFont::StyleNormal);
    font.setStretch(QFont::Unstretched);
    font.setUnderline(false);
    font.setOverline(false);
    font.setStrikeOut(false);
    font.setFixedPitch(false);
    font.setKerning(true);
    font.setCapitalization(QFont::MixedCase);
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    font.setWordSpacing(0);
    font.setStyleStrategy(QFont::PreferDefault);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    return font;
}

class PainterMeasure final : public TextMeasure {
public:
    double width(const Text& font, std::string_view line) const override
    {
        return QFontMetricsF(fontOf(font)).horizontalAdvance(QString::fromUtf8(line.data(), qsizetype(line.size())));
    }
    LineMetrics lines(const Text& font) const override
    {
        const QFont f = fontOf(font);
        const QFontMetricsF metrics(f);
        // A wrapped text's lines stand one layout line apart (see drawText).
        QTextLayout layout(QStringLiteral("X"), f);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        qreal spacing = metrics.height();
        if (line.isValid()) {
            line.setLineWidth(kPixelLimit);
            spacing = line.height();
        }
        layout.endLayout();
        return {metrics.ascent(), metrics.descent(), spacing};
    }
};

// The graphs draw the same few labels at every paint: on the screen each is
// laid out once and kept, in the font it was laid out for.
struct LaidOutText {
    QStaticText text;
    qreal width = 0;
    qreal ascent = 0;
};

const LaidOutText& laidOut(const QString& s, const QFont& font)
{
    static QHash<QString, LaidOutText> cache;
    const QString key = font.key() + QLatin1Char('\x1F') + s;
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 1024) // values come and go; never let the labels pile up
        cache.clear();
    LaidOutText t;
    t.text = QStaticText(s);
    t.text.setTextFormat(Qt::PlainText);
    t.text.setPerformanceHint(QStaticText::AggressiveCaching);
    t.text.prepare(QTransform(), font);
    const QFontMetricsF metrics(font);
    t.width = metrics.horizontalAdvance(s);
    t.ascent = metrics.ascent();
    return *cache.insert(key, t);
}

// The plate under a text: the text's box, a unit larger all round.
void drawPlate(QPainter& p, const Text& t, qreal left, qreal top, qreal width, qreal height)
{
    if (t.plate)
        fill(p, QRectF(left - 1, top - 1, width + 2, height + 2), *t.plate);
}

void drawText(QPainter& p, const Text& t)
{
    if (t.text.empty())
        return;
    const QFont font = fontOf(t);
    p.setFont(font);
    QString s = QString::fromStdString(t.text);
    // A line break of any platform (CR, LF or CR LF) starts a new line.
    const bool breaks = s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
    if (breaks) {
        s.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
        s.replace(QLatin1Char('\r'), QChar::LineSeparator);
        s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    }
    if (t.rotation != 0 || t.anchor == Anchor::middle) {
        // A text shape: laid out on its own baseline through the origin, then
        // turned and moved onto its point.
        p.save();
        p.translate(t.x, t.y);
        p.rotate(t.rotation);
        if (t.anchor == Anchor::middle) {
            const QFontMetricsF metrics(font);
            const qreal width = metrics.horizontalAdvance(s);
            drawPlate(p, t, -width / 2, -metrics.ascent(), width, metrics.ascent() + metrics.descent());
            p.setPen(qcolour(t.colour));
            p.drawText(QPointF(-width / 2, 0), s);
        } else {
            Text upright = t;
            upright.x = 0;
            upright.y = 0;
            upright.rotation = 0;
            drawText(p, upright);
        }
        p.restore();
        return;
    }
    const bool onScreen = p.transform().type() <= QTransform::TxTranslate;
    const qreal width = onScreen ? laidOut(s, font).width : QFontMetricsF(font).horizontalAdvance(s);
    if (!breaks && (t.wrap <= 0 || width <= t.wrap)) {
        if (t.plate) {
            const QFontMetricsF metrics(font);
            drawPlate(p, t, t.x, t.y - metrics.ascent(), width, metrics.ascent() + metrics.descent());
        }
        p.setPen(qcolour(t.colour));
        if (onScreen) {
            const LaidOutText& laid = laidOut(s, font);
            p.drawStaticText(QPointF(t.x, t.y - laid.ascent), laid.text);
        } else {
            p.drawText(QPointF(t.x, t.y), s);
        }
        return;
    }
    // Broken at its line breaks and at blanks to the wrap width, the first
    // line on the baseline.
    QTextLayout layout(s, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(t.wrap > 0 ? t.wrap : kPixelLimit);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    if (layout.lineCount() == 0)
        return;
    const QPointF origin(t.x, t.y - layout.lineAt(0).ascent());
    if (t.plate) {
        qreal widest = 0;
        for (int i = 0; i < layout.lineCount(); ++i)
            widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
        drawPlate(p, t, origin.x(), origin.y(), widest, y);
    }
    p.setPen(qcolour(t.colour));
    layout.draw(&p, origin);
}

void drawPolygon(QPainter& p, const Polygon& poly)
{
    QPolygonF outline;
    for (const Point& pt : poly.points)
        outline << QPointF(pt.x, pt.y);
    p.setRenderHint(QPainter::Antialiasing, poly.antialias);
    p.setPen(Qt::NoPen);
    p.setBrush(qcolour(poly.colour));
    p.drawPolygon(outline);
}

// A picture whose white and near-white let the surface show through, made
// once from the source picture at the source's own resolution.
const QImage& withoutWhite(const QPixmap& source)
{
    static QHash<qint64, QImage> cache;
    const qint64 key = source.cacheKey();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 64)
        cache.clear();
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(row[x]) >= 0xF0 && qGreen(row[x]) >= 0xF0 && qBlue(row[x]) >= 0xF0)
                row[x] = qRgba(0, 0, 0, 0);
    }
    return *cache.insert(key, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void drawPicture(QPainter& p, const Picture& pic, const PictureLookup& pictures)
{
    if (pic.width <= 0 || pic.height <= 0 || !pictures)
        return;
    const QPixmap* source = pictures(pic.name);
    if (!source || source->isNull())
        return;
    const QRectF target(pic.x, pic.y, pic.width, pic.height);
    const QRectF region(0, 0, pic.sourceWidth > 0 ? pic.sourceWidth : source->width(),
                        pic.sourceHeight > 0 ? pic.sourceHeight : source->height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A page keeps the picture as it is, not a lossy copy of it.
    p.setRenderHint(QPainter::LosslessImageRendering);
    if (pic.rotation != 0) {
        const QPointF centre = target.center();
        p.translate(centre);
        p.rotate(pic.rotation);
        p.translate(-centre);
    }
    // Straight from the source into the target through the painter's
    // transform: a scaled painter or a printer gets the source's detail.
    if (pic.whiteTransparent)
        p.drawImage(target, withoutWhite(*source), region);
    else
        p.drawPixmap(target, *source, region);
    p.restore();
}

} // namespace

const TextMeasure& textMeasure()
{
    static const PainterMeasure measure;
    return measure;
}

void paint(QPainter& p, const DrawList& list, const PictureLookup& pictures)
{
    p.save();
    int clips = 0;
    for (const Op& op : list.ops()) {
        std::visit(
            [&](const auto& o) {
                using T = std::decay_t<decltype(o)>;
                if constexpr (std::is_same_v<T, FillRect>) {
                    p.setRenderHint(QPainter::Antialiasing, false);
                    fill(p, QRectF(o.x, o.y, o.width, o.height), o.colour);
                } else if constexpr (std::is_same_v<T, ClearRect>) {
                    p.setRenderHint(QPainter::Antialiasing, false);
                    fill(p, QRectF(o.x, o.y, o.width, o.height), kWhite);
                } else if constexpr (std::is_same_v<T, Line>) {
                    drawLine(p, o);
                } else if constexpr (std::is_same_v<T, FrameRect>) {
                    drawFrame(p, o);
                } else if constexpr (std::is_same_v<T, RoundedRect>) {
                    drawRounded(p, o);
                } else if constexpr (std::is_same_v<T, Ellipse>) {
                    drawEllipse(p, o);
                } else if constexpr (std::is_same_v<T, Text>) {
                    drawText(p, o);
                } else if constexpr (std::is_same_v<T, Polygon>) {
                    drawPolygon(p, o);
                } else if constexpr (std::is_same_v<T, Picture>) {
                    drawPicture(p, o, pictures);
                } else if constexpr (std::is_same_v<T, BeginClip>) {
                    p.save();
                    p.setClipRect(QRectF(o.x, o.y, o.width, o.height), Qt::IntersectClip);
                    ++clips;
                } else if constexpr (std::is_same_v<T, EndClip>) {
                    if (clips > 0) {
                        p.restore();
                        --clips;
                    }
                }
            },
            op);
    }
    while (clips-- > 0)
        p.restore();
    p.restore();
}

} // namespace Drawing
