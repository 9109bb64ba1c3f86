// What the live window costs the stream, without the port and the event
// loop's waiting: one second of walking at the fastest rate (15 frames, 150
// samples a second) decoded into the live record, each refreshed frame taken
// by the live window, and one paint of the window per 100 ms action of the
// stream timer, offscreen, the window's content at the 1200 x 800 it takes
// on a desktop screen. (live_stream_cost measures the whole road: the
// emulator's port, the stream timer and the event loop.)
//
// "per_frame" is (decoding + refresh + paints) / 15 frames; a frame lasts
// 66.7 ms at that rate, and the whole should stay under 1 % of it (0.67 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "link/cMaster.h"
#include "link/cSensor.h"
#include "live/LiveServices.h"
#include "live/qt/ScrollArea.h"
#include "live/qt/StripPlot.h"
#include "live/qt/cLiveWin.h"
#include "record/RecordObserver.h"
#include "record/cData.h"
#include "record/ZeroSource.h"
#include "shell/Clock.h"
#include "shell/Host.h"
#include "shell/cPrefs.h"
#include "synth/FrameStream.h"
#include "synth/InverseCalibration.h"

namespace {

constexpr int kFramesPerSecond = 15;
constexpr int kActionsPerSecond = 10;

// The rest of the application, doing nothing.
class QuietServices final : public LiveServices {
public:
    struct Now final : Globals::LocalTimeSource {
        Globals::DateTime localNow() override { return {}; }
    };
    void stopData(bool, bool) override {}
    void stopspooling() override {}
    void nullGyro() override {}
    void UIPause() override {}
    void setDataLink(Globals::linkstatus, const std::string&) override {}
    void ResetSteps() override {}
    Globals::linkstatus getMasterLink() const override { return Globals::linkstatus::ready; }
    Globals::linkstatus getSensorLink() const override { return Globals::linkstatus::ready; }
    void showControlPanel() override {}
    void selectControlLivePage() override {}
    void enableAnalyzeButton(bool) override {}
    void enableProcessButton(bool) override {}
    void setDebugText(const std::string&) override {}
    void setdatamode(Globals::DAQmode) override {}
    void setMenuItemEnabled(KavrenMenu::Command, bool) override {}
    std::filesystem::path chooseSpoolFile(const std::string&) override { return {}; }
    FileShared fileShared() override { return FileShared{trialID, lastDir}; }
    Globals::LocalTimeSource& localTime() override { return now; }
    void playCameraShutter() override {}
    void liveWindowClosed() override {}
    int64_t trialID = 0;
    std::filesystem::path lastDir;
    Now now;
};

class Refresh final : public RecordObserver {
public:
    void liveRefresh() override
    {
        if (window)
            window->RTUpdate();
    }
    QPointer<cLiveWin> window;
};

// Counts the paints of the strips, to be sure the benchmark paints what it says.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_live_window";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

void BM_LiveWindowFollowsAWalk(benchmark::State& state)
{
    const bool pictures = state.range(0) != 0;
    app();
    synth::Gait gait;
    gait.sampleSeconds = 1.0 / 150;
    gait.bodyWeightKg = 70;
    gait.side = synth::Side::left;
    const synth::Calibration cal = synth::typicalCalibration();
    synth::FrameStream stream(gait, cal, synth::PyramidOrientation::down);
    stream.client().walk();
    std::vector<std::string> frames;
    for (int i = 0; i < 60 * kFramesPerSecond; ++i)
        frames.push_back(stream.nextFrame());

    SilentHost host;
    SteadyClock clock;
    cSensor sensor;
    sensor.LRMCal1 = cal.lrSlope;
    sensor.APMCal1 = cal.apSlope;
    sensor.AXCal1 = cal.axSlope;
    cMaster master;
    master.sampleTime = gait.sampleSeconds;
    master.streaming = true;
    cPrefs prefs("/nonexistent", host);
    prefs.pUnits = Globals::myunits::metric;
    Globals::DAQmode mode = Globals::DAQmode::collecting;
    Refresh refresh;
    NoZeroSource noZeroSource;
    cData live(RecordContext{sensor, master, prefs, mode, host, clock, noZeroSource, &refresh});
    live.bodywt = 70;
    live.init();
    QuietServices services;

    QPointer<cLiveWin> window;
    initKavrenLiveWin(window, LiveWinParts{live, master, prefs, services, pictures ? LivePictures::application() : LivePictures{}});
    refresh.window = window;
    window->maxsizetimer->stop();
    window->resize(1200, 800 + (window->menuWidget() ? window->menuWidget()->sizeHint().height() : 0));
    window->anglebox->setChecked(true);
    PaintCounter counter;
    window->apgraph->PlotArea()->installEventFilter(&counter);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    counter.paints = 0;

    std::size_t next = 0;
    int64_t actions = 0;
    for (auto _ : state) {
        // One second: ten actions of the stream timer share fifteen frames.
        for (int action = 0; action < kActionsPerSecond; ++action) {
            const int n = action % 2 == 0 ? 2 : 1;
            for (int k = 0; k < n; ++k) {
                live.parseStream(frames[next], true);
                next = (next + 1) % frames.size();
            }
            if (live.StanceComplete == 6)
                live.init();
            // The one paint of the window that the action's repaint requests end in.
            QCoreApplication::processEvents();
            ++actions;
        }
    }
    state.counters["per_frame"] =
        benchmark::Counter(kFramesPerSecond, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["strip_paints_per_action"] =
        static_cast<double>(counter.paints) / static_cast<double>(std::max<int64_t>(actions, 1));
    delete window.data();
}
// With the application's pictures (1), and without them (0).
BENCHMARK(BM_LiveWindowFollowsAWalk)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
