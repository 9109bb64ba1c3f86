#pragma once
// The whole application in the test's process, connected to the device
// emulator over a real pseudo-terminal through the connect dialog, with
// sounds recorded instead of played. Device tests of every part share it.
//
//   Session s({"--stand-seconds", "1"});
//   s.panel->connectbtn_Action();          // the lamps go green, a trial starts
//
// With `other` options a second emulated unit is offered beside the first;
// the connect dialog chooses `port` (the first unit's until changed).

#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "AppFixture.h"
#include "control/qt/cControlWin.h"
#include "link/qt/ConnectionListMenu.h"
#include "shell/qt/ResourceFolder.h"
#include "shell/qt/Sounds.h"
#include "support/qt/EmulatorProcess.h"
#include "support/qt/FakeSoundPlayer.h"

// Keeps each text a label shows as it is painted (the link paints at once).
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != label_->text()))
            texts << label_->text();
        return false;
    }

private:
    QLabel* label_;
};

// The application connected to an emulator, the connect dialog choosing its port.
struct Session {
    explicit Session(const QStringList& emulatorOptions, const QStringList& other = {})
        : emulator(emulatorOptions), sounds(std::make_shared<FakeSoundPlayer::Log>())
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QByteArray ports = emulator.path().toLocal8Bit();
        if (!other.isEmpty()) {
            second = std::make_unique<EmulatorProcess>(other);
            ports += ":" + second->path().toLocal8Bit();
        }
        qputenv("KAVREN_PORTS", ports);
        oldSounds = Sounds::replaceStore(
            std::make_unique<SoundStore>(resourcesFolder(), std::make_unique<FakeSoundPlayer>(sounds)));
        f = std::make_unique<AppFixture>();
        f->app->Event_Open();
        f->app->startApp(false);
        f->watcher.confirmConnect = true;
        port = emulator.path();
        f->watcher.onConnectDialog = [this](ConnectWin& dialog) {
            const int row = dialog.LiveConnectionPop->findData(port);
            if (row >= 0)
                dialog.LiveConnectionPop->setCurrentIndex(row);
        };
        panel = f->app->ControlWin();
        master = std::make_unique<PaintedTexts>(panel->StatusMaster);
        sensor = std::make_unique<PaintedTexts>(panel->statuspyramid);
    }
    ~Session()
    {
        f.reset();
        Sounds::replaceStore(std::move(oldSounds));
        qunsetenv("KAVREN_PORTS");
    }
    App& app() { return *f->app; }

    QTemporaryDir config;
    EmulatorProcess emulator;
    std::unique_ptr<EmulatorProcess> second;
    QString port; // the one the connect dialog chooses
    std::shared_ptr<FakeSoundPlayer::Log> sounds;
    std::unique_ptr<SoundStore> oldSounds;
    std::unique_ptr<AppFixture> f;
    cControlWin* panel = nullptr;
    std::unique_ptr<PaintedTexts> master, sensor;
};
