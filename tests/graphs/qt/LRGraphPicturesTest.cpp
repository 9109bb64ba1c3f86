// The medial-lateral graph as pictures and on pages: the records export's
// pictures of fixed size in either phase, drawings that stay inside their own
// rectangle whatever the record holds, and drawings off screen (of either
// moment graph) that leave what the window shows alone.
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "files/RecordFiles.h"
#include "graphs/qt/TrialGraphPictures.h"
#include "graphs/qt/cAPGraphCanvas.h"
#include "graphs/qt/cLRGraphCanvas.h"
#include "support/RecordFixture.h"
#include "trialview/SyntheticTrial.h"
#include "trialview/TrialOpening.h"

using namespace Graphs;

namespace {

QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

bool anyPixelOf(const QImage& image, const QRect& r, const std::function<bool(QRgb)>& test)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(rgb(image, x, y)))
                return true;
    return false;
}

// Pixels outside `inside` that are not the page's grey.
int marksOutside(const QImage& page, const QRect& inside)
{
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!inside.contains(x, y) && rgb(page, x, y) != 0x808080u)
                ++n;
    return n;
}

// The medial-lateral graph of `rec` in one phase as a picture of its own.
QImage lrPicture(const cData& rec, bool swing, QSize size, const GraphSettings& settings)
{
    return graphPicture(rec, {TrialGraph::medialLateral, swing}, settings, size);
}

// A canvas's graph in one phase drawn off screen onto `p` over `size`, as a
// page draws it.
template <typename Canvas>
void drawOffScreen(QPainter& p, const Canvas& canvas, TrialGraph graph, bool swing, QSize size)
{
    Drawing::paint(p, offScreenDrawing(*canvas.record(), {graph, swing}, canvas.settings(), size, canvas.pictures()),
                   canvas.pictures());
}

GraphSettings exportSettings(bool magnify = false)
{
    GraphSettings s;
    s.magnify = magnify;
    s.units = Globals::myunits::metric;
    return s;
}

} // namespace

class LRGraphPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void exportPicturesOfTheirFixedSizeInEitherPhase();
    void aPictureForAnotherSizeScalesForIt();
    void drawingOffScreenLeavesTheWindowsGraphAlone();
    void aDrawingOnAPageStaysInsideItsRectangle_data();
    void aDrawingOnAPageStaysInsideItsRectangle();
    void aCanvasWithoutARecordIsWhite();
};

void LRGraphPicturesTest::exportPicturesOfTheirFixedSizeInEitherPhase()
{
    RecordFixture f;
    cData& rec = f.record(); // transfemoral, left side, steps 2 to 5
    QVERIFY(readBinary(rec, KAVREN_FIXTURES "/records/binary_v5_six_steps.KVB"));
    TrialOpening::takeStepCounts(rec);
    const QImage stance = lrPicture(rec, false, QSize(1000, 400), exportSettings());
    const QImage swing = lrPicture(rec, true, QSize(1000, 400), exportSettings());
    for (const QImage* image : {&stance, &swing}) {
        QCOMPARE(image->size(), QSize(1000, 400));
        for (int x = 499; x <= 503; ++x) // the zero line, five wide, above the curves' ends
            QCOMPARE(rgb(*image, x, 20), 0x000000u);
        QVERIFY(rgb(*image, 504, 20) != 0x000000u);
        QCOMPARE(rgb(*image, 0, 300), 0x9F9F9Fu); // the outline
        QCOMPARE(rgb(*image, 999, 300), 0x9F9F9Fu);
        QCOMPARE(rgb(*image, 250, 300), 0x4D4D4Du); // the +25 Nm quarter line
    }
    // The stance picture: the midstance line over grid row 5, the green band
    // left of the zero line (transfemoral, left side), the left foot right of
    // the middle.
    QCOMPARE(rgb(stance, 100, 206), 0x000000u);
    QCOMPARE(rgb(stance, 150, 215), 0x99CC99u);
    // (Past the grid's lines and the midstance line, the foot's colours.)
    const auto footColour = [](QRgb c) { return c != 0xFFFFFF && c != 0xB8B8B8 && c != 0x000000; };
    QVERIFY(anyPixelOf(stance, QRect(611, 40, 222, 320), footColour));
    QVERIFY(!anyPixelOf(stance, QRect(850, 40, 100, 320), footColour));
    // The swing picture: the grid alone there, no band, the foot at the right edge.
    QCOMPARE(rgb(swing, 100, 206), 0xB8B8B8u);
    QCOMPARE(rgb(swing, 150, 215), 0xFFFFFFu);
    QVERIFY(anyPixelOf(swing, QRect(850, 40, 140, 320), footColour));
    // The curves left of the zero line: step 5's orange among them.
    QVERIFY(anyPixelOf(stance, QRect(400, 15, 99, 385), [](QRgb c) { return c == 0xFF8000; }));
}

void LRGraphPicturesTest::aPictureForAnotherSizeScalesForIt()
{
    RecordFixture f;
    cData& rec = f.record();
    const QImage small = lrPicture(rec, true, QSize(476, 202), exportSettings());
    QCOMPARE(small.size(), QSize(476, 202));
    for (int x = 237; x <= 241; ++x) // zero line at 238 - 1
        QCOMPARE(rgb(small, x, 100), 0x000000u);
    QCOMPARE(rgb(small, 475, 100), 0x9F9F9Fu);
}

