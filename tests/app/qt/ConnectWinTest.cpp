// The connect dialog offscreen: its controls in their places, its texts, and
// what confirming and cancelling do to the answer and the preferences.
#include <QtTest>

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <optional>

#include "app/qt/ConnectWin.h"
#include "link/qt/ConnectionListMenu.h"
#include "shell/cPrefs.h"
#include "support/FakeHost.h"
#include "support/qt/Accessibility.h"

namespace {

// A connect dialog on a temporary preferences folder, with a fake host that records messages and
// callbacks that store the answer and count calls.
struct Dialog {
    // ports is what the dialog's port lister returns: the two defaults unless a test passes
    // others.
    explicit Dialog(std::vector<std::string> ports = {"/dev/ttyUSB0", "/dev/pts/7"})
        : prefs(dir.path().toStdString(), host)
    {
        // Built in the body, after every other member, because the dialog takes prefs and host by
        // reference and its callbacks capture this.
        win = std::make_unique<ConnectWin>(ConnectWin::Parts{prefs, host, dir.path().toStdString(),
                                                             [ports] { return ports; },
                                                             [this](bool ok) { answer = ok; }, [this] { ++shows; }});
    }
    QTemporaryDir dir;
    FakeHost host;
    cPrefs prefs;
    // Empty until the dialog answers; true on confirm, false on cancel.
    std::optional<bool> answer;
    int shows = 0;
    // Declared last, so destroyed first, before the prefs and host it refers to.
    std::unique_ptr<ConnectWin> win;
};

} // namespace

class ConnectWinTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlStandsWhereTheLayoutPutsIt()
    {
        Dialog d;
        d.win->show();
        QCOMPARE(d.win->size(), QSize(620, 294));
        QCOMPARE(d.win->windowTitle(), QString("Make Bluetooth Connection..."));
        struct Place {
            const char* name;
            QRect rect;
        };
        // The expected geometry of each control inside the dialog, looked up by object name.
        const Place table[] = {
            {"alerticon", {-3, -4, 216, 300}},  {"PushButton1", {325, 266, 287, 20}},
            {"alertfld", {244, 14, 348, 175}},  {"PushButton2", {219, 266, 100, 20}},
            {"portfld", {325, 201, 284, 21}},   {"LiveConnectionPop", {325, 227, 287, 27}},
        };
        for (const Place& p : table) {
            QWidget* w = d.win->findChild<QWidget*>(p.name);
            QVERIFY2(w, p.name);
            QCOMPARE(w->geometry(), p.rect);
            QVERIFY2(readable(w), p.name);
        }
        QCOMPARE(d.win->PushButton1->text(), QString("Check Light Is On"));
        QVERIFY(d.win->PushButton1->isDefault());
        QCOMPARE(d.win->PushButton2->text(), QString("Cancel"));
        QCOMPARE(d.win->portfld->text(), QString("Connect to: "));
        QCOMPARE(d.win->alertfld->text(),
                 QString("Press the Start button on Kavren before proceeding. The amber Check light should illuminate "
                         "on the Kavren Master.\n\nThe prosthesis should be upright, not moved and not weightbearing "
                         "until the Dorvan calibration is complete."));
        QCOMPARE(d.win->alertfld->font().pixelSize(), 14);
        // Centred on the screen.
        const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
        // Centred horizontally to within one pixel, allowing for integer rounding of the centre.
        QVERIFY(qAbs(d.win->frameGeometry().center().x() - a.center().x()) <= 1);
    }

    void confirmingSavesThePortAndAnswersYes()
    {
        Dialog d;
        // Choosing a port in the list already puts it in the in-memory preferences, before any
        // confirm.
        d.win->LiveConnectionPop->setCurrentIndex(d.win->LiveConnectionPop->findData("/dev/pts/7"));
        QCOMPARE(d.prefs.pPortname, std::string("/dev/pts/7"));
        d.win->show();
        // The dialog must be exposed for the key press to reach it.
        QVERIFY(QTest::qWaitForWindowExposed(d.win.get()));
        // Return presses the default button, PushButton1, which confirms.
        QTest::keyClick(d.win.get(), Qt::Key_Return);
        QCOMPARE(d.answer, std::optional<bool>(true));
        QCOMPARE(d.shows, 1);
        QVERIFY(d.host.messages.size() == 1 && d.host.messages[0].text == "Preferences updated.");
        QFile f(d.dir.filePath("Kavren Prefs"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file stores each setting as name#value on a line of its own.
        QVERIFY(f.readAll().contains("Portname#/dev/pts/7\n"));
    }

    void cancellingAnswersNoAndWritesNothing()
    {
        Dialog d;
        // A choice is made and then cancelled: none of it is written.
        d.win->LiveConnectionPop->setCurrentIndex(1);
        QTest::keyClick(d.win.get(), Qt::Key_Escape);
        QCOMPARE(d.answer, std::optional<bool>(false));
        QCOMPARE(d.shows, 1);
        QVERIFY(!QFile::exists(d.dir.filePath("Kavren Prefs")));
        QVERIFY(d.host.messages.empty());
    }

    // Two copies on one preferences folder: the other copy saved Metric
    // after this one read the file; this copy's Connect saves its port only,
    // keeps Metric in the file and takes it into memory. A port the other
    // copy saved meanwhile is replaced by the one this connection is made
    // on, and the message names both.
    void confirmingSavesThePortOnlyOverAnotherCopysChanges()
    {
        Dialog d;
        FakeHost otherHost;
        // A second cPrefs on the same folder, acting as the other copy.
        cPrefs other(d.dir.path().toStdString(), otherHost);
        // Both read the file before the other writes to it, so this copy's view is out of date
        // when it confirms.
        QVERIFY(d.prefs.readPrefs());
        QVERIFY(other.readPrefs());
        other.pUnits = Globals::myunits::metric;
        QVERIFY(other.writeprefs());
        d.win->LiveConnectionPop->setCurrentIndex(d.win->LiveConnectionPop->findData("/dev/pts/7"));
        d.host.messages.clear();
        d.win->PushButton1->click();
        QCOMPARE(d.answer, std::optional<bool>(true));
        QCOMPARE(d.prefs.pUnits, Globals::myunits::metric);
        const auto file = [&d] {
            QFile f(d.dir.filePath("Kavren Prefs"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // The other copy's Metric is kept, with this copy's port after it.
        QVERIFY(file().startsWith("Metric#1\nPortname#/dev/pts/7\n"));
        QCOMPARE(d.host.messages.size(), size_t(1));

        other.pPortname = "/dev/ttyS9";
        QVERIFY(other.writeprefs());
        // A second dialog on the same preferences, host and folder as d; its own temporary folder
        // and prefs go unused.
        Dialog again;
        again.win = std::make_unique<ConnectWin>(ConnectWin::Parts{d.prefs, d.host, d.dir.path().toStdString(),
                                                                   [] { return std::vector<std::string>{"/dev/ttyUSB0", "/dev/pts/7"}; },
                                                                   [&again](bool ok) { again.answer = ok; }, [] {}});
        // In memory the port is still the one from the first confirm, while the file now holds the
        // other copy's port.
        QCOMPARE(d.prefs.pPortname, std::string("/dev/pts/7"));
        d.host.messages.clear();
        again.win->PushButton1->click();
        // Two messages: the first names the replaced port and its replacement, the second is the
        // usual confirmation.
        QCOMPARE(d.host.messages.size(), size_t(2));
        QCOMPARE(d.host.messages[0].text,
                 std::string("Another copy of Kavren had saved other preferences since this copy read them. This "
                             "copy's replace them:\n\nPort: /dev/ttyS9, replaced by /dev/pts/7\n"));
        QCOMPARE(d.host.messages[1].text, std::string("Preferences updated."));
        QVERIFY(file().startsWith("Metric#1\nPortname#/dev/pts/7\n"));
    }

    void withoutPortsTheListSaysSoAndConfirmingStillAnswersYes()
    {
        Dialog d(std::vector<std::string>{});
        // A saved port that the empty list cannot show.
        d.prefs.pPortname = "/dev/ttyUSB3";
        d.win = std::make_unique<ConnectWin>(ConnectWin::Parts{d.prefs, d.host, d.dir.path().toStdString(),
                                                               [] { return std::vector<std::string>{}; },
                                                               [&d](bool ok) { d.answer = ok; }, [] {}});
        // With no ports, the list holds one placeholder entry and is disabled, while the confirm
        // button stays enabled.
        QCOMPARE(d.win->LiveConnectionPop->count(), 1);
        QCOMPARE(d.win->LiveConnectionPop->currentText(), QString("None Found."));
        QVERIFY(!d.win->LiveConnectionPop->isEnabled());
        QVERIFY(d.win->PushButton1->isEnabled());
        d.win->PushButton1->click();
        QCOMPARE(d.answer, std::optional<bool>(true));
    }
};

QTEST_MAIN(ConnectWinTest)
#include "ConnectWinTest.moc"
