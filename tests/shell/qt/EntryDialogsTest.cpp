// The text-entry dialogs: controls where they belong, their texts, what OK,
// Cancel, Escape and the close box leave in myName, and resizing.
#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/qt/EntryDialogs.h"
#include "support/qt/WindowGoes.h"

namespace {

// Asks Qt's accessibility layer for the name a screen reader would announce for w. If Qt offers no
// interface for the widget, the result is an empty string, so the callers' isEmpty checks fail
// instead of dereferencing null.
QString accessibleName(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// Builds the dialog named in a data row; any name other than "EnterFileNameWin" gives a UserEntry.
// The file-name dialog gets a fixed clock of 5 March 2024. With the US English default set in
// initTestCase, the date it appends is always 3/5/24.
std::unique_ptr<EntryDialog> make(const QString& which)
{
    if (which == "EnterFileNameWin") {
        auto d = std::make_unique<EnterFileNameWin>();
        d->today = [] { return QDate(2024, 3, 5); };
        return d;
    }
    return std::make_unique<UserEntry>();
}

// The two dialogs keep their prompt label in different members, so this picks one by dynamic type:
// StaticText1 for EnterFileNameWin, prompt otherwise. The static_cast takes any other dialog to be
// a UserEntry, as make() produces.
QLabel* labelOf(EntryDialog& d)
{
    if (auto* e = qobject_cast<EnterFileNameWin*>(&d))
        return e->StaticText1;
    return static_cast<UserEntry&>(d).prompt;
}

// Runs the dialog modally; `act` is done to it once it is up.
void runWith(EntryDialog& d, std::function<void(EntryDialog&)> act)
{
    // A zero-delay timer fires only after exec() has started its event loop, so act runs against a
    // dialog that is already up. acted records whether the dialog really was the active modal
    // widget. If it was not, act is skipped and the QVERIFY after exec fails.
    bool acted = false;
    QTimer::singleShot(0, [&] {
        acted = QApplication::activeModalWidget() == &d;
        if (acted)
            act(d);
        if (d.isVisible()) // a failed check must not leave the test waiting
            d.hide();
    });
    // Blocks until the dialog is hidden, either by act (OK, Cancel, Escape, close) or by the
    // timer's fallback hide.
    d.exec();
    QVERIFY(acted);
    // Also requires that exec returned with the dialog no longer shown.
    QVERIFY(!d.isVisible());
}

} // namespace

class EntryDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Pins the default locale so dates format as month/day/two-digit year, e.g. 5 March 2024 as
    // 3/5/24; every expected myName holding a date depends on this.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void theControlsAreWhereTheyBelong_data();
    void theControlsAreWhereTheyBelong();
    void theTextsAreExact();
    void okGivesTheText_data();
    void okGivesTheText();
    void everyWayOutButOkGivesNothing_data();
    void everyWayOutButOkGivesNothing();
    void theDateIsTakenWhenOkIsPressed();
    void thePortNameTheCallerSelectedIsReplacedByTyping();
    void resizingMovesNoControl();
    void askAnswersTheTextUnlessItsWindowWent_data();
    void askAnswersTheTextUnlessItsWindowWent();
};

// Both dialogs share one layout, so each of the four controls gets one row per dialog, eight rows
// in all, with bounds relative to the dialog.
void EntryDialogsTest::theControlsAreWhereTheyBelong_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("bounds");
    for (const char* dialog : {"EnterFileNameWin", "UserEntry"}) {
        QTest::addRow("%s OK", dialog) << dialog << "PushButton1" << QRect(207, 99, 123, 20);
        QTest::addRow("%s Cancel", dialog) << dialog << "PushButton2" << QRect(78, 99, 117, 20);
        QTest::addRow("%s field", dialog) << dialog << "filenamefld" << QRect(20, 50, 310, 22);
        QTest::addRow("%s label", dialog) << dialog << "label" << QRect(20, 18, 310, 20);
    }
}

