// Trials stored on the sensor unit through the whole application, against
// the device emulator over a real pseudo-terminal, in real time: a six-step
// trial stored from its trial window's File menu and read back with File >
// Retrieve into a new trial window, each timed against the floor of its bytes
// at the line's speed (printed, never asserted: the figures are measurements);
// and a retrieval cancelled with Escape. Every other case of storage runs on the
// stepped clock (tests/protocol).
#include <QtTest>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#include "AppFixture.h"
#include "app/qt/TrialWindows.h"
#include "control/qt/cControlWin.h"
#include "files/RecordFiles.h"
#include "link/SerialPort.h"
#include "protocol/DeviceLink.h"
#include "protocol/StoredTrials.h"
#include "link/qt/ConnectionListMenu.h"
#include "link/qt/QtSerialPort.h"
#include "link/qt/cDVDirectoryWin.h"
#include "link/qt/comProgressWin.h"
#include "record/cData.h"
#include "shell/qt/EntryDialogs.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/Paths.h"
#include "shell/qt/alertWin.h"
#include "support/SynthStreaming.h"
#include "support/qt/EmulatorProcess.h"
#include "support/qt/WindowGoes.h"
#include "trialview/qt/cWin.h"

using Globals::linkstatus;

namespace {

// The line: 115200 baud, 8N1; the emulator's delay from a command to its answer.
constexpr double kBytesPerSecond = 11520;
constexpr double kReplyDelayMs = 1;

// The computer's serial port, counting every byte that crosses it.
class CountingPort final : public SerialPort {
public:
    struct Counts {
        std::size_t written = 0, received = 0;
    };
    explicit CountingPort(std::shared_ptr<Counts> counts) : counts_(std::move(counts)) {}
    void setPortName(const std::string& name) override { port_.setPortName(name); }
    std::string portName() const override { return port_.portName(); }
    bool open() override { return port_.open(); }
    void close() override { port_.close(); }
    bool isOpen() const override { return port_.isOpen(); }
    void clear() override
    {
        counts_->received += port_.peekAll().size();
        port_.clear();
    }
    std::string peekAll() override { return port_.peekAll(); }
    std::string read(std::size_t count) override { return counted(port_.read(count)); }
    std::string readAll() override { return counted(port_.readAll()); }
    bool write(std::string_view bytes) override
    {
        counts_->written += bytes.size();
        return port_.write(bytes);
    }
    bool waitForReadyRead(int ms) override { return port_.waitForReadyRead(ms); }
    bool waitForBytesWritten(int ms) override { return port_.waitForBytesWritten(ms); }
    std::size_t bytesToWrite() const override { return port_.bytesToWrite(); }
    int errorCode() const override { return port_.errorCode(); }
    void clearError() override { port_.clearError(); }

private:
    std::string counted(std::string bytes)
    {
        counts_->received += bytes.size();
        return bytes;
    }
    QtSerialPort port_;
    std::shared_ptr<Counts> counts_;
};

// A six-step walk of the synthetic client at 100 samples a second.
class SixSteps : public SynthStreaming {
public:
    SixSteps() : SynthStreaming(gait(), synth::typicalCalibration(), synth::PyramidOrientation::down, Globals::rate::r100Hz)
    {
        stream.client().walk();
        const double cycle =
            static_cast<double>(stream.client().stanceSamples() + stream.client().swingSamples()) * 0.01;
        runTicks(static_cast<int>(std::ceil(9 * cycle / 0.1)));
        live->initincludelist();
        live->logsymmetry();
    }
    static synth::Gait gait()
    {
        synth::Gait g;
        g.bodyWeightKg = 78;
        g.sampleSeconds = 0.01;
        return g;
    }
    // The walk handed over into `into`, as Process does.
    bool handOver(cData& into)
    {
        const auto file = std::filesystem::path(folder.path().toStdString()) / RecordFiles::kTransferFileName;
        return SaveBinary5HandOver(*live, file) && readBinary(into, file);
    }

private:
    QTemporaryDir folder;
};

// Keeps the text of the transfer progress window's count each time it is painted.
class ProgressCounts : public QObject {
public:
    explicit ProgressCounts(QStringList& counts) : counts_(counts) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            if (auto* label = qobject_cast<QLabel*>(watched))
                if (auto* window = qobject_cast<comProgressWin*>(label->window()); window && label == window->bytes)
                    if (counts_.isEmpty() || counts_.last() != label->text())
                        counts_ << label->text();
        return false;
    }

private:
    QStringList& counts_;
};

