// The one painter on pixels: nib pens, outlines and missing pictures; one
// drawing on a picture at its own size, under a painter scaled four times and
// on a PDF page at printer resolution rasterised by pdftoppm, where every
// line, frame and text scales and the picture keeps the source's detail;
// clipping; anti-aliasing chosen per operation; pixels that neither the
// desktop's palette nor its font change; and texts measured as they are set.
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <set>
#include <string>

#include "drawing/SansMeasure.h"
#include "drawing/qt/Painter.h"
#include "drawing/qt/Picture.h"

using namespace Drawing;

namespace {

QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

constexpr QSize kUnits(60, 40);
constexpr Rgb kYellow = 0xFFFF00;
constexpr Rgb kGrid = 0x4D4D4D;
constexpr Rgb kBlue = 0x0000FF;

// A source picture far finer than the drawing's units: 480 pixels square in
// vertical stripes 20 pixels wide, black and white by turns.
QPixmap stripes()
{
    QImage image(480, 480, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, (x / 20) % 2 ? 0xFFFFFFFF : 0xFF000000);
    return QPixmap::fromImage(image);
}

PictureLookup lookupOf(const QPixmap& picture)
{
    return [&picture](const std::string& name) { return name == "stripes" ? &picture : nullptr; };
}

// What the scaled surfaces are checked with: a frame, a one-unit grid line and
// a vertical line, a text, and the striped picture over yellow with its white
// let through, 24 stripes into 12 units.
DrawList sample()
{
    DrawList g;
    g.add(FillRect{0, 0, kUnits.width(), kUnits.height(), kWhite});
    g.add(FillRect{40, 4, 12, 12, kYellow});
    g.add(Picture{"stripes", 40, 4, 12, 12, 0, 0, true});
    g.add(nibLine(5, 20, 35, 20, kGrid));
    g.add(nibLine(30, 24, 30, 34, kBlue));
    g.add(Text{5, 14, 0, 10, kBlack, "Hg"});
    g.add(FrameRect{0, 0, kUnits.width(), kUnits.height(), kDarkBevel, 1, 1});
    return g;
}

QImage render(const DrawList& list, double scale, const PictureLookup& pictures = {}, QSize units = kUnits)
{
    QImage image(units * scale, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter p(&image);
    p.scale(scale, scale);
    paint(p, list, pictures);
    p.end();
    return image;
}

// The bounds of the ink (anything darker than light grey) inside `area`.
QRect ink(const QImage& image, QRect area)
{
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 0xC0)
                found |= QRect(x, y, 1, 1);
    return found;
}

} // namespace

class PainterTest : public QObject {
    Q_OBJECT
private slots:
    void thickPensHangRightAndBelowTheirPath();
    void outlineStaysInsideItsRectangle();
    void missingPicturesAreLeftOut();
    void aDrawingMadeIntoItsOwnPictureIsWhiteWhereItDrawsNothing();
    void aScaledPainterScalesEveryPenTextAndPicture();
    void aPdfPageAtPrinterResolutionShowsTheSameDrawing();
    void clipsHoldForTheirGroupOfOperations();
    void antiAliasingIsChosenPerOperation();
    void neitherTheDesktopsPaletteNorItsFontChangeThePixels();
    void aTextOnAPlateReadsOverWhatLiesUnderIt();
    void textShapesAreCentredOnTheirPointAndTurnAboutIt();
    void lineBreaksOfEveryPlatformStartANewLine();
    void linesSetByItsMeasureAreTheLinesItWraps();
    void theSansMeasureSetsTextsAsThePainterDoes();

private:
    // The sample drawn at four times its size, on whatever surface: every
    // one-unit line four pixels thick, the text four times as tall as at its
    // own size, the picture's stripes one device pixel each, its white
    // showing the yellow beneath. `tolerance` allows for a rasteriser's
    // rounding of colours.
    void checkFourTimes(const QImage& image, int tolerance);
    QRect textAtOwnSize_;
};

