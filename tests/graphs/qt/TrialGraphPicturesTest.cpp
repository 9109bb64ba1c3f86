// The axial, symmetry, balance and angle graphs as pictures and on their
// canvases: the records export's pictures at their fixed sizes, pixels the
// graphs fix, a canvas showing what the picture of its size holds whatever
// was drawn off the screen in between, and records with extreme, zero or
// non-finite values drawing nothing outside their surface.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>
#include <limits>
#include <vector>

#include "drawing/qt/Picture.h"
#include "graphs/AngleGraph.h"
#include "graphs/AxialGraph.h"
#include "graphs/SymmetryGraph.h"
#include "graphs/qt/TrialGraphPictures.h"
#include "graphs/qt/cAXGraph.h"
#include "graphs/qt/cAngleGraph.h"
#include "graphs/qt/cCOPGraph.h"
#include "graphs/qt/cStanceGraph.h"
#include "support/RecordFixture.h"

using namespace Graphs;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// Saves a picture for a person to look at, when KAVREN_SHOTS names a folder.
void shot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("KAVREN_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The export's weight and balance pictures at their fixed sizes, and the
// symmetry picture, drawn off screen.
QImage axialExportPicture(const cData& rec, int mode, const GraphSettings& settings)
{
    return graphPicture(rec, {TrialGraph::axialForce, false, mode}, settings, QSize(kAxialExportWidth, kAxialExportHeight));
}

QImage balancePicture(const cData& rec, const GraphSettings& settings)
{
    return graphPicture(rec, {TrialGraph::balance}, settings, QSize(kBalanceExportSize, kBalanceExportSize));
}

QImage symmetryPicture(const cData& rec, QSize size) { return graphPicture(rec, {TrialGraph::symmetry}, {}, size); }

// A standing snapshot and a trial of three steps on a 80 kg client.
void standingTrial(cData& rec)
{
    rec.bodywt = 80;
    rec.ampside = Globals::amputationside::left;
    rec.Porientation = Globals::pyramidorientation::up;
    rec.AXstanding = 36;
    rec.LRstanding = 2;
    rec.APstanding = 5;
    rec.MAXAPmax = 10;
    rec.StanceComplete = 3;
    rec.AXmax[2] = 85;
    rec.AXmax[3] = 70;
    rec.AXmax[4] = 0;
    rec.IPSILATERALsymmetry[0] = 0.62;
    rec.CONTRALATERALsymmetry[0] = 0.38;
    rec.gAngleCorrection = 12;
}

// Every drawing of the four graphs at the sizes the window and the records
// export give them.
struct Drawn {
    const char* name;
    QSize size;
    Drawing::DrawList list;
};
std::vector<Drawn> everyDrawing(const cData& rec, const GraphSettings& settings)
{
    const auto pictures = Pictures::lookup();
    return {
        {"axial", QSize(143, 333), axialGraphDrawing(rec, 0, settings, 143, 333)},
        {"axial percent", QSize(143, 333), axialGraphDrawing(rec, 1, settings, 143, 333)},
        {"axial export", QSize(kAxialExportWidth, kAxialExportHeight),
         axialExportDrawing(rec, 0, settings, kAxialExportWidth, kAxialExportHeight)},
        {"symmetry", QSize(131, 168), symmetryDrawing(rec, 131, 168)},
        {"balance", QSize(429, 333), balanceDrawing(rec, settings, QSize(429, 333), pictures)},
        {"balance export", QSize(kBalanceExportSize, kBalanceExportSize),
         balanceDrawing(rec, settings, QSize(kBalanceExportSize, kBalanceExportSize), pictures)},
        {"balance tall", QSize(200, 300), balanceDrawing(rec, settings, QSize(200, 300), pictures)},
        {"angle", QSize(82, 82), angleGraphDrawing(rec, QSize(82, 82), pictures)},
        {"setup angle", QSize(80, 80), angleGraphDrawing(rec, QSize(80, 80), pictures)},
    };
}

} // namespace

class TrialGraphPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void exportPicturesHaveTheirFixedSizes();
    void axialExportPictureShowsBandAndMarkers();
    void balancePictureShowsFootTargetAndMarker();
    void symmetryBandIsDrawnOverTheBarAndTheScaleOverTheValue();
    void canvasesShowThePictureOfTheirSize();
    void axialGraphSideNamesReadOverAStandingLoadPastTheScale();
    void extremeRecordsDrawNothingOutsideTheirSurface();
};

