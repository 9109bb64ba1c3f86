// The serial link's exchanges over an in-memory port on a stepped clock: the
// end marks and the time-out of a command, the block read, the opening of
// the port, and the error each failure names.
#include <QtTest>

#include "LinkFixture.h"
#include "link/LinkProtocol.h"
#include "link/qt/QtSerialPort.h"

namespace {
// One delivery to the port: the bytes, and how many ms after the command was written they arrive.
struct Arrival {
    double afterMs;
    QByteArray bytes;
};
} // namespace
// Registering these types lets QTest data columns hold lists of Arrival.
Q_DECLARE_METATYPE(Arrival)
Q_DECLARE_METATYPE(QList<Arrival>)

class cComTest : public QObject {
    Q_OBJECT

private slots:
    void commandAnswers_data();
    void commandAnswers();
    void commandIsPacedAndFlushed();
    void commandFailsAtOnceWhenThePortVanishes();
    void commandOnAClosedPortSendsNothing();
    void aStalledPortEndsTheWaitToo();
    void laterBytesWaitForTheNextFlush();
    void blockRead_data();
    void blockRead();
    void blockReadCommandForms_data();
    void blockReadCommandForms();
    void aTimeOutIsNotRepeatedByTheNextFailure();
    void connectReadsTheBannerAndStartsCommandMode_data();
    void connectReadsTheBannerAndStartsCommandMode();
    void connectFailures_data();
    void connectFailures();
    void portChoice_data();
    void portChoice();
    void portErrorsAsLinkCodes();
};

// What arrives after "B" is sent, and what the exchange makes of it.
void cComTest::commandAnswers_data()
{
    QTest::addColumn<QList<Arrival>>("arrivals");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("lastStr");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<qint64>("errorcode");
    QTest::addColumn<QString>("box");

    // The reply is the text between the parentheses; lastStr keeps the whole buffer.
    QTest::newRow("value and prompt") << QList<Arrival>{{5, "B(200)\r\n>"}} << true << QByteArray("B(200)\r\n>")
                                      << "200" << qint64(0) << "";
    // Besides ">", either a ")" or the text "Ruzo" ends the wait.
    QTest::newRow("Ruzo alone ends the wait") << QList<Arrival>{{5, "Ruzo"}} << true << QByteArray("Ruzo") << ""
                                              << qint64(0) << "";
    QTest::newRow("a parenthesis alone ends it") << QList<Arrival>{{5, "x)"}} << true << QByteArray("x)") << ""
                                                 << qint64(0) << "";
    // Pieces 300 ms apart are joined, because the wait is for an end mark, not for a quiet line.
    QTest::newRow("the answer in pieces") << QList<Arrival>{{5, "B(1"}, {300, "99"}, {300, ")\r\n>"}} << true
                                          << QByteArray("B(199)\r\n>") << "199" << qint64(0) << "";
    // Bytes that arrive at the same moment as the mark are read with it.
    QTest::newRow("bytes with the mark are kept") << QList<Arrival>{{5, "B(7)"}, {0, "tail"}} << true
                                                  << QByteArray("B(7)tail") << "7" << qint64(0) << "";
    // The deadline is 1.5 s after sending: a mark at 1500.5 ms still counts, and one at 1502 ms
    // does not.
    QTest::newRow("the mark as the deadline passes") << QList<Arrival>{{1500.5, "B(9)>"}} << true
                                                     << QByteArray("B(9)>") << "9" << qint64(0) << "";
    QTest::newRow("the mark just too late") << QList<Arrival>{{1502, "B(9)>"}} << false << QByteArray() << ""
                                            << qint64(0) << "";
    QTest::newRow("silence") << QList<Arrival>{} << false << QByteArray() << "" << qint64(0) << "";
    // Without a mark the command fails, but the partial text and the value parsed from it are
    // kept.
    QTest::newRow("a part of an answer") << QList<Arrival>{{5, "B(2"}} << false << QByteArray("B(2") << "2"
                                         << qint64(0) << "";
    // Error words from the unit set a code (1001, 1002) and show one box. A silent or partial
    // answer leaves the code at 0 and shows none.
    QTest::newRow("no pyramid") << QList<Arrival>{{5, "No Pyramid"}} << false << QByteArray("No Pyramid") << ""
                                << qint64(1001) << "Dorvan not connected.";
    QTest::newRow("no transducer") << QList<Arrival>{{5, "XDucer fault"}} << false << QByteArray("XDucer fault")
                                   << "" << qint64(1002) << "Dorvan not connected.";
}

