#pragma once
// A live window on a live record fed with a synthetic client's frames, as the
// stream reader would feed it: the record's observer runs the window's
// refresh for each refreshed frame. The rest of the application is a fake.
//
//   LiveWindowFixture f;          // a client of 70 kg, prosthesis on the left
//   f.client().stand();
//   f.feed(5);                    // five frames, then the pending paints
//   f.window->ProFld->text() ...

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <memory>

#include "../FakeLiveServices.h"
#include "live/qt/cLiveWin.h"
#include "record/RecordObserver.h"
#include "support/RecordFixture.h"
#include "synth/FrameStream.h"
#include "synth/InverseCalibration.h"

// The record's observer as the application wires it: the live view refreshes
// while it exists.
class LiveRefresh final : public RecordObserver {
public:
    void liveRefresh() override
    {
        ++refreshes;
        if (window)
            window->RTUpdate();
    }
    QPointer<cLiveWin> window;
    int refreshes = 0;
};

// Pictures of our own for the tests: a foot, a pyramid and a camera whose
// pixels say which picture was drawn.
struct TestPictures {
    TestPictures()
    {
        leftFoot.fill(QColor(0x00, 0xC0, 0x00));
        rightFoot.fill(QColor(0x00, 0xC0, 0xC0));
        pyramidUp.fill(QColor(0xC0, 0xC0, 0x00));
        pyramidDown.fill(QColor(0xC0, 0x00, 0xC0));
        camera.fill(QColor(0x60, 0x60, 0x60));
    }
    LivePictures pictures()
    {
        return LivePictures{[this] { return &leftFoot; }, [this] { return &rightFoot; }, [this] { return &pyramidUp; },
                            [this] { return &pyramidDown; }, [this] { return &camera; }};
    }
    QPixmap leftFoot{100, 200};
    QPixmap rightFoot{100, 200};
    QPixmap pyramidUp{40, 20};
    QPixmap pyramidDown{40, 20};
    QPixmap camera{60, 60};
};

class LiveWindowFixture {
public:
    // The window shows the test's pictures, or with `applicationPictures` the application's own.
    explicit LiveWindowFixture(double sampleSeconds = 0.01, Globals::amputationside side = Globals::amputationside::left,
                               bool applicationPictures = false)
        : applicationPictures_(applicationPictures),
          stream_(gaitFor(sampleSeconds, side), synth::typicalCalibration(),
                  synth::PyramidOrientation::down)
    {
        const synth::Calibration cal = synth::typicalCalibration();
        f.sensor.LRMCal1 = cal.lrSlope;
        f.sensor.APMCal1 = cal.apSlope;
        f.sensor.AXCal1 = cal.axSlope;
        // A zero of this connection stands, as after connecting with the limb unloaded.
        f.sensor.zeroed = true;
        f.master.sampleTime = sampleSeconds;
        f.master.streaming = true;
        f.prefs.pUnits = Globals::myunits::metric;
        RecordContext context = f.context();
        context.observer = &refresh;
        live = std::make_unique<cData>(context);
        live->bodywt = 70;
        live->ampside = side;
        live->Porientation = Globals::pyramidorientation::down;
        live->init();
        services.datamode = &f.datamode;
        open();
        // The window is shown and active; what that asked of the rest of the
        // application is not what a test looks at.
        (void)QTest::qWaitForWindowActive(window);
        services.calls.clear();
    }

    ~LiveWindowFixture() { delete window.data(); }

    // A new live window, as the first start of the stream makes it.
    cLiveWin* open()
    {
        cLiveWin* w = initKavrenLiveWin(
            window, LiveWinParts{*live, f.master, f.prefs, services,
                                 applicationPictures_ ? LivePictures::application() : pics.pictures()});
        refresh.window = window;
        return w;
    }

    // The window at its design size, clear of the placement timer.
    void designSize()
    {
        window->maxsizetimer->stop();
        window->resize(800, 600);
        QTest::qWait(20);
    }

    synth::Client& client() { return stream_.client(); }

    // `frames` frames decoded as the stream timer decodes them, then the
    // paints the event loop has pending.
    void feed(int frames)
    {
        for (int i = 0; i < frames; ++i)
            live->parseStream(stream_.nextFrame(), true);
        QCoreApplication::processEvents();
    }

    RecordFixture f;
    LiveRefresh refresh;
    std::unique_ptr<cData> live;
    FakeLiveServices services;
    TestPictures pics;
    QPointer<cLiveWin> window;

private:
    static synth::Gait gaitFor(double sampleSeconds, Globals::amputationside side)
    {
        synth::Gait g;
        g.bodyWeightKg = 70;
        g.sampleSeconds = sampleSeconds;
        g.side = side == Globals::amputationside::left ? synth::Side::left : synth::Side::right;
        return g;
    }

    bool applicationPictures_;
    synth::FrameStream stream_;
};
