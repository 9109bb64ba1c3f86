// The live graphs as they paint: the stance graph, the axial-force bars, the
// centre-of-pressure target, the angle indicator and the moment strips, probed
// at pixels the layout fixes; the strips' trace moving once per frame in the
// colours of the gait phases; and the whole window rendered for a look.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

#include <cmath>

#include "live/MomentStrip.h"
#include "drawing/Basics.h"
#include "drawing/qt/Painter.h"
#include "live/qt/ScrollArea.h"
#include "live/qt/StripRing.h"
#include "live/qt/StripPlot.h"
#include "live/qt/cAXGraphLIVE.h"
#include "live/qt/cAngleGraphLIVE.h"
#include "live/qt/cCOPGraphLIVE.h"
#include "live/qt/cStanceGraphLIVE.h"
#include "shell/StepStyle.h"
#include "texts/LocalizationStrings.h"
#include "LiveWindowFixture.h"

namespace {

QRgb rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kWhite = 0xFFFFFF;

bool holds(const QImage& img, QRgb colour)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (rgb(img, x, y) == colour)
                return true;
    return false;
}

QImage render(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Saves a picture of a widget for a person to look at, when KAVREN_SHOTS names a folder.
void shot(QWidget* w, const QString& name)
{
    const QString folder = qEnvironmentVariable("KAVREN_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void fill(cData::PerFrame<double>& a, double v) { a.fill(v); }

// The plain way to scroll a picture, which the strips' ring must match: every
// pixel moved `pixels` away from the entry edge, white let in behind them.
void movePlainly(QImage& picture, StripRing::Axis axis, int pixels)
{
    QImage moved(picture.size(), QImage::Format_RGB32);
    moved.fill(kWhite);
    QPainter p(&moved);
    p.drawImage(axis == StripRing::Axis::across ? QPoint(pixels, 0) : QPoint(0, pixels), picture);
    p.end();
    picture = moved;
}

void drawPlainly(QImage& picture, const Drawing::DrawList& list)
{
    QPainter p(&picture);
    Drawing::paint(p, list);
}

} // namespace

class LiveGraphsTest : public QObject {
    Q_OBJECT
private slots:
    void stanceGraphPutsEachLegOnItsSide();
    void stanceGraphShowsTheExtremesOfTheFrame();
    void stanceGraphCaptionsReadOverATallBar();
    void axialBarsPaintTheWorkedExample();
    void axialBarsCaptionReadsOverALoadPastTheScale();
    void centreOfPressureTargetDrawsFootSnapshotAndNewestPoint();
    void centreOfPressureTargetWithoutItsFootPicture();
    void angleIndicatorTurnsThePyramidByOrientation();
    void stripRingShowsWhatAPictureMovedPixelByPixelShows_data();
    void stripRingShowsWhatAPictureMovedPixelByPixelShows();
    void stripsScrolledRoundTheirPictureManyTimesShowThePlainPicture();
    void stripsPaintedOnlyWhereTheTraceMovesShowWhatAWholePaintShows();
    void stripsTakeEachFrameOnceWhateverThePaints();
    void theFramesOfOneTimerActionEndInOnePaint();
    void stripsDrawTheGaitPhasesInTheirColours();
    void stripsKeepTheirTraceWhileTheStreamIsStopped();
    void stripsAndValuesFollowTheUnitsWhileTheStreamIsStopped();
    void stripAxesStandOverTheTrace();
    void aResizeStartsTheTraceAfresh();
    void windowRenderedStandingAndWalking();
};

void LiveGraphsTest::stanceGraphPutsEachLegOnItsSide()
{
    LiveWindowFixture f;
    fill(f.live->AXval, 35);
    for (auto side : {Globals::amputationside::left, Globals::amputationside::right}) {
        f.live->ampside = side;
        cStanceGraphLIVE g(*f.live);
        g.resize(153, 201);
        const QImage img = render(g);
        const bool left = side == Globals::amputationside::left;
        QCOMPARE(rgb(img, 60, 150), left ? kRed : kBlue);
        QCOMPARE(rgb(img, 100, 150), left ? kBlue : kRed);
        QCOMPARE(rgb(img, 5, 105), QRgb(0x99CC99)); // the 45-55 % band
        QCOMPARE(rgb(img, 60, 100), kWhite);         // above the bars' tops at y 111
        QCOMPARE(rgb(img, 140, 65), QRgb(0x4D4D4D)); // the 75 % line
    }
}

void LiveGraphsTest::stanceGraphShowsTheExtremesOfTheFrame()
{
    LiveWindowFixture f;
    f.live->AXval = {1000, 10, 15, 20, 25, 30, 35, 40, 22, 18, 0};
    cStanceGraphLIVE g(*f.live);
    g.resize(153, 201);
    const QImage img = render(g);
    // The prosthesis bar reaches 40 kg (y 98), the other leg 70 - 10 kg (y 46).
    QCOMPARE(rgb(img, 60, 99), kRed);
    QCOMPARE(rgb(img, 60, 96), kWhite);
    QCOMPARE(rgb(img, 100, 47), kBlue);
    QCOMPARE(rgb(img, 100, 44), kWhite);

    f.live->bodywt = 0; // unknown body weight: no band, no bars, no failure
    const QImage empty = render(g);
    QCOMPARE(rgb(empty, 60, 150), kWhite);
    QCOMPARE(rgb(empty, 100, 150), kWhite);
    QVERIFY(!holds(empty, QRgb(0x99CC99)));
}

void LiveGraphsTest::stanceGraphCaptionsReadOverATallBar()
{
    // 84 kg on a 70 kg client: the red bar runs past the top edge, through
    // the red "Prosth"; the caption still reads, red on white.
    LiveWindowFixture f;
    f.live->ampside = Globals::amputationside::left;
    fill(f.live->AXval, 84);
    cStanceGraphLIVE g(*f.live);
    g.resize(153, 201);
    const QImage img = render(g);
    int white = 0;
    for (int y = 1; y < 16; ++y)
        for (int x = 46; x < 92; ++x)
            white += rgb(img, x, y) == kWhite;
    QVERIFY2(white > 60, qPrintable(QString("%1 white pixels about the caption").arg(white)));
    QCOMPARE(rgb(img, 60, 40), kRed); // the bar below the caption
    shot(&g, "live-stance-graph-84kg");
}

void LiveGraphsTest::axialBarsPaintTheWorkedExample()
{
    LiveWindowFixture f;
    f.live->bodywt = 70;
    f.live->ampside = Globals::amputationside::left;
    fill(f.live->AXval, 35);
    cAXGraphLIVE g(*f.live, f.f.prefs);
    g.resize(162, 411);
    QImage img = render(g);
    QCOMPARE(rgb(img, 60, 300), kRed);
    QCOMPARE(rgb(img, 110, 300), kBlue);
    QCOMPARE(rgb(img, 60, 245), kWhite);
    QCOMPARE(rgb(img, 60, 249), kRed);
    QCOMPARE(rgb(img, 7, 82), QRgb(0xB8B8B8));

    f.live->AXstanding = 69;
    img = render(g);
    QCOMPARE(rgb(img, 60, 88), QRgb(0x996633));

    fill(f.live->AXval, -5);
    img = render(g);
    QCOMPARE(rgb(img, 60, 300), kWhite);
    QCOMPARE(rgb(img, 110, 90), kBlue);
}

void LiveGraphsTest::axialBarsCaptionReadsOverALoadPastTheScale()
{
    // 100 kg on a 70 kg client, 143 %: the red bar stops under the red
    // "Prosth", which reads red on white; the readout says the load.
    LiveWindowFixture f;
    f.live->bodywt = 70;
    f.live->ampside = Globals::amputationside::left;
    fill(f.live->AXval, 100);
    f.live->AXstanding = 100;
    cAXGraphLIVE g(*f.live, f.f.prefs);
    g.resize(162, 411);
    const QImage img = render(g);
    // The caption's letters, red on white, and nothing else there.
    int white = 0, reddish = 0;
    for (int y = 6; y < 24; ++y) {
        for (int x = 49; x < 98; ++x) {
            const QColor c(img.pixel(x, y));
            white += rgb(img, x, y) == kWhite;
            reddish += c != Qt::white && c.red() > 200 && c.green() == c.blue();
        }
    }
    QVERIFY2(white > 600, qPrintable(QString("%1 white pixels about the caption").arg(white)));
    QVERIFY2(reddish > 20 && white + reddish == 18 * 49, qPrintable(QString("%1 red pixels of the caption").arg(reddish)));
    QCOMPARE(rgb(img, 90, 30), kRed); // the bar under the caption
    shot(&g, "live-axial-bars-143-percent");
}

void LiveGraphsTest::centreOfPressureTargetDrawsFootSnapshotAndNewestPoint()
{
    LiveWindowFixture f;
    fill(f.live->LRval, 0);
    fill(f.live->APval, 0);
    f.live->LRval[0] = -9; // sample 0 is never drawn
    f.live->APval[0] = 3;
    f.live->LRstanding = 2;
    f.live->APstanding = 5;
    f.live->AXstanding = 50;
    f.live->MAXAPmax = 10;
    cCOPGraphLIVE g(*f.live, f.f.prefs, f.pics.pictures());
    g.resize(397, 411);
    QImage img = render(g);
    QCOMPARE(rgb(img, 120, 300), QRgb(0x00C000) & 0xFFFFFF); // the left foot
    QCOMPARE(rgb(img, 191, 198), kRed);                        // the newest point, at the centre
    QCOMPARE(rgb(img, 151, 99), QRgb(0x996633));               // the snapshot at (2, 5)
    const QRgb dark = Drawing::kDarkBevel;
    for (int y = 128; y < 148; ++y)
        for (int x = 367; x < 387; ++x)
            QVERIFY2(rgb(img, x, y) != dark, "sample 0 drawn");

    f.live->ampside = Globals::amputationside::right;
    img = render(g);
    QCOMPARE(rgb(img, 120, 300), QRgb(0x00C0C0));

    f.live->AXstanding = 0; // no snapshot: no point, whatever the standing moments
    img = render(g);
    QVERIFY(!holds(img, 0x996633));
}

void LiveGraphsTest::centreOfPressureTargetWithoutItsFootPicture()
{
    LiveWindowFixture f;
    LivePictures none;
    f.live->MAXAPmax = 0; // no scale either: the target alone
    cCOPGraphLIVE g(*f.live, f.f.prefs, none);
    g.resize(397, 411);
    const QImage img = render(g);
    QVERIFY(holds(img, kBlue));
    QVERIFY(!holds(img, kRed));
}

void LiveGraphsTest::angleIndicatorTurnsThePyramidByOrientation()
{
    LiveWindowFixture f;
    cAngleGraphLIVE g(*f.live, f.pics.pictures());
    g.resize(82, 82);
    f.live->Porientation = Globals::pyramidorientation::up;
    g.displayangle = 0;
    QImage img = render(g);
    const QRgb yellow = 0xC0C000;
    QCOMPARE(rgb(img, 40, 40), yellow);
    QCOMPARE(rgb(img, 24, 40), yellow); // 40 wide, 20 high
    QCOMPARE(rgb(img, 40, 24), kWhite);
    QCOMPARE(rgb(img, 41, 3), kBlue);   // the reference mark
    QCOMPARE(rgb(img, 0, 0), QRgb(0x4D4D4D));

    g.displayangle = M_PI / 2; // a quarter turn stands it upright
    img = render(g);
    QCOMPARE(rgb(img, 40, 24), yellow);
    QCOMPARE(rgb(img, 24, 40), kWhite);
    QCOMPARE(rgb(img, 41, 3), kBlue);

    f.live->Porientation = Globals::pyramidorientation::down;
    img = render(g);
    QCOMPARE(rgb(img, 40, 24), QRgb(0xC000C0));

    // Without its label (no live window) the indicator still takes the angle.
    f.live->trackgyro = false;
    f.live->gAngleCorrection = 5;
    g.refreshAngle();
    QVERIFY(std::abs(g.displayangle - 0.0872665) < 1e-7);
}

void LiveGraphsTest::stripRingShowsWhatAPictureMovedPixelByPixelShows_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<QList<int>>("scrolls");
    const QList<int> steps{0, 3, 4, 3, 5, 2, 7, 1, 3, 6, 4};
    QTest::newRow("across, round and round") << int(StripRing::Axis::across) << steps;
    QTest::newRow("down, round and round") << int(StripRing::Axis::down) << steps;
    // A scroll as long as the strip, or longer, leaves it white.
    QTest::newRow("across, past its length") << int(StripRing::Axis::across) << QList<int>{4, 17, 3, 23, 5};
    QTest::newRow("down, past its length") << int(StripRing::Axis::down) << QList<int>{4, 13, 3, 30, 5};
}

void LiveGraphsTest::stripRingShowsWhatAPictureMovedPixelByPixelShows()
{
    QFETCH(int, axis);
    QFETCH(QList<int>, scrolls);
    const auto a = static_cast<StripRing::Axis>(axis);
    const QSize size(17, 13);
    StripRing ring;
    ring.reset(size, a, kWhite);
    QImage plain(size, QImage::Format_RGB32);
    plain.fill(kWhite);
    const bool across = a == StripRing::Axis::across;
    const int length = across ? size.width() : size.height();
    const int side = across ? size.height() : size.width();
    // One mark drawn on both; the ring is told where it lies.
    const auto mark = [&](const auto& op, const QRectF& bounds) {
        Drawing::DrawList list;
        list.add(op);
        ring.draw(list, bounds);
        drawPlainly(plain, list);
    };
    const auto rect = [&](int along, int aside, int alongSize, int asideSize, Drawing::Rgb c) {
        return across ? Drawing::FillRect{along, aside, alongSize, asideSize, c}
                      : Drawing::FillRect{aside, along, asideSize, alongSize, c};
    };
    const auto boundsOf = [](const Drawing::FillRect& r) { return QRectF(r.x, r.y, r.width, r.height); };
    int turn = 0;
    for (int pixels : scrolls) {
        ring.scroll(pixels);
        movePlainly(plain, a, pixels);
        // A mark at the entry edge reaching past the strip's start, a trace
        // line that now and then crosses the ring's seam, and a mark reaching
        // past the strip's end.
        const auto entry = rect(-2, turn % side, pixels + 3, 2, turn % 2 ? 0xFF0000 : 0x0000FF);
        mark(entry, boundsOf(entry));
        const double from = 1.5 + turn % 5, to = 7.25 + turn % 5;
        const double y1 = 2.0 + turn % 4, y2 = 11.0 - turn % 4;
        const Drawing::Line line = across ? Drawing::Line{from, y1, to, y2, 0x00AA00, 3, 3, Drawing::Stroke::squareCap}
                                          : Drawing::Line{y1, from, y2, to, 0x00AA00, 3, 3, Drawing::Stroke::squareCap};
        mark(line, QRectF(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2)).normalized().adjusted(-1.5, -1.5, 1.5, 1.5));
        const auto end = rect(length - 2, side - 2, 5, 5, 0x996633);
        mark(end, boundsOf(end));
        QCOMPARE(ring.picture(), plain);
        // Whatever is not background lies within the bounds the ring tells.
        const QRect drawn = ring.drawnBounds();
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (rgb(plain, x, y) != kWhite)
                    QVERIFY2(drawn.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        ++turn;
    }
    // The picture stays what it is when the strip turns to scroll the other way.
    ring.setAxis(a == StripRing::Axis::across ? StripRing::Axis::down : StripRing::Axis::across);
    QCOMPARE(ring.origin(), 0);
    QCOMPARE(ring.picture(), plain);
}

void LiveGraphsTest::stripsScrolledRoundTheirPictureManyTimesShowThePlainPicture()
{
    LiveWindowFixture f;
    f.designSize();
    f.window->anglebox->setChecked(true);
    ScrollArea* ap = f.window->apgraph->PlotArea();
    ScrollArea* ml = f.window->lrgraph->PlotArea();
    // The same frames, taken the plain way.
    struct Plain {
        ScrollArea* strip;
        Live::StripDirection direction;
        StripRing::Axis axis;
        Live::StripTrace trace;
        QImage picture;
        int moved = 0;
    };
    Plain plains[] = {{ap, Live::apStrip, StripRing::Axis::across, {}, {}},
                      {ml, Live::mlStrip, StripRing::Axis::down, {}, {}}};
    for (Plain& plain : plains) {
        plain.picture = QImage(plain.strip->size(), QImage::Format_RGB32);
        plain.picture.fill(kWhite);
    }
    f.client().walk();
    for (int frame = 0; frame < 160; ++frame) {
        const int refreshes = f.refresh.refreshes;
        f.feed(1);
        if (f.refresh.refreshes == refreshes)
            continue; // the first frames of a stream refresh nothing
        for (Plain& plain : plains) {
            const auto& values = plain.direction == Live::apStrip ? f.live->APval : f.live->LRval;
            const auto step = plain.trace.addFrame(plain.direction, plain.strip->calcScale(),
                                                   std::span<const double>(values.data(), 10));
            movePlainly(plain.picture, plain.axis, step.shift);
            drawPlainly(plain.picture, Live::traceDrawing(step, Globals::phasecolor(f.live->PHASEval[0])));
            plain.moved += step.shift;
            QCOMPARE(plain.strip->frame(), plain.picture);
        }
    }
    // Both went round their pictures more than twice, and show, under their
    // axes, the plain picture.
    QVERIFY(plains[0].moved > 2 * ap->width());
    QVERIFY(plains[1].moved > 2 * ml->height());
    for (Plain& plain : plains) {
        ScrollArea* strip = plain.strip;
        const Live::StripScale s = strip->calcScale();
        QImage expected = plain.picture;
        drawPlainly(expected, plain.direction == Live::apStrip
                                  ? Live::apAxes(s, strip->width(), strip->height(), strip->timescale,
                                                 f.f.prefs.pUnits, LocalizationStrings::SecStr())
                                  : Live::mlAxes(s, strip->width(), strip->height(), strip->timescale, f.f.prefs.pUnits));
        QCOMPARE(render(*strip), expected);
    }
}

namespace {
// The share of the strip that its paints covered, paint by paint.
class PaintedArea final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            const auto* w = static_cast<QWidget*>(watched);
            qint64 area = 0;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                area += qint64(r.width()) * r.height();
            shares.push_back(double(area) / (qint64(w->width()) * w->height()));
        }
        return false;
    }
    std::vector<double> shares;
};