void TrialGraphPicturesTest::exportPicturesHaveTheirFixedSizes()
{
    RecordFixture f;
    cData& rec = f.record();
    standingTrial(rec);
    QCOMPARE(axialExportPicture(rec, 0, GraphSettings{}).size(), QSize(400, 1000));
    QCOMPARE(balancePicture(rec, GraphSettings{}).size(), QSize(1000, 1000));
    QCOMPARE(graphPicture(rec, {TrialGraph::axialForce}, GraphSettings{}, QSize(200, 500)).size(), QSize(200, 500));
    QCOMPARE(graphPicture(rec, {TrialGraph::balance}, GraphSettings{}, QSize(300, 200)).size(), QSize(300, 200));
    QCOMPARE(symmetryPicture(rec, QSize(262, 336)).size(), QSize(262, 336));
}

void TrialGraphPicturesTest::axialExportPictureShowsBandAndMarkers()
{
    RecordFixture f;
    cData& rec = f.record();
    standingTrial(rec);
    GraphSettings settings;
    settings.units = Globals::myunits::metric;
    const QImage image = axialExportPicture(rec, 0, settings);
    shot(image, "axial-export");
    // Markers 3 rows high at the peaks of steps 2, 3 and 4 (85, 70 and 0 kg).
    for (int y : {148, 149, 150})
        QCOMPARE(rgb(image, 300, y), 0x996633u);
    QCOMPARE(rgb(image, 300, 147), 0xFFFFFFu);
    QCOMPARE(rgb(image, 300, 299), 0xFF0000u);
    QCOMPARE(rgb(image, 300, 999), 0x0000FFu);
    QCOMPARE(rgb(image, 100, 999), 0xFFFFFFu); // not in the label column
    // The band from 44 to 36 kg across both bar columns, white beside it.
    QCOMPARE(rgb(image, 200, 580), 0x99CC99u);
    QCOMPARE(rgb(image, 398, 580), 0x99CC99u);
    QCOMPARE(rgb(image, 60, 580), 0xFFFFFFu);
    QCOMPARE(rgb(image, 200, 559), 0xFFFFFFu);
    QCOMPARE(rgb(image, 200, 400), 0xB8B8B8u); // grid line 2 over it all
}

void TrialGraphPicturesTest::balancePictureShowsFootTargetAndMarker()
{
    RecordFixture f;
    cData& rec = f.record();
    standingTrial(rec);
    const QImage image = balancePicture(rec, GraphSettings{});
    shot(image, "balance-export");
    QCOMPARE(image.size(), QSize(1000, 1000));
    // The marker's ring, 8 wide inside its 20-pixel box at (390, 240).
    QCOMPARE(rgb(image, 393, 250), 0xFF0000u);
    QCOMPARE(rgb(image, 400, 250) == 0xFF0000u, false); // its hole
    // The spoke up from the centre, 2 wide, over the foot.
    QCOMPARE(rgb(image, 500, 100), 0x0000FFu);
    QCOMPARE(rgb(image, 501, 100), 0x0000FFu);
    // The foot covers much of the square's upper part.
    int foot = 0;
    for (int y = 0; y < 800; y += 4)
        for (int x = 222; x < 777; x += 4) {
            const QRgb c = rgb(image, x, y);
            foot += c != 0xFFFFFFu && c != 0x0000FFu && c != 0xFF0000u;
        }
    QVERIFY2(foot > 2000, qPrintable(QString::number(foot)));
    // Without its picture the target stands on white.
    const QImage bare = graphPicture(rec, {TrialGraph::balance}, GraphSettings{}, QSize(1000, 1000), {});
    QCOMPARE(rgb(bare, 420, 300), 0xFFFFFFu);
    QCOMPARE(rgb(bare, 393, 250), 0xFF0000u);
}

