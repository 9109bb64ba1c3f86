// The message windows: their layout and texts, the picture of each level,
// what an alert stops before it shows, the modal wait, and failures while
// stopping that never recurse and never lose the caller's message.
#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <optional>
#include <stdexcept>
#include <typeinfo>

#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/Pictures.h"
#include "shell/qt/QtHost.h"
#include "texts/LocalizationStrings.h"
#include "shell/qt/alertWin.h"
#include "support/qt/FakeBeeper.h"
#include "support/qt/RecordingAcquisitionStop.h"

using Resources::PictureId;

namespace {

// Collects every visible top-level message window. Closed windows that still wait for deferred
// deletion are hidden, so they are not counted.
QList<alertWin*> openWindows()
{
    QList<alertWin*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<alertWin*>(w); a && a->isVisible())
            out << a;
    return out;
}

// The texts of the visible message windows, sorted so that comparisons do not depend on top-level
// widget order. Duplicates stay in the list, so two windows with the same text would show up
// twice, which is how the duplicate test sees that only one window is open.
QStringList openMessages()
{
    QStringList out;
    for (alertWin* w : openWindows())
        out << w->alertfld->text();
    out.sort();
    return out;
}

// Closes every visible message window, then flushes deferred deletions so that windows scheduled
// for deletion are gone before the next test counts windows.
void closeAll()
{
    for (alertWin* w : openWindows())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Dismisses the modal window that will be open in `ms` milliseconds.
void dismissModalLater(int ms, std::function<void(QWidget*)> how)
{
    // The timer fires from whatever event loop runs next; for a modal call that is the loop the
    // host call blocks in. A delay of 0 runs the check as soon as that loop handles timers. `how`
    // is captured by value, because the caller's argument is gone by then.
    QTimer::singleShot(ms, [how] {
        // If no modal widget is active when the timer fires, `how` is never called, and the test's
        // own checks (such as QVERIFY(shown)) report it.
        if (QWidget* w = QApplication::activeModalWidget())
            how(w);
    });
}

} // namespace

class MessageWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, so windows left by one row never reach
    // openWindows() in the next.
    void cleanup() { closeAll(); }

    void theWindowHasItsControlsWhereTheyBelong_data();
    void theWindowHasItsControlsWhereTheyBelong();
    void theWindowIsFixedTitledAndStartsWithTheClock();
    void eachLevelShowsItsPicture_data();
    void eachLevelShowsItsPicture();
    void anAlertStopsAcquisitionBeforeItShows();
    void anAlertWithNothingWiredStopsNothingAndStillShows();
    void modalAndPopupMessagesStopNothing();
    void theModalAlertWaitsUntilTheUserClosesIt_data();
    void theModalAlertWaitsUntilTheUserClosesIt();
    void aFailedStopIsReportedOnceAndTheMessageStillShows_data();
    void aFailedStopIsReportedOnceAndTheMessageStillShows();
    void anAlertRaisedWhileStoppingShowsWithoutStoppingAgain();
    void twoAlertsGiveTwoWindowsThatCloseApart();
    void theSameMessageShowsInOneWindowWhileItIsOpen();
    void aLongMessageIsSetSmallerToFitWhole();
    void theMessageBoxShowsThePlainText();
    void aScreenReaderHearsEveryMessageAsATitledAlert_data();
    void aScreenReaderHearsEveryMessageAsATitledAlert();
    void aScreenReaderHearsTheMessageWithoutItsLineEnds_data();
    void aScreenReaderHearsTheMessageWithoutItsLineEnds();
};

// Expected geometry is in the parent's coordinates, together with the accessible name of each of
// the three controls.
void MessageWindowsTest::theWindowHasItsControlsWhereTheyBelong_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("alerticon") << "alerticon" << QRect(0, 0, 100, 150) << "Message";
    QTest::newRow("PushButton1") << "PushButton1" << QRect(177, 117, 110, 20) << "OK";
    QTest::newRow("alertfld") << "alertfld" << QRect(112, 14, 182, 99) << "Alert text";
}

void MessageWindowsTest::theWindowHasItsControlsWhereTheyBelong()
{
    QFETCH(QString, control);
    QFETCH(QRect, bounds);
    QFETCH(QString, accessibleName);
    // Built directly, without a host, so the row sees the window's default state.
    alertWin win;
    // Any control name other than the first two falls through to the text label.
    QWidget* w = control == "alerticon" ? static_cast<QWidget*>(win.alerticon)
                 : control == "PushButton1" ? static_cast<QWidget*>(win.PushButton1)
                                             : static_cast<QWidget*>(win.alertfld);
    QCOMPARE(w->geometry(), bounds);
    QCOMPARE(w->accessibleName(), accessibleName);
}