// What the screen shows of a widget: the window's painted pixels, not a new paint.
QImage onScreen(QWidget* w)
{
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
} // namespace

void LiveGraphsTest::stripsPaintedOnlyWhereTheTraceMovesShowWhatAWholePaintShows()
{
    LiveWindowFixture f;
    f.designSize();
    ScrollArea* ap = f.window->apgraph->PlotArea();
    ScrollArea* ml = f.window->lrgraph->PlotArea();
    PaintedArea apPaints, mlPaints;
    ap->installEventFilter(&apPaints);
    ml->installEventFilter(&mlPaints);
    f.client().walk();
    // Walking and standing by turns, on the one-second span, in actions of
    // one to three frames, so that steps of every height pass out of the
    // strips: after each action, the screen shows what a whole paint shows.
    f.window->displayscalePop->setCurrentIndex(0);
    const int actions = 120;
    for (int action = 0; action < actions; ++action) {
        if (action % 11 == 5)
            f.client().stand();
        if (action % 11 == 0)
            f.client().walk();
        f.feed(1 + action % 3);
        QCOMPARE(onScreen(ap), render(*ap));
        QCOMPARE(onScreen(ml), render(*ml));
    }
    // A frame that spans more than the strip (a slower sample rate) moves the
    // whole trace out, on the screen too: here the steps, for a client
    // standing still.
    f.client().walk();
    f.feed(15);
    f.client().stand();
    f.f.master.sampleTime = 1.0;
    f.feed(1);
    QCOMPARE(onScreen(ap), render(*ap));
    QCOMPARE(onScreen(ml), render(*ml));
    // And the paints of most actions covered only a part of the strip (the
    // renders for the comparison are whole paints).
    for (const auto* paints : {&apPaints, &mlPaints}) {
        const auto partial = std::count_if(paints->shares.begin(), paints->shares.end(), [](double s) { return s < 0.95; });
        QVERIFY2(partial > actions / 2, qPrintable(QString::number(partial)));
    }
}

