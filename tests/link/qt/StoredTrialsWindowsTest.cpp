// The windows of the trials stored on the sensor unit: the stored-trials
// window (its controls where they belong, and what each button leaves), the
// transfer progress window, and the observer that shows long transfers and
// turns the cancel keystroke into a cancelled read while nothing else gets in.
#include <QtTest>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "link/LinkProtocol.h"
#include "link/cMaster.h"
#include "protocol/LinkLamps.h"
#include "protocol/StoredTrials.h"
#include "protocol/cCom.h"
#include "link/qt/TransferObserver.h"
#include "link/qt/cDVDirectoryWin.h"
#include "link/qt/comProgressWin.h"
#include "shell/cPrefs.h"
#include "shell/qt/BackdropCanvas.h"
#include "support/EmulatedMaster.h"
#include "support/FakeClock.h"
#include "support/FakeHost.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingLinkObserver.h"
#include "shell/qt/ModalRun.h"
#include "support/qt/Accessibility.h"
#include "protocol/StorageFixture.h"
#include "support/qt/WindowGoes.h"

using Selected = std::array<int64_t, 3>;
using Rows = std::vector<TrialDirectory::Row>;
using Way = WindowGoes::Way;
Q_DECLARE_METATYPE(WindowGoes::Way)

class StoredTrialsWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void theDirectoryWindowsControlsStandWhereTheyBelong();
    void theDirectoryWindowListsTheTrials();
    void theButtonsLeaveTheChoice();
    void escapeAndTheWindowManagersCloseAreCancel();
    void eraseAllAsksFirstAndCancelErasesNothing();
    void eraseAllClosesTheWindowOnlyWhenTheUnitReadsErased();
    void theEraseQuestionSurvivesItsWindow();
    void eraseAllErasesNothingOnAnotherUnitAndSaysWhy();
    void theObserversQuestionGoesOnOnlyByItsButton();
    void aDialogEndsWithTheWindowItBelongsTo_data();
    void aDialogEndsWithTheWindowItBelongsTo();
    void theProgressWindowsControlsStandWhereTheyBelong();
    void theProgressWindowHoldsItsBarWithinItsRange();
    void theProgressWindowClosesOnlyWithItsTransfer();
    void theObserverPassesThePanelsCallsOn();
    void theObserverShowsAndClosesTheProgressWindow();
    void theCancelKeystrokeCancelsAWaitingRead();
    void nothingElseGetsInWhileAReadWaits();
    void theCancelButtonShowsOnlyWhileAWaitCanBeCancelled();
    void theCancelButtonCancelsTheWaitAsTheKeystrokeDoes();
    void aKeystrokeCancelsARealTransferOnTheLink();
    void theProgressWindowKeepsOnePlaceThroughItsTransfer();
    void theCancelButtonNeverShowsWhileTheBytesGoOut();
    void theProgressWindowIsPaintedWhenItFirstShows();
    void renderShots();
};

namespace {

const Rows kRows{{"Walk 1     1/11/26", "1000,5234"},
                 {"Walk 2     1/11/26", "6489,5240"},
                 {"Standing check     2/11/26", "6255,4100"},
                 {"", "12000,300"}};

struct Geometry {
    const char* name;
    QWidget* control;
    QRect rect;
};

void checkGeometry(const std::vector<Geometry>& table)
{
    for (const Geometry& g : table) {
        QVERIFY2(g.control, g.name);
        QCOMPARE(g.control->geometry(), g.rect);
        QVERIFY2(readable(g.control) || qobject_cast<BackdropCanvas*>(g.control), g.name);
    }
}

void press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &e);
}

// Shows `w` modally and runs `act` once it is up; answers when it closed.
void whileModal(QDialog& w, const std::function<void()>& act)
{
    QTimer::singleShot(0, &w, act);
    w.exec();
}

// Asks whether the cancel keystroke came, once the observer lets events in
// again (it does so a few times a second while a read waits).
bool askedLater(TransferObserver& o)
{
    QTest::qSleep(25);
    return o.cancelRequested();
}

// Passes every call on to the application's observer of long transfers,
// writing down where its progress window stands at every step.
class PlaceRecorder final : public LinkObserver {
public:
    explicit PlaceRecorder(TransferObserver& transfers) : transfers_(transfers) {}
    void progressOpen() override
    {
        transfers_.progressOpen();
        note();
    }
    void progressText(const std::string& text) override
    {
        transfers_.progressText(text);
        note();
        if (const comProgressWin* w = transfers_.progressWindow())
            texts.emplace_back(text, w->cancelbtn->isVisible());
    }
    void progressBar(int value) override
    {
        transfers_.progressBar(value);
        note();
    }
    void progressClose() override { transfers_.progressClose(); }
    void cancellableWait(bool waiting) override { transfers_.cancellableWait(waiting); }
    bool cancelRequested() override { return transfers_.cancelRequested(); }

    std::vector<QRect> places;
    // Each count the window was given, and whether its Cancel showed then.
    std::vector<std::pair<std::string, bool>> texts;

private:
    void note()
    {
        if (const comProgressWin* w = transfers_.progressWindow())
            places.push_back(w->geometry());
    }
    TransferObserver& transfers_;
};

// The link on an in-memory port, with the application's observer of long
// transfers; the emulated units at the far end when asked for, else what
// the test scripts.
struct LinkRig {
    explicit LinkRig(bool emulated)
    {
        prefs.pPortname = "/dev/ttyKVR0";
        if (emulated)
            device.emplace(port);
    }
    bool connect()
    {
        com.initPort();
        return com.connect();
    }

