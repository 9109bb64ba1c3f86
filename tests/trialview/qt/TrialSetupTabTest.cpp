// A trial window's Setup tab offscreen: it shows its trial's set-up in the
// units of the preferences, its filling writes nothing into the live record
// while the user's edits do, its knee follows its own level, and its Save
// stores the tab into the trial, works out open advice again and saves the
// trial to a file that gives the set-up back.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "analysis/qt/alignWin.h"
#include "files/RecordFiles.h"
#include "shell/qt/BackdropCanvas.h"
#include "shell/qt/Pictures.h"
#include "setup/SetupForm.h"
#include "shell/qt/TabPanel.h"
#include "support/RecordFixture.h"
#include "support/TempDir.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/SyntheticTrial.h"
#include "trialview/qt/cWin.h"

using Globals::amputationlevel;
using Globals::amputationside;
using Globals::myunits;

namespace {

const QString deg = QString::fromUtf8("\xC2\xB0");

// A trial window on a synthetic walk, its Setup tab in front, and the live
// record the tab's edits reach.
struct Tab {
    explicit Tab(myunits units, amputationlevel level = amputationlevel::transtibial)
    {
        f.prefs.pUnits = units;
        live.id = "B02";
        live.amplevel = amputationlevel::transtibial;
        win = new cWin(f.context());
        TrialServices s;
        s.chooser = &chooser;
        s.live = &live;
        win->setServices(s);
        fillSyntheticWalk(win->trialData, 6, level);
        win->trialData.id = "A17";
        win->trialData.sensorHt = 30;
        win->trialData.pyrAPOffset = 1.4;
        win->trialData.pyrLROffset = -2.6;
        win->trialData.bodywt = 71;
        win->trialData.gAngleCorrection = 2.46;
        win->trialData.ampside = amputationside::right;
        win->present(TrialOpening::Opener::openBinary, "A17");
        win->modePanel->setValue(0);
    }
    ~Tab()
    {
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        delete win.data();
    }
    cWin& operator*() const { return *win; }
    cWin* operator->() const { return win; }

    RecordFixture f;
    cData& live = f.record();
    FakeFileChooser chooser;
    QPointer<cWin> win;
    std::vector<QPointer<QWidget>> windows;
};

} // namespace

class TrialSetupTabTest : public QObject {
    Q_OBJECT
private slots:
    void theTabShowsTheTrialInTheUnitsOfThePreferences()
    {
        struct Case {
            myunits units;
            QStringList texts;  // height, ap, lr, weight
            QStringList labels; // height, ap, lr, weight
        };
        const Case cases[] = {
            {myunits::us, {"11.8", "0.6", "-1.0", "156"}, {"in", "in", "in", "lb."}},
            {myunits::metric, {"30", "1", "-3", "71"}, {"cm", "cm", "cm", "kg"}},
        };
        for (const Case& c : cases) {
            Tab t(c.units, amputationlevel::transfemoral);
            cWin& w = *t;
            QCOMPARE(QStringList({w.cHtFld->text(), w.capfld->text(), w.cLRFld->text(), w.ClientWtFld->text()}),
                     c.texts);
            QCOMPARE(QStringList({w.htunits->text(), w.apunits->text(), w.lrunits->text(), w.wtunits->text()}),
                     c.labels);
            QCOMPARE(w.idfld->text(), QString("A17"));
            QCOMPARE(w.canglefld->text(), "+2.5" + deg);
            QCOMPARE(w.levelpop->currentIndex(), 1);
            QCOMPARE(w.sidepop->currentIndex(), 1);
            QVERIFY(w.htdiagram->backdrop().cacheKey() == Pictures::named("tflimbhtsmall")->cacheKey());
        }
    }

    void fillingTheTabLeavesTheLiveRecordWhileTheUsersEditsReachIt()
    {
        Tab t(myunits::metric, amputationlevel::transfemoral);
        // Opening a transfemoral trial of another client changed nothing of
        // the next recording's set-up.
        QCOMPARE(t.live.id, std::string("B02"));
        QCOMPARE(t.live.amplevel, amputationlevel::transtibial);
        t->idfld->setText("C03");
        QCOMPARE(t.live.id, std::string("C03"));
        QCOMPARE(t->trialData.id, std::string("A17"));
        t->levelpop->setCurrentIndex(0);
        QCOMPARE(t.live.amplevel, amputationlevel::transtibial);
        t->levelpop->setCurrentIndex(1);
        QCOMPARE(t.live.amplevel, amputationlevel::transfemoral);
        QCOMPARE(t->trialData.amplevel, amputationlevel::transfemoral);
        // The side is the trial's at once, and a refresh shows it again.
        t->sidepop->setCurrentIndex(0);
        QCOMPARE(t->trialData.ampside, amputationside::left);
        t->Update();
        QCOMPARE(t->sidepop->currentIndex(), 0);
    }