void LiveGraphsTest::stripsTakeEachFrameOnceWhateverThePaints()
{
    LiveWindowFixture f;
    f.designSize();
    ScrollArea* ap = f.window->apgraph->PlotArea();
    f.client().walk();
    f.feed(20);
    const QImage before = ap->frame().copy();
    // Repaints with no new frame (an uncovered window) leave the trace in place.
    for (int i = 0; i < 3; ++i) {
        ap->repaint();
        f.window->grab();
    }
    QCOMPARE(ap->frame(), before);
    // One new frame moves it on by the frame's time: 17 or 18 pixels at 4 s.
    f.feed(1);
    QVERIFY(ap->frame() != before);
    const QImage after = ap->frame();
    int matchShift = -1;
    for (int shift : {17, 18}) {
        bool same = true;
        for (int y = 0; y < before.height() && same; y += 7)
            for (int x = 60; x + shift < before.width() - 1 && same; x += 5)
                same = before.pixel(x, y) == after.pixel(x + shift, y);
        if (same)
            matchShift = shift;
    }
    QVERIFY(matchShift == 17 || matchShift == 18);
}

namespace {
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};
} // namespace

void LiveGraphsTest::theFramesOfOneTimerActionEndInOnePaint()
{
    LiveWindowFixture f;
    f.designSize();
    f.window->anglebox->setChecked(true); // the angle label is rewritten with every frame
    f.client().walk();
    f.feed(4);
    PaintCounter strip, angle;
    f.window->apgraph->PlotArea()->installEventFilter(&strip);
    f.window->anglefld->installEventFilter(&angle);
    for (int action = 0; action < 5; ++action)
        f.feed(3); // three frames decoded in one action, then the event loop paints
    QCOMPARE(strip.paints, 5);
    QCOMPARE(angle.paints, 5);
}

