// The sensor unit's readings over a scripted unit: what each read takes from
// the memory image, the pauses between commands, and what a failure leaves.
#include <QtTest>

#include "LinkFixture.h"

using Fault = ScriptedMaster::Fault;

// Each test builds its own LinkFixture, so no state carries between slots.
class SensorLinkTest : public QObject {
    Q_OBJECT

private slots:
    void identityAndCalibration();
    void calibrationLayoutFollowsTheModel_data();
    void calibrationLayoutFollowsTheModel();
    void calibrationTexts_data();
    void calibrationTexts();
    void twoByteParameters_data();
    void twoByteParameters();
    void aZeroOffsetIsReadTwice();
    void offsetFailures_data();
    void offsetFailures();
    void zeroingClearsTheCorrectionsAndGoesOn();
    void temperature();
    void temperatureReference_data();
    void temperatureReference();
    void polledMeasurement();
    void polledMeasurementFailures();
    void zeroingWithoutAStreamPollsTheUnit();
};

void SensorLinkTest::identityAndCalibration()
{
    LinkFixture f;
    QVERIFY(f.link.connectAndPowerOn());
    // These values come from the memory image written by the scripted unit's constructor, read
    // while powering on; temp comes from its "T" answer.
    QCOMPARE(f.sensor.sversion, int64_t(2));
    QCOMPARE(f.sensor.rev, int64_t(1));
    QCOMPARE(f.sensor.calibration, int64_t(3));
    QCOMPARE(f.sensor.id, int64_t(300));
    QCOMPARE(f.sensor.LRMCal1, 0.01234);
    QCOMPARE(f.sensor.APMCal1, 0.015);
    QCOMPARE(f.sensor.AXCal1, 0.08);
    // The skew read from the unit is cleared with the corrections.
    QCOMPARE(f.sensor.skew, 0.0);
    QCOMPARE(f.sensor.LRMOffset, int64_t(2000));
    QCOMPARE(f.sensor.APMOffset, int64_t(2048));
    QCOMPARE(f.sensor.AXOffset, int64_t(2032));
    QCOMPARE(f.sensor.tempOffset, 25.5);
    QCOMPARE(f.sensor.tCoeff, int64_t(0x2A));
    QCOMPARE(f.sensor.temp, 25.5);
}

void SensorLinkTest::calibrationLayoutFollowsTheModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("reads");
    // "K14 6" asks for offsets 0 to 6, so each calibration text is seven bytes.
    QTest::newRow("model 2") << 2 << QStringList{"K14 6", "K1E 6", "K28 6", "K32 6"};
    QTest::newRow("model 1") << 1 << QStringList{"K14 6", "K32 6", "K50 6", "K1C 6"};
    // Model 7 shows that any model but 2 takes the model-1 layout.
    QTest::newRow("any other model") << 7 << QStringList{"K14 6", "K32 6", "K50 6", "K1C 6"};
}

void SensorLinkTest::calibrationLayoutFollowsTheModel()
{
    QFETCH(int, model);
    QFETCH(QStringList, reads);
    LinkFixture f;
    QVERIFY(f.connected());
    f.sensor.sversion = model;
    QVERIFY(f.link.sensor.readCalSlopes());
    QCOMPARE(f.commands(), reads);
    // Eight pauses for four reads: 100 ms once, then 50 ms each.
    QCOMPARE(f.clock.waits, (std::vector<double>{100, 50, 50, 50, 50, 50, 50, 50}));
}

// Seven bytes of memory read as a slope.
void SensorLinkTest::calibrationTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << QByteArray("0.01234") << 0.01234;
    QTest::newRow("negative") << QByteArray("-0.0021") << -0.0021;
    // Text that is not a number, or that overflows to a non-finite value, reads as 0.
    QTest::newRow("not a number") << QByteArray("abcdefg") << 0.0;
    // Zero bytes end a short text; a leading sign, a bare point and leading blanks are all
    // accepted.
    QTest::newRow("short, ended by zeros") << QByteArray("1.5\0\0\0\0", 7) << 1.5;
    QTest::newRow("sign and point") << QByteArray("+.5    ") << 0.5;
    QTest::newRow("not finite") << QByteArray("1e999  ") << 0.0;
    QTest::newRow("blanks first") << QByteArray("  2.25 ") << 2.25;
}

void SensorLinkTest::calibrationTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    LinkFixture f;
    QVERIFY(f.connected());
    // For model 2 the text at 0x14 is the one that becomes LRMCal1.
    f.device.poke(0x14, std::string_view(text.constData(), 7));
    f.sensor.sversion = 2;
    QVERIFY(f.link.sensor.readCalSlopes());
    QCOMPARE(f.sensor.LRMCal1, value);
}

