/*
 * Tests the per-step statistics that cData::CalcStepStats builds into a stepStats object, using
 * records filled by hand rather than by streaming. StatsRecord sets up step 1 of a RecordFixture
 * record with a chosen number of stance samples, AP and ML curves given by functions of the sample
 * index, a sample time of 0.01 s, and the step marked complete and included. Its stats() runs the
 * calculation and returns what the record now points to. Cases change the record (more steps,
 * excluded steps, bad sample counts) before calling stats().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/RecordFixture.h"

namespace {

// A record whose step 1 holds n stance samples, with AP and ML given by a
// formula of the sample index, included.
struct StatsRecord {
    // The parameters are plain function pointers, so only lambdas without captures fit; a case
    // that needs a varying value passes it through a static.
    explicit StatsRecord(int64_t n, double (*ap)(int64_t) = [](int64_t j) { return static_cast<double>(j); },
                         double (*ml)(int64_t) = [](int64_t j) { return static_cast<double>(j); })
    {
        rec = &f.record();
        rec->sampleTime = 0.01;
        rec->StanceComplete = 1;
        rec->includestep[1] = true;
        rec->ampside = Globals::amputationside::right;
        rec->STANCEindex[1] = n;
        // Columns 0 to 300 are all filled whatever n is, so a scan that reads past the stance
        // finds the formula's values rather than zeros.
        for (int64_t j = 0; j <= 300; ++j) {
            rec->APstepdata[1][static_cast<std::size_t>(j)] = ap(j);
            rec->LRstepdata[1][static_cast<std::size_t>(j)] = ml(j);
        }
    }
    const stepStats& stats()
    {
        // Each call builds a new stats object and replaces rec->stats, so the reference returned
        // is to this call's result.
        rec->CalcStepStats();
        return *rec->stats;
    }
    RecordFixture f;
    cData* rec;
};

} // namespace

TEST(StepStatistics, PointsOfStanceAreTakenTowardZero)
{
    // The expected values sit at 45%, 30% and 75% of n, truncated; for n = 50 these are 22.5, 15
    // and 37.5, which give 22, 15 and 37.
    struct Case {
        int64_t n;
        double ap45, ml30, ml75;
    };
    // With the value equal to the index, each statistic shows which sample it took.
    // 45 x 1.4 is 62.99...: sample 62, not 63; 75 x 1.64 likewise gives 122.
    const Case cases[] = {{100, 45, 30, 75}, {50, 22, 15, 37}, {60, 27, 18, 45},
                          {7, 3, 2, 5},      {140, 62, 42, 105}, {164, 73, 49, 122}};
    for (const auto& c : cases) {
        StatsRecord s(c.n);
        const auto& st = s.stats();
        EXPECT_EQ(st.AP45[1], c.ap45) << c.n;
        EXPECT_EQ(st.ML30[1], c.ml30) << c.n;
        EXPECT_EQ(st.ML75[1], c.ml75) << c.n;
        // LAstAP reads sample n, the last stance sample, which holds n here.
        EXPECT_EQ(st.LAstAP[1], static_cast<double>(c.n)) << c.n;
        // APInit reads sample 2 for every n in the table.
        EXPECT_EQ(st.APInit[1], 2) << c.n;
    }
    StatsRecord left(100);
    left.rec->ampside = Globals::amputationside::left;
    EXPECT_EQ(left.stats().ML30[1], -30) << "a left side turns the medial-lateral values";
}

TEST(StepStatistics, WindowsAroundThePeak)
{
    struct Case {
        int64_t n, peakAt;
        double minus5, plus5;
    };
    // Small rising values everywhere and one peak of 5: the windows read the
    // neighbours of the final peak (column 0 holds -7).
    const Case cases[] = {
        {100, 5, 0.0, 0.010},   // 5 - 5 is not above 0: left at 0
        {100, 6, 0.001, 0.011}, // takes sample 1
        {100, 95, 0.090, 0.100},
        {100, 96, 0.091, 0.100}, // 101 lies beyond the stance: the last sample
        {50, 3, -7, 0.005},      // 3 - 2.5 = 0.5: sample 0
    };
    for (const auto& c : cases) {
        // The lambda below cannot capture, so it reads the peak position from this static. It is
        // set before each record is built, because the constructor is the only place the lambda is
        // called.
        static int64_t peak;
        peak = c.peakAt;
        StatsRecord s(c.n, [](int64_t j) { return j == 0 ? -7.0 : j == peak ? 5.0 : static_cast<double>(j) / 1000; });
        const auto& st = s.stats();
        EXPECT_EQ(st.APMax[1], 5) << c.peakAt;
        // APMaxPCT is the peak's index as a fraction of n, for example 95 / 100 = 0.95.
        EXPECT_EQ(st.APMaxPCT[1], static_cast<double>(c.peakAt) / static_cast<double>(c.n)) << c.peakAt;
        EXPECT_EQ(st.APMaxMinus5[1], c.minus5) << c.peakAt;
        EXPECT_EQ(st.APMaxPlus5[1], c.plus5) << c.peakAt;
    }
    StatsRecord twin(100, [](int64_t j) { return j == 30 || j == 60 ? 9.0 : 0.0; });
    EXPECT_EQ(twin.stats().APMaxPCT[1], 0.3) << "of two equal peaks the first counts";
}

TEST(StepStatistics, TroughAndReturnToZero)
{
    // n = 44, trough at 15: 44 x (15 / 44) is just below 15, so the scan for
    // the return to zero starts at 14, which is already not negative.
    StatsRecord s(44, [](int64_t j) { return j == 15 ? -8.0 : j > 15 && j < 30 ? -1.0 : 1.0; });
    const auto& st = s.stats();
    EXPECT_EQ(st.APMin[1], -8);
    EXPECT_EQ(st.APMinPCT[1], 15.0 / 44);
    EXPECT_EQ(st.InitAPXPCT[1], 14.0 / 44);

    StatsRecord late(40, [](int64_t j) { return j == 30 ? -8.0 : 2.0; });
    EXPECT_EQ(late.stats().APMin[1], 0) << "a trough in the second half is not seen";
    EXPECT_EQ(late.stats().InitAPXPCT[1], 0) << "the scan starts at sample 0, which is not negative";

    StatsRecord under(40, [](int64_t j) { return j >= 5 ? -1.0 : 1.0; });
    EXPECT_EQ(under.stats().InitAPXPCT[1], 0) << "never back to zero";
    EXPECT_EQ(under.stats().APMax[1], 1);

    StatsRecord seven(7, [](int64_t j) { return j == 4 ? -9.0 : j == 3 ? -5.0 : 1.0; });
    EXPECT_EQ(seven.stats().APMin[1], -5) << "with 7 samples the trough pass covers 1 to 3";
}

TEST(StepStatistics, TimesAndSlopes)
{
    // With n = 100 and sampleTime 0.01, the stance lasts 1.0 s. The trough is at 20%, AP at 45% is
    // 0, and the peak is at 70%. Each slope divides the rise by the fraction between the two
    // points times StanceT.
    StatsRecord s(100, [](int64_t j) { return j == 20 ? -10.0 : j == 70 ? 40.0 : 0.0; });
    s.rec->SWINGindex[1] = 40;
    const auto& st = s.stats();
    EXPECT_DOUBLE_EQ(st.StanceT[1], 1.0);
    EXPECT_DOUBLE_EQ(st.CycleT[1], 1.4);
    EXPECT_DOUBLE_EQ(st.Cadence[1], 1 / 1.4);
    EXPECT_DOUBLE_EQ(st.Min45SLP[1], (0 - -10.0) / ((0.45 - 0.2) * 1.0));
    EXPECT_DOUBLE_EQ(st.MinPKSlp[1], (40 - -10.0) / ((0.7 - 0.2) * 1.0));

    // With no swing stored, the cycle equals the stance, so cadence is 1 / StanceT.
    StatsRecord noSwing(50);
    const auto& ns = noSwing.stats();
    EXPECT_DOUBLE_EQ(ns.Cadence[1], 1 / ns.StanceT[1]);

    StatsRecord flat(20, [](int64_t) { return 0.0; });
    // Both points at index 0 make the slope 0 / 0, which is NaN.
    EXPECT_TRUE(std::isnan(flat.stats().MinPKSlp[1])) << "peak and trough both at 0: stored as it comes";
}

TEST(StepStatistics, OnlyIncludedRecordedStepsAreFilled)
{
    StatsRecord s(100);
    cData& r = *s.rec;
    r.StanceComplete = 3;
    r.STANCEindex[2] = 60;
    r.STANCEindex[3] = 80;
    r.includestep[2] = false;
    r.includestep[3] = true;
    r.includestep[0] = true;
    r.LRmax[2] = 1;
    r.LRmax[3] = 500; // above every sample: stays
    r.AXmax[3] = -1;
    for (std::size_t j = 0; j <= 300; ++j)
        r.APstepdata[3][j] = static_cast<double>(j);
    r.AXstepdata[3][10] = -70;
    const auto& st = s.stats();
    // byIndex walks every statistic by position, with kNames supplying its name for failure
    // messages. Steps 0, 2 and 4 are outside 1..StanceComplete, excluded, or both.
    for (std::size_t i = 0; i < stepStats::kCount; ++i) {
        EXPECT_EQ(st.byIndex(i)[0], 0) << stepStats::kNames[i];
        EXPECT_EQ(st.byIndex(i)[2], 0) << stepStats::kNames[i];
        EXPECT_EQ(st.byIndex(i)[4], 0) << stepStats::kNames[i];
    }
    EXPECT_EQ(r.LRmax[2], 1);
    EXPECT_EQ(r.LRmax[3], 500);
    EXPECT_EQ(r.AXmax[3], 70) << "raised by the largest magnitude";
    // Step 3 holds 80 samples whose AP equals the index: 80 x 0.45 = 36.
    EXPECT_EQ(st.AP45[3], 36);

    // A second pass leaves AXmax at 70, since 70 already matches the largest magnitude.
    const auto first = r.stats;
    r.CalcStepStats();
    EXPECT_NE(r.stats, first) << "a new object each time";
    EXPECT_EQ(r.stats->AP45[3], first->AP45[3]);
    EXPECT_EQ(r.AXmax[3], 70);
}

TEST(StepStatistics, ADamagedRecordIsNeverReadPastItsArrays)
{
    // The steps have, in turn, 301 samples, a negative count, and zero-filled data, and the step
    // count is 9. None of these may be read outside the per-step arrays.
    StatsRecord s(301);
    cData& r = *s.rec;
    r.StanceComplete = 9;
    r.includestep.fill(true);
    r.STANCEindex[2] = -4;
    r.STANCEindex[3] = 100;
    const auto& st = s.stats();
    EXPECT_EQ(st.APMax[1], 0) << "more samples than a step holds: left at zero";
    EXPECT_EQ(st.APMax[2], 0);
    EXPECT_EQ(st.APMax[3], 0) << "its data are zeros: no peak";
    // StanceT needs only the count: 100 x 0.01 = 1.0 s.
    EXPECT_DOUBLE_EQ(st.StanceT[3], 1.0);

    StatsRecord none(0);
    none.rec->StanceComplete = 0;
    EXPECT_EQ(none.stats().StanceT[1], 0);
}