void LRGraphPicturesTest::drawingOffScreenLeavesTheWindowsGraphAlone()
{
    RecordFixture f;
    cData& rec = f.record();
    fillSyntheticWalk(rec);
    GraphSettings settings = exportSettings(true);

    cLRGraphCanvas lr;
    lr.setRecord(&rec);
    lr.setSettingsSource([&] { return settings; });
    lr.setDisplayphase(1);
    lr.resize(476, 202);
    cAPGraphCanvas ap;
    ap.setRecord(&rec);
    ap.setSettingsSource([&] { return settings; });
    ap.setDisplayphase(1);
    ap.resize(619, 234);
    (void)lr.grab();
    (void)ap.grab();
    // The screen shows the swing graphs: 2 Nm across the medial-lateral one.
    QCOMPARE(lr.graph().fullrange, 2.0);
    QCOMPARE(lr.graph().baseline, 238);
    const cLRGraph lrBefore = lr.graph();
    const cAPGraph apBefore = ap.graph();
    QVERIFY(lrBefore.plotLRMax > 0);
    QVERIFY(apBefore.plotAPMin < 0);

    // The report's stance graphs on a page and the export's pictures.
    QImage page(1200, 900, QImage::Format_ARGB32);
    QPainter p(&page);
    for (bool swing : {false, true}) {
        drawOffScreen(p, lr, TrialGraph::medialLateral, swing, QSize(1000, 400));
        drawOffScreen(p, ap, TrialGraph::anteriorPosterior, swing, QSize(1000, 400));
    }
    p.end();
    const QImage picture = lrPicture(rec, false, QSize(1000, 400), lr.settings());
    QCOMPARE(picture.size(), QSize(1000, 400));

    const cLRGraph& lrAfter = lr.graph();
    QCOMPARE(lrAfter.fullrange, lrBefore.fullrange);
    QCOMPARE(lrAfter.scale, lrBefore.scale);
    QCOMPARE(lrAfter.baseline, lrBefore.baseline);
    QCOMPARE(lrAfter.w1, lrBefore.w1);
    QCOMPARE(lrAfter.plotLRMax, lrBefore.plotLRMax);
    QCOMPARE(lrAfter.plotLRMin, lrBefore.plotLRMin);
    QVERIFY(lrAfter.MLOptimum == lrBefore.MLOptimum);
    QCOMPARE(lrAfter.displayphase, 1);
    const cAPGraph& apAfter = ap.graph();
    QCOMPARE(apAfter.range, apBefore.range);
    QCOMPARE(apAfter.scale, apBefore.scale);
    QCOMPARE(apAfter.baseline, apBefore.baseline);
    QCOMPARE(apAfter.plotAPMax, apBefore.plotAPMax);
    QCOMPARE(apAfter.plotAPMin, apBefore.plotAPMin);
    QVERIFY(apAfter.APOptimum == apBefore.APOptimum);
    QCOMPARE(ap.displayphase(), 1);

    // The off-screen stance graph is the stance graph, whatever the screen shows.
    QCOMPARE(rgb(picture, 100, 206), 0x000000u); // the midstance line
}

void LRGraphPicturesTest::aDrawingOnAPageStaysInsideItsRectangle_data()
{
    QTest::addColumn<double>("moment");
    QTest::addColumn<double>("largest");
    QTest::addColumn<bool>("swing");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("moments far past the magnified range") << 500.0 << 4.0 << false;
    QTest::newRow("swing past its 2 Nm") << -80.0 << 4.0 << true;
    QTest::newRow("moments huge") << 1e300 << 1e300 << false;
    QTest::newRow("moments infinite") << inf << inf << true;
    QTest::newRow("moments no number") << nan << nan << false;
    QTest::newRow("all zero") << 0.0 << 0.0 << false;
}

void LRGraphPicturesTest::aDrawingOnAPageStaysInsideItsRectangle()
{
    QFETCH(double, moment);
    QFETCH(double, largest);
    QFETCH(bool, swing);
    RecordFixture f;
    cData& rec = f.record();
    fillSyntheticWalk(rec);
    rec.includestep.fill(true);
    for (std::size_t s = 0; s < 7; ++s)
        for (std::size_t k = 3; k < 300; k += 7)
            rec.LRstepdata[s][k] = k % 2 ? moment : -moment;
    rec.dataIndex[0] = {200, 150}; // an average step past its last sample
    rec.MAXLRmax = largest;
    rec.MAXAPmax = largest;
    GraphSettings settings = exportSettings(true);
    cLRGraphCanvas lr;
    lr.setRecord(&rec);
    lr.setSettingsSource([&] { return settings; });
    QImage page(700, 400, QImage::Format_ARGB32);
    page.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&page);
    p.translate(100, 50);
    drawOffScreen(p, lr, TrialGraph::medialLateral, swing, QSize(476, 202));
    p.end();
    QCOMPARE(marksOutside(page, QRect(100, 50, 476, 202)), 0);
    QCOMPARE(rgb(page, 560, 50), 0x9F9F9Fu); // its own outline, above the curves' ends
}

void LRGraphPicturesTest::aCanvasWithoutARecordIsWhite()
{
    cLRGraphCanvas lr;
    lr.resize(476, 202);
    const QImage shot = lr.grab().toImage();
    QVERIFY(!anyPixelOf(shot, shot.rect(), [](QRgb c) { return c != 0xFFFFFF; }));
}

QTEST_MAIN(LRGraphPicturesTest)
#include "LRGraphPicturesTest.moc"