void LiveGraphsTest::stripsDrawTheGaitPhasesInTheirColours()
{
    LiveWindowFixture f;
    f.designSize();
    ScrollArea* ap = f.window->apgraph->PlotArea();
    ScrollArea* ml = f.window->lrgraph->PlotArea();
    f.client().walk();
    f.feed(2); // the first two frames of a stream refresh nothing
    bool sawStance = false, sawSwing = false;
    for (int frame = 0; frame < 40; ++frame) {
        f.feed(1);
        const QRgb phase = Globals::phasecolor(f.live->PHASEval[0]);
        sawStance |= f.live->PHASEval[0] == Globals::phase::stance;
        sawSwing |= f.live->PHASEval[0] == Globals::phase::swing;
        // The newest sample enters at the left edge of the plot area, in the
        // colour of the frame's first sample's phase.
        QCOMPARE(rgb(ap->frame(), 24, ap->trace().lastY), phase);
        QCOMPARE(rgb(ml->frame(), ml->trace().lastx, 12), phase);
    }
    QVERIFY(sawStance && sawSwing);
    QVERIFY(holds(ap->frame(), kRed));
    QVERIFY(holds(ap->frame(), kBlue));
}

void LiveGraphsTest::stripsKeepTheirTraceWhileTheStreamIsStopped()
{
    LiveWindowFixture f;
    f.designSize();
    f.client().walk();
    f.feed(10);
    ScrollArea* ap = f.window->apgraph->PlotArea();
    ScrollArea* ml = f.window->lrgraph->PlotArea();
    const QImage apShown = render(*ap);
    const QImage mlShown = render(*ml);
    const QString apText = f.window->APfld->text();
    const QString lrText = f.window->lrfld->text();
    f.f.master.streaming = false;
    // A paint while stopped (the window uncovered, a page shown again) shows
    // the trace, the grid, the zero line and the scale as they were.
    f.window->Update();
    QCoreApplication::processEvents();
    QCOMPARE(render(*ap), apShown);
    QCOMPARE(render(*ml), mlShown);
    QVERIFY(holds(apShown, 0x000000));
    QVERIFY(holds(apShown, kRed) || holds(apShown, kBlue));
    // What the record holds while nothing streams is not taken into the strips.
    const QImage apTrace = ap->frame();
    f.feed(5);
    QCOMPARE(ap->frame(), apTrace);
    QCOMPARE(f.window->APfld->text(), apText);
    QCOMPARE(f.window->lrfld->text(), lrText);
}