void EntryDialogsTest::theControlsAreWhereTheyBelong()
{
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QRect, bounds);
    auto d = make(dialog);
    // Any control name other than the first three falls through to the dialog's label.
    QWidget* w = control == "PushButton1"   ? static_cast<QWidget*>(d->PushButton1)
                 : control == "PushButton2" ? static_cast<QWidget*>(d->PushButton2)
                 : control == "filenamefld" ? static_cast<QWidget*>(d->filenamefld)
                                            : static_cast<QWidget*>(labelOf(*d));
    QCOMPARE(w->geometry(), bounds);
    QVERIFY2(!accessibleName(w).isEmpty(), qPrintable(control));
    // Every row also checks the window itself: a 347x131 starting size, a 64x64 minimum, a width
    // practically without limit, application modality, and close and minimize buttons without
    // maximize.
    QCOMPARE(d->size(), QSize(347, 131));
    QCOMPARE(d->minimumSize(), QSize(64, 64));
    QVERIFY(d->maximumWidth() > 10000);
    QCOMPARE(d->windowModality(), Qt::ApplicationModal);
    QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(d->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Tab order: OK, Cancel, the field.
    QCOMPARE(d->PushButton1->nextInFocusChain(), static_cast<QWidget*>(d->PushButton2));
    QCOMPARE(d->PushButton2->nextInFocusChain(), static_cast<QWidget*>(d->filenamefld));
    // OK is the default button, which is why Return in the field accepts the dialog in
    // okGivesTheText.
    QVERIFY(d->PushButton1->isDefault());
}

void EntryDialogsTest::theTextsAreExact()
{
    EnterFileNameWin store;
    QCOMPARE(store.windowTitle(), QString("Store Trial in Dorvan..."));
    QCOMPARE(store.StaticText1->text(), QString("Store Trial in Dorvan..."));
    UserEntry alias;
    QCOMPARE(alias.windowTitle(), QString("Edit Port Name"));
    // UserEntry's prompt is filled in by whoever opens it, so the test sets it and checks that the
    // accessible name follows the label's text.
    alias.prompt->setText("Enter a name for this connection.");
    QCOMPARE(accessibleName(alias.prompt), QString("Enter a name for this connection."));
    for (EntryDialog* d : {static_cast<EntryDialog*>(&store), static_cast<EntryDialog*>(&alias)}) {
        QCOMPARE(d->PushButton1->text(), QString("OK"));
        QCOMPARE(d->PushButton2->text(), QString("Cancel"));
        QCOMPARE(d->filenamefld->placeholderText(), QString("Name"));
        QCOMPARE(d->filenamefld->text(), QString());
        QCOMPARE(d->myName, QString());
        // The limit must be large enough that a long name is never cut off.
        QVERIFY(d->filenamefld->maxLength() > 100000);
    }
}

void EntryDialogsTest::okGivesTheText_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("myName");
    // For the file-name dialog, OK gives the typed text, five blanks and the date: "Walk A"
    // becomes "Walk A     3/5/24". The rows also show that blanks stay, that ( ) become [ ], and
    // that a tab becomes a space. UserEntry gives the text back untrimmed, only turning tabs into
    // spaces.
    QTest::newRow("trial name") << "EnterFileNameWin" << "Walk A" << "click" << "Walk A     3/5/24";
    QTest::newRow("trial name by Return") << "EnterFileNameWin" << "Walk A" << "Return" << "Walk A     3/5/24";
    QTest::newRow("empty trial name") << "EnterFileNameWin" << "" << "click" << "     3/5/24";
    QTest::newRow("blanks stay") << "EnterFileNameWin" << " x " << "click" << " x      3/5/24";
    QTest::newRow("no parenthesis or tab") << "EnterFileNameWin" << "Run (1)\tA" << "click" << "Run [1] A     3/5/24";
    QTest::newRow("alias") << "UserEntry" << "  dock  " << "click" << "  dock  ";
    QTest::newRow("alias by Return") << "UserEntry" << "dock" << "Return" << "dock";
    QTest::newRow("empty alias") << "UserEntry" << "" << "click" << "";
    QTest::newRow("alias without tab") << "UserEntry" << "left\tdock" << "click" << "left dock";
}

