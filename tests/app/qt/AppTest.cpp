// The whole application in this process, offscreen, without a device: the
// order of start-up, the launch with its preferences, the menus it enables
// and handles, the connection's dialog, the data mode, alerts, tiling, the
// records product's command line and the shut-down.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

#include "AppFixture.h"
#include "control/qt/cControlWin.h"
#include "control/qt/cFlasher.h"
#include "link/cMaster.h"
#include "protocol/DeviceLink.h"
#include "protocol/SensorNotes.h"
#include "link/cSensor.h"
#include "record/cData.h"
#include "shell/GlobalsEnums.h"
#include "shell/WindowMenu.h"
#include "shell/cPrefs.h"
#include "shell/qt/AppCursor.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/Paths.h"
#include "shell/qt/QtHost.h"
#include "shell/qt/Splash.h"
#include "shell/qt/WindowFrame.h"
#include "shell/qt/WindowTracker.h"

using Globals::DAQmode;

namespace {
// Runs `seen` whenever `watched` gets an event of `type`, as it gets it.
class EventSpy : public QObject {
public:
    // Installs the filter at once, so every matching event sent after construction reaches `seen`;
    // the callback must stay callable for as long as the spy lives.
    EventSpy(QObject* watched, QEvent::Type type, std::function<void()> seen)
        : watched_(watched), type_(type), seen_(std::move(seen))
    {
        watched_->installEventFilter(this);
    }
    // watched_ is a QPointer, so if the watched object was destroyed first it reads null and no
    // filter is removed from a dead object.
    ~EventSpy() override
    {
        if (watched_)
            watched_->removeEventFilter(this);
    }
    // Returning false lets every event go on to the watched object, so the callback runs just
    // before the object handles it and sees the state of that moment.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == watched_ && e->type() == type_)
            seen_();
        return false;
    }

private:
    QPointer<QObject> watched_;
    QEvent::Type type_;
    std::function<void()> seen_;
};
} // namespace

// Each test builds its own AppFixture and so its own App; the temporary configuration folder set
// up in init keeps one test's preferences from reaching the next.
class AppTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;
    // Where the tests expect the application to write its preferences: under the folder that init
    // points XDG_CONFIG_HOME at.
    QString prefsFile() const { return config_->path() + "/Kavren/Kavren Prefs"; }