// Calls back with every object shown, as the application shows it.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(std::function<void(QObject*)> shown) : shown_(std::move(shown)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            shown_(watched);
        return false;
    }

private:
    std::function<void(QObject*)> shown_;
};

// The application connected to an emulator, its port counted, with a
// watcher that answers the storage's windows as a person would.
struct Session {
    Session() : counts(std::make_shared<CountingPort::Counts>())
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("KAVREN_PORTS", emulator.path().toLocal8Bit());
        App::Options o;
        o.quit = [] {};
        o.openUrl = [](const QUrl&) { return true; };
        o.splash = false;
        o.serialPort = [this] { return std::make_unique<CountingPort>(counts); };
        app = std::make_unique<App>(o);
        app->Event_Open();
        app->startApp(false);
        watcher.confirmConnect = true;
        const QString path = emulator.path();
        watcher.onConnectDialog = [path](ConnectWin& dialog) {
            const int row = dialog.LiveConnectionPop->findData(path);
            if (row >= 0)
                dialog.LiveConnectionPop->setCurrentIndex(row);
        };
        QObject::connect(&timer, &QTimer::timeout, [this] { answerStorageWindows(); });
        timer.start(15);
    }
    ~Session()
    {
        app.reset();
        qunsetenv("KAVREN_PORTS");
    }
    // The name dialog gets `name` and OK; the list of stored trials gets its
    // first row and Read. Each marks where a measured transfer starts.
    void answerStorageWindows()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* names = qobject_cast<EnterFileNameWin*>(modal); answerNames && names && names->isVisible()) {
            names->filenamefld->setText(name);
            mark();
            names->PushButton1_Action();
        } else if (auto* list = qobject_cast<cDVDirectoryWin*>(modal); list && list->isVisible()) {
            rows = list->trialList->rowCount();
            list->trialList->selectRow(0);
            mark();
            if (onRead)
                onRead();
            list->PushButton1_Action();
        }
    }
    void mark()
    {
        watch.start();
        marked = *counts;
    }
    // The floor of what crossed since the mark: the bytes at the line's speed,
    // the protocol's pauses and the emulator's answers for `commands`.
    double floorMs(const QStringList& commands) const
    {
        const double bytes =
            static_cast<double>(counts->written - marked.written + counts->received - marked.received);
        double pauses = 0;
        int replies = 0;
        for (const QString& c : commands) {
            // A block read pauses once before its flush; a bulk write before
            // and after its command and before and after its bytes; any other
            // command before its flush and after it was sent.
            pauses += c.startsWith('K') ? 50 : c.startsWith('L') ? 200 : 100;
            replies += c.startsWith('L') ? 2 : 1;
        }
        return bytes / kBytesPerSecond * 1000.0 + pauses + replies * kReplyDelayMs;
    }
    // The commands from the last "SD0" on (without it, or with it).
    QStringList sinceLastStop(bool withIt)
    {
        // The emulator writes its log as it goes: the last command is in it
        // once it is no longer the stop.
        QStringList all = emulator.commands();
        QElapsedTimer t;
        t.start();
        while ((all.isEmpty() || all.last() == "SD0") && t.elapsed() < 5000) {
            QTest::qWait(20);
            all = emulator.commands();
        }
        const int at = static_cast<int>(all.lastIndexOf("SD0"));
        return all.mid(withIt ? at : at + 1);
    }
    bool connected()
    {
        app->ControlWin()->connectbtn_Action();
        // What the launch and the connection said is not the storage's.
        watcher.boxes.clear();
        return app->link()->lamps.getMasterLink() == linkstatus::ready &&
               app->link()->lamps.getSensorLink() == linkstatus::ready;
    }
    // A trial window in front holding the walk.
    cWin* trialWindow(SixSteps& walk)
    {
        cWin* w = app->trialWindows()->newTrialWindow();
        if (!w || !walk.handOver(w->trialData))
            return nullptr;
        w->present(TrialOpening::Opener::processed, "Walk");
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            return nullptr;
        return w;
    }
    std::vector<cWin*> trialWindows() const
    {
        std::vector<cWin*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<cWin*>(w); t && t->isVisible())
                out.push_back(t);
        return out;
    }
    QStringList alerts() const
    {
        QStringList out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* a = qobject_cast<alertWin*>(w); a && a->isVisible())
                out << a->alertfld->text();
        return out;
    }

    QTemporaryDir config;
    EmulatorProcess emulator;
    std::shared_ptr<CountingPort::Counts> counts;
    ModalWatcher watcher;
    std::unique_ptr<App> app;
    QTimer timer;
    QString name = "Walk 1";
    // False leaves the name dialog to the test.
    bool answerNames = true;
    std::function<void()> onRead;
    int rows = 0;
    QElapsedTimer watch;
    CountingPort::Counts marked;
};

} // namespace