void LiveGraphsTest::stripsAndValuesFollowTheUnitsWhileTheStreamIsStopped()
{
    LiveWindowFixture f;
    f.designSize();
    f.f.prefs.pUnits = Globals::myunits::us;
    f.client().walk();
    f.feed(20);
    // Paused in a stance, on moments that read differently in the two units.
    for (int i = 0; i < 200 && !(std::fabs(f.live->APval[0]) >= 1 && std::fabs(f.live->LRval[0]) >= 1); ++i)
        f.feed(1);
    QVERIFY(std::fabs(f.live->APval[0]) >= 1 && std::fabs(f.live->LRval[0]) >= 1);
    ScrollArea* ap = f.window->apgraph->PlotArea();
    ScrollArea* ml = f.window->lrgraph->PlotArea();
    QVERIFY(f.window->APfld->text().endsWith(QStringLiteral("ft-lb")));
    QVERIFY(f.window->lrfld->text().endsWith(QStringLiteral("ft-lb")));
    const QImage apImperial = render(*ap);
    const QImage mlImperial = render(*ml);

    // Paused, then metric chosen in the preferences, which redraw the live view.
    f.f.master.streaming = false;
    f.f.prefs.pUnits = Globals::myunits::metric;
    f.window->Update();
    QCoreApplication::processEvents();
    QCOMPARE(f.window->APfld->text(),
             QString::fromStdString(*Live::apValueText(f.live->APval[0], Globals::myunits::metric)));
    QCOMPARE(f.window->lrfld->text(),
             QString::fromStdString(*Live::lrValueText(f.live->LRval[0], Globals::myunits::metric)));
    shot(f.window, QStringLiteral("live-paused-metric"));

    // The strips keep their trace and grid, with the moment scale in Nm:
    // the AP labels in the left band, the ML labels in the top band.
    const QImage apMetric = render(*ap);
    const QImage mlMetric = render(*ml);
    for (const QImage* strip : {&apMetric, &mlMetric}) {
        QVERIFY(holds(*strip, 0x000000));
        QVERIFY(holds(*strip, 0x4D4D4D));
        QVERIFY(holds(*strip, kRed) || holds(*strip, kBlue));
    }
    QVERIFY(apMetric.copy(0, 0, 24, apMetric.height()) != apImperial.copy(0, 0, 24, apImperial.height()));
    QVERIFY(apMetric.copy(24, 0, apMetric.width() - 24, apMetric.height()) ==
            apImperial.copy(24, 0, apImperial.width() - 24, apImperial.height()));
    QVERIFY(mlMetric.copy(0, 0, mlMetric.width(), 12) != mlImperial.copy(0, 0, mlImperial.width(), 12));
}

