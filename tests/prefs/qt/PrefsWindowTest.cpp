// The preferences window offscreen: what it shows of the settings in memory,
// what Save stores and sets going (the file, the Analyze button, the redraw,
// the sample rate on a connected link), what a refused value and an
// unwritable file do, and that Cancel, Escape and the close box store nothing.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "link/qt/ConnectionListMenu.h"
#include "prefs/qt/prefWin.h"
#include "shell/cPrefs.h"
#include "support/FakeHost.h"
#include "support/ReadOnlyDisk.h"
#include "support/TempDir.h"
#include "support/qt/WindowGoes.h"
#include "shell/qt/EntryDialogs.h"

namespace fs = std::filesystem;

namespace {

// What the window is handed, with a count of each call it makes.
struct Prefs {
    explicit Prefs(fs::path folder = {}) : prefs(folder.empty() ? dir.path() : folder, host) {}

    TempDir dir;
    FakeHost host;
    cPrefs prefs;
    std::vector<std::string> ports{"/dev/ttyKA", "/dev/ttyKB"};
    bool streaming = false;
    bool sensorReady = false;
    bool rateTaken = true;
    int stops = 0, starts = 0, rateSent = 0, resets = 0, redraws = 0, quilSetups = 0;
    std::vector<bool> analyzeShown;
    QWidget* quilParent = nullptr;
    std::string decimalPoint = ".";
    // The question put when another copy changed a setting this window changes too.
    std::function<bool(const std::string&, QWidget*)> askToReplace;

    prefWin* make()
    {
        auto* w = new prefWin(prefWin::Parts{prefs,
                                             host,
                                             dir / "Velmora",
                                             [this] { return ports; },
                                             [this] { return streaming; },
                                             [this] {
                                                 ++stops;
                                                 streaming = false;
                                             },
                                             [this] { ++starts; },
                                             [this] { return sensorReady; },
                                             [this] {
                                                 ++rateSent;
                                                 return rateTaken;
                                             },
                                             [this](bool shown) { analyzeShown.push_back(shown); },
                                             [this] { ++resets; },
                                             [this] { ++redraws; },
                                             {},
                                             [this](QWidget* parent) {
                                                 ++quilSetups;
                                                 quilParent = parent;
                                             },
                                             decimalPoint,
                                             nullptr,
                                             askToReplace});
        window = w;
        w->show();
        return w;
    }
    ~Prefs() { delete window.data(); }

    std::string file() const
    {
        std::ifstream in(prefs.filePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    QPointer<prefWin> window;
};

} // namespace

class PrefsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theStoredPreferencesShowInTheirControls()
    {
        Prefs p;
        prefWin* w = p.make();
        QCOMPARE(w->windowTitle(), QString("Preferences"));
        QCOMPARE(w->size(), QSize(618, 436));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(w->unitpop->currentText(), QString("US"));
        QCOMPARE(w->ratepop->currentText(), QString("100 Hz"));
        QVERIFY(w->autoRotBox->isChecked());
        QCOMPARE(w->cadenceslider->value(), 90);
        QCOMPARE(w->cadencefld->text(), QString(".90"));
        QVERIFY(w->autoZeroBox->isChecked());
        QVERIFY(w->analysischeck->isChecked());
        QCOMPARE(w->battPop->currentText(), QString("NiMH Rechargeable"));
        QCOMPARE(w->antbiasfld->text(), QString("+0.0"));
        QCOMPARE(w->LatBiasFld->text(), QString("+0.0"));
        // Opening stops the stream, every time.
        QCOMPARE(p.stops, 1);
        QCOMPARE(w->oldrate, Globals::rate::r100Hz);
        // Window coordinates, also inside a group box.
        QCOMPARE(w->antbiasfld->mapTo(w, QPoint(0, 0)), QPoint(504, 329));
        QCOMPARE(w->PushButton3->mapTo(w, QPoint(0, 0)), QPoint(336, 246));
        QCOMPARE(w->PushButton2->text(), QString("Sestrel"));
        QVERIFY(!w->PushButton2->isEnabled());
        QVERIFY(w->PushButton1->isEnabled());
        // Without a sensor service window there is nothing for Setup to open.
        QVERIFY(!w->PushButton3->isEnabled());
        QVERIFY(w->savebtn->isDefault());
        QCOMPARE(w->ConnectionPop->count(), 2);
    }