void cComTest::commandAnswers()
{
    QFETCH(QList<Arrival>, arrivals);
    QFETCH(bool, ok);
    QFETCH(QByteArray, lastStr);
    QFETCH(QString, reply);
    QFETCH(qint64, errorcode);
    QFETCH(QString, box);

    LinkFixture f;
    QVERIFY(f.connected());
    f.port.onCommand = [&](const QByteArray&) {
        for (const auto& a : arrivals)
            f.port.arrive(a.bytes, a.afterMs);
    };
    // start is taken after connecting, so the bound checked below covers this command alone: 50 ms
    // of pacing, the 1500 ms wait and 2 ms of slack.
    const double start = f.port.nowMs();
    QCOMPARE(f.link.Bluetooth.cmd("B"), ok);
    QCOMPARE(QByteArray::fromStdString(f.link.Bluetooth.lastStr), lastStr);
    QCOMPARE(QString::fromStdString(f.link.Bluetooth.reply()), reply);
    QCOMPARE(f.link.Bluetooth.errorflag, !ok);
    QCOMPARE(f.link.Bluetooth.errorcode, errorcode);
    QCOMPARE(f.boxes(), box.isEmpty() ? QStringList() : QStringList{box});
    // A failed command gives up 1.5 s after the command left, never later.
    if (!ok)
        QVERIFY(f.port.nowMs() - start <= 50 + 1500 + 2);
}

void cComTest::commandIsPacedAndFlushed()
{
    LinkFixture f;
    QVERIFY(f.connected());
    // A prompt already in the buffer would end the wait at once, unless it is cleared before
    // sending.
    f.port.arrive("stale bytes>", 0);
    const int clears = f.port.clears;
    const QByteArray before = f.port.written;
    QVERIFY(f.link.Bluetooth.cmd("F90"));
    // Commands leave with a CR appended.
    QCOMPARE(f.port.written.mid(before.size()), QByteArray("F90\r"));
    QVERIFY(f.port.clears > clears);
    // The stale prompt did not end the wait: the answer is the unit's own.
    QCOMPARE(QByteArray::fromStdString(f.link.Bluetooth.lastStr), QByteArray("F90()\r\n>"));
    // Two 50 ms pauses pace each command.
    QCOMPARE(f.clock.waits, (std::vector<double>{50, 50}));
}

void cComTest::commandFailsAtOnceWhenThePortVanishes()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.port.onCommand = [&](const QByteArray&) { f.port.vanish(); };
    const double start = f.port.nowMs();
    QVERIFY(!f.link.Bluetooth.cmd("B"));
    // A vanished port ends the wait well before the 1.5 s deadline.
    QVERIFY(f.port.nowMs() - start < 200);
    // 101 is the code for a port not found, shown as "Bluetooth not found.".
    QCOMPARE(f.link.Bluetooth.errorcode, qint64(101));
    QCOMPARE(f.boxes(), QStringList{"Bluetooth not found."});
    // Reported once: the port is closed, and what follows fails at once and quietly.
    QVERIFY(!f.port.isOpen());
    QVERIFY(!f.link.Bluetooth.connected);
    QVERIFY(!f.link.Bluetooth.getData(0x0F, 1));
    QVERIFY(!f.link.Bluetooth.cmd("T"));
    QCOMPARE(f.boxes().size(), 1);
}

void cComTest::commandOnAClosedPortSendsNothing()
{
    LinkFixture f;
    QVERIFY(f.connected());
    // disconnect closes the port, so the next command must fail without writing.
    f.link.Bluetooth.disconnect();
    const double start = f.port.nowMs();
    QVERIFY(!f.link.Bluetooth.cmd("T"));
    QVERIFY(f.port.commands.isEmpty());
    // There is no pause either: a closed port fails before any pacing.
    QCOMPARE(f.port.nowMs(), start);
}