void TrialGraphPicturesTest::symmetryBandIsDrawnOverTheBarAndTheScaleOverTheValue()
{
    RecordFixture f;
    cData& rec = f.record();
    standingTrial(rec);
    struct Case {
        double stance;
        std::vector<std::pair<int, QRgb>> column; // y and colour at x = 80
    };
    const Case cases[] = {
        // Red from the bottom up to the band, green across it (73 to 86), red
        // again above it up to 70 % (row 65).
        {0.7,
         {{60, 0xFFFFFF}, {65, 0xFF0000}, {70, 0xFF0000}, {72, 0xFF0000}, {73, 0x99CC99}, {80, 0x99CC99},
          {86, 0x99CC99}, {87, 0xFF0000}, {100, 0xFF0000}}},
        // A bar whose top (row 81 for 59 %) lies in the band: green across the
        // whole band, red below it.
        {0.59, {{72, 0xFFFFFF}, {73, 0x99CC99}, {81, 0x99CC99}, {86, 0x99CC99}, {87, 0xFF0000}, {100, 0xFF0000}}},
        // A bar ending below a band that stands on white.
        {0.5, {{80, 0x99CC99}, {90, 0xFFFFFF}, {100, 0xFF0000}}},
    };
    for (const Case& c : cases) {
        rec.IPSILATERALsymmetry[0] = c.stance;
        const QImage image = symmetryPicture(rec, QSize(131, 168));
        shot(image.scaled(image.size() * 3), QStringLiteral("symmetry-%1").arg(qRound(100 * c.stance)));
        for (const auto& [y, colour] : c.column)
            QCOMPARE(rgb(image, 80, y), colour);
    }

    // The 50 % line crosses the stance value 60 (white, its baseline at 100):
    // the line is drawn over the digits, black all the way across.
    rec.IPSILATERALsymmetry[0] = 0.6;
    const QImage image = symmetryPicture(rec, QSize(131, 168));
    for (int x = 1; x < 130; ++x)
        QVERIFY2(rgb(image, x, 94) == 0x000000u, qPrintable(QStringLiteral("row 94 at x %1").arg(x)));
}

void TrialGraphPicturesTest::canvasesShowThePictureOfTheirSize()
{
    RecordFixture f;
    cData& rec = f.record();
    standingTrial(rec);
    GraphSettings settings;
    settings.units = Globals::myunits::us;
    settings.antBias = 1;
    cAXGraph axial;
    axial.displaymode = 1;
    cStanceGraph symmetry;
    cCOPGraph balance;
    cAngleGraph angle;
    struct Case {
        RecordGraphCanvas* canvas;
        QSize size;
    };
    const Case cases[] = {{&axial, {143, 333}}, {&symmetry, {131, 168}}, {&balance, {429, 333}}, {&angle, {82, 82}}};
    for (const Case& c : cases) {
        c.canvas->resize(c.size);
        QImage white(c.size, QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(c.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32), white); // no record yet
        c.canvas->setRecord(&rec);
        c.canvas->setSettingsSource([&] { return settings; });
        const QImage screen = c.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expect = Drawing::picture(c.canvas->drawing(rec, c.size.width(), c.size.height()), c.size,
                                               c.canvas->pictures());
        QCOMPARE(screen, expect);
        // Pictures of other sizes drawn in between change nothing on the screen.
        (void)axialExportPicture(rec, axial.displaymode, settings);
        (void)balancePicture(rec, settings);
        (void)symmetryPicture(rec, QSize(500, 640));
        QCOMPARE(c.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32), screen);
    }
    QCOMPARE(angle.displayangle(), 12 * 0.017453292519943295);
    shot(axial.grab().toImage(), "axial-percent-imperial");
    shot(balance.grab().toImage(), "balance-screen");
}

void TrialGraphPicturesTest::axialGraphSideNamesReadOverAStandingLoadPastTheScale()
{
    // 120 kg standing on the prosthesis of an 80 kg client, 150 %: the blue
    // bar stops under the blue "Pro", which reads blue on white.
    RecordFixture f;
    cData& rec = f.record();
    standingTrial(rec);
    rec.AXstanding = 120;
    GraphSettings settings;
    cAXGraph axial;
    axial.displaymode = 1;
    axial.resize(143, 333);
    axial.setRecord(&rec);
    axial.setSettingsSource([&] { return settings; });
    const QImage image = axial.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The name's letters, blue on white, and nothing else there.
    int white = 0, bluish = 0;
    for (int y = 6; y < 24; ++y) {
        for (int x = 48; x < 94; ++x) {
            const QColor c(image.pixel(x, y));
            white += rgb(image, x, y) == 0xFFFFFFu;
            bluish += c != Qt::white && c.blue() > 200 && c.red() == c.green();
        }
    }
    QVERIFY2(white > 600, qPrintable(QString("%1 white pixels about the name").arg(white)));
    QVERIFY2(bluish > 10 && white + bluish == 18 * 46, qPrintable(QString("%1 blue pixels of the name").arg(bluish)));
    QCOMPARE(rgb(image, 80, 30), 0x0000FFu); // the bar under the name
    shot(image, "axial-screen-150-percent");
}

