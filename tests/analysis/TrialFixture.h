#pragma once
// A trial record on fake shared objects, with helpers that lay out steps the
// way a trial window's record holds them: stance samples in slots 1 to the
// stance count of each step.

#include <cstdint>

#include "support/RecordBuilder.h"
#include "support/RecordFixture.h"

class TrialFixture : public RecordFixture {
public:
    TrialFixture() : RecordFixture(Globals::DAQmode::idle), record_(record()) {}

    cData& rec() { return record_; }

    // The stance count as both models read it (the trial window's record
    // keeps the two equal).
    void setStance(int step, int64_t count) { RecordBuilder::setStance(rec(), step, count); }
    void fillAP(int step, int first, int last, double value)
    {
        RecordBuilder::fill(rec().APstepdata, step, first, last, value);
    }
    void fillLR(int step, int first, int last, double value)
    {
        RecordBuilder::fill(rec().LRstepdata, step, first, last, value);
    }
    double& AP(int step, int n) { return rec().APstepdata[RecordBuilder::at(step)][RecordBuilder::at(n)]; }
    double& LR(int step, int n) { return rec().LRstepdata[RecordBuilder::at(step)][RecordBuilder::at(n)]; }
    void copyStep(int from, int to) { RecordBuilder::copyStep(rec(), from, to); }

private:
    cData& record_;
};
