/*
 * Builds a cControlWin around a real flasher, window tracker and menus and a fake acquisition, so
 * a test can drive the panel and read back what it asked for. FakeAcquisition appends each start,
 * stop, spooling and mode call to log; the fixture's other callbacks only count calls, and the
 * battery callback returns the battery field as it stands at each call.
 */
#pragma once
// A control panel on fakes: the master unit's stream and the data mode as a
// call log, the live record of a RecordFixture, the menus of a fresh tracker.

#include <memory>
#include <string>
#include <vector>

#include "control/RecordingControl.h"
#include "control/qt/cControlWin.h"
#include "control/qt/cFlasher.h"
#include "shell/qt/KavrenMenus.h"
#include "shell/qt/WindowTracker.h"
#include "support/RecordFixture.h"

class FakeAcquisition final : public ControlPanel::Acquisition {
public:
    explicit FakeAcquisition(Globals::DAQmode& mode) : mode_(mode) {}
    bool isStreaming() override { return streaming; }
    bool laserpowered() override { return laser; }
    bool startData(bool) override
    {
        log.push_back("startData");
        // With refuse set, the call is still logged but streaming stays false.
        if (refuse)
            return false;
        streaming = true;
        return true;
    }
    void stopData(bool, bool) override
    {
        log.push_back("stopData");
        streaming = false;
    }
    void stopspooling() override
    {
        log.push_back("stopspooling");
        // The mode changes here without a "mode" log entry and without calling onMode.
        mode_ = Globals::DAQmode::collecting;
    }
    Globals::DAQmode datamode() override { return mode_; }
    void setdatamode(Globals::DAQmode mode) override
    {
        log.push_back("mode " + std::to_string(static_cast<int>(mode)));
        mode_ = mode;
        if (onMode)
            onMode(mode);
    }
    bool streaming = false;
    // The link's gate refuses every stream.
    bool refuse = false;
    bool laser = false;
    std::vector<std::string> log;
    std::function<void(Globals::DAQmode)> onMode;

private:
    // Refers to the RecordFixture's datamode, so the mode read and set here is the record's own.
    Globals::DAQmode& mode_;
};

struct PanelFixture {
    explicit PanelFixture(bool enableAnalyze = true)
    {
        f.prefs.pEnableAnalyze = enableAnalyze;
        panel = std::make_unique<cControlWin>(cControlWin::Parts{
            flasher, menus, f.prefs, live, f.host, acquisition, [this] { return battery; }, [this] { ++connects; },
            [this] { ++liveViews; }, [this] { ++laserToggles; }, [this] { ++quits; }, [this] { ++setups; }});
        // The application's data mode drives the panel's buttons.
        acquisition.onMode = [this](Globals::DAQmode mode) {
            // A field of the result left empty leaves that group of buttons as it is.
            const auto b = Globals::buttonsForDataMode(mode);
            if (b.playAndRec)
                panel->EnablePlayandRec(*b.playAndRec);
            if (b.process)
                panel->EnableProcess(*b.process);
        };
    }

    // Declaration order matters: live, menus and acquisition are built from members above them,
    // and panel, declared last, is destroyed first while the parts it was given still exist.
    RecordFixture f;
    cData& live = f.record();
    cFlasher flasher;
    WindowTracker tracker;
    KavrenMenus menus{tracker};
    FakeAcquisition acquisition{f.datamode};
    double battery = 0;
    int connects = 0, liveViews = 0, laserToggles = 0, quits = 0, setups = 0;
    std::unique_ptr<cControlWin> panel;
};
