// The control panel window offscreen: every control where the layout puts
// it, the state at creation, the link states on the lamps and buttons, the
// recording buttons, the hover cursor and the trial page.
#include <QtTest>

#include <QAccessible>

#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>

#include <functional>

#include "PaintCounter.h"
#include "PanelFixture.h"
#include "control/qt/BatteryGauge.h"
#include "control/qt/panelindicator.h"
#include "shell/qt/AppCursor.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/TabPanel.h"
#include "support/qt/Accessibility.h"

using Globals::linkstatus;

namespace {

// Grabs the widget into an image and returns the colour of its middle pixel with the alpha byte
// masked off, so it can be compared with a plain 0xRRGGBB value; an opaque red 0xFFFF0000 gives
// 0xFF0000.
QRgb centre(QWidget* w)
{
    const QImage img = w->grab().toImage();
    return img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF;
}

// Expected rectangle of one named child, measured in the coordinates of the panel's central
// widget.
struct Place {
    const char* name;
    int left, top, width, height;
};

} // namespace

class ControlPanelTest : public QObject {
    Q_OBJECT
private slots:
    // Each child is found by its object name, its origin is mapped into central-widget
    // coordinates, and its rectangle is compared with the table. Entries with a negative top sit
    // partly above the central widget's top edge.
    void everyControlStandsWhereTheLayoutPutsIt()
    {
        PanelFixture p;
        p.panel->show();
        QWidget* content = p.panel->centralWidget();
        const Place table[] = {
            {"StatusMaster", 27, 31, 171, 22},    {"masterindicator", 10, 34, 15, 15},
            {"connectbtn", 9, 56, 182, 48},       {"BTINDICATOR", 18, 107, 15, 21},
            {"batteryimg", 42, 109, 42, 19},      {"laserbtn", 91, 107, 90, 21},
            {"StatusSetup", 27, 132, 171, 22},    {"setupindicator", 10, 135, 15, 15},
            {"setupbtn", 9, 158, 182, 48},        {"statuspyramid", 27, 212, 171, 22},
            {"sensorindicator", 10, 215, 15, 15}, {"zerobtn", 9, 238, 182, 48},
            {"statusdata", 27, 291, 171, 22},     {"dataindicator", 10, 294, 15, 15},
            {"pausebtn", 9, 318, 50, 50},         {"playbtn", 76, 317, 50, 50},
            {"recbtn", 140, 317, 50, 50},         {"processbtn", 9, 371, 182, 48},
            {"btnstatus", 182, -6, 13, 17},       {"filefld", 11, 27, 179, 33},
            {"analyzebtn", 11, 61, 179, 66},      {"Saveasbtn", 11, 132, 179, 66},
            {"Printbtn", 11, 204, 179, 66},       {"magnifybox", 13, 279, 172, 32},
            {"showgreenbox", 13, 308, 172, 27},   {"correctoffsetsbox", 13, 336, 172, 27},
            {"StaticText1", 11, 368, 100, 20},    {"controltabs", 6, -6, 189, 511},
        };
        // The window keeps its design width; its height follows the screen,
        // and what is locked to the bottom follows it.
        const int grown = content->height() - 563;
        // A name missing from the panel fails the check and reports the name. Each found child
        // must also pass readable() from the accessibility support.
        for (const Place& c : table) {
            QWidget* w = content->findChild<QWidget*>(c.name);
            QVERIFY2(w, c.name);
            const QPoint at = w->mapTo(content, QPoint(0, 0));
            int height = c.height;
            // Only the tab panel stretches with the window. With a content height of 600, grown is
            // 37 and the tab panel must be 511 + 37 = 548 tall.
            if (QString(c.name) == "controltabs")
                height += grown;
            QCOMPARE(QRect(at, w->size()), QRect(c.left, c.top, c.width, height));
            QVERIFY2(readable(w), c.name);
        }
        QWidget* notes = content->findChild<QWidget*>("notefld");
        // The notes field's height grows by the same amount as the tab panel, so its bottom
        // follows the window's bottom.
        QCOMPARE(QRect(notes->mapTo(content, QPoint(0, 0)), notes->size()), QRect(11, 388, 179, 111 + grown));
        QWidget* header = content->findChild<QWidget*>("header");
        // Header and debug line are compared by geometry(), which is relative to their parent.
        // Both move down by grown and keep their own heights.
        QCOMPARE(header->geometry(), QRect(30, 505 + grown, 142, 40));
        QWidget* debug = content->findChild<QWidget*>("debug");
        QCOMPARE(debug->geometry(), QRect(6, 545 + grown, 185, 15));
        // The width stays fixed at 201 however tall the screen is.
        QCOMPARE(content->width(), 201);
        // The menu bar must carry exactly four top-level actions.
        QVERIFY(p.panel->menuBar()->actions().size() == 4);
    }

