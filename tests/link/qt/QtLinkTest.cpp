// The link's Qt adapters: QSerialPort's errors as the link's codes, a port
// that cannot be opened or that another program holds, and the stream timer
// on the event loop.
#include <QtTest>

#include <QProcess>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include "link/LinkProtocol.h"
#include "link/qt/QtSerialPort.h"
#include "link/qt/QtStreamTimer.h"

class QtLinkTest : public QObject {
    Q_OBJECT

private slots:
    void portErrorsAsLinkCodes();
    void aMissingPortSaysWhyAndTakesNothing();
    void aPortAnotherProgramHoldsIsRefusedAsHeld();
    void theStreamTimerTicksUntilStopped();
};

void QtLinkTest::portErrorsAsLinkCodes()
{
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::NoError), 0);
    // Waiting in vain is no error: a time-out has no message of its own.
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::TimeoutError), 0);
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::PermissionError), int(LinkProtocol::kAccessDenied));
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::DeviceNotFoundError), int(LinkProtocol::kNotFound));
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::ResourceError), int(LinkProtocol::kNotFound));
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::ReadError), int(LinkProtocol::kNotFound));
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::OpenError), int(LinkProtocol::kDeviceInvalid));
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::UnsupportedOperationError), int(LinkProtocol::kDeviceInvalid));
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::WriteError), int(LinkProtocol::kDeviceInvalid));
}

void QtLinkTest::aMissingPortSaysWhyAndTakesNothing()
{
    QtSerialPort port;
    port.setPortName("/nonexistent/kavren-port");
    QCOMPARE(port.portName(), std::string("/nonexistent/kavren-port"));
    QVERIFY(!port.open());
    QCOMPARE(port.errorCode(), int(LinkProtocol::kNotFound));
    QVERIFY(!port.write("x"));
    QVERIFY(port.peekAll().empty());
    QVERIFY(port.readAll().empty());
    QVERIFY(!port.waitForReadyRead(0));
}

namespace {
// Whether another process holds the lock on the device.
bool lockedElsewhere(const std::string& device)
{
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}
} // namespace

void QtLinkTest::aPortAnotherProgramHoldsIsRefusedAsHeld()
{
    // A pseudo-terminal whose device another process holds, by the lock
    // every copy of the application takes.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    const std::string device = ::ptsname(master);
    QProcess holder;
    // It holds the device until its input ends.
    holder.start("sh", {"-c", "exec 9<>\"$0\" && flock 9 && read line", QString::fromStdString(device)});
    QVERIFY(holder.waitForStarted());
    QTRY_VERIFY(lockedElsewhere(device));

    QtSerialPort port;
    port.setPortName(device);
    QVERIFY(!port.open());
    QCOMPARE(port.errorCode(), int(LinkProtocol::kPortHeld));
    QVERIFY(!port.isOpen());
    QVERIFY(!port.write("s\r"));

    // Once it lets go, the port opens.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished());
    QVERIFY(port.open());
    QCOMPARE(port.errorCode(), 0);
    QVERIFY(port.write("s\r"));
    QVERIFY(port.waitForBytesWritten(1000));
    port.close();
    ::close(master);
}

void QtLinkTest::theStreamTimerTicksUntilStopped()
{
    QtStreamTimer timer;
    int ticks = 0;
    QVERIFY(!timer.isActive());
    timer.start(10, [&] { ++ticks; });
    QVERIFY(timer.isActive());
    QTRY_VERIFY(ticks >= 3);
    timer.stop();
    QVERIFY(!timer.isActive());
    const int stopped = ticks;
    QTest::qWait(50);
    QCOMPARE(ticks, stopped);
}

QTEST_GUILESS_MAIN(QtLinkTest)
#include "QtLinkTest.moc"
