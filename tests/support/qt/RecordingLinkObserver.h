#pragma once
// A LinkObserver that writes down every call, in order, as short lines such
// as "master 1 Connecting...", "sensor 2 Dorvan Ready", "data lamp yellow",
// "laser on", "sound laseronsnd", "battery", "mode 0".

#include <QStringList>

#include "link/LinkObserver.h"

class RecordingLinkObserver final : public LinkObserver {
public:
    void setMasterLink(Globals::linkstatus state, const std::string& text) override;
    void setSensorLink(Globals::linkstatus state, const std::string& text) override;
    void setDataLink(Globals::linkstatus state, const std::string& text) override;
    void dataLampWarning() override { calls << "data lamp yellow"; }
    void laserButton(bool pressed) override { calls << (pressed ? "laser on" : "laser off"); }
    void batteryChanged() override { calls << "battery"; }
    void playSound(const std::string& name) override { calls << "sound " + QString::fromStdString(name); }
    void waitCursor(bool on) override { calls << (on ? "wait cursor" : "arrow cursor"); }
    void repaintPanel() override { calls << "repaint"; }
    void dataModeChanged(Globals::DAQmode mode) override;
    void ResetSteps() override { calls << "ResetSteps"; }
    void StartNewTrial() override { calls << "StartNewTrial"; }

    // The calls that start with `prefix` ("master", "sensor", "data ").
    QStringList starting(const QString& prefix) const;

    QStringList calls;
};