    FakeClock clock;
    FakeSerialPort port{clock};
    std::optional<EmulatedMaster> device;
    FakeHost host;
    RecordingLinkObserver panel;
    TransferObserver transfers{panel};
    PlaceRecorder recorder{transfers};
    cMaster master;
    cPrefs prefs{"/nonexistent-prefs-folder", host};
    LinkLamps lamps{recorder, master};
    cCom com{port, clock, host, lamps, prefs, master, [] { return std::vector<std::string>{"/dev/ttyKVR0"}; }};
};

// Holds back the first exposure of every progress window and gives it
// later, from another thread, as a desktop whose window manager and
// compositor take their time may.
class LateExposure final : public QObject {
public:
    explicit LateExposure(int delayMs) : delayMs_(delayMs) { qApp->installEventFilter(this); }
    ~LateExposure() override { finish(); }
    // Waits until every exposure held back has been given.
    void finish()
    {
        qApp->removeEventFilter(this);
        for (std::thread& t : givers_)
            t.join();
        givers_.clear();
        QCoreApplication::processEvents();
    }
    int held() const { return static_cast<int>(held_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || !window || held_.count(window) || !isProgressWindow(window))
            return false;
        held_.insert(window);
        const QRegion region(QRect(QPoint(0, 0), window->size()));
        const int delay = delayMs_;
        givers_.emplace_back([window, region, delay] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            QCoreApplication::postEvent(window, new QExposeEvent(region));
        });
        return true;
    }

private:
    static bool isProgressWindow(const QWindow* window)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<comProgressWin*>(w) && w->windowHandle() == window)
                return true;
        return false;
    }
    int delayMs_;
    std::set<QObject*> held_;
    std::vector<std::thread> givers_;
};

