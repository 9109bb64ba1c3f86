// The alignment window offscreen: its controls where the layout puts them,
// what it shows before an analysis fills it, its pictures, and how it closes.
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "analysis/qt/alignWin.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/Pictures.h"

using Analysis::AdviceSymbol;

// Each private slot runs as a test; a slot ending in _data supplies the rows for the slot of the
// same name.
class AlignWindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void windowIsFixedWhiteAndTitled();
    void startsWithoutInventedAdvice();
    void iconsShowThePictureOfTheirSymbol();
    void everyControlHasAnAccessibleName();
    void returnClosesItAsDoneDoes_data();
    void returnClosesItAsDoneDoes();
    void advicesLineBreaksShow();
};

void AlignWindowTest::controlsStandWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    QTest::newRow("resultfld1") << "resultfld1" << QRect(68, 125, 474, 81);
    QTest::newRow("statusfld") << "statusfld" << QRect(20, 0, 478, 35);
    QTest::newRow("resultfld2") << "resultfld2" << QRect(68, 37, 474, 82);
    QTest::newRow("result1icon") << "result1icon" << QRect(9, 131, 50, 49);
    QTest::newRow("result2icon") << "result2icon" << QRect(9, 47, 50, 52);
    QTest::newRow("debug") << "debug" << QRect(6, 318, 100, 20);
    QTest::newRow("resultfld3") << "resultfld3" << QRect(68, 212, 474, 87);
    QTest::newRow("result3icon") << "result3icon" << QRect(9, 218, 50, 49);
    QTest::newRow("okbtn") << "okbtn" << QRect(410, 305, 120, 20);
}

void AlignWindowTest::controlsStandWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    // A fresh window for each row; controls are found by object name, so renaming one fails its
    // row.
    alignWin w;
    auto* c = w.findChild<QWidget*>(name);
    QVERIFY2(c, qPrintable(name));
    QCOMPARE(c->geometry(), bounds);
    QCOMPARE(c->parentWidget(), &w);
}