void cComTest::aStalledPortEndsTheWaitToo()
{
    LinkFixture f;
    QVERIFY(f.connected());
    // Bytes written to the port never leave it.
    f.port.stallOutput = true;
    const double start = f.port.nowMs();
    QVERIFY(!f.link.Bluetooth.cmd("B"));
    // The output is given 2 s to leave, the answer then its 1.5 s.
    QVERIFY(f.port.nowMs() - start <= 50 + 2000 + 50 + 1500 + 2);
    // A stall counts as a plain time-out, which shows no box.
    QVERIFY(f.boxes().isEmpty());
}

void cComTest::laterBytesWaitForTheNextFlush()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.port.onCommand = [&](const QByteArray& c) {
        f.port.arrive(c + "(1)>", 5);
        // Without the flush before "E1", this junk would begin that command's reply.
        f.port.arrive("late junk", 60); // after the answer was read, before the next flush
    };
    QVERIFY(f.link.Bluetooth.cmd("E0"));
    QCOMPARE(QByteArray::fromStdString(f.link.Bluetooth.lastStr), QByteArray("E0(1)>"));
    f.port.onCommand = [&](const QByteArray& c) { f.port.arrive(c + "(2)>", 5); };
    QVERIFY(f.link.Bluetooth.cmd("E1"));
    QCOMPARE(QByteArray::fromStdString(f.link.Bluetooth.lastStr), QByteArray("E1(2)>"));
}

// Block reads: what the unit sends after "K…", and what the read makes of it.
void cComTest::blockRead_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<Arrival>>("arrivals");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("maxMs"); // how long the read may take, from the command

    // Data that holds the echo itself, both end marks and a parenthesis.
    const QByteArray hostile("K3E8 8()>");
    // The junk arriving at once is stale and is skipped before the echo.
    QTest::newRow("stale bytes and marks inside the data")
        << 0x3E8 << 9 << QList<Arrival>{{0, "junk)>"}, {2, "K3E8 8(" + hostile + ")\r\n>"}} << true << hostile
        << "" << 100.0;
    // After the echo's "(", a one-byte read needs the byte, ")" and CR LF; the final ">" is not
    // awaited.
    QTest::newRow("a one-byte read needs four bytes after the echo")
        << 0x0F << 1 << QList<Arrival>{{2, QByteArray("KF 0(\x02)\r\n", 9)}} << true << QByteArray("\x02", 1)
        << "" << 100.0;
    // A failing block read waits 10 s plus 1 ms per byte: 10001 ms for one byte, 10007 ms for
    // seven, with 100 ms of slack on top.
    QTest::newRow("three bytes after the echo never complete it")
        << 0x0F << 1 << QList<Arrival>{{2, QByteArray("KF 0(\x02)\r", 8)}} << false << QByteArray()
        << "Communication time out." << 10001.0 + 100;
    QTest::newRow("a silent unit times out")
        << 0x14 << 7 << QList<Arrival>{} << false << QByteArray() << "Communication time out." << 10007.0 + 100;
    // A "?" refusal is not taken as an answer, so the read runs into its full time-out.
    QTest::newRow("a refusal is not a block") << 0x14 << 7 << QList<Arrival>{{2, "?\r\n>"}} << false
                                              << QByteArray() << "Communication time out." << 10007.0 + 100;
    // Zero and 0xFF bytes come back unchanged.
    QTest::newRow("binary data stays bytes")
        << 0x12 << 2 << QList<Arrival>{{2, QByteArray("K12 1(\x00\xFF)\r\n>", 12)}} << true
        << QByteArray("\x00\xFF", 2) << "" << 100.0;
}

void cComTest::blockRead()
{
    QFETCH(int, address);
    QFETCH(int, length);
    QFETCH(QList<Arrival>, arrivals);
    QFETCH(bool, ok);
    QFETCH(QByteArray, data);
    QFETCH(QString, box);
    QFETCH(double, maxMs);

    LinkFixture f;
    QVERIFY(f.connected());
    f.port.onCommand = [&](const QByteArray&) {
        for (const auto& a : arrivals)
            f.port.arrive(a.bytes, a.afterMs);
    };
    const double start = f.port.nowMs();
    QCOMPARE(f.link.Bluetooth.getData(address, length), ok);
    QCOMPARE(QByteArray::fromStdString(f.link.Bluetooth.datareply), data);
    QCOMPARE(f.boxes(), box.isEmpty() ? QStringList() : QStringList{box});
    const double took = f.port.nowMs() - start;
    QVERIFY2(took <= maxMs, qPrintable(QString::number(took)));
    // A unit that does not finish is given 10 s and 1 ms per byte, no less.
    if (!ok) {
        QCOMPARE(f.link.Bluetooth.errorcode, qint64(1000));
        // took must reach maxMs - 100, so the read never gives up early.
        QVERIFY(took >= maxMs - 100);
    }
}

