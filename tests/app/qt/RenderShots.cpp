// Renders the connect dialog, the control panel with its menu bar, and each
// menu to PNG files, for a person to look at: app_render_shots <folder>.
// Run offscreen.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/qt/App.h"
#include "app/qt/ConnectWin.h"
#include "link/qt/PlatformPorts.h"
#include "shell/cPrefs.h"
#include "shell/qt/KavrenMenus.h"
#include "support/FakeHost.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("KAVREN_RESOURCES"))
        qputenv("KAVREN_RESOURCES", KAVREN_RESOURCES_DIR);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("KAVREN_PORTS", "/dev/null");
    QApplication qtApp(argc, argv);
    const QString folder = argc > 1 ? argv[1] : QDir::currentPath();
    QDir().mkpath(folder);

    App::Options o;
    o.quit = [] {};
    o.splash = false;
    App app(o);
    app.Event_Open();
    app.ControlWin()->show();
    app.refreshMenus();
    QApplication::processEvents();
    app.ControlWin()->grab().save(folder + "/app-panel.png");

    FakeHost host;
    ConnectWin dialog(ConnectWin::Parts{*app.prefs(), host, config.path().toStdString(), platformPortNames, {}, {}});
    dialog.show();
    QApplication::processEvents();
    dialog.grab().save(folder + "/connect-dialog.png");

    // The menus as the control panel in front enables them.
    dialog.hide();
    app.ControlWin()->activateWindow();
    if (!QTest::qWaitForWindowActive(app.ControlWin()))
        qWarning("the control panel did not come to the front");
    for (const char* name : {"FileMenu", "ControlMenu", "WindowsMenu", "HelpMenu"}) {
        QMenu* m = app.menus().menu(name);
        app.refreshMenus();
        m->popup(QPoint(20, 20));
        QApplication::processEvents();
        m->grab().save(folder + "/menu-" + name + ".png");
        m->hide();
    }
    return 0;
}
