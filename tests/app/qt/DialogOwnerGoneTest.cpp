// A dialog of the whole application whose window goes while the dialog runs
// (a screen reader's press on the window behind it, Quit from a window the
// dialog leaves free, a window deleted by the program): the dialog ends with
// its window, nothing of the window is touched after, and nothing is saved,
// printed or replaced for a window that is gone. And a command asked again
// by such a press while its own dialog is up opens no second dialog over
// it. Meant for the sanitizer build, where a dialog deleted twice or a
// window used after it was deleted fails the test.
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "AppFixture.h"
#include "app/qt/TrialWindows.h"
#include "batch/BatchChecks.h"
#include "batch/qt/BatchWin.h"
#include "export/qt/QUILSetup.h"
#include "live/qt/cLiveWin.h"
#include "record/cData.h"
#include "prefs/qt/prefWin.h"
#include "setup/qt/gyroWin.h"
#include "setup/qt/setupWin.h"
#include "setup/qt/weighWin.h"
#include "shell/qt/Paths.h"
#include "support/RecordBuilder.h"
#include "support/TempDir.h"
#include "support/qt/WindowGoes.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/TrialOpening.h"
#include "trialview/qt/cWin.h"

using Way = WindowGoes::Way;
Q_DECLARE_METATYPE(WindowGoes::Way)

namespace {

template <class T>
int countOf()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        n += qobject_cast<T*>(w) != nullptr;
    return n;
}

bool isQuilSetup(QWidget* modal) { return qobject_cast<QUILSetup*>(modal) != nullptr; }

QUILSetup* quilSetup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<QUILSetup*>(w); s && s->isVisible())
            return s;
    return nullptr;
}

// The application launched on a fresh account, with the records export on
// into a folder of the test's own; nothing answers its dialogs but the test.
struct Launched {
    Launched()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QDir().mkpath(Paths::preferences());
        QDir().mkpath(quilFolder() + "/1234");
        QFile settings(Paths::preferences() + "/Kavren QUIL Prefs");
        settings.open(QIODevice::WriteOnly);
        settings.write(("QUILEnabled#1\nQUILPATH#" + quilFolder() + "\n").toUtf8());
        settings.close();
        fixture = std::make_unique<AppFixture>();
        fixture->app->Event_Open();
        launched = fixture->app->startApp(false);
        fixture->watcher.answering = false;
    }
    ~Launched()
    {
        fixture.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    App& app() { return *fixture->app; }
    QString quilFolder() const { return records.path() + "/quildb"; }

    // A trial of the records product, saved before as Walk.KVB in the
    // test's folder (which holds that file).
    cWin* trial()
    {
        const QString file = records.filePath("Walk.KVB");
        QFile(file).open(QIODevice::WriteOnly);
        cWin* w = app().trialWindows()->newTrialWindow();
        RecordBuilder::fillSixSteps(w->trialData);
        w->trialData.prescriptionID = 1234;
        w->trialData.myFile = Paths::toPath(file);
        // Handed over by the records product for this very client (earlier
        // than any hand-over a row makes).
        app().quilClients.handedOver(1234, w->trialData.id, 0);
        w->present(TrialOpening::Opener::openBinary, "Walk");
        return w;
    }

    QTemporaryDir config;
    QTemporaryDir records;
    std::unique_ptr<AppFixture> fixture;
    bool launched = false;
};

// One nested loop of the application, set up: the command that runs it, the
// dialog it shows, what answers a dialog that comes before it, and the
// window that goes while it is up.
struct Scene {
    std::function<void()> command;
    std::function<bool(QWidget*)> isTheDialog;
    std::function<QWidget*()> goes;
    // Answers the dialog in front that comes before the one under test; true
    // once it has (none: nothing comes before).
    std::function<bool(QWidget*)> before;
};

using Stage = std::function<Scene(Launched&)>;

template <class T>
std::function<bool(QWidget*)> isA()
{
    return [](QWidget* m) { return qobject_cast<T*>(m) != nullptr; };
}

std::function<bool(QWidget*)> boxSaying(const QString& text)
{
    return [text](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        return box && (text.isEmpty() || box->text() == text);
    };
}