    // The frame's left edge meets the available area's left edge. Its top sits 17 pixels below the
    // available top, and its bottom lies within 40 pixels above the available bottom.
    void itStandsAtTheLeftOfTheScreenDownToItsBottom()
    {
        PanelFixture p;
        p.panel->show();
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(p.panel->frameGeometry().left(), a.left());
        QCOMPARE(p.panel->frameGeometry().top(), a.top() + 17);
        QVERIFY(p.panel->frameGeometry().bottom() <= a.bottom());
        QVERIFY(p.panel->frameGeometry().bottom() >= a.bottom() - 40);
        QCOMPARE(p.panel->windowTitle(), QString("Control Panel"));
    }

    void atCreationOnlyConnectIsEnabledAndTheLampsAreRed()
    {
        PanelFixture p;
        cControlWin& w = *p.panel;
        QVERIFY(w.connectbtn->isEnabled());
        // Each listed button must start disabled; a failure names the button by its object name.
        for (QWidget* off : std::initializer_list<QWidget*>{w.zerobtn, w.laserbtn, w.pausebtn, w.playbtn, w.recbtn,
                                                            w.processbtn, w.analyzebtn, w.Saveasbtn, w.Printbtn})
            QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
        // The set-up can be entered before any connection.
        QVERIFY(w.setupbtn->isEnabled());
        // The Stop button starts pressed and Stream starts released.
        QVERIFY(w.pausebtn->isChecked());
        QVERIFY(!w.playbtn->isChecked());
        QVERIFY(w.magnifybox->isChecked() && w.showgreenbox->isChecked() && w.correctoffsetsbox->isChecked());
        // Value 0 selects the tab panel's first page.
        QCOMPARE(w.controltabs->value(), 0);
        // Every lamp starts red, read from the lamp's painted middle pixel.
        for (panelindicator* lamp : {w.masterindicator, w.sensorindicator, w.dataindicator, w.setupindicator})
            QCOMPARE(centre(lamp), QRgb(0xFF0000));
        // This passes either when the Analyze button is shown or when the preferences turn
        // analysis off.
        QVERIFY(w.analyzebtn->isHidden() == false || !p.f.prefs.pEnableAnalyze);
        // The live data starts with these limits: 4 for the first axis and 10 for the other two.
        QCOMPARE(p.live.MAXLRmax, 4.0);
        QCOMPARE(p.live.MAXAPmax, 10.0);
        QCOMPARE(p.live.MAXAXmax, 10.0);

        // A fixture built with false must keep Analyze hidden; the panel is shown first because
        // isVisible() is false for any unshown widget.
        PanelFixture noAnalysis(false);
        noAnalysis.panel->show();
        QVERIFY(!noAnalysis.panel->analyzebtn->isVisible());
    }

