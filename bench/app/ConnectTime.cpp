// Measures a connection as the user makes it: a fresh emulator each run, the
// application in this process, the connect dialog confirmed on the
// emulator's port; the clock runs from the confirm button to both lamps
// green with the first frame in the live record. Prints each run, the
// median, and the median over the pauses the protocol prescribes for a
// model-2 unit (4,830 ms); and beside the wall time, the CPU time the
// application (this process, not the emulator) used over the same span.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/qt/App.h"
#include "app/qt/ConnectWin.h"
#include "link/qt/ConnectionListMenu.h"
#include "record/cData.h"
#include "support/EmulatorRun.h"

namespace {

using EmulatorRun::processCpuMs;
using EmulatorRun::runUntil;

constexpr double kPrescribedMs = 4830.0;

// The time to both lamps green (the connection returned, "G" sent), per run.
std::vector<double> lampTimes;
// The CPU time of the run, per run that connected.
std::vector<double> cpuTimes;

double oneRun()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QElapsedTimer sinceEmulator;
    sinceEmulator.start();
    QProcess emulator;
    const QString path = EmulatorRun::start(emulator, config.filePath("emulator.log"));
    if (path.isEmpty())
        return -1;

    App::Options options;
    options.quit = [] {};
    options.splash = false;
    double elapsed = -1;
    {
        App app(options);
        app.Event_Open();
        // Message boxes are answered at once; the dialog on the emulator's port.
        QElapsedTimer clock;
        double cpuAtConfirm = 0;
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<ConnectWin*>(modal)) {
                const int row = dialog->LiveConnectionPop->findData(path);
                if (row >= 0)
                    dialog->LiveConnectionPop->setCurrentIndex(row);
                // Start the clock on the confirm button.
                QMetaObject::invokeMethod(
                    dialog, [dialog, &clock, &cpuAtConfirm, &sinceEmulator] {
                        clock.start();
                        cpuAtConfirm = processCpuMs();
                        if (qEnvironmentVariableIsSet("KAVREN_CONNECT_LOG"))
                            std::printf("confirmed at %.3f s of the emulator\n", sinceEmulator.nsecsElapsed() / 1e9);
                        dialog->PushButton1_Action();
                    },
                    Qt::QueuedConnection);
                answer.stop();
                QTimer::singleShot(0, [&answer] { answer.start(); });
            } else if (modal && modal->isVisible() && modal->inherits("QMessageBox")) {
                QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
            }
        });
        answer.start();
        app.startApp(false);
        app.ControlWin()->connectbtn_Action();
        if (clock.isValid())
            lampTimes.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        // The lamps are green once the connection returns; then the first frame.
        runUntil([&app] { return app.LiveData()->packets > 0; }, 10000);
        const double cpu = processCpuMs() - cpuAtConfirm;
        const bool ready = app.ControlWin()->getMasterLink() == Globals::linkstatus::ready &&
                           app.ControlWin()->getSensorLink() == Globals::linkstatus::ready;
        if (ready && app.LiveData()->packets > 0 && clock.isValid()) {
            elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            cpuTimes.push_back(cpu);
        }
        answer.stop();
    }
    EmulatorRun::stop(emulator);
    if (qEnvironmentVariableIsSet("KAVREN_CONNECT_LOG")) {
        QFile log(config.filePath("emulator.log"));
        if (log.open(QIODevice::ReadOnly))
            std::printf("%s\n", log.readAll().constData());
    }
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication qtApp(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = oneRun();
        std::printf("run %d: %.0f ms (lamps green after %.0f ms), CPU %.0f ms\n", i + 1, ms,
                    lampTimes.empty() ? -1.0 : lampTimes.back(), ms > 0 ? cpuTimes.back() : -1.0);
        if (ms > 0)
            times.push_back(ms);
    }
    if (times.empty()) {
        std::printf("no run connected\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("median %.0f ms over %zu runs; %.3f of the prescribed %.0f ms\n", median, times.size(),
                median / kPrescribedMs, kPrescribedMs);
    std::sort(cpuTimes.begin(), cpuTimes.end());
    const double cpu = cpuTimes[cpuTimes.size() / 2];
    std::printf("CPU time: median %.0f ms over the same span, %.3f of its wall time\n", cpu, cpu / median);
    if (!lampTimes.empty()) {
        std::sort(lampTimes.begin(), lampTimes.end());
        const double lamps = lampTimes[lampTimes.size() / 2];
        std::printf("lamps green: median %.0f ms, %.3f of the prescribed %.0f ms\n", lamps, lamps / kPrescribedMs,
                    kPrescribedMs);
    }
    return 0;
}
