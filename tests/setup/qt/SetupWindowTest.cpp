// The prosthesis set-up window and its two measurement windows offscreen:
// every control where its table puts it, loading the live record in the
// units of the preferences each time the window shows, the handlers' writes,
// Save, Cancel and the close box, the Measure buttons following the links,
// and both measurements from opening to Done or Cancel.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QAbstractItemView>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/qt/Accessibility.h"
#include "setup/qt/SetupWindowsFixture.h"
#include "setup/SetupLayout.h"
#include "setup/qt/PictureCanvas.h"
#include "setup/qt/gyroWin.h"
#include "setup/qt/weighWin.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/Pictures.h"

using Globals::amputationlevel;
using Globals::linkstatus;
using Globals::myunits;
using Globals::pyramidorientation;
using Log = std::vector<std::string>;

namespace {

// The degree sign as UTF-8 bytes, appended to expected angle texts so they match what the windows
// show, e.g. "+12.5" followed by the sign.
const QString deg = QString::fromUtf8("\xC2\xB0");

// True only when the canvas holds a backdrop and that backdrop shares its cache key with the named
// picture. A missing picture or a null backdrop gives false, and so does a copy drawn afresh that
// merely looks the same.
bool shows(const BackdropCanvas* canvas, const char* picture)
{
    const QPixmap* p = Pictures::named(picture);
    return p && !canvas->backdrop().isNull() && canvas->backdrop().cacheKey() == p->cacheKey();
}

// Picture canvases are compared by the name of the picture they were last given, not by pixels.
bool shows(const PictureCanvas* canvas, const char* picture) { return canvas->picture() == picture; }

// Checks whether the fixture's service log holds this exact call string anywhere; it says nothing
// about order or count.
bool has(const Log& log, const std::string& call) { return std::find(log.begin(), log.end(), call) != log.end(); }

// An angle or a weight measurement on the fixture's record and services.
std::unique_ptr<MeasurementWin> measurement(SetupWindowsFixture& s, bool angle)
{
    // The two windows take different parts: the angle window needs the picture lookup, and the
    // weight window needs the preferences that choose kg or lb. Both share the fixture's live
    // record and services.
    if (angle)
        return std::make_unique<gyroWin>(gyroWin::Parts{s.live, s.services, Pictures::lookup()});
    return std::make_unique<weighWin>(weighWin::Parts{s.live, s.f.prefs, s.services});
}

// Every row of a table made where the table says, with its accessible name.
void expectBuiltAsTheTableSays(QWidget* window, ControlTable::Rows rows)
{
    // The table is checked for problems of its own first, so a bad table fails here and not as a
    // misplaced control below.
    QVERIFY(ControlTable::problems(rows).empty());
    for (const ControlTable::Row& row : rows) {
        // The row name is built from its data and size, so the name needs no terminating zero.
        const QString name = QString::fromUtf8(row.name.data(), static_cast<int>(row.name.size()));
        const QWidget* w = window->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        const ControlTable::Bounds& b = row.bounds;
        // The geometry is compared in content coordinates, so the frame and title bar of the
        // platform never enter the comparison.
        QCOMPARE(SetupWindowsFixture::inContent(window, w), QRect(b.left, b.top, b.width, b.height));
        // A label reads as its text, and what it is about as its description.
        QWidget* shown = const_cast<QWidget*>(w);
        QVERIFY2(readable(shown), qPrintable(name));
        const QString expected = QString::fromStdString(row.accessibleName());
        // Any one of three sources may carry the table's name: the accessible name, the accessible
        // description (for a label, whose text is its name) or the widget's own property.
        QVERIFY2(accessibleName(shown) == expected || accessibleDescription(shown) == expected ||
                     w->accessibleName() == expected,
                 qPrintable(name + ": " + accessibleName(shown) + " / " + w->accessibleName()));
    }
}

} // namespace

class SetupWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Builds the set-up window and both measurement windows and checks each against its layout
    // table, its size, title, title-bar buttons and first texts.
    void everyControlStandsWhereItsTableSays()
    {
        SetupWindowsFixture s;
        s.win->showsetup();
        expectBuiltAsTheTableSays(s.win, SetupLayout::setupWindow());
        // The content area is fixed at 646 by 481; growing it would move every control off its
        // table position.
        QCOMPARE(s.win->centralWidget()->size(), QSize(646, 481));
        QCOMPARE(s.win->windowTitle(), QString("Prosthesis Setup"));
        QVERIFY(!(s.win->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(s.win->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Controls of a group box are its children, so its state gates them.
        QCOMPARE(s.win->footpop->parentWidget(), static_cast<QWidget*>(s.win->GroupBox2));
        QCOMPARE(s.win->LRUnits->parentWidget(), static_cast<QWidget*>(s.win->GroupBox1));

        // A measurement window is only constructed here, never shown, so its opening calls to the
        // services must not run.
        gyroWin angle(gyroWin::Parts{s.live, s.services, Pictures::lookup()});
        expectBuiltAsTheTableSays(&angle, SetupLayout::angleMeasurement());
        QCOMPARE(angle.size(), QSize(300, 300));
        QCOMPARE(angle.windowTitle(), QString("Measure Dorvan Angle"));
        QVERIFY(!(angle.windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(angle.tempanglefld->text(), QString("+0.0"));
        QCOMPARE(angle.topBottomfld->text(), QString("Top View"));

        weighWin weight(weighWin::Parts{s.live, s.f.prefs, s.services});
        expectBuiltAsTheTableSays(&weight, SetupLayout::weightMeasurement());
        QCOMPARE(weight.size(), QSize(300, 300));
        QCOMPARE(weight.windowTitle(), QString("Weigh Client"));
        // No weight before one is measured; the step count says why.
        QCOMPARE(weight.wtfld->text(), QString());
        QVERIFY(weight.wtunits->isHidden());
        // The empty weight field is red before a weight is measured, and the step-count label
        // shows in its place.
        QCOMPARE(weight.wtfld->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(!weight.progress->isHidden());
        // Building a window touches no device: only the set-up's showing stopped the stream.
        QCOMPARE(s.services.log.front(), std::string("stopData dark"));
        QVERIFY(!has(s.services.log, "startData false") && !has(s.services.log, "laser on"));
    }

    void loadingShowsTheLiveRecordInTheUnitsOfThePreferences()
    {
        // Each case gives a unit system, the stored metric values, and the texts and unit labels
        // loading must show for them.
        struct Case {
            myunits units;
            double weight, height, ap, lr;
            QStringList texts;  // weight, height, ap, lr
            QStringList labels; // weight, height, ap, lr
        };
        // US case: 70 kg shows as 154 lb, 30.48 cm as 12.0 in, -1.27 cm as -0.5 in and 2.54 cm as
        // 1.0 in. Metric case: 70.4 kg rounds to "70".
        const Case cases[] = {
            {myunits::us, 70, 30.48, -1.27, 2.54, {"154", "12.0", "-0.5", "1.0"}, {"lb", "in", "in", "in"}},
            {myunits::metric, 70.4, 30, 0, -2.6, {"70", "30.0", "0.0", "-2.6"}, {"kg", "cm", "cm", "cm"}},
            // Units the set-up does not convert: the texts and labels as made.
            {static_cast<myunits>(2), 70, 30, 1, 1, {"100", "10", "0", "0"}, {"lb", "in", "in", "in"}},
        };
        for (const Case& c : cases) {
            // A new fixture for each case, so no case sees the window or record of the one before.
            SetupWindowsFixture s(c.units);
            s.live.id = "A17";
            s.live.bodywt = c.weight;
            s.live.sensorHt = c.height;
            s.live.pyrAPOffset = c.ap;
            s.live.pyrLROffset = c.lr;
            s.live.gAngleCorrection = 12.5;
            s.live.amplevel = amputationlevel::transfemoral;
            s.live.Porientation = pyramidorientation::up;
            s.win->showsetup();
            setupWin& w = *s.win;
            QCOMPARE(QStringList({w.ClientWtFld->text(), w.cHtFld->text(), w.cAPFld->text(), w.cLRFld->text()}),
                     c.texts);
            QCOMPARE(QStringList({w.wtunits->text(), w.htunits->text(), w.APunits->text(), w.LRUnits->text()}),
                     c.labels);
            QCOMPARE(w.idfld->text(), QString("A17"));
            // The stored correction 12.5 shows with a plus sign, one decimal and the degree sign.
            QCOMPARE(w.canglefld->text(), "+12.5" + deg);
            // Index 1 of the level menu is transfemoral, which also picks the transfemoral height
            // diagram checked below.
            QCOMPARE(w.levelpop->currentIndex(), 1);
            QVERIFY(w.cDirBtnUp->isChecked() && !w.cDirBtnDn->isChecked());
            QVERIFY(shows(w.htdiagram, "tflimbhtsmall"));
            QVERIFY(shows(w.pyramidupdn, "frontUpsmall2"));
        }
    }

    // Enters US values and saves: every length is stored in cm and the weight in kg, and the
    // stream that ran before showing is started again.
    void saveStoresInMetricAndDefinesTheProsthesis()
    {
        SetupWindowsFixture s(myunits::us);
        s.services.streaming = true;
        s.win->showsetup();
        setupWin& w = *s.win;
        w.ClientWtFld->setText("154");
        w.cHtFld->setText("12");
        w.cAPFld->setText("-0.5");
        w.cLRFld->setText("1");
        w.sidepop->setCurrentIndex(1);
        w.canglefld->setText("-3.5");
        // Components shown but not included are not stored.
        w.footpop->setCurrentIndex(3);
        QTest::mouseClick(w.acceptbtn, Qt::LeftButton);
        QVERIFY(w.isHidden());
        // "154" lb divided by 2.2 gives the stored 70.0 kg; "12" in times 2.54 gives 30.48 cm.
        QCOMPARE(s.live.bodywt, 70.0);
        QCOMPARE(s.live.sensorHt, 30.48);
        QCOMPARE(s.live.pyrAPOffset, -1.27);
        QCOMPARE(s.live.pyrLROffset, 2.54);
        QCOMPARE(s.live.ampside, Globals::amputationside::right);
        QCOMPARE(s.live.gAngleCorrection, -3.5);
        // With Include unchecked the flag string is "x" and the foot string stays empty, although
        // a foot was chosen.
        QCOMPARE(s.live.FLAGstring, std::string("x"));
        QCOMPARE(s.live.FOOTstring, std::string());
        const Log& log = s.services.log;
        QVERIFY(has(log, "prosthesisDefined") && has(log, "ResetSteps") && has(log, "refreshLiveAngle"));
        // The restart is the last call because the services reported streaming when the window
        // showed.
        QCOMPARE(log.back(), std::string("startData true"));
    }

    void aRefusedSaveSaysWhyStoresNothingAndStaysOpen()
    {
        SetupWindowsFixture s(myunits::metric);
        s.win->showsetup();
        setupWin& w = *s.win;
        // "1e999" overflows a double, so the height is refused. The valid LR value typed with it
        // is not stored either, because nothing is written until every field passes.
        w.cHtFld->setText("1e999");
        w.cLRFld->setText("9");
        QTest::mouseClick(w.acceptbtn, Qt::LeftButton);
        QVERIFY(w.isVisible());
        // Exactly one refusal box, for the first bad field only.
        QCOMPARE(s.f.host.messages.size(), std::size_t(1));
        QCOMPARE(s.f.host.messages[0].kind, std::string("box"));
        QVERIFY(QString::fromStdString(s.f.host.messages[0].text).startsWith("Floor to Vizudad Height"));
        QCOMPARE(s.live.pyrLROffset, 0.0);
        QVERIFY(!has(s.services.log, "prosthesisDefined"));
    }

    // Letters typed into the AP field: Save names that field and its metric range, gives it the
    // focus and keeps the old 1.5.
    void lettersInANumberFieldAreRefusedNamingTheField()
    {
        SetupWindowsFixture s(myunits::metric);
        s.live.pyrAPOffset = 1.5;
        s.win->showsetup();
        setupWin& w = *s.win;
        w.cAPFld->selectAll();
        QTest::keyClicks(w.cAPFld, "abc");
        QTest::mouseClick(w.acceptbtn, Qt::LeftButton);
        QVERIFY(w.isVisible());
        QCOMPARE(s.f.host.messages.size(), std::size_t(1));
        QCOMPARE(s.f.host.messages[0].text,
                 std::string("Anterior Posterior Vizudad Offset must be a number from -50 cm to 50 cm."));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.cAPFld));
        QCOMPARE(s.live.pyrAPOffset, 1.5);
        QVERIFY(!has(s.services.log, "prosthesisDefined"));
    }

    // Keys typed into the window, in the C locale and in a language that
    // writes a decimal comma: a comma is a decimal mark only in the second;
    // in the first "12,5" is refused naming the field, never stored as 12.
    void typedNumbersAreReadByTheDesktopsDecimalMarkOrRefused_data()
    {
        // Each row sets the default locale, and "taken" says whether a decimal comma is read as a
        // number there.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("taken");
        QTest::newRow("C") << QLocale::c() << false;
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << true;
    }
    void typedNumbersAreReadByTheDesktopsDecimalMarkOrRefused()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, taken);
        // The destructor puts the locale back even when a QVERIFY returns early, so a failure here
        // cannot leave German numbers for later tests.
        struct Restore {
            QLocale before;
            ~Restore() { QLocale::setDefault(before); }
        } restore;
        QLocale::setDefault(locale);

        SetupWindowsFixture s(myunits::us);
        s.live.sensorHt = 30;
        s.live.pyrAPOffset = 0;
        s.live.gAngleCorrection = 4;
        s.win->showsetup();
        setupWin& w = *s.win;
        const auto type = [](QLineEdit* f, const QString& text) {
            f->selectAll();
            QTest::keyClicks(f, text);
        };
        // In German "12,5" is 12.5 in and "1,9 in" keeps its unit suffix. Both are stored in cm,
        // e.g. 12.5 × 2.54 = 31.75.
        type(w.cHtFld, "12,5");
        type(w.cAPFld, "1,9 in");
        type(w.canglefld, "+12,5" + deg);
        QTest::mouseClick(w.acceptbtn, Qt::LeftButton);
        if (taken) {
            QVERIFY(!w.isVisible());
            QVERIFY(s.f.host.messages.empty());
            QCOMPARE(s.live.sensorHt, 12.5 * 2.54);
            QCOMPARE(s.live.pyrAPOffset, 1.9 * 2.54);
            QCOMPARE(s.live.gAngleCorrection, 12.5);
            return;
        }
        // In the C locale the comma makes the height unreadable. The message gives the range in
        // the preference's units, inches here, and the focus goes to that field.
        QVERIFY(w.isVisible());
        QCOMPARE(s.f.host.messages.size(), std::size_t(1));
        QCOMPARE(s.f.host.messages[0].text,
                 std::string("Floor to Vizudad Height must be a number from 0.1 in to 78.7 in."));
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.cHtFld));
        // Nothing at all is stored: the AP and angle fields, still holding commas, are not written
        // either.
        QCOMPARE(s.live.sensorHt, 30.0);
        QCOMPARE(s.live.pyrAPOffset, 0.0);
        QCOMPARE(s.live.gAngleCorrection, 4.0);
        // Mended field by field, each refusal names the next.
        type(w.cHtFld, "12.5 in");
        QTest::mouseClick(w.acceptbtn, Qt::LeftButton);
        QCOMPARE(s.f.host.messages.back().text,
                 std::string("Anterior Posterior Vizudad Offset must be a number from -19.6 in to 19.6 in."));
        // Trailing letters and a hex form are both refused and name the same field each time.
        for (const char* t : {"12abc", "0x10"}) {
            type(w.cAPFld, t);
            QTest::mouseClick(w.acceptbtn, Qt::LeftButton);
            QCOMPARE(s.f.host.messages.back().text,
                     std::string("Anterior Posterior Vizudad Offset must be a number from -19.6 in to 19.6 in."));
        }
        type(w.cAPFld, "-19.6");
        QTest::mouseClick(w.acceptbtn, Qt::LeftButton);
        // The angle field is still "+12,5°" and is now the first bad field; its range is given in
        // degrees.
        QCOMPARE(s.f.host.messages.back().text, std::string("Angle To Line of Progression must be a number from -180" +
                                                             deg.toStdString() + " to 180" + deg.toStdString() + "."));
        // Even with height and AP now valid, the height is unchanged until the last field passes.
        QCOMPARE(s.live.sensorHt, 30.0);
        type(w.canglefld, "+12.5" + deg);
        QTest::mouseClick(w.acceptbtn, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // Five refusals: height, AP, "12abc", "0x10" and the angle, then a Save with no box.
        QCOMPARE(s.f.host.messages.size(), std::size_t(5));
        QCOMPARE(s.live.sensorHt, 12.5 * 2.54);
        QCOMPARE(s.live.pyrAPOffset, -19.6 * 2.54);
        QCOMPARE(s.live.gAngleCorrection, 12.5);
    }

    // Level and orientation are written into the record as they change, so Cancel must undo them;
    // the id field is not undone.
    void cancelAndTheCloseBoxPutBackLevelOrientationAndRestartTheStream()
    {
        SetupWindowsFixture s;
        s.live.id = "A17";
        s.services.streaming = true;
        s.win->showsetup();
        setupWin& w = *s.win;
        w.idfld->setText("B02");
        w.levelpop->setCurrentIndex(1);
        QTest::mouseClick(w.cDirBtnUp, Qt::LeftButton);
        // Written at once...
        QCOMPARE(s.live.amplevel, amputationlevel::transfemoral);
        QCOMPARE(s.live.Porientation, pyramidorientation::up);
        QTest::mouseClick(w.cancelbtn, Qt::LeftButton);
        QVERIFY(w.isHidden());
        // ...and put back by Cancel, all but the identifier.
        QCOMPARE(s.live.amplevel, amputationlevel::transtibial);
        QCOMPARE(s.live.Porientation, pyramidorientation::down);
        // The identifier keeps the typed "B02" after Cancel: only level and orientation are put
        // back.
        QCOMPARE(s.live.id, std::string("B02"));
        QCOMPARE(s.services.log.back(), std::string("startData true"));
        QVERIFY(!has(s.services.log, "prosthesisDefined"));

        // The close box does the same, and ends the window.
        s.services.streaming = true;
        // Streaming is set again so the close box, like Cancel, must restart it.
        w.showsetup();
        w.levelpop->setCurrentIndex(1);
        s.services.log.clear();
        w.close();
        QCOMPARE(s.live.amplevel, amputationlevel::transtibial);
        // The close box logs exactly two calls in this order: the live angle refreshed, then the
        // stream started.
        QCOMPARE(s.services.log, (Log{"refreshLiveAngle", "startData true"}));
        // Closing deletes the window, so the guarded pointer in the fixture becomes null once the
        // deferred delete runs.
        QTRY_VERIFY(s.win.isNull());
    }

    // Hiding with Cancel keeps the widgets, so a stale edited field would survive unless showsetup
    // reloads every field from the record.
    void eachShowingLoadsTheRecordAfresh()
    {
        SetupWindowsFixture s(myunits::us);
        s.win->showsetup();
        setupWin& w = *s.win;
        w.ClientWtFld->setText("200");
        w.footnote->setText("cancelled");
        QTest::mouseClick(w.cancelbtn, Qt::LeftButton);
        // Changed elsewhere while the window was hidden.
        s.live.bodywt = 80;
        w.showsetup();
        // 80 kg × 2.2 = 176 lb. The edited "200" and the footnote "cancelled" are gone.
        QCOMPARE(w.ClientWtFld->text(), QString("176"));
        QCOMPARE(w.footnote->text(), QString());
        QTest::mouseClick(w.acceptbtn, Qt::LeftButton);
        // Saving the reloaded "176" gives back 80 kg, 176 / 2.2.
        QCOMPARE(s.live.bodywt, 80.0);
    }

    void theLevelChoosesTheDiagramTheKneeAndTheGreenZone()
    {
        SetupWindowsFixture s;
        s.win->showsetup();
        setupWin& w = *s.win;
        // The seven controls that belong to the knee; the "Knee" label, StaticText12, is
        // deliberately left out.
        const std::vector<QWidget*> knee{w.kneepop,          w.boxManualLock,          w.boxSwingAndStance,
                                         w.boxStanceFlexion, w.boxElectronicControlKnee, w.kneenote,
                                         w.kneenotehead};
        // isEnabledTo the group box ignores the box's own state, so the count shows what the level
        // alone allows, even while Include keeps the box disabled.
        const auto kneeOwn = [&] {
            int on = 0;
            for (QWidget* k : knee)
                on += k->isEnabledTo(w.GroupBox2) ? 1 : 0;
            return on;
        };
        s.services.log.clear();
        w.levelpop->setCurrentIndex(1);
        QCOMPARE(s.live.amplevel, amputationlevel::transfemoral);
        QVERIFY(shows(w.htdiagram, "tflimbhtsmall"));
        // Choosing a level logs only levelChosen: no stream or laser call.
        QCOMPARE(s.services.log, (Log{"levelChosen"}));
        QCOMPARE(kneeOwn(), 0); // Include unchecked
        QVERIFY(!w.GroupBox2->isEnabled());
        w.includebox->setChecked(true);
        QVERIFY(w.GroupBox2->isEnabled());
        QCOMPARE(kneeOwn(), 7);
        QVERIFY(w.boxElectronicControlKnee->isEnabled());
        w.levelpop->setCurrentIndex(0);
        // Back to transtibial, the knee controls go off although Include is still checked, while
        // the foot menu stays on.
        QCOMPARE(kneeOwn(), 0);
        QVERIFY(w.footpop->isEnabled());
        QVERIFY(w.StaticText12->isEnabled()); // "Knee" is no knee control
        QVERIFY(shows(w.htdiagram, "ttlimbhtsmall"));
        w.includebox->setChecked(false);
        // Unchecking Include disables the group box and with it the foot menu, which is its child.
        QVERIFY(!w.footpop->isEnabled());
    }

    void theOrientationButtonsWriteAtOnceAndTurnThePictures()
    {
        SetupWindowsFixture s;
        s.win->showsetup();
        setupWin& w = *s.win;
        QTest::mouseClick(w.cDirBtnUp, Qt::LeftButton);
        QCOMPARE(s.live.Porientation, pyramidorientation::up);
        QVERIFY(shows(w.pyramidupdn, "frontUpsmall2"));
        QTest::mouseClick(w.cDirBtnDn, Qt::LeftButton);
        QCOMPARE(s.live.Porientation, pyramidorientation::down);
        QVERIFY(shows(w.pyramidupdn, "frontDnsmall2"));
        // The angle picture: white, the mark at the top centre in blue.
        w.canglefld->setText("90");
        const QImage img = w.cSensorAngleGraph->grab().toImage();
        QCOMPARE(img.pixel(40, 3) & 0xFFFFFF, QRgb(0x0000FF));
        QCOMPARE(img.pixel(1, 78) & 0xFFFFFF, QRgb(0xFFFFFF));
    }

    void theMeasureButtonsFollowTheLinksWhileTheWindowIsOpen()
    {
        SetupWindowsFixture s;
        s.services.master = linkstatus::off;
        s.services.sensor = linkstatus::off;
        s.win->showsetup();
        setupWin& w = *s.win;
        // Both links off: neither Measure button is on.
        QVERIFY(!w.anglebtn->isEnabled() && !w.weighbtn->isEnabled());
        s.services.master = linkstatus::ready;
        // linkChanged is called by hand after each link change, and the buttons follow it at once.
        w.linkChanged();
        // The angle needs both links; the master ready alone leaves it off.
        QVERIFY(!w.anglebtn->isEnabled());
        s.services.sensor = linkstatus::ready;
        w.linkChanged();
        QVERIFY(w.anglebtn->isEnabled() && w.weighbtn->isEnabled());
        // A sensor link in error switches both buttons off again, just as off did.
        s.services.sensor = linkstatus::error;
        w.linkChanged();
        QVERIFY(!w.anglebtn->isEnabled() && !w.weighbtn->isEnabled());
    }

    void returnSavesAndEscapeCancelsUnlessAPopUpMenuTakesTheKey()
    {
        SetupWindowsFixture s;
        s.win->showsetup();
        setupWin& w = *s.win;
        // The popup and key events need a shown, exposed window; without it the view may never
        // become visible.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Choosing a level from the keyboard in its open menu saves nothing.
        w.levelpop->showPopup();
        // The open menu's view takes Down and Return itself: the level changes to index 1 and the
        // window stays open, saving nothing.
        QTRY_VERIFY(w.levelpop->view()->isVisible());
        QTest::keyClick(w.levelpop->view(), Qt::Key_Down);
        QTest::keyClick(w.levelpop->view(), Qt::Key_Return);
        QTRY_VERIFY(!w.levelpop->view()->isVisible());
        QCOMPARE(w.levelpop->currentIndex(), 1);
        QVERIFY(w.isVisible());
        QVERIFY(!has(s.services.log, "prosthesisDefined"));
        // Return in a field saves.
        QTest::keyClick(w.idfld, Qt::Key_Return);
        QVERIFY(w.isHidden());
        QVERIFY(has(s.services.log, "prosthesisDefined"));
        QCOMPARE(s.live.amplevel, amputationlevel::transfemoral);
        // Escape cancels.
        w.showsetup();
        w.levelpop->setCurrentIndex(0);
        s.services.log.clear();
        // Escape from any field cancels, putting back the level changed to transtibial just
        // before; the record keeps the transfemoral level saved earlier.
        QTest::keyClick(w.cHtFld, Qt::Key_Escape);
        QVERIFY(w.isHidden());
        QCOMPARE(s.live.amplevel, amputationlevel::transfemoral);
        QVERIFY(!has(s.services.log, "prosthesisDefined"));
    }

    void returnOnAFocusedButtonPressesThatButton()
    {
        // Tab to a button and press Return, as a person does: the button
        // with the focus is the one pressed.
        struct Case {
            const char* button;
            bool defined;
        };
        // Cancel must leave transtibial and no definition; Save must store transfemoral and log
        // prosthesisDefined.
        for (const Case& c : {Case{"cancelbtn", false}, Case{"acceptbtn", true}}) {
            SetupWindowsFixture s;
            s.win->showsetup();
            setupWin& w = *s.win;
            // The window must be active so focus and Tab move within it.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.levelpop->setCurrentIndex(1);
            w.idfld->setFocus(Qt::OtherFocusReason);
            // Tabs at most 100 times, so a button missing from the tab chain fails the comparison
            // below instead of looping forever.
            for (int i = 0; i < 100 && w.focusWidget()->objectName() != c.button; ++i)
                QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
            QCOMPARE(w.focusWidget()->objectName(), QString(c.button));
            QTest::keyClick(w.focusWidget(), Qt::Key_Return);
            QVERIFY(w.isHidden());
            QCOMPARE(has(s.services.log, "prosthesisDefined"), c.defined);
            QCOMPARE(s.live.amplevel, c.defined ? amputationlevel::transfemoral : amputationlevel::transtibial);
        }
    }

    void theWeightFieldTakesAtMostThreeDigits()
    {
        SetupWindowsFixture s;
        s.win->showsetup();
        s.win->ClientWtFld->clear();
        // The letter is dropped and input stops at three digits: "12a34" gives "123".
        QTest::keyClicks(s.win->ClientWtFld, "12a34");
        QCOMPARE(s.win->ClientWtFld->text(), QString("123"));
    }

    void theComponentsGoThroughSaveIntoTheSharedStrings()
    {
        SetupWindowsFixture s;
        // Transfemoral, so the knee controls can be set and are stored.
        s.live.amplevel = amputationlevel::transfemoral;
        s.win->showsetup();
        setupWin& w = *s.win;
        w.includebox->setChecked(true);
        w.footpop->setCurrentIndex(2);
        w.boxTorsionAdapter->setChecked(true);
        w.boxElectronicControlFoot->setChecked(true);
        w.kneepop->setCurrentIndex(5);
        w.boxElectronicControlKnee->setChecked(false);
        w.boxManualLock->setChecked(true);
        w.suspensionpop->setCurrentIndex(5);
        w.functionpop->setCurrentIndex(3);
        w.footnote->setText("carbon");
        QTest::mouseClick(w.acceptbtn, Qt::LeftButton);
        QCOMPARE(s.live.FLAGstring, std::string("i"));
        // The foot string holds fields separated by the 0x1F control character, the note "carbon"
        // last.
        QCOMPARE(s.live.FOOTstring, std::string("2\x1f" "10\x1f" "carbon"));
        QCOMPARE(s.live.KNEEstring, std::string("5\x1f" "1\x1f"));
        // The suspension index comes first and the function index 3 last, with an empty field
        // between.
        QCOMPARE(s.live.SUSPENSIONstring, std::string("5\x1f\x1f" "3"));

        // The next showing reads them back.
        w.showsetup();
        QVERIFY(w.includebox->isChecked());
        QCOMPARE(w.footpop->currentIndex(), 2);
        QVERIFY(w.boxTorsionAdapter->isChecked() && w.boxElectronicControlFoot->isChecked());
        QVERIFY(!w.boxElectronicControlKnee->isChecked() && w.boxManualLock->isChecked());
        QCOMPARE(w.functionpop->currentIndex(), 3);
        // Reloading with Include checked on a transfemoral record turns the knee menu back on.
        QVERIFY(w.kneepop->isEnabled());
    }

    void theAngleMeasurementCompletesAndDoneStoresTheShownAngle()
    {
        SetupWindowsFixture s;
        s.live.gAngleCorrection = 4;
        s.live.Porientation = pyramidorientation::down;
        gyroWin d(gyroWin::Parts{s.live, s.services, Pictures::lookup()});
        d.show();
        // Opening the angle window switches the laser on, resets the steps and starts the stream,
        // in that order, and starts the timer that tracks the gyroscope.
        QCOMPARE(s.services.log, (Log{"laser on", "initSteps", "RTUpdate", "startData false"}));
        QVERIFY(d.angletimer->isActive());
        QVERIFY(s.live.trackgyro);

        // Tracking: the live angle without the orientation sign, the step count.
        s.live.StanceComplete = 2;
        // The gyroscope value is held in radians: -3.21 degrees divided by 180/π. The field shows
        // it as -3.2°.
        s.live.GYROval[0] = -3.21 / 57.29577951308232;
        d.angletimer_Action();
        QCOMPARE(d.tempanglefld->text(), "-3.2" + deg);
        // The debug label shows the number of completed stances.
        QCOMPARE(d.debug->text(), QString("2"));
        QVERIFY(!d.donebtn->isEnabled());

        // Four steps: the mean of steps 2 and 3 at mid-stance.
        s.midStance(2, 40, 5.7);
        s.midStance(3, 41, 11.5);
        s.live.StanceComplete = 4;
        d.angletimer_Action();
        // At four completed stances the mean of the two mid-stance angles is taken: (5.7 + 11.5) /
        // 2 = 8.6. The timer then stops and tracking ends.
        QCOMPARE(d.tempanglefld->text(), "+8.6" + deg);
        QVERIFY(!d.angletimer->isActive());
        QVERIFY(!s.live.trackgyro);
        QVERIFY(d.donebtn->isEnabled());
        // On completion the laser is switched off before the chime, which is the last call.
        QCOMPARE(s.services.log.back(), std::string("chimes"));
        QVERIFY(has(s.services.log, "laser off"));

        QTest::mouseClick(d.donebtn, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Done stores the shown 8.6. The laser and stream flags are both off afterwards.
        QCOMPARE(s.live.gAngleCorrection, 8.6);
        QVERIFY(!s.services.laser);
        QVERIFY(!s.services.streaming);
    }

    void cancellingAMeasurementLeavesTheRecordTheStreamAndTheLaser()
    {
        // Both windows are run the same way: opening resets the step count, and closing must
        // restore it and leave the record's values and the laser as they were.
        for (const bool weight : {false, true}) {
            SetupWindowsFixture s;
            s.live.gAngleCorrection = 4;
            s.live.bodywt = 72;
            s.live.StanceComplete = 6;
            s.live.AXmax[2] = 80;
            s.services.laser = true;
            std::unique_ptr<QDialog> d;
            if (weight)
                d = std::make_unique<weighWin>(weighWin::Parts{s.live, s.f.prefs, s.services});
            else
                d = std::make_unique<gyroWin>(gyroWin::Parts{s.live, s.services, Pictures::lookup()});
            d->show();
            // Showing zeroes the completed-stance count, so the restored 6 below proves the count
            // was saved and put back.
            QCOMPARE(s.live.StanceComplete, 0);
            s.live.StanceComplete = 3;
            s.live.AXmax[3] = 90;
            // The close box, as Cancel.
            d->close();
            // The close box ends the dialog as a rejection, the same as Cancel.
            QCOMPARE(d->result(), int(QDialog::Rejected));
            QCOMPARE(s.live.gAngleCorrection, 4.0);
            QCOMPARE(s.live.bodywt, 72.0);
            QCOMPARE(s.live.StanceComplete, 6);
            QCOMPARE(s.live.AXmax[2], 80.0);
            QVERIFY(!s.live.trackgyro);
            // The laser, on before opening, is still on; the stream, off before, is still off.
            QVERIFY(s.services.laser);
            QVERIFY(!s.services.streaming);
        }
    }

    // The link's gate refused the stream as a measurement opened (the link
    // has said why): the window measures nothing and says so, Done stays
    // off, everything is put back at once, and Cancel closes it.
    void aMeasurementWhoseStreamIsRefusedMeasuresNothingAndSaysSo()
    {
        for (const bool angle : {true, false}) {
            SetupWindowsFixture s;
            // The fixture's services refuse the start of the data stream.
            s.services.refuseStream = true;
            const std::unique_ptr<MeasurementWin> d = measurement(s, angle);
            d->show();
            QCOMPARE(d->instruction->text(),
                     QString("Data Stopped: nothing can be measured without the data. Cancel to close."));
            QVERIFY(!d->donebtn->isEnabled());
            QVERIFY(d->isVisible());
            if (auto* w = qobject_cast<weighWin*>(d.get()))
                QCOMPARE(w->progress->text(), QString()); // no steps looked for
            if (const QString folder = qEnvironmentVariable("KAVREN_SHOTS"); !folder.isEmpty())
                d->grab().save(folder + (angle ? "/angle" : "/weight") + "-measurement-without-data.png");
            QVERIFY(!s.live.trackgyro);
            QVERIFY(!s.services.laser);
            // The stream is asked for exactly once, at opening; no retry follows.
            QCOMPARE(std::count(s.services.log.begin(), s.services.log.end(), "startData false"), 1);
            // Put back already; nothing ticks or is asked for after.
            const std::size_t calls = s.services.log.size();
            // A wait longer than a timer tick: if any measurement timer still ran, the log would
            // grow.
            QTest::qWait(450);
            QCOMPARE(s.services.log.size(), calls);
            QTest::mouseClick(d->cancelbtn, Qt::LeftButton);
            QVERIFY(!d->isVisible());
            // Cancel closes without a single further service call.
            QCOMPARE(s.services.log.size(), calls);
        }
    }

    // Weighing client A on unit A, A's link is lost and unit B connected
    // (streaming its own client) with the window still open: the window
    // says the measurement ended with its link and nothing was stored,
    // shows no reading and offers no Done; a Done pressed before it noticed
    // stores nothing and keeps it open saying so; Cancel closes it, and
    // nothing of B's stream is touched.
    void aMeasurementEndsWithItsLinkAndStoresNothingOfAnotherUnit()
    {
        // Each pass first brings a measurement to a reading on unit A, then changes the link with
        // a stream running and a heavier 110 kg in the record.
        for (const bool angle : {false, true}) {
            SetupWindowsFixture s(myunits::us);
            s.live.bodywt = 70;
            s.live.gAngleCorrection = 4;
            const std::unique_ptr<MeasurementWin> d = measurement(s, angle);
            d->show();
            // A's client walks: a reading shows.
            if (angle) {
                // Angles of -5.0 and -6.0 at mid-stance give a complete angle measurement of -5.5.
                s.midStance(2, 40, -5.0);
                s.midStance(3, 40, -6.0);
                s.live.StanceComplete = 4;
            } else {
                s.live.StanceComplete = 3;
                s.live.AXmax[3] = 70;
            }
            // The reading shows on the window's next timer tick, hence the retrying check.
            QTRY_VERIFY(d->donebtn->isEnabled());
            // A goes, B comes, its stream runs: B's client weighs 110 kg.
            s.services.link = 2;
            s.services.streaming = true;
            s.live.StanceComplete = 3;
            s.live.AXmax[3] = 110;
            // The log is cleared so that any call after the link change, such as a stop or a laser
            // switch, would show below.
            s.services.log.clear();
            if (angle) {
                // Complete, not yet taken: noticed all the same.
                QTRY_COMPARE(d->instruction->text(), QString(Setup::kMeasurementLinkLost));
            } else {
                // Done before the window noticed.
                d->accept();
                QVERIFY(d->isVisible());
                QCOMPARE(d->instruction->text(), QString(Setup::kMeasurementLinkLost));
            }
            // After the link change no reading is offered: Done is off and the field is empty.
            QVERIFY(!d->donebtn->isEnabled());
            if (auto* w = qobject_cast<weighWin*>(d.get()))
                QCOMPARE(w->wtfld->text(), QString());
            if (auto* g = qobject_cast<gyroWin*>(d.get()))
                QCOMPARE(g->tempanglefld->text(), QString());
            if (const QString folder = qEnvironmentVariable("KAVREN_SHOTS"); !folder.isEmpty())
                d->grab().save(folder + (angle ? "/angle" : "/weight") + "-measurement-link-lost.png");
            // Nothing ticks on; Done does nothing; Cancel closes.
            QTest::qWait(450);
            d->accept();
            QVERIFY(d->isVisible());
            QTest::mouseClick(d->cancelbtn, Qt::LeftButton);
            QVERIFY(!d->isVisible());
            QCOMPARE(s.live.bodywt, 70.0);
            QCOMPARE(s.live.gAngleCorrection, 4.0);
            // The record keeps unit B's 110 kg stance value, but none of it reaches the weight or
            // the angle.
            QCOMPARE(s.live.AXmax[3], 110.0);
            QVERIFY(!s.live.trackgyro);
            QVERIFY(s.services.streaming);
            // An empty log shows the window asked the services for nothing after the link changed,
            // so B's stream was neither stopped nor restarted.
            QVERIFY(s.services.log.empty());
        }
    }

    void theWeightShowsTheLatestStanceAndDoneStoresTheReading()
    {
        struct Case {
            myunits units;
            QString unit, reading;
            double stored;
        };
        // 70.3 kg shows as "70" in kg, or as "155" in lb (70.3 × 2.2 = 154.66). Done stores the
        // shown reading converted back, so 155 / 2.2 is about 70.45 kg, not the raw 70.3.
        for (const Case& c : {Case{myunits::metric, "kg", "70", 70}, Case{myunits::us, "lb", "155", 155 / 2.2}}) {
            SetupWindowsFixture s(c.units);
            weighWin d(weighWin::Parts{s.live, s.f.prefs, s.services});
            QCOMPARE(d.wtunits->text(), c.unit);
            d.show();
            // The weight window opens with a stop of the stream before its own start, and ends
            // with a beep; it makes no laser call.
            QCOMPARE(s.services.log, (Log{"stopData dark", "initSteps", "RTUpdate", "startData false", "beep"}));
            QVERIFY(d.progress->isVisible());
            QCOMPARE(d.progress->text(), QString("Looking For Steps..."));
            s.live.StanceComplete = 1;
            // One stance is too few: the count shows, the weight stays hidden and Done stays off.
            d.weightimer_Action();
            // The steps counted so far show, and still no weight.
            QVERIFY(d.progress->isVisible());
            QCOMPARE(d.progress->text(), QString("Usable Steps 1"));
            QCOMPARE(d.wtfld->text(), QString());
            QVERIFY(!d.wtunits->isVisible());
            QVERIFY(!d.donebtn->isEnabled());
            s.live.StanceComplete = 3;
            s.live.AXmax[1] = 72;
            s.live.AXmax[2] = 75;
            s.live.AXmax[3] = 70.3;
            d.weightimer_Action();
            // At three stances only the latest, AXmax[3], is shown: not 72 or 75 from the earlier
            // stances.
            QCOMPARE(d.wtfld->text(), c.reading);
            QVERIFY(d.wtunits->isVisible());
            QCOMPARE(d.progress->text(), QString("Usable Steps 3"));
            QVERIFY(d.donebtn->isEnabled());
            QTest::mouseClick(d.donebtn, Qt::LeftButton);
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QVERIFY(std::abs(s.live.bodywt - c.stored) < 1e-9);
        }
    }

    void returnAcceptsTheWeightOnceOneIsMeasured()
    {
        // Cancel holds the focus while there is nothing to accept; once a
        // weight shows, Return must take it, not throw it away.
        SetupWindowsFixture s(myunits::metric);
        weighWin d(weighWin::Parts{s.live, s.f.prefs, s.services});
        d.show();
        // The window must be active for a focus widget to exist and receive Return.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        s.live.StanceComplete = 3;
        s.live.AXmax[1] = 72;
        s.live.AXmax[2] = 75;
        s.live.AXmax[3] = 70.3;
        d.weightimer_Action();
        QVERIFY(d.donebtn->isEnabled());
        QVERIFY(QApplication::focusWidget());
        // Return goes to whichever widget holds the focus; it must accept once Done is on, storing
        // the shown "70".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(s.live.bodywt, 70.0);
    }

    void theMeasureButtonsOpenTheirWindowsAndTheFieldsShowWhatWasStored()
    {
        SetupWindowsFixture s(myunits::metric);
        s.win->showsetup();
        setupWin& w = *s.win;
        // Angle: answered from the event loop once the modal window shows.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<gyroWin*>(QApplication::activeModalWidget());
            QVERIFY(d);
            s.midStance(2, 40, -5.0);
            s.midStance(3, 40, -6.0);
            s.live.StanceComplete = 4;
            d->angletimer_Action();
            d->donebtn->click();
        });
        // The button is forced on so the click opens the window whatever the fixture's links
        // report.
        w.anglebtn->setEnabled(true);
        QTest::mouseClick(w.anglebtn, Qt::LeftButton);
        // As loading shows an angle, with its degree sign.
        QCOMPARE(w.canglefld->text(), "-5.5" + deg);
        QCOMPARE(s.live.gAngleCorrection, -5.5);

        // Weight: Done shows the measured weight in the field, so Save keeps it.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<weighWin*>(QApplication::activeModalWidget());
            QVERIFY(d);
            s.live.StanceComplete = 2;
            // One stance of 81.2 kg shows as "81" in kg, and that rounded text is what Save
            // stores.
            s.live.AXmax[2] = 81.2;
            d->weightimer_Action();
            d->donebtn->click();
        });
        w.weighbtn->setEnabled(true);
        QTest::mouseClick(w.weighbtn, Qt::LeftButton);
        QCOMPARE(w.ClientWtFld->text(), QString("81"));
        QTest::mouseClick(w.acceptbtn, Qt::LeftButton);
        // Save reads the field, so the stored weight is 81.0 and not 81.2.
        QCOMPARE(s.live.bodywt, 81.0);
        QCOMPARE(s.live.gAngleCorrection, -5.5);
    }
};

QTEST_MAIN(SetupWindowTest)
#include "SetupWindowTest.moc"