    void theMasterLinkDrivesLampIconBatteryAndConnect()
    {
        PanelFixture p;
        cControlWin& w = *p.panel;
        // The battery reading is set before the link turns ready, so the ready state has a reading
        // to show.
        p.battery = 0.8;
        // A ready master link turns the lamp green, disables Connect, writes the status text and
        // gives the link icon a backdrop.
        w.setMasterLink(linkstatus::ready, "Kavren Connected");
        QCOMPARE(centre(w.masterindicator), QRgb(0x00FF00));
        QVERIFY(!w.connectbtn->isEnabled());
        QCOMPARE(w.StatusMaster->text(), QString("Kavren Connected"));
        QVERIFY(!w.BTINDICATOR->backdrop().isNull());

        // State 3 changes only the state and the text.
        w.setMasterLink(static_cast<linkstatus>(3), "odd");
        // The getter hands back even a value outside the named states. The lamp and Connect keep
        // what the previous ready call set.
        QCOMPARE(w.getMasterLink(), static_cast<linkstatus>(3));
        QCOMPARE(w.StatusMaster->text(), QString("odd"));
        QCOMPARE(centre(w.masterindicator), QRgb(0x00FF00));
        QVERIFY(!w.connectbtn->isEnabled());

        w.setMasterLink(linkstatus::error, "Start Error");
        // The error state is checked through the lamp's mode and colour fields rather than a
        // pixel, because a blinking lamp's face changes over time.
        QCOMPARE(w.masterindicator->flashing, Lamp::flashmode::blinking);
        QCOMPARE(w.masterindicator->oncolor, Lamp::indicatorcolor::red);
        // An error enables Connect again.
        QVERIFY(w.connectbtn->isEnabled());

        // Busy paints the lamp yellow and disables Connect.
        w.setMasterLink(linkstatus::busy, "Connecting...");
        QCOMPARE(centre(w.masterindicator), QRgb(0xFFFF00));
        QVERIFY(!w.connectbtn->isEnabled());
    }

    void theSensorLinkAloneEnablesTheDeviceButtons()
    {
        PanelFixture p;
        cControlWin& w = *p.panel;
        // The sensor link alone enables the five device buttons; the master link stays off.
        w.setSensorLink(linkstatus::ready, "Dorvan Ready");
        for (QToolButton* b : {w.laserbtn, w.pausebtn, w.playbtn, w.recbtn, w.zerobtn})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QCOMPARE(w.getMasterLink(), linkstatus::off);
        // Turning the sensor link off disables the same five buttons and replaces the sensor
        // line's text.
        w.setSensorLink(linkstatus::off, "Vizudad Not Ready");
        for (QToolButton* b : {w.laserbtn, w.pausebtn, w.playbtn, w.recbtn, w.zerobtn})
            QVERIFY(!b->isEnabled());
        QCOMPARE(w.statuspyramid->text(), QString("Vizudad Not Ready"));

        // A dropped frame turns the data lamp yellow until the next data state.
        w.setDataLink(linkstatus::ready, "Usable Steps = 2");
        // The warning changes only the lamp's colour; the stored data state stays ready.
        w.dataLampWarning();
        QCOMPARE(centre(w.dataindicator), QRgb(0xFFFF00));
        QCOMPARE(w.getDataLink(), linkstatus::ready);
        // Any later data state paints the lamp again, even when it repeats the state that was
        // already set.
        w.setDataLink(linkstatus::ready, "Usable Steps = 3");
        QCOMPARE(centre(w.dataindicator), QRgb(0x00FF00));
    }