void PainterTest::thickPensHangRightAndBelowTheirPath()
{
    DrawList list;
    list.add(FillRect{0, 0, 40, 40, kWhite});
    list.add(Line{10, 10, 20, 10, kBlack, 4, 4});
    list.add(Line{10, 30, 20, 20, Rgb{0xFF0000}, 4, 4});
    list.add(Line{30, 2, 30, 8, Rgb{0x0000FF}, 1, 1});
    QImage image(40, 40, QImage::Format_ARGB32);
    QPainter p(&image);
    paint(p, list);
    p.end();
    for (int x : {10, 23})
        for (int y : {10, 13})
            QCOMPARE(rgb(image, x, y), 0x000000u);
    QCOMPARE(rgb(image, 24, 10), 0xFFFFFFu);
    QCOMPARE(rgb(image, 10, 14), 0xFFFFFFu);
    QCOMPARE(rgb(image, 9, 10), 0xFFFFFFu);
    QCOMPARE(rgb(image, 15, 27), 0xFF0000u); // along the rising line
    QCOMPARE(rgb(image, 23, 20), 0xFF0000u);
    QCOMPARE(rgb(image, 10, 33), 0xFF0000u);
    QCOMPARE(rgb(image, 30, 2), 0x0000FFu); // a one-pixel line covers both ends
    QCOMPARE(rgb(image, 30, 8), 0x0000FFu);
    QCOMPARE(rgb(image, 31, 5), 0xFFFFFFu);
}

void PainterTest::outlineStaysInsideItsRectangle()
{
    DrawList list;
    list.add(FillRect{0, 0, 20, 20, kWhite});
    list.add(FrameRect{0, 0, 10, 10, kBlack, 1, 1});
    QImage image(20, 20, QImage::Format_ARGB32);
    QPainter p(&image);
    paint(p, list);
    p.end();
    QCOMPARE(rgb(image, 9, 9), 0x000000u);
    QCOMPARE(rgb(image, 0, 5), 0x000000u);
    QCOMPARE(rgb(image, 10, 9), 0xFFFFFFu);
    QCOMPARE(rgb(image, 5, 5), 0xFFFFFFu);
}

void PainterTest::missingPicturesAreLeftOut()
{
    QPixmap red(367, 253);
    red.fill(Qt::red);
    DrawList list;
    list.add(FillRect{0, 0, 60, 60, Rgb{0x00FF00}});
    list.add(Picture{"there", 0, 0, 30, 20, 367, 253, true});
    list.add(Picture{"gone", 30, 30, 30, 20, 367, 253, true});
    QImage image(60, 60, QImage::Format_ARGB32);
    QPainter p(&image);
    paint(p, list, [&](const std::string& name) { return name == "there" ? &red : nullptr; });
    p.end();
    QCOMPARE(rgb(image, 15, 10), 0xFF0000u);
    QCOMPARE(rgb(image, 45, 40), 0x00FF00u);
}

void PainterTest::aDrawingMadeIntoItsOwnPictureIsWhiteWhereItDrawsNothing()
{
    DrawList list;
    list.add(FillRect{10, 5, 20, 10, Rgb{0x0000FF}});
    const QImage image = Drawing::picture(list, QSize(1000, 400));
    QCOMPARE(image.size(), QSize(1000, 400));
    QCOMPARE(rgb(image, 0, 0), 0xFFFFFFu);
    QCOMPARE(rgb(image, 999, 399), 0xFFFFFFu);
    QCOMPARE(rgb(image, 10, 5), 0x0000FFu);
    QCOMPARE(rgb(image, 29, 14), 0x0000FFu);
    QCOMPARE(rgb(image, 30, 15), 0xFFFFFFu);
    // A size of nothing still answers a picture to hand on.
    QVERIFY(!Drawing::picture(list, QSize(0, 0)).isNull());
}

