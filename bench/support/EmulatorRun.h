#pragma once
// What the measuring tools that run the application against the device
// emulator share: the emulator started on its pseudo-terminal, the event loop
// run until something happens, and the CPU time of this process.

#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <ctime>

namespace EmulatorRun {

// The CPU time this process has used, in milliseconds.
inline double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs the event loop, asleep between events, until `done` (asked every
// `lookMs`) or `limitMs`.
template <typename Done>
void runUntil(Done done, int limitMs, int lookMs = 5)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    look.start(lookMs);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
}

// Starts the emulator (KAVREN_EMULATOR) with its log in `logFile` and answers
// the device path it prints; empty when it did not start. The application
// is offered that path as a port.
inline QString start(QProcess& emulator, const QString& logFile, QStringList arguments = {})
{
    emulator.setProgram(KAVREN_EMULATOR);
    emulator.setArguments(QStringList{"--log", logFile} + arguments);
    emulator.start();
    if (!emulator.waitForStarted(5000))
        return {};
    while (!emulator.canReadLine() && emulator.waitForReadyRead(5000)) {
    }
    const QString path = QString::fromLocal8Bit(emulator.readLine()).trimmed();
    qputenv("KAVREN_PORTS", path.toLocal8Bit());
    return path;
}

// Asks the emulator to stop and waits for it.
inline void stop(QProcess& emulator)
{
    emulator.write("quit\n");
    emulator.waitForFinished(3000);
}

} // namespace EmulatorRun