void cComTest::blockReadCommandForms_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("command");
    QTest::newRow("model byte") << 0x0F << 1 << "KF 0";
    QTest::newRow("serial number") << 0x12 << 2 << "K12 1";
    QTest::newRow("calibration text") << 0x1E << 7 << "K1E 6";
    // The echo is the address in hex and the last offset, length - 1. 5000 bytes at 0x3E8 give
    // "K3E8 1387", as 4999 = 0x1387; one byte at 0x0F gives "KF 0".
    QTest::newRow("stored trial") << 0x3E8 << 5000 << "K3E8 1387";
}

void cComTest::blockReadCommandForms()
{
    QFETCH(int, address);
    QFETCH(int, length);
    QFETCH(QString, command);
    LinkFixture f;
    QVERIFY(f.connected());
    QVERIFY(f.link.Bluetooth.getData(address, length));
    QCOMPARE(f.commands(), QStringList{command});
    // The scripted unit returns exactly length bytes, even for 5000.
    QCOMPARE(f.link.Bluetooth.datareply.size(), std::size_t(length));
}

void cComTest::aTimeOutIsNotRepeatedByTheNextFailure()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.device.fault("KF 0", ScriptedMaster::Fault::silent, 1);
    QVERIFY(!f.link.Bluetooth.getData(0x0F, 1));
    // 1000 marks the block read's time-out and brings a box.
    QCOMPARE(f.link.Bluetooth.errorcode, qint64(1000));
    f.device.fault("B", ScriptedMaster::Fault::silent, 1);
    QVERIFY(!f.link.Bluetooth.cmd("B"));
    // A plain time-out of a command has no message of its own.
    QCOMPARE(f.link.Bluetooth.errorcode, qint64(0));
    // Only the block read's box appears.
    QCOMPARE(f.boxes(), QStringList{"Communication time out."});
}

void cComTest::connectReadsTheBannerAndStartsCommandMode_data()
{
    QTest::addColumn<QByteArray>("banner");
    QTest::addColumn<QString>("firmware");
    // The firmware is the banner's second line; a banner of one line or none leaves it empty.
    QTest::newRow("three lines") << QByteArray("A\r\nFW 2.0\r\nB") << "FW 2.0";
    QTest::newRow("one line with its end") << QByteArray("only\r\n") << "";
    QTest::newRow("one line") << QByteArray("only") << "";
    QTest::newRow("no banner") << QByteArray() << "";
}

void cComTest::connectReadsTheBannerAndStartsCommandMode()
{
    QFETCH(QByteArray, banner);
    QFETCH(QString, firmware);
    LinkFixture f;
    f.device.banner = banner;
    f.link.Bluetooth.initPort();
    QVERIFY(f.link.Bluetooth.connect());
    QVERIFY(f.link.Bluetooth.connected);
    QCOMPARE(QString::fromStdString(f.link.Bluetooth.firmware), firmware);
    QCOMPARE(f.commands(), QStringList{"s"});
    QCOMPARE(f.clock.waits.front(), 60.0);
}

void cComTest::connectFailures_data()
{
    QTest::addColumn<int>("openError");
    QTest::addColumn<bool>("silentStart");
    QTest::addColumn<QString>("lamp");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("commands");
    // A silent "s" fails the start with no box. An open error stops before any command and shows
    // the box for its code.
    QTest::newRow("no answer to s") << 0 << true << "master 4 Start Error" << "" << QStringList{"s"};
    QTest::newRow("access denied") << 100 << false << "master 4 No Connection" << "Bluetooth access denied."
                                   << QStringList{};
    QTest::newRow("not found") << 101 << false << "master 4 No Connection" << "Bluetooth not found."
                               << QStringList{};
    QTest::newRow("cannot be used") << 102 << false << "master 4 No Connection" << "Bluetooth device invalid."
                                    << QStringList{};
}