void MessageWindowsTest::theWindowIsFixedTitledAndStartsWithTheClock()
{
    alertWin win;
    // Titled with the application's name, never "Untitled".
    QCOMPARE(win.windowTitle(), QString("Kavren"));
    QCOMPARE(win.accessibleName(), QString("Kavren"));
    // A fixed 300 by 150; an equal minimum and maximum size means the window cannot be resized.
    QCOMPARE(win.size(), QSize(300, 150));
    QCOMPARE(win.minimumSize(), win.maximumSize());
    QVERIFY(win.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(win.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(win.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(win.PushButton1->text(), QString("OK"));
    QVERIFY(win.PushButton1->isDefault());
    QCOMPARE(win.alertfld->text(), QString("Alert text"));
    QCOMPARE(win.alertfld->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(win.alertfld->wordWrap());
    QCOMPARE(win.alertfld->textInteractionFlags(), Qt::NoTextInteraction);
    QCOMPARE(win.alerticon->focusPolicy(), Qt::NoFocus);
    // Before any message is set, the window shows the clock picture. Comparing cache keys checks
    // that the icon draws the same loaded pixmap, not just one with equal pixels.
    QCOMPARE(win.picture(), PictureId::smallclock1);
    QVERIFY(Pictures::smallclock1());
    QCOMPARE(win.alerticon->backdrop().cacheKey(), Pictures::smallclock1()->cacheKey());
    // Tab order is creation order: the picture takes no focus, so OK comes first.
    QCOMPARE(win.PushButton1->nextInFocusChain()->objectName(), win.alertfld->objectName());
}

// Level 4 is the only level whose picture depends on the function: alert shows waytogo, while
// modalalert and popupmessage show smallclock1. Levels 0, 5 and -1 lie outside 1 to 4 and all show
// smallclock1.
void MessageWindowsTest::eachLevelShowsItsPicture_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("picture");
    const struct {
        int level;
        PictureId alert, other;
    } rows[] = {{1, PictureId::cone, PictureId::cone},
                {2, PictureId::baby, PictureId::baby},
                {3, PictureId::smallclock1, PictureId::smallclock1},
                {4, PictureId::waytogo, PictureId::smallclock1},
                {0, PictureId::smallclock1, PictureId::smallclock1},
                {5, PictureId::smallclock1, PictureId::smallclock1},
                {-1, PictureId::smallclock1, PictureId::smallclock1}};
    // 7 levels times 3 functions give 21 rows. For example, row "alert 4" expects waytogo and row
    // "popupmessage 4" expects smallclock1. The picture is stored as an int for the data table.
    for (const auto& r : rows)
        for (const char* f : {"alert", "modalalert", "popupmessage"})
            QTest::addRow("%s %d", f, r.level)
                << QString(f) << r.level << static_cast<int>(QString(f) == "alert" ? r.alert : r.other);
}

void MessageWindowsTest::eachLevelShowsItsPicture()
{
    QFETCH(QString, function);
    QFETCH(int, level);
    QFETCH(int, picture);
    FakeBeeper beeper;
    QtHost host(beeper);
    const std::string message = "Unable to read sensor memory.";
    // Stays null unless the timer finds an alertWin as the active modal widget.
    alertWin* shown = nullptr;
    if (function == "modalalert") {
        // modalalert blocks inside its modal loop, so the checks run from the timer inside that
        // loop. Closing the window then ends the wait.
        dismissModalLater(0, [&](QWidget* w) {
            shown = qobject_cast<alertWin*>(w);
            if (shown) {
                QCOMPARE(shown->picture(), static_cast<PictureId>(picture));
                QCOMPARE(shown->alerticon->backdrop().cacheKey(),
                         Pictures::picture(static_cast<PictureId>(picture))->cacheKey());
                QCOMPARE(shown->alertfld->text(), QString::fromStdString(message));
                QCOMPARE(shown->windowModality(), Qt::ApplicationModal);
            }
            w->close();
        });
        host.modalalert(level, message);
        // Proves the timer ran and found the modal message window.
        QVERIFY(shown);
    } else {
        if (function == "alert")
            host.alert(level, message);
        else
            host.popupmessage(level, message);
        // alert and popupmessage return without waiting, so their window is already visible here.
        const auto windows = openWindows();
        QCOMPARE(windows.size(), 1);
        shown = windows.front();
        QCOMPARE(shown->picture(), static_cast<PictureId>(picture));
        QCOMPARE(shown->alerticon->backdrop().cacheKey(),
                 Pictures::picture(static_cast<PictureId>(picture))->cacheKey());
        QCOMPARE(shown->alertfld->text(), QString::fromStdString(message));
        QCOMPARE(shown->PushButton1->text(), QString("OK"));
    }
    // Every function beeps exactly once per message, whatever the level.
    QCOMPARE(beeper.beeps, 1);
}

void MessageWindowsTest::anAlertStopsAcquisitionBeforeItShows()
{
    FakeBeeper beeper;
    QtHost host(beeper);
    RecordingAcquisitionStop stop;
    host.setAcquisitionStop(&stop);
    // Nothing is on screen while the three steps run.
    stop.failIn = "stopSpooling";
    stop.failure = [] { QVERIFY(openWindows().isEmpty()); };
    host.alert(4, "Batch processing is complete.");
    // The order of the calls is part of the rule: pause the control panel, then stop the stream,
    // then stop spooling.
    QCOMPARE(stop.calls, (std::vector<std::string>{"pauseControlPanel", "stopStream", "stopSpooling"}));
    QCOMPARE(openMessages(), QStringList{"Batch processing is complete."});
    QCOMPARE(beeper.beeps, 1);
}

// No acquisition stop is set on this host, so alert must skip stopping and still show its window.
void MessageWindowsTest::anAlertWithNothingWiredStopsNothingAndStillShows()
{
    FakeBeeper beeper;
    QtHost host(beeper);
    host.alert(1, "No control panel yet.");
    QCOMPARE(openMessages(), QStringList{"No control panel yet."});
}

// Only alert stops acquisition; popupmessage and modalalert leave the recorder untouched.
void MessageWindowsTest::modalAndPopupMessagesStopNothing()
{
    FakeBeeper beeper;
    QtHost host(beeper);
    RecordingAcquisitionStop stop;
    host.setAcquisitionStop(&stop);
    host.popupmessage(1, "Battery low.");
    dismissModalLater(0, [](QWidget* w) { w->close(); });
    host.modalalert(1, "That trial is empty.");
    QVERIFY(stop.calls.empty());
    // The modal window was closed by the timer, so only the popup is left. The count of 2 is one
    // beep per message.
    QCOMPARE(openMessages(), QStringList{"Battery low."});
    QCOMPARE(beeper.beeps, 2);
}

// Three ways the user can end the modal wait: the OK button, the Return key and the window's close
// button.
void MessageWindowsTest::theModalAlertWaitsUntilTheUserClosesIt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "OK";
    QTest::newRow("Return") << "Return";
    QTest::newRow("close button") << "close";
}

void MessageWindowsTest::theModalAlertWaitsUntilTheUserClosesIt()
{
    QFETCH(QString, how);
    FakeBeeper beeper;
    QtHost host(beeper);
    bool seen = false;
    // A QPointer becomes null when the window is deleted, which the check below relies on.
    QPointer<QWidget> window;
    // A 60 ms delay makes the wait measurable: modalalert must not return before the window is
    // dismissed.
    dismissModalLater(60, [&](QWidget* w) {
        seen = true;
        window = w;
        auto* win = qobject_cast<alertWin*>(w);
        QVERIFY(win);
        if (how == "OK")
            QTest::mouseClick(win->PushButton1, Qt::LeftButton);
        else if (how == "Return")
            QTest::keyClick(win, Qt::Key_Return);
        else
            win->close();
    });
    QElapsedTimer clock;
    clock.start();
    host.modalalert(2, "Wait for me.");
    // Checking for 50 rather than 60 leaves 10 ms of slack below the timer's delay.
    QVERIFY(clock.elapsed() >= 50);
    QVERIFY(seen);
    // Deleted windows go through deferred deletion, so the posted deletes are flushed before
    // checking that the modal window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window); // closed and gone
    QVERIFY(openWindows().isEmpty());
}

// Maps each exception to the report the host shows. ObjectNotDefined and std::bad_optional_access
// give "Error: Object not defined."; std::out_of_range and std::length_error give "Object out of
// bounds."; std::bad_cast and std::bad_typeid give "Data type mismatch."; any other exception
// shows no report.
void MessageWindowsTest::aFailedStopIsReportedOnceAndTheMessageStillShows_data()
{
    QTest::addColumn<QString>("failIn");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("report");
    QTest::newRow("missing control panel") << "pauseControlPanel" << "missing" << "Error: Object not defined.";
    QTest::newRow("index out of range") << "stopStream" << "bounds" << "Object out of bounds.";
    QTest::newRow("type mismatch") << "stopSpooling" << "type" << "Data type mismatch.";
    QTest::newRow("length out of range") << "stopStream" << "length" << "Object out of bounds.";
    QTest::newRow("type id of nothing") << "stopSpooling" << "typeid" << "Data type mismatch.";
    QTest::newRow("empty optional") << "pauseControlPanel" << "optional" << "Error: Object not defined.";
    QTest::newRow("other failures are dropped") << "stopStream" << "other" << "";
}

void MessageWindowsTest::aFailedStopIsReportedOnceAndTheMessageStillShows()
{
    QFETCH(QString, failIn);
    QFETCH(QString, kind);
    QFETCH(QString, report);
    FakeBeeper beeper;
    QtHost host(beeper);
    RecordingAcquisitionStop stop;
    stop.failIn = failIn.toStdString();
    // `kind` is copied into the hook, which throws when the step named by failIn runs.
    stop.failure = [kind] {
        if (kind == "missing")
            throw ObjectNotDefined();
        if (kind == "bounds")
            throw std::out_of_range("step 7");
        if (kind == "type")
            throw std::bad_cast();
        if (kind == "length")
            throw std::length_error("step 7");
        if (kind == "typeid")
            throw std::bad_typeid();
        if (kind == "optional")
            throw std::bad_optional_access();
        throw std::runtime_error("something else");
    };
    host.setAcquisitionStop(&stop);
    host.alert(1, "Unable to read sensor memory.");

    // Every step was still tried, each once: the report stopped nothing again.
    QCOMPARE(stop.calls, (std::vector<std::string>{"pauseControlPanel", "stopStream", "stopSpooling"}));
    // The caller's message always shows. The report is added only when the row expects one, and
    // the list is sorted to match openMessages().
    QStringList expected{"Unable to read sensor memory."};
    if (!report.isEmpty())
        expected << report;
    expected.sort();
    QCOMPARE(openMessages(), expected);
    // A report window uses the baby picture, the same one eachLevelShowsItsPicture expects for
    // level 2.
    for (alertWin* w : openWindows())
        if (w->alertfld->text() == report)
            QCOMPARE(w->picture(), PictureId::baby);
}

void MessageWindowsTest::anAlertRaisedWhileStoppingShowsWithoutStoppingAgain()
{
    FakeBeeper beeper;
    QtHost host(beeper);
    RecordingAcquisitionStop stop;
    stop.failIn = "stopStream";
    // The hook raises a second alert from inside stopStream, re-entering alert while the first
    // alert is still stopping.
    stop.failure = [&host] { host.alert(1, "Unable to stop the stream."); };
    host.setAcquisitionStop(&stop);
    host.alert(1, "Sensor not found.");
    // Each step appears exactly once. If the nested alert had stopped again, the list would hold
    // the three steps a second time.
    QCOMPARE(stop.calls, (std::vector<std::string>{"pauseControlPanel", "stopStream", "stopSpooling"}));
    QCOMPARE(openMessages(), (QStringList{"Sensor not found.", "Unable to stop the stream."}));
}

void MessageWindowsTest::twoAlertsGiveTwoWindowsThatCloseApart()
{
    FakeBeeper beeper;
    QtHost host(beeper);
    host.alert(1, "first");
    host.alert(1, "second");
    QCOMPARE(openMessages(), (QStringList{"first", "second"}));
    for (alertWin* w : openWindows())
        if (w->alertfld->text() == "first")
            QTest::mouseClick(w->PushButton1, Qt::LeftButton);
    QCOMPARE(openMessages(), QStringList{"second"});
    // An empty message still gets its own window.
    host.alert(1, "");
    QCOMPARE(openMessages(), (QStringList{"", "second"}));
}

void MessageWindowsTest::theSameMessageShowsInOneWindowWhileItIsOpen()
{
    using Show = void (QtHost::*)(int, const std::string&);
    // Member function pointers let one scenario run for both alert and popupmessage.
    const std::pair<const char*, Show> kinds[] = {{"alert", &QtHost::alert}, {"popup", &QtHost::popupmessage}};
    for (const auto& [name, show] : kinds) {
        FakeBeeper beeper;
        // A fresh beeper and host for each kind, so beep counts start at zero.
        QtHost host(beeper);
        // A retrieval that fails twice in a row.
        (host.*show)(1, "Retrieving trial from pyramid failed.");
        (host.*show)(1, "Retrieving trial from pyramid failed.");
        // The repeated text does not open a second window while the first is visible. It still
        // beeps, which gives 2 beeps.
        QCOMPARE(openMessages(), QStringList{"Retrieving trial from pyramid failed."});
        QCOMPARE(beeper.beeps, 2);
        // Another message has its own window; once closed, the first can come again.
        (host.*show)(1, "Battery low.");
        QCOMPARE(openMessages(), (QStringList{"Battery low.", "Retrieving trial from pyramid failed."}));
        for (alertWin* w : openWindows())
            if (w->alertfld->text() == "Retrieving trial from pyramid failed.")
                QTest::mouseClick(w->PushButton1, Qt::LeftButton);
        (host.*show)(1, "Retrieving trial from pyramid failed.");
        QCOMPARE(openMessages(), (QStringList{"Battery low.", "Retrieving trial from pyramid failed."}));
        closeAll();
        // The kind's name appears in the failure message, so a failing run shows which function it
        // was.
        QVERIFY2(openMessages().isEmpty(), name);
    }
}

void MessageWindowsTest::aLongMessageIsSetSmallerToFitWhole()
{
    alertWin win;
    // The label's pixel size before any message is set, which serves as the usual size.
    const int usual = QFontInfo(win.alertfld->font()).pixelSize();
    const QString longText = QString("The sensor unit did not answer while its calibration was being read. "
                                     "Check that the Kavren Master is switched on, that its Check light is lit "
                                     "and that the prosthesis is not moved, then connect again. If the Check light stays dark, "
                                     "change the batteries of the Kavren Master and press its Start button once more.");
    win.setMessage(longText);
    QCOMPARE(win.alertfld->text(), longText);
    const QFont f = win.alertfld->font();
    // The failure message prints both sizes, for example "13 then 9".
    QVERIFY2(QFontInfo(f).pixelSize() < usual, qPrintable(QString("%1 then %2").arg(usual).arg(QFontInfo(f).pixelSize())));
    // A height of 100000 leaves only the label's width to force line breaks, so the measured
    // height is what the wrapped text needs at the reduced font.
    const QRect needed =
        QFontMetrics(f).boundingRect(QRect(0, 0, win.alertfld->width(), 100000), Qt::TextWordWrap, longText);
    QVERIFY(needed.height() <= win.alertfld->height());
    // A short message keeps the usual size.
    win.setMessage("Short.");
    // Setting a short message returns the font to the usual size instead of keeping the reduced
    // one.
    QCOMPARE(QFontInfo(win.alertfld->font()).pixelSize(), usual);
}

void MessageWindowsTest::theMessageBoxShowsThePlainText()
{
    FakeBeeper beeper;
    QtHost host(beeper);
    QString seen;
    dismissModalLater(0, [&](QWidget* w) {
        // Only a QMessageBox is read and accepted; accepting it ends its exec loop.
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            seen = box->text();
            box->accept();
        }
    });
    host.messageBox("Preferences updated.");
    QCOMPARE(seen, QString("Preferences updated."));
    host.beep();
    // The total is 1 after both calls, so messageBox itself did not beep and beep() counted once.
    QCOMPARE(beeper.beeps, 1);
}

void MessageWindowsTest::aScreenReaderHearsEveryMessageAsATitledAlert_data()
{
    QTest::addColumn<QString>("function");
    for (const char* f : {"alert", "popupmessage", "modalalert", "messageBox"})
        QTest::newRow(f) << QString(f);
}

void MessageWindowsTest::aScreenReaderHearsEveryMessageAsATitledAlert()
{
    QFETCH(QString, function);
    FakeBeeper beeper;
    QtHost host(beeper);
    const std::string message = "Calibration saved to Dorvan.";
    // Defaults to NoRole, so if `look` never ran, the role check fails.
    struct Seen {
        QAccessible::Role role = QAccessible::NoRole;
        QString name, title;
    } seen;
    const auto look = [&seen](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        seen.role = a->role();
        seen.name = a->text(QAccessible::Name);
        seen.title = w->windowTitle();
    };
    if (function == "modalalert" || function == "messageBox") {
        dismissModalLater(0, [&](QWidget* w) {
            look(w);
            w->close();
        });
        if (function == "modalalert")
            host.modalalert(4, message);
        else
            host.messageBox(message);
    } else {
        if (function == "alert")
            host.alert(4, message);
        else
            host.popupmessage(4, message);
        const auto windows = openWindows();
        QCOMPARE(windows.size(), 1);
        look(windows.front());
    }
    // Every kind of message is announced as an alert, and its title and accessible name are the
    // application name rather than the message.
    QCOMPARE(seen.role, QAccessible::AlertMessage);
    QCOMPARE(seen.title, QString("Kavren"));
    QCOMPARE(seen.name, QString("Kavren"));
}

void MessageWindowsTest::aScreenReaderHearsTheMessageWithoutItsLineEnds_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("heard");
    // A text of the application's own that ends in a carriage return, and
    // one of several lines with every kind of line end.
    const QString noConnection = QString::fromStdString(LocalizationStrings::noPrevBluetoothStr());
    // The expected heard text drops exactly the last character, so this text must end in a
    // carriage return.
    QVERIFY(noConnection.endsWith('\r'));
    // Expected result: "\r\n" and the lone "\r" each become one space, and the trailing " \n\n" is
    // dropped. That gives "Calibration saved to Dorvan. It holds: temperature 21".
    const QString lines = "Calibration saved to Dorvan.\r\nIt holds:\rtemperature 21 \n\n";
    for (const char* f : {"alert", "popupmessage", "modalalert", "messageBox"}) {
        QTest::addRow("%s, carriage return", f) << QString(f) << noConnection << noConnection.chopped(1);
        QTest::addRow("%s, lines", f) << QString(f) << lines
                                      << QString("Calibration saved to Dorvan. It holds: temperature 21");
    }
}

