// The records-export setup window offscreen: what it shows of the settings
// in memory, that only Save changes them and writes their file, and that a
// path that is no full path is refused while the window stays.
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "export/qt/QUILSetup.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"
#include "support/qt/WindowGoes.h"
#include "trialview/FakeFileChooser.h"

namespace fs = std::filesystem;

class QuilSetupWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theSetupChangesTheSettingsOnlyOnSave()
    {
        TempDir prefsFolder;
        FakeHost host;
        FakeFileChooser chooser;
        QUIL::Settings settings;
        const std::string chosen = "/srv/quil/db#2/M\u00fcller";
        QUILSetup setup(QUILSetup::Parts{settings, prefsFolder.path(), host, chooser, "/home/clinic"});
        setup.show();
        QCOMPARE(setup.windowTitle(), QString("QUIL Integration Setup"));
        QVERIFY(!setup.quilenablecheck->isChecked());
        QCOMPARE(setup.PathFld->text(), QString("/home/clinic"));

        chooser.answers.push_back(chosen);
        setup.PushButton1->click();
        QCOMPARE(chooser.folderRequests.back().title, std::string("QUIL Database Location"));
        QCOMPARE(chooser.folderRequests.back().acceptLabel, std::string("Select"));
        QCOMPARE(setup.PathFld->text(), QString::fromStdString(chosen));
        QCOMPARE(settings, QUIL::Settings{});
        setup.PushButton2->click(); // Cancel, after a Browse
        QCOMPARE(settings, QUIL::Settings{});
        QVERIFY(!fs::exists(prefsFolder / "Kavren QUIL Prefs"));

        QUILSetup again(QUILSetup::Parts{settings, prefsFolder.path(), host, chooser, "/home/clinic"});
        again.show();
        chooser.answers.push_back(chosen);
        again.PushButton1->click();
        again.quilenablecheck->setChecked(true);
        again.PushButton3->click();
        QCOMPARE(settings, (QUIL::Settings{true, chosen}));
        QCOMPARE(prefsFolder.read("Kavren QUIL Prefs"), "QUILEnabled#1\nQUILPATH#" + chosen + "\n");
        QVERIFY(!again.isVisible());
        QVERIFY(host.messages.empty());
    }

    // Two copies on one preferences folder, each with its setup window open:
    // the second copy's window, opened before the first saved, keeps what
    // the first saved and adds its own change; a window opened after shows
    // what the file holds, the other copy's change included.
    void twoCopiesSetupsKeepEachOthersChanges()
    {
        TempDir prefsFolder;
        FakeHost host;
        FakeFileChooser chooser;
        QUIL::Settings one, two;
        std::vector<std::string> asked;
        QUILSetup second(QUILSetup::Parts{two, prefsFolder.path(), host, chooser, "/home/clinic", nullptr,
                                          [&asked](const std::string& question, QWidget*) {
                                              asked.push_back(question);
                                              return false;
                                          }});
        QUILSetup first(QUILSetup::Parts{one, prefsFolder.path(), host, chooser, "/home/clinic"});
        first.show();
        second.show();
        first.quilenablecheck->setChecked(true);
        first.PathFld->setText("/srv/db");
        first.PushButton3->click();
        QCOMPARE(prefsFolder.read("Kavren QUIL Prefs"), std::string("QUILEnabled#1\nQUILPATH#/srv/db\n"));
        // The check box as it showed it; the path field shows the home
        // folder, which Save would make the database folder, over the one
        // the first copy chose since: asked, and the first copy's kept.
        second.PushButton3->click();
        QCOMPARE(asked.size(), size_t(1));
        QVERIFY2(asked[0].find("QUIL database folder: /srv/db (yours: /home/clinic)") != std::string::npos,
                 asked[0].c_str());
        QCOMPARE(prefsFolder.read("Kavren QUIL Prefs"), std::string("QUILEnabled#1\nQUILPATH#/srv/db\n"));
        QCOMPARE(two, (QUIL::Settings{true, "/srv/db"}));

        QUIL::Settings three;
        QUILSetup later(QUILSetup::Parts{three, prefsFolder.path(), host, chooser, "/home/clinic"});
        QVERIFY(later.quilenablecheck->isChecked());
        QCOMPARE(later.PathFld->text(), QString("/srv/db"));
        QVERIFY(host.messages.empty());
    }

    // Both windows change the folder: the later Save asks; its window closed
    // or deleted under the question, the question ends, nothing of the
    // window is touched, and the other copy's folder stays.
    void theQuestionEndsWithItsWindow_data()
    {
        WindowGoes::closedAndDeletedRows();
    }

    void theQuestionEndsWithItsWindow()
    {
        QFETCH(bool, deleted);
        TempDir prefsFolder;
        FakeHost host;
        FakeFileChooser chooser;
        QUIL::Settings one, two;
        auto* second = new QUILSetup(QUILSetup::Parts{two, prefsFolder.path(), host, chooser, "/home/clinic"});
        second->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QUILSetup> window(second);
        second->show();
        QVERIFY(QUIL::QuilSavePrefs(prefsFolder.path(), {{}, {false, "/first"}}, one, host, {}));
        second->PathFld->setText("/second");
        second->quilenablecheck->setChecked(true);
        WindowGoes goes([](QWidget* m) { return qobject_cast<QMessageBox*>(m) != nullptr; },
                        [&] { goAway(second, deleted ? WindowGoes::Way::deleted : WindowGoes::Way::closed); });
        second->PushButton3->click();
        QVERIFY(goes.acted());
        QVERIFY(!goes.lingered());
        QTRY_VERIFY(!window);
        QCOMPARE(prefsFolder.read("Kavren QUIL Prefs"), std::string("QUILEnabled#1\nQUILPATH#/first\n"));
        QCOMPARE(two, (QUIL::Settings{true, "/first"}));
    }

    void aPathThatIsNoFullPathIsRefusedAndTheSetupStays()
    {
        TempDir prefsFolder;
        FakeHost host;
        FakeFileChooser chooser;
        QUIL::Settings settings{true, "/srv/db"};
        QUILSetup setup(QUILSetup::Parts{settings, prefsFolder.path(), host, chooser, "/home/clinic"});
        setup.show();
        QVERIFY(setup.quilenablecheck->isChecked());
        QCOMPARE(setup.PathFld->text(), QString("/srv/db"));
        setup.PathFld->setText("quil/db");
        setup.PushButton3->click();
        QVERIFY(setup.isVisible());
        QCOMPARE(host.messages.size(), size_t(1));
        QCOMPARE(host.messages[0].kind, std::string("box"));
        QCOMPARE(settings, (QUIL::Settings{true, "/srv/db"}));
        QVERIFY(!fs::exists(prefsFolder / "Kavren QUIL Prefs"));
    }
};

QTEST_MAIN(QuilSetupWindowTest)
#include "QuilSetupWindowTest.moc"