    // While another copy holds the sensor notes' lock, the sensor's status
    // line says that this copy waits, painted at once; then it shows again
    // what it showed, and the sensor lamp's state never changes meanwhile.
    void aWaitForTheNotesShowsOnTheSensorLineAndGivesItBack()
    {
        PanelFixture p;
        cControlWin& w = *p.panel;
        // The busy text is set first so the test knows what the line must return to after the
        // wait.
        w.setSensorLink(linkstatus::busy, "Reading Dorvan...");
        // The wait replaces the line's text and tooltip. The accessible description is set to the
        // same words as the tooltip.
        w.showNotesWait(true);
        QCOMPARE(w.statuspyramid->text(), QString("Waiting for another Kavren"));
        QVERIFY(w.statuspyramid->toolTip().contains("Another copy of Kavren is changing the sensor notes"));
        QCOMPARE(w.statuspyramid->accessibleDescription(), w.statuspyramid->toolTip());
        // The lamp's link state is untouched by the wait.
        QCOMPARE(w.getSensorLink(), linkstatus::busy);
        // The text fits its line.
        QVERIFY(w.statuspyramid->fontMetrics().horizontalAdvance(w.statuspyramid->text()) <=
                w.statuspyramid->width());
        // A second wait must not overwrite the remembered text with the wait message. A single end
        // then restores the old text and clears the tooltip.
        w.showNotesWait(true);
        w.showNotesWait(false);
        QCOMPARE(w.statuspyramid->text(), QString("Reading Dorvan..."));
        QVERIFY(w.statuspyramid->toolTip().isEmpty());
        // Ending a wait that is no longer shown leaves the line as it is.
        w.showNotesWait(false);
        QCOMPARE(w.statuspyramid->text(), QString("Reading Dorvan..."));
    }

    void aScreenReaderHearsTheStatesShown()
    {
        PanelFixture p;
        cControlWin& w = *p.panel;
        // At first the lines read their captions, every lamp is off and the
        // gauge has no reading; what each line is about is its description.
        QCOMPARE(accessibleName(w.StatusMaster), QString("Bluetooth Status"));
        QCOMPARE(accessibleDescription(w.StatusMaster), QString("Bluetooth Status"));
        for (panelindicator* lamp : {w.masterindicator, w.sensorindicator, w.dataindicator, w.setupindicator})
            QCOMPARE(accessibleDescription(lamp), QString("off"));
        QCOMPARE(accessibleName(w.masterindicator), QString("Master link lamp"));
        QCOMPARE(accessibleDescription(w.batteryimg), QString("no reading"));
        QCOMPARE(accessibleDescription(w.BTINDICATOR), QString("off"));

        // One step of the table: act changes the panel, line's accessible name must then equal
        // heard, and lamp, when not null, must be described by lampWords.
        struct Case {
            const char* name;
            std::function<void()> act;
            QWidget* line;
            QString heard;
            QWidget* lamp;
            QString lampWords;
        };
        // The cases run in order on one panel, so each starts from the state left by the one
        // before. For example, droppedFrame keeps the "Usable Steps = 2" text while its lamp reads
        // busy.
        const Case cases[] = {
            {"connecting", [&] { w.setMasterLink(linkstatus::busy, "Connecting..."); }, w.StatusMaster,
             "Connecting...", w.masterindicator, "busy"},
            {"connected", [&] { w.setMasterLink(linkstatus::ready, "Kavren Connected"); }, w.StatusMaster,
             "Kavren Connected", w.masterindicator, "connected"},
            {"startError", [&] { w.setMasterLink(linkstatus::error, "Start Error"); }, w.StatusMaster, "Start Error",
             w.masterindicator, "error"},
            {"sensorReady", [&] { w.setSensorLink(linkstatus::ready, "Dorvan Ready"); }, w.statuspyramid,
             "Dorvan Ready", w.sensorindicator, "connected"},
            {"dataPaused", [&] { w.setDataLink(linkstatus::busy, "Data Paused"); }, w.statusdata, "Data Paused",
             w.dataindicator, "busy"},
            {"steps", [&] { w.setDataLink(linkstatus::ready, "Usable Steps = 2"); }, w.statusdata,
             "Usable Steps = 2", w.dataindicator, "connected"},
            {"droppedFrame", [&] { w.dataLampWarning(); }, w.statusdata, "Usable Steps = 2", w.dataindicator, "busy"},
            {"sixSteps",
             [&] {
                 // RTUpdate reads the live step count and rewrites the data line from it.
                 p.live.StanceComplete = 6;
                 w.RTUpdate();
             },
             w.statusdata, "Usable Steps = 6", w.dataindicator, "busy"},
            {"dataStopped", [&] { w.setDataLink(linkstatus::off, "Data Stopped"); }, w.statusdata, "Data Stopped",
             w.dataindicator, "off"},
            {"file", [&] { w.setFileLabel("Walk 1.KVB"); }, w.filefld, "Walk 1.KVB", nullptr, {}},
        };
        // A null lamp, as in the file case, skips the lamp check.
        for (const Case& c : cases) {
            c.act();
            QCOMPARE(accessibleName(c.line), c.heard);
            if (c.lamp)
                QCOMPARE(accessibleDescription(c.lamp), c.lampWords);
        }
        // The descriptions still give each line's caption after the names have followed the shown
        // texts.
        QCOMPARE(accessibleDescription(w.statusdata), QString("Gait Data"));
        QCOMPARE(accessibleDescription(w.filefld), QString("File"));

        // The link icon and the battery gauge say what they show.
        p.battery = 0.57;
        w.setMasterLink(linkstatus::ready, "Kavren Connected");
        // repaintBattery is called after each change to the fixture's reading so the gauge picks
        // up the new value.
        w.repaintBattery();
        QCOMPARE(accessibleDescription(w.BTINDICATOR), QString("connected"));
        QCOMPARE(accessibleDescription(w.batteryimg), QString("57%"));
        QCOMPARE(accessibleName(w.batteryimg), QString("Battery Condition"));
        p.battery = 1;
        w.repaintBattery();
        QCOMPARE(accessibleDescription(w.batteryimg), QString("full"));
        p.battery = 0;
        w.setMasterLink(linkstatus::off, "Power Off");
        QCOMPARE(accessibleDescription(w.BTINDICATOR), QString("off"));
        QCOMPARE(accessibleDescription(w.batteryimg), QString("no reading"));
        QCOMPARE(accessibleDescription(w.masterindicator), QString("off"));
    }

