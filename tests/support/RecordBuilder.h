#pragma once
// Lays out the steps of a trial record the way a trial window's record holds
// them (stance samples in columns 1 to the stance count of each step, then its
// swing), for tests that build a record by hand.

#include <cstddef>
#include <cstdint>
#include <string>

#include "record/cData.h"

namespace RecordBuilder {

inline std::size_t at(int64_t i) { return static_cast<std::size_t>(i); }

// The stance count of a step as both the step arrays and the trial window's
// walk of them (dataIndex) hold it.
inline void setStance(cData& rec, int64_t step, int64_t count)
{
    rec.STANCEindex[at(step)] = count;
    rec.dataIndex[at(step)][0] = count;
}

// One channel of a step (LRstepdata, APstepdata, ...) set to `value` in
// columns `first` to `last`.
inline void fill(cData::StepData<double>& channel, int64_t step, int64_t first, int64_t last, double value)
{
    for (int64_t n = first; n <= last; ++n)
        channel[at(step)][at(n)] = value;
}

// Step `to` made a copy of step `from`: samples, counts and axial maximum.
inline void copyStep(cData& rec, int64_t from, int64_t to)
{
    const auto f = at(from), t = at(to);
    rec.APstepdata[t] = rec.APstepdata[f];
    rec.LRstepdata[t] = rec.LRstepdata[f];
    rec.AXstepdata[t] = rec.AXstepdata[f];
    rec.STANCEindex[t] = rec.STANCEindex[f];
    rec.dataIndex[t] = rec.dataIndex[f];
    rec.AXmax[t] = rec.AXmax[f];
}

// A whole trial with every field set: six steps whose values are exact in
// tenths (so the text masks keep them), stance 20 + 5s and swing 10 + s
// samples, steps 2 to 5 included, all 300 columns of every step filled.
inline void fillSixSteps(cData& rec)
{
    rec.id = "A17";
    rec.trialname = "six";
    rec.trialident = 3786912000;
    rec.amplevel = Globals::amputationlevel::transfemoral;
    rec.ampside = Globals::amputationside::right;
    rec.Porientation = Globals::pyramidorientation::up;
    rec.sensorHt = 31.5;
    rec.bodywt = 82.5;
    rec.FLAGstring = "i";
    rec.FOOTstring = std::string("2\x1f") + "5\x1fSACH";
    rec.KNEEstring = "k";
    rec.SUSPENSIONstring = std::string("1\x1fpin\x1f") + "2";
    rec.gAngleCorrection = -2.5;
    rec.sampleTime = 0.01;
    rec.LRstanding = 1.5;
    rec.APstanding = -2.5;
    rec.AXstanding = 61.5;
    rec.pyrAPOffset = 0.5;
    rec.pyrLROffset = -1.5;
    rec.notes = "first line\nsecond line";
    rec.prescriptionID = 987654;
    rec.StanceComplete = 6;
    rec.includestep = {false, false, true, true, true, true, false};
    rec.IPSILATERALsymmetry[0] = 0.5;
    for (int64_t s = 1; s <= 6; ++s) {
        const auto i = at(s);
        setStance(rec, s, 20 + 5 * s);
        rec.SWINGindex[i] = 10 + s;
        rec.dataIndex[i][1] = rec.SWINGindex[i];
        rec.IPSILATERALsymmetry[i] = 0.25 * static_cast<double>(s % 4);
        for (int64_t k = 1; k <= cData::kLastColumn; ++k) {
            const auto col = at(k);
            rec.LRstepdata[i][col] = static_cast<double>(s * 1000 + k) / 10.0;
            rec.APstepdata[i][col] = -static_cast<double>(s * 100 + k) / 10.0;
            rec.AXstepdata[i][col] = static_cast<double>((k * 7 + s) % 900) / 10.0;
        }
    }
}

} // namespace RecordBuilder