class StorageAppTest : public QObject {
    Q_OBJECT
private slots:
    void aSixStepTrialIsStoredAndReadBackIntoANewTrialWindow()
    {
        Session s;
        QVERIFY(!s.emulator.path().isEmpty());
        QVERIFY(s.connected());
        SixSteps walk;
        cWin* w = s.trialWindow(walk);
        QVERIFY(w);
        QCOMPARE(w->trialData.StanceComplete, int64_t(6));
        KavrenMenus& menus = s.app->menus();
        menus.refresh();
        QVERIFY(menus.item("fileStoreData")->isEnabled());

        // Store: from the name confirmed to the directory entered.
        QVERIFY(menus.run(KavrenMenu::Command::fileStoreData));
        const double storeMs = static_cast<double>(s.watch.nsecsElapsed()) / 1e6;
        const QStringList stored = s.sinceLastStop(false);
        QCOMPARE(stored.first(), QString("E4F"));
        QCOMPARE(stored.last(), QString("E4F"));
        const double storeFloor = s.floorMs(stored);
        const QString expectedName = "Walk 1     ";
        QVERIFY(QString::fromStdString(w->trialData.trialname).startsWith(expectedName));
        QVERIFY2(s.watcher.boxes.isEmpty(), qPrintable(s.watcher.boxes.join(" | ")));
        const std::uintmax_t n = std::filesystem::file_size(
            std::filesystem::path(Paths::preferences().toStdString()) / RecordFiles::kTransferFileName);
        qInfo("storing a six-step trial of %llu bytes (name confirmed to directory entered): %.0f ms, floor %.0f ms "
              "(%.2f times)",
              static_cast<unsigned long long>(n), storeMs, storeFloor, storeMs / storeFloor);

        // Retrieve: from Read to the new trial window shown.
        QVERIFY(menus.item("fileRetrieveData")->isEnabled());
        QVERIFY(menus.run(KavrenMenu::Command::fileRetrieveData));
        const double retrieveMs = static_cast<double>(s.watch.nsecsElapsed()) / 1e6;
        const QStringList read = s.sinceLastStop(true);
        // The stop, the unit's serial number (the unit listed is the one
        // under the link), the stored text.
        QCOMPARE(read.size(), 4);
        QCOMPARE(read.mid(1, 2), (QStringList{"E12", "E13"}));
        QCOMPARE(read.last(), QString("K3E8 %1").arg(static_cast<qulonglong>(n - 1), 0, 16).toUpper());
        const double retrieveFloor = s.floorMs(read);
        qInfo("retrieving it (Read to trial window shown): %.0f ms, floor %.0f ms (%.2f times)", retrieveMs,
              retrieveFloor, retrieveMs / retrieveFloor);

        QCOMPARE(s.rows, 1);
        const auto windows = s.trialWindows();
        QCOMPARE(windows.size(), std::size_t(2));
        cWin* back = windows[0] == w ? windows[1] : windows[0];
        const cData& a = w->trialData;
        const cData& b = back->trialData;
        QCOMPARE(back->windowTitle(), QString::fromStdString(a.trialname));
        QCOMPARE(b.trialname, a.trialname);
        QVERIFY(b.myFile.empty());
        QCOMPARE(b.id, a.id);
        QCOMPARE(b.bodywt, a.bodywt);
        QCOMPARE(b.sensorHt, a.sensorHt);
        QCOMPARE(b.amplevel, a.amplevel);
        QCOMPARE(b.ampside, a.ampside);
        QCOMPARE(b.StanceComplete, a.StanceComplete);
        QVERIFY(b.STANCEindex == a.STANCEindex);
        QVERIFY(b.SWINGindex == a.SWINGindex);
        for (std::size_t st = 1; st <= 6; ++st)
            for (std::size_t k = 1; k <= static_cast<std::size_t>(a.STANCEindex[st]); ++k) {
                // The stored text holds tenths.
                QVERIFY(std::fabs(b.AXstepdata[st][k] - a.AXstepdata[st][k]) <= 0.05 + 1e-9);
                QVERIFY(std::fabs(b.APstepdata[st][k] - a.APstepdata[st][k]) <= 0.05 + 1e-9);
            }
        QCOMPARE(s.app->ControlWin()->filefld->text(), "File: " + back->windowTitle());
        QVERIFY(s.watcher.boxes.isEmpty());
        QVERIFY(s.alerts().isEmpty());
    }

