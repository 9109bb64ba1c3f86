// The anterior-posterior graph drawn onto a picture as the printed report and
// the records export draw it.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "graphs/qt/TrialGraphPictures.h"
#include "graphs/qt/cAPGraphCanvas.h"
#include "support/RecordFixture.h"

using namespace Graphs;

namespace {

QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// The canvas's graph in one phase drawn off screen onto `p` over `size`, as a
// page or a picture draws it.
void drawOffScreen(QPainter& p, const cAPGraphCanvas& canvas, bool swing, QSize size)
{
    const GraphView view{TrialGraph::anteriorPosterior, swing};
    Drawing::paint(p, offScreenDrawing(*canvas.record(), view, canvas.settings(), size, canvas.pictures()),
                   canvas.pictures());
}

} // namespace

class GraphPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void stanceGraphOnAPicture();
    void swingGraphOnAPictureScalesForIt();
    void aGraphOnAPageAtFourTimesItsSizeKeepsItsWeight();
};

void GraphPicturesTest::stanceGraphOnAPicture()
{
    RecordFixture f;
    cData& rec = f.record(); // no complete step, transtibial
    GraphSettings settings;
    settings.magnify = false; // range 100: zero line at 260, scale 2.6
    cAPGraphCanvas canvas;
    canvas.setRecord(&rec);
    canvas.setSettingsSource([&] { return settings; });
    QImage image(600, 400, QImage::Format_ARGB32);
    const auto draw = [&] {
        image.fill(Qt::gray);
        QPainter p(&image);
        drawOffScreen(p, canvas, false, image.size());
    };
    draw();
    QCOMPARE(rgb(image, 10, 240), 0xFFFFFFu); // the cleared margin
    for (int y = 260; y <= 264; ++y)
        QCOMPARE(rgb(image, 40, y), 0x000000u);
    QCOMPARE(rgb(image, 40, 257), 0x99CC99u); // the green band about the zero line
    QCOMPARE(rgb(image, 300, 241), 0x99CC99u);
    bool red = false; // "Looking For Steps..." from (25, 200)
    for (int x = 25; x < 120 && !red; ++x)
        for (int y = 190; y <= 200 && !red; ++y)
            red = rgb(image, x, y) == 0xFF0000u;
    QVERIFY(red);
    settings.showgreen = false;
    draw();
    QCOMPARE(rgb(image, 300, 241), 0xFFFFFFu);
}

void GraphPicturesTest::swingGraphOnAPictureScalesForIt()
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
    drawOffScreen(p, canvas, true, image.size());
    p.end();
    for (int y = 260; y <= 264; ++y)
        QCOMPARE(rgb(image, 40, y), 0x000000u);
    QCOMPARE(rgb(image, 40, 152), 0xFFFFFFu);
}

void GraphPicturesTest::aGraphOnAPageAtFourTimesItsSizeKeepsItsWeight()
{
    RecordFixture f;
    cData& rec = f.record();
    GraphSettings settings;
    settings.magnify = false; // zero line at 260, time grid at x 76
    cAPGraphCanvas canvas;
    canvas.setRecord(&rec);
    canvas.setSettingsSource([&] { return settings; });
    // As a page at four times the screen's resolution draws it.
    QImage image(2400, 1600, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    QPainter p(&image);
    p.scale(4, 4);
    drawOffScreen(p, canvas, false, QSize(600, 400));
    p.end();
    for (int y = 1040; y < 1060; ++y) // the zero line, 5 units high
        QCOMPARE(rgb(image, 160, y), 0x000000u);
    QVERIFY(rgb(image, 160, 1039) != 0x000000u);
    QVERIFY(rgb(image, 160, 1060) != 0x000000u);
    for (int x = 304; x < 308; ++x) // a line of the time grid, 1 unit wide
        QCOMPARE(rgb(image, x, 120), 0xB8B8B8u);
    QCOMPARE(rgb(image, 303, 120), 0xFFFFFFu);
    QCOMPARE(rgb(image, 308, 120), 0xFFFFFFu);
}

QTEST_MAIN(GraphPicturesTest)
#include "GraphPicturesTest.moc"
