// The status lamps, the blink timer and the battery gauge, painted offscreen.
#include <QtTest>

#include <QPainter>
#include <QPixmap>

#include <memory>

#include "control/qt/BatteryGauge.h"
#include "control/qt/cFlasher.h"
#include "control/qt/panelindicator.h"
#include "PaintCounter.h"

namespace {

QRgb centre(QWidget& w)
{
    const QImage img = w.grab().toImage();
    return img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF;
}

// What a gauge of this font shows when `text` is written at (x, baseline)
// over `cell`, or over the widget's own background without a cell.
QImage writtenOver(const QWidget& gauge, const QPixmap* cell, const QString& text, int x, int baseline)
{
    QImage img(gauge.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(gauge.palette().color(QPalette::Window));
    QPainter p(&img);
    if (cell)
        p.drawPixmap(0, 0, *cell);
    p.setFont(gauge.font());
    p.setPen(Qt::black);
    p.drawText(x, baseline, text);
    return img;
}

bool sameImage(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

using C = panelindicator::indicatorcolor;
using M = panelindicator::flashmode;

} // namespace

class LampTest : public QObject {
    Q_OBJECT
private slots:
    void aLampNotYetSetPaintsBlack()
    {
        cFlasher flasher;
        panelindicator lamp(flasher);
        lamp.resize(15, 15);
        QCOMPARE(centre(lamp), QRgb(0x000000));
        QCOMPARE(lamp.instantaneouscolor, C::black);
        QCOMPARE(lamp.oncolor, C::black);
        QCOMPARE(lamp.flashing, M::steady);
    }

    void aBlinkingLampFollowsTheSharedPhase()
    {
        cFlasher flasher;
        flasher.stop(); // the test ticks by hand
        panelindicator a(flasher), b(flasher);
        a.resize(15, 15);
        b.resize(15, 15);
        flasher.watch(&a);
        flasher.watch(&b);

        // Set in the lit half: red at once, white after a tick, red after the next.
        a.set(C::red, M::blinking);
        QCOMPARE(centre(a), QRgb(0xFF0000));
        flasher.Event_Action();
        QCOMPARE(centre(a), QRgb(0xFFFFFF));

        // Set in the dark half: white at once, then in step with the other.
        b.set(C::red, M::blinking);
        QCOMPARE(centre(b), QRgb(0xFFFFFF));
        flasher.Event_Action();
        QCOMPARE(centre(a), QRgb(0xFF0000));
        QCOMPARE(centre(b), QRgb(0xFF0000));
        flasher.Event_Action();
        QCOMPARE(a.instantaneouscolor, C::white);
        QCOMPARE(b.instantaneouscolor, C::white);
    }

    void steadyLampsAndUnknownValuesHoldTheirColour()
    {
        cFlasher flasher;
        flasher.stop();
        panelindicator lamp(flasher);
        lamp.resize(15, 15);
        flasher.watch(&lamp);
        lamp.set(C::green, M::steady);
        for (int i = 0; i < 3; ++i) {
            flasher.Event_Action();
            QCOMPARE(centre(lamp), QRgb(0x00FF00));
        }
        lamp.set(C::yellow, static_cast<M>(7));
        flasher.Event_Action();
        QCOMPARE(centre(lamp), QRgb(0xFFFF00));

        lamp.instantaneouscolor = static_cast<C>(9);
        QCOMPARE(centre(lamp), QRgb(0x000000));
    }

    void aLampIsPaintedOnlyWhenTheColourItShowsChanges()
    {
        cFlasher flasher;
        flasher.stop();
        QWidget host;
        panelindicator steady(flasher, &host), blinking(flasher, &host);
        steady.setGeometry(0, 0, 15, 15);
        blinking.setGeometry(20, 0, 15, 15);
        flasher.watch(&steady);
        flasher.watch(&blinking);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCoreApplication::processEvents();
        PaintCounter paints;
        paints.watch(&steady);
        paints.watch(&blinking);

        // Set again and again to the colour it shows, as the stream does for
        // every frame: painted once.
        for (int i = 0; i < 5; ++i)
            steady.set(C::green, M::steady);
        QCOMPARE(paints[&steady], 1);
        // A yellow warning and back to green: each change is painted.
        steady.set(C::yellow, M::steady);
        steady.set(C::green, M::steady);
        QCOMPARE(paints[&steady], 3);
        QCOMPARE(centre(steady), QRgb(0x00FF00));
        paints.reset();

        // The blink tick paints the blinking lamp at each turn, the steady one never.
        blinking.set(C::red, M::blinking);
        QCOMPARE(paints[&blinking], 1);
        for (int i = 0; i < 4; ++i)
            flasher.Event_Action();
        QCoreApplication::processEvents();
        QCOMPARE(paints[&blinking], 5);
        QCOMPARE(paints[&steady], 0);
        QCOMPARE(steady.instantaneouscolor, C::green);
    }

    void theTimerTicksEveryHalfSecondAndPassesOverLampsThatAreGone()
    {
        cFlasher flasher;
        QVERIFY(flasher.isActive());
        QVERIFY(!flasher.isSingleShot());
        QCOMPARE(flasher.interval(), 500);
        QVERIFY(flasher.illuminated);
        flasher.stop();
        auto gone = std::make_unique<panelindicator>(flasher);
        flasher.watch(gone.get());
        gone.reset();
        flasher.Event_Action(); // only the phase turns over
        QVERIFY(!flasher.illuminated);
    }

    void theGaugeDrawsItsCellAndTheLevel()
    {
        QPixmap green(42, 19), amber(42, 19), red(42, 19), off(42, 19);
        green.fill(QColor(0x90, 0xEE, 0x90));
        amber.fill(QColor(0xFF, 0xC0, 0x40));
        red.fill(QColor(0xFF, 0x80, 0x80));
        off.fill(QColor(0xC0, 0xC0, 0xC0));
        double level = 0.57;
        BatteryGauge gauge([&] { return level; },
                           [&](ControlPanel::BatteryPicture p) -> const QPixmap* {
                               switch (p) {
                               case ControlPanel::BatteryPicture::green: return &green;
                               case ControlPanel::BatteryPicture::amber: return &amber;
                               case ControlPanel::BatteryPicture::red: return &red;
                               case ControlPanel::BatteryPicture::disabled: return &off;
                               }
                               return nullptr;
                           });
        gauge.resize(42, 19);
        struct Case {
            double level;
            QRgb cell;
            const QPixmap* picture;
            const char* text;
            int x;
        };
        const Case cases[] = {
            {0.57, 0x90EE90, &green, "57%", 4},
            {0.3, 0xFFC040, &amber, "30%", 4},
            {0.1, 0xFF8080, &red, "10%", 4},
            {0.0, 0xC0C0C0, &off, "   -", 1},
        };
        for (const Case& c : cases) {
            level = c.level;
            const QImage img = gauge.grab().toImage();
            QCOMPARE(img.pixel(40, 1) & 0xFFFFFF, c.cell);
            // The level is written in black over the cell.
            QVERIFY2(sameImage(img, writtenOver(gauge, c.picture, c.text, c.x, 14)), c.text);
        }
    }

    void aGaugeWithoutPicturesStillWritesTheLevel()
    {
        double level = 0.8;
        BatteryGauge gauge([&] { return level; }, [](ControlPanel::BatteryPicture) { return nullptr; });
        gauge.resize(42, 19);
        QVERIFY(sameImage(gauge.grab().toImage(), writtenOver(gauge, nullptr, "80%", 4, 14)));
        // Another level, another text: the image above is the level's own.
        level = 0.57;
        QVERIFY(!sameImage(gauge.grab().toImage(), writtenOver(gauge, nullptr, "80%", 4, 14)));
        QVERIFY(sameImage(gauge.grab().toImage(), writtenOver(gauge, nullptr, "57%", 4, 14)));
    }
};

QTEST_MAIN(LampTest)
#include "LampTest.moc"