// Clicks `button` from the event loop, once `modal` is the dialog in front.
std::function<bool(QWidget*)> clickIn(std::function<QAbstractButton*(QWidget*)> button,
                                      std::function<void(QWidget*)> fill = {})
{
    return [button, fill](QWidget* modal) {
        QAbstractButton* b = button(modal);
        if (!b)
            return false;
        if (fill)
            fill(modal);
        QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
        return true;
    };
}

// Answers a save dialog with `file`.
std::function<bool(QWidget*)> saveAs(std::function<QString()> file)
{
    return [file](QWidget* modal) {
        auto* d = qobject_cast<QFileDialog*>(modal);
        if (!d)
            return false;
        d->selectFile(file());
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        return true;
    };
}

Scene inPreferences(Launched& l, std::function<void(prefWin&)> fill, std::function<bool(QWidget*)> isTheDialog,
                    std::function<void(prefWin&)> press)
{
    QPointer<prefWin> p = l.app().PrefMenu();
    if (fill)
        fill(*p);
    return {[p, press] {
                if (p)
                    press(*p);
            },
            std::move(isTheDialog), [p] { return p.data(); }, {}};
}

// A dialog of the QUIL set-up opened from Preferences; `setupGoes` takes the
// set-up away instead of Preferences.
Scene inQuilSetup(Launched& l, std::function<bool(QWidget*)> open, std::function<bool(QWidget*)> isTheDialog,
                  bool setupGoes)
{
    QPointer<prefWin> p = l.app().PrefMenu();
    std::function<QWidget*()> goes = [p] { return static_cast<QWidget*>(p.data()); };
    if (setupGoes)
        goes = [] { return static_cast<QWidget*>(quilSetup()); };
    return {[p] {
                if (p)
                    p->PushButton1->click();
            },
            std::move(isTheDialog), goes, std::move(open)};
}

Scene inTrial(Launched& l, std::function<void(cWin&)> command, std::function<bool(QWidget*)> isTheDialog,
              std::function<bool(QWidget*)> before = {})
{
    QPointer<cWin> w = l.trial();
    return {[w, command] {
                if (w)
                    command(*w);
            },
            std::move(isTheDialog), [w] { return w.data(); }, std::move(before)};
}

Scene inSetup(Launched& l, std::function<void(setupWin&)> command, std::function<bool(QWidget*)> isTheDialog)
{
    l.app().showsetup();
    QPointer<setupWin> w = l.app().mySetup();
    return {[w, command] {
                if (w)
                    command(*w);
            },
            std::move(isTheDialog), [w] { return w.data(); }, {}};
}

// A measurement of the set-up window, its button pressed (enabled as a
// connected unit would have it).
Scene measuring(Launched& l, QToolButton* setupWin::*button, std::function<bool(QWidget*)> isTheDialog)
{
    return inSetup(
        l,
        [button](setupWin& w) {
            (w.*button)->setEnabled(true);
            (w.*button)->click();
        },
        std::move(isTheDialog));
}

// The QUIL set-up's Browse, its folder dialog up.
Scene browsingInQuilSetup(Launched& l, bool setupGoes)
{
    return inQuilSetup(l, clickIn([](QWidget* m) {
                           auto* s = qobject_cast<QUILSetup*>(m);
                           return s ? s->PushButton1 : nullptr;
                       }),
                       isA<QFileDialog>(), setupGoes);
}

// The QUIL set-up's Save over a folder that is no full path, its refusal up.
Scene refusingAFolderInQuilSetup(Launched& l, bool setupGoes)
{
    return inQuilSetup(
        l,
        clickIn(
            [](QWidget* m) {
                auto* s = qobject_cast<QUILSetup*>(m);
                return s ? s->PushButton3 : nullptr;
            },
            [](QWidget* m) { static_cast<QUILSetup*>(m)->PathFld->setText("not a full path"); }),
        boxSaying({}), setupGoes);
}

struct Row {
    const char* name;
    Stage stage;
    // A message of the application's, which belongs to no window: it stays
    // until answered, and the test answers it once the window has gone.
    bool messageStays = false;
};