    void theStanceTimeFollowsTheSliderWhileItIsDragged()
    {
        Prefs p;
        prefWin* w = p.make();
        w->cadenceslider->setSliderDown(true);
        for (const auto& [value, text] : std::vector<std::pair<int, QString>>{{150, "1.50"}, {20, ".20"}, {200, "2.00"}}) {
            w->cadenceslider->setValue(value);
            QCOMPARE(w->cadencefld->text(), text);
        }
    }

    void aValueTheWindowDoesNotOfferIsKept()
    {
        Prefs p;
        p.sensorReady = true;
        p.prefs.pSampleRate = static_cast<Globals::rate>(3);
        p.prefs.pBattType = static_cast<Globals::batterytype>(7);
        p.prefs.pUnits = static_cast<Globals::myunits>(5);
        prefWin* w = p.make();
        QCOMPARE(w->ratepop->currentIndex(), -1);
        QCOMPARE(w->battPop->currentIndex(), -1);
        QCOMPARE(w->unitpop->currentIndex(), -1);
        w->savebtn->click();
        // Not the rate of one sample a second, not battery type -1; units with no row save as US.
        QCOMPARE(p.prefs.pSampleRate, static_cast<Globals::rate>(3));
        QCOMPARE(p.prefs.pBattType, static_cast<Globals::batterytype>(7));
        QCOMPARE(p.prefs.pUnits, Globals::myunits::us);
        QCOMPARE(p.rateSent, 0);
        QVERIFY(p.prefs.pFilter);
    }

    void aRefusedFieldStoresNothingAndTheWindowStays()
    {
        Prefs p;
        prefWin* w = p.make();
        w->unitpop->setCurrentIndex(0);
        w->LatBiasFld->setText("1e999");
        w->savebtn->click();
        QVERIFY(p.window && w->isVisible());
        QCOMPARE(p.host.messages.size(), size_t(1));
        QCOMPARE(p.host.messages[0].kind, std::string("box"));
        QCOMPARE(p.host.messages[0].text, std::string("The lateral bias must be a number from -1000.0 to +1000.0."));
        QCOMPARE(p.prefs.pUnits, Globals::myunits::us);
        QCOMPARE(p.prefs.pLatBias, 0.0);
        QVERIFY(!fs::exists(p.prefs.filePath()));
        QCOMPARE(p.resets, 0);
    }

    void saveStoresWritesAndSetsTheChangesGoing_data()
    {
        QTest::addColumn<bool>("linkReady");
        QTest::addColumn<int>("sent");
        QTest::newRow("sensor link connected") << true << 1;
        QTest::newRow("sensor link down") << false << 0;
    }

    void saveStoresWritesAndSetsTheChangesGoing()
    {
        QFETCH(bool, linkReady);
        QFETCH(int, sent);
        Prefs p;
        p.decimalPoint = ",";
        p.sensorReady = linkReady;
        prefWin* w = p.make();
        QCOMPARE(w->antbiasfld->text(), QString("+0,0"));
        w->unitpop->setCurrentIndex(0);   // metric
        w->ratepop->setCurrentIndex(2);   // 150 Hz
        w->analysischeck->setChecked(false);
        w->antbiasfld->setText("+2,5");
        w->cadenceslider->setValue(57);
        w->savebtn->click();

        QTRY_VERIFY(!p.window);
        QCOMPARE(p.prefs.pUnits, Globals::myunits::metric);
        QCOMPARE(p.prefs.pSampleRate, Globals::rate::r150Hz);
        QCOMPARE(p.prefs.pAntBias, 2.5);
        QCOMPARE(p.prefs.pCadence, 0.57);
        QVERIFY(!p.prefs.pEnableAnalyze);
        QVERIFY(p.file().find("SampleRate#7\n") != std::string::npos);
        QCOMPARE(p.analyzeShown, std::vector<bool>{false});
        QCOMPARE(p.rateSent, sent);
        QCOMPARE(p.redraws, 1);
        QCOMPARE(p.resets, 1);
        QCOMPARE(p.starts, 0); // the stream was not running
    }

    void aRateTheMasterUnitRefusesIsSaidAndKept()
    {
        Prefs p;
        p.sensorReady = true;
        p.rateTaken = false;
        prefWin* w = p.make();
        w->ratepop->setCurrentIndex(0);
        w->savebtn->click();
        QCOMPARE(p.rateSent, 1);
        QCOMPARE(p.host.messages.back(),
                 (FakeHost::Message{"popupmessage", 1,
                                    "The master unit did not take the new sample rate. It will be sent again at the "
                                    "next connection."}));
        QCOMPARE(p.prefs.pSampleRate, Globals::rate::r50Hz);
        QVERIFY(p.file().find("SampleRate#5\n") != std::string::npos);
    }

