// Renders the windows along the main road to PNG files, for a person to look
// at: the control panel's trial tab, the trial window just after Process, and
// the alignment window of a transtibial and of a transfemoral trial, each
// recorded from the device emulator. e2e_render_shots <folder>. Not a test.
#include "MainRoad.h"
#include "support/qt/ShotFolder.h"

#include <QDir>
#include <QMenuBar>

namespace {

const ShotFolder* shots = nullptr;

void road(const QStringList& options, Globals::amputationlevel level, const QString& stem)
{
    Road r(options);
    r.app().LiveData()->id = "AB12";
    r.app().LiveData()->amplevel = level;
    std::array<int64_t, 7> found{};
    cWin* w = recordAndProcess(r, found);
    if (!w) {
        qWarning("no trial window for %s", qPrintable(stem));
        return;
    }
    w->resize(cWin::kContentWidth, cWin::kContentHeight + w->menuBar()->height());
    QTest::qWait(200);
    shots->save(w, stem + "-trial-window");
    shots->save(&r.panel(), stem + "-panel-trial-tab");
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the trial window did not come to the front");
    r.app().menus().run(KavrenMenu::Command::ControlAnalyzeGait);
    const QList<alignWin*> shown = adviceWindows();
    if (!shown.isEmpty())
        shots->save(shown.front(), stem + "-alignment");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const ShotFolder folder(argc, argv);
    shots = &folder;
    road({"--stand-seconds", "1", "--cadence", "110", "--weight", "75", "--align", "3,-3"},
         Globals::amputationlevel::transtibial, "road-tt");
    road({"--stand-seconds", "1", "--cadence", "110", "--weight", "80", "--level", "tf", "--align", "-4,3"},
         Globals::amputationlevel::transfemoral, "road-tf");
    return 0;
}
