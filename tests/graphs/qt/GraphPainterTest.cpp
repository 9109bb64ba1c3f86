// The graphs on pixels: the painter's pens, polygons and margins, and the
// anterior-posterior graph drawn onto a picture as the printed report and the
// records export draw it.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "graphs/qt/GraphPainter.h"
#include "graphs/qt/cAPGraphCanvas.h"
#include "support/RecordFixture.h"

using namespace Graphs;

namespace {

// Masks off the alpha byte, so each pixel compares against a plain 0xRRGGBB value whatever alpha
// the ARGB32 image holds.
QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

} // namespace

class GraphPainterTest : public QObject {
    Q_OBJECT
private slots:
    void thickPensHangRightAndBelowTheirPath();
    void outlineStaysInsideItsRectangle();
    void missingPicturesAreLeftOut();
    void stanceGraphOnAPicture();
    void swingGraphOnAPictureScalesForIt();
};

// A 4-wide pen on the path from (10, 10) to (20, 10) covers x 10 to 23 and y 10 to 13 (20 + 4 - 1
// = 23, 10 + 4 - 1 = 13), and nothing at x 9, x 24 or y 14.
void GraphPainterTest::thickPensHangRightAndBelowTheirPath()
{
    DrawList list;
    list.add(FillRect{0, 0, 40, 40, kWhite});
    list.add(Line{10, 10, 20, 10, kBlack, 4, 4});
    list.add(Line{10, 30, 20, 20, Colour::rgbOf(0xFF0000), 4, 4});
    list.add(Line{30, 2, 30, 8, Colour::rgbOf(0x0000FF), 1, 1});
    QImage image(40, 40, QImage::Format_ARGB32);
    QPainter p(&image);
    paintDrawList(p, list);
    p.end();
    // The four corners of the covered block: both ends of the path, pushed right and down by the
    // pen.
    for (int x : {10, 23})
        for (int y : {10, 13})
            QCOMPARE(rgb(image, x, y), 0x000000u);
    QCOMPARE(rgb(image, 24, 10), 0xFFFFFFu);
    QCOMPARE(rgb(image, 10, 14), 0xFFFFFFu);
    QCOMPARE(rgb(image, 9, 10), 0xFFFFFFu);
    // The rising red line also hangs right and below: (10, 33) lies three rows under its start at
    // (10, 30).
    QCOMPARE(rgb(image, 15, 27), 0xFF0000u); // along the rising line
    QCOMPARE(rgb(image, 23, 20), 0xFF0000u);
    QCOMPARE(rgb(image, 10, 33), 0xFF0000u);
    QCOMPARE(rgb(image, 30, 2), 0x0000FFu); // a one-pixel line covers both ends
    QCOMPARE(rgb(image, 30, 8), 0x0000FFu);
    QCOMPARE(rgb(image, 31, 5), 0xFFFFFFu);
}

// A 1-wide frame of a 10 by 10 rectangle stays on pixels 0 to 9, so column 10 stays white and the
// inside stays unfilled.
void GraphPainterTest::outlineStaysInsideItsRectangle()
{
    DrawList list;
    list.add(FillRect{0, 0, 20, 20, kWhite});
    list.add(FrameRect{0, 0, 10, 10, kBlack, 1, 1});
    QImage image(20, 20, QImage::Format_ARGB32);
    QPainter p(&image);
    paintDrawList(p, list);
    p.end();
    QCOMPARE(rgb(image, 9, 9), 0x000000u);
    QCOMPARE(rgb(image, 0, 5), 0x000000u);
    QCOMPARE(rgb(image, 10, 9), 0xFFFFFFu);
    QCOMPARE(rgb(image, 5, 5), 0xFFFFFFu);
}

// The lookup finds no pixmap for "gone", so that picture is skipped and the green fill under it
// stays, while "there" is scaled from 367 by 253 to 30 by 20.
void GraphPainterTest::missingPicturesAreLeftOut()
{
    QPixmap red(367, 253);
    red.fill(Qt::red);
    DrawList list;
    list.add(FillRect{0, 0, 60, 60, Colour::rgbOf(0x00FF00)});
    list.add(Picture{"there", 0, 0, 30, 20, 367, 253, true});
    list.add(Picture{"gone", 30, 30, 30, 20, 367, 253, true});
    QImage image(60, 60, QImage::Format_ARGB32);
    QPainter p(&image);
    paintDrawList(p, list, [&](const std::string& name) { return name == "there" ? &red : nullptr; });
    p.end();
    QCOMPARE(rgb(image, 15, 10), 0xFF0000u);
    QCOMPARE(rgb(image, 45, 40), 0x00FF00u);
}

void GraphPainterTest::stanceGraphOnAPicture()
{
    RecordFixture f;
    cData& rec = f.record(); // no complete step, transtibial
    GraphSettings settings;
    settings.magnify = false; // range 100: zero line at 260, scale 2.6
    cAPGraphCanvas canvas;
    canvas.setRecord(&rec);
    canvas.setSettingsSource([&] { return settings; });
    QImage image(600, 400, QImage::Format_ARGB32);
    // The image is refilled grey before each draw, so the white seen after the second draw comes
    // from that draw and not from the first.
    const auto draw = [&] {
        image.fill(Qt::gray);
        QPainter p(&image);
        canvas.stanceMe(p, image.size());
    };
    draw();
    QCOMPARE(rgb(image, 10, 240), 0xFFFFFFu); // the cleared margin
    // The zero line is five rows thick and hangs below its row, 260.
    for (int y = 260; y <= 264; ++y)
        QCOMPARE(rgb(image, 40, y), 0x000000u);
    QCOMPARE(rgb(image, 40, 257), 0x99CC99u); // the green band about the zero line
    QCOMPARE(rgb(image, 300, 241), 0x99CC99u);
    // Glyph pixels depend on the font, so the test looks for any red pixel in a box around the
    // text's start.
    bool red = false; // "Looking For Steps..." from (25, 200)
    for (int x = 25; x < 120 && !red; ++x)
        for (int y = 190; y <= 200 && !red; ++y)
            red = rgb(image, x, y) == 0xFF0000u;
    QVERIFY(red);
    settings.showgreen = false;
    draw();
    QCOMPARE(rgb(image, 300, 241), 0xFFFFFFu);
}

// The screen's paint leaves a baseline of 152 for a widget 234 high, but the 400-high picture puts
// its zero line at 260 and leaves 152 white.
void GraphPainterTest::swingGraphOnAPictureScalesForIt()
{
    RecordFixture f;
    cData& rec = f.record();
    cAPGraphCanvas canvas;
    canvas.setRecord(&rec);
    canvas.setDisplayphase(1);
    canvas.resize(619, 234);
    (void)canvas.grab(); // the screen's paint first: swing range 5, zero line at 152
    QCOMPARE(canvas.graph().baseline, 152);
    QImage image(1000, 400, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    QPainter p(&image);
    canvas.swingMe(p, image.size());
    p.end();
    for (int y = 260; y <= 264; ++y)
        QCOMPARE(rgb(image, 40, y), 0x000000u);
    QCOMPARE(rgb(image, 40, 152), 0xFFFFFFu);
}

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(GraphPainterTest)
#include "GraphPainterTest.moc"
