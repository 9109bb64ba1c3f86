#pragma once
// The shared objects a trial record works with, as fakes, and a record built
// on them. Each test gets its own set, so nothing leaks from one to the next.
//
//   RecordFixture f;             // sensor, master, prefs, data mode, host, clock
//   cData& rec = f.record();     // a fresh record on them (init has run)
//   f.observer.rtUpdates ...     // what the record told the windows

#include <memory>
#include <string>
#include <vector>

#include "support/FakeClock.h"
#include "support/FakeHost.h"
#include "shell/GlobalsEnums.h"
#include "record/RecordObserver.h"
#include "record/ZeroSource.h"
#include "record/cData.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "link/cSensor.h"

class RecordingObserver final : public RecordObserver {
public:
    void liveRefresh() override { ++liveRefreshes; }
    void RTUpdate() override { ++rtUpdates; }
    void checkButton(bool pressed) override { buttons.push_back(pressed); }
    void batteryChanged() override { ++batteryRepaints; }
    void batteryStage(int64_t stage) override { stages.push_back(stage); }

    int liveRefreshes = 0;
    int rtUpdates = 0;
    int batteryRepaints = 0;
    std::vector<bool> buttons;
    std::vector<int64_t> stages;
};

// A polled reading that answers what the test puts in `reading` (raw counts),
// decoded into the record that asks, or fails.
class FakeZeroSource final : public ZeroSource {
public:
    bool readADC(cData& into) override
    {
        ++polls;
        if (!succeed)
            return false;
        into.parseMeasure(reading);
        return true;
    }
    bool succeed = true;
    std::string reading = "2048 2048 2048";
    int polls = 0;
};

class RecordFixture {
public:
    RecordFixture() : prefs("/nonexistent-prefs-folder", host) {}

    RecordContext context()
    {
        return RecordContext{sensor, master, prefs, datamode, host, clock, zeroSource, &observer};
    }

    // A new record on these objects.
    cData& record()
    {
        records.push_back(std::make_unique<cData>(context()));
        return *records.back();
    }

    FakeHost host;
    FakeClock clock;
    cSensor sensor;
    cMaster master;
    cPrefs prefs;
    Globals::DAQmode datamode = Globals::DAQmode::collecting;
    RecordingObserver observer;
    FakeZeroSource zeroSource;
    std::vector<std::unique_ptr<cData>> records;
};
