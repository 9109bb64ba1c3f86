// Renders the sensor service window and the support window to PNG files for
// a person to look at: never connected, then connected in metric and
// imperial units, the sensor window also in service mode.
//   service_render_shots <folder>
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "ServiceWindowFixture.h"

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
    return 0;
}
