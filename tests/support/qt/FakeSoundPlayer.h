#pragma once
// A sound player that plays nothing: it records which files were opened and
// which sounds were played, in order. The log outlives the player, which the
// sound store owns.

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <memory>

#include "shell/qt/Sounds.h"

class FakeSoundPlayer final : public SoundPlayer {
public:
    struct Log {
        QStringList opened; // every file the store tried to open
        QStringList played; // the file name of each sound played
    };

    explicit FakeSoundPlayer(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    std::unique_ptr<Sound> open(const QString& path) override
    {
        log_->opened << path;
        if (!QFileInfo(path).isFile())
            return nullptr;
        return std::make_unique<Played>(log_, QFileInfo(path).fileName());
    }

private:
    class Played final : public Sound {
    public:
        Played(std::shared_ptr<Log> log, QString name) : log_(std::move(log)), name_(std::move(name)) {}
        void play() override { log_->played << name_; }

    private:
        std::shared_ptr<Log> log_;
        QString name_;
    };

    std::shared_ptr<Log> log_;
};
