// Seventeen numbers per included step, for the batch table.
#include <cmath>

#include "shell/Numbers.h"
#include "record/cData.h"

// The order here must match kNames, since the batch table pairs each name with the statistic at
// the same place.
const stepStats::PerStep& stepStats::byIndex(std::size_t i) const
{
    const PerStep* const all[kCount] = {&APInit, &APMin,      &APMinPCT,    &InitAPXPCT, &AP45, &Min45SLP,
                                        &MinPKSlp, &APMax,    &APMaxPCT,    &APMaxPlus5, &APMaxMinus5,
                                        &LAstAP, &ML30,       &ML75,        &Cadence,    &StanceT, &CycleT};
    // An index of 17 or more falls back to APInit rather than reading past the table.
    return *all[i < kCount ? i : 0];
}

namespace {
// Every sample index here is a non-negative Double taken toward zero.
std::size_t at(double x) { return static_cast<std::size_t>(Globals::truncSaturate(x)); }
} // namespace

// A fresh stepStats is filled for each included step from 1 up to lastRecordedStep. Entry 0 is
// never visited and stays 0. LRmax and AXmax are raised in place on the record.
void cData::CalcStepStats()
{
    auto out = std::make_shared<stepStats>();
    stepStats& st = *out;
    const double side = static_cast<double>(Globals::Rightness(ampside));

    // A damaged record may claim more steps, or more samples, than it can hold:
    // such steps are left at zero rather than read past their arrays.
    const int64_t last = lastRecordedStep();
    for (int64_t step = 1; step <= last; ++step) {
        if (!StepActive(step))
            continue;
        const auto s = static_cast<std::size_t>(step);
        const int64_t n = STANCEindex[s];
        // A stance count outside 0 to 300 would index past a step's columns.
        if (n < 0 || n > kLastColumn)
            continue;
        const double nd = static_cast<double>(n);
        // f is one percent of stance in samples. For example, with n = 200, f = 2, so the 45 %
        // point is sample 90.
        const double f = nd / 100.0;
        const auto& ap = APstepdata[s];
        const auto& ml = LRstepdata[s];
        const auto& ax = AXstepdata[s];

        for (int64_t j = 1; j <= n; ++j) {
            const auto ju = static_cast<std::size_t>(j);
            const double jd = static_cast<double>(j);
            if (std::fabs(ml[ju]) > LRmax[s])
                LRmax[s] = std::fabs(ml[ju]);
            if (std::fabs(ax[ju]) > AXmax[s])
                AXmax[s] = std::fabs(ax[ju]);
            // APMax starts at 0, so a stance never above zero keeps 0. The strict comparison keeps
            // the first sample of a tie.
            if (ap[ju] > st.APMax[s]) {
                st.APMax[s] = ap[ju];
                st.APMaxPCT[s] = jd / nd;
                if (jd - 5 * f > 0)
                    st.APMaxMinus5[s] = ap[at(jd - 5 * f)];
                // With n = 200 and the peak at sample 195, 5f + j = 205 exceeds n, so the last
                // stance sample is used instead.
                if (nd >= 5 * f + jd)
                    st.APMaxPlus5[s] = ap[at(5 * f + jd)];
                else
                    st.APMaxPlus5[s] = ap[static_cast<std::size_t>(n)];
            }
        }

        // The trough is sought only in the first half of stance, for j up to n / 2.
        for (int64_t j = 1; static_cast<double>(j) <= nd * 0.5; ++j) {
            const auto ju = static_cast<std::size_t>(j);
            if (ap[ju] < st.APMin[s]) {
                st.APMin[s] = ap[ju];
                st.APMinPCT[s] = static_cast<double>(j) / nd;
            }
        }

        st.StanceT[s] = nd * sampleTime;
        st.CycleT[s] = static_cast<double>(SWINGindex[s] + n) * sampleTime;
        st.Cadence[s] = 1.0 / st.CycleT[s];
        st.APInit[s] = ap[2];

        // The search starts at the trough's sample, recovered from its fraction of stance.
        for (int64_t k = Globals::truncSaturate(nd * st.APMinPCT[s]); k <= n; ++k) {
            if (k < 0)
                continue;
            if (ap[static_cast<std::size_t>(k)] >= 0) {
                st.InitAPXPCT[s] = static_cast<double>(k) / nd;
                break;
            }
        }

        st.AP45[s] = ap[at(45.0 * f)];
        st.LAstAP[s] = ap[static_cast<std::size_t>(n)];
        // The denominators are fractions times f, that is hundredths of samples. A trough at 0.10
        // with n = 200 gives 0.35 × 2 = 0.7.
        st.Min45SLP[s] = (st.AP45[s] - st.APMin[s]) / ((0.45 - st.APMinPCT[s]) * f);
        st.MinPKSlp[s] = (st.APMax[s] - st.APMin[s]) / ((st.APMaxPCT[s] - st.APMinPCT[s]) * f);

        st.ML30[s] = ml[at(30.0 * f)] * side;
        st.ML75[s] = ml[at(75.0 * f)] * side;
    }
    // The statistics are published only once every step is done.
    stats = std::move(out);
}