void SensorLinkTest::twoByteParameters_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("value");
    // At 0 and 2 the bytes read high then low: 0x07 * 256 + 0xD0 = 2000, and 0xFFFF = 65535. At 8
    // the second byte is a fraction: 0x19 + 0x80 / 256 = 25.5.
    QTest::newRow("an offset") << 0 << QByteArray("\x07\xD0", 2) << 2000.0;
    QTest::newRow("the largest") << 2 << QByteArray("\xFF\xFF", 2) << 65535.0;
    QTest::newRow("the reference temperature") << 8 << QByteArray("\x19\x80", 2) << 25.5;
}

void SensorLinkTest::twoByteParameters()
{
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);
    QFETCH(double, value);
    LinkFixture f;
    QVERIFY(f.connected());
    f.device.poke(address, std::string_view(bytes.constData(), 2));
    QCOMPARE(f.link.sensor.readParam(address), value);
    // The pauses repeat 250, 50, 50, once per byte read.
    QCOMPARE(f.clock.waits, (std::vector<double>{250, 50, 50, 250, 50, 50}));
}

void SensorLinkTest::aZeroOffsetIsReadTwice()
{
    LinkFixture f;
    QVERIFY(f.connected());
    // A zero at 0 and 1 makes the pair be asked again before 2 and 3 are read. The second zero
    // read is then kept.
    f.device.poke(0, std::string_view("\0\0", 2));
    QVERIFY(f.link.sensor.readCalOffsets());
    QCOMPARE(f.commands().mid(0, 6), (QStringList{"E0", "E1", "E0", "E1", "E2", "E3"}));
    QCOMPARE(f.sensor.LRMOffset, int64_t(0));
    QCOMPARE(f.sensor.APMOffset, int64_t(2048));
}

// The first read that fails, and what the offsets then hold.
void SensorLinkTest::offsetFailures_data()
{
    QTest::addColumn<QByteArray>("silent");
    QTest::addColumn<qint64>("lr");
    QTest::addColumn<qint64>("ap");
    QTest::addColumn<double>("tempOffset");
    QTest::addColumn<qint64>("tCoeff");
    // The presets 11, 33 and 44 show which fields were left alone. A failure sets the field being
    // read to -9999 (0 for the coefficient) and stops. Later fields keep their presets, and
    // earlier ones keep the image's values.
    QTest::newRow("the first byte") << QByteArray("E0") << qint64(-9999) << qint64(11) << 33.0 << qint64(44);
    QTest::newRow("the reference temperature") << QByteArray("E9") << qint64(2000) << qint64(2048) << -9999.0
                                               << qint64(44);
    QTest::newRow("the coefficient") << QByteArray("EA") << qint64(2000) << qint64(2048) << 25.5 << qint64(0);
}

void SensorLinkTest::offsetFailures()
{
    QFETCH(QByteArray, silent);
    QFETCH(qint64, lr);
    QFETCH(qint64, ap);
    QFETCH(double, tempOffset);
    QFETCH(qint64, tCoeff);
    LinkFixture f;
    QVERIFY(f.connected());
    f.sensor.APMOffset = 11;
    f.sensor.tempOffset = 33;
    f.sensor.tCoeff = 44;
    f.device.fault(silent, Fault::silent, 1);
    QVERIFY(!f.link.sensor.readCalOffsets());
    QCOMPARE(f.sensor.LRMOffset, lr);
    QCOMPARE(f.sensor.APMOffset, ap);
    QCOMPARE(f.sensor.tempOffset, tempOffset);
    QCOMPARE(f.sensor.tCoeff, tCoeff);
    // The silenced command is the last one sent, so the read stops there.
    QCOMPARE(f.commands().last(), QString(silent));
}

void SensorLinkTest::zeroingClearsTheCorrectionsAndGoesOn()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.sensor.lrcorrection = 1;
    f.sensor.apcorrection = 2;
    f.sensor.axcorrection = 3;
    f.sensor.skew = 0.1;
    // One failure at each step: the zeroing reports each one in its own box, in order, and goes on
    // to the next step.
    f.device.fault("S", Fault::silent, 1);
    f.device.fault("T", Fault::silent, 1);
    f.device.fault("E0", Fault::silent, 1);
    f.link.sensor.zeroCalOffsets();
    QCOMPARE(f.sensor.lrcorrection, 0.0);
    QCOMPARE(f.sensor.apcorrection, 0.0);
    QCOMPARE(f.sensor.axcorrection, 0.0);
    QCOMPARE(f.sensor.skew, 0.0);
    QCOMPARE(f.boxes(), (QStringList{"failure to power up analog system", "failure setting Temp compensation",
                                     "failure reading offsets"}));
    QCOMPARE(f.observer.calls, QStringList{"sensor 1 Calibrating..."});
}

void SensorLinkTest::temperature()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.device.temperature = "31.25";
    f.link.sensor.checkTemp();
    QCOMPARE(f.sensor.temp, 31.25);
    f.device.fault("T", Fault::silent, 1);
    f.link.sensor.checkTemp();
    // A failed read sets temp to 25.0, not the previous 31.25, and clears lastTempRead.
    QCOMPARE(f.sensor.temp, 25.0);
    QVERIFY(!f.link.sensor.lastTempRead);
}