void LiveGraphsTest::stripAxesStandOverTheTrace()
{
    LiveWindowFixture f;
    f.designSize();
    f.client().stand();
    f.feed(30);
    const QImage ap = render(*f.window->apgraph->PlotArea());
    QCOMPARE(ap.size(), QSize(734, 316));
    QCOMPARE(rgb(ap, 400, 203), QRgb(0x000000)); // zero line, 3 pixels from y 203
    QCOMPARE(rgb(ap, 400, 205), QRgb(0x000000));
    QCOMPARE(rgb(ap, 400, 51), QRgb(0x4D4D4D));  // grid at 0.75 x range
    QCOMPARE(rgb(ap, 10, 125), kWhite);          // label band
    QCOMPARE(rgb(ap, 0, 0), QRgb(0x4D4D4D));     // border
    const QImage ml = render(*f.window->lrgraph->PlotArea());
    QCOMPARE(ml.size(), QSize(440, 201));
    QCOMPARE(rgb(ml, 218, 100), QRgb(0x000000));
    QCOMPARE(rgb(ml, 110, 100), QRgb(0x4D4D4D));
    QCOMPARE(rgb(ml, 20, 60), kWhite);
}

void LiveGraphsTest::aResizeStartsTheTraceAfresh()
{
    LiveWindowFixture f;
    f.designSize();
    ScrollArea* ap = f.window->apgraph->PlotArea();
    f.client().walk();
    f.feed(20);
    const int lastY = ap->trace().lastY;
    QVERIFY(lastY != 0);
    f.window->resize(900, 650);
    QTest::qWait(20);
    QCOMPARE(ap->frame().size(), QSize(834, 366));
    QVERIFY(!holds(ap->frame(), kRed) && !holds(ap->frame(), kBlue));
    QCOMPARE(ap->trace().lastY, lastY);
}

