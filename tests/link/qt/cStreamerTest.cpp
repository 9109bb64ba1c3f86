// The stream reader's ticks over an in-memory port: what each tick takes from
// the port, what it hands to the live record, and what it shows on the data
// lamp and status line.
#include <QtTest>

#include "link/FrameCodec.h"
#include "../protocol/LinkFixture.h"

namespace {
// A frame of mid-scale counts (checksum 0xC0).
QByteArray frame()
{
    // Four header bytes, five groups of nine sample bytes and a three-byte tail make a 52-byte
    // frame, so its bytes run from index 0 to 51.
    QByteArray f("\x00\x00\x64\x64", 4);
    for (int g = 0; g < 5; ++g)
        f += QByteArray("\x80\x08\x00\x80\x08\x00\x80\x08\x00", 9);
    f += QByteArray("\x00\x00\xC0", 3);
    return f;
}
QByteArray frames(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += frame();
    return out;
}
QByteArray badFrame()
{
    QByteArray f = frame();
    // Index 51 is the frame's last byte, the checksum, so only the checksum disagrees with the
    // body.
    f[51] = '\xC1';
    return f;
}
} // namespace

class cStreamerTest : public QObject {
    Q_OBJECT

private slots:
    void tick_data();
    void tick();
    void dataStatusFollowsTheMode_data();
    void dataStatusFollowsTheMode();
    void aTickDuringAnExchangeDoesNothing();
    void theTimerRunsTheTick();
    void aVanishedPortStopsTheStreamAndSaysSo();
};

// Bytes waiting at a tick: how many it takes, how many frames it decodes, and
// whether the data lamp turns yellow.
void cStreamerTest::tick_data()
{
    QTest::addColumn<QByteArray>("waiting");
    QTest::addColumn<bool>("update");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("decoded");
    QTest::addColumn<int>("yellow");

    // Traced at 52 bytes a frame: a frame is taken only once a byte beyond it is waiting, so 52
    // bytes stay and 53 leave 1. A stray byte before the sync is dropped and that tick decodes
    // nothing, leaving 104. A bad-checksum frame is consumed along with the good one after it. 303
    // bytes (five frames plus 43) decode five, while 304 count as a backlog that clears the port
    // and turns the lamp yellow.
    QTest::newRow("one frame waits for one more byte") << frames(1) << true << 52 << 0 << 0;
    QTest::newRow("53 bytes take the frame") << frames(1) + QByteArray(1, '\0') << true << 1 << 1 << 0;
    QTest::newRow("bytes before the sync are dropped first")
        << QByteArray("\x05", 1) + frames(2) << true << 104 << 0 << 0;
    QTest::newRow("no sync at all drops everything") << QByteArray(100, '\x05') << true << 0 << 0 << 0;
    QTest::newRow("a bad checksum") << badFrame() + frames(1) + "x" << true << 1 << 1 << 1;
    QTest::newRow("a bad checksum, displays off") << badFrame() + frames(1) + "x" << false << 1 << 1 << 0;
    QTest::newRow("five frames and part of a sixth") << frames(6).left(303) << true << 43 << 5 << 0;
    QTest::newRow("a backlog is dropped") << frames(6).left(304) << true << 0 << 0 << 1;
}

void cStreamerTest::tick()
{
    QFETCH(QByteArray, waiting);
    QFETCH(bool, update);
    QFETCH(int, left);
    QFETCH(int, decoded);
    QFETCH(int, yellow);

    LinkFixture f;
    QVERIFY(f.connected());
    f.datamode = Globals::DAQmode::collecting;
    f.link.master.startData(update);
    // Clearing after startData leaves only the tick's own observer calls to count.
    f.observer.calls.clear();
    // The check below expects lastsampletime to equal the clock's ticks after a decode and to stay
    // 0 otherwise.
    f.clock.advanceMs(5000);
    f.port.arrive(waiting, 0);
    // The tick is called directly rather than by the timer, so each row sees exactly one pass over
    // the waiting bytes.
    f.link.streamer.Event_Action();
    QCOMPARE(f.port.peekAll().size(), left);
    QCOMPARE(f.live.packets, int64_t(decoded));
    QCOMPARE(f.observer.calls.count("data lamp yellow"), yellow);
    QCOMPARE(f.link.streamer.lastsampletime, decoded > 0 ? f.clock.ticks() : int64_t(0));
}

