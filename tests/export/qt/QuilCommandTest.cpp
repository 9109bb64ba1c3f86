// File > Save to QUIL... in the application: offered for a trial of the
// records product only while the export is on in its settings file, which
// every launch reads, and only once every picture of the export can be
// drawn: never with a blank or stand-in picture.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "app/qt/AppFixture.h"
#include "app/qt/TrialWindows.h"
#include "export/qt/QuilPictures.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/Paths.h"
#include "support/RecordBuilder.h"
#include "trialview/TrialOpening.h"
#include "trialview/qt/cWin.h"

class QuilCommandTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config_;

    void start(const char* settings, AppFixture& f)
    {
        if (settings) {
            QFile file(Paths::preferences() + "/Kavren QUIL Prefs");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings);
        }
        f.app->Event_Open();
        QVERIFY(f.app->startApp(false));
    }

private slots:
    void init()
    {
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config_->path().toLocal8Bit());
    }
    void cleanup() { config_.reset(); }

    void theCommandFollowsTheTrialTheSettingsAndThePictures_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("prescription");
        QTest::addColumn<bool>("offered");
        QTest::newRow("export on, a trial of the records product") << "QUILEnabled#1\nQUILPATH#/tmp\n" << 1234 << true;
        QTest::newRow("export on, no prescription") << "QUILEnabled#1\nQUILPATH#/tmp\n" << 0 << false;
        QTest::newRow("export off") << "QUILEnabled#0\nQUILPATH#/tmp\n" << 1234 << false;
        QTest::newRow("no settings file") << QString() << 1234 << false;
    }

    void theCommandFollowsTheTrialTheSettingsAndThePictures()
    {
        QFETCH(QString, settings);
        QFETCH(int, prescription);
        QFETCH(bool, offered);
        AppFixture f;
        const QByteArray text = settings.toUtf8();
        start(settings.isEmpty() ? nullptr : text.constData(), f);
        QCOMPARE(f.app->quil.QUILEnabled, settings.contains("QUILEnabled#1"));

        cWin* w = f.app->trialWindows()->newTrialWindow();
        RecordBuilder::fillSixSteps(w->trialData);
        w->trialData.prescriptionID = prescription;
        w->present(TrialOpening::Opener::openBinary, "Walk");
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        KavrenMenus& m = f.app->menus();
        m.refresh();
        // Until every graph draws its picture off screen, the export is not offered at all.
        QCOMPARE(m.item("FileSavetoQUIL")->isEnabled(), offered && QUIL::allPicturesDrawable(*w));
        w->close();
    }
};

QTEST_MAIN(QuilCommandTest)
#include "QuilCommandTest.moc"
