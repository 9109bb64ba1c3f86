#pragma once
// A record whose steps are given as the stance and swing samples of one of
// its moments, for the graphs' curve tests: a step's stance in slots 1 to n,
// its swing right after. The slot before the stance and the one after the
// swing hold 99, a value no curve may show.

#include <cstdint>
#include <vector>

#include "record/cData.h"
#include "support/RecordFixture.h"

class StepSamples {
public:
    using Moment = cData::StepData<double> cData::*;

    StepSamples(int64_t complete, Moment moment) : moment_(moment)
    {
        rec.StanceComplete = complete;
        rec.pyrAPOffset = 0;
        rec.pyrLROffset = 0;
    }
    void step(int s, const std::vector<double>& stance, const std::vector<double>& swing, bool included = true)
    {
        const auto st = static_cast<std::size_t>(s);
        auto& samples = (rec.*moment_)[st];
        rec.dataIndex[st] = {static_cast<int64_t>(stance.size()), static_cast<int64_t>(swing.size())};
        samples[0] = 99;
        std::size_t k = 1;
        for (double v : stance)
            samples[k++] = v;
        for (double v : swing)
            samples[k++] = v;
        if (k < samples.size())
            samples[k] = 99;
        rec.includestep[st] = included;
    }

    RecordFixture f;
    cData& rec = f.record();

private:
    Moment moment_;
};