    void theDataLineAndLampArePaintedOnlyWhenTheyChange()
    {
        PanelFixture p;
        cControlWin& w = *p.panel;
        // Stopping the fixture's flasher keeps its timer from adding paints to the count.
        p.flasher.stop();
        w.show();
        // Paints are only delivered to an exposed window, so the test waits until the window is
        // shown on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setDataLink(linkstatus::ready, "Recording to disk");
        // Pending paints from the first state are flushed here so they are not counted.
        QCoreApplication::processEvents();
        PaintCounter paints;
        paints.watch(w.statusdata);
        paints.watch(w.dataindicator);

        // Every good frame while recording sets the same state and text.
        for (int i = 0; i < 10; ++i)
            w.setDataLink(linkstatus::ready, "Recording to disk");
        QCoreApplication::processEvents();
        // Ten repeats of the same state and text cause no paint of the line or the lamp.
        QCOMPARE(paints[w.statusdata], 0);
        QCOMPARE(paints[w.dataindicator], 0);

        // A dropped frame turns the lamp yellow; the next good frame turns it green again.
        w.dataLampWarning();
        // The count rises before any event processing, so the warning repaints the lamp at once.
        // The following good frame repaints it a second time.
        QCOMPARE(paints[w.dataindicator], 1);
        w.setDataLink(linkstatus::ready, "Recording to disk");
        QCOMPARE(paints[w.dataindicator], 2);
        QCOMPARE(centre(w.dataindicator), QRgb(0x00FF00));
        QCOMPARE(paints[w.statusdata], 0);

        // A new text is painted at once.
        w.setDataLink(linkstatus::busy, "Recording Stopped");
        // At least one paint is required because the label may paint more than once for a single
        // change.
        QVERIFY(paints[w.statusdata] >= 1);
        QCOMPARE(w.statusdata->text(), QString("Recording Stopped"));
    }

