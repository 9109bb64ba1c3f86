#pragma once
// What the application's record observer does with the battery: a newly
// reached stage is the master unit's to announce. It also counts the
// stances the record completes.

#include <cstdint>
#include <vector>

#include "protocol/MasterLink.h"
#include "record/RecordObserver.h"

class BatteryForwarder final : public RecordObserver {
public:
    void RTUpdate() override { ++rtUpdates; }
    void batteryStage(int64_t stage) override
    {
        stages.push_back(stage);
        if (master)
            master->batteryStage(stage);
    }
    // The link is made after the record it observes; the fixture sets this
    // once both are made.
    MasterLink* master = nullptr;
    std::vector<int64_t> stages;
    int rtUpdates = 0;
};
