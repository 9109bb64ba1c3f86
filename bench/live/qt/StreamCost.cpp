// What a running stream costs the application, on the road the frames take:
// the device emulator streams a walking client at 150 samples a second (15
// frames) over its pseudo-terminal; the application, in this process, reads
// the port on its stream timer through the computer's serial port, decodes
// the frames into the live record, and the live window follows them at the
// size it takes on a 1920 x 1080 screen (offscreen), on its walking page.
//
// Once the stream has settled, the process's CPU time (the application's,
// not the emulator's) is taken over a fixed span of stream and printed per
// second of stream, as a share of one core:
//
//   live_stream_cost [seconds=20] [runs=3]
//
// Each run is a fresh emulator and a fresh application; the median run is
// the figure.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/qt/App.h"
#include "protocol/DeviceLink.h"
#include "record/cData.h"
#include "shell/cPrefs.h"
#include "support/EmulatorRun.h"

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// Stream time before the measured span: the client stops standing and walks.
constexpr int kSettleMs = 3000;

long contextSwitches()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw + u.ru_nivcsw;
}

// Runs the event loop, asleep between events, for `ms`: nothing of the
// benchmark's own wakes it.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Run {
    bool ok = false;
    double seconds = 0;
    double cpuMs = 0;
    double frames = 0;
    long switches = 0;
    QSize window;
};

Run oneRun(int seconds)
{
    Run run;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QProcess emulator;
    const QString path = EmulatorRun::start(emulator, config.filePath("emulator.log"));
    if (path.isEmpty())
        return run;

    App::Options options;
    options.quit = [] {};
    options.splash = false;
    {
        App app(options);
        app.Event_Open();
        // A message box would stop the stream's road: it is answered and told.
        // (A look a second costs the measured span nothing to speak of.)
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                std::printf("message: %s\n", qPrintable(box->text()));
                QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
            }
        });
        answer.start(1000);
        app.startApp(false);
        app.prefs()->pPortname = path.toStdString();
        app.prefs()->pSampleRate = Globals::rate::r150Hz;
        app.initconnection(Globals::connectmode::noask);
        EmulatorRun::runUntil([&app] { return app.LiveData()->packets > 0 && app.KavrenLiveWin(); }, 10000, 20);
        if (app.LiveData()->packets > 0 && app.KavrenLiveWin()) {
            emulator.write("walk\n");
            runFor(kSettleMs);
            const double frames0 = static_cast<double>(app.LiveData()->packets);
            const long switches0 = contextSwitches();
            const double cpu0 = EmulatorRun::processCpuMs();
            timespec w0{};
            clock_gettime(CLOCK_MONOTONIC, &w0);
            runFor(seconds * 1000);
            const double cpu1 = EmulatorRun::processCpuMs();
            timespec w1{};
            clock_gettime(CLOCK_MONOTONIC, &w1);
            run.seconds = static_cast<double>(w1.tv_sec - w0.tv_sec) + static_cast<double>(w1.tv_nsec - w0.tv_nsec) / 1e9;
            run.cpuMs = cpu1 - cpu0;
            run.frames = static_cast<double>(app.LiveData()->packets) - frames0;
            run.switches = contextSwitches() - switches0;
            run.window = app.KavrenLiveWin()->content()->size();
            run.ok = app.link()->streamer.isActive() && run.frames > 0;
        }
        answer.stop();
    }
    EmulatorRun::stop(emulator);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    // An offscreen screen of a common desktop's size, so that the live window
    // takes the size it takes there; a platform set outside is kept.
    QTemporaryDir screenDir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QFile screen(screenDir.filePath("screen.json"));
        if (screen.open(QIODevice::WriteOnly)) {
            screen.write(QStringLiteral(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": %1, "height": %2,
                                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                             .arg(kScreenWidth)
                             .arg(kScreenHeight)
                             .toUtf8());
            screen.close();
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.fileName()).toLocal8Bit());
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication qtApp(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<double> shares;
    for (int i = 0; i < runs; ++i) {
        const Run r = oneRun(seconds);
        if (!r.ok) {
            std::printf("run %d: the stream did not run\n", i + 1);
            continue;
        }
        const double share = r.cpuMs / (r.seconds * 1e3);
        shares.push_back(share);
        std::printf("run %d: %.1f s of stream, %.1f frames/s, window content %dx%d: CPU %.0f ms, %.2f ms per second "
                    "(%.2f %% of a core), %.1f ms per frame, %.1f context switches per second\n",
                    i + 1, r.seconds, r.frames / r.seconds, r.window.width(), r.window.height(), r.cpuMs,
                    r.cpuMs / r.seconds, 100 * share, r.cpuMs / r.frames, static_cast<double>(r.switches) / r.seconds);
    }
    if (shares.empty())
        return 1;
    std::sort(shares.begin(), shares.end());
    std::printf("median: %.2f %% of a core over %zu runs of %d s\n", 100 * shares[shares.size() / 2], shares.size(),
                seconds);
    return 0;
}