// The present temperature written into the unit as its reference.
void SensorLinkTest::temperatureReference_data()
{
    QTest::addColumn<QByteArray>("temperature"); // empty: "T" fails
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<double>("stored"); // what the unit then holds at 8 and 9
    QTest::addColumn<QString>("alert");
    QTest::newRow("25.5 degrees") << QByteArray("25.5") << QStringList{"T", "W08 19", "W09 80", "S", "T"} << 25.5
                                  << "";
    // 0.3 * 256 = 76.8 is truncated to 76 = 0x4C, so the unit holds 37 + 76 / 256 = 37.296875,
    // while tempOffset keeps the 37.3 read.
    QTest::newRow("37.3 degrees") << QByteArray("37.3") << QStringList{"T", "W08 25", "W09 4C", "S", "T"}
                                  << 37.296875 << "";
    QTest::newRow("no temperature writes nothing")
        << QByteArray() << QStringList{"T"} << 25.5 << "Unable to set temperature compensation.";
    // When nothing is written, bytes 8 and 9 still hold the image's 25.5.
    QTest::newRow("below freezing writes nothing")
        << QByteArray("-4.0") << QStringList{"T"} << 25.5 << "Unable to set temperature compensation.";
}

void SensorLinkTest::temperatureReference()
{
    QFETCH(QByteArray, temperature);
    QFETCH(QStringList, commands);
    QFETCH(double, stored);
    QFETCH(QString, alert);
    LinkFixture f;
    QVERIFY(f.connected());
    // Without a count the fault lasts, so every "T" fails.
    if (temperature.isEmpty())
        f.device.fault("T", Fault::silent);
    else
        f.device.temperature = temperature;
    f.link.sensor.zeroTempCompensation();
    QCOMPARE(f.commands(), commands);
    // Byte 8 is the whole degrees and byte 9 the fraction in 256ths: 0x19 + 0x80 / 256 = 25.5.
    QCOMPARE(f.device.memory[8] + f.device.memory[9] / 256.0, stored);
    if (alert.isEmpty()) {
        QVERIFY(f.host.messages.empty());
        QCOMPARE(f.sensor.tempOffset, temperature.toDouble());
    } else {
        QCOMPARE(f.host.messages, (std::vector<FakeHost::Message>{{"alert", 1, alert.toStdString()}}));
    }
}

void SensorLinkTest::polledMeasurement()
{
    LinkFixture f;
    QVERIFY(f.connected());
    QVERIFY(f.link.sensor.readADC());
    // The three numbers of the "M" answer fill LRMNow, APMNow and AXNow in order, and AXraw[0]
    // gets the AX value too.
    QCOMPARE(f.commands(), (QStringList{"S", "T", "M"}));
    QCOMPARE(f.sensor.LRMNow, 2071.0);
    QCOMPARE(f.sensor.APMNow, 2010.0);
    QCOMPARE(f.sensor.AXNow, 2250.0);
    QCOMPARE(f.live.AXraw[0], 2250.0);
    QCOMPARE(f.clock.waits, (std::vector<double>{50, 50, 250, 50, 50, 250, 50, 50}));
}

void SensorLinkTest::polledMeasurementFailures()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.sensor.LRMNow = 7;
    f.live.LRraw[0] = 8;
    // A silent "S" does not stop the read; only the silent "M" makes it fail, with one beep and
    // one alert.
    f.device.fault("S", Fault::silent, 1);
    f.device.fault("M", Fault::silent, 1);
    QVERIFY(!f.link.sensor.readADC());
    QCOMPARE(f.host.beeps, 1);
    QCOMPARE(f.commands(), (QStringList{"S", "T", "M"}));
    QCOMPARE(f.host.messages, (std::vector<FakeHost::Message>{{"alert", 1, "Unable to read Dorvan."}}));
    // A failed read leaves the earlier values in place, both in the sensor and in the live buffer.
    QCOMPARE(f.sensor.LRMNow, 7.0);
    QCOMPARE(f.live.LRraw[0], 8.0);
}

void SensorLinkTest::zeroingWithoutAStreamPollsTheUnit()
{
    LinkFixture f;
    QVERIFY(f.connected());
    f.sensor.LRMCal1 = 0.05;
    f.sensor.APMCal1 = 0.05;
    f.sensor.AXCal1 = 0.05;
    f.device.measurement = "2148 2048 2048";
    f.live.zeroCorrections();
    QCOMPARE(f.commands(), (QStringList{"S", "T", "M"}));
    // 100 counts above mid-scale at 0.05 per count, pyramid down.
    QCOMPARE(f.sensor.lrcorrection, 5.0);
}

QTEST_GUILESS_MAIN(SensorLinkTest)
#include "SensorLinkTest.moc"