const std::vector<Row>& rows()
{
    static const std::vector<Row> all{
        {"Preferences: the QUIL set-up",
         [](Launched& l) { return inPreferences(l, {}, isQuilSetup, [](prefWin& p) { p.PushButton1->click(); }); }},
        {"Preferences: a refused bias said",
         [](Launched& l) {
             return inPreferences(
                 l, [](prefWin& p) { p.antbiasfld->setText("2,5,5"); }, boxSaying({}),
                 [](prefWin& p) { p.savebtn->click(); });
         },
         true},
        {"Preferences: Preferences updated.",
         [](Launched& l) {
             return inPreferences(l, {}, boxSaying("Preferences updated."), [](prefWin& p) { p.savebtn->click(); });
         },
         true},
        {"QUIL set-up: Browse, Preferences go", [](Launched& l) { return browsingInQuilSetup(l, false); }},
        {"QUIL set-up: Browse, the set-up goes", [](Launched& l) { return browsingInQuilSetup(l, true); }},
        {"QUIL set-up: a refused folder said, Preferences go",
         [](Launched& l) { return refusingAFolderInQuilSetup(l, false); }, true},
        {"QUIL set-up: a refused folder said, the set-up goes",
         [](Launched& l) { return refusingAFolderInQuilSetup(l, true); }, true},
        {"trial: Save",
         [](Launched& l) { return inTrial(l, [](cWin& w) { w._filesaverecord_Action(); }, isA<QFileDialog>()); }},
        {"trial: Save, replace?",
         [](Launched& l) {
             return inTrial(
                 l, [](cWin& w) { w._filesaverecord_Action(); }, boxSaying({}),
                 saveAs([&l] { return l.records.filePath("Walk.KVB"); }));
         }},
        {"trial: Save over its own file changed since it was opened",
         [](Launched& l) {
             // The save dialog answered with the trial's own file, and the
             // desktop's "replace?" with Yes; then the question over the
             // file another copy saved over.
             auto answered = std::make_shared<std::vector<QPointer<QWidget>>>();
             return inTrial(
                 l,
                 [](cWin& w) {
                     w.trialData.onDisk = FileAsRead{w.trialData.myFile, "what this copy read"};
                     w._filesaverecord_Action();
                 },
                 [](QWidget* m) {
                     auto* box = qobject_cast<QMessageBox*>(m);
                     return box && box->text().contains("since it was opened or last saved here");
                 },
                 [answered, &l](QWidget* m) {
                     for (const QPointer<QWidget>& done : *answered)
                         if (done == m)
                             return false;
                     answered->emplace_back(m);
                     if (auto* d = qobject_cast<QFileDialog*>(m)) {
                         d->selectFile(l.records.filePath("Walk.KVB"));
                         QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
                         return false;
                     }
                     if (auto* box = qobject_cast<QMessageBox*>(m)) {
                         QMetaObject::invokeMethod(box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)
                                                                                 : box->defaultButton(),
                                                   "click", Qt::QueuedConnection);
                         return true;
                     }
                     return false;
                 });
         }},
        {"trial: Export",
         [](Launched& l) { return inTrial(l, [](cWin& w) { w._fileExport_Action(); }, isA<QFileDialog>()); }},
        {"trial: Save to QUIL",
         [](Launched& l) { return inTrial(l, [](cWin& w) { w._FileSavetoQUIL_Action(); }, isA<QFileDialog>()); }},
        {"trial: Save to QUIL, replace?",
         [](Launched& l) {
             const QString client = l.quilFolder() + "/1234";
             QFile(client + "/Walk_DATA.KVB").open(QIODevice::WriteOnly);
             return inTrial(
                 l, [](cWin& w) { w._FileSavetoQUIL_Action(); }, boxSaying({}),
                 saveAs([client] { return client + "/Walk.KVB"; }));
         }},
        {"trial: Save to QUIL, another client's trial?",
         [](Launched& l) {
             l.app().quilClients.handedOver(1234, "AAA-1", 1);
             return inTrial(
                 l,
                 [](cWin& w) {
                     w.trialData.id = "BBB-2";
                     w._FileSavetoQUIL_Action();
                 },
                 boxSaying({}));
         }},
        {"trial: Save to QUIL, a client Kavren does not know?",
         [](Launched& l) {
             return inTrial(
                 l,
                 [](cWin& w) {
                     w.trialData.prescriptionID = 4321; // never handed over here
                     w._FileSavetoQUIL_Action();
                 },
                 boxSaying({}));
         }},
        {"trial: Print",
         [](Launched& l) {
             // The page set-up comes first, the first time.
             return inTrial(l, [](cWin& w) { w._FilePrint_Action(); }, isA<QPrintDialog>(), [](QWidget* m) {
                 auto* setup = qobject_cast<QPageSetupDialog*>(m);
                 if (setup)
                     QMetaObject::invokeMethod(setup, "accept", Qt::QueuedConnection);
                 return setup != nullptr;
             });
         }},
        {"trial: Print's first page set-up",
         [](Launched& l) { return inTrial(l, [](cWin& w) { w._FilePrint_Action(); }, isA<QPageSetupDialog>()); }},
        {"trial: a refused set-up said",
         [](Launched& l) {
             return inTrial(
                 l,
                 [](cWin& w) {
                     w.cHtFld->setText("abc");
                     w.PushButton1_Action();
                 },
                 boxSaying({}));
         },
         true},
        {"set-up window: the angle measured",
         [](Launched& l) { return measuring(l, &setupWin::anglebtn, isA<gyroWin>()); }},
        {"set-up window: the weight measured",
         [](Launched& l) { return measuring(l, &setupWin::weighbtn, isA<weighWin>()); }},
        {"set-up window: a refused set-up said",
         [](Launched& l) {
             return inSetup(
                 l,
                 [](setupWin& w) {
                     w.cHtFld->setText("1e999");
                     w.acceptbtn->click();
                 },
                 boxSaying({}));
         },
         true},
    };
    return all;
}