void cComTest::connectFailures()
{
    QFETCH(int, openError);
    QFETCH(bool, silentStart);
    QFETCH(QString, lamp);
    QFETCH(QString, box);
    QFETCH(QStringList, commands);
    LinkFixture f;
    f.port.openError = openError;
    if (silentStart)
        f.device.fault("s", ScriptedMaster::Fault::silent);
    f.link.Bluetooth.initPort();
    QVERIFY(!f.link.Bluetooth.connect());
    QVERIFY(!f.link.Bluetooth.connected);
    // In every case the port ends closed, and the master's battery level reads 0.
    QVERIFY(!f.port.isOpen());
    QCOMPARE(f.observer.starting("master").last(), lamp);
    QCOMPARE(f.boxes(), box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(f.commands(), commands);
    QCOMPARE(f.master.getBatteryLevel(), 0.0);
}

// Which port the link opens for the saved port name.
void cComTest::portChoice_data()
{
    QTest::addColumn<QStringList>("platform");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("opened"); // empty: nothing may open
    QTest::addColumn<QString>("box");
    QTest::newRow("letter case does not matter") << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << "/DEV/TTYUSB0"
                                                 << "/dev/ttyUSB0" << "";
    // Names are compared without regard to case, and of two matches the later one in the platform
    // list is opened.
    QTest::newRow("the later of two matches") << QStringList{"/dev/ttyUSB0", "/dev/TTYUSB0"} << "/dev/ttyusb0"
                                              << "/dev/TTYUSB0" << "";
    // A saved name that matches no platform port opens nothing; no other port is tried.
    QTest::newRow("a saved port that has gone is not replaced")
        << QStringList{"/dev/ttyS0"} << "/dev/ttyACM9" << "" << "Bluetooth not found.";
    QTest::newRow("no saved port opens nothing") << QStringList{"/dev/ttyS0"} << "" << "" << "Bluetooth not found.";
}

void cComTest::portChoice()
{
    QFETCH(QStringList, platform);
    QFETCH(QString, saved);
    QFETCH(QString, opened);
    QFETCH(QString, box);
    LinkFixture f;
    f.platformPorts.clear();
    for (const auto& p : platform)
        f.platformPorts.push_back(p.toStdString());
    // The fake port lists the same devices the platform reports.
    f.port.devices = platform;
    f.prefs.pPortname = saved.toStdString();
    // initPort succeeds and reports "Connecting..." even when the saved port is missing; only
    // connect fails.
    QVERIFY(f.link.Bluetooth.initPort());
    QCOMPARE(f.observer.calls.last(), QString("master 1 Connecting..."));
    QCOMPARE(f.link.Bluetooth.connect(), !opened.isEmpty());
    if (!opened.isEmpty())
        QCOMPARE(f.port.portName(), opened);
    QVERIFY(f.port.isOpen() == !opened.isEmpty());
    QCOMPARE(f.boxes(), box.isEmpty() ? QStringList() : QStringList{box});
}

void cComTest::portErrorsAsLinkCodes()
{
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::NoError), 0);
    // Waiting in vain is no error: a time-out has no message of its own.
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::TimeoutError), 0);
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::PermissionError), 100);
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::DeviceNotFoundError), 101);
    // Resource and read errors count as a lost device, 101, like a missing one.
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::ResourceError), 101);
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::ReadError), 101);
    // Open, unsupported and write errors all become 102.
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::OpenError), 102);
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::UnsupportedOperationError), 102);
    QCOMPARE(QtSerialPort::linkCode(QSerialPort::WriteError), 102);
    // A port that does not exist cannot be opened, and says why.
    QtSerialPort port;
    port.setPortName("/nonexistent/kavren-port");
    QVERIFY(!port.open());
    QCOMPARE(port.errorCode(), 101);
    // After the failed open, writes fail and nothing can be read.
    QVERIFY(!port.write("x"));
    QVERIFY(port.peekAll().isEmpty());
}

QTEST_GUILESS_MAIN(cComTest)
#include "cComTest.moc"
