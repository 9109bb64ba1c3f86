#pragma once
// The shared objects a trial record works with, as fakes, and records built
// on them: the one scaffold of every test that needs a record. Each test gets
// its own set, so nothing leaks from one to the next.
//
//   RecordFixture f;             // sensor, master, prefs, data mode, host, clock
//   cData& rec = f.record();     // a fresh record on them (init has run)
//   f.observer.rtUpdates ...     // what the record told the windows
//
// support/RecordBuilder.h lays out steps by hand; support/SynthStreaming.h
// streams a synthetic client into a record through the frame reader.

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
    explicit RecordFixture(Globals::DAQmode mode = Globals::DAQmode::collecting)
        : prefs("/nonexistent-prefs-folder", host), datamode(mode)
    {
    }

    // What a record on these objects works with; `messages` takes its messages.
    RecordContext context(Host& messages)
    {
        return RecordContext{sensor, master, prefs, datamode, messages, clock, zeroSource, &observer};
    }
    RecordContext context() { return context(host); }

    // A new record on these objects.
    cData& record() { return record(host); }
    // The same, with its messages going to another Host.
    cData& record(Host& messages)
    {
        records.push_back(std::make_unique<cData>(context(messages)));
        return *records.back();
    }

    FakeHost host;
    FakeClock clock;
    cSensor sensor;
    cMaster master;
    cPrefs prefs;
    Globals::DAQmode datamode;
    RecordingObserver observer;
    FakeZeroSource zeroSource;
    std::vector<std::unique_ptr<cData>> records;
};