// The dialogs up now.
int visibleDialogs()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<QDialog*>(w) && w->isVisible();
    return n;
}

// A trial window's command, and the same asked again while its dialog is up.
struct Again {
    const char* name;
    std::function<void(cWin&)> command;
    std::function<void(Launched&, cWin&)> again;
};

const std::vector<Again>& agains()
{
    static const std::vector<Again> all{
        {"Save, then the control panel's Save As pressed by a screen reader",
         [](cWin& w) { w._filesaverecord_Action(); },
         [](Launched& l, cWin&) { pressAccessibly(l.app().ControlWin()->Saveasbtn); }},
        {"Save, then Save from the menu", [](cWin& w) { w._filesaverecord_Action(); },
         [](Launched&, cWin& w) { w.runMenuCommand(KavrenMenu::Command::FileSaveRecord); }},
        {"the Setup tab's Save, then pressed again by a screen reader", [](cWin& w) { w.PushButton1->click(); },
         [](Launched&, cWin& w) { pressAccessibly(w.PushButton1); }},
        {"Export, then Export again", [](cWin& w) { w._fileExport_Action(); },
         [](Launched&, cWin& w) { w._fileExport_Action(); }},
        {"Save to QUIL, then Save to QUIL again", [](cWin& w) { w._FileSavetoQUIL_Action(); },
         [](Launched&, cWin& w) { w._FileSavetoQUIL_Action(); }},
        {"Print, then Print again", [](cWin& w) { w._FilePrint_Action(); },
         [](Launched&, cWin& w) { w._FilePrint_Action(); }},
    };
    return all;
}

} // namespace