private slots:
    // QtTest calls init before every test function; replacing config_ destroys the previous
    // QTemporaryDir, which removes its folder and everything written in it.
    void init()
    {
        // Each test starts on a fresh account.
        config_ = std::make_unique<QTemporaryDir>();
        // Set before any App is built, so the preferences paths resolved during the launch fall
        // under the temporary folder.
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    }

    void theSharedObjectsExistBeforeTheLaunchShowsThePanel()
    {
        AppFixture f;
        App& app = *f.app;
        // Event_Open is what creates the shared objects: before it, both the master and the panel
        // are null.
        QVERIFY(!app.master() && !app.ControlWin());
        app.Event_Open();
        QVERIFY(app.master() && app.prefs() && app.sensor() && app.LiveData() && app.link() && app.flasher());
        QVERIFY(app.ControlWin());
        // The panel exists after Event_Open but stays hidden until a document event shows it.
        QVERIFY(!app.ControlWin()->isVisible());
        // The panel's construction set the live graphs' starting scales.
        QCOMPARE(app.LiveData()->MAXLRmax, 4.0);
        QCOMPARE(app.prefs()->pSampleRate, Globals::rate::r100Hz);

        // Event_NewDocument is expected to show the panel and write the preferences file,
        // reporting that exactly once, with the data mode left idle.
        app.Event_NewDocument();
        QVERIFY(app.ControlWin()->isVisible());
        QCOMPARE(f.watcher.boxes, QStringList{"Preferences updated."});
        QVERIFY(QFile::exists(prefsFile()));
        QCOMPARE(app.datamode, DAQmode::idle);
    }

    void anUnreadablePreferencesFileIsKeptAndTheLaunchGoesOn()
    {
        // A folder where the preferences file belongs: the path exists but cannot be read as a
        // file.
        QVERIFY(QDir().mkpath(config_->path() + "/Kavren/Kavren Prefs"));
        AppFixture f;
        f.app->Event_Open();
        QVERIFY(f.app->startApp(false));
        // The folder is expected to be moved aside under a ".unreadable" suffix, not deleted, and
        // a fresh file made in its place.
        QVERIFY(QFileInfo(config_->path() + "/Kavren/Kavren Prefs.unreadable").isDir());
        QVERIFY(QFileInfo(prefsFile()).isFile());
        // At least three messages are expected; only the first, saying no preferences were found,
        // is checked.
        QVERIFY(f.watcher.boxes.size() >= 3);
        QCOMPARE(f.watcher.boxes.front(), QString("Unable to find program preferences. I will try to create  a new file."));
        QVERIFY(f.app->ControlWin()->isVisible());
        // quits counts calls of the fixture's quit hook; zero means the launch went on.
        QCOMPARE(f.quits, 0);
    }

    void aLaunchWhosePreferencesCannotBeWrittenQuitsWithoutThePanel()
    {
        // The configuration folder is a file: nothing can be made in it.
        QFile plain(config_->path() + "/plain");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // Overrides init's setting for this test only; init sets it again before the next test.
        qputenv("XDG_CONFIG_HOME", (config_->path() + "/plain").toLocal8Bit());
        AppFixture f;
        f.app->Event_Open();
        // startApp returns false when the preferences can't be saved, after calling quit exactly
        // once and without showing the panel.
        QVERIFY(!f.app->startApp(false));
        QCOMPARE(f.quits, 1);
        QVERIFY(!f.app->ControlWin()->isVisible());
        QCOMPARE(f.watcher.boxes.last(), QString("Unable to save preferences file,  this program will close."));
    }

    void withThePortClosedOnlyConnectAndWhatIsBuiltAreEnabled()
    {
        AppFixture f;
        f.app->Event_Open();
        f.app->startApp(false);
        KavrenMenus& m = f.app->menus();
        // Activating the panel makes it the front window, so the items tied to a front trial
        // window stay off.
        f.app->ControlWin()->activateWindow();
        // refresh recomputes each item's enabled state from the current port and front window;
        // without it the checks would see whatever the last refresh left.
        m.refresh();
        for (const char* on : {"KavrenConnect", "FileQuit", "HelpAboutKavren", "helpwebsite", "EmailHelp",
                               "FileOpenRecord", "fileimport", "KavrenSupportWinMenu", "PrefMenu",
                               "FileStrBatchAnalysis", "FilePageSetup", "prosthesisMenu"})
            QVERIFY2(m.item(on)->isEnabled(), on);
        for (const char* off : {"KavrenReset", "NewTrial", "fileRetrieveData", "ControlZeroValues", "ControlToggleLaser",
                                "KavrenShutDown", "FileContinuousData", "ControlAnalyzeGait", "WindowTileWindows",
                                // A trial window's: none is in front.
                                "FilePrint", "FileSavetoQUIL"})
            QVERIFY2(!m.item(off)->isEnabled(), off);
        QVERIFY(f.app->ControlWin()->connectbtn->isEnabled());
        // The Window menu says that no document window is open.
        QCOMPARE(m.menu("WindowsMenu")->actions().last()->text(), QString("No Windows Open"));

        QVERIFY(m.run(KavrenMenu::Command::helpwebsite));
        QVERIFY(m.run(KavrenMenu::Command::EmailHelp));
        // The fixture records opened links in f.urls instead of opening them, so both help items
        // can be checked, in order.
        QCOMPARE(f.urls, (QStringList{"https://kavren.example/", "mailto:support@kavren.example"}));
    }

    void aboutOpensAnotherWindowEachTime()
    {
        AppFixture f;
        f.app->Event_Open();
        f.app->startApp(false);
        // Counted first, so the check at the end only requires that the About windows replaced no
        // existing top-level window.
        const auto before = QApplication::topLevelWidgets().size();
        QVERIFY(f.app->menus().run(KavrenMenu::Command::HelpAboutKavren));
        QVERIFY(f.app->menus().run(KavrenMenu::Command::HelpAboutKavren));
        int splashes = 0;
        // Each run is expected to open a new visible Splash rather than raise the first; the loop
        // counts them and closes them so none stays open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Splash*>(w) && w->isVisible()) {
                ++splashes;
                w->close();
            }
        QCOMPARE(splashes, 2);
        QVERIFY(QApplication::topLevelWidgets().size() >= before);
    }

    void cancellingTheConnectDialogLeavesThePortAndThePreferencesAlone()
    {
        AppFixture f;
        f.app->Event_Open();
        f.app->startApp(false);
        // Cleared so only what the Connect command itself says and does is checked.
        f.watcher.boxes.clear();
        f.watcher.order.clear();
        // A snapshot of the preferences file's bytes, compared at the end to prove that cancelling
        // wrote nothing.
        const QByteArray before = [&] {
            QFile p(prefsFile());
            p.open(QIODevice::ReadOnly);
            return p.readAll();
        }();
        // The watcher answers the connect dialog on the test's behalf: false cancels it.
        f.watcher.confirmConnect = false;
        QVERIFY(!f.app->menus().run(KavrenMenu::Command::KavrenConnect));
        // No port was saved yet: a word first, then the dialog.
        QCOMPARE(f.watcher.order, (QStringList{"box", "connect"}));
        QVERIFY(f.watcher.boxes.front().startsWith("There is not a previously saved Bluetooth connection"));
        cControlWin& panel = *f.app->ControlWin();
        // After a cancel, the master lamp stays off and the status reads Disconnected, with
        // connectlockout and dialogresult both false.
        QCOMPARE(panel.getMasterLink(), Globals::linkstatus::off);
        QCOMPARE(panel.StatusMaster->text(), QString("Disconnected"));
        QVERIFY(!f.app->connectlockout);
        QVERIFY(!panel.dialogresult);
        QFile p(prefsFile());
        QVERIFY(p.open(QIODevice::ReadOnly));
        QCOMPARE(p.readAll(), before);
    }

    void aSavedPortThatIsGoneShowsOnTheMasterLampAndFreesConnect()
    {
        AppFixture f;
        f.app->Event_Open();
        f.app->startApp(false);
        // A device path that does not exist, so opening the port after confirming fails.
        f.app->prefs()->pPortname = "/dev/kavren-no-such-port";
        f.watcher.confirmConnect = true;
        f.watcher.boxes.clear();
        f.watcher.order.clear();
        // Calls the Connect button's action directly rather than going through the menu.
        f.app->ControlWin()->connectbtn_Action();
        // A saved port: no word first; confirming saves the preferences.
        QCOMPARE(f.watcher.order, (QStringList{"connect", "box"}));
        QCOMPARE(f.watcher.boxes, QStringList{"Preferences updated."});
        cControlWin& panel = *f.app->ControlWin();
        // The failed open shows as the error state on the master lamp; Connect is enabled again,
        // the lockout is released and no busy cursor is left.
        QCOMPARE(panel.getMasterLink(), Globals::linkstatus::error);
        QVERIFY(panel.connectbtn->isEnabled());
        QVERIFY(!f.app->connectlockout);
        QVERIFY(panel.dialogresult);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(f.app->datamode, DAQmode::idle);
    }

    void theDataModeSetsThePanelsButtons()
    {
        AppFixture f;
        f.app->Event_Open();
        cControlWin& p = *f.app->ControlWin();
        // With the sensor unit ready the data mode decides.
        f.app->link()->lamps.setSensorLink(Globals::linkstatus::ready, "Dorvan Ready");
        f.app->setdatamode(DAQmode::collecting);
        QVERIFY(p.playbtn->isEnabled() && p.recbtn->isEnabled());
        // Enabled by hand so the test can see spooling turn it off and collecting leave it off.
        p.EnableProcess(true);
        f.app->setdatamode(DAQmode::spooling);
        QVERIFY(!p.playbtn->isEnabled() && !p.recbtn->isEnabled() && !p.processbtn->isEnabled());
        f.app->setdatamode(DAQmode::collecting);
        QVERIFY(p.playbtn->isEnabled() && p.recbtn->isEnabled());
        QVERIFY(!p.processbtn->isEnabled());
        // A mode given only by its number: setdatamode is expected to store it as given and leave
        // Play enabled.
        f.app->setdatamode(static_cast<DAQmode>(3));
        QCOMPARE(f.app->datamode, static_cast<DAQmode>(3));
        QVERIFY(p.playbtn->isEnabled());
    }

    void anAlertPausesThePanelAndEndsCollectionButAPopUpDoesNot()
    {
        AppFixture f;
        f.app->Event_Open();
        cControlWin& p = *f.app->ControlWin();
        // Play is pressed while spooling, the state an alert has to interrupt.
        p.UIPlay();
        f.app->setdatamode(DAQmode::spooling);
        // A pop-up is only a message: Play stays checked and spooling is kept.
        f.app->host().popupmessage(1, "Batteries low.");
        QVERIFY(p.playbtn->isChecked());
        QCOMPARE(f.app->datamode, DAQmode::spooling);
        // An alert is expected to press Pause, release Play and drop the data mode back to
        // collecting.
        f.app->host().alert(1, "Unable to read sensor memory.");
        QVERIFY(p.pausebtn->isChecked());
        QVERIFY(!p.playbtn->isChecked());
        QCOMPARE(f.app->datamode, DAQmode::collecting);
        // Alert windows are top-level and outlive the fixture, so they are closed here.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("alertWin"))
                w->close();
    }

    // Play and Record start the stream: while nothing is connected no data
    // mode enables them, neither the one an alert sets nor that of a batch
    // that has finished.
    void withoutASensorUnitNoDataModeEnablesPlayAndRecord()
    {
        AppFixture f;
        f.app->Event_Open();
        cControlWin& p = *f.app->ControlWin();
        // Before any link exists, both buttons start disabled.
        QVERIFY(!p.playbtn->isEnabled() && !p.recbtn->isEnabled());
        // This alert sets the collecting mode the comment above refers to; with no sensor unit,
        // that mode enables nothing.
        f.app->host().alert(4, "Batch processing is complete.");
        QCOMPARE(f.app->datamode, DAQmode::collecting);
        QVERIFY(!p.playbtn->isEnabled());
        QVERIFY(!p.recbtn->isEnabled());
        // First complete, then collecting: the end of a batch followed by the mode Play would
        // otherwise need.
        for (DAQmode mode : {DAQmode::complete, DAQmode::collecting})
            f.app->setdatamode(mode);
        QVERIFY(!p.playbtn->isEnabled() && !p.recbtn->isEnabled());
        // A sensor unit that was ready and is lost takes them away again.
        f.app->link()->lamps.setSensorLink(Globals::linkstatus::ready, "Dorvan Ready");
        // Marking the link ready enables both buttons at once, without a new data mode.
        QVERIFY(p.playbtn->isEnabled() && p.recbtn->isEnabled());
        // The link is marked in error first, so the alert that follows finds no ready unit and
        // leaves both buttons off.
        f.app->link()->lamps.setSensorLink(Globals::linkstatus::error, "Vizudad Not Ready");
        f.app->host().alert(1, "Unable to read sensor memory.");
        QVERIFY(!p.playbtn->isEnabled() && !p.recbtn->isEnabled());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("alertWin"))
                w->close();
    }

    void tilingPlacesTheVisibleDocumentWindows()
    {
        AppFixture f;
        f.app->Event_Open();
        f.app->startApp(false);
        // Each window is brought to the front as it is made, so A, made last, ends in front and C
        // at the back.
        std::vector<std::unique_ptr<QMainWindow>> docs;
        for (const char* title : {"C", "B", "A"}) {
            auto w = std::make_unique<QMainWindow>();
            w->setWindowTitle(title);
            WindowTracker::markDocument(w.get(), Globals::WindowKind::trialWindow);
            w->show();
            f.app->tracker().toFront(w.get());
            docs.push_back(std::move(w));
        }
        // Marked as a document but never shown: tiling must skip it, and its geometry is checked
        // unchanged at the end.
        QMainWindow hidden;
        WindowTracker::markDocument(&hidden, Globals::WindowKind::trialWindow);
        hidden.setGeometry(5, 5, 300, 200);
        f.app->menus().refresh();
        // With visible document windows open, the tile item turns on after a refresh.
        QVERIFY(f.app->menus().item("WindowTileWindows")->isEnabled());
        QVERIFY(f.app->menus().run(KavrenMenu::Command::WindowTileWindows));
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        // The screen's usable area, converted to the Globals::Rect that the tiling helpers take.
        const Globals::Rect available{a.left(), a.top(), a.width(), a.height()};
        // The tiles' frames start beside the panel's frame, not at the 192
        // pixels that would slide them under it.
        const QRect panel = f.app->ControlWin()->frameGeometry();
        // The room to the left of where tiles may begin, computed from the panel's right edge; the
        // check that follows proves tiles start to the right of the panel.
        const int leftFree = Globals::tileLeftFree(available, panel.right());
        QVERIFY(a.left() + leftFree > panel.right());
        // Window 1 is the front one: "A".
        const QMainWindow* byOrder[3] = {docs[2].get(), docs[1].get(), docs[0].get()};
        // The expected frames come from the same tileFrames helper, fed each window's
        // readableFrame size, so the test checks that the menu command applies that layout rather
        // than fixed pixel values.
        std::vector<Globals::Size> readable;
        for (const QMainWindow* w : byOrder)
            readable.push_back(readableFrame(*w));
        const auto frames = Globals::tileFrames(readable, available, leftFree);
        for (int k = 0; k < 3; ++k) {
            const QRect f = byOrder[k]->frameGeometry();
            QCOMPARE(Globals::Rect(f.left(), f.top(), f.width(), f.height()), frames[k]);
            // Every tile must lie inside the usable screen area.
            QVERIFY(a.contains(f));
        }
        QVERIFY(!byOrder[0]->frameGeometry().intersects(panel));
        QCOMPARE(hidden.geometry(), QRect(5, 5, 300, 200));
    }

    void theRecordsProductsCommandLineIsTakenOnlyWithTheExportOn()
    {
        AppFixture f;
        App& app = *f.app;
        app.Event_Open();
        // Fields are split at '/': 1234 is the prescription ID, AB12 the client ID, TF
        // transfemoral and R right; weight 154 lb is stored as 154 / 2.2 = 70; U is pyramid
        // orientation up; height 12 in is stored as 12 × 2.54 = 30.48.
        const auto args = QStringList{"/usr/bin/kavren", "1234/AB12/TF/R/154/U/12"};
        // This first App has the export off, so the line is ignored and the prescription ID stays
        // 0.
        app.Event_OpenDocument("1234/AB12/TF/R/154/U/12");
        QCOMPARE(app.LiveData()->prescriptionID, int64_t(0));

        AppFixture g;
        // The fixture's app is replaced by one whose arguments return the line and whose quit does
        // nothing, so taking the command line cannot end the test process.
        g.app = std::make_unique<App>([&] {
            App::Options opt;
            opt.quit = [] {};
            opt.arguments = [args] { return args; };
            return opt;
        }());
        g.app->Event_Open();
        // The export is on in its settings file, which every launch reads.
        QFile settings(Paths::preferences() + "/Kavren QUIL Prefs");
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("QUILEnabled#1\nQUILPATH#/tmp\n");
        settings.close();
        g.app->Event_OpenDocument("1234/AB12/TF/R/154/U/12");
        QVERIFY(g.app->quil.QUILEnabled);
        cData& live = *g.app->LiveData();
        QCOMPARE(live.prescriptionID, int64_t(1234));
        QCOMPARE(live.id, std::string("AB12"));
        QCOMPARE(live.amplevel, Globals::amputationlevel::transfemoral);
        QCOMPARE(live.ampside, Globals::amputationside::right);
        QCOMPARE(live.bodywt, 70.0);
        QCOMPARE(live.Porientation, Globals::pyramidorientation::up);
        QCOMPARE(live.sensorHt, 30.48);
        // A command line that was taken leaves QUILSetupStr empty.
        QCOMPARE(g.app->QUILSetupStr, std::string());
        // Removed so the export is not left on in this test's configuration folder.
        settings.remove();
    }

    // The launch line's body weight (field 5) and sensor height (field 7)
    // are read as the desktop writes numbers: its decimal mark or a point,
    // nothing after the number, and taken only where the prosthesis set-up
    // would take them. Anything else is named in the launch's message, as
    // the set-up names it, and the record's default stands in its place,
    // said: "15,5" on a C desktop was taken as 15 and "160,8" on a German one
    // as 160, and -154, 0 or 99999 were kept, a weight or height too small
    // later replaced by the default without a word.
    void theLaunchLinesNumbersFollowTheDesktopsDecimalMark_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("bodywt");
        QTest::addColumn<double>("sensorHt");
        QTest::addColumn<QString>("refused"); // the message's lines naming it; empty: none said
        // The C locale uses a point as its decimal mark and the German locale a comma.
        const QLocale c = QLocale::c(), german(QLocale::German, QLocale::Germany);
        const QString weightTaken = "\nKavren takes the body weight as 88 lb until the client's is entered in the "
                                    "prosthesis set-up.";
        const QString heightTaken = "\nKavren takes the sensor height as 11.8 in until the client's is entered in "
                                    "the prosthesis set-up.";
        const QString weightRange = "Body Weight must be a number from 22 lb to 999 lb.";
        const QString heightRange = "Floor to Vizudad Height must be a number from 0.1 in to 78.7 in.";
        // 15.5 in is stored as 15.5 × 2.54 = 39.37, and weight 154 as 70.
        QTest::newRow("C, 15.5") << c << "7/LOC-2/TT/L/154/D/15.5" << 70.0 << 15.5 * 2.54 << "";
        // On a C desktop a comma makes the height not a number, so the default of 30 is kept,
        // reported as 11.8 in (30 / 2.54 ≈ 11.81).
        QTest::newRow("C, 15,5") << c << "7/LOC-2/TT/L/154/D/15,5" << 70.0 << 30.0
                                 << "- field 7, the sensor height in inches \"15,5\": not a number." + heightTaken;
        // Both numbers use the German comma: 160.8 / 2.2 ≈ 73.09 and 16.8 × 2.54 = 42.672.
        QTest::newRow("German, 160,8 and 16,8")
            << german << "7/LOC-2/TT/L/160,8/D/16,8" << 160.8 / 2.2 << 16.8 * 2.54 << "";
        // A point is still accepted on a German desktop.
        QTest::newRow("German, 16.8") << german << "7/LOC-2/TT/L/154/D/16.8" << 70.0 << 16.8 * 2.54 << "";
        // Trailing text makes the weight not a number; the default of 40 is reported as 88 lb (40
        // × 2.2).
        QTest::newRow("German, 154x") << german << "7/LOC-2/TT/L/154x/D/16,8" << 40.0 << 16.8 * 2.54
                                      << "- field 5, the body weight in pounds \"154x\": not a number." + weightTaken;
        // A negative weight parses but is out of range, so the default is used.
        QTest::newRow("C, -154") << c << "7/LOC-2/TT/L/-154/D/15.5" << 40.0 << 15.5 * 2.54
                                 << "- field 5, the body weight in pounds \"-154\": " + weightRange + weightTaken;
        QTest::newRow("C, height 0") << c << "7/LOC-2/TT/L/154/D/0" << 70.0 << 30.0
                                     << "- field 7, the sensor height in inches \"0\": " + heightRange + heightTaken;
        // When both fields are refused, the message lists each of them and ends with one line
        // naming both defaults.
        QTest::newRow("C, 99999 and 99999")
            << c << "7/LOC-2/TT/L/99999/D/99999" << 40.0 << 30.0
            << "- field 5, the body weight in pounds \"99999\": " + weightRange +
                   "\n- field 7, the sensor height in inches \"99999\": " + heightRange +
                   "\nKavren takes the body weight as 88 lb and the sensor height as 11.8 in until the client's are "
                   "entered in the prosthesis set-up.";
        // On a German desktop, the range and the defaults in the message are written with a comma
        // as well.
        QTest::newRow("German, weight 0 and 0,03")
            << german << "7/LOC-2/TT/L/0/D/0,03" << 40.0 << 30.0
            << "- field 5, the body weight in pounds \"0\": " + weightRange +
                   "\n- field 7, the sensor height in inches \"0,03\": Floor to Vizudad Height must be a number "
                   "from 0,1 in to 78,7 in.\nKavren takes the body weight as 88 lb and the sensor height as 11,8 in "
                   "until the client's are entered in the prosthesis set-up.";
    }
    void theLaunchLinesNumbersFollowTheDesktopsDecimalMark()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, line);
        QFETCH(double, bodywt);
        QFETCH(double, sensorHt);
        QFETCH(QString, refused);
        // Restores the previous default locale whenever the function returns, including an early
        // return from a failing QCOMPARE, so later rows and tests don't run under this row's
        // locale.
        struct Restore {
            QLocale before;
            ~Restore() { QLocale::setDefault(before); }
        } restore;
        QLocale::setDefault(locale);

        // Made first so that the settings file can be opened; mkpath also succeeds when the folder
        // already exists.
        QVERIFY(QDir().mkpath(Paths::preferences()));
        QFile settings(Paths::preferences() + "/Kavren QUIL Prefs");
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("QUILEnabled#1\nQUILPATH#/tmp\n");
        settings.close();
        AppFixture f(false, {"/usr/bin/kavren", line});
        f.app->Event_Open();
        // Messages from the launch itself are excluded; only those produced by the document event
        // are checked.
        const qsizetype before = f.watcher.boxes.size();
        f.app->Event_OpenDocument(line);
        const cData& live = *f.app->LiveData();
        QCOMPARE(live.prescriptionID, int64_t(7));
        QCOMPARE(live.id, std::string("LOC-2"));
        QCOMPARE(live.bodywt, bodywt);
        QCOMPARE(live.sensorHt, sensorHt);
        // The first recording keeps them: nothing is replaced later.
        cData copy = live;
        copy.init();
        QCOMPARE(copy.bodywt, bodywt);
        QCOMPARE(copy.sensorHt, sensorHt);
        // Only messages about the command line are counted, so other messages don't disturb the
        // check.
        const QStringList said = f.watcher.boxes.mid(before).filter("command line from QUIL");
        if (refused.isEmpty()) {
            QVERIFY2(said.isEmpty(), qPrintable(said.join("|")));
        } else {
            QCOMPARE(said.size(), 1);
            QCOMPARE(said[0], "Kavren did not take these fields of the command line from QUIL:\n" + refused);
        }
    }

    // With another copy holding the sensor notes' lock, a change of the
    // notes waits for it a bounded time, with the busy cursor and the
    // panel's sensor line saying so at once; afterwards both are as before.
    void aWaitForAnotherCopysLockOfTheNotesIsShown()
    {
        AppFixture f;
        App& app = *f.app;
        app.Event_Open();
        QVERIFY(app.startApp(false));
        // The panel's sensor line, where the wait is expected to show.
        QLabel* line = app.ControlWin()->statuspyramid;
        const QString before = line->text();
        const std::filesystem::path lock =
            Paths::toPath(Paths::preferences()) / (std::string(SensorNotes::kFileName) + ".lock");
        // flock locks belong to the open file description, so this separate open conflicts with
        // the notes' own lock even within one process; LOCK_NB fails at once instead of hanging if
        // the lock is already held.
        const int held = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
        // What is on screen as the wait begins and ends.
        struct Seen {
            QString text;
            AppCursor::Kind cursor;
        };
        std::vector<Seen> seen;
        // Each tool-tip change on the line records its text and the cursor kind; the test expects
        // exactly two changes, one as the wait starts and one as it ends.
        EventSpy spy(line, QEvent::ToolTipChange, [&] { seen.push_back({line->text(), AppCursor::current()}); });
        QElapsedTimer waited;
        waited.start();
        std::string error;
        // keep is expected to give up and return false, with the reason written into error.
        QVERIFY(!app.link()->sensor.notes().keep(1234, {SensorNotes::Cell::lrSlope, SensorNotes::State::unconfirmed,
                                                         {}},
                                                 &error));
        // The wait lasts at least 1900 ms and well under 10 s: it is bounded and is not cut short.
        QVERIFY(waited.elapsed() >= 1900 && waited.elapsed() < 10000);
        ::close(held);
        QCOMPARE(seen.size(), size_t(2));
        QCOMPARE(seen[0].text, QString("Waiting for another Kavren"));
        QCOMPARE(seen[0].cursor, AppCursor::Kind::wait);
        // Once the wait is over, the line's text and the standard cursor are back.
        QCOMPARE(line->text(), before);
        QCOMPARE(AppCursor::current(), AppCursor::Kind::standard);
        QVERIFY(QString::fromStdString(error).contains("another copy of Kavren kept it locked"));
    }

    void quittingClosesTheOtherWindowsBackmostFirstAndAsksNothing()
    {
        AppFixture f;
        f.app->Event_Open();
        f.app->startApp(false);
        QStringList closed;
        std::vector<std::unique_ptr<QMainWindow>> docs;
        // Each window is brought to the front in turn, so "front" ends frontmost and "back" behind
        // it.
        for (const char* title : {"back", "front"}) {
            auto w = std::make_unique<QMainWindow>();
            w->setWindowTitle(title);
            WindowTracker::markDocument(w.get(), Globals::WindowKind::trialWindow);
            w->show();
            f.app->tracker().toFront(w.get());
            // This test object's eventFilter records the order in which the windows get their
            // Close events.
            w->installEventFilter(this);
            docs.push_back(std::move(w));
        }
        closedOrder_.clear();
        f.watcher.boxes.clear();
        // Quit is expected to call the quit hook once, close the back window before the front one,
        // hide both and show no message.
        QVERIFY(!f.app->menus().run(KavrenMenu::Command::FileQuit));
        QCOMPARE(f.quits, 1);
        QCOMPARE(closedOrder_, (QStringList{"back", "front"}));
        QVERIFY(!docs[0]->isVisible() && !docs[1]->isVisible());
        QVERIFY(f.watcher.boxes.isEmpty());
    }

protected:
    // Records the title of each window that gets a Close event, in the order received; returning
    // false lets the close go ahead.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Close)
            closedOrder_ << static_cast<QWidget*>(o)->windowTitle();
        return false;
    }

private:
    QStringList closedOrder_;
};

QTEST_MAIN(AppTest)
#include "AppTest.moc"