void TrialGraphPicturesTest::extremeRecordsDrawNothingOutsideTheirSurface()
{
    const std::vector<std::pair<const char*, std::function<void(cData&, GraphSettings&)>>> changes = {
        {"no body weight", [](cData& r, GraphSettings&) { r.bodywt = 0; }},
        {"body weight not a number", [](cData& r, GraphSettings&) { r.bodywt = kNaN; }},
        {"tiny body weight", [](cData& r, GraphSettings&) { r.bodywt = 1e-300; }},
        {"huge standing force", [](cData& r, GraphSettings&) { r.AXstanding = 1e300; }},
        {"negative standing force", [](cData& r, GraphSettings&) { r.AXstanding = -1e300; }},
        {"standing force not a number", [](cData& r, GraphSettings&) { r.AXstanding = kNaN; }},
        {"huge peaks", [](cData& r, GraphSettings&) { r.AXmax.fill(1e300); }},
        {"negative peaks", [](cData& r, GraphSettings&) { r.AXmax.fill(-1e300); }},
        {"infinite peaks", [](cData& r, GraphSettings&) { r.AXmax.fill(kInf); }},
        {"shares beyond one", [](cData& r, GraphSettings&) { r.IPSILATERALsymmetry[0] = 1e300; r.CONTRALATERALsymmetry[0] = 3; }},
        {"negative shares", [](cData& r, GraphSettings&) { r.IPSILATERALsymmetry[0] = -1e300; r.CONTRALATERALsymmetry[0] = -2; }},
        {"shares not a number", [](cData& r, GraphSettings&) { r.IPSILATERALsymmetry[0] = kNaN; r.CONTRALATERALsymmetry[0] = kInf; }},
        {"huge moments", [](cData& r, GraphSettings&) { r.LRstanding = -1e300; r.APstanding = 1e300; }},
        {"moments beyond the scale", [](cData& r, GraphSettings&) { r.LRstanding = -25; r.APstanding = 30; }},
        {"no moment scale", [](cData& r, GraphSettings&) { r.MAXAPmax = 0; }},
        {"tiny moment scale", [](cData& r, GraphSettings&) { r.MAXAPmax = 1e-300; }},
        {"bias not a number", [](cData& r, GraphSettings& s) { (void)r; s.latBias = kNaN; }},
        {"huge angle", [](cData& r, GraphSettings&) { r.gAngleCorrection = 1e300; }},
        {"angle not a number", [](cData& r, GraphSettings&) { r.gAngleCorrection = kNaN; }},
        {"unknown side and orientation",
         [](cData& r, GraphSettings&) {
             r.ampside = static_cast<Globals::amputationside>(5);
             r.Porientation = static_cast<Globals::pyramidorientation>(7);
         }},
    };
    constexpr int kMargin = 30;
    const QRgb grey = 0x808080;
    for (const auto& [what, change] : changes) {
        RecordFixture f;
        cData& rec = f.record();
        standingTrial(rec);
        GraphSettings settings;
        change(rec, settings);
        for (const Drawn& d : everyDrawing(rec, settings)) {
            QImage image(d.size + QSize(2 * kMargin, 2 * kMargin), QImage::Format_RGB32);
            image.fill(grey);
            {
                QPainter p(&image);
                p.translate(kMargin, kMargin);
                Drawing::paint(p, d.list, Pictures::lookup());
            }
            const QRect inside(QPoint(kMargin, kMargin), d.size);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (!inside.contains(x, y) && rgb(image, x, y) != grey)
                        QFAIL(qPrintable(QStringLiteral("%1, %2: drawn at %3, %4").arg(what, d.name).arg(x).arg(y)));
        }
    }
}

QTEST_MAIN(TrialGraphPicturesTest)
#include "TrialGraphPicturesTest.moc"
