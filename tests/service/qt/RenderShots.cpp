// Renders the sensor service window and the support window to PNG files for
// a person to look at: never connected, then connected in metric and
// imperial units, the sensor window also in service mode, with fields not
// read back after a write the link was lost in, with fields read from
// another unit at an earlier connection, with values the connection could
// not read, and the notice of an identity written and read back.
//   service_render_shots <folder>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QTemporaryDir>

#include <filesystem>

#include "ServiceWindowFixture.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/alertWin.h"

namespace {

void save(QWidget* w, const QString& folder, const QString& name)
{
    w->grab().save(QDir(folder).filePath(name + ".png"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    {
        ServiceWindowFixture s;
        s.units(Globals::myunits::metric);
        save(s.open(), folder, "sensor-never-connected");
        save(s.openSupport(), folder, "support-never-connected");
    }
    for (const auto& [units, name] : {std::pair{Globals::myunits::metric, QString("metric")},
                                      std::pair{Globals::myunits::us, QString("imperial")}}) {
        ServiceWindowFixture s;
        s.units(units);
        if (!s.connected())
            return 1;
        // A live sample, as the last stream frame leaves it.
        s.f.live.LRraw[0] = 2071;
        s.f.live.APraw[0] = 2010;
        s.f.live.AXraw[0] = 2630;
        s.f.live.LRval[0] = 12.5;
        s.f.live.APval[0] = -8.25;
        s.f.live.AXval[0] = 61.2;
        s.f.master.battReading = 112;
        save(s.openSupport(), folder, "support-connected-" + name);
        save(s.open(), folder, "sensor-connected-" + name);
        save(s.open(Qt::ControlModifier | Qt::ShiftModifier), folder, "sensor-service-mode-" + name);
    }
    {
        // The port gone half way through a byte-at-a-time write: the slope and
        // the coefficient show what Kavren holds, marked as not read back.
        emulator::DeviceConfig config;
        config.masterModel = 1;
        ServiceWindowFixture s(config);
        s.units(Globals::myunits::metric);
        if (!s.connected())
            return 1;
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        w->lrfldA->setText("+.0061");
        w->tcfield->setText("45");
        s.f.port.onCommand = [&s](const std::string& c) {
            if (c == "W17 36")
                s.f.port.vanish();
        };
        w->changeTCbtn_Action();
        save(w, folder, "sensor-not-read-back");
    }
    {
        // A byte handled late goes in after the old bytes were put back: the
        // last read finds the slope partly written; then the application is
        // run again with the same preferences folder, and the cell stays marked.
        emulator::DeviceConfig config;
        config.masterModel = 1;
        QTemporaryDir preferences;
        std::string image;
        {
            ServiceWindowFixture s(config, preferences.path().toStdString());
            s.units(Globals::myunits::metric);
            if (!s.connected())
                return 1;
            sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
            w->lrfldA->setText("+.0061");
            s.f.device.fault("late 3s W17");
            w->changeTCbtn_Action();
            save(w, folder, "sensor-partly-written");
            image = s.memory().image();
        }
        ServiceWindowFixture again(config, preferences.path().toStdString());
        again.units(Globals::myunits::metric);
        again.f.device.device.writeMemory(0, image);
        again.f.device.poke(0x1C, std::string(7, '\xFF')); // and the skew's cell erased
        again.f.connect();
        save(again.open(Qt::ControlModifier | Qt::ShiftModifier), folder, "sensor-in-doubt-next-connection");
    }
    {
        // Another unit connected with the window open: every field still shows
        // the first unit's value, marked as not read from the unit connected now.
        ServiceWindowFixture s;
        s.units(Globals::myunits::metric);
        if (!s.connected())
            return 1;
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        s.f.link.master.powerOFF();
        s.f.device.poke(0x12, "\x03\x09");
        s.f.connect();
        w->showConnection();
        save(w, folder, "sensor-read-at-an-earlier-connection");
    }
    {
        // Another unit connected, its first calibration text unanswered: what
        // the connection could not read stands empty and marked, never the
        // first unit's value nor a 0; and the support window shows the same.
        ServiceWindowFixture s;
        s.units(Globals::myunits::metric);
        if (!s.connected())
            return 1;
        s.f.sensor.tCoeff = 77;
        s.f.link.master.powerOFF();
        s.f.device.poke(0x12, "\x03\x09");
        s.f.device.fault("noreply K14");
        s.f.connect();
        save(s.open(Qt::ControlModifier | Qt::ShiftModifier), folder, "sensor-calibration-not-read");
        save(s.openSupport(), folder, "support-calibration-not-read");
    }
    {
        // The coefficient's one read unanswered at the connection.
        ServiceWindowFixture s;
        s.units(Globals::myunits::metric);
        s.f.device.fault("noreply EA");
        s.f.connect();
        save(s.open(Qt::ControlModifier | Qt::ShiftModifier), folder, "sensor-coefficient-not-read");
    }
    {
        ServiceWindowFixture s;
        if (!s.connected())
            return 1;
        class Quiet final : public Beeper {
            void beep() override {}
        } quiet;
        QtHost host(quiet);
        auto* w = new sensorWin(sensorWin::Parts{s.f.link, s.f.sensor, s.f.master, s.f.live, s.f.prefs, host,
                                                 s.f.clock, [] { return Qt::ControlModifier | Qt::ShiftModifier; }});
        w->serialnum->setText("300");
        w->PushButton1_Action();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* notice = qobject_cast<alertWin*>(top); notice && notice->isVisible())
                save(notice, folder, "sensor-identity-saved");
        for (QWidget* top : QApplication::topLevelWidgets())
            top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
        // The notes' lock file a folder: Write EEPROM sends nothing, and says
        // why in one box; then a write read back whole whose note could not be
        // cleared (the notes file made read-only meanwhile).
        QTemporaryDir preferences;
        const std::filesystem::path folder_ = preferences.path().toStdString();
        ServiceWindowFixture s({}, folder_);
        if (!s.connected())
            return 1;
        sensorWin* w = s.open(Qt::ControlModifier | Qt::ShiftModifier);
        w->lrfldA->setText("+.0061");
        const auto lock = folder_ / "Kavren Sensor Notes.lock";
        std::filesystem::remove(lock);
        std::filesystem::create_directory(lock);
        w->changeTCbtn_Action();
        std::filesystem::remove(lock);
        const auto file = folder_ / "Kavren Sensor Notes";
        s.f.port.onCommand = [&](const std::string& command) {
            if (command == "E0")
                std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        };
        w->changeTCbtn_Action();
        s.f.port.onCommand = nullptr;
        save(w, folder, "sensor-note-not-cleared");
        const Strings boxes = s.boxes();
        for (std::size_t i = 0; i < boxes.size() && i < 2; ++i) {
            QMessageBox box;
            box.setWindowTitle(alertWin::title());
            box.setText(QString::fromStdString(boxes[i]));
            box.setTextFormat(Qt::PlainText);
            box.setStandardButtons(QMessageBox::Ok);
            box.show();
            save(&box, folder, i == 0 ? "sensor-note-cannot-be-kept-box" : "sensor-note-not-cleared-box");
        }
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    return 0;
}
