#pragma once
// An AcquisitionStop that records its calls in order, and can be told to fail
// in one step or to run something of the test's inside a step.

#include <functional>
#include <string>
#include <vector>

#include "shell/AcquisitionStop.h"

class RecordingAcquisitionStop final : public AcquisitionStop {
public:
    void pauseControlPanel() override { step("pauseControlPanel"); }
    void stopStream() override { step("stopStream"); }
    void stopSpooling() override { step("stopSpooling"); }

    std::vector<std::string> calls;
    // Runs inside the step of that name, after it was recorded (it may throw).
    std::string failIn;
    std::function<void()> failure;

private:
    void step(const std::string& name)
    {
        calls.push_back(name);
        if (name == failIn && failure)
            failure();
    }
};