    void anEmptyIdentifierShowsTheHintAndIsStoredEmpty()
    {
        Tab t(myunits::metric);
        t->trialData.id.clear();
        t->Update();
        QCOMPARE(t->idfld->text(), QString());
        QCOMPARE(t->idfld->placeholderText(), QString("Client ID"));
        QTest::mouseClick(t->PushButton1, Qt::LeftButton);
        QCOMPARE(t->trialData.id, std::string());
    }

    void theKneeFollowsTheTabsOwnLevel()
    {
        Tab t(myunits::metric, amputationlevel::transfemoral);
        cWin& w = *t;
        const std::vector<QWidget*> knee{w.kneepop,          w.boxManualLock,            w.boxSwingAndStance,
                                         w.boxStanceFlexion, w.boxElectronicControlKnee, w.kneenote};
        const auto enabled = [&] {
            int n = 0;
            for (QWidget* k : knee)
                n += k->isEnabled() ? 1 : 0;
            return n;
        };
        // The live record's level is transtibial: the trial's own decides.
        QVERIFY(!w.GroupBox2->isEnabled());
        QTest::mouseClick(w.includebox, Qt::LeftButton, {}, QPoint(8, w.includebox->height() / 2));
        QVERIFY(w.includebox->isChecked());
        QVERIFY(w.GroupBox2->isEnabled());
        QCOMPARE(enabled(), 6);
        w.levelpop->setCurrentIndex(0);
        QCOMPARE(enabled(), 0);
        w.levelpop->setCurrentIndex(1);
        QCOMPARE(enabled(), 6);
        w.includebox->setChecked(false);
        QCOMPARE(enabled(), 0);
    }

    void saveStoresTheTabAndTheFileGivesItBack()
    {
        TempDir dir;
        Tab t(myunits::us);
        cWin& w = *t;
        t.chooser.answers.push_back(dir / "A17.KVB");
        w.cHtFld->setText("12.0");
        w.capfld->setText("-0.5");
        w.levelpop->setCurrentIndex(1);
        QTest::mouseClick(w.cDirBtnUp, Qt::LeftButton);
        w.includebox->setChecked(true);
        w.footpop->setCurrentIndex(2);
        w.boxVerticalShock->setChecked(true);
        w.boxDynamicPylon->setChecked(true);
        w.footnote->setText("carbon");
        w.suspensionpop->setCurrentIndex(3);
        w.suspensionNote->setText("liner");
        w.functionpop->setCurrentIndex(2);
        QTest::mouseClick(w.PushButton1, Qt::LeftButton);
        QCOMPARE(t.chooser.saveRequests.size(), std::size_t(1));
        QCOMPARE(w.windowTitle(), QString("A17"));

        // Untouched values are kept exactly; edited ones converted.
        const cData& trial = w.trialData;
        QCOMPARE(trial.sensorHt, 30.48);
        QCOMPARE(trial.pyrAPOffset, -1.27);
        QCOMPARE(trial.pyrLROffset, -2.6);
        QCOMPARE(trial.bodywt, 71.0);
        QCOMPARE(trial.gAngleCorrection, 2.46);
        QCOMPARE(trial.amplevel, amputationlevel::transfemoral);
        QCOMPARE(trial.Porientation, Globals::pyramidorientation::up);
        QCOMPARE(trial.FOOTstring, std::string("2\x1f" "5\x1f" "carbon"));
        QCOMPARE(trial.SUSPENSIONstring, std::string("3\x1f" "liner\x1f" "2"));

        cData& back = t.f.record();
        QVERIFY(readBinary(back, dir / "A17.KVB"));
        QCOMPARE(back.sensorHt, trial.sensorHt);
        QCOMPARE(back.pyrAPOffset, trial.pyrAPOffset);
        QCOMPARE(back.amplevel, amputationlevel::transfemoral);
        QCOMPARE(back.Porientation, Globals::pyramidorientation::up);
        QCOMPARE(back.FLAGstring, std::string("i"));
        QCOMPARE(back.FOOTstring, trial.FOOTstring);
        QCOMPARE(back.SUSPENSIONstring, trial.SUSPENSIONstring);
    }