void EntryDialogsTest::okGivesTheText()
{
    QFETCH(QString, dialog);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, myName);
    auto d = make(dialog);
    // The text is in place before exec, so the rows differ only in how the dialog is accepted.
    d->filenamefld->setText(typed);
    runWith(*d, [&](EntryDialog& dlg) {
        // Return pressed inside the field must act exactly like clicking OK.
        if (how == "Return")
            QTest::keyClick(dlg.filenamefld, Qt::Key_Return);
        else
            QTest::mouseClick(dlg.PushButton1, Qt::LeftButton);
    });
    QCOMPARE(d->myName, myName);
}

void EntryDialogsTest::everyWayOutButOkGivesNothing_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("how");
    // Two dialogs times three ways out gives six rows.
    for (const char* dialog : {"EnterFileNameWin", "UserEntry"})
        for (const char* how : {"Cancel", "Escape", "close box"})
            QTest::addRow("%s %s", dialog, how) << dialog << how;
}

void EntryDialogsTest::everyWayOutButOkGivesNothing()
{
    QFETCH(QString, dialog);
    QFETCH(QString, how);
    auto d = make(dialog);
    // Text is entered first, so an empty myName afterwards shows that the text was dropped and not
    // merely absent.
    d->filenamefld->setText("Walk A");
    runWith(*d, [&](EntryDialog& dlg) {
        if (how == "Cancel")
            QTest::mouseClick(dlg.PushButton2, Qt::LeftButton);
        else if (how == "Escape")
            QTest::keyClick(dlg.filenamefld, Qt::Key_Escape);
        else
            dlg.close();
    });
    QCOMPARE(d->myName, QString());
}

void EntryDialogsTest::theDateIsTakenWhenOkIsPressed()
{
    EnterFileNameWin d;
    QDate date(2024, 3, 5);
    // The clock reads date by reference, so changing it while the dialog is up tells whether the
    // date is taken at OK or earlier.
    d.today = [&date] { return date; };
    d.filenamefld->setText("Walk A");
    runWith(d, [&](EntryDialog& dlg) {
        date = QDate(2024, 12, 31); // midnight passed while the dialog was up
        QTest::mouseClick(dlg.PushButton1, Qt::LeftButton);
    });
    // 12/31/24 rather than 3/5/24 shows the date was read when OK was clicked.
    QCOMPARE(d.myName, QString("Walk A     12/31/24"));
    // Stored again: the first date stays and a second is added.
    EnterFileNameWin again;
    again.today = [] { return QDate(2025, 1, 2); };
    again.filenamefld->setText(d.myName);
    runWith(again, [](EntryDialog& dlg) { QTest::mouseClick(dlg.PushButton1, Qt::LeftButton); });
    // The earlier date stays as part of the typed text, and 1/2/25 follows after another five
    // blanks.
    QCOMPARE(again.myName, QString("Walk A     12/31/24     1/2/25"));
}

void EntryDialogsTest::thePortNameTheCallerSelectedIsReplacedByTyping()
{
    UserEntry d;
    d.prompt->setText("Enter a name for this connection.");
    d.filenamefld->setText("/dev/ttyUSB0");
    // Preselects the current name, as a caller would when offering the port name for editing.
    d.filenamefld->selectAll();
    runWith(d, [](EntryDialog& dlg) {
        // Showing the dialog must keep the selection and put focus in the field, so that the first
        // key typed replaces the whole name.
        QCOMPARE(dlg.filenamefld->selectedText(), QString("/dev/ttyUSB0"));
        QCOMPARE(dlg.focusWidget(), static_cast<QWidget*>(dlg.filenamefld));
        QTest::keyClicks(dlg.filenamefld, "Master");
        QTest::keyClick(dlg.filenamefld, Qt::Key_Return);
    });
    // Only the typed word remains, showing the selected name was replaced rather than appended to.
    QCOMPARE(d.myName, QString("Master"));
}