    // Preferences that cannot be written, in a folder below a file, in a
    // folder on a read-only disk, or in a read-only file: Save says so in one
    // message naming the file and why (a message naming no file came first,
    // with a second over it), sends no rate, and what is in memory applies.
    void aFileThatCannotBeWrittenIsSaidAndNoRateIsSent_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("why");
        QTest::newRow("a file in the folder's way") << "below a file" << "part of the folder's path is a file, not a folder";
        QTest::newRow("a folder on a read-only disk") << "read-only disk" << "the folder is on a read-only disk";
        QTest::newRow("a read-only file") << "read-only file" << "the file is read-only";
    }
    void aFileThatCannotBeWrittenIsSaidAndNoRateIsSent()
    {
        QFETCH(QString, where);
        QFETCH(QString, why);
        TempDir root;
        ReadOnlyDisk disk({{cPrefs::kFileName, "Metric#0\n"}});
        fs::path folder = root.path();
        if (where == "below a file") {
            root.write("plain", "a file, so nothing can be made below it");
            folder = root / "plain" / "prefs";
        } else if (where == "read-only disk") {
            if (!disk.holds())
                QSKIP(disk.why().c_str());
            folder = disk.path();
        } else {
            root.write(cPrefs::kFileName, "Metric#0\n");
            fs::permissions(root / cPrefs::kFileName, fs::perms::owner_read | fs::perms::group_read |
                                                          fs::perms::others_read);
        }
        Prefs p(folder);
        p.sensorReady = true;
        prefWin* w = p.make();
        w->ratepop->setCurrentIndex(0);
        w->analysischeck->setChecked(false);
        p.host.messages.clear();
        w->savebtn->click();
        QTRY_VERIFY(!p.window);
        const std::string file = (folder / cPrefs::kFileName).string();
        QCOMPARE(p.host.messages,
                 (std::vector<FakeHost::Message>{
                     {"alert", 1, "Unable to save preferences. " + file + ": " + why.toStdString() + "."}}));
        QCOMPARE(p.rateSent, 0);
        // What is in memory applies: the button follows, and steps start afresh.
        QCOMPARE(p.analyzeShown, std::vector<bool>{false});
        QCOMPARE(p.prefs.pSampleRate, Globals::rate::r50Hz);
        QCOMPARE(p.resets, 1);
    }