// What a screen reader is given of a message, its window and everything in
// it, holds no line end; the window shows the text as it was given.
void MessageWindowsTest::aScreenReaderHearsTheMessageWithoutItsLineEnds()
{
    // The row gives the function, the message as sent, and the text the accessible tree must
    // contain.
    QFETCH(QString, function);
    QFETCH(QString, message);
    QFETCH(QString, heard);
    FakeBeeper beeper;
    QtHost host(beeper);
    QStringList texts;
    QString shown;
    const auto look = [&](QWidget* w) {
        // Every text of the window's accessible tree.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
            for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
                if (const QString text = a->text(t); !text.isEmpty())
                    texts << text;
            for (int i = 0; i < a->childCount(); ++i)
                if (QAccessibleInterface* child = a->child(i))
                    walk(child);
        };
        walk(QAccessible::queryAccessibleInterface(w));
        // The visible text is read from the widget that shows it: the box's text or the alert's
        // label.
        if (auto* box = qobject_cast<QMessageBox*>(w))
            shown = box->text();
        else if (auto* alert = qobject_cast<alertWin*>(w))
            shown = alert->alertfld->text();
    };
    if (function == "modalalert" || function == "messageBox") {
        dismissModalLater(0, [&](QWidget* w) {
            look(w);
            w->close();
        });
        if (function == "modalalert")
            host.modalalert(1, message.toStdString());
        else
            host.messageBox(message.toStdString());
    } else {
        if (function == "alert")
            host.alert(1, message.toStdString());
        else
            host.popupmessage(1, message.toStdString());
        const auto windows = openWindows();
        QCOMPARE(windows.size(), 1);
        look(windows.front());
    }
    // The window shows the message exactly as given, line ends included.
    QCOMPARE(shown, message);
    // On failure, every collected text is printed, separated by " | ".
    QVERIFY2(texts.contains(heard), qPrintable(texts.join(" | ")));
    for (const QString& t : texts)
        QVERIFY2(!t.contains('\r') && !t.contains('\n'), qPrintable(QString("read with a line end: ") + t));
}

// QTEST_MAIN builds a QApplication, which the widgets and modal loops need.
QTEST_MAIN(MessageWindowsTest)
#include "MessageWindowsTest.moc"