    // A data line longer than its place ("Looking For Steps... (Not
    // Zeroed)") is set smaller rather than cut at the panel's edge, by either
    // road that writes it; a short one keeps the panel's own size.
    void aLongDataLineIsSetSmallerRatherThanCut()
    {
        PanelFixture p;
        cControlWin& w = *p.panel;
        p.flasher.stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setDataLink(linkstatus::ready, "Data Stopped");
        // The panel's own font is kept so the test can check that a short line brings it back
        // exactly.
        const QFont own = w.statusdata->font();
        // The text's pixel width is measured in the label's current font against its contents
        // rectangle, the space inside its frame and margins.
        const auto fits = [&] {
            return QFontMetrics(w.statusdata->font()).horizontalAdvance(w.statusdata->text()) <=
                   w.statusdata->contentsRect().width();
        };
        QVERIFY(fits());
        // Each long line is written first by showDataStatus and then again through setDataLink, so
        // both routes are checked.
        for (const char* line : {"Looking For Steps... (Not Zeroed)", "Usable Steps = 6 (Not Zeroed)"}) {
            w.showDataStatus(line);
            QCOMPARE(w.statusdata->text(), QString(line));
            QVERIFY2(fits(), line);
            const QFont set = w.statusdata->font();
            // The smaller font has a floor: at least 9 pixels when it is sized in pixels,
            // otherwise at least 7 points. pixelSize() is -1 for a font sized in points.
            QVERIFY(set.pixelSize() > 0 ? set.pixelSize() >= 9 : set.pointSizeF() >= 7);
            w.setDataLink(linkstatus::ready, "Data Stopped");
            // A short line must restore the original font exactly, not a shrunken copy of it.
            QCOMPARE(w.statusdata->font(), own);
            w.setDataLink(linkstatus::ready, line);
            QVERIFY2(fits(), line);
        }
        // A screenshot is saved only when the environment variable names a folder.
        if (const QString folder = qEnvironmentVariable("KAVREN_SHOTS"); !folder.isEmpty())
            w.grab().save(folder + "/panel-long-data-line.png");
    }

    void theRecordingButtonsRunTheRecordingControl()
    {
        PanelFixture p;
        cControlWin& w = *p.panel;
        w.show();
        w.setSensorLink(linkstatus::ready, "Dorvan Ready");
        // Recording starts from idle mode.
        p.f.datamode = Globals::DAQmode::idle;
        QTest::mouseClick(w.recbtn, Qt::LeftButton);
        // The Record click sends startData and then sets mode 2. It opens one live view, presses
        // Stream and releases Stop.
        QCOMPARE(p.acquisition.log, (std::vector<std::string>{"startData", "mode 2"}));
        QCOMPARE(p.liveViews, 1);
        QVERIFY(w.playbtn->isChecked());
        QVERIFY(!w.pausebtn->isChecked());
        QCOMPARE(w.statusdata->text(), QString("Data Starting"));

        // The log is cleared so the next comparison sees only what Stop does.
        p.acquisition.log.clear();
        QTest::mouseClick(w.pausebtn, Qt::LeftButton);
        QCOMPARE(p.acquisition.log, (std::vector<std::string>{"stopData"}));
        QVERIFY(w.pausebtn->isChecked());
        QVERIFY(!w.playbtn->isChecked());
        QCOMPARE(w.statusdata->text(), QString("Data Paused"));

        // Four steps enable Process; six complete the trial.
        p.live.StanceComplete = 4;
        // A count of 4 enables Process. A count of 6 writes the step count and moves the data mode
        // to complete.
        w.RTUpdate();
        QVERIFY(w.processbtn->isEnabled());
        p.live.StanceComplete = 6;
        w.RTUpdate();
        QCOMPARE(w.statusdata->text(), QString("Usable Steps = 6"));
        QCOMPARE(p.f.datamode, Globals::DAQmode::complete);

        // The laser button hands over to the laser, which sets its face.
        QTest::mouseClick(w.laserbtn, Qt::LeftButton);
        // The click counts one laser toggle, but the face stays released until laserButton reports
        // the laser on.
        QCOMPARE(p.laserToggles, 1);
        QVERIFY(!w.laserbtn->isChecked());
        w.laserButton(true);
        QVERIFY(w.laserbtn->isChecked());

        // Connect calls the fixture's connect hook once.
        QTest::mouseClick(w.connectbtn, Qt::LeftButton);
        QCOMPARE(p.connects, 1);
    }