    void escapeCancelsARetrievalAndNoWindowStays()
    {
        Session s;
        QVERIFY(!s.emulator.path().isEmpty());
        QVERIFY(s.connected());
        SixSteps walk;
        cWin* w = s.trialWindow(walk);
        QVERIFY(w);
        QVERIFY(s.app->menus().run(KavrenMenu::Command::fileStoreData));
        QVERIFY(s.watcher.boxes.isEmpty());

        // The user presses Escape while the stored trial comes back. Timers
        // are kept out while a read waits: the keystroke comes from outside,
        // a while after the read's progress window showed.
        QWidget* panel = s.app->ControlWin();
        std::thread keystroke;
        ShowWatch progressShown([&](QObject* shown) {
            if (!qobject_cast<comProgressWin*>(shown) || keystroke.joinable())
                return;
            // Made here (the keyboard device is the application's), posted from there.
            auto* escape = new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            keystroke = std::thread([panel, escape] {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                QCoreApplication::postEvent(panel, escape);
            });
        });
        qApp->installEventFilter(&progressShown);
        QElapsedTimer t;
        t.start();
        QVERIFY(s.app->menus().run(KavrenMenu::Command::fileRetrieveData));
        qApp->removeEventFilter(&progressShown);
        QVERIFY(keystroke.joinable());
        keystroke.join();
        QVERIFY2(t.elapsed() < 5000, "no time-out was waited for");
        QCOMPARE(s.watcher.boxes, QStringList{"User Cancelled."});
        QCOMPARE(s.alerts(), QStringList{"Retrieving trial from pyramid failed."});
        QTRY_COMPARE(s.trialWindows().size(), std::size_t(1));
        // The window that was never filled leaves the panel's Save to the trial in front.
        QVERIFY(s.app->ControlWin()->Saveasbtn->isEnabled());
        // The link is well: the next command answers.
        QVERIFY(s.app->link()->Bluetooth.cmd("E4F"));
        QCOMPARE(s.app->link()->Bluetooth.reply(), std::string("01"));
    }

