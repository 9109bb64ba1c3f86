// The splash and About window: controls where they belong, the about text,
// closing at the first key or click, the pointer over it, and About never
// waiting.
#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QLabel>

#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/Pictures.h"
#include "shell/qt/Splash.h"

namespace {
// Gives the name a screen reader would get for the widget, or an empty string when Qt provides no
// accessible interface for it.
QString accessibleName(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// Lists the visible top-level Splash windows. A window drops out once it is hidden, which is how
// the tests tell that a key or click closed it.
QList<Splash*> openSplashes()
{
    QList<Splash*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<Splash*>(w); s && s->isVisible())
            out << s;
    return out;
}
} // namespace

class SplashTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test: it closes any splash still shown and delivers pending deferred
    // deletes, so windows deleted on close are gone before the next test counts open splashes.
    void cleanup()
    {
        for (Splash* s : openSplashes())
            s->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void theControlsAreWhereTheyBelong_data();
    void theControlsAreWhereTheyBelong();
    void theWindowIsWhiteFixedAndHasNoCloseButton();
    void theTextsAreExact();
    void theLabelsUseTheirSizesAndColours_data();
    void theLabelsUseTheirSizesAndColours();
    void theStartUpSplashWaitsForAKeyOrAClick_data();
    void theStartUpSplashWaitsForAKeyOrAClick();
    void aPressAloneDoesNotCloseIt();
    void thePointerIsAFingerOnlyOverTheWindow();
    void aboutReturnsAtOnceWithANewWindowEachTime();
};

// Bounds are in the window's coordinates. The header starts at y -7, a little above the window's
// top edge.
void SplashTest::theControlsAreWhereTheyBelong_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("bounds");
    QTest::newRow("header") << "header" << QRect(0, -7, 556, 153);
    QTest::newRow("Label1") << "Label1" << QRect(20, 139, 523, 29);
    QTest::newRow("pyramid") << "pyramid" << QRect(20, 180, 176, 308);
    QTest::newRow("StaticText4") << "StaticText4" << QRect(220, 267, 323, 40);
    QTest::newRow("abouttext") << "abouttext" << QRect(220, 409, 323, 79);
}

// Picks the control by its name, then checks its geometry and that a screen reader gets a name for
// it.
void SplashTest::theControlsAreWhereTheyBelong()
{
    QFETCH(QString, control);
    QFETCH(QRect, bounds);
    Splash s;
    QWidget* w = control == "header"        ? static_cast<QWidget*>(s.header)
                 : control == "pyramid"     ? static_cast<QWidget*>(s.pyramid)
                 : control == "Label1"      ? static_cast<QWidget*>(s.Label1)
                 : control == "StaticText4" ? static_cast<QWidget*>(s.StaticText4)
                                            : static_cast<QWidget*>(s.abouttext);
    QCOMPARE(w->geometry(), bounds);
    QVERIFY2(!accessibleName(w).isEmpty(), qPrintable(control));
    // Created in the order pyramid, StaticText4, header, abouttext, Label1.
    const QStringList order{"pyramid", "StaticText4", "header", "abouttext", "Label1"};
    const QList<QWidget*> created{s.pyramid, s.StaticText4, s.header, s.abouttext, s.Label1};
    QCOMPARE(s.children().indexOf(w), s.children().indexOf(created[order.indexOf(control)]));
    // The pyramid is created before Label1, so it comes earlier among the window's children.
    QVERIFY(s.children().indexOf(s.pyramid) < s.children().indexOf(s.Label1));
}