void PainterTest::checkFourTimes(const QImage& image, int tolerance)
{
    QCOMPARE(image.size(), kUnits * 4);
    const auto is = [&](int x, int y, Rgb colour) {
        if (!near(rgb(image, x, y), colour, tolerance))
            qWarning("pixel (%d, %d) is %06x, not %06x", x, y, rgb(image, x, y), colour);
        return near(rgb(image, x, y), colour, tolerance);
    };
    // The frame: four pixels on every side.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(is(i, 100, kDarkBevel));
        QVERIFY(is(239 - i, 100, kDarkBevel));
        QVERIFY(is(100, i, kDarkBevel));
        QVERIFY(is(100, 159 - i, kDarkBevel));
    }
    QVERIFY(is(4, 100, kWhite));
    QVERIFY(is(235, 100, kWhite));
    QVERIFY(is(100, 4, kWhite));
    // The one-unit lines: rows 80 to 83, columns 120 to 123.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(is(60, 80 + i, kGrid));
        QVERIFY(is(120 + i, 110, kBlue));
    }
    QVERIFY(is(60, 79, kWhite));
    QVERIFY(is(60, 84, kWhite));
    QVERIFY(is(119, 110, kWhite));
    QVERIFY(is(124, 110, kWhite));
    // The text: four times as tall and as wide as at its own size.
    const QRect text = ink(image, QRect(16, 4, 100, 68));
    QVERIFY2(text.height() >= 3.5 * textAtOwnSize_.height() && text.height() <= 4.5 * textAtOwnSize_.height(),
             qPrintable(QStringLiteral("%1 pixels tall against %2").arg(text.height()).arg(textAtOwnSize_.height())));
    QVERIFY(text.width() >= 3.5 * textAtOwnSize_.width() && text.width() <= 4.5 * textAtOwnSize_.width());
    // The picture: 24 stripes into 48 device pixels, black and the yellow
    // beneath its white, never white. At its own size they would be two
    // stripes a pixel, a grey, and so would a copy of that scaled up. A page's
    // rasteriser may blend the stripes' edges.
    int black = 0, yellow = 0, changes = 0;
    for (int x = 162; x < 206; ++x) {
        const QRgb c = rgb(image, x, 40);
        QVERIFY2(!near(c, kWhite, 0x30), qPrintable(QString::number(c, 16)));
        black += near(c, kBlack, 0x20);
        yellow += near(c, kYellow, 0x20);
        changes += near(c, kBlack, 0x80) != near(rgb(image, x - 1, 40), kBlack, 0x80);
    }
    if (tolerance == 0)
        QCOMPARE(black + yellow, 44);
    QVERIFY2(black >= 8 && yellow >= 8, qPrintable(QStringLiteral("%1 black, %2 yellow").arg(black).arg(yellow)));
    QVERIFY2(changes >= 20, qPrintable(QString::number(changes)));
}

void PainterTest::aScaledPainterScalesEveryPenTextAndPicture()
{
    const QPixmap picture = stripes();
    const QImage own = render(sample(), 1, lookupOf(picture));
    QCOMPARE(rgb(own, 0, 20), kDarkBevel);
    QCOMPARE(rgb(own, 1, 20), kWhite);
    QCOMPARE(rgb(own, 15, 20), kGrid);
    QCOMPARE(rgb(own, 15, 21), kWhite);
    textAtOwnSize_ = ink(own, QRect(4, 1, 25, 17));
    QVERIFY(textAtOwnSize_.height() >= 7); // "Hg" at 10 units
    checkFourTimes(render(sample(), 4, lookupOf(picture)), 0);
}

void PainterTest::aPdfPageAtPrinterResolutionShowsTheSameDrawing()
{
    const QPixmap picture = stripes();
    textAtOwnSize_ = ink(render(sample(), 1, lookupOf(picture)), QRect(4, 1, 25, 17));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdfPath = dir.filePath(QStringLiteral("drawing.pdf"));
    {
        // A page the drawing's size in points, at 1200 dots to the inch.
        QPdfWriter pdf(pdfPath);
        pdf.setResolution(1200);
        pdf.setPageSize(QPageSize(QSizeF(kUnits), QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&pdf);
        p.scale(1200.0 / 72.0, 1200.0 / 72.0);
        paint(p, sample(), lookupOf(picture));
    }
    // Four device pixels a unit.
    const QString stem = dir.filePath(QStringLiteral("page"));
    QCOMPARE(QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("288"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdfPath, stem}),
             0);
    const QImage page = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!page.isNull());
    checkFourTimes(page, 0x10);
}

