#pragma once
// The device emulator as a process of the test: its device path, its
// standard input and output, and the commands its log says it received.
// The test program defines KAVREN_EMULATOR, the emulator's path.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class EmulatorProcess {
public:
    explicit EmulatorProcess(const QStringList& options = {})
    {
        log_ = dir_.filePath("emulator.log");
        process_.setProgram(KAVREN_EMULATOR);
        process_.setArguments(QStringList{"--log", log_} + options);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
        if (process_.waitForStarted(5000))
            path_ = line();
    }
    ~EmulatorProcess()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.write("quit\n");
        if (!process_.waitForFinished(3000)) {
            process_.terminate();
            if (!process_.waitForFinished(3000))
                process_.kill();
            process_.waitForFinished(1000);
        }
    }
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    QString path() const { return path_; }
    void say(const QByteArray& text)
    {
        process_.write(text + "\n");
        process_.waitForBytesWritten(1000);
    }
    // Hangs up: closes its pseudo-terminal and answers the path of the new one.
    QString hangUp()
    {
        say("hangup");
        for (QString answer = line(); !answer.isEmpty(); answer = line())
            if (answer.startsWith('/'))
                return answer;
        return {};
    }
    // The next line the emulator prints ("" when none comes within 5 s).
    QString line()
    {
        QElapsedTimer t;
        t.start();
        while (!process_.canReadLine() && t.elapsed() < 5000)
            process_.waitForReadyRead(100);
        return QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    // Whether a line the emulator printed since the start (outside line())
    // reads `text`. Only what has arrived is read, the event loop brings the
    // rest, so a window test waits for it with QTRY_VERIFY.
    bool hasSaid(const QString& text)
    {
        while (process_.canReadLine())
            heard_ << QString::fromLocal8Bit(process_.readLine()).trimmed();
        return heard_.contains(text);
    }
    // Every command the emulator logged, in order.
    QStringList commands() const
    {
        QFile f(log_);
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const int at = raw.indexOf("] < ");
            if (at < 0)
                continue;
            QByteArray command = raw.mid(at + 4);
            const int note = command.lastIndexOf("  (+");
            if (note >= 0)
                command.truncate(note);
            out << QString::fromLatin1(command);
        }
        return out;
    }

private:
    QTemporaryDir dir_;
    QString log_;
    QProcess process_;
    QString path_;
    QStringList heard_;
};