void LiveGraphsTest::windowRenderedStandingAndWalking()
{
    for (auto units : {Globals::myunits::metric, Globals::myunits::us}) {
        const QString unit = units == Globals::myunits::metric ? QStringLiteral("metric") : QStringLiteral("imperial");
        LiveWindowFixture f(0.01, Globals::amputationside::left, true);
        f.f.prefs.pUnits = units;
        f.f.prefs.pAntBias = 1.5;
        f.f.prefs.pLatBias = -0.5;
        f.designSize();
        cLiveWin* w = f.window;

        w->modePanel->setCurrentIndex(0);
        f.client().stand();
        f.feed(20);
        w->snapshotbtn->click();
        f.feed(3);
        QVERIFY(w->axfld->text().endsWith(units == Globals::myunits::metric ? QStringLiteral(" kg") : QStringLiteral(" lb")));
        shot(w, QStringLiteral("standing-") + unit);
        w->wtpop->setCurrentIndex(1);
        f.feed(1);
        QVERIFY(w->axfld->text().endsWith(QLatin1Char('%')));
        shot(w, QStringLiteral("standing-percent-") + unit);
        w->wtpop->setCurrentIndex(0);

        w->modePanel->setCurrentIndex(1);
        w->anglebox->setChecked(true);
        f.client().walk();
        f.feed(45);
        QVERIFY(w->lrfld->text().endsWith(units == Globals::myunits::metric ? QStringLiteral(" Nm") : QStringLiteral(" ft-lb")));
        shot(w, QStringLiteral("walking-") + unit);
    }
}

QTEST_MAIN(LiveGraphsTest)
#include "LiveGraphsTest.moc"
