// The set-up window in the whole application without a device: the control
// panel's Setup button and Control > New Prosthesis Setup open the one
// window, its Save lights the panel's lamp, a link change reaches its Measure
// buttons, File > Close and the close box end it, and the next opening makes
// a new one loaded afresh.
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/qt/AppFixture.h"
#include "control/qt/cControlWin.h"
#include "control/qt/panelindicator.h"
#include "protocol/DeviceLink.h"
#include "record/cData.h"
#include "setup/qt/setupWin.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/TabPanel.h"
#include "shell/qt/WindowTracker.h"

using Globals::linkstatus;

namespace {

QRgb centre(QWidget* w)
{
    const QImage img = w->grab().toImage();
    return img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF;
}

struct Started {
    Started()
    {
        f.app->Event_Open();
        f.app->startApp(false);
    }
    App& app() { return *f.app; }
    AppFixture f;
};

} // namespace

class SetupAppTest : public QObject {
    Q_OBJECT
private slots:
    void theSetupButtonAndTheMenuItemOpenTheOneWindow()
    {
        Started s;
        cControlWin& panel = *s.app().ControlWin();
        QVERIFY(!s.app().mySetup());
        QTest::mouseClick(panel.setupbtn, Qt::LeftButton);
        setupWin* w = s.app().mySetup();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(WindowTracker::kindOf(w), Globals::WindowKind::setupWindow);
        QVERIFY(w->menuWidget());

        // The menu item is enabled from the start and opens the same window,
        // on the control panel's live page, acquisition paused.
        panel.setControlTab(1);
        s.app().menus().refresh();
        QVERIFY(s.app().menus().item("prosthesisMenu")->isEnabled());
        QVERIFY(s.app().menus().run(KavrenMenu::Command::prosthesisMenu));
        QCOMPARE(s.app().mySetup(), w);
        QCOMPARE(panel.controltabs->value(), 0);
        QVERIFY(panel.pausebtn->isChecked());

        // Save: the lamp green and steady, "Prosthesis Defined".
        w->idfld->setText("A17");
        QTest::mouseClick(w->acceptbtn, Qt::LeftButton);
        QVERIFY(w->isHidden());
        QCOMPARE(s.app().LiveData()->id, std::string("A17"));
        QCOMPARE(centre(panel.setupindicator), QRgb(0x00FF00));
        QCOMPARE(panel.StatusSetup->text(), QString("Prosthesis Defined"));
    }

    void aLinkChangeReachesTheMeasureButtons()
    {
        Started s;
        s.app().showsetup();
        setupWin* w = s.app().mySetup();
        QVERIFY(w && !w->anglebtn->isEnabled());
        s.app().link()->lamps.setMasterLink(linkstatus::ready, "Kavren Connected");
        s.app().link()->lamps.setSensorLink(linkstatus::ready, "Dorvan Ready");
        QVERIFY(w->anglebtn->isEnabled() && w->weighbtn->isEnabled());
        s.app().link()->lamps.setSensorLink(linkstatus::error, "Dorvan Error");
        QVERIFY(!w->anglebtn->isEnabled() && !w->weighbtn->isEnabled());
    }

    void fileCloseAndTheCloseBoxEndTheWindowAndTheNextIsLoadedAfresh()
    {
        Started s;
        cData& live = *s.app().LiveData();
        s.app().showsetup();
        QPointer<setupWin> w = s.app().mySetup();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        s.app().menus().refresh();
        QVERIFY(s.app().menus().run(KavrenMenu::Command::FileClose));
        QTRY_VERIFY(w.isNull());
        QVERIFY(!s.app().mySetup());

        live.id = "C03";
        live.amplevel = Globals::amputationlevel::transfemoral;
        s.app().showsetup();
        w = s.app().mySetup();
        QVERIFY(w);
        QCOMPARE(w->idfld->text(), QString("C03"));
        QCOMPARE(w->levelpop->currentIndex(), 1);
        w->levelpop->setCurrentIndex(0);
        w->close();
        QTRY_VERIFY(w.isNull());
        // The close box cancelled: the level it wrote is put back.
        QCOMPARE(live.amplevel, Globals::amputationlevel::transfemoral);
    }
};

QTEST_MAIN(SetupAppTest)
#include "SetupAppTest.moc"
