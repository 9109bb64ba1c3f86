#pragma once
// A trial record on fake shared objects, with helpers that lay out steps the
// way a trial window's record holds them: stance samples in slots 1 to the
// stance count of each step.

#include <cstdint>
#include <memory>

#include "support/FakeClock.h"
#include "support/FakeHost.h"
#include "shell/GlobalsEnums.h"
#include "record/cData.h"
#include "record/ZeroSource.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "link/cSensor.h"

class TrialFixture {
public:
    TrialFixture()
        : prefs("/nonexistent-prefs-folder", host),
          record_(std::make_unique<cData>(RecordContext{sensor, master, prefs, datamode, host, clock, noZeroSource}))
    {
    }

    cData& rec() { return *record_; }

    // The stance count as both models read it (the trial window's record
    // keeps the two equal).
    void setStance(int step, int64_t count)
    {
        rec().STANCEindex[static_cast<std::size_t>(step)] = count;
        rec().dataIndex[static_cast<std::size_t>(step)][0] = count;
    }
    void fillAP(int step, int first, int last, double value)
    {
        for (int n = first; n <= last; ++n)
            rec().APstepdata[static_cast<std::size_t>(step)][static_cast<std::size_t>(n)] = value;
    }
    void fillLR(int step, int first, int last, double value)
    {
        for (int n = first; n <= last; ++n)
            rec().LRstepdata[static_cast<std::size_t>(step)][static_cast<std::size_t>(n)] = value;
    }
    double& AP(int step, int n) { return rec().APstepdata[static_cast<std::size_t>(step)][static_cast<std::size_t>(n)]; }
    double& LR(int step, int n) { return rec().LRstepdata[static_cast<std::size_t>(step)][static_cast<std::size_t>(n)]; }
    void copyStep(int from, int to)
    {
        auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
        rec().APstepdata[t] = rec().APstepdata[f];
        rec().LRstepdata[t] = rec().LRstepdata[f];
        rec().AXstepdata[t] = rec().AXstepdata[f];
        rec().STANCEindex[t] = rec().STANCEindex[f];
        rec().dataIndex[t] = rec().dataIndex[f];
        rec().AXmax[t] = rec().AXmax[f];
    }

    FakeHost host;
    FakeClock clock;
    NoZeroSource noZeroSource;
    cSensor sensor;
    cMaster master;
    cPrefs prefs;
    Globals::DAQmode datamode = Globals::DAQmode::idle;

private:
    std::unique_ptr<cData> record_;
};
