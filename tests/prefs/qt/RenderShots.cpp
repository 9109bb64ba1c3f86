// Renders the preferences window in both units, and what the launch and
// Save say of preferences that cannot be saved, to PNG files for a person to
// look at: prefs_render_shots <folder>. Run offscreen.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <QTimer>

#include <filesystem>

#include "prefs/qt/prefWin.h"
#include "shell/LaunchPreferences.h"
#include "shell/cPrefs.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/alertWin.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"
#include "support/qt/ShotFolder.h"

int main(int argc, char** argv)
{
    // A resources path already set in the environment is kept; otherwise the build's resource
    // folder is set before the application is made.
    if (qEnvironmentVariableIsEmpty("KAVREN_RESOURCES"))
        qputenv("KAVREN_RESOURCES", KAVREN_RESOURCES_DIR);
    QApplication qtApp(argc, argv);
    // The folder comes from the command line, and every save below writes one named picture into
    // it.
    const ShotFolder shots(argc, argv);
    TempDir dir;
    FakeHost host;

    // Each unit system gets fresh preferences in the same temporary folder, and its window is
    // saved as prefs-us or prefs-metric.
    for (const auto units : {Globals::myunits::us, Globals::myunits::metric}) {
        cPrefs prefs(dir.path(), host);
        prefs.pUnits = units;
        prefs.pAntBias = 2.5;
        prefs.pLatBias = -1.25;
        prefs.pPortname = "/dev/ttyUSB0";
        // The lambda gives the port names the window offers, and the empty braces leave the other
        // parts empty.
        prefWin w(prefWin::Parts{prefs, host, dir / "Velmora",
                                 [] { return std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyS0"}; },
                                 {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "."});
        w.show();
        // One pass of the event loop lets the shown window lay itself out and paint before it is
        // captured.
        QApplication::processEvents();
        shots.save(&w, units == Globals::myunits::us ? "prefs-us" : "prefs-metric");
    }

    // Two copies on one folder: the second's Preferences, opened after its
    // save with nothing changed took the first copy's Metric and bias.
    {
        TempDir shared;
        FakeHost quiet;
        // Both copies read the folder before either writes, so second still holds its own values
        // when first writes Metric and the biases, and second then saves with nothing changed.
        cPrefs first(shared.path(), quiet), second(shared.path(), quiet);
        first.readPrefs();
        second.readPrefs();
        first.pUnits = Globals::myunits::metric;
        first.pAntBias = 1.5;
        first.pLatBias = -0.5;
        first.writeprefs();
        second.writeprefs();
        prefWin w(prefWin::Parts{second, quiet, shared / "Velmora",
                                 [] { return std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyS0"}; },
                                 {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "."});
        w.show();
        QApplication::processEvents();
        shots.save(&w, "prefs-after-other-copy");
    }

    // Preferences in a read-only file: the launch's message, then Save's.
    struct Silent final : Beeper {
        void beep() override {}
    } silent;
    QtHost desktop(silent);
    TempDir readOnly;
    {
        cPrefs written(readOnly.path(), host);
        written.writeprefs();
    }
    // The file is left readable only, so the launch and the later Save meet a file they are not to
    // write.
    std::filesystem::permissions(readOnly / cPrefs::kFileName, std::filesystem::perms::owner_read |
                                                                    std::filesystem::perms::group_read |
                                                                    std::filesystem::perms::others_read);
    QStringList modalNames{"prefs-unsavable-launch"};
    // Every 50 ms the timer saves any visible modal under the next waiting name and closes it, so
    // a modal loop in the launch or in Save returns without a person.
    QTimer modalWatch;
    QObject::connect(&modalWatch, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || modalNames.isEmpty())
            return;
        shots.save(m, modalNames.takeFirst());
        m->close();
    });
    modalWatch.start(50);
    cPrefs prefs(readOnly.path(), desktop);
    // A modal that the launch opens is captured here as prefs-unsavable-launch.
    Globals::loadPreferencesAtLaunch(prefs, desktop);
    // Save closes the window, which deletes itself.
    auto* saving = new prefWin(prefWin::Parts{prefs, desktop, dir / "Velmora",
                                              [] { return std::vector<std::string>{"/dev/ttyUSB0"}; }, {}, {}, {}, {},
                                              {}, {}, {}, {}, {}, {}, "."});
    saving->show();
    saving->savebtn->click();
    QApplication::processEvents();
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<alertWin*>(t) && t->isVisible())
            shots.save(t, "prefs-unsavable-save");

    // The question when both copies changed the same settings.
    {
        TempDir shared;
        FakeHost quiet;
        cPrefs first(shared.path(), quiet), second(shared.path(), quiet);
        first.readPrefs();
        second.readPrefs();
        // The launch used the first name, so the list is filled again for the question that Save
        // asks below.
        modalNames = QStringList{"prefs-other-copy-question"};
        auto* asking = new prefWin(prefWin::Parts{second, quiet, shared / "Velmora",
                                                  [] { return std::vector<std::string>{"/dev/ttyUSB0"}; }, {}, {},
                                                  {}, {}, {}, {}, {}, {}, {}, {}, "."});
        asking->show();
        // first writes after the window was opened from second, and both change the anterior bias,
        // so Save finds the same setting changed by both copies.
        first.pUnits = Globals::myunits::metric;
        first.pAntBias = 1.5;
        first.writeprefs();
        asking->antbiasfld->setText("+2.0");
        asking->cadenceslider->setValue(120);
        asking->savebtn->click();
        QApplication::processEvents();
    }

    return 0;
}
