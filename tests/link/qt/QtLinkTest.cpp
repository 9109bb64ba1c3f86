// The link's Qt adapters: QSerialPort's errors as the link's codes, a port
// that cannot be opened, and the stream timer on the event loop.
#include <QtTest>

#include "link/LinkProtocol.h"
#include "link/qt/QtSerialPort.h"
#include "link/qt/QtStreamTimer.h"

class QtLinkTest : public QObject {
    Q_OBJECT

private slots:
    void portErrorsAsLinkCodes();
    void aMissingPortSaysWhyAndTakesNothing();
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