    void aRefusedSaveSaysWhyAndAsksForNoFile()
    {
        Tab t(myunits::metric);
        t->cHtFld->setText("0");
        QTest::mouseClick(t->PushButton1, Qt::LeftButton);
        QVERIFY(t.chooser.saveRequests.empty());
        QCOMPARE(t->trialData.sensorHt, 30.0);
        QCOMPARE(t.f.host.messages.size(), std::size_t(1));
        QCOMPARE(t.f.host.messages[0].text, std::string("Floor to Vizudad Height must be a number from 0.1 cm to 200 cm."));
        // A cancelled file dialog leaves the stored set-up in the trial.
        t->cHtFld->setText("40");
        QTest::mouseClick(t->PushButton1, Qt::LeftButton);
        QCOMPARE(t.chooser.saveRequests.size(), std::size_t(1));
        QCOMPARE(t->trialData.sensorHt, 40.0);
    }

    void anOffsetThatIsNotANumberIsRefusedAndTheTrialKeepsItsOwn()
    {
        Tab t(myunits::metric);
        t->capfld->selectAll();
        QTest::keyClicks(t->capfld, "abc");
        QTest::mouseClick(t->PushButton1, Qt::LeftButton);
        QVERIFY(t.chooser.saveRequests.empty());
        QCOMPARE(t->trialData.pyrAPOffset, 1.4);
        QCOMPARE(t.f.host.messages.size(), std::size_t(1));
        QCOMPARE(t.f.host.messages[0].text,
                 std::string("Anterior Posterior Vizudad Offset must be a number from -50 cm to 50 cm."));
    }

    // The tab reads typed numbers by the set-up window's rule: a comma is a
    // decimal mark only in a language that writes one; elsewhere "12,5" is
    // refused naming the field, never stored as 12.
    void typedNumbersAreReadByTheDesktopsDecimalMarkOrRefused()
    {
        struct Restore {
            QLocale before;
            ~Restore() { QLocale::setDefault(before); }
        } restore;
        for (const bool comma : {false, true}) {
            QLocale::setDefault(comma ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
            Tab t(myunits::us);
            const auto type = [](QLineEdit* f, const QString& text) {
                f->selectAll();
                QTest::keyClicks(f, text);
            };
            type(t->cLRFld, "1,9");
            type(t->cHtFld, "12,5 in");
            type(t->capfld, "-1,5");
            QTest::mouseClick(t->PushButton1, Qt::LeftButton);
            if (comma) {
                QVERIFY(t.f.host.messages.empty());
                QCOMPARE(t.chooser.saveRequests.size(), std::size_t(1));
                QCOMPARE(t->trialData.pyrLROffset, 1.9 * 2.54);
                QCOMPARE(t->trialData.sensorHt, 12.5 * 2.54);
                QCOMPARE(t->trialData.pyrAPOffset, -1.5 * 2.54);
                continue;
            }
            QVERIFY(t.chooser.saveRequests.empty());
            QCOMPARE(t.f.host.messages.size(), std::size_t(1));
            QCOMPARE(t.f.host.messages[0].text,
                     std::string("Floor to Vizudad Height must be a number from 0.1 in to 78.7 in."));
            QCOMPARE(t->trialData.sensorHt, 30.0);
            QCOMPARE(t->trialData.pyrLROffset, -2.6);
            QCOMPARE(t->trialData.pyrAPOffset, 1.4);
        }
    }

    // What the user typed in the tab and has not stored outlives a refresh
    // of the window (Preferences' units changed, another tab chosen): the
    // field keeps it, a measure with the units it was typed in, which Save
    // then reads it in. Untouched fields follow the refresh.
    void anEditNotYetStoredOutlivesARefresh_data()
    {
        QTest::addColumn<QString>("field"); // what the user types into, with `typed`
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QStringList>("shown"); // id, weight, its label, height, its label
        QTest::addColumn<double>("height");     // stored by Save, cm
        QTest::addColumn<QString>("id");
        QTest::newRow("nothing typed, units to lb")
            << "" << "" << "units" << QStringList{"A17", "156", "lb.", "11.8", "in"} << 30.0 << "A17";
        QTest::newRow("height typed, units to lb")
            << "height" << "40" << "units" << QStringList{"A17", "71", "kg", "40", "cm"} << 40.0 << "A17";
        QTest::newRow("height typed, another tab and back")
            << "height" << "40" << "tab" << QStringList{"A17", "71", "kg", "40", "cm"} << 40.0 << "A17";
        QTest::newRow("identifier typed, units to lb")
            << "id" << "C03" << "units" << QStringList{"C03", "156", "lb.", "11.8", "in"} << 30.0 << "C03";
        QTest::newRow("identifier typed, another tab and back")
            << "id" << "C03" << "tab" << QStringList{"C03", "71", "kg", "30", "cm"} << 30.0 << "C03";
    }

    void anEditNotYetStoredOutlivesARefresh()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refresh);
        QFETCH(QStringList, shown);
        QFETCH(double, height);
        QFETCH(QString, id);
        Tab t(myunits::metric);
        cWin& w = *t;
        if (!field.isEmpty()) {
            QLineEdit* into = field == "height" ? w.cHtFld : w.idfld;
            into->selectAll();
            QTest::keyClicks(into, typed);
        }
        if (refresh == "units") {
            t.f.prefs.pUnits = myunits::us; // Preferences saved in pounds and inches
            w.Update();
        } else {
            w.modePanel->setValue(2);
            w.modePanel->setValue(0);
        }
        QCOMPARE(QStringList({w.idfld->text(), w.ClientWtFld->text(), w.wtunits->text(), w.cHtFld->text(),
                              w.htunits->text()}),
                 shown);