void cStreamerTest::dataStatusFollowsTheMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("update");
    QTest::addColumn<QStringList>("calls");
    // Two decoded frames give the status line one call per frame. With displays off only
    // continuous recording (mode 5) still reports, and idle reports nothing even with displays on.
    QTest::newRow("continuous recording, displays off")
        << 5 << false << QStringList{"data 2 Recording to disk", "data 2 Recording to disk"};
    QTest::newRow("collecting") << 2 << true
                                << QStringList{"data 2 Looking For Steps...", "data 2 Looking For Steps..."};
    QTest::newRow("collecting, displays off") << 2 << false << QStringList{};
    QTest::newRow("idle") << 0 << true << QStringList{};
}

void cStreamerTest::dataStatusFollowsTheMode()
{
    QFETCH(int, mode);
    QFETCH(bool, update);
    QFETCH(QStringList, calls);
    LinkFixture f;
    QVERIFY(f.connected());
    f.link.master.startData(update);
    f.datamode = static_cast<Globals::DAQmode>(mode);
    f.observer.calls.clear();
    f.port.arrive(frames(2) + "x", 0);
    f.link.streamer.Event_Action();
    QCOMPARE(f.live.packets, int64_t(2));
    QCOMPARE(f.observer.calls, calls);
}

void cStreamerTest::aTickDuringAnExchangeDoesNothing()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.link.master.startData(true);
    // While the unit answers a command, a frame lies on the port and a tick
    // comes (as from a message box's event loop): it must leave the port alone.
    f.port.onCommand = [&](const QByteArray& c) {
        f.port.arrive(frames(2) + "x", 0);
        f.link.streamer.Event_Action();
        f.port.arrive(c + "(1)>", 5);
    };
    QVERIFY(f.link.Bluetooth.cmd("E0"));
    // Zero packets shows the tick left the frames unread while the command was in progress.
    QCOMPARE(f.live.packets, int64_t(0));
}

void cStreamerTest::theTimerRunsTheTick()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.link.master.startData(true);
    // There is no direct tick here: the streamer's own timer must decode all three frames, polled
    // for up to 2000 ms.
    f.port.arrive(frames(3) + "x", 0);
    QTRY_COMPARE_WITH_TIMEOUT(f.live.packets, int64_t(3), 2000);
    // stopData must also stop the streamer's timer.
    f.link.master.stopData(false, false);
    QVERIFY(!f.link.streamer.isActive());
}

void cStreamerTest::aVanishedPortStopsTheStreamAndSaysSo()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.datamode = Globals::DAQmode::collecting;
    f.link.master.startData(true);
    f.port.arrive(frames(2) + "x", 0);
    f.link.streamer.Event_Action();
    QCOMPARE(f.live.packets, int64_t(2));
    f.observer.calls.clear();
    // After the port vanishes, one tick tears down the stream, the streaming flag and the
    // Bluetooth connection together, and shows one message box.
    f.port.vanish();
    f.link.streamer.Event_Action();
    QVERIFY(!f.link.streamer.isActive());
    QVERIFY(!f.master.streaming);
    QVERIFY(!f.link.Bluetooth.connected);
    QCOMPARE(f.boxes(), QStringList{"Bluetooth not found."});
    QCOMPARE(f.observer.starting("master").last(), QString("master 4 No Connection"));
    QCOMPARE(f.observer.starting("data").last(), QString("data 0 Data Stopped"));
    // What was recorded stays.
    QCOMPARE(f.live.packets, int64_t(2));
    // A further tick on the stopped streamer must not show a second box.
    f.link.streamer.Event_Action();
    QCOMPARE(f.boxes().size(), 1);
}

QTEST_GUILESS_MAIN(cStreamerTest)
#include "cStreamerTest.moc"
