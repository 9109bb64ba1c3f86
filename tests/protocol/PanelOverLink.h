#pragma once
// The control panel's recording control over the link, as the application
// wires it, with the panel's changes noted: the sounds apart, and every
// face and status the recording control shows in `calls` ("faces pause",
// "status 0 Data Stopped").

#include <string>
#include <vector>

#include "LinkFixture.h"
#include "control/RecordingControl.h"

class PanelOverLink final : public ControlPanel::RecordingPanel, public ControlPanel::Acquisition {
public:
    explicit PanelOverLink(LinkFixture& f) : f_(f) {}

    void UIPause() override { calls.emplace_back("faces pause"); }
    void UIPlay() override { calls.emplace_back("faces play"); }
    void EnableProcess(bool on) override { calls.emplace_back(on ? "process on" : "process off"); }
    void setDataLink(Globals::linkstatus state, const std::string& text) override
    {
        calls.push_back("status " + std::to_string(static_cast<int>(state)) + " " + text);
    }
    void showDataStatus(const std::string&) override {}
    void disableSaveItem() override {}
    void playSound(const std::string& name) override { sounds.push_back(name); }
    void initKavrenLiveWin() override {}

    bool isStreaming() override { return f_.link.master.isStreaming(); }
    bool laserpowered() override { return f_.master.laserpowered; }
    bool startData(bool update) override { return f_.link.master.startData(update); }
    void stopData(bool laser, bool wait) override { f_.link.master.stopData(laser, wait); }
    void stopspooling() override { f_.link.master.stopspooling(); }
    Globals::DAQmode datamode() override { return f_.datamode; }
    void setdatamode(Globals::DAQmode mode) override { f_.link.master.setdatamode(mode); }

    std::vector<std::string> sounds;
    std::vector<std::string> calls;

private:
    LinkFixture& f_;
};