        QTest::mouseClick(w.PushButton1, Qt::LeftButton);
        QVERIFY(t.f.host.messages.empty());
        QCOMPARE(w.trialData.sensorHt, height);
        QCOMPARE(w.trialData.bodywt, 71.0);
        QCOMPARE(w.trialData.id, id.toStdString());
        // Stored, the tab shows the trial as it now holds it, in the units
        // of the preferences.
        const myunits now = refresh == "units" ? myunits::us : myunits::metric;
        const Setup::SetupDisplay stored = Setup::showSetup(w.trialData, now, Setup::Surface::trialTab, ".");
        QCOMPARE(QStringList({w.ClientWtFld->text(), w.wtunits->text(), w.cHtFld->text(), w.htunits->text()}),
                 QStringList({QString::fromStdString(stored.measures.weight), QString::fromStdString(stored.weightUnit),
                              QString::fromStdString(stored.measures.height),
                              QString::fromStdString(stored.lengthUnit)}));
    }

    void returnInTheTabPressesItsSave()
    {
        TempDir dir;
        Tab t(myunits::metric);
        cWin& w = *t;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Save is drawn as the default button, and Return in a field presses it.
        QVERIFY(w.PushButton1->isDefault());
        t.chooser.answers.push_back(dir / "A17.KVB");
        w.cHtFld->setText("40");
        w.cHtFld->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QCOMPARE(t.chooser.saveRequests.size(), std::size_t(1));
        QCOMPARE(w.trialData.sensorHt, 40.0);
        QVERIFY(std::filesystem::exists(dir / "A17.KVB"));

        // On another tab the Setup tab's Save is not there to be pressed.
        w.modePanel->setValue(1);
        w.wtpop->setFocus(Qt::OtherFocusReason);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.wtpop));
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QCOMPARE(t.chooser.saveRequests.size(), std::size_t(1));
    }

    void openAdviceIsWorkedOutAgainWhenTheLevelChanges()
    {
        Tab t(myunits::metric, amputationlevel::transtibial);
        t->trialData.StanceComplete = 6;
        QPointer<alignWin> advice = t->analyzedata();
        t.windows.emplace_back(advice.data());
        QVERIFY(advice);
        QVERIFY(advice->statusfld->text() != QString("Transfemoral Gait Analysis"));
        t->levelpop->setCurrentIndex(1);
        QTest::mouseClick(t->PushButton1, Qt::LeftButton);
        QVERIFY(advice);
        QCOMPARE(advice->statusfld->text(), QString("Transfemoral Gait Analysis"));

        // The side is the trial's at once, and the advice follows it at once.
        advice->statusfld->setText("stale");
        t->sidepop->setCurrentIndex(0);
        QCOMPARE(advice->statusfld->text(), QString("Transfemoral Gait Analysis"));
    }
};

QTEST_MAIN(TrialSetupTabTest)
#include "TrialSetupTabTest.moc"