// How many pixels of `area` of the window as the screen shows it are dark
// (text); -1 when the screen has nothing of the window.
int darkPixels(QWidget& window, const QRect& area)
{
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
    if (shown.isNull())
        return -1;
    int dark = 0;
    for (int y = area.top(); y <= area.bottom() && y < shown.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

} // namespace

void StoredTrialsWindowsTest::theDirectoryWindowsControlsStandWhereTheyBelong()
{
    Selected s{};
    cDVDirectoryWin w(kRows, s, {});
    QCOMPARE(w.size(), QSize(429, 200));
    QCOMPARE(w.windowTitle(), QString("Select a Kavren File..."));
    checkGeometry({{"trialList", w.trialList, QRect(13, 14, 403, 143)},
                   {"PushButton1", w.PushButton1, QRect(305, 169, 111, 20)},
                   {"PushButton2", w.PushButton2, QRect(186, 169, 100, 20)},
                   {"PushButton3", w.PushButton3, QRect(13, 169, 101, 20)}});
    QCOMPARE(w.PushButton1->text(), QString("Read"));
    QCOMPARE(w.PushButton2->text(), QString("Cancel"));
    QCOMPARE(w.PushButton3->text(), QString("Erase All"));
    QVERIFY(w.PushButton1->isDefault());
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    // Tab order: the list, Read, Cancel, Erase All.
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.trialList->setFocus();
    for (QWidget* next : std::vector<QWidget*>{w.PushButton1, w.PushButton2, w.PushButton3, w.trialList}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void StoredTrialsWindowsTest::theDirectoryWindowListsTheTrials()
{
    Selected s{};
    cDVDirectoryWin w(kRows, s, {});
    QCOMPARE(w.trialList->rowCount(), 4);
    QCOMPARE(w.trialList->columnCount(), 1);
    QVERIFY(w.trialList->horizontalHeader()->isHidden());
    QCOMPARE(w.trialList->item(2, 0)->text(), QString("Standing check     2/11/26"));
    QCOMPARE(w.trialList->item(2, 0)->data(Qt::UserRole).toString(), QString("6255,4100"));
    QVERIFY2(w.trialList->selectedItems().isEmpty(), "no row is chosen for the user");
    QCOMPARE(w.trialList->selectionMode(), QAbstractItemView::SingleSelection);
    // A trial without a name is a row like any other.
    QVERIFY(w.trialList->item(3, 0)->flags() & Qt::ItemIsSelectable);
}

void StoredTrialsWindowsTest::theButtonsLeaveTheChoice()
{
    struct Case {
        const char* name;
        int row; // -1: none selected
        QPushButton* cDVDirectoryWin::*button;
        Selected selected;
    };
    const Case cases[] = {
        {"readTheThirdRow", 2, &cDVDirectoryWin::PushButton1, {2, 6255, 4100}},
        {"readTheUnnamedRow", 3, &cDVDirectoryWin::PushButton1, {3, 12000, 300}},
        {"readWithNoRow", -1, &cDVDirectoryWin::PushButton1, {-1, -1, -1}},
        {"cancel", 2, &cDVDirectoryWin::PushButton2, {-1, 1000, 500}},
    };
    for (const Case& c : cases) {
        Selected s{0, 1000, 500}; // an earlier choice
        cDVDirectoryWin w(kRows, s, {});
        whileModal(w, [&] {
            if (c.row >= 0)
                w.trialList->selectRow(c.row);
            QTest::mouseClick(w.*c.button, Qt::LeftButton);
        });
        QVERIFY2(!w.isVisible(), c.name);
        QVERIFY2(s == c.selected, c.name);
    }
    // Return reads the selected row.
    Selected s{};
    cDVDirectoryWin w(kRows, s, {});
    whileModal(w, [&] {
        w.trialList->selectRow(1);
        press(w.PushButton1, Qt::Key_Return);
    });
    QVERIFY(s == (Selected{1, 6489, 5240}));
}

void StoredTrialsWindowsTest::escapeAndTheWindowManagersCloseAreCancel()
{
    for (const bool escape : {true, false}) {
        Selected s{1, 6489, 5240}; // the last retrieval's choice
        cDVDirectoryWin w(kRows, s, {});
        whileModal(w, [&] {
            w.trialList->selectRow(1);
            if (escape)
                press(w.trialList, Qt::Key_Escape);
            else
                w.close();
        });
        QVERIFY(!w.isVisible());
        QVERIFY(s == (Selected{-1, 6489, 5240}));
    }
}

void StoredTrialsWindowsTest::eraseAllAsksFirstAndCancelErasesNothing()
{
    struct Case {
        const char* name;
        bool confirm; // the question's Erase All, else its Cancel
        int erased;
        bool windowStays;
    };
    const Case cases[] = {
        {"confirmed", true, 1, false},
        {"cancelled", false, 0, true},
    };
    for (const Case& c : cases) {
        Selected s{0, 1000, 500};
        int erased = 0;
        cDVDirectoryWin w(kRows, s, [&] {
            ++erased;
            return TrialDirectory::Erasure{TrialDirectory::Erasure::Result::erased, 0, std::nullopt, {}};
        });
        QString asked;
        bool stillShown = false;
        whileModal(w, [&] {
            w.trialList->selectRow(0);
            // The question is answered once it is up.
            QTimer::singleShot(0, &w, [&] {
                auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY2(question, c.name);
                asked = question->text();
                QVERIFY(question->icon() == QMessageBox::Warning);
                QCOMPARE(question->defaultButton(), question->button(QMessageBox::Cancel));
                QCOMPARE(question->escapeButton(), question->button(QMessageBox::Cancel));
                QCOMPARE(question->button(QMessageBox::Cancel)->text(), QString("Cancel"));
                QCOMPARE(question->button(QMessageBox::Discard)->text(), QString("Erase All"));
                QTest::mouseClick(question->button(c.confirm ? QMessageBox::Discard : QMessageBox::Cancel),
                                  Qt::LeftButton);
            });
            QTest::mouseClick(w.PushButton3, Qt::LeftButton);
            stillShown = w.isVisible();
            if (stillShown)
                w.reject();
        });
        QCOMPARE(asked, QString("Erase all 4 trials stored on the sensor unit? They cannot be recovered."));
        QCOMPARE(erased, c.erased);
        QCOMPARE(stillShown, c.windowStays);
        QVERIFY(s[0] == -1);
    }
}

void StoredTrialsWindowsTest::eraseAllClosesTheWindowOnlyWhenTheUnitReadsErased()
{
    // Erase All against the emulated units with one stored trial, faults at
    // the count's write: the window follows the count read back afterwards.
    struct Case {
        const char* name;
        QStringList faults; // as on the emulator's console
        bool windowStays;
        QStringList listed; // the rows the window shows afterwards
        bool listUnread;    // the window says its list could not be read
        Strings boxes;
        Globals::linkstatus master, sensor;
    };
    using Globals::linkstatus;
    const std::string notErased = "The stored trials were not erased: the sensor unit still holds 1 stored trial.";
    const std::string lost =
        "Communication time out.\n\nThe erase of the stored trials is unconfirmed: the link to the sensor unit "
        "was lost before the count of stored trials could be read back. Connect again and retrieve a trial to "
        "see what the unit holds.";
    const std::string listLost =
        "Communication time out.\nError Reading Memory\n\nThe sensor unit refused the erase: it still holds 1 stored "
        "trial. The link to it was lost before the list could be read again.";
    const Case cases[] = {
        {"erased", {}, false, {}, false, {}, linkstatus::ready, linkstatus::ready},
        {"writeLost", {"lose W4F"}, true, {"Walk 1"}, false, {notErased}, linkstatus::ready, linkstatus::ready},
        {"linkDropped", {"drop W4F"}, true, {}, true, {lost}, linkstatus::error, linkstatus::off},
        // Refused, and the unit falls silent as the list is read again: the
        // link is given up, Connect offered again.
        {"listLinkDropped", {"refuse W4F", "drop K50"}, true, {}, true, {listLost}, linkstatus::error,
         linkstatus::off},
    };
    for (const Case& c : cases) {
        StorageFixture f;
        QVERIFY2(f.connected(), c.name);
        const std::string text = "3\rWalk 1\rA17\r" + std::string(400, 'a');
        f.putTrial(0, 1000, text);
        // The list the window shows was read from this unit.
        QVERIFY(!f.commands.directory.ShowDirectory([](const Rows&) {}));
        for (const QString& fault : c.faults)
            f.device.fault(fault.toStdString());
        f.sensor.selectedTrial = {0, 1000, 500};
        const Rows shown{{"Walk 1", "1000," + std::to_string(text.size())}};
        cDVDirectoryWin w(shown, f.sensor.selectedTrial, [&] { return f.commands.directory.EraseDirectory(); });
        bool stillShown = false;
        QStringList listed;
        bool listVisible = false, readEnabled = false, eraseEnabled = false;
        QString note;
        whileModal(w, [&] {
            QTimer::singleShot(0, &w, [&] {
                if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    QTest::mouseClick(question->button(QMessageBox::Discard), Qt::LeftButton);
            });
            QTest::mouseClick(w.PushButton3, Qt::LeftButton);
            stillShown = w.isVisible();
            listVisible = w.trialList->isVisible();
            for (int i = 0; i < w.trialList->rowCount(); ++i)
                listed << w.trialList->item(i, 0)->text();
            readEnabled = w.PushButton1->isEnabled();
            eraseEnabled = w.PushButton3->isEnabled();
            for (const QLabel* label : w.findChildren<QLabel*>())
                if (label->isVisible())
                    note = label->text();
            if (stillShown)
                w.reject();
        });
        QVERIFY2(stillShown == c.windowStays, c.name);
        QVERIFY2(f.boxes() == c.boxes, c.name);
        QVERIFY2(f.commands.lamps.getMasterLink() == c.master, c.name);
        QVERIFY2(f.commands.lamps.getSensorLink() == c.sensor, c.name);
        QVERIFY2(f.sensor.selectedTrial[0] == -1, c.name);
        if (!c.windowStays)
            continue;
        if (c.listUnread) {
            QVERIFY2(!listVisible, c.name);
            QCOMPARE(note, QString("The list of trials stored on the sensor unit could not be read."));
            QVERIFY2(!readEnabled && !eraseEnabled, c.name);
        } else {
            QVERIFY2(listVisible, c.name);
            QCOMPARE(listed, c.listed);
            QVERIFY2(note.isEmpty(), c.name);
            QVERIFY2(readEnabled && eraseEnabled, c.name);
        }
    }
}

void StoredTrialsWindowsTest::eraseAllErasesNothingOnAnotherUnitAndSaysWhy()
{
    // The list is read from the unit 1234; while the window shows it,
    // another unit (777) comes to answer the master unit; Erase All is
    // confirmed. Nothing is erased on 777, and the window says why in place
    // of the list it can no longer act on, naming both units.
    StorageFixture f;
    QVERIFY(f.connected());
    f.putTrial(0, 1000, "3\rWalk 1\rA17\r" + std::string(400, 'a'));
    bool shown = false, listVisible = true, readEnabled = true, eraseEnabled = true, cancelDefault = false;
    QString note;
    QVERIFY(!f.commands.directory.ShowDirectory([&](const Rows& rows) {
        cDVDirectoryWin w(rows, f.sensor.selectedTrial, [&] { return f.commands.directory.EraseDirectory(); });
        whileModal(w, [&] {
            f.device.poke(SensorMemory::kSerial, std::string("\x03\x09", 2));
            f.forget();
            QTimer::singleShot(0, &w, [&] {
                if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    QTest::mouseClick(question->button(QMessageBox::Discard), Qt::LeftButton);
            });
            QTest::mouseClick(w.PushButton3, Qt::LeftButton);
            shown = w.isVisible();
            listVisible = w.trialList->isVisible();
            readEnabled = w.PushButton1->isEnabled();
            eraseEnabled = w.PushButton3->isEnabled();
            cancelDefault = w.PushButton2->isDefault();
            if (w.unreadNote->isVisible())
                note = w.unreadNote->text();
            QCOMPARE(w.unreadNote->accessibleName(), note);
            w.reject();
        });
    }));
    QVERIFY(shown);
    QCOMPARE(note, QString("The list of stored trials was read from the sensor unit 01234, but the sensor unit "
                           "connected now is 00777. Nothing was erased. Retrieve Trial from Dorvan... lists the "
                           "trials of the unit connected now."));
    QVERIFY(!listVisible && !readEnabled && !eraseEnabled && cancelDefault);
    QCOMPARE(f.count(), 1);
    for (const std::string& c : f.sent())
        QVERIFY2(c[0] != 'W', c.c_str());
    QVERIFY(f.boxes().empty());
    QVERIFY(f.sensor.selectedTrial[0] == -1);
}

void StoredTrialsWindowsTest::theEraseQuestionSurvivesItsWindow()
{
    // The window is closed, or deleted, while its question waits; the
    // question is then answered Erase All: nothing is erased, and nothing
    // is touched that has gone.
    for (const bool deleted : {false, true}) {
        Selected s{0, 1000, 500};
        int erased = 0;
        QPointer<cDVDirectoryWin> w = new cDVDirectoryWin(kRows, s, [&] {
            ++erased;
            return TrialDirectory::Erasure{TrialDirectory::Erasure::Result::erased, 0, std::nullopt, {}};
        });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        bool answered = false;
        QTimer::singleShot(0, [&] {
            const QPointer<QMessageBox> question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(question);
            if (deleted)
                delete w.data();
            else
                w->close();
            if (question)
                QTest::mouseClick(question->button(QMessageBox::Discard), Qt::LeftButton);
            answered = true;
        });
        w->PushButton3_Action();
        QVERIFY(answered);
        QCOMPARE(erased, 0);
        QCOMPARE(w.isNull(), deleted);
        delete w.data();
    }
}

void StoredTrialsWindowsTest::theObserversQuestionGoesOnOnlyByItsButton()
{
    struct Case {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        bool goesOn;
    };
    const Case cases[] = {
        {"itsButton", [](QMessageBox* q) { QTest::mouseClick(q->button(QMessageBox::Ok), Qt::LeftButton); }, true},
        {"cancel", [](QMessageBox* q) { QTest::mouseClick(q->button(QMessageBox::Cancel), Qt::LeftButton); }, false},
        {"escape", [](QMessageBox* q) { QTest::keyClick(q, Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        RecordingLinkObserver panel;
        TransferObserver o(panel);
        QString asked, goOn;
        QTimer::singleShot(0, [&] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY2(question, c.name);
            asked = question->text();
            goOn = question->button(QMessageBox::Ok)->text();
            QVERIFY(question->icon() == QMessageBox::Warning);
            QCOMPARE(question->defaultButton(), question->button(QMessageBox::Cancel));
            QCOMPARE(question->button(QMessageBox::Cancel)->text(), QString("Cancel"));
            c.answer(question);
        });
        QCOMPARE(o.confirm("Store it without its notes?", "Store"), c.goesOn);
        QCOMPARE(asked, QString("Store it without its notes?"));
        QCOMPARE(goOn, QString("Store"));
    }
}

// The stored trials' window, Erase All's question and the observer's
// question, their window closed or deleted while each runs (a screen
// reader's press, the link going): nothing is chosen, nothing is erased, the
// question is not confirmed, and nothing is deleted twice.
void StoredTrialsWindowsTest::aDialogEndsWithTheWindowItBelongsTo_data()
{
    QTest::addColumn<int>("loop");
    QTest::addColumn<Way>("way");
    const char* loops[] = {"the stored trials, their parent window", "Erase All's question, the stored trials",
                           "Erase All's question, the stored trials' parent window",
                           "the observer's question, its window", "the observer's question, the asking window"};
    for (int i = 0; i < 5; ++i)
        for (Way w : {Way::closed, Way::deleted})
            QTest::addRow("%s, %s", loops[i], wayName(w)) << i << w;
}

void StoredTrialsWindowsTest::aDialogEndsWithTheWindowItBelongsTo()
{
    QFETCH(int, loop);
    QFETCH(Way, way);
    QPointer<QWidget> window = new QWidget;
    window->show();
    // Nothing chosen yet, as the directory is read.
    Selected s{-1, 0, 0};
    int erased = 0;
    bool confirmed = true;
    QPointer<QWidget> directory;
    bool asked = loop == 0 || loop >= 3;
    WindowGoes goes(
        [&](QWidget* m) {
            if (!asked) {
                // The stored trials' window is up: its Erase All asks.
                if (!qobject_cast<cDVDirectoryWin*>(m))
                    return false;
                directory = m;
                QMetaObject::invokeMethod(static_cast<cDVDirectoryWin*>(m)->PushButton3, "click",
                                          Qt::QueuedConnection);
                asked = true;
                return false;
            }
            return loop == 0 ? qobject_cast<cDVDirectoryWin*>(m) != nullptr : qobject_cast<QMessageBox*>(m) != nullptr;
        },
        [&] { goAway(loop == 1 ? directory.data() : window.data(), way); });
    if (loop <= 2) {
        cDVDirectoryWin::choose(
            kRows, s,
            [&] {
                ++erased;
                return TrialDirectory::Erasure{};
            },
            window);
        confirmed = false;
    } else {
        // Over its own window, or over another one for the window whose command asks.
        QWidget other;
        other.show();
        RecordingLinkObserver panel;
        TransferObserver o(panel, loop == 3 ? window.data() : &other);
        const ModalRun::Command command(window);
        confirmed = o.confirm("Store it without its notes?", "Store");
    }
    QVERIFY(goes.acted());
    QVERIFY(!goes.lingered());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(erased, 0);
    QVERIFY(s[0] == -1);
    QVERIFY(!confirmed);
    QCOMPARE(window.isNull(), way == Way::deleted && loop != 1);
    delete window.data();
}

void StoredTrialsWindowsTest::theProgressWindowsControlsStandWhereTheyBelong()
{
    comProgressWin w;
    // A row below the count holds the Cancel button.
    QCOMPARE(w.size(), QSize(302, 180));
    QCOMPARE(w.windowTitle(), QString("Dorvan Data"));
    checkGeometry({{"StaticText1", w.StaticText1, QRect(20, 20, 262, 53)},
                   {"Canvas1", w.Canvas1, QRect(20, 72, 66, 60)},
                   {"ProgressBar1", w.ProgressBar1, QRect(95, 92, 187, 20)},
                   {"bytes", w.bytes, QRect(95, 118, 193, 20)},
                   {"cancelbtn", w.cancelbtn, QRect(182, 148, 100, 20)}});
    QCOMPARE(w.StaticText1->text(), QString("Please Wait..."));
    QVERIFY(w.StaticText1->wordWrap());
    QCOMPARE(w.bytes->text(), QString("Bytes"));
    QCOMPARE(w.bytes->alignment(), Qt::AlignCenter);
    QCOMPARE(w.ProgressBar1->maximum(), 100);
    QCOMPARE(w.ProgressBar1->value(), 0);
    QVERIFY2(!w.Canvas1->backdrop().isNull(), "the picture is there");
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(w.findChildren<QPushButton*>(), QList<QPushButton*>{w.cancelbtn});
    QCOMPARE(w.cancelbtn->text(), QString("Cancel"));
    QVERIFY2(w.cancelbtn->isHidden(), "no Cancel until a wait can be cancelled");
    QVERIFY2(!w.cancelbtn->autoDefault() && !w.cancelbtn->isDefault(), "Return cancels nothing");
}

void StoredTrialsWindowsTest::theProgressWindowHoldsItsBarWithinItsRange()
{
    comProgressWin w;
    for (const auto& [given, shown] : std::vector<std::pair<int, int>>{{19, 19}, {100, 100}, {103, 100}, {-5, 0}}) {
        w.setBar(given);
        QCOMPARE(w.ProgressBar1->value(), shown);
    }
    w.setBytes("1024 / 5234 bytes.");
    QCOMPARE(w.bytes->text(), QString("1024 / 5234 bytes."));
    // A screen reader hears the count as it goes.
    QCOMPARE(accessibleName(w.bytes), QString("1024 / 5234 bytes."));
    w.setBytes("10020 / 19873 bytes stored.");
    QCOMPARE(accessibleName(w.bytes), QString("10020 / 19873 bytes stored."));
    QVERIFY(!accessibleDescription(w.bytes).isEmpty());
}

void StoredTrialsWindowsTest::theProgressWindowClosesOnlyWithItsTransfer()
{
    comProgressWin w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    press(&w, Qt::Key_Escape);
    w.close();
    QVERIFY(w.isVisible());
}

void StoredTrialsWindowsTest::theObserverPassesThePanelsCallsOn()
{
    RecordingLinkObserver panel;
    TransferObserver o(panel);
    o.setMasterLink(Globals::linkstatus::ready, "Kavren Connected");
    o.setSensorLink(Globals::linkstatus::error, "ID Error");
    o.setDataLink(Globals::linkstatus::busy, "Data Paused");
    o.dataLampWarning();
    o.laserButton(true);
    o.batteryChanged();
    o.playSound("laseronsnd");
    o.waitCursor(true);
    o.repaintPanel();
    o.dataModeChanged(Globals::DAQmode::idle);
    o.ResetSteps();
    o.UIPause();
    o.StartNewTrial();
    QCOMPARE(panel.calls, (std::vector<std::string>{"master 2 Kavren Connected", "sensor 4 ID Error", "data 1 Data Paused",
                                                    "data lamp yellow", "laser on", "battery", "sound laseronsnd",
                                                    "wait cursor", "repaint", "mode 0", "ResetSteps", "UIPause",
                                                    "StartNewTrial"}));
    o.streamChanged(true);
    o.streamChanged(false);
    QCOMPARE(panel.streamChanges, (std::vector<bool>{true, false}));
    QVERIFY2(panel.progress.empty(), "the transfers are shown here");
}

void StoredTrialsWindowsTest::theObserverShowsAndClosesTheProgressWindow()
{
    RecordingLinkObserver panel;
    TransferObserver o(panel);
    QVERIFY(!o.progressWindow());
    o.progressOpen();
    QVERIFY(o.progressWindow());
    QVERIFY(o.progressWindow()->isVisible());
    QCOMPARE(o.progressWindow()->bytes->text(), QString("Bytes"));
    o.progressText("Saving");
    o.progressBar(20);
    QCOMPARE(o.progressWindow()->bytes->text(), QString("Saving"));
    QCOMPARE(o.progressWindow()->ProgressBar1->value(), 20);
    o.progressClose();
    QVERIFY(!o.progressWindow());
}

void StoredTrialsWindowsTest::theCancelKeystrokeCancelsAWaitingRead()
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        bool cancels;
    };
    const Case cases[] = {
        {"escape", Qt::Key_Escape, Qt::NoModifier, true},
        {"ctrlPeriod", Qt::Key_Period, Qt::ControlModifier, true},
        {"periodAlone", Qt::Key_Period, Qt::NoModifier, false},
        {"aLetter", Qt::Key_A, Qt::NoModifier, false},
    };
    QWidget target;
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    for (const Case& c : cases) {
        RecordingLinkObserver panel;
        TransferObserver o(panel);
        o.cancellableWait(true);
        QVERIFY2(!o.cancelRequested(), c.name);
        QApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, c.key, c.mods));
        QCOMPARE(askedLater(o), c.cancels);
        o.cancellableWait(false);
        // The next read starts afresh.
        o.cancellableWait(true);
        QVERIFY2(!o.cancelRequested(), c.name);
        o.cancellableWait(false);
    }
    // A keystroke given when no read waits cancels nothing.
    RecordingLinkObserver panel;
    TransferObserver o(panel);
    QApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::processEvents();
    o.cancellableWait(true);
    QVERIFY(!o.cancelRequested());
}

void StoredTrialsWindowsTest::nothingElseGetsInWhileAReadWaits()
{
    RecordingLinkObserver panel;
    TransferObserver o(panel);
    QPushButton button("Record");
    int clicks = 0;
    connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    // The timer runs (however busy the machine) before the read starts.
    QTRY_VERIFY(ticks > 0);

    o.cancellableWait(true);
    const int before = ticks;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 50)
        QVERIFY(!o.cancelRequested());
    QVERIFY2(ticks == before, "no timer fired while the read waited");
    QApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QVERIFY(!askedLater(o));
    QCOMPARE(clicks, 0);
    o.cancellableWait(false);

    // Afterwards everything works as before.
    QTRY_VERIFY(ticks > before);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void StoredTrialsWindowsTest::theCancelButtonShowsOnlyWhileAWaitCanBeCancelled()
{
    RecordingLinkObserver panel;
    TransferObserver o(panel);
    o.progressOpen();
    comProgressWin* w = o.progressWindow();
    QVERIFY(w);
    QVERIFY2(!w->cancelbtn->isVisible(), "the transfer's first bytes go out");
    o.cancellableWait(true);
    QVERIFY(w->cancelbtn->isVisible());
    QVERIFY(w->cancelbtn->isEnabled());
    o.cancellableWait(false);
    QVERIFY2(!w->cancelbtn->isVisible(), "the wait is over");
    o.progressClose();
    // A wait without a progress window (a quiet read) has nothing to show it on.
    o.cancellableWait(true);
    QVERIFY(!o.progressWindow());
    o.cancellableWait(false);
    // A window opened during a wait shows the button from the start.
    o.cancellableWait(true);
    o.progressOpen();
    QVERIFY(o.progressWindow()->cancelbtn->isVisible());
    o.cancellableWait(false);
    o.progressClose();
}

void StoredTrialsWindowsTest::theCancelButtonCancelsTheWaitAsTheKeystrokeDoes()
{
    // The user clicks Cancel while the read waits (the click comes in with
    // the rest of the user's input, while the observer lets it in).
    RecordingLinkObserver panel;
    TransferObserver o(panel);
    o.progressOpen();
    o.cancellableWait(true);
    QPushButton* cancel = o.progressWindow()->cancelbtn;
    QVERIFY(!o.cancelRequested());
    const QPointF at(cancel->width() / 2.0, cancel->height() / 2.0);
    QApplication::postEvent(cancel, new QMouseEvent(QEvent::MouseButtonPress, at, cancel->mapToGlobal(at),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(cancel, new QMouseEvent(QEvent::MouseButtonRelease, at, cancel->mapToGlobal(at),
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QVERIFY(askedLater(o));
    o.cancellableWait(false);
    // The next wait starts afresh.
    o.cancellableWait(true);
    QVERIFY(!o.cancelRequested());
    // A screen reader's press of the button cancels too.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(cancel);
    QVERIFY(a && a->actionInterface());
    QCOMPARE(a->text(QAccessible::Name), QString("Cancel"));
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY_WITH_TIMEOUT(o.cancelRequested(), 2000);
    o.cancellableWait(false);
    o.progressClose();
}

void StoredTrialsWindowsTest::aKeystrokeCancelsARealTransferOnTheLink()
{
    // The link's block read, and its wait for the unit to store a trial's
    // text, over a port on which nothing ever arrives, with the
    // application's observer: the keystroke ends them, and so does the
    // progress window's Cancel.
    struct Case {
        const char* name;
        std::function<bool(cCom&)> transfer;
        bool button; // Cancel clicked, else Escape pressed
    };
    const auto read = [](cCom& com) { return com.getData(1000, 5234, true); };
    const auto store = [](cCom& com) { return com.writeData("3\r\nWalk 1\r\n" + std::string(5220, 't')); };
    const Case cases[] = {
        {"readEscape", read, false},
        {"storeEscape", store, false},
        {"readCancelButton", read, true},
        {"storeCancelButton", store, true},
    };
    for (const Case& c : cases) {
        LinkRig rig(false);
        FakeSerialPort& port = rig.port;
        port.onOpen = [&] { port.arrive("Kavren Master\r\nFirmware 2.31\r\n", 15); };
        port.onCommand = [&](const std::string& command) {
            if (command == "s")
                port.arrive("s\r\nRuzo\r\n", 1);
        };
        QVERIFY2(rig.connect(), c.name);
        QWidget target;
        target.show();
        QVERIFY(QTest::qWaitForWindowExposed(&target));
        // The user acts once the transfer is under way (its first line has
        // gone out); the event is taken in while the wait lets input in.
        bool acted = false;
        port.onCommand = [&](const std::string&) {
            if (std::exchange(acted, true))
                return;
            if (!c.button) {
                QApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                return;
            }
            QPushButton* cancel = rig.transfers.progressWindow()->cancelbtn;
            const QPointF at(5, 5);
            QApplication::postEvent(cancel, new QMouseEvent(QEvent::MouseButtonPress, at, cancel->mapToGlobal(at),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QApplication::postEvent(cancel, new QMouseEvent(QEvent::MouseButtonRelease, at, cancel->mapToGlobal(at),
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        };
        const double start = rig.clock.now;
        QVERIFY2(!c.transfer(rig.com), c.name);
        QVERIFY2(acted, c.name);
        QCOMPARE(rig.com.errorcode, LinkProtocol::kCancelled);
        QCOMPARE(rig.host.messages.size(), std::size_t(1));
        QCOMPARE(rig.host.messages[0].text, std::string("User Cancelled."));
        QVERIFY2(!rig.transfers.progressWindow(), "the progress window is closed");
        QVERIFY2(rig.clock.now - start < 1e6, "at once, not after a time-out");
    }
}

void StoredTrialsWindowsTest::theProgressWindowKeepsOnePlaceThroughItsTransfer()
{
    // Where a new progress window is put before it is first shown.
    const QRect place = comProgressWin().geometry();
    struct Case {
        const char* name;
        std::function<bool(cCom&)> transfer;
    };
    const std::string text = "3\r\nWalk 1\r\n" + std::string(5220, 't');
    const Case cases[] = {
        {"read", [](cCom& com) { return com.getData(1000, 5234, true); }},
        {"store",
         [&text](cCom& com) {
             return com.writeDataCmd(*LinkProtocol::bulkWriteCommand(1000, static_cast<int64_t>(text.size()), 6)) &&
                    com.writeData(text);
         }},
    };
    for (const Case& c : cases) {
        LinkRig rig(true);
        QVERIFY2(rig.connect(), c.name);
        QVERIFY2(c.transfer(rig.com), c.name);
        const std::vector<QRect>& places = rig.recorder.places;
        QVERIFY2(places.size() > 10, c.name);
        for (std::size_t i = 0; i < places.size(); ++i)
            QVERIFY2(places[i] == place, qPrintable(QString("%1: step %2 at %3,%4, not %5,%6")
                                                        .arg(c.name)
                                                        .arg(i)
                                                        .arg(places[i].x())
                                                        .arg(places[i].y())
                                                        .arg(place.x())
                                                        .arg(place.y())));
    }
}

void StoredTrialsWindowsTest::theCancelButtonNeverShowsWhileTheBytesGoOut()
{
    // Against the emulated units: a read shows Cancel while it waits for its
    // block; a store not while its text goes out ("Saving"), only while it
    // waits for the unit to say it is stored; the short write of the store
    // command shows no window at all.
    const std::string text = "3\r\nWalk 1\r\n" + std::string(5220, 't');
    struct Case {
        const char* name;
        std::function<bool(cCom&)> transfer;
        bool showsAWindow;
    };
    const Case cases[] = {
        {"read", [](cCom& com) { return com.getData(1000, 5234, true); }, true},
        {"storeCommand",
         [&text](cCom& com) {
             return com.writeDataCmd(*LinkProtocol::bulkWriteCommand(1000, static_cast<int64_t>(text.size()), 6));
         },
         false},
    };
    for (const Case& c : cases) {
        LinkRig rig(true);
        QVERIFY2(rig.connect(), c.name);
        QVERIFY2(c.transfer(rig.com), c.name);
        const auto& texts = rig.recorder.texts;
        QCOMPARE(texts.empty(), !c.showsAWindow);
        for (const auto& [shown, cancel] : texts)
            QVERIFY2(cancel, qPrintable(QString("%1: %2").arg(c.name, QString::fromStdString(shown))));
    }
    LinkRig rig(true);
    QVERIFY(rig.connect());
    QVERIFY(rig.com.writeDataCmd(*LinkProtocol::bulkWriteCommand(1000, static_cast<int64_t>(text.size()), 6)));
    QVERIFY(rig.com.writeData(text));
    const auto& texts = rig.recorder.texts;
    QVERIFY(texts.size() > 2);
    QCOMPARE(texts.front(), (std::pair<std::string, bool>{"Saving", false}));
    for (std::size_t i = 1; i < texts.size(); ++i)
        QVERIFY2(texts[i].second, texts[i].first.c_str());
}

void StoredTrialsWindowsTest::theProgressWindowIsPaintedWhenItFirstShows()
{
    // The desktop exposes a new window a while after it was shown; the
    // transfer starts only once the window is on screen with its texts.
    LateExposure late(150);
    RecordingLinkObserver panel;
    TransferObserver o(panel);
    o.progressOpen();
    comProgressWin* w = o.progressWindow();
    QVERIFY(w);
    QCOMPARE(late.held(), 1);
    // Nothing more is let in: the screen shows what was painted by now.
    QVERIFY2(darkPixels(*w, w->StaticText1->geometry()) > 20, "\"Please Wait...\" is on screen");
    QVERIFY2(darkPixels(*w, w->bytes->geometry()) > 20, "\"Bytes\" is on screen");
    late.finish();
    o.progressClose();
}

void StoredTrialsWindowsTest::renderShots()
{
    const QString folder = qEnvironmentVariable("KAVREN_SHOTS");
    if (folder.isEmpty())
        QSKIP("set KAVREN_SHOTS to a folder to render the windows");
    std::filesystem::create_directories(folder.toStdString());
    Selected s{};
    cDVDirectoryWin list(kRows, s, {});
    list.trialList->selectRow(1);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.grab().save(folder + "/stored-trials.png"));
    Rows many;
    for (int i = 0; i < 14; ++i)
        many.push_back({"Trial " + std::to_string(i + 1) + " of a long name that will not fit the list's width     1/11/26",
                        "1000,100"});
    cDVDirectoryWin full(many, s, {});
    full.show();
    QVERIFY(QTest::qWaitForWindowExposed(&full));
    QVERIFY(full.grab().save(folder + "/stored-trials-many.png"));
    // The question of Erase All, answered Cancel.
    QTimer::singleShot(0, &list, [&] {
        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QVERIFY(question->grab().save(folder + "/stored-trials-erase-question.png"));
            question->button(QMessageBox::Cancel)->click();
        }
    });
    list.PushButton3->click();
    QVERIFY(QFile::exists(folder + "/stored-trials-erase-question.png"));
    // After an Erase All whose list could not be read back.
    cDVDirectoryWin unread(kRows, s, [] { return TrialDirectory::Erasure{}; });
    unread.show();
    QVERIFY(QTest::qWaitForWindowExposed(&unread));
    QTimer::singleShot(0, &unread, [] {
        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            question->button(QMessageBox::Discard)->click();
    });
    unread.PushButton3->click();
    QVERIFY(unread.grab().save(folder + "/stored-trials-unread.png"));
    // After an Erase All refused because another unit is under the link.
    cDVDirectoryWin elsewhere(kRows, s, [] {
        SensorMemory::UnitCheck check;
        check.verdict = SensorMemory::UnitCheck::Verdict::otherUnit;
        check.readFrom = {1234, 1};
        check.onLine = 777;
        TrialDirectory::Erasure e;
        e.result = TrialDirectory::Erasure::Result::notSent;
        e.why = TrialDirectory::otherUnitRefusal(check, TrialDirectory::ListAct::erase);
        return e;
    });
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
    QTimer::singleShot(0, &elsewhere, [] {
        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            question->button(QMessageBox::Discard)->click();
    });
    elsewhere.PushButton3->click();
    QVERIFY(elsewhere.grab().save(folder + "/stored-trials-other-unit.png"));
    // The question before a trial is stored without what the unit cannot keep.
    RecordingLinkObserver panel;
    TransferObserver observer(panel);
    QTimer::singleShot(0, &list, [&] {
        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QVERIFY(question->grab().save(folder + "/store-trial-question.png"));
            question->button(QMessageBox::Cancel)->click();
        }
    });
    observer.confirm(StoredTrials::notKeptQuestion({"notes", "choice of included steps", "Vizudad offsets",
                                                    "QUIL prescription number"}),
                     StoredTrials::kStoreAnyway);
    QVERIFY(QFile::exists(folder + "/store-trial-question.png"));

    comProgressWin progress;
    progress.show();
    QVERIFY(QTest::qWaitForWindowExposed(&progress));
    QVERIFY(progress.grab().save(folder + "/progress-start.png"));
    // A read waiting for its block, and a store waiting for the unit: Cancel shows.
    progress.setCancellable(true);
    progress.setBytes("1024 / 5234 bytes.");
    progress.setBar(19);
    QVERIFY(progress.grab().save(folder + "/progress-read.png"));
    // A store: every byte sent, the unit storing them (the bar's estimate).
    progress.setBytes("19873 / 19873 bytes sent.");
    progress.setBar(50);
    QVERIFY(progress.grab().save(folder + "/progress-write.png"));
}

QTEST_MAIN(StoredTrialsWindowsTest)
#include "StoredTrialsWindowsTest.moc"