// Equal minimum and maximum sizes fix the window at 563 x 508, with a white background and no
// close, minimize or maximize button.
void SplashTest::theWindowIsWhiteFixedAndHasNoCloseButton()
{
    Splash s;
    QCOMPARE(s.size(), QSize(563, 508));
    QCOMPARE(s.minimumSize(), s.maximumSize());
    QCOMPARE(s.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(!(s.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(s.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(s.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(Pictures::dorvanlogo() && Pictures::KavrenAKSplash());
    // Equal cache keys show that header and pyramid share the pixmaps the accessors return. Both
    // pictures are disabled.
    QCOMPARE(s.header->backdrop().cacheKey(), Pictures::dorvanlogo()->cacheKey());
    QCOMPARE(s.pyramid->backdrop().cacheKey(), Pictures::KavrenAKSplash()->cacheKey());
    QVERIFY(!s.header->isEnabled());
    QVERIFY(!s.pyramid->isEnabled());
}

// Checks the title and the prompt exactly. The about text must have four lines, the first giving
// the version.
void SplashTest::theTextsAreExact()
{
    Splash s;
    QCOMPARE(s.windowTitle(), QString("About Kavren..."));
    QCOMPARE(s.StaticText4->text(), QString("Click or hit any Key to Continue"));
    const QStringList lines = s.abouttext->text().split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QString("Version 1.6.0 build 3  English"));
    QVERIFY(s.Label1->text().startsWith("Kavren: "));
    // With AppVersion{2, 0, 1, 9} the first line reads 2.0.1 build 9, so it is built from the four
    // numbers given. The default Splash shows 1.6.0 build 3.
    Splash other(AppVersion{2, 0, 1, 9});
    QCOMPARE(other.abouttext->text().split('\n')[0], QString("Version 2.0.1 build 9  English"));
    // Every text fits its label whole.
    for (QLabel* l : {s.StaticText4, s.abouttext, s.Label1}) {
        // Measures each text word-wrapped at the label's own width, with 10000 pixels of room
        // downward, so the height found is what the text needs. That height and width must fit
        // inside the label.
        const QRect needed =
            QFontMetrics(l->font()).boundingRect(QRect(0, 0, l->width(), 10000), Qt::TextWordWrap, l->text());
        QVERIFY2(needed.height() <= l->height() && needed.width() <= l->width(), qPrintable(l->text()));
    }
}

// Each row gives a label's pixel size, weight and text colour.
void SplashTest::theLabelsUseTheirSizesAndColours_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Label1") << "Label1" << 18 << true << QColor(0x99, 0x99, 0x99);
    QTest::newRow("StaticText4") << "StaticText4" << 16 << true << QColor(0xFF, 0x00, 0x00);
    QTest::newRow("abouttext") << "abouttext" << 10 << false << QColor(Qt::black);
}

// Also checks that each label is centred across and that its text cannot be selected or clicked
// into.
void SplashTest::theLabelsUseTheirSizesAndColours()
{
    QFETCH(QString, control);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);
    Splash s;
    QLabel* l = control == "Label1" ? s.Label1 : control == "StaticText4" ? s.StaticText4 : s.abouttext;
    QCOMPARE(l->font().pixelSize(), pixelSize);
    QCOMPARE(l->font().bold(), bold);
    QCOMPARE(l->palette().color(QPalette::WindowText), colour);
    QVERIFY(l->alignment() & Qt::AlignHCenter);
    QCOMPARE(l->textInteractionFlags(), Qt::NoTextInteraction);
}

// Four ways to close the start-up splash: a letter, Escape, a click on the window, and a click on
// its disabled picture.
void SplashTest::theStartUpSplashWaitsForAKeyOrAClick_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a letter") << "A";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("a click on the window") << "click";
    QTest::newRow("a click on the picture") << "picture";
}

// showModal blocks in its own event loop. The single-shot timer therefore fires inside it after 50
// ms and sends the key or click to the active modal widget. Getting past showModal means the
// splash closed.
void SplashTest::theStartUpSplashWaitsForAKeyOrAClick()
{
    QFETCH(QString, how);
    bool dismissed = false;
    // The lambda runs while showModal is still blocking, so it finds the splash as the active
    // modal widget. dismissed records that the input was actually sent.
    QTimer::singleShot(50, [&] {
        auto* s = qobject_cast<Splash*>(QApplication::activeModalWidget());
        QVERIFY(s);
        dismissed = true;
        if (how == "A")
            QTest::keyClick(s, Qt::Key_A);
        else if (how == "Escape")
            QTest::keyClick(s, Qt::Key_Escape);
        else if (how == "click")
            QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(400, 200));
        else
            QTest::mouseClick(s->pyramid, Qt::LeftButton, {}, QPoint(50, 50));
    });
    QElapsedTimer clock;
    clock.start();
    Splash::showModal();
    QVERIFY(dismissed);
    // At least 40 ms must pass, slightly under the timer's 50, which allows for timer slack. This
    // shows the splash waited for input instead of returning at once.
    QVERIFY(clock.elapsed() >= 40);
    QVERIFY(!QApplication::activeModalWidget());
}

// showAbout returns at once. After a press alone, the window is still shown 100 ms later. It is
// gone right after the release, so closing happens on the release, not the press.
void SplashTest::aPressAloneDoesNotCloseIt()
{
    Splash* s = Splash::showAbout();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::qWait(100);
    QVERIFY(s->isVisible());
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(300, 300));
    QVERIFY(openSplashes().isEmpty());
}

// The QPointer becomes null when its Splash is deleted. After close() and the deferred deletes, it
// is null, so an About window deletes itself when closed.
void SplashTest::thePointerIsAFingerOnlyOverTheWindow()
{
    QPointer<Splash> s = Splash::showAbout();
    QCOMPARE(s->cursor().shape(), Qt::PointingHandCursor);
    // Set on the window itself, not the whole application, so a window closed
    // any way at all leaves the usual pointer behind.
    QVERIFY(!QGuiApplication::overrideCursor());
    s->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!s); // deleted when closed
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Each showAbout call makes a new window without blocking, so two can be open together. A Space
// key sent to the first closes only that one.
void SplashTest::aboutReturnsAtOnceWithANewWindowEachTime()
{
    Splash* first = Splash::showAbout();
    Splash* second = Splash::showAbout();
    QVERIFY(first != second);
    QCOMPARE(openSplashes().size(), 2);
    QVERIFY(!QApplication::activeModalWidget());
    QTest::keyClick(first, Qt::Key_Space);
    QCOMPARE(openSplashes().size(), 1);
}

QTEST_MAIN(SplashTest)
#include "SplashTest.moc"