void EntryDialogsTest::resizingMovesNoControl()
{
    for (const char* which : {"EnterFileNameWin", "UserEntry"}) {
        auto d = make(which);
        // Shown so the geometry below is what the user would see.
        d->show();
        const QList<QRect> before{d->PushButton1->geometry(), d->PushButton2->geometry(),
                                  d->filenamefld->geometry(), labelOf(*d)->geometry()};
        d->resize(700, 400);
        // Lets the resize and any layout events be handled before the geometry is read again.
        QCoreApplication::processEvents();
        QCOMPARE(d->size(), QSize(700, 400));
        QCOMPARE((QList<QRect>{d->PushButton1->geometry(), d->PushButton2->geometry(), d->filenamefld->geometry(),
                               labelOf(*d)->geometry()}),
                 before);
        // Even at the 64x64 minimum, below the starting size, OK keeps its place.
        d->resize(64, 64);
        QCoreApplication::processEvents();
        QCOMPARE(d->PushButton1->geometry(), before[0]);
        // Hidden so that only one dialog is up at a time while the loop continues.
        d->hide();
    }
}

// Two dialogs, three ties and three fates of the window give eighteen rows.
void EntryDialogsTest::askAnswersTheTextUnlessItsWindowWent_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("tie");    // "parent", "owner" or "command": how it belongs to the window
    QTest::addColumn<QString>("window"); // "stays", "closed" or "deleted"
    for (const char* dialog : {"EnterFileNameWin", "UserEntry"})
        for (const char* tie : {"parent", "owner", "command"})
            for (const char* window : {"stays", "closed", "deleted"})
                QTest::addRow("%s, its %s window %s", dialog, tie, window) << dialog << tie << window;
}

// ask() answers what OK forms, and nothing when the window the dialog
// belongs to went while it was up (the text typed is then not used).
void EntryDialogsTest::askAnswersTheTextUnlessItsWindowWent()
{
    QFETCH(QString, dialog);
    QFETCH(QString, tie);
    QFETCH(QString, window);
    // w is a QPointer, so it turns null if the window is deleted during ask(); the delete at the
    // end then deletes null, which does nothing.
    QPointer<QWidget> w = new QWidget;
    w->show();
    // Only the "parent" tie makes w the dialog's Qt parent. The "owner" tie passes w to ask(). The
    // "command" tie hands w to a ModalRun::Command that lives across the ask() call.
    QWidget* parent = tie == "parent" ? w.data() : nullptr;
    EntryDialog* d = dialog == "EnterFileNameWin" ? static_cast<EntryDialog*>(new EnterFileNameWin(parent))
                                                  : static_cast<EntryDialog*>(new UserEntry(parent));
    // guard turns null once the dialog object is destroyed; the check after ask() requires that to
    // have happened in every row.
    QPointer<EntryDialog> guard = d;
    d->filenamefld->setText("dock");
    // The first function recognises the dialog as the modal widget to wait for. The second acts
    // once it is up: it clicks OK when the window stays, and otherwise closes or deletes w.
    WindowGoes answers([&](QWidget* m) { return m == d; },
                       [&] {
                           if (window == "stays")
                               QMetaObject::invokeMethod(d->PushButton1, "click", Qt::QueuedConnection);
                           else
                               goAway(w, window == "closed" ? WindowGoes::Way::closed : WindowGoes::Way::deleted);
                       });
    QString answer;
    if (tie == "command") {
        // Scoped to this branch, so the command exists only while ask() runs.
        const ModalRun::Command command(w);
        answer = EntryDialog::ask(d, ModalRun::ofCommand);
    } else {
        answer = EntryDialog::ask(d, tie == "owner" ? w.data() : nullptr);
    }
    QVERIFY(answers.acted());
    QVERIFY(!answers.lingered());
    QVERIFY(!guard);
    // When the window stays, the file-name dialog appends a date, so only the start of the answer
    // is compared.
    if (window == "stays")
        QVERIFY(answer.startsWith("dock"));
    else
        QCOMPARE(answer, QString());
    delete w.data();
}

QTEST_MAIN(EntryDialogsTest)
#include "EntryDialogsTest.moc"
