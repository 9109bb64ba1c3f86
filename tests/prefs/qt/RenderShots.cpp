// Renders the preferences window in both units to PNG files for a person to
// look at: prefs_render_shots <folder>. Run offscreen.
#include <QApplication>

#include "prefs/qt/prefWin.h"
#include "shell/cPrefs.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"
#include "support/qt/ShotFolder.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("KAVREN_RESOURCES"))
        qputenv("KAVREN_RESOURCES", KAVREN_RESOURCES_DIR);
    QApplication qtApp(argc, argv);
    const ShotFolder shots(argc, argv);
    TempDir dir;
    FakeHost host;

    for (const auto units : {Globals::myunits::us, Globals::myunits::metric}) {
        cPrefs prefs(dir.path(), host);
        prefs.pUnits = units;
        prefs.pAntBias = 2.5;
        prefs.pLatBias = -1.25;
        prefs.pPortname = "/dev/ttyUSB0";
        prefWin w(prefWin::Parts{prefs, host, dir / "Velmora",
                                 [] { return std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyS0"}; },
                                 {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "."});
        w.show();
        QApplication::processEvents();
        shots.save(&w, units == Globals::myunits::us ? "prefs-us" : "prefs-metric");
    }

    return 0;
}