    // Stream, Stop and the laser are toggle buttons: a click, the space bar
    // and a screen reader's "Toggle" action each run the button's command,
    // and the faces then show what the panel did, never only the flipped tick.
    void everyWayOfTogglingStreamStopAndLaserActs_data()
    {
        // way selects the route: 0 is a mouse click, 1 is the space bar on the focused button, and
        // 2 is the accessibility toggle action.
        QTest::addColumn<int>("way");
        QTest::newRow("click") << 0;
        QTest::newRow("space bar") << 1;
        QTest::newRow("accessible toggle") << 2;
    }
    void everyWayOfTogglingStreamStopAndLaserActs()
    {
        QFETCH(int, way);
        PanelFixture p;
        cControlWin& w = *p.panel;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setSensorLink(linkstatus::ready, "Dorvan Ready");
        // A failing QVERIFY inside this lambda returns only from the lambda, but the failure is
        // still recorded for the test.
        const auto toggle = [way](QToolButton* b) {
            switch (way) {
            case 0: QTest::mouseClick(b, Qt::LeftButton); break;
            case 1:
                b->setFocus();
                QTest::keyClick(b, Qt::Key_Space);
                break;
            default: {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
                QVERIFY(a && a->actionInterface());
                QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
                a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                break;
            }
            }
            // Events are processed so any queued effects of the toggle land before the checks run.
            QCoreApplication::processEvents();
        };
        using Log = std::vector<std::string>;

        toggle(w.playbtn);
        QCOMPARE(p.acquisition.log, Log{"startData"});
        QCOMPARE(p.liveViews, 1);
        QVERIFY(w.playbtn->isChecked() && !w.pausebtn->isChecked());
        // Stream again while streaming: nothing more starts, the face stays down.
        toggle(w.playbtn);
        QCOMPARE(p.acquisition.log, Log{"startData"});
        QVERIFY(w.playbtn->isChecked() && !w.pausebtn->isChecked());

        toggle(w.pausebtn);
        QCOMPARE(p.acquisition.log, (Log{"startData", "stopData"}));
        QVERIFY(w.pausebtn->isChecked() && !w.playbtn->isChecked());
        QCOMPARE(w.statusdata->text(), QString("Data Paused"));
        // Stop while stopped leaves streaming off and keeps Stop pressed.
        toggle(w.pausebtn);
        QVERIFY(!p.acquisition.streaming);
        QVERIFY(w.pausebtn->isChecked() && !w.playbtn->isChecked());

        // The laser's face waits for the laser's answer.
        toggle(w.laserbtn);
        QCOMPARE(p.laserToggles, 1);
        QVERIFY(!w.laserbtn->isChecked());
        w.laserButton(true);
        QVERIFY(w.laserbtn->isChecked());
        // Setting the face through laserButton does not count as a toggle.
        QCOMPARE(p.laserToggles, 1);
        // A second toggle is counted, but the face stays pressed until the laser answers.
        toggle(w.laserbtn);
        QCOMPARE(p.laserToggles, 2);
        QVERIFY(w.laserbtn->isChecked());
    }

    void theSetupButtonOpensTheSetupWhoseSaveLightsTheLamp()
    {
        PanelFixture p;
        cControlWin& w = *p.panel;
        w.show();
        // The Setup click opens the setup once. The lamp stays red with "Prosthesis Definition"
        // until prosthesisDefined() is called.
        QTest::mouseClick(w.setupbtn, Qt::LeftButton);
        QCOMPARE(p.setups, 1);
        QCOMPARE(centre(w.setupindicator), QRgb(0xFF0000));
        QCOMPARE(w.StatusSetup->text(), QString("Prosthesis Definition"));
        w.prosthesisDefined();
        QCOMPARE(centre(w.setupindicator), QRgb(0x00FF00));
        QCOMPARE(w.StatusSetup->text(), QString("Prosthesis Defined"));

        // A level chosen offers the green zone again, as the panel last stored it.
        w.showgreenbox->setChecked(false);
        w.showgreenbox->setEnabled(false);
        // The stored flag is cleared directly so the test can see levelChosen() set it again.
        w.greenzoneenabled_ = false;
        w.levelChosen();
        QVERIFY(w.greenzoneenabled());
        QVERIFY(w.showgreenbox->isEnabled());
        // levelChosen() enables the green-zone box again but leaves its tick as it was.
        QVERIFY(!w.showgreenbox->isChecked());
    }