    // The link drops while a trial's text goes out to the unit: the
    // progress window never calls a byte stored that the unit did not say
    // it stored, the trial keeps its name, and the unit that went silent is
    // given up: the lamps show the link down and Connect is offered again.
    void aStoreOverADroppedLinkSaysWhatWasSentKeepsTheNameAndOffersConnect()
    {
        Session s;
        QVERIFY(!s.emulator.path().isEmpty());
        QVERIFY(s.connected());
        SixSteps walk;
        cWin* w = s.trialWindow(walk);
        QVERIFY(w);
        const std::string name = w->trialData.trialname;
        cControlWin* panel = s.app->ControlWin();
        QVERIFY(!panel->connectbtn->isEnabled());

        // The counts as the progress window paints them: the transfer holds
        // the event loop, but paints what it shows at once.
        QStringList counts;
        ProgressCounts watch(counts);
        qApp->installEventFilter(&watch);
        s.emulator.say("fault drop after 300ms L");
        QVERIFY(s.app->menus().run(KavrenMenu::Command::fileStoreData));
        qApp->removeEventFilter(&watch);

        QVERIFY(!counts.isEmpty());
        for (const QString& c : counts)
            QVERIFY2(!c.contains("stored"), qPrintable(c));
        QVERIFY2(counts.last().endsWith(" bytes sent."), qPrintable(counts.last()));
        QCOMPARE(w->trialData.trialname, name);
        QCOMPARE(s.watcher.boxes, (QStringList{"Communication time out.", "Command Error"}));
        QCOMPARE(s.app->link()->lamps.getMasterLink(), linkstatus::error);
        QCOMPARE(s.app->link()->lamps.getSensorLink(), linkstatus::off);
        QVERIFY(!s.app->link()->Bluetooth.connected);
        QVERIFY(panel->connectbtn->isEnabled());
        // Nothing was entered in the directory.
        for (const QString& c : s.sinceLastStop(false))
            QVERIFY2(!c.startsWith('W'), qPrintable(c));
    }

    // The name asked for a trial to be stored, its trial window closed and,
    // separately, deleted while the dialog is up (a screen reader's press, a
    // review moving on): the dialog ends with it, nothing is written to the
    // sensor unit, and nothing of the window is touched.
    void theNameDialogEndsWithTheTrialsWindow_data()
    {
        WindowGoes::closedAndDeletedRows();
    }