void PainterTest::clipsHoldForTheirGroupOfOperations()
{
    DrawList g;
    g.add(FillRect{0, 0, 40, 40, kWhite});
    g.add(BeginClip{10, 10, 20, 20});
    g.add(FillRect{0, 0, 40, 40, Rgb{0xFF0000}});
    g.add(BeginClip{0, 0, 15, 40}); // within the clip around it: 10 to 14 across
    g.add(FillRect{0, 0, 40, 40, kBlue});
    g.add(EndClip{});
    g.add(Ellipse{18, 18, 4, 4, Rgb{0x00FF00}, 0, false});
    g.add(EndClip{});
    g.add(FillRect{35, 35, 5, 5, kBlack});
    for (int scale : {1, 4}) {
        const QImage image = render(g, scale, {}, QSize(40, 40));
        const auto at = [&](int x, int y) { return rgb(image, x * scale, y * scale); };
        QCOMPARE(at(5, 5), kWhite);
        QCOMPARE(at(32, 20), kWhite);
        QCOMPARE(at(12, 20), kBlue);
        QCOMPARE(at(16, 20), 0xFF0000u);
        QCOMPARE(at(29, 29), 0xFF0000u);
        QCOMPARE(at(20, 20), 0x00FF00u);
        QCOMPARE(at(37, 37), kBlack); // after the group, unclipped
        QCOMPARE(rgb(image, 30 * scale, 20 * scale), kWhite);
    }
}

void PainterTest::antiAliasingIsChosenPerOperation()
{
    struct Case {
        const char* name;
        Op op;
    };
    const Case cases[] = {
        {"centred line", Line{2, 3, 37, 17, kBlack, 2, 2, Stroke::flatCap}},
        {"nib line", Line{2, 3, 37, 17, kBlack, 2, 2, Stroke::nib}},
        {"ellipse outline", Ellipse{3, 2, 33, 16, kBlack, 2}},
        {"rounded rectangle", RoundedRect{3.5, 2.5, 33, 15, 6, kBlack}},
        {"polygon", Polygon{{{2, 2}, {37, 9}, {5, 18}}, kBlack}},
    };
    for (const Case& c : cases) {
        for (bool smooth : {false, true}) {
            DrawList g;
            g.add(FillRect{0, 0, 40, 20, kWhite});
            Op op = c.op;
            std::visit(
                [&](auto& o) {
                    if constexpr (requires { o.antialias; })
                        o.antialias = smooth;
                },
                op);
            std::visit([&](const auto& o) { g.add(o); }, op);
            const QImage image = render(g, 1, {}, QSize(40, 20));
            std::set<QRgb> colours;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    colours.insert(rgb(image, x, y));
            if (smooth)
                QVERIFY2(colours.size() > 2, c.name);
            else
                QVERIFY2((colours == std::set<QRgb>{0x000000, 0xFFFFFF}), c.name);
        }
    }
}

void PainterTest::aTextOnAPlateReadsOverWhatLiesUnderIt()
{
    // A red caption over a red bar: on its white plate it reads, and the
    // plate reaches no further than the text (and a unit around it).
    constexpr Rgb kRed = 0xFF0000;
    for (const bool wrapped : {false, true}) {
        DrawList g;
        g.add(FillRect{0, 0, 80, 40, kRed});
        Text t{10, 20, wrapped ? 30 : 0, 12, kRed, wrapped ? "Prosth Prosth" : "Prosth"};
        t.plate = kWhite;
        g.add(t);
        for (int scale : {1, 4}) {
            const QImage image = render(g, scale, {}, QSize(80, 40));
            int white = 0, red = 0;
            for (int y = 8 * scale; y < 22 * scale; ++y)
                for (int x = 10 * scale; x < 40 * scale; ++x) {
                    const QRgb c = rgb(image, x, y);
                    white += c == kWhite;
                    red += near(c, kRed, 0x30);
                }
            QVERIFY2(white > 50 * scale * scale, "the plate is there");
            QVERIFY2(red > 20 * scale * scale, "the text on it");
            // Left of the text and well below its last line the bar shows.
            QCOMPARE(rgb(image, 5 * scale, 15 * scale), kRed);
            QCOMPARE(rgb(image, 60 * scale, 2 * scale), kRed);
            QCOMPARE(rgb(image, 20 * scale, (wrapped ? 39 : 28) * scale), kRed);
        }
    }
    // Without a plate the caption is lost in the bar.
    DrawList g;
    g.add(FillRect{0, 0, 80, 40, kRed});
    g.add(Text{10, 20, 0, 12, kRed, "Prosth"});
    const QImage image = render(g, 1, {}, QSize(80, 40));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            QVERIFY(near(rgb(image, x, y), kRed, 0x30));
}

