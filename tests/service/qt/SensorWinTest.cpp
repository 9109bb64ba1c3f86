// The sensor service window on the emulated units: what it shows as it
// opens and on request, its service mode, its press guard, and what it
// writes into the unit's memory, with the unit refusing, losing or never
// answering a write.
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <array>
#include <filesystem>
#include <map>

#include "ServiceWindowFixture.h"
#include "shell/qt/QtHost.h"
#include "support/qt/WindowGoes.h"
#include "link/cSensor.h"
#include "record/cData.h"
#include "service/ServiceLayout.h"
#include "shell/MaskFormat.h"

namespace {

QString text(QLineEdit* f) { return f->text(); }

// The unit's next polled reading, as its three counts.
emulator::Fault scripted(const std::string& counts)
{
    emulator::Fault f = aimedAt(emulator::FaultKind::value, "M");
    f.value = counts;
    return f;
}

// A fault as written on the emulator's console, or "vanish CMD": the port
// goes away as the command that begins with CMD is sent.
void arm(LinkFixture& f, const QString& fault)
{
    if (fault.isEmpty())
        return;
    // "only: FAULT": every fault armed before is cleared first.
    if (fault.startsWith("only: ")) {
        f.device.device.clearFaults();
        f.device.fault(fault.mid(6).toStdString());
        return;
    }
    // "after CMD: FAULT": the fault is armed as the command that begins with CMD is sent.
    if (fault.startsWith("after ")) {
        const qsizetype colon = fault.indexOf(": ");
        const std::string prefix = fault.mid(6, colon - 6).toStdString();
        const std::string armed = fault.mid(colon + 2).toStdString();
        f.port.onCommand = [&f, prefix, armed, done = false](const std::string& c) mutable {
            if (!done && c.rfind(prefix, 0) == 0) {
                done = true;
                f.device.fault(armed);
            }
        };
        return;
    }
    if (!fault.startsWith("vanish ")) {
        f.device.fault(fault.toStdString());
        return;
    }
    const std::string prefix = fault.mid(7).toStdString();
    f.port.onCommand = [&f, prefix](const std::string& c) {
        if (c.rfind(prefix, 0) == 0)
            f.port.vanish();
    };
}

// Every message the host was asked to show, of whatever kind.
Strings everything(const FakeHost& host)
{
    Strings out;
    for (const auto& m : host.messages)
        out.push_back(m.text);
    return out;
}

// The name of the cell a field shows, as a message names it.
QString cellOf(const QString& field)
{
    static const std::map<QString, QString> names{
        {"lrfldA", "LR Coefficient A"}, {"tcfield", "temperature coefficient"}, {"tempfld", "reference temperature"},
        {"serialnum", "serial number"}, {"calnum", "calibration number"}};
    const auto found = names.find(field);
    return found == names.end() ? QString() : found->second;
}

bool anyContains(const Strings& texts, const std::string& part)
{
    for (const auto& t : texts)
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

class SensorWinTest : public QObject {
    Q_OBJECT
private slots:
    void itIsMadeWithItsControlsAndOpensWithoutTheServiceButtons()
    {
        ServiceWindowFixture s;
        sensorWin* w = s.open();
        QCOMPARE(w->windowTitle(), QString("Sensor Properties"));
        QCOMPARE(w->size(), QSize(320, 480));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        for (const ControlTable::Row& row : SensorServiceLayout::controls())
            QVERIFY2(w->findChild<QWidget*>(QString::fromUtf8(row.name.data(), int(row.name.size()))),
                     row.name.data());
        QVERIFY(w->isVisible());
        QVERIFY(w->PushButton1->isHidden());
        QVERIFY(w->nulloffbtn->isHidden());
        QVERIFY(w->changeTCbtn->isHidden());
        QCOMPARE(w->changeTCbtn->text(), QString("^  Write EEPROM  ^"));
        QCOMPARE(w->refreshenabledtime, int64_t(0));
        // The readings take no typing; the identity and calibration fields do.
        for (QLineEdit* f : {w->lrfld, w->apfld, w->axfld, w->tempfld, w->LRRaw, w->lrVal, w->tempval})
            QVERIFY2(f->isReadOnly(), qPrintable(f->objectName()));
        for (QLineEdit* f : {w->serialnum, w->lrfldA, w->lrfldB, w->tcfield, w->skewfld})
            QVERIFY2(!f->isReadOnly(), qPrintable(f->objectName()));
        // And they look it: the fields a write takes are white, the others the window's grey.
        const QColor typed = w->lrfldA->palette().color(QPalette::Base);
        for (QLineEdit* f : {w->lrfld, w->apfld, w->axfld, w->tempfld, w->LRRaw, w->APRaw, w->AXRaw, w->TempRaw,
                             w->lrVal, w->apVal, w->axVal, w->tempval})
            QVERIFY2(f->palette().color(QPalette::Base) != typed, qPrintable(f->objectName()));
        for (QLineEdit* f : {w->serialnum, w->modelnum, w->revnum, w->calnum, w->apfldA, w->axfldA, w->skewfld,
                             w->tcfield, w->lrfldB, w->apfldB, w->axfldB})
            QCOMPARE(f->palette().color(QPalette::Base), typed);
        // The keyboard goes through the grid row by row.
        QCOMPARE(w->lrfldA->nextInFocusChain(), static_cast<QWidget*>(w->lrfldB));
        QCOMPARE(w->lrfldB->nextInFocusChain(), static_cast<QWidget*>(w->apfldA));
    }

    void serviceModeNeedsShiftWithAltOrControl_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<bool>("service");
        QTest::newRow("none") << int(Qt::NoModifier) << false;
        QTest::newRow("alt") << int(Qt::AltModifier) << false;
        QTest::newRow("shift") << int(Qt::ShiftModifier) << false;
        QTest::newRow("alt+shift") << int(Qt::AltModifier | Qt::ShiftModifier) << true;
        QTest::newRow("ctrl+shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    }
    void serviceModeNeedsShiftWithAltOrControl()
    {
        QFETCH(int, keys);
        QFETCH(bool, service);
        ServiceWindowFixture s;
        sensorWin* w = s.open(Qt::KeyboardModifiers(keys));
        QCOMPARE(!w->PushButton1->isHidden(), service);
        QCOMPARE(!w->nulloffbtn->isHidden(), service);
        QCOMPARE(!w->changeTCbtn->isHidden(), service);
    }

    void itShowsTheUnitAndOnePolledReadingInEachUnits_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("tempval");
        QTest::addColumn<QString>("tempfld");
        QTest::addColumn<QString>("lrunits");
        QTest::addColumn<QString>("tempunits");
        QTest::newRow("metric") << 1 << "25.500" << "+25.500" << "Nm" << QString::fromUtf8("\u00B0C");
        QTest::newRow("imperial") << 0 << "77.900" << "+77.900" << "ft-lb" << QString::fromUtf8("\u00B0F");
    }
    void itShowsTheUnitAndOnePolledReadingInEachUnits()
    {
        QFETCH(int, units);
        QFETCH(QString, tempval);
        QFETCH(QString, tempfld);
        QFETCH(QString, lrunits);
        QFETCH(QString, tempunits);
        ServiceWindowFixture s;
        s.units(static_cast<Globals::myunits>(units));
        QVERIFY(s.connected());
        sensorWin* w = s.open();
        QCOMPARE(text(w->serialnum), QString("01234"));
        QCOMPARE(text(w->modelnum), QString("2"));
        QCOMPARE(text(w->revnum), QString("3"));
        QCOMPARE(text(w->calnum), QString("7"));
        QCOMPARE(text(w->lrfld), QString("+2051"));
        QCOMPARE(text(w->axfld), QString("+1987"));
        QCOMPARE(text(w->tempfld), tempfld);
        QCOMPARE(text(w->lrfldA), QString("+.0500"));
        QCOMPARE(text(w->apfldA), QString("+.1000"));
        QCOMPARE(text(w->tcfield), QString("36"));
        QCOMPARE(text(w->TempRaw), QString("25.500"));
        QCOMPARE(text(w->tempval), tempval);
        QCOMPARE(w->lrunits->text(), lrunits);
        QCOMPARE(w->tempunits->text(), tempunits);
        // The polled counts, and the same sample converted beside them.
        QVERIFY(!text(w->LRRaw).isEmpty());
        QVERIFY(!text(w->lrVal).isEmpty());
        QCOMPARE(text(w->LRRaw), QString::number(static_cast<int>(s.f.sensor.LRMNow)));
        QVERIFY(s.f.sent().back() == "M");
    }

    void aReadingThatFailsIsShownBlankAndEachFailedReadSaysSo()
    {
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        sensorWin* w = s.open();
        QVERIFY(!text(w->LRRaw).isEmpty());
        s.f.device.fault("refuse M");
        w->readadcbtn_Action();
        QCOMPARE(text(w->LRRaw), QString());
        QCOMPARE(text(w->lrVal), QString());
        QVERIFY(anyContains(s.alerts(), "Unable to read Dorvan."));

        // Read Properties: a failed identity does not stop the offsets and calibration.
        s.f.device.fault("refuse K0F");
        const QString serial = text(w->serialnum);
        w->readoffbtn_Action();
        QVERIFY(anyContains(s.alerts(), "Unable to read sensor memory."));
        QVERIFY(!anyContains(s.alerts(), "Unable to read sensor offsets."));
        QCOMPARE(text(w->serialnum), serial);
        QCOMPARE(text(w->lrfldA), QString("+.0500"));
    }

    void readingValuesLeavesTheLiveRecordsFrameAsItWas()
    {
        ServiceWindowFixture s;
        s.units(Globals::myunits::metric);
        QVERIFY(s.connected());
        // The last frame the stream left in the live record, with the pyramid up.
        cData& live = s.f.live;
        live.Porientation = Globals::pyramidorientation::up;
        for (std::size_t i = 0; i < live.LRval.size(); ++i) {
            const double k = static_cast<double>(i);
            live.LRraw[i] = 2100 + k;
            live.APraw[i] = 2000 + k;
            live.AXraw[i] = 2500 + k;
            live.LRval[i] = 3 + k;
            live.APval[i] = -2 - k;
            live.AXval[i] = 60 + k;
        }
        const auto frame = [&] {
            return std::array{live.LRraw, live.APraw, live.AXraw, live.LRval, live.APval, live.AXval};
        };
        const auto before = frame();
        s.f.sensor.skew = 0;
        s.f.sensor.lrcorrection = 0;
        s.f.sensor.apcorrection = 0;
        s.f.sensor.axcorrection = 0;
        s.f.device.fault(scripted("2148 1948 2148"));
        sensorWin* w = s.open();
        s.f.device.fault(scripted("2248 2048 2048"));
        w->readadcbtn_Action();

        QVERIFY(frame() == before);
        // The window shows the poll, converted as the live record converts
        // (0.05 Nm a count, its sign turned by the pyramid's orientation).
        QCOMPARE(text(w->LRRaw), QString("2248"));
        QCOMPARE(text(w->lrVal), QString("-10.0"));
        QCOMPARE(text(w->apVal), QString("+.0"));
    }

    void aPressJustAfterReadingThePropertiesIsSwallowed()
    {
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        sensorWin* w = s.open();
        QVERIFY2(!w->readoffbtn_MouseDown(1, 1), "the first press runs");
        w->readoffbtn_Action();
        const int64_t end = w->refreshenabledtime;
        QVERIFY(end > 0);
        s.f.clock.now = (static_cast<double>(end) + 9) * 1e6 / 60.0 + 1;
        QVERIFY(w->readoffbtn_MouseDown(1, 1));
        s.f.forget();
        QTest::mouseClick(w->readoffbtn, Qt::LeftButton);
        QVERIFY2(s.f.sent().empty(), "a swallowed press reads nothing");
        QVERIFY(!w->readoffbtn->isDown());
        s.f.clock.now = (static_cast<double>(end) + 10) * 1e6 / 60.0 + 1;
        QVERIFY(!w->readoffbtn_MouseDown(1, 1));
        QTest::mouseClick(w->readoffbtn, Qt::LeftButton);
        QVERIFY(!s.f.sent().empty());
    }

    void writingTheIdentityChangesTheUnitAndWhatItReads()
    {
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        w->serialnum->setText("300");
        w->revnum->setText("10");
        s.f.forget();
        QVERIFY(w->writeID());
        QCOMPARE(s.memory().at(0x12), uint8_t(0x01));
        QCOMPARE(s.memory().at(0x13), uint8_t(0x2C));
        QCOMPARE(s.memory().at(0x10), uint8_t(10));
        QCOMPARE(s.f.sensor.id, int64_t(300));
        QCOMPARE(text(w->serialnum), QString("00300"));
        QVERIFY(s.boxes().empty());
        QCOMPARE(s.notices(), Strings{"Identity saved to Dorvan."});

        // A value out of range sends nothing.
        s.f.forget();
        w->serialnum->setText("70000");
        QVERIFY(!w->writeID());
        QVERIFY(s.f.sent().empty());
        QCOMPARE(s.boxes(),
                 Strings{"The serial number must be a whole number from 0 to 65535. Nothing was written."});
    }

    void aRefusedIdentityCellIsReportedAndTheWindowShowsWhatTheUnitHolds()
    {
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        w->serialnum->setText("300");
        w->modelnum->setText("1");
        s.f.device.fault("refuse W13");
        QVERIFY(!w->writeID());
        // The serial number's high byte is put back: the unit carries its old number.
        QCOMPARE(s.boxes(), Strings{"Error Saving to Dorvan\n\nNot written: model, revision, calibration number.\n"
                                    "Not written, the old value restored: serial number."});
        QCOMPARE(s.notices(), Strings{});
        QCOMPARE(s.memory().at(0x12) * 256 + s.memory().at(0x13), 1234);
        // The model still chooses model 2's cells, as the unit holds it.
        QCOMPARE(s.f.sensor.sversion, int64_t(2));
        QCOMPARE(text(w->modelnum), QString("2"));
        QCOMPARE(text(w->serialnum), QString("01234"));
    }

    void writingACoefficientChangesItsCellAndTheWindowShowsItReadBack()
    {
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        w->lrfldA->setText("+.0510");
        w->tcfield->setText("45");
        w->lrfldB->setText("+1.5");
        s.f.forget();
        w->changeTCbtn_Action();
        QVERIFY2(s.boxes().empty(), s.boxes().empty() ? "" : s.boxes().front().c_str());
        // The correction changed too: it stays in Kavren, and the notice says so.
        QCOMPARE(s.notices(), Strings{"Calibration saved to Dorvan.\nThe zero corrections are kept in Kavren only: "
                                      "the sensor unit does not store them, and the next connection's zeroing "
                                      "clears them."});
        QCOMPARE(QString::fromStdString(s.memory().read(0x14, 7)), QString(".051   "));
        // Untouched cells keep every digit they held: nothing else was written.
        QCOMPARE(QString::fromStdString(s.memory().read(0x1E, 7)), QString("0.10000"));
        QCOMPARE(s.memory().at(0x0A), uint8_t(45));
        QCOMPARE(text(w->lrfldA), QString("+.0510"));
        QCOMPARE(text(w->tcfield), QString("45"));
        QCOMPARE(s.f.sensor.lrcorrection, 1.5);
        QCOMPARE(text(w->lrfldB), QString("+1.5000"));
        const Strings sent = s.f.sent();
        QVERIFY(std::find(sent.begin(), sent.end(), "L14 06 A5") != sent.end());
    }

    void aRefusedCoefficientIsReportedTheOthersAreWrittenAndTheWindowShowsTheUnit()
    {
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        w->lrfldA->setText("+.0510");
        w->apfldA->setText("+.0950");
        w->axfldA->setText("+.1100");
        s.f.device.fault("refuse L1E");
        w->changeTCbtn_Action();
        QCOMPARE(s.boxes(), Strings{"Error writing AP Coefficient A.\n\nWritten into the sensor unit: LR Coefficient "
                                    "A, AX Coefficient A, temperature coefficient.\nNot written: AP Coefficient A."});
        QCOMPARE(s.notices(), Strings{});
        QCOMPARE(text(w->apfldA), QString("+.1000"));
        QCOMPARE(text(w->axfldA), QString("+.1100"));
        QCOMPARE(s.f.sensor.APMCal1, 0.1);
    }

    void aValueThatDoesNotFitOrALocalesCommaIsHandledBeforeAnythingIsSent()
    {
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        w->lrfldA->setText("+12.34567");
        s.f.forget();
        w->changeTCbtn_Action();
        QVERIFY2(s.f.sent().empty(), s.f.sent().empty() ? "" : s.f.sent().front().c_str());
        QVERIFY(anyContains(s.boxes(), "is not a number that fits the sensor unit's 7 characters"));
        QCOMPARE(QString::fromStdString(s.memory().read(0x14, 7)), QString("0.05000"));

        // A desktop with a decimal comma: the unit still gets a point.
        const QLocale old;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        w->showcoefficients();
        QCOMPARE(text(w->lrfldA), QString("+,0500"));
        w->lrfldA->setText("+0,0061");
        s.f.host.messages.clear();
        w->changeTCbtn_Action();
        QLocale::setDefault(old);
        QVERIFY(s.boxes().empty());
        QCOMPARE(QString::fromStdString(s.memory().read(0x14, 7)), QString(".0061  "));
        QCOMPARE(s.f.sensor.LRMCal1, 0.0061);
    }

    void nothingIsWrittenWhenTheUnitIsNotConnected()
    {
        ServiceWindowFixture s;
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text(w->LRRaw), QString());
        w->serialnum->setText("5");
        w->modelnum->setText("2");
        w->revnum->setText("1");
        w->calnum->setText("1");
        QVERIFY(!w->writeID());
        QCOMPARE(s.boxes(), Strings{"The sensor unit is not connected. Nothing was written."});
    }

    // Each write against a unit that refuses, loses, never answers or goes
    // away on one of its commands, on either road: one message that says
    // "saved" only when every read-back equals what was meant, the unit
    // holding what the message says, and the window and the system showing
    // what the unit holds (or, with the link gone, what the system holds,
    // marked as not read back).
    void whatIsSaidAndShownIsWhatTheUnitHolds_data()
    {
        QTest::addColumn<QString>("button");  // write, update or null
        QTest::addColumn<int>("masterModel"); // 2: the bulk road; 1: a byte at a time
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("said"); // in the one message
        QTest::addColumn<int>("address");      // of the cell whose content follows
        QTest::addColumn<QByteArray>("holds");
        QTest::addColumn<QString>("field"); // the field of that cell
        QTest::addColumn<QString>("shows");
        QTest::addColumn<bool>("marked"); // shown as not read back
        QTest::addColumn<QString>("lamp"); // the sensor lamp afterwards: ready, error or off (the link is down)
        // The cells noted as in doubt: said at the next connection, with the lamp at "Calibration Error".
        QTest::addColumn<QStringList>("noted");
        const QString saved = "Calibration saved to Dorvan.";
        const QString notWritten = "Not written: LR Coefficient A";
        const QString lost = "The link to the sensor unit is lost";
        const QString reference = "Unable to set temperature compensation.";
        // The byte whose answer never came was taken all the same: the unit holds what no one saw.
        const QByteArray oldLR = "0.05000", newLR = ".0061  ", unseenLR = ".006000";
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

        // Write EEPROM: the LR slope .0500 becomes .0061 and the coefficient 45, at 31.25 degrees.
        row("write") << "write" << 2 << "" << QStringList{saved} << 0x14 << newLR << "lrfldA" << "+.0061" << false << "ready" << QStringList{};
        row("write, slope refused") << "write" << 2 << "refuse L14" << QStringList{"Error writing LR", notWritten}
                                    << 0x14 << oldLR << "lrfldA" << "+.0500" << false << "ready" << QStringList{};
        row("write, slope lost") << "write" << 2 << "lose L14" << QStringList{"Error writing LR", notWritten} << 0x14
                                 << oldLR << "lrfldA" << "+.0500" << false << "ready" << QStringList{};
        row("write, slope's bytes unanswered")
            << "write" << 2 << "noreply data" << QStringList{"Error writing LR", notWritten} << 0x14 << oldLR
            << "lrfldA" << "+.0500" << false << "ready" << QStringList{};
        row("write, link dropped at the slope")
            << "write" << 2 << "drop L14" << QStringList{"Error writing LR", notWritten, lost} << 0x14 << oldLR
            << "lrfldA" << "+.0500" << true << "off" << QStringList{};
        row("write, port gone at the slope") << "write" << 2 << "vanish L14" << QStringList{notWritten, lost} << 0x14
                                             << oldLR << "lrfldA" << "+.0500" << true << "off" << QStringList{};
        row("write, byte refused half way")
            << "write" << 1 << "refuse W17"
            << QStringList{"Error writing LR", "Not written, the old value restored: LR Coefficient A"} << 0x14
            << oldLR << "lrfldA" << "+.0500" << false << "ready" << QStringList{};
        row("write, byte unanswered half way")
            << "write" << 1 << "noreply W17"
            << QStringList{"Error writing LR", "Not written, the old value restored: LR Coefficient A"} << 0x14
            << oldLR << "lrfldA" << "+.0500" << false << "ready" << QStringList{};
        row("write, port gone half way")
            << "write" << 1 << "vanish W17" << QStringList{"May be partly written", "LR Coefficient A", lost}
            << 0x14 << unseenLR << "lrfldA" << "+.0500" << true << "off" << QStringList{"LR Coefficient A"};
        row("write, link dropped half way")
            << "write" << 1 << "drop W17" << QStringList{"May be partly written", "LR Coefficient A", lost} << 0x14
            << unseenLR << "lrfldA" << "+.0500" << true << "off" << QStringList{"LR Coefficient A"};
        row("write, coefficient refused") << "write" << 2 << "refuse W0A always"
                                          << QStringList{"Error writing temperature coefficient."} << 0x14 << newLR
                                          << "lrfldA" << "+.0061" << false << "ready" << QStringList{};
        row("write, coefficient lost") << "write" << 2 << "lose W0A 2"
                                       << QStringList{"Error writing temperature coefficient."} << 0x0A
                                       << QByteArray("\x24", 1) << "tcfield" << "36" << false << "ready" << QStringList{};
        row("write, coefficient unanswered") << "write" << 2 << "noreply W0A 2"
                                             << QStringList{"Error writing temperature coefficient."} << 0x0A
                                             << QByteArray("\x24", 1) << "tcfield" << "36" << false << "ready" << QStringList{};
        row("write, port gone at the coefficient")
            << "write" << 2 << "vanish W0A" << QStringList{"Error writing temperature coefficient.", lost} << 0x0A
            << QByteArray("\x2D", 1) << "tcfield" << "36" << true << "off" << QStringList{"temperature coefficient"};
        row("write, whole degrees refused")
            << "write" << 2 << "refuse W08 2" << QStringList{reference, "holds the reference temperature 25.500"}
            << 0x08 << QByteArray("\x19\x80", 2) << "tempfld" << "+25.500" << false << "error" << QStringList{"reference temperature"};
        row("write, whole degrees lost")
            << "write" << 2 << "lose W08 2" << QStringList{reference, "holds the reference temperature 25.250"}
            << 0x08 << QByteArray("\x19\x40", 2) << "tempfld" << "+25.250" << false << "error" << QStringList{"reference temperature"};
        row("write, fraction refused")
            << "write" << 2 << "refuse W09 2" << QStringList{reference, "holds the reference temperature 31.500"}
            << 0x08 << QByteArray("\x1F\x80", 2) << "tempfld" << "+31.500" << false << "error" << QStringList{"reference temperature"};
        row("write, fraction unanswered")
            << "write" << 2 << "noreply W09 2" << QStringList{reference, "holds the reference temperature 31.500"}
            << 0x08 << QByteArray("\x1F\x80", 2) << "tempfld" << "+31.500" << false << "error" << QStringList{"reference temperature"};
        row("write, power-up refused")
            << "write" << 2 << "refuse S 2" << QStringList{reference, "did not confirm taking it up"}
            << 0x08 << QByteArray("\x1F\x40", 2) << "tempfld" << "+31.250" << false << "error" << QStringList{"reference temperature"};
        row("write, port gone at the reference") << "write" << 2 << "vanish W08" << QStringList{reference, lost}
                                                 << 0x08 << QByteArray("\x1F\x80", 2) << "tempfld" << "+25.500"
                                                 << true << "off" << QStringList{"reference temperature"};

        // What is said follows the last read of each cell: a byte handled 3 s
        // late goes in after the old bytes were put back and read back...
        row("write, byte handled late half way")
            << "write" << 1 << "late 3s W17"
            << QStringList{"Error writing LR", "Partly written: the LR Coefficient A holds \"0.06000\""} << 0x14
            << QByteArray("0.06000") << "lrfldA" << "+.0600" << false << "error" << QStringList{"LR Coefficient A"};
        // ...and a read-back lost once but whole at the next read is written.
        row("write, slope's read-back lost once")
            << "write" << 2 << "after L14: noreply K14"
            << QStringList{"Communication time out.", "Written into the sensor unit: LR Coefficient A, temperature "
                                                      "coefficient."}
            << 0x14 << newLR << "lrfldA" << "+.0061" << false << "ready" << QStringList{};
        // The coefficient taken but never confirmed: its reference did not follow it.
        row("write, coefficient's read-back garbled")
            << "write" << 2 << "value zz EA 2"
            << QStringList{"Error writing temperature coefficient.",
                           "Not confirmed: the sensor unit took the temperature coefficient 45"}
            << 0x0A << QByteArray("\x2D", 1) << "tcfield" << "45" << false << "error"
            << QStringList{"temperature coefficient"};
        // Its read-back and the quick read after it unanswered: the unit is given up on, and
        // the coefficient may have been written, as any other cell.
        row("write, coefficient's read-back unanswered")
            << "write" << 2 << "noreply EA 2"
            << QStringList{"May have been written, to be written again before the unit is used: temperature "
                           "coefficient.",
                           lost}
            << 0x0A << QByteArray("\x2D", 1) << "tcfield" << "36" << true << "off"
            << QStringList{"temperature coefficient"};

        // <Update: the serial number 1234 becomes 300.
        row("update") << "update" << 2 << "" << QStringList{"Identity saved to Dorvan."} << 0x12
                      << QByteArray("\x01\x2C", 2) << "serialnum" << "00300" << false << "ready" << QStringList{};
        // A serial number broken after its high byte: the byte is put back, as the texts' bytes are.
        row("update, low byte lost") << "update" << 2 << "lose W13"
                                     << QStringList{"Not written, the old value restored: serial number"} << 0x12
                                     << QByteArray("\x04\xD2", 2) << "serialnum" << "01234" << false << "ready" << QStringList{};
        row("update, low byte unanswered")
            << "update" << 2 << "noreply W13" << QStringList{"Not written, the old value restored: serial number"}
            << 0x12 << QByteArray("\x04\xD2", 2) << "serialnum" << "01234" << false << "ready" << QStringList{};
        row("update, link dropped at the low byte")
            << "update" << 2 << "drop W13" << QStringList{"May be partly written", "serial number", lost} << 0x12
            << QByteArray("\x01\x2C", 2) << "serialnum" << "00466" << true << "off" << QStringList{"serial number"};
        row("update, port gone at the low byte")
            << "update" << 2 << "vanish W13" << QStringList{"May be partly written", "serial number", lost} << 0x12
            << QByteArray("\x01\x2C", 2) << "serialnum" << "00466" << true << "off" << QStringList{"serial number"};

        // A single byte may have been written, never "partly written".
        row("update, link dropped at the calibration number")
            << "update" << 2 << "drop W11"
            << QStringList{"May have been written, to be written again before the unit is used: calibration number",
                           lost}
            << 0x11 << QByteArray("\x07", 1) << "calnum" << "7" << true << "off" << QStringList{"calibration number"};

        // ^ Null at 31.25 degrees.
        row("null") << "null" << 2 << "" << QStringList{} << 0x08 << QByteArray("\x1F\x40", 2) << "tempfld"
                    << "+31.250" << false << "ready" << QStringList{};
        // Read back whole as it was: not written, and nothing of it noted for
        // later connections; the unit needs another null in this one.
        row("null, whole degrees refused")
            << "null" << 2 << "refuse W08" << QStringList{reference, "holds the reference temperature 25.500",
                                                          "Null the offsets again"}
            << 0x08 << QByteArray("\x19\x80", 2) << "tempfld" << "+25.500" << false << "error" << QStringList{};
        row("null, whole degrees lost")
            << "null" << 2 << "lose W08" << QStringList{reference, "holds the reference temperature 25.250"} << 0x08
            << QByteArray("\x19\x40", 2) << "tempfld" << "+25.250" << false << "error" << QStringList{"reference temperature"};
        row("null, fraction unanswered")
            << "null" << 2 << "noreply W09" << QStringList{reference, "holds the reference temperature 31.500"}
            << 0x08 << QByteArray("\x1F\x80", 2) << "tempfld" << "+31.500" << false << "error" << QStringList{"reference temperature"};
        // The null's own power-up takes a refusal for an answer; its reference does not.
        row("null, power-up refused")
            << "null" << 2 << "refuse S 2" << QStringList{reference, "did not confirm taking it up"}
            << 0x08 << QByteArray("\x1F\x40", 2) << "tempfld" << "+31.250" << false << "error" << QStringList{"reference temperature"};
        row("null, port gone at the reference")
            << "null" << 2 << "vanish W08" << QStringList{reference, lost} << 0x08 << QByteArray("\x1F\x80", 2)
            << "tempfld" << "+25.500" << true << "off" << QStringList{"reference temperature"};
        row("null, link dropped at the reference")
            << "null" << 2 << "drop W08" << QStringList{reference, lost} << 0x08 << QByteArray("\x1F\x80", 2)
            << "tempfld" << "+25.500" << true << "off" << QStringList{"reference temperature"};
        // A power-up answered late, with the offsets read whole after it: the null worked.
        row("null, power-up answered late")
            << "null" << 2 << "late 2s S" << QStringList{"failure to power up analog system"} << 0x08
            << QByteArray("\x1F\x40", 2) << "tempfld" << "+31.250" << false << "ready" << QStringList{};
        // The compensation step and the reference it could not set are one failure, said once.
        row("null, temperature unanswered")
            << "null" << 2 << "only: noreply T always" << QStringList{reference, "reported no temperature"} << 0x08
            << QByteArray("\x19\x80", 2) << "tempfld" << "+25.500" << false << "error"
            << QStringList{"reference temperature"};
    }
    void whatIsSaidAndShownIsWhatTheUnitHolds()
    {
        QFETCH(QString, button);
        QFETCH(int, masterModel);
        QFETCH(QString, fault);
        QFETCH(QStringList, said);
        QFETCH(int, address);
        QFETCH(QByteArray, holds);
        QFETCH(QString, field);
        QFETCH(QString, shows);
        QFETCH(bool, marked);
        QFETCH(QString, lamp);
        QFETCH(QStringList, noted);
        emulator::DeviceConfig config;
        config.masterModel = masterModel;
        QTemporaryDir preferences;
        ServiceWindowFixture s(config, preferences.path().toStdString());
        s.units(Globals::myunits::metric);
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        s.f.device.fault(valueFor("T", "31.25", -1));
        if (button == "write") {
            w->lrfldA->setText("+.0061");
            w->tcfield->setText("45");
            arm(s.f, fault);
            w->changeTCbtn_Action();
        } else if (button == "update") {
            w->serialnum->setText("300");
            arm(s.f, fault);
            QCOMPARE(w->writeID(), fault.isEmpty());
        } else {
            arm(s.f, fault);
            w->nulloffbtn_Action();
        }

        // One message, whatever went wrong, and "saved" only when all was read back as meant.
        const Strings messages = everything(s.f.host);
        QVERIFY2(messages.size() == (said.isEmpty() ? 0u : 1u), qPrintable(QString::fromStdString(
                                                                    messages.empty() ? "" : messages.back())));
        const QString message = messages.empty() ? QString() : QString::fromStdString(messages.front());
        for (const QString& part : said)
            QVERIFY2(message.contains(part), qPrintable(part + " in: " + message));
        if (!fault.isEmpty() && !said.contains("Calibration saved to Dorvan.")) {
            QVERIFY2(!message.contains("saved"), qPrintable(message));
            QCOMPARE(s.notices(), Strings{});
        }
        // One failure, one wording.
        QVERIFY2(!(message.contains("Unable to set temperature compensation.") &&
                   message.contains("failure setting Temp compensation")),
                 qPrintable(message));

        // The unit holds what was said, and the window shows it, or, with the
        // link gone, what the system holds, marked.
        QCOMPARE(QByteArray::fromStdString(s.memory().read(uint32_t(address), uint32_t(holds.size()))), holds);
        auto* shown = w->findChild<QLineEdit*>(field);
        QVERIFY(shown);
        QCOMPARE(shown->text(), shows);
        QCOMPARE(w->isNotReadBack(field.toStdString()), marked);
        const QString cell = cellOf(field);
        QCOMPARE(w->isInDoubt(field.toStdString()), noted.contains(cell));
        QCOMPARE(!shown->toolTip().isEmpty(), marked || noted.contains(cell));
        // The system holds what the window shows.
        const std::string dp = ".";
        if (field == "lrfldA")
            QCOMPARE(QString::fromStdString(Globals::formatMask(s.f.sensor.LRMCal1, "+#.0000", dp)), shows);
        else if (field == "tempfld")
            QCOMPARE(QString::fromStdString(Globals::formatMask(s.f.sensor.tempOffset, "+#.000", dp)), shows);
        else if (field == "tcfield")
            QCOMPARE(QString::number(s.f.sensor.tCoeff), shows);
        else if (field == "calnum")
            QCOMPARE(QString::number(s.f.sensor.calibration), shows);
        else
            QCOMPARE(QString::fromStdString(Globals::formatMask(double(s.f.sensor.id), "00000", dp)), shows);
        // The lamp follows the cells: ready, "Calibration Error" while one is
        // in doubt, whatever the write, or off with the link.
        const Globals::linkstatus state = lamp == "ready"   ? Globals::linkstatus::ready
                                          : lamp == "error" ? Globals::linkstatus::error
                                                            : Globals::linkstatus::off;
        QCOMPARE(s.f.link.lamps.getSensorLink(), state);
        if (state == Globals::linkstatus::error)
            QCOMPARE(s.f.link.lamps.sensorText(), std::string("Calibration Error"));
        // Offsets read whole are not marked, however late the power-up answered.
        if (button == "null" && state != Globals::linkstatus::off)
            QVERIFY(!w->isNotReadBack("lrfld"));
        // With the link gone, the last reading is not shown as the unit's now.
        QCOMPARE(w->isNotReadBack("LRRaw"), state == Globals::linkstatus::off);
        QCOMPARE(w->isNotReadBack("lrVal"), state == Globals::linkstatus::off);

        // The application run again against the same unit, with the same
        // preferences folder: a cell in doubt is said once and marked, and
        // the unit is not shown ready, until a write of it is read back whole.
        ServiceWindowFixture again(config, preferences.path().toStdString());
        again.units(Globals::myunits::metric);
        again.f.device.device.writeMemory(0, s.memory().image());
        QCOMPARE(again.f.connect(), noted.isEmpty());
        QCOMPARE(again.f.link.lamps.getSensorLink(),
                 noted.isEmpty() ? Globals::linkstatus::ready : Globals::linkstatus::error);
        const Strings boxes = again.boxes();
        QCOMPARE(boxes.size(), noted.isEmpty() ? 0u : 1u);
        for (const QString& name : noted)
            QVERIFY2(QString::fromStdString(boxes.front()).contains(name), boxes.front().c_str());
        sensorWin* next = again.open(Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(next->isInDoubt(field.toStdString()), noted.contains(cell));
    }

    // The window read from unit A (serial 1234); then another unit is on
    // the line: B (serial 777, model 1, revision 5, calibration number 3),
    // connected with the window open, or put under the link without a new
    // connection. Nothing of A's is written into B: each write is refused,
    // naming both units, and only reads go out, until Read Properties has
    // read B; then B is written as it was read.
    void aWindowWritesOnlyIntoTheUnitItWasReadFrom_data()
    {
        QTest::addColumn<bool>("connectedAgain");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("another unit connected") << true
                                                << "These values were read from the sensor unit 01234 at an earlier "
                                                   "connection; the sensor unit connected now is 00777. Read "
                                                   "Properties first, then write again. Nothing was written.";
        QTest::newRow("another unit under the same link")
            << false
            << "These values were read from the sensor unit 01234, but the sensor unit connected now is 00777. "
               "Read Properties first, then write again. Nothing was written.";
    }
    void aWindowWritesOnlyIntoTheUnitItWasReadFrom()
    {
        QFETCH(bool, connectedAgain);
        QFETCH(QString, refusal);
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text(w->serialnum), QString("01234"));
        // B, with its calibration in model 1's cells.
        const auto becomeB = [&s] {
            s.f.device.poke(0x0F, "\x01");
            s.f.device.poke(0x10, "\x05");
            s.f.device.poke(0x11, "\x03");
            s.f.device.poke(0x12, "\x03\x09");
            s.f.device.poke(0x14, "0.04000");
            s.f.device.poke(0x1C, "0.00000");
            s.f.device.poke(0x32, "0.09000");
            s.f.device.poke(0x50, "0.12000");
        };
        if (connectedAgain) {
            s.f.link.master.powerOFF();
            QVERIFY(!s.f.link.Bluetooth.connected);
            becomeB();
            QVERIFY(s.f.connect());
            QCOMPARE(s.f.sensor.id, int64_t(777));
        } else {
            becomeB();
        }
        s.f.forget();
        const std::string b = s.memory().image();
        // The window still shows A's values: after a new connection each is
        // marked as not read from the unit connected now.
        const QStringList fields{"serialnum", "modelnum", "revnum",  "calnum", "lrfld",  "tempfld", "lrfldA",
                                 "skewfld",   "tcfield",  "lrfldB", "LRRaw",  "lrVal",  "tempval"};
        if (connectedAgain) {
            QTRY_VERIFY(w->isFromEarlierConnection("serialnum"));
            for (const QString& field : fields) {
                QVERIFY2(w->isFromEarlierConnection(field.toStdString()), qPrintable(field));
                const QString tip = w->findChild<QLineEdit*>(field)->toolTip();
                QVERIFY2(tip.contains("01234") && tip.contains("00777"), qPrintable(tip));
            }
        }
        QCOMPARE(text(w->serialnum), QString("01234"));
        QCOMPARE(text(w->modelnum), QString("2"));

        // Cal 9, "<Update"; Write EEPROM; "^ Null": each refused, naming both units.
        w->calnum->setText("9");
        QVERIFY(!w->writeID());
        w->tcfield->setText("45");
        w->changeTCbtn_Action();
        w->nulloffbtn_Action();
        QCOMPARE(s.boxes(), (Strings{refusal.toStdString(), refusal.toStdString(), refusal.toStdString()}));
        QCOMPARE(s.notices(), Strings{});
        QVERIFY(s.memory().image() == b);
        for (const std::string& c : s.f.sent())
            QVERIFY2(c.rfind('W', 0) != 0 && c.rfind('L', 0) != 0, c.c_str());
        QCOMPARE(s.f.sensor.id, int64_t(connectedAgain ? 777 : 1234));

        // Read Properties reads B: its values, unmarked, and written as read.
        w->readoffbtn_Action();
        QCOMPARE(text(w->serialnum), QString("00777"));
        QCOMPARE(text(w->modelnum), QString("1"));
        QCOMPARE(text(w->revnum), QString("5"));
        QCOMPARE(text(w->lrfldA), QString("+.0400"));
        for (const QString& field : fields.mid(0, 10))
            QVERIFY2(!w->isFromEarlierConnection(field.toStdString()), qPrintable(field));
        // The reading is of the unit connected now once it is taken again.
        w->readadcbtn_Action();
        QVERIFY(!w->isFromEarlierConnection("LRRaw"));
        s.f.host.messages.clear();
        w->calnum->setText("9");
        QVERIFY(w->writeID());
        QCOMPARE(s.notices(), Strings{"Identity saved to Dorvan."});
        QCOMPARE(s.memory().at(0x12) * 256 + s.memory().at(0x13), 777);
        QCOMPARE(s.memory().at(0x0F), uint8_t(1));
        QCOMPARE(s.memory().at(0x10), uint8_t(5));
        QCOMPARE(s.memory().at(0x11), uint8_t(9));
        // A serial number written is the unit's from then on: the next write goes to it.
        s.f.host.messages.clear();
        w->serialnum->setText("778");
        QVERIFY(w->writeID());
        w->calnum->setText("10");
        QVERIFY(w->writeID());
        QCOMPARE(s.boxes(), Strings{});
        QCOMPARE(s.memory().at(0x12) * 256 + s.memory().at(0x13), 778);
        QCOMPARE(s.memory().at(0x11), uint8_t(10));
    }

    // Each read of the connection failing once in turn: the fields of what
    // it could not read stand empty and marked, with a tip that says so
    // (never a 0, never the value of the unit connected before), and Write
    // EEPROM as shown writes nothing that was not read: with the coefficient
    // unread and nothing typed, it writes nothing at all and says why.
    void aValueTheConnectionCouldNotReadIsShownUnreadAndNeverWritten_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("unread");
        QTest::addColumn<bool>("writesTC");
        const QStringList identity{"modelnum", "revnum", "calnum", "serialnum"};
        const QStringList slopes{"lrfldA", "apfldA", "axfldA", "skewfld"};
        const QStringList offsets{"lrfld", "apfld", "axfld", "tempfld", "tcfield"};
        QTest::newRow("model") << "noreply KF" << identity + slopes + offsets << false;
        QTest::newRow("serial number") << "noreply K12" << QStringList{"serialnum"} + slopes + offsets << false;
        QTest::newRow("present temperature") << "after K12: noreply T" << QStringList{} << true;
        QTest::newRow("LR slope") << "noreply K14" << slopes + offsets << false;
        QTest::newRow("skew") << "noreply K32" << QStringList{"skewfld"} + offsets << false;
        QTest::newRow("power-up") << "after K32: noreply S" << QStringList{} << true;
        QTest::newRow("LR offset") << "noreply E0" << offsets << false;
        QTest::newRow("reference temperature") << "noreply E8" << QStringList{"tempfld", "tcfield"} << false;
        QTest::newRow("temperature coefficient") << "noreply EA" << QStringList{"tcfield"} << false;
    }
    void aValueTheConnectionCouldNotReadIsShownUnreadAndNeverWritten()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, unread);
        QFETCH(bool, writesTC);
        ServiceWindowFixture s;
        // What the system held of the unit connected before.
        s.f.sensor.tCoeff = 77;
        s.f.sensor.LRMOffset = 1999;
        s.f.sensor.id = 4321;
        arm(s.f, fault);
        s.f.connect();
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        const QStringList all{"serialnum", "modelnum", "revnum", "calnum", "lrfld",   "apfld",  "axfld",
                              "tempfld",   "lrfldA",   "apfldA", "axfldA", "skewfld", "tcfield"};
        for (const QString& name : all) {
            auto* field = w->findChild<QLineEdit*>(name);
            QVERIFY2(w->isUnread(name.toStdString()) == unread.contains(name), qPrintable(name));
            if (!unread.contains(name))
                continue;
            QVERIFY2(field->text().isEmpty(), qPrintable(name + ": " + field->text()));
            QVERIFY2(field->toolTip().contains("Could not be read from the sensor unit"), qPrintable(name));
        }
        const std::string before = s.memory().image();
        s.f.forget();
        w->changeTCbtn_Action();
        const Strings sent = s.f.sent();
        QCOMPARE(std::count(sent.begin(), sent.end(), "W0A 24"), writesTC ? 1 : 0);
        for (const std::string& c : sent)
            QVERIFY2(c.rfind('L', 0) != 0 && (writesTC || c.rfind('W', 0) != 0), c.c_str());
        if (writesTC) {
            QCOMPARE(s.notices(), Strings{"Temperature coefficient saved to Dorvan."});
        } else {
            QCOMPARE(s.boxes().size(), std::size_t(1));
            QVERIFY2(s.boxes().front().ends_with("Nothing was written."), s.boxes().front().c_str());
            QVERIFY(s.memory().image() == before);
        }
        QCOMPARE(s.memory().at(0x0A), uint8_t(0x24));
    }

    // The coefficient's read failed at the connection: a slope typed and
    // written goes alone, the coefficient is not written with a 0 or any
    // other number it never held, and the notice says so. The read-back
    // that follows reads the coefficient: the field shows it, and the unit,
    // read whole now, may be used.
    void aCoefficientNeverReadIsNotWrittenWithATypedSlope()
    {
        ServiceWindowFixture s;
        s.f.device.fault("noreply EA");
        QVERIFY(!s.f.connect());
        QCOMPARE(s.f.link.lamps.sensorText(), std::string("Calibration Error"));
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text(w->tcfield), QString());
        QVERIFY(w->isUnread("tcfield"));
        QVERIFY(!s.f.link.sensor.mayBeUsed());
        w->lrfldA->setText("+.0061");
        s.f.forget();
        w->changeTCbtn_Action();
        const Strings sent = s.f.sent();
        QVERIFY(std::find(sent.begin(), sent.end(), "L14 06 A5") != sent.end());
        for (const std::string& c : sent)
            QVERIFY2(c.rfind("W0A", 0) != 0, c.c_str());
        QCOMPARE(s.notices(), Strings{"Calibration saved to Dorvan.\nThe temperature coefficient was not written: it "
                                      "could not be read from the sensor unit at this connection, and none was "
                                      "typed."});
        QCOMPARE(QString::fromStdString(s.memory().read(0x14, 7)), QString(".0061  "));
        QCOMPARE(s.memory().at(0x0A), uint8_t(0x24));
        QCOMPARE(text(w->tcfield), QString("36"));
        QVERIFY(!w->isUnread("tcfield"));
        QCOMPARE(s.f.link.lamps.sensorText(), std::string("Dorvan Ready"));
        QVERIFY(s.f.link.sensor.mayBeUsed());
    }

    // Read Properties whose coefficient read fails: the field stands empty,
    // marked as not read, and the unit is held back until it is read; Write
    // EEPROM as shown writes nothing, a typed coefficient is written.
    void aReadOfThePropertiesThatFailsShowsTheValueUnread()
    {
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text(w->tcfield), QString("36"));
        s.f.device.fault("noreply EA");
        w->readoffbtn_Action();
        QCOMPARE(text(w->tcfield), QString());
        QVERIFY(w->isUnread("tcfield"));
        QVERIFY(!s.f.link.sensor.mayBeUsed());
        QCOMPARE(s.f.link.lamps.sensorText(), std::string("Calibration Error"));
        s.f.forget();
        w->changeTCbtn_Action();
        QVERIFY(anyContains(s.boxes(), "Nothing was written."));
        for (const std::string& c : s.f.sent())
            QVERIFY2(c.rfind('W', 0) != 0 && c.rfind('L', 0) != 0, c.c_str());
        w->tcfield->setText("40");
        s.f.forget();
        w->changeTCbtn_Action();
        QCOMPARE(s.notices(), Strings{"Temperature coefficient saved to Dorvan."});
        QCOMPARE(s.memory().at(0x0A), uint8_t(40));
        QVERIFY(!w->isUnread("tcfield"));
        QVERIFY(s.f.link.sensor.mayBeUsed());
    }

    // A cell left in doubt (its note stands, the next connection refuses the
    // unit, the field shows what the unit holds, amber) is written by Write
    // EEPROM as its field shows it, untouched: read back whole, its note
    // goes and the unit is ready.
    void aCellInDoubtIsWrittenAsItsFieldShowsIt_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QByteArray>("holds"); // the LR cell once written as shown
        QTest::addColumn<bool>("sent");         // whether any byte of it had to be sent
        // A byte handled 3 s late went in after the old bytes were put back.
        QTest::newRow("partly written") << "late 3s W17" << "+.0600" << QByteArray(".06    ") << true;
        // The link dropped at the last byte, which the unit took: it holds the meant value, unconfirmed.
        QTest::newRow("unconfirmed, holding the value meant")
            << "drop W1A" << "+.0061" << QByteArray(".0061  ") << false;
    }
    void aCellInDoubtIsWrittenAsItsFieldShowsIt()
    {
        QFETCH(QString, fault);
        QFETCH(QString, shows);
        QFETCH(QByteArray, holds);
        QFETCH(bool, sent);
        emulator::DeviceConfig config;
        config.masterModel = 1;
        QTemporaryDir preferences;
        const std::filesystem::path folder = preferences.path().toStdString();
        std::string image;
        {
            ServiceWindowFixture s(config, folder);
            QVERIFY(s.connected());
            sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
            w->lrfldA->setText("+.0061");
            s.f.device.fault(fault.toStdString());
            w->changeTCbtn_Action();
            QVERIFY(w->isInDoubt("lrfldA"));
            image = s.memory().image();
        }
        ServiceWindowFixture s(config, folder);
        s.f.device.device.writeMemory(0, image);
        QVERIFY(!s.f.connect());
        QCOMPARE(s.f.link.lamps.sensorText(), std::string("Calibration Error"));
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text(w->lrfldA), shows);
        QVERIFY(w->isInDoubt("lrfldA"));
        s.f.forget();
        w->changeTCbtn_Action();
        QCOMPARE(s.boxes(), Strings{});
        QCOMPARE(s.notices(), Strings{"Calibration saved to Dorvan."});
        QCOMPARE(QByteArray::fromStdString(s.memory().read(0x14, 7)), holds);
        bool wrote = false;
        for (const std::string& c : s.f.sent())
            wrote = wrote || c.rfind("W14 ", 0) == 0;
        QCOMPARE(wrote, sent);
        QVERIFY(!w->isInDoubt("lrfldA"));
        QCOMPARE(text(w->lrfldA), shows);
        QCOMPARE(s.f.link.lamps.getSensorLink(), Globals::linkstatus::ready);
        // The next connection finds nothing in doubt.
        ServiceWindowFixture again(config, folder);
        again.f.device.device.writeMemory(0, s.memory().image());
        QVERIFY(again.f.connect());
        QCOMPARE(again.boxes(), Strings{});
    }

    // A slope that reads exactly 0 calibrates nothing: shown empty and
    // marked, as a text without a number, said at the connection with the
    // lamp at "Calibration Error", and written as typed; a skew of 0 is a
    // calibration like any other.
    void aSlopeThatReadsZeroIsShownAsNoCalibration_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("said"); // at the connection; empty: nothing
        QTest::newRow("AP slope 0") << 0x1E << QByteArray("0.00000") << "apfldA"
                                    << "AP Coefficient A: holds 0, which calibrates nothing.";
        QTest::newRow("AX slope -0") << 0x28 << QByteArray("-0.0   ") << "axfldA"
                                     << "AX Coefficient A: holds 0, which calibrates nothing.";
        QTest::newRow("LR slope erased") << 0x14 << QByteArray(7, '\xFF') << "lrfldA"
                                         << "LR Coefficient A: holds no number.";
        QTest::newRow("skew 0") << 0x32 << QByteArray("0.00000") << "skewfld" << "";
    }
    void aSlopeThatReadsZeroIsShownAsNoCalibration()
    {
        QFETCH(int, address);
        QFETCH(QByteArray, cell);
        QFETCH(QString, field);
        QFETCH(QString, said);
        ServiceWindowFixture s;
        s.f.device.poke(uint32_t(address), cell.toStdString());
        QCOMPARE(s.f.connect(), said.isEmpty());
        QCOMPARE(s.f.link.lamps.getSensorLink(),
                 said.isEmpty() ? Globals::linkstatus::ready : Globals::linkstatus::error);
        if (!said.isEmpty())
            QVERIFY2(anyContains(s.boxes(), said.toStdString()), s.boxes().empty() ? "" : s.boxes().front().c_str());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        auto* shown = w->findChild<QLineEdit*>(field);
        QCOMPARE(w->isInDoubt(field.toStdString()), !said.isEmpty());
        if (said.isEmpty()) {
            QCOMPARE(shown->text(), QString("+.0000"));
            return;
        }
        QCOMPARE(shown->text(), QString());
        // Untyped, nothing is written; typed, it is written and read back, and the unit is ready.
        s.f.forget();
        w->changeTCbtn_Action();
        QCOMPARE(s.boxes().size(), std::size_t(1));
        QCOMPARE(QByteArray::fromStdString(s.memory().read(uint32_t(address), 7)), cell);
        s.f.host.messages.clear();
        shown->setText("+.0800");
        w->changeTCbtn_Action();
        QCOMPARE(s.boxes(), Strings{});
        QCOMPARE(QByteArray::fromStdString(s.memory().read(uint32_t(address), 7)), QByteArray(".08    "));
        QVERIFY(!w->isInDoubt(field.toStdString()));
        QCOMPARE(s.f.link.lamps.getSensorLink(), Globals::linkstatus::ready);
    }

    // Read Properties on a unit gone silent: the link is given up as every
    // operation gives it up (two exchanges unanswered), the lamps show it
    // down, so that Connect is offered again, and nothing more is asked.
    void readingThePropertiesOfASilentUnitGivesTheLinkUp_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("asked"); // the commands sent from the one the unit went silent at
        QTest::newRow("Read Properties") << "properties" << "drop KF" << 2;
        QTest::newRow("Read Properties, silent from the offsets") << "properties" << "drop E0" << 2;
        // The poll's own commands go out whatever the one before gave.
        QTest::newRow("Read Values") << "values" << "drop T" << 4;
    }
    void readingThePropertiesOfASilentUnitGivesTheLinkUp()
    {
        QFETCH(QString, button);
        QFETCH(QString, fault);
        QFETCH(int, asked);
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        s.f.forget();
        const std::string silentAt = fault.mid(5).toStdString();
        s.f.device.fault(fault.toStdString());
        if (button == "properties")
            w->readoffbtn_Action();
        else
            w->readadcbtn_Action();
        QVERIFY(!s.f.link.Bluetooth.connected);
        QCOMPARE(s.f.link.lamps.getMasterLink(), Globals::linkstatus::error);
        QCOMPARE(s.f.link.lamps.getSensorLink(), Globals::linkstatus::off);
        QVERIFY(anyContains(everything(s.f.host), "Communication time out."));
        // Nothing is asked of a unit once given up on.
        const Strings sent = s.f.sent();
        const auto from = std::find_if(sent.begin(), sent.end(),
                                       [&](const std::string& c) { return c.rfind(silentAt, 0) == 0; });
        QCOMPARE(int(sent.end() - from), asked);
        QVERIFY(w->isNotReadBack("LRRaw"));
    }

    // A byte-at-a-time write refused half way, whose old bytes cannot all be
    // put back either: the unit holds part of each, and the window, the
    // system and the message all say what it holds.
    void aTextCellLeftPartlyWrittenIsShownAndSaidAsTheUnitHoldsIt()
    {
        emulator::DeviceConfig config;
        config.masterModel = 1;
        ServiceWindowFixture s(config);
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        w->lrfldA->setText("+.0061");
        s.f.device.fault("refuse W17");
        // The old bytes are refused from the second byte on.
        int reads = 0;
        s.f.port.onCommand = [&](const std::string& c) {
            if (c == "K14 6" && ++reads == 2)
                s.f.device.fault("refuse W15 always");
        };
        w->changeTCbtn_Action();
        // ".005000" after the refused byte; then only the first old byte went back.
        QCOMPARE(QString::fromStdString(s.memory().read(0x14, 7)), QString("0005000"));
        QCOMPARE(s.boxes().size(), size_t(1));
        const QString box = QString::fromStdString(s.boxes().front());
        QVERIFY2(box.contains("Partly written: the LR Coefficient A holds \"0005000\". Write it again before the "
                              "unit is used."),
                 qPrintable(box));
        QCOMPARE(s.notices(), Strings{});
        QCOMPARE(s.f.sensor.LRMCal1, 5000.0);
        QCOMPARE(text(w->lrfldA), QString("+5000.0000"));
        QVERIFY(!w->isNotReadBack("lrfldA"));
        // The unit needs attention before it is used.
        QCOMPARE(s.f.link.lamps.getSensorLink(), Globals::linkstatus::error);
    }

    // A new connection starts the stream again while the window stays open:
    // an operation pauses it before it sends anything, so no frame mixes
    // with the unit's answers.
    void anOperationPausesAStreamThatStartedAgainFirst()
    {
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        std::vector<std::size_t> pausedAfter;
        s.pauseData = [&s, &pausedAfter] {
            pausedAfter.push_back(s.f.sent().size());
            s.f.link.master.stopData(false, false);
        };
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        s.f.link.master.startData(false);
        QVERIFY(s.f.master.streaming);
        s.f.forget();
        w->nulloffbtn_Action();
        QCOMPARE(pausedAfter, std::vector<std::size_t>{0});
        QVERIFY(!s.f.master.streaming);
        // Not streaming: nothing to pause.
        w->readadcbtn_Action();
        QCOMPARE(pausedAfter.size(), std::size_t(1));
    }

    // The issue's first fault, whole: a slope left in doubt with the link
    // dropped half way is said and marked at every later connection (the
    // application run again on the same preferences folder), the unit is
    // not shown ready, until the slope is written again and read back whole.
    void aCellLeftInDoubtIsSaidAtEveryConnectionUntilWrittenWhole()
    {
        emulator::DeviceConfig config;
        config.masterModel = 1;
        QTemporaryDir preferences;
        const std::filesystem::path folder = preferences.path().toStdString();
        std::string image;
        {
            ServiceWindowFixture s(config, folder);
            QVERIFY(s.connected());
            sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
            w->lrfldA->setText("+.0061");
            s.f.device.fault("drop W16");
            w->changeTCbtn_Action();
            QCOMPARE(s.boxes().size(), std::size_t(1));
            QVERIFY2(QString::fromStdString(s.boxes().front()).contains("LR Coefficient A"), s.boxes().front().c_str());
            image = s.memory().image();
            QVERIFY(image.substr(0x14, 7) != "0.05000" && image.substr(0x14, 7) != ".0061  ");
        }
        std::string fixed;
        {
            ServiceWindowFixture s(config, folder);
            s.f.device.device.writeMemory(0, image);
            QVERIFY(!s.f.connect());
            QCOMPARE(s.f.link.lamps.getSensorLink(), Globals::linkstatus::error);
            QCOMPARE(s.f.link.lamps.sensorText(), std::string("Calibration Error"));
            QCOMPARE(s.boxes(), Strings{"The sensor unit 01234 needs attention before it is used: write these again in "
                                        "Sensor Properties.\nLR Coefficient A: may be partly written."});
            sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(w->isInDoubt("lrfldA"));
            QVERIFY(w->lrfldA->toolTip().contains("LR Coefficient A: may be partly written"));
            // Another cell written, the slope untouched: the slope is written
            // too, as its field shows it, since its note stands.
            s.f.forget();
            w->tcfield->setText("40");
            w->changeTCbtn_Action();
            QCOMPARE(QString::fromStdString(s.memory().read(0x14, 7)), QString(".005   "));
            QVERIFY(!w->isInDoubt("lrfldA"));
            QCOMPARE(s.f.link.lamps.getSensorLink(), Globals::linkstatus::ready);
            // Written again and read back whole: no note, the unit is ready.
            s.f.forget();
            w->lrfldA->setText("+.0061");
            w->changeTCbtn_Action();
            QCOMPARE(s.boxes(), Strings{});
            QCOMPARE(s.notices(), Strings{"Calibration saved to Dorvan."});
            QVERIFY(!w->isInDoubt("lrfldA"));
            QCOMPARE(w->lrfldA->toolTip(), QString());
            QCOMPARE(s.f.link.lamps.getSensorLink(), Globals::linkstatus::ready);
            QCOMPARE(s.f.link.lamps.sensorText(), std::string("Dorvan Ready"));
            fixed = s.memory().image();
        }
        ServiceWindowFixture s(config, folder);
        s.f.device.device.writeMemory(0, fixed);
        QVERIFY(s.f.connect());
        QCOMPARE(s.boxes(), Strings{});
        QCOMPARE(s.f.link.lamps.getSensorLink(), Globals::linkstatus::ready);
        QCOMPARE(s.f.sensor.LRMCal1, 0.0061);
    }

    // A calibration text of erased bytes is no number: shown empty and marked,
    // never as 0, the lamp saying the unit needs attention until it is written.
    void aCalibrationTextThatHoldsNoNumberIsShownEmptyAndMarkedNeverAsZero()
    {
        ServiceWindowFixture s;
        s.f.device.poke(0x32, std::string(7, '\xFF'));
        QVERIFY(!s.f.connect());
        QVERIFY(anyContains(s.boxes(), "Skew Coefficient: holds no number."));
        QCOMPARE(s.f.link.lamps.getSensorLink(), Globals::linkstatus::error);
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text(w->skewfld), QString());
        QVERIFY(w->isInDoubt("skewfld"));
        s.f.forget();
        w->skewfld->setText("+.0200");
        w->changeTCbtn_Action();
        QCOMPARE(QString::fromStdString(s.memory().read(0x32, 7)), QString(".02    "));
        QVERIFY(!w->isInDoubt("skewfld"));
        QCOMPARE(text(w->skewfld), QString("+.0200"));
        QCOMPARE(s.f.link.lamps.getSensorLink(), Globals::linkstatus::ready);
    }

    // A new model lays its calibration out in other cells: after "<Update"
    // the coefficient fields show what the new model's cells hold, without
    // Read Properties.
    void aModelWrittenShowsTheCoefficientsOfItsOwnCells()
    {
        ServiceWindowFixture s;
        s.f.device.poke(0x32, "0.25000"); // model 1's AP slope (model 2's skew)
        s.f.device.poke(0x50, "0.40000"); // model 1's axial slope
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text(w->apfldA), QString("+.1000"));
        w->modelnum->setText("1");
        QVERIFY(w->writeID());
        QCOMPARE(s.f.sensor.sversion, int64_t(1));
        QCOMPARE(text(w->apfldA), QString("+.2500"));
        QCOMPARE(s.f.sensor.APMCal1, 0.25);
        QCOMPARE(text(w->axfldA), QString("+.4000"));
        QCOMPARE(text(w->lrfldA), QString("+.0500"));
    }

    // Tab walks the window as it is read, past the read-only fields; Escape
    // and Ctrl+W close it.
    void theKeyboardWalksTheWindowAsItIsReadAndClosesIt()
    {
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->serialnum->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->serialnum));
        QStringList walked{QApplication::focusWidget()->objectName()};
        for (int i = 0; i < 17; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(walked, (QStringList{"serialnum", "modelnum", "revnum", "calnum", "PushButton1", "readoffbtn",
                                      "lrfldA", "lrfldB", "apfldA", "apfldB", "axfldA", "axfldB", "tcfield",
                                      "skewfld", "nulloffbtn", "changeTCbtn", "readadcbtn", "serialnum"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(s.window.isNull());

        for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)}) {
            sensorWin* again = s.open();
            again->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(again));
            again->readoffbtn->setFocus();
            QTest::keySequence(again->readoffbtn, keys);
            QTRY_VERIFY(s.window.isNull());
        }
    }

    void theNullClearsTheCorrectionsOnScreenAndLeavesTheLampReady()
    {
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        s.f.sensor.lrcorrection = 2.5;
        s.f.live.gAngle = 0.3;
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text(w->lrfldB), QString("+2.5000"));
        w->nulloffbtn_Action();
        QCOMPARE(text(w->lrfldB), QString("+.0000"));
        QCOMPARE(s.f.sensor.lrcorrection, 0.0);
        QCOMPARE(s.f.live.gAngle, 0.0);
        QCOMPARE(s.f.link.lamps.getSensorLink(), Globals::linkstatus::ready);
        QVERIFY(!text(w->LRRaw).isEmpty());
    }

    // A message up while an operation runs, the window closed meanwhile (a
    // screen reader's press on its close box, Quit): the operation ends in
    // the window, which goes only once it has, and nothing refused is written.
    void aWindowClosedWhileItsOperationSpeaksGoesAfterIt_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("a refused serial number") << "refused serial number";
        QTest::newRow("a refused correction") << "refused correction";
        QTest::newRow("the link lost while writing") << "link lost";
    }

    void aWindowClosedWhileItsOperationSpeaksGoesAfterIt()
    {
        QFETCH(QString, operation);
        ServiceWindowFixture s;
        QVERIFY(s.connected());
        class Quiet final : public Beeper {
            void beep() override {}
        } quiet;
        QtHost host(quiet);
        QPointer<sensorWin> w = new sensorWin(sensorWin::Parts{s.f.link, s.f.sensor, s.f.master, s.f.live, s.f.prefs,
                                                               host, s.f.clock,
                                                               [] { return Qt::ControlModifier | Qt::ShiftModifier; }});
        const std::string memoryBefore = s.memory().image();
        WindowGoes goes([](QWidget* m) { return qobject_cast<QMessageBox*>(m) != nullptr; },
                        [&] {
                            auto* box = QApplication::activeModalWidget();
                            w->close();
                            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
                        });
        if (operation == "refused serial number") {
            w->serialnum->setText("x");
            w->PushButton1->click();
        } else if (operation == "refused correction") {
            w->lrfldA->setText("abc");
            w->changeTCbtn->click();
        } else {
            s.f.port.onCommand = [&s](const std::string& c) {
                if (c.rfind('W', 0) == 0)
                    s.f.port.vanish();
            };
            w->serialnum->setText("300");
            w->PushButton1->click();
        }
        QVERIFY(goes.acted());
        QVERIFY(!goes.lingered());
        QTRY_VERIFY(!w);
        if (operation != "link lost")
            QVERIFY(s.memory().image() == memoryBefore);
        for (QWidget* top : QApplication::topLevelWidgets())
            top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(SensorWinTest)
#include "SensorWinTest.moc"