class DialogOwnerGoneTest : public QObject {
    Q_OBJECT

private slots:
    // Help > Preferences, QUIL, then Preferences' Cancel pressed by a screen
    // reader: the set-up goes with Preferences, which close unsaved.
    void theQuilSetupEndsWhenAScreenReaderCancelsPreferences()
    {
        LaunchedApp launched;
        QVERIFY(launched.launched);
        QPointer<prefWin> prefs = launched.fixture->app->PrefMenu();
        QVERIFY(prefs);
        WindowGoes goes(isQuilSetup, [&] { pressAccessibly(prefs->cancelbtn); });
        prefs->PushButton1->click();
        QVERIFY(goes.acted());
        QTRY_VERIFY(!prefs);
        QCOMPARE(countOf<QUILSetup>(), 0);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Save pressed by a screen reader instead, and its "Preferences
    // updated." answered: stored, and the set-up goes with Preferences.
    void theQuilSetupEndsWhenAScreenReaderSavesPreferences()
    {
        LaunchedApp launched;
        QVERIFY(launched.launched);
        AppFixture& f = *launched.fixture;
        const int boxesBefore = static_cast<int>(f.watcher.boxes.size());
        QPointer<prefWin> prefs = f.app->PrefMenu();
        QVERIFY(prefs);
        WindowGoes goes(isQuilSetup, [&] { pressAccessibly(prefs->savebtn); });
        prefs->PushButton1->click();
        QVERIFY(goes.acted());
        QTRY_VERIFY(!prefs);
        QCOMPARE(f.watcher.boxes.mid(boxesBefore), QStringList{"Preferences updated."});
        QCOMPARE(countOf<QUILSetup>(), 0);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A fresh run; File > Batch Analysis..., Review Files...; in the first
    // record's window File > Print...: the page set-up comes first, and the
    // batch window's Next, pressed under it by a screen reader, closes that
    // window. The page set-up ends with it (were it still up, OK is pressed
    // on it); no print dialog comes, nothing is printed, the review is at
    // the second record, and no record is written.
    void theFirstPrintPrintsNothingWhenTheReviewClosesItsWindowUnderPageSetup()
    {
        Launched l;
        QVERIFY(l.launched);
        TempDir folder;
        RecordFixture records;
        const std::string a = BatchChecks::sixStepBytes(records, "A", 3'600'000'000.0);
        const std::string b = BatchChecks::sixStepBytes(records, "B", 3'600'100'000.0);
        folder.write("a.KVB", a);
        folder.write("b.KVB", b);
        FakeFileChooser chooser;
        chooser.answers.push_back(folder.path());
        l.app().trialWindows()->setFileChooser(&chooser);
        QPointer<BatchWin> batch = l.app().FileStrBatchAnalysis();
        l.app().trialWindows()->setFileChooser(nullptr);
        QVERIFY(batch);
        batch->reviewbtn->click();
        QPointer<cWin> first = batch->reviewWindow();
        QVERIFY(first);
        QCOMPARE(first->windowTitle(), QString("a.KVB"));

        int printDialogs = 0;
        QTimer printLook;
        printLook.setInterval(10);
        QObject::connect(&printLook, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
                ++printDialogs;
                d->reject();
            }
        });
        printLook.start();
        QPointer<QWidget> setup;
        WindowGoes goes(isA<QPageSetupDialog>(), [&] {
            setup = QApplication::activeModalWidget();
            pressAccessibly(batch->nextbtn);
            if (setup && setup->isVisible())
                QMetaObject::invokeMethod(setup, "accept", Qt::QueuedConnection);
        });
        first->_FilePrint_Action();
        QVERIFY2(goes.acted(), "the page set-up never came up");
        QVERIFY(!goes.lingered());
        QTRY_VERIFY(!first);
        printLook.stop();
        QCOMPARE(printDialogs, 0);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(batch);
        QCOMPARE(batch->currFile(), std::size_t(2));
        QVERIFY(batch->reviewWindow());
        QCOMPARE(batch->reviewWindow()->windowTitle(), QString("b.KVB"));
        QCOMPARE(folder.read("a.KVB"), a);
        QCOMPARE(folder.read("b.KVB"), b);
        QCOMPARE(folder.names(), (std::vector<std::string>{"a.KVB", "b.KVB"}));
    }

    // Every nested loop the application runs without a device, its window
    // closed and, separately, deleted while it runs.
    void aDialogEndsWithItsWindow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<Way>("way");
        for (std::size_t i = 0; i < rows().size(); ++i)
            for (Way w : {Way::closed, Way::deleted})
                QTest::addRow("%s, %s", rows()[i].name, wayName(w)) << static_cast<int>(i) << w;
    }

    void aDialogEndsWithItsWindow()
    {
        QFETCH(int, row);
        QFETCH(Way, way);
        Launched l;
        QVERIFY(l.launched);
        const Scene scene = rows()[static_cast<std::size_t>(row)].stage(l);
        const bool messageStays = rows()[static_cast<std::size_t>(row)].messageStays;
        bool before = !scene.before;
        QPointer<QWidget> window, dialog;
        WindowGoes goes(
            [&](QWidget* m) {
                if (!before) {
                    before = scene.before(m);
                    return false;
                }
                dialog = m;
                return scene.isTheDialog(m);
            },
            [&] {
                window = scene.goes();
                goAway(window, way);
                if (messageStays) {
                    QVERIFY(dialog && dialog->isVisible());
                    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                }
            });
        scene.command();
        QVERIFY2(goes.acted(), "the dialog never came up");
        QVERIFY(!goes.lingered());
        QVERIFY(!QApplication::activeModalWidget());
        if (way == Way::deleted)
            QVERIFY(!window);
        // Nothing was saved over the file that was there, nor into the records folder.
        QCOMPARE(QFileInfo(l.records.filePath("Walk.KVB")).size(), 0);
        QVERIFY(!QFile::exists(l.quilFolder() + "/1234/Walk_DATA.KVB") ||
                QFileInfo(l.quilFolder() + "/1234/Walk_DATA.KVB").size() == 0);
        QCOMPARE(countOf<QUILSetup>(), 0);
    }

    // Control > Record Continuously to Disk from the live view, its file
    // dialog up, and the live view closed, deleted, or the application quit
    // from the control panel (which closes the live view first) meanwhile:
    // the dialog ends with the live view, and should a file be chosen in a
    // dialog still up, no spool file is made, continuous recording does not
    // start, and nothing of the live view is touched.
    void theSpoolFileDialogEndsWithTheLiveView_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("the live view closed") << 0;
        QTest::newRow("the live view deleted") << 1;
        QTest::newRow("Quit from the control panel") << 2;
    }

