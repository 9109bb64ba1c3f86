// Renders the control panel to PNG files, for a person to look at:
// control_render_shots <folder>. Run offscreen.
#include <QApplication>
#include <QDir>

#include "PanelFixture.h"
#include "control/qt/panelindicator.h"
#include "shell/qt/TabPanel.h"

// Builds a PanelFixture panel, steps it through start, connecting, calibrating, waiting,
// streaming, no-data, error and trials states, and saves a PNG of each into the folder given as
// the first argument, or the current directory without one.
int main(int argc, char** argv)
{
    // The build's resource directory is used only when the environment names none.
    if (qEnvironmentVariableIsEmpty("KAVREN_RESOURCES"))
        qputenv("KAVREN_RESOURCES", KAVREN_RESOURCES_DIR);
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? argv[1] : QDir::currentPath();
    QDir().mkpath(folder);
    PanelFixture p;
    cControlWin& w = *p.panel;
    w.show();
    auto save = [&](const char* name) {
        // Pending events are processed first so the grab shows the latest state.
        QApplication::processEvents();
        w.grab().save(folder + "/" + name + ".png");
    };
    save("panel-start");

    using Globals::linkstatus;
    w.setMasterLink(linkstatus::busy, "Connecting...");
    save("panel-connecting");
    w.setMasterLink(linkstatus::ready, "Kavren Connected");
    w.setSensorLink(linkstatus::busy, "Calibrating...");
    // The fixture's battery callback reads this field, so repaintBattery redraws the gauge from
    // the new level.
    p.battery = 0.57;
    w.repaintBattery();
    save("panel-calibrating");
    w.showNotesWait(true);
    save("panel-waiting-for-the-notes");
    w.showNotesWait(false);
    w.setSensorLink(linkstatus::ready, "Dorvan Ready");
    w.setDataLink(linkstatus::ready, "Usable Steps = 4");
    w.UIPlay();
    w.EnableProcess(true);
    save("panel-streaming");
    w.setDataLink(linkstatus::busy, "No Data");
    save("panel-no-data");
    w.setMasterLink(linkstatus::error, "Start Error");
    w.setSensorLink(linkstatus::off, "Vizudad Not Ready");
    w.setDataLink(linkstatus::off, "Data Stopped");
    save("panel-error");
    w.setControlTab(1);
    w.setFileLabel("File: Trial 3");
    w.setNotes("Client walked well.\nSecond line of notes.");
    save("panel-trials");
    return 0;
}