void PainterTest::neitherTheDesktopsPaletteNorItsFontChangeThePixels()
{
    const QPixmap picture = stripes();
    const QImage before = render(sample(), 1, lookupOf(picture));
    const QPalette palette = QGuiApplication::palette();
    const QFont font = QGuiApplication::font();
    QPalette loud(Qt::red);
    loud.setColor(QPalette::Dark, Qt::green);
    loud.setColor(QPalette::Text, Qt::magenta);
    loud.setColor(QPalette::WindowText, Qt::cyan);
    QGuiApplication::setPalette(loud);
    QFont odd(QStringLiteral("DejaVu Serif"));
    odd.setPixelSize(20);
    odd.setItalic(true);
    odd.setBold(true);
    odd.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    odd.setCapitalization(QFont::AllUppercase);
    QGuiApplication::setFont(odd);
    const QImage after = render(sample(), 1, lookupOf(picture));
    QGuiApplication::setPalette(palette);
    QGuiApplication::setFont(font);
    QCOMPARE(after, before);
}

// An axis title: a text centred on its point, upright or turned a quarter
// counter-clockwise so that it reads upward, at its own size and scaled; a
// turned text keeps its glyphs on the side its baseline faces.
void PainterTest::textShapesAreCentredOnTheirPointAndTurnAboutIt()
{
    const QSize units(120, 120);
    struct Case {
        const char* name;
        double rotation;
        Anchor anchor;
    };
    const Case cases[] = {
        {"upright, centred", 0, Anchor::middle},
        {"reading upward, centred", -90, Anchor::middle},
        {"reading downward, from its start", 90, Anchor::start},
    };
    for (const Case& c : cases) {
        for (int scale : {1, 4}) {
            DrawList list;
            list.add(FillRect{0, 0, units.width(), units.height(), kWhite});
            Text t{60, 60, 0, 12, kBlack, "Sagittal"};
            t.rotation = c.rotation;
            t.anchor = c.anchor;
            list.add(t);
            const QImage image = render(list, scale, {}, units);
            const QRect found = ink(image, image.rect());
            QVERIFY2(!found.isEmpty(), c.name);
            const QPointF centre = QRectF(found).center() / scale;
            const double along = c.rotation == 0 ? found.width() : found.height();
            const double across = c.rotation == 0 ? found.height() : found.width();
            QVERIFY2(along > 2 * across, c.name); // reads along its turned baseline
            if (c.rotation == 0) {
                QVERIFY2(std::abs(centre.x() - 60) <= 2, c.name);
                QVERIFY2(found.bottom() / scale <= 64 && found.top() / scale >= 45, c.name); // above the baseline, but the g
            } else if (c.rotation == -90) {
                QVERIFY2(std::abs(centre.y() - 60) <= 2, c.name);
                QVERIFY2(found.right() / scale <= 64 && found.left() / scale >= 45, c.name); // left of the point, but the g
            } else {
                QVERIFY2(found.top() / scale >= 59 && found.bottom() / scale > 100, c.name); // from the point down
                QVERIFY2(found.left() / scale >= 56 && found.right() / scale <= 75, c.name); // right of the point, but the g
            }
        }
    }
}