    void cancelEscapeAndTheCloseBoxStoreNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("restarts");
        QTest::newRow("Cancel") << "cancel" << 1;
        QTest::newRow("Escape") << "escape" << 1;
        QTest::newRow("the close box") << "close" << 0;
    }

    void cancelEscapeAndTheCloseBoxStoreNothing()
    {
        QFETCH(QString, how);
        QFETCH(int, restarts);
        Prefs p;
        p.streaming = true;
        p.prefs.pPortname = "/dev/ttyKB";
        prefWin* w = p.make();
        QVERIFY(w->wasstreaming);
        QCOMPARE(w->ConnectionPop->currentText(), QString("/dev/ttyKB"));
        w->ConnectionPop->setCurrentIndex(0); // the user chooses another port
        QCOMPARE(p.prefs.pPortname, std::string("/dev/ttyKA"));
        w->unitpop->setCurrentIndex(0);
        if (how == "cancel")
            w->cancelbtn->click();
        else if (how == "escape")
            QTest::keyClick(w->unitpop, Qt::Key_Escape);
        else
            w->close();
        QTRY_VERIFY(!p.window);
        QCOMPARE(p.prefs.pPortname, std::string("/dev/ttyKB"));
        QCOMPARE(p.prefs.pUnits, Globals::myunits::us);
        QCOMPARE(p.starts, restarts);
        QVERIFY(!fs::exists(p.prefs.filePath()));
    }

    void returnSavesWhateverHasTheFocus()
    {
        Prefs p;
        prefWin* w = p.make();
        w->unitpop->setCurrentIndex(0);
        QTest::keyClick(w->antbiasfld, Qt::Key_Return);
        QTRY_VERIFY(!p.window);
        QCOMPARE(p.prefs.pUnits, Globals::myunits::metric);
    }

    void withoutPortsTheChosenPortIsKept()
    {
        Prefs p;
        p.ports.clear();
        p.prefs.pPortname = "/dev/ttyGone";
        prefWin* w = p.make();
        QVERIFY(!w->ConnectionPop->isEnabled());
        QCOMPARE(w->ConnectionPop->currentText(), QString("None Found."));
        QCOMPARE(p.prefs.pPortname, std::string("/dev/ttyGone"));
        w->PushButton4->click();
        QCOMPARE(p.host.messages.back(), (FakeHost::Message{"box", kNoMessageLevel, "Sorry, no connections found to edit."}));
        w->savebtn->click();
        QCOMPARE(p.prefs.pPortname, std::string("/dev/ttyGone"));
        QVERIFY(p.file().find("Portname#/dev/ttyGone\n") != std::string::npos);
    }

    // A port's new alias asked for, the window closed and, separately,
    // deleted while the dialog is up: nothing is renamed, nothing said.
    void theAliasDialogEndsWithTheWindow_data()
    {
        WindowGoes::closedAndDeletedRows();
    }

    void theAliasDialogEndsWithTheWindow()
    {
        QFETCH(bool, deleted);
        Prefs p;
        prefWin* w = p.make();
        QVERIFY(w->ConnectionPop->isEnabled());
        const auto filesNow = [&p] {
            std::vector<std::pair<std::string, std::string>> files;
            for (const auto& e : fs::recursive_directory_iterator(p.dir.path()))
                if (e.is_regular_file()) {
                    std::ifstream in(e.path());
                    files.emplace_back(e.path().string(), std::string(std::istreambuf_iterator<char>(in), {}));
                }
            std::sort(files.begin(), files.end());
            return files;
        };
        const auto filesBefore = filesNow();
        const QStringList rows = [w] {
            QStringList r;
            for (int i = 0; i < w->ConnectionPop->count(); ++i)
                r << w->ConnectionPop->itemText(i);
            return r;
        }();
        WindowGoes goes([](QWidget* m) { return qobject_cast<UserEntry*>(m) != nullptr; },
                        [&] {
                            if (auto* entry = qobject_cast<UserEntry*>(QApplication::activeModalWidget()))
                                entry->filenamefld->setText("Dock");
                            goAway(w, deleted ? WindowGoes::Way::deleted : WindowGoes::Way::closed);
                        });
        w->PushButton4->click();
        QVERIFY(goes.acted());
        QVERIFY(!goes.lingered());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(p.host.messages.empty());
        QVERIFY(filesNow() == filesBefore);
        if (p.window) {
            for (int i = 0; i < rows.size(); ++i)
                QCOMPARE(p.window->ConnectionPop->itemText(i), rows[i]);
        }
    }

    // The road, through the windows: two copies on one preferences
    // folder, the second one's Preferences open since before the first
    // saved Metric. The second's Save with nothing changed keeps the file as
    // the first left it (not a byte written), takes Metric into memory and
    // has the open windows redraw; its Preferences opened afresh show Metric.
    void twoCopiesPreferencesWindowsKeepEachOthersChanges()
    {
        Prefs one;
        Prefs two(one.dir.path());
        QVERIFY(one.prefs.readPrefs());
        QVERIFY(two.prefs.readPrefs());
        prefWin* second = two.make();
        prefWin* first = one.make();
        first->unitpop->setCurrentIndex(0); // Metric
        first->antbiasfld->setText("+1.5");
        first->savebtn->click();
        QTRY_VERIFY(!one.window);
        const std::string saved = one.file();
        QVERIFY(saved.find("Metric#1\n") != std::string::npos);
        QVERIFY(saved.find("AntBias#1.5\n") != std::string::npos);

        QCOMPARE(second->unitpop->currentText(), QString("US")); // as it opened
        const auto written = fs::last_write_time(two.prefs.filePath());
        two.host.messages.clear();
        second->savebtn->click();
        QTRY_VERIFY(!two.window);
        QCOMPARE(two.file(), saved);
        QVERIFY(fs::last_write_time(two.prefs.filePath()) == written);
        QCOMPARE(two.prefs.pUnits, Globals::myunits::metric);
        QCOMPARE(two.prefs.pAntBias, 1.5);
        QCOMPARE(two.redraws, 1);
        QCOMPARE(two.host.messages, (std::vector<FakeHost::Message>{{"box", kNoMessageLevel, "Preferences updated."}}));

        // The first copy's next change keeps what the second saved since.
        prefWin* again = two.make();
        QCOMPARE(again->unitpop->currentText(), QString("Metric"));
        QCOMPARE(again->antbiasfld->text(), QString("+1.5"));
        again->LatBiasFld->setText("-2.0");
        again->savebtn->click();
        QTRY_VERIFY(!two.window);
        prefWin* firstAgain = one.make();
        QCOMPARE(firstAgain->LatBiasFld->text(), QString("-2.0"));
        firstAgain->autoZeroBox->setChecked(false);
        firstAgain->savebtn->click();
        QTRY_VERIFY(!one.window);
        QVERIFY(one.file().find("LatBias#-2\n") != std::string::npos);
        QVERIFY(one.file().find("AutoZero#0\n") != std::string::npos);
        QVERIFY(one.file().find("Metric#1\n") != std::string::npos);
    }

    // Both copies' windows change the same setting. The later Save asks,
    // naming the other copy's value and this window's: Keep Theirs leaves
    // the other copy's in the file and in memory (the window's other change
    // is saved), Save Mine replaces it.
    void aSettingBothWindowsChangedIsAsked_data()
    {
        QTest::addColumn<bool>("mine");
        QTest::newRow("keep theirs") << false;
        QTest::newRow("save mine") << true;
    }

    void aSettingBothWindowsChangedIsAsked()
    {
        QFETCH(bool, mine);
        Prefs one;
        Prefs two(one.dir.path());
        QVERIFY(one.prefs.readPrefs());
        QVERIFY(two.prefs.readPrefs());
        std::vector<std::string> asked;
        two.askToReplace = [&](const std::string& question, QWidget* over) {
            asked.push_back(question);
            return over != nullptr && mine;
        };
        prefWin* second = two.make();
        prefWin* first = one.make();
        first->antbiasfld->setText("+1.0");
        first->savebtn->click();
        QTRY_VERIFY(!one.window);
        second->antbiasfld->setText("+2.0");
        second->autoZeroBox->setChecked(false);
        second->savebtn->click();
        QTRY_VERIFY(!two.window);
        QCOMPARE(asked.size(), size_t(1));
        QVERIFY2(asked[0].find("Anterior Bias: +1.0 (yours: +2.0)") != std::string::npos, asked[0].c_str());
        QCOMPARE(two.prefs.pAntBias, mine ? 2.0 : 1.0);
        QVERIFY(two.file().find(mine ? "AntBias#2\n" : "AntBias#1\n") != std::string::npos);
        QVERIFY(two.file().find("AutoZero#0\n") != std::string::npos);
        QCOMPARE(two.redraws, 1);
    }

    // The question up, its window closed or deleted under it (a screen
    // reader's Cancel, Quit): the question ends, nothing of the window is
    // touched, and nothing is replaced unasked: the other copy's value stays,
    // in the file and in memory.
    void theQuestionEndsWithItsWindow_data()
    {
        WindowGoes::closedAndDeletedRows();
    }

    void theQuestionEndsWithItsWindow()
    {
        QFETCH(bool, deleted);
        Prefs one;
        Prefs two(one.dir.path());
        QVERIFY(one.prefs.readPrefs());
        QVERIFY(two.prefs.readPrefs());
        prefWin* second = two.make();
        one.prefs.pUnits = Globals::myunits::metric;
        QVERIFY(one.prefs.writeprefs());
        // The window changes the rate (no other copy did) and the stance
        // time, which the other copy changes too meanwhile.
        second->ratepop->setCurrentIndex(0);
        second->cadenceslider->setValue(120);
        one.prefs.pCadence = 1.5;
        QVERIFY(one.prefs.writeprefs());
        WindowGoes goes([](QWidget* m) { return qobject_cast<QMessageBox*>(m) != nullptr; },
                        [&] { goAway(second, deleted ? WindowGoes::Way::deleted : WindowGoes::Way::closed); });
        second->savebtn->click();
        QVERIFY(goes.acted());
        QVERIFY(!goes.lingered());
        QTRY_VERIFY(!two.window);
        QCOMPARE(two.prefs.pCadence, 1.5);
        QCOMPARE(two.prefs.pUnits, Globals::myunits::metric);
        QCOMPARE(two.prefs.pSampleRate, Globals::rate::r50Hz);
        QVERIFY(two.file().find("Cadence#1.5\n") != std::string::npos);
        QVERIFY(two.file().find("SampleRate#5\n") != std::string::npos);
    }

    void quilOpensTheSetupOverThisWindow()
    {
        Prefs p;
        prefWin* w = p.make();
        w->PushButton1->click();
        QCOMPARE(p.quilSetups, 1);
        QCOMPARE(p.quilParent, static_cast<QWidget*>(w));
    }
};

QTEST_MAIN(PrefsWindowTest)
#include "PrefsWindowTest.moc"