    void theNameDialogEndsWithTheTrialsWindow()
    {
        QFETCH(bool, deleted);
        Session s;
        QVERIFY(!s.emulator.path().isEmpty());
        QVERIFY(s.connected());
        SixSteps walk;
        QPointer<cWin> w = s.trialWindow(walk);
        QVERIFY(w);
        s.answerNames = false;
        s.watcher.answering = false;
        const QStringList before = s.emulator.commands();
        WindowGoes goes([](QWidget* m) { return qobject_cast<EnterFileNameWin*>(m) != nullptr; },
                        [&] { goAway(w, deleted ? WindowGoes::Way::deleted : WindowGoes::Way::closed); });
        // Closed, the unsaved trial asks first: Discard.
        WindowGoes discards(
            [](QWidget* m) {
                auto* box = qobject_cast<QMessageBox*>(m);
                return box && box->button(QMessageBox::Discard);
            },
            [] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QMetaObject::invokeMethod(box->button(QMessageBox::Discard), "click", Qt::QueuedConnection);
            });
        s.app->menus().run(KavrenMenu::Command::fileStoreData);
        QCOMPARE(discards.acted(), !deleted);
        QVERIFY(goes.acted());
        QVERIFY(!goes.lingered());
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(!w);
        // Nothing was written: no bulk write went out after the name was asked.
        for (const QString& c : s.emulator.commands().mid(before.size()))
            QVERIFY2(!c.startsWith('L'), qPrintable(c));
    }

    // The question before a trial is stored without what the sensor unit
    // cannot keep (here its notes), its trial window closed and, separately,
    // deleted while the question is up: the question ends with the window,
    // no name is asked, nothing is written to the sensor unit, and nothing
    // of the window is touched (the sanitizer build fails on a trial used
    // after its window went).
    void theNotKeptQuestionEndsWithTheTrialsWindow_data()
    {
        WindowGoes::closedAndDeletedRows();
    }

    void theNotKeptQuestionEndsWithTheTrialsWindow()
    {
        QFETCH(bool, deleted);
        Session s;
        QVERIFY(!s.emulator.path().isEmpty());
        QVERIFY(s.connected());
        SixSteps walk;
        QPointer<cWin> w = s.trialWindow(walk);
        QVERIFY(w);
        w->trialData.notes = "Socket rubs at the fibula head.";
        s.answerNames = false;
        s.watcher.answering = false;
        const QStringList before = s.emulator.commands();
        const QString question = QString::fromStdString(StoredTrials::notKeptQuestion({"notes"}));
        WindowGoes goes(
            [question](QWidget* m) {
                auto* box = qobject_cast<QMessageBox*>(m);
                return box && box->text() == question;
            },
            [&] { goAway(w, deleted ? WindowGoes::Way::deleted : WindowGoes::Way::closed); });
        // Closed, the unsaved trial asks first: Discard.
        WindowGoes discards(
            [](QWidget* m) {
                auto* box = qobject_cast<QMessageBox*>(m);
                return box && box->button(QMessageBox::Discard);
            },
            [] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QMetaObject::invokeMethod(box->button(QMessageBox::Discard), "click", Qt::QueuedConnection);
            });
        bool named = false;
        QTimer names;
        QObject::connect(&names, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<EnterFileNameWin*>(QApplication::activeModalWidget())) {
                named = true;
                d->reject();
            }
        });
        names.start(10);
        s.app->menus().run(KavrenMenu::Command::fileStoreData);
        names.stop();
        QVERIFY(goes.acted());
        QVERIFY(!goes.lingered());
        QCOMPARE(discards.acted(), !deleted);
        QVERIFY2(!named, "a name was asked for a trial whose window went");
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(!w);
        // Nothing was written, nor even read: the store stopped at the question.
        QTest::qWait(100);
        for (const QString& c : s.emulator.commands().mid(before.size()))
            QVERIFY2(!c.startsWith('L') && !c.startsWith('W') && !c.startsWith('K'), qPrintable(c));
        // The link is well and the application goes on: the next command answers.
        QVERIFY(s.app->link()->Bluetooth.cmd("E4F"));
    }

    // Store asked of the trial window again (a screen reader's action)
    // while its name is asked: no second name dialog comes over the first,
    // and once that is cancelled nothing is written to the unit.
    void storeAskedAgainWhileItsNameIsAskedAsksNoSecondName()
    {
        Session s;
        QVERIFY(!s.emulator.path().isEmpty());
        QVERIFY(s.connected());
        SixSteps walk;
        QPointer<cWin> w = s.trialWindow(walk);
        QVERIFY(w);
        s.answerNames = false;
        s.watcher.answering = false;
        const QStringList before = s.emulator.commands();
        int most = 0;
        bool asked = false;
        QElapsedTimer since;
        since.start();
        QTimer look;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            int names = 0;
            for (QWidget* t : QApplication::topLevelWidgets())
                names += qobject_cast<EnterFileNameWin*>(t) && t->isVisible();
            most = std::max(most, names);
            QWidget* modal = QApplication::activeModalWidget();
            if (!asked && qobject_cast<EnterFileNameWin*>(modal) && modal->isVisible()) {
                asked = true;
                since.restart();
                QTimer::singleShot(0, [&] {
                    if (w)
                        w->_FileStoreData_Action();
                });
                return;
            }
            // Cancelled after a while, also a second one that came, so that
            // the test fails rather than waits.
            if (modal && since.elapsed() > (asked ? 300 : 10000)) {
                if (auto* d = qobject_cast<QDialog*>(modal))
                    d->reject();
                else
                    modal->close();
            }
        });
        look.start();
        s.app->menus().run(KavrenMenu::Command::fileStoreData);
        look.stop();
        QVERIFY2(asked, "the name was never asked");
        QCOMPARE(most, 1);
        QVERIFY(!QApplication::activeModalWidget());
        for (const QString& c : s.emulator.commands().mid(before.size()))
            QVERIFY2(!c.startsWith('L'), qPrintable(c));
    }
};

QTEST_MAIN(StorageAppTest)
#include "StorageAppTest.moc"