    void theSpoolFileDialogEndsWithTheLiveView()
    {
        QFETCH(int, way);
        Launched l;
        QVERIFY(l.launched);
        l.app().initKavrenLiveWin();
        QPointer<cLiveWin> live = l.app().KavrenLiveWin();
        QVERIFY(live);
        const QString spool = l.records.filePath("walk.xls");
        WindowGoes goes(isA<QFileDialog>(), [&] {
            QPointer<QWidget> dialog = QApplication::activeModalWidget();
            if (way == 2)
                l.app().ControlWin()->close();
            else
                goAway(live, way == 0 ? Way::closed : Way::deleted);
            // A person who chooses a file in a dialog left up.
            if (auto* d = qobject_cast<QFileDialog*>(dialog.data()); d && d->isVisible()) {
                d->selectFile(spool);
                QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
            }
        });
        live->menuCommand(KavrenMenu::Command::FileContinuousData);
        QVERIFY2(goes.acted(), "the dialog never came up");
        QVERIFY(!goes.lingered());
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(!live);
        QVERIFY(!QFile::exists(spool));
        QVERIFY(l.app().datamode != Globals::DAQmode::spooling);
        QVERIFY(!l.app().LiveData()->spoolTOS);
    }

    // A trial window's command asked again from inside its own dialog's
    // loop: no second dialog comes over the first, the first stays in
    // front, and once it is cancelled nothing more comes and nothing is
    // saved.
    void aCommandAskedAgainWhileItsDialogIsUpOpensNoSecond_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < agains().size(); ++i)
            QTest::addRow("%s", agains()[i].name) << static_cast<int>(i);
    }

    void aCommandAskedAgainWhileItsDialogIsUpOpensNoSecond()
    {
        QFETCH(int, row);
        const Again& a = agains()[static_cast<std::size_t>(row)];
        Launched l;
        QVERIFY(l.launched);
        QPointer<cWin> w = l.trial();
        int most = 0;
        QPointer<QWidget> first;
        bool asked = false;
        std::optional<bool> firstInFront;
        QElapsedTimer since;
        since.start();
        QTimer look;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            most = std::max(most, visibleDialogs());
            QWidget* modal = QApplication::activeModalWidget();
            if (!asked && modal && modal->isVisible()) {
                asked = true;
                first = modal;
                since.restart();
                QTimer::singleShot(0, [&] {
                    if (w)
                        a.again(l, *w);
                });
                return;
            }
            if (asked && since.elapsed() > 200 && !firstInFront)
                firstInFront = modal && modal == first;
            // Cancelled, also a second dialog that came (so that the test
            // fails rather than waits), and anything after it.
            if (modal && (asked ? since.elapsed() > 300 : since.elapsed() > 10000)) {
                if (auto* d = qobject_cast<QDialog*>(modal))
                    d->reject();
                else
                    modal->close();
            }
        });
        look.start();
        a.command(*w);
        look.stop();
        QVERIFY2(asked, "the dialog never came up");
        QCOMPARE(most, 1);
        QVERIFY(firstInFront.value_or(false));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(QFileInfo(l.records.filePath("Walk.KVB")).size(), 0);
        QVERIFY(!QFile::exists(l.quilFolder() + "/1234/Walk_DATA.KVB"));
    }
};

QTEST_MAIN(DialogOwnerGoneTest)
#include "DialogOwnerGoneTest.moc"
