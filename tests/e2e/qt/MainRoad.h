#pragma once
// The application in this process connected to the device emulator, whose
// client walks, and the steps of the main road: record six steps and
// process them, analyse the front trial window.

#include <QtTest>

#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include <array>
#include <filesystem>
#include <memory>

#include "analysis/qt/alignWin.h"
#include "app/qt/AppFixture.h"
#include "app/qt/TrialWindows.h"
#include "control/qt/cControlWin.h"
#include "protocol/DeviceLink.h"
#include "link/qt/ConnectionListMenu.h"
#include "record/cData.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/ResourceFolder.h"
#include "shell/qt/Sounds.h"
#include "support/qt/EmulatorProcess.h"
#include "support/qt/FakeSoundPlayer.h"
#include "trialview/FakeFileChooser.h"
#include "trialview/TrialAnalysis.h"
#include "trialview/qt/cWin.h"

// The application connected to an emulator whose client walks.
struct Road {
    explicit Road(const QStringList& emulatorOptions) : emulator(emulatorOptions)
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("KAVREN_PORTS", emulator.path().toLocal8Bit());
        sounds = std::make_shared<FakeSoundPlayer::Log>();
        oldSounds = Sounds::replaceStore(
            std::make_unique<SoundStore>(resourcesFolder(), std::make_unique<FakeSoundPlayer>(sounds)));
        f = std::make_unique<AppFixture>();
        f->app->Event_Open();
        f->app->startApp(false);
        f->app->trialWindows()->setFileChooser(&files);
        f->watcher.confirmConnect = true;
        const QString path = emulator.path();
        f->watcher.onConnectDialog = [path](ConnectWin& dialog) {
            const int row = dialog.LiveConnectionPop->findData(path);
            if (row >= 0)
                dialog.LiveConnectionPop->setCurrentIndex(row);
        };
    }
    ~Road()
    {
        f.reset();
        Sounds::replaceStore(std::move(oldSounds));
        qunsetenv("KAVREN_PORTS");
    }
    App& app() { return *f->app; }
    cControlWin& panel() { return *f->app->ControlWin(); }
    std::filesystem::path file(const char* name) const
    {
        return std::filesystem::path(records.path().toStdString()) / name;
    }

    QTemporaryDir config, records;
    EmulatorProcess emulator;
    std::shared_ptr<FakeSoundPlayer::Log> sounds;
    std::unique_ptr<SoundStore> oldSounds;
    FakeFileChooser files;
    std::unique_ptr<AppFixture> f;
};

inline QList<alignWin*> adviceWindows()
{
    QList<alignWin*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<alignWin*>(w); a && a->isVisible())
            out << a;
    return out;
}

// What an alignment window shows, row by row (middle, top, bottom).
inline QStringList rowsOf(const alignWin& w)
{
    QStringList out;
    for (int n = 1; n <= 3; ++n)
        out << w.findChild<QLabel*>(QStringLiteral("resultfld%1").arg(n))->text()
            << QString::number(static_cast<int>(w.resultIcon(n)));
    return out;
}

// The same for the model's advice string.
inline QStringList rowsOf(const std::string& advice)
{
    QStringList out;
    for (const TrialAnalysis::Row& r : TrialAnalysis::rowsOf(advice))
        out << QString::fromStdString(r.text) << QString::number(static_cast<int>(r.symbol));
    return out;
}

// Analyse from the control panel's button with `w` in front; answers the
// alignment window's rows and closes it.
inline QStringList analyseInFront(Road& road, cWin* w)
{
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return {"not in front"};
    road.app().menus().refresh();
    QTest::mouseClick(road.panel().analyzebtn, Qt::LeftButton);
    const QList<alignWin*> shown = adviceWindows();
    if (shown.size() != 1)
        return {"alignment windows: " + QString::number(shown.size())};
    const QStringList rows = rowsOf(*shown.front());
    shown.front()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return rows;
}

// Connects, waits for six steps and presses Process: the new trial window.
inline cWin* recordAndProcess(Road& road, std::array<int64_t, 7>& stepsFound)
{
    road.panel().connectbtn_Action();
    if (road.panel().getSensorLink() != Globals::linkstatus::ready)
        return nullptr;
    QElapsedTimer t;
    t.start();
    while (road.app().datamode != Globals::DAQmode::complete && t.elapsed() < 40000)
        QTest::qWait(50);
    if (road.app().LiveData()->StanceComplete != 6)
        return nullptr;
    stepsFound = road.app().LiveData()->STANCEindex;
    QTest::mouseClick(road.panel().processbtn, Qt::LeftButton);
    return road.app().trialWindows()->frontTrialWindow();
}