// Notes typed on any platform: a text with line breaks shows one line under
// another, wrapped or not, on the screen and on a scaled surface alike.
void PainterTest::lineBreaksOfEveryPlatformStartANewLine()
{
    const QSize units(200, 80);
    const auto inkOf = [&](const std::string& text, int wrap, int scale) {
        DrawList list;
        list.add(FillRect{0, 0, units.width(), units.height(), kWhite});
        list.add(Text{10, 20, wrap, 10, kBlack, text});
        const QImage image = render(list, scale, {}, units);
        const QRect found = ink(image, image.rect());
        return QRect(found.topLeft() / scale, found.size() / scale);
    };
    for (int scale : {1, 4}) {
        const QRect one = inkOf("line1 line2", 0, scale);
        QVERIFY(!one.isEmpty());
        for (const char* text : {"line1\nline2", "line1\rline2", "line1\r\nline2"}) {
            for (int wrap : {0, 150}) {
                const QRect two = inkOf(text, wrap, scale);
                const QString what =
                    QStringLiteral("%1 wrap %2 scale %3").arg(QString::fromLatin1(text)).arg(wrap).arg(scale);
                QVERIFY2(two.height() >= one.height() * 2, qPrintable(what)); // two lines
                QVERIFY2(two.width() < one.width() * 2 / 3, qPrintable(what));  // each half as wide
                QVERIFY2(std::abs(two.left() - one.left()) <= 1, qPrintable(what));
                QVERIFY2(std::abs(two.top() - one.top()) <= 1, qPrintable(what)); // the first on the baseline
            }
        }
    }
}

// The painter's measure agrees with the painter: a text wrapped by the
// painter, and the same text set line by line where wrapLines and the
// measure's spacing put its lines, give the same pixels.
void PainterTest::linesSetByItsMeasureAreTheLinesItWraps()
{
    const QSize units(260, 120);
    const Text wrapped{10, 20, 150, 10, kBlack, "Toe load late on the left; heel wedge tried.\nReview in six weeks."};
    const TextLines lines = wrapLines(wrapped, textMeasure());
    QVERIFY(lines.lines.size() >= 3); // wrapped at least once before the break
    QVERIFY(!lines.more);
    const LineMetrics metrics = textMeasure().lines(wrapped);
    QVERIFY(metrics.ascent > 0 && metrics.descent > 0);
    QVERIFY(metrics.spacing >= metrics.ascent + metrics.descent);
    for (const std::string& line : lines.lines)
        QVERIFY(textMeasure().width(wrapped, line) <= wrapped.wrap);

    DrawList byPainter, byLines;
    for (DrawList* list : {&byPainter, &byLines})
        list->add(FillRect{0, 0, units.width(), units.height(), kWhite});
    byPainter.add(wrapped);
    for (std::size_t k = 0; k < lines.lines.size(); ++k)
        byLines.add(Text{wrapped.x, wrapped.y + pixel(static_cast<double>(k) * metrics.spacing), 0, 10, kBlack,
                         lines.lines[k]});
    for (int scale : {1, 4})
        QCOMPARE(render(byLines, scale, {}, units), render(byPainter, scale, {}, units));
}

// The measure a drawing places its texts by before any painter sets them
// answers what the painter sets: every text of the graphs' frames about as
// wide, never narrower (a text placed clear of another is clear of it when
// painted), and as high above and below its baseline, at every size.
void PainterTest::theSansMeasureSetsTextsAsThePainterDoes()
{
    const char* const texts[] = {"Initial Contact", "Toe Off", "Midstance", "Midswing", "+18", "-18", "0",
                                 "Step 6", "Average", "Stance Flexion", "33", "-150", "Mid-stance (%)"};
    for (int size = 1; size <= 14; ++size) {
        const Text font{0, 0, 0, size, kBlack, {}};
        for (const char* text : texts) {
            const double painted = textMeasure().width(font, text);
            const double measured = sansMeasure().width(font, text);
            const QString what =
                QStringLiteral("\"%1\" at %2: %3, painted %4").arg(text).arg(size).arg(measured).arg(painted);
            QVERIFY2(measured >= painted - 0.01, qPrintable(what));
            // Set without the pairs the painter draws closer ("To").
            QVERIFY2(measured <= painted * 1.06 + 0.5, qPrintable(what));
        }
        const LineMetrics painted = textMeasure().lines(font);
        const LineMetrics measured = sansMeasure().lines(font);
        QVERIFY2(std::abs(measured.ascent - painted.ascent) < 0.05, qPrintable(QString::number(size)));
        QVERIFY2(std::abs(measured.descent - painted.descent) < 0.05, qPrintable(QString::number(size)));
    }
}

QTEST_MAIN(PainterTest)
#include "PainterTest.moc"
