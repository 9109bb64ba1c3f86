/*
 * Lists a trial window's step rows: one per step number from 0 (the average) through the record's
 * last recorded step, each with its legend, colour and include flag.
 */
#include "trialview/StepList.h"

#include <algorithm>

#include "record/cData.h"

namespace StepList {

std::vector<Row> rows(const cData& rec)
{
    std::vector<Row> out;
    // A negative last step still yields the average row.
    const int64_t last = std::max<int64_t>(rec.lastRecordedStep(), 0);
    for (int64_t n = 0; n <= last; ++n)
        out.push_back(Row{Globals::legendstr(n), Globals::stepcolor(n), rec.StepActive(n)});
    return out;
}

} // namespace StepList