void AlignWindowTest::windowIsFixedWhiteAndTitled()
{
    alignWin w;
    QVERIFY(!w.isVisible()); // the trial window fills it first
    QCOMPARE(w.windowTitle(), QStringLiteral("Alignment Analysis"));
    // Equal minimum and maximum sizes keep the window fixed at 550 × 345.
    QCOMPARE(w.size(), QSize(550, 345));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.windowModality(), Qt::ApplicationModal);
    // The window deletes itself when closed, which returnClosesItAsDoneDoes relies on.
    QVERIFY(w.testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(w.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(w.statusfld->font().pixelSize(), 20);
    QVERIFY(w.statusfld->font().bold());
    QVERIFY(w.okbtn->isDefault());
    QVERIFY(w.resultfld1->wordWrap() && w.resultfld2->wordWrap() && w.resultfld3->wordWrap());
    // Plain text makes markup characters in advice show as typed instead of being parsed as rich
    // text.
    QCOMPARE(w.resultfld1->textFormat(), Qt::PlainText);
    // Done is the only control that takes the keyboard.
    QCOMPARE(w.okbtn->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    for (auto* icon : {w.result1icon, w.result2icon, w.result3icon})
        QCOMPARE(icon->focusPolicy(), Qt::NoFocus);
}

// The labels start empty, never with sample advice a clinician could act on;
// the heading and the hidden value keep their design texts.
void AlignWindowTest::startsWithoutInventedAdvice()
{
    alignWin w;
    // Shown and exposed, so the isVisible checks below reflect what is actually on screen.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.statusfld->text(), QStringLiteral("Gait Analysis"));
    QCOMPARE(w.resultfld1->text(), QString());
    QCOMPARE(w.resultfld2->text(), QString());
    QCOMPARE(w.resultfld3->text(), QString());
    QCOMPARE(w.debug->text(), QStringLiteral("*"));
    QVERIFY(!w.debug->isVisible());
    QCOMPARE(w.debug->palette().color(QPalette::WindowText), QColor(85, 105, 152));
    // The icons start as ok, tools and ok, though the texts beside them are empty.
    QCOMPARE(w.resultIcon(1), AdviceSymbol::ok);
    QCOMPARE(w.resultIcon(2), AdviceSymbol::tools);
    QCOMPARE(w.resultIcon(3), AdviceSymbol::ok);
    // Giving the debug value text does not make it visible.
    w.debug->setText(QStringLiteral("40.0"));
    QVERIFY(!w.debug->isVisible());
}

void AlignWindowTest::iconsShowThePictureOfTheirSymbol()
{
    // Both pictures must exist before their cache keys are compared below.
    QVERIFY(Pictures::ok48() && Pictures::tools48());
    alignWin w;
    w.setResultIcon(1, AdviceSymbol::tools);
    w.setResultIcon(2, AdviceSymbol::none);
    w.setResultIcon(3, AdviceSymbol::ok);
    // Equal cache keys mean the canvas shows the same image, not just a copy with equal pixels.
    QCOMPARE(w.result1icon->backdrop().cacheKey(), Pictures::tools48()->cacheKey());
    // AdviceSymbol::none clears the canvas instead of leaving the previous picture.
    QVERIFY(w.result2icon->backdrop().isNull());
    QCOMPARE(w.result3icon->backdrop().cacheKey(), Pictures::ok48()->cacheKey());
    QCOMPARE(w.resultIcon(2), AdviceSymbol::none);
    // The pictures fit their canvases.
    QVERIFY(Pictures::ok48()->width() <= 50 && Pictures::ok48()->height() <= 49);
    QVERIFY(Pictures::tools48()->width() <= 50 && Pictures::tools48()->height() <= 49);
    // A screen reader says what each picture means.
    QCOMPARE(w.result1icon->accessibleName(), QStringLiteral("Adjustment advised"));
    QCOMPARE(w.result3icon->accessibleName(), QStringLiteral("Adequate"));
}

void AlignWindowTest::everyControlHasAnAccessibleName()
{
    alignWin w;
    QCOMPARE(w.accessibleName(), QStringLiteral("Alignment Analysis"));
    // Only direct children are checked: the window's own controls, not the widgets inside them.
    for (QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
    QCOMPARE(w.okbtn->accessibleName(), QStringLiteral("Done"));
    w.setResultText(2, QStringLiteral("Turn the medial screw."));
    // setResultText also gives the label its text as its accessible name, so a screen reader reads
    // the advice.
    QCOMPARE(w.resultfld2->accessibleName(), QStringLiteral("Turn the medial screw."));
}

// Each row selects a way of closing: Return, keypad Enter, a click on Done, or close().
void AlignWindowTest::returnClosesItAsDoneDoes_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Return") << 0;
    QTest::newRow("Enter") << 1;
    QTest::newRow("Done") << 2;
    QTest::newRow("close box") << 3;
}

void AlignWindowTest::returnClosesItAsDoneDoes()
{
    QFETCH(int, how);
    // Created on the heap because the window deletes itself; the QPointer becomes null when that
    // happens.
    QPointer<alignWin> w = new alignWin();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.data()));
    // Activated, so the key clicks reach the window and its default Done button.
    w->activateWindow();
    switch (how) {
    case 0: QTest::keyClick(w.data(), Qt::Key_Return); break;
    case 1: QTest::keyClick(w.data(), Qt::Key_Enter); break;
    case 2: QTest::mouseClick(w->okbtn, Qt::LeftButton); break;
    default: w->close(); break;
    }
    // It deletes itself once closed.
    QTRY_VERIFY(w.isNull());
}

void AlignWindowTest::advicesLineBreaksShow()
{
    alignWin w;
    w.setResultText(1, QStringLiteral("First line.\nSecond line."));
    // The height needed at the label's own width; a second line must need more height than one, so
    // the line break is kept.
    const int two = w.resultfld1->heightForWidth(w.resultfld1->width());
    w.setResultText(1, QStringLiteral("First line."));
    const int one = w.resultfld1->heightForWidth(w.resultfld1->width());
    QVERIFY2(two > one, qPrintable(QStringLiteral("%1 %2").arg(two).arg(one)));
}

// Creates the application object and runs every private slot in turn.
QTEST_MAIN(AlignWindowTest)
#include "AlignWindowTest.moc"