    void thePointingFingerShowsOverEnabledControlsOnly()
    {
        PanelFixture p;
        cControlWin& w = *p.panel;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The shared cursor is reset so each check starts from the arrow.
        AppCursor::set(AppCursor::Kind::standard);
        // One enter event is reused for every widget; its point only has to lie inside each one.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QEvent leave(QEvent::Leave);
        // Record is disabled because no sensor link is set, so entering it leaves the arrow.
        QCoreApplication::sendEvent(w.recbtn, &enter);
        QCOMPARE(AppCursor::current(), AppCursor::Kind::standard);
        // Connect is enabled, so entering it shows the pointing finger.
        QCoreApplication::sendEvent(w.connectbtn, &enter);
        QCOMPARE(AppCursor::current(), AppCursor::Kind::pointingFinger);
        // Entering the tab panel changes nothing; leaving it restores the arrow.
        QCoreApplication::sendEvent(w.controltabs, &enter);
        QCOMPARE(AppCursor::current(), AppCursor::Kind::pointingFinger);
        QCoreApplication::sendEvent(w.controltabs, &leave);
        QCOMPARE(AppCursor::current(), AppCursor::Kind::standard);
        // Leaving a disabled control keeps the arrow.
        QCoreApplication::sendEvent(w.recbtn, &leave);
        QCOMPARE(AppCursor::current(), AppCursor::Kind::standard);
    }

    void theTrialPageServesTheTrialWindows()
    {
        PanelFixture p;
        cControlWin& w = *p.panel;
        // The panel is used through its TrialPanel interface, the view the trial windows hold.
        TrialPanel& t = w;
        // magnify() reads the magnify box, which starts ticked.
        QVERIFY(t.magnify());
        w.magnifybox->setChecked(false);
        QVERIFY(!t.magnify());
        w.showgreenbox->setChecked(false);
        QVERIFY(!t.showgreen());
        w.correctoffsetsbox->setChecked(false);
        QVERIFY(!t.correctOffsets());
        // The green-zone flag is separate from the green-zone box, so clearing the box leaves it
        // true.
        QVERIFY(t.greenzoneenabled());
        t.EnableAnalysis(true);
        QVERIFY(w.analysisenabled);
        QVERIFY(w.analyzebtn->isEnabled());
        t.setSaveAsEnabled(true);
        t.setPrintEnabled(true);
        QVERIFY(w.Saveasbtn->isEnabled() && w.Printbtn->isEnabled());
        t.setFileLabel("File: walk");
        QCOMPARE(w.filefld->text(), QString("File: walk"));
        t.setNotes("a note");
        QCOMPARE(w.notefld->toPlainText(), QString("a note"));
        // Tab 1 is the tab panel's second page.
        t.setControlTab(1);
        QCOMPARE(w.controltabs->value(), 1);
        // isOpen() follows whether the window is shown.
        QVERIFY(!t.isOpen());
        w.show();
        QVERIFY(t.isOpen());
    }

    // close() returns false because the close is refused. The fixture counts one quit and the
    // window stays visible.
    void aCloseRequestStandsForQuit()
    {
        PanelFixture p;
        p.panel->show();
        QVERIFY(!p.panel->close());
        QCOMPARE(p.quits, 1);
        QVERIFY(p.panel->isVisible());
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ControlPanelTest)
#include "ControlPanelTest.moc"
