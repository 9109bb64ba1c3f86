// The records-export setup window offscreen: what it shows of the settings
// in memory, that only Save changes them and writes their file, and that a
// path that is no full path is refused while the window stays.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>

#include "export/qt/QUILSetup.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"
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
