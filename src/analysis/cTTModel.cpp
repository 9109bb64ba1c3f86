#include "analysis/cTTModel.h"

#include <cmath>

#include "analysis/AdviceString.h"
#include "shell/GlobalsEnums.h"
#include "shell/GlobalsHelpers.h"
#include "texts/LocalizationStrings.h"
#include "shell/MaskFormat.h"
#include "analysis/ModelSupport.h"
#include "record/cData.h"

namespace LS = LocalizationStrings;

namespace cTTModel {

namespace {

using Analysis::slotAt;

// Whether a stance is long enough to give finite features: without a sample
// the mean ML is 0 / 0. A stance shorter than 4 samples reads slot 0 for its
// early percentages, as the model always has, and its features are numbers
// still.
bool hasSamples(int64_t S) { return S >= 1; }

void extractFeatures(const cData& data, int i, int64_t S, Variables& v)
{
    const auto step = static_cast<std::size_t>(i);
    const auto& LR = data.LRstepdata[step];
    const auto& AP = data.APstepdata[step];
    const double side = static_cast<double>(Globals::Rightness(data.ampside));
    auto at = [](int64_t n) { return static_cast<std::size_t>(n); };

    const double pctFactor = static_cast<double>(S) / 100.0;
    v.pctFactor = pctFactor;

    v.ML30[step] = side * LR[at(slotAt(30, pctFactor))];
    v.AP40[step] = AP[at(slotAt(40, pctFactor))];
    v.AP60[step] = AP[at(slotAt(60, pctFactor))];
    // Only AP40 is divided. The regression coefficients were fitted on the
    // values of this formula as it stands, so it is kept exactly so.
    v.APSLP4060[step] = v.AP60[step] - v.AP40[step] / 0.2;

    // First half of the stance.
    const int64_t half = S / 2;
    for (int64_t n = 1; n <= half; ++n) {
        const double ml = side * LR[at(n)];
        v.meanML[step] = v.meanML[step] + ml;
        if (ml < v.minML050[step])
            v.minML050[step] = ml;
        if (ml > v.maxML050[step])
            v.maxML050[step] = ml;
        if (AP[at(n)] < v.MinAP[step]) {
            v.MinAP[step] = AP[at(n)];
            v.MinAPCnt[step] = n;
        }
        if (AP[at(n)] > v.MaxAP[step])
            v.MaxAP[step] = AP[at(n)];
    }

    // Where AP first comes back to 0 or above after its early minimum.
    if (v.MinAP[step] < 0) {
        for (int64_t n = v.MinAPCnt[step] + 1; n <= S; ++n) {
            if (AP[at(n)] >= 0) {
                v.APZeroCross[step] = static_cast<double>(n) / pctFactor;
                break;
            }
        }
    }

    // Second half of the stance.
    for (int64_t n = half + 1; n <= S; ++n) {
        v.meanML[step] = v.meanML[step] + side * LR[at(n)];
        if (AP[at(n)] > v.MaxAP[step])
            v.MaxAP[step] = AP[at(n)];
    }
    v.meanML[step] = v.meanML[step] / static_cast<double>(S);

    // The "slope" divides only AP(n) by the sample spacing; kept as the
    // regressions were fitted on it.
    const int64_t last = slotAt(60, pctFactor);
    for (int64_t n = slotAt(40, pctFactor); n <= last; ++n) {
        const double slope = AP[at(n + 1)] - AP[at(n)] / (1.0 / pctFactor);
        if (slope > v.MaxAPSLP4060[step])
            v.MaxAPSLP4060[step] = slope;
    }
    v.APSteep[step] = v.MaxAPSLP4060[step] / v.APSLP4060[step];
}

std::string blank() { return LS::noSpaceStr(); }

struct Words {
    std::string foot, loosen, tighten, translate;
};

// The turns of a screw for a correction of `degrees`: 2.54 degrees a turn, at
// most 2 turns.
double screwTurns(double degrees)
{
    const double turns = std::fabs(degrees / 2.54);
    return turns > 2 ? 2 : turns;
}

// "Loosen <word> Kavren screw <turns> turns . Then tighten <word> screw ."
// `afterLoosen` is the blank after "Loosen": the translated one in the ML
// advice, a fixed " " in the AP advice.
std::string screwSentences(const std::string& afterLoosen, const Words& w, double turns)
{
    const std::string sp = blank();
    return LS::LoosenStr() + afterLoosen + w.loosen + " " + std::string(Analysis::kScrewMaker) + " " +
           LS::ScrewStr() + sp + Globals::formatFraction(turns) + sp + LS::turnsstr() + LS::LoosenStr1() +
           LS::fullstop() + sp + LS::thenStr() + sp + LS::TightenStr() + sp + w.tighten + sp + LS::ScrewStr() +
           LS::TightenStr1() + LS::fullstop();
}

// "OR translate the foot <word> <2 + millimetres>mm ."
std::string translateSentence(const Words& w, double millimetres)
{
    const std::string sp = blank();
    return LS::OrStr() + sp + LS::translateStr() + sp + LS::TheFootStr() + sp + w.translate + sp +
           Globals::formatMask(2 + millimetres, "0") + "mm" + LS::translateStr1() + LS::fullstop();
}

// The ML advice when the correction angle calls for the screws.
std::string mlAdjustment(double lrA, double h)
{
    // The arc tangent of the angle, as the model has always worked it out.
    const double translation = std::fabs(h * std::atan(Globals::DegToRad(lrA)) * 2);
    const Words w = lrA < 0 ? Words{LS::LateralStr() + LS::LateralStr1(), LS::LateralStr() + LS::LateralStr2(),
                                    LS::MedialStr() + LS::MedialStr2(), LS::MedialStr() + LS::MedialStr3()}
                            : Words{LS::MedialStr() + LS::MedialStr1(), LS::MedialStr() + LS::MedialStr2(),
                                    LS::LateralStr() + LS::LateralStr2(), LS::LateralStr() + LS::LateralStr3()};
    const std::string sp = blank();
    const std::string eol(Analysis::kEOL);
    return Analysis::footIsToo(LS::MLStr(), w.foot) + eol + screwSentences(sp, w, screwTurns(lrA)) + sp + eol +
           translateSentence(w, translation) + sp + eol;
}

// The AP advice when the translation result calls for the screws. Unlike the
// ML advice it ends each sentence at its full stop.
std::string apAdjustment(double apT, double h)
{
    const double theta = -(std::atan(2 * apT / (10 * h)) * 57.29577951308232);
    const Words w =
        theta < 0 ? Words{LS::AnteriorStr() + LS::AnteriorStr1(), LS::AnteriorStr() + LS::AnteriorStr2(),
                          LS::PosteriorStr() + LS::PosteriorStr2(), LS::PosteriorStr() + LS::PosteriorStr3()}
                  : Words{LS::PosteriorStr() + LS::PosteriorStr1(), LS::PosteriorStr() + LS::PosteriorStr2(),
                          LS::AnteriorStr() + LS::AnteriorStr2(), LS::AnteriorStr() + LS::AnteriorStr3()};
    const std::string eol(Analysis::kEOL);
    std::string t = Analysis::footIsToo(LS::apstr(), w.foot) + eol + screwSentences(" ", w, screwTurns(theta));
    // A foot that sits too far posteriorly is not offered a translation.
    if (apT > 0)
        t += eol + translateSentence(w, std::fabs(2 * apT));
    return t;
}

bool isAdjustment(double result) { return result >= 0.625 || result <= -0.625; }

} // namespace

void initVariables(Variables& v)
{
    std::string movie = std::move(v.apvideoName);
    v = Variables{};
    v.apvideoName = std::move(movie);
}

bool mCalcMedian(const cData& data, Variables& v, Host& host)
{
    initVariables(v);
    for (int i = kFirstStep; i <= kLastStep; ++i) {
        const int64_t S = data.STANCEindex[static_cast<std::size_t>(i)];
        const Analysis::StepStance stance = Analysis::assessStance(data, i, S, hasSamples, host);
        if (stance == Analysis::StepStance::outsideArrays)
            return false;
        if (stance == Analysis::StepStance::notMeasurable)
            continue;
        v.measured[static_cast<std::size_t>(i)] = true;
        extractFeatures(data, i, S, v);
    }
    return true;
}

bool mAnalyzeMedian(const cData& data, Variables& v, Host& /*host*/)
{
    for (int s = kFirstStep; s <= kLastStep; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const auto r = static_cast<std::size_t>(s - kFirstStep);
        const double a = data.AXmax[i];
        // "Not below 8" rather than "a < 8", so that a peak that is not a
        // number rejects the step instead of passing.
        if (v.measured[i] && a >= kMinimumPeakLoad) {
            v.lrAResults[r] = -4 - 0.051604 * v.minML050[i] - 0.097286 * v.ML30[i] - 0.25699 * v.maxML050[i] -
                              0.59002 * v.meanML[i];
            v.apAResults[r] = 4 - 0.084 * v.APSLP4060[i] - 0.995 * v.APSteep[i];
            v.apTResults[r] = 0.06317 * v.MinAP[i] + 1;
            // A result that is not a finite number counts as rejected in its
            // own array alone: the step's other results are sound and keep
            // their place in the medians. The one expected is the AP angle,
            // which serves only the too-little-weight test: an AP at 60 % of
            // exactly five times the AP at 40 % makes APSLP4060 0 and APSteep
            // infinite or NaN.
            for (auto* results : {&v.lrAResults, &v.apAResults, &v.apTResults})
                if (!std::isfinite((*results)[r]))
                    (*results)[r] = kRejected;
        } else {
            v.lrAResults[r] = kRejected;
            v.apAResults[r] = kRejected;
            v.apTResults[r] = kRejected;
        }
    }
    Analysis::sortAscending(v.lrAResults);
    Analysis::sortAscending(v.apAResults);
    Analysis::sortAscending(v.apTResults);
    Analysis::sortAscending(v.APZeroCross);
    return true;
}

int measuredSteps(const Variables& v)
{
    int n = 0;
    for (int s = kFirstStep; s <= kLastStep; ++s)
        n += v.measured[static_cast<std::size_t>(s)] ? 1 : 0;
    return n;
}

std::string mFeedbackMedian(const cData& data, const Variables& v, Host& host)
{
    const double lrA = v.lrAResults[1];
    const double apA = v.apAResults[1];
    const double apT = v.apTResults[1];
    const double minAP3 = v.MinAP[3];
    const double maxAP3 = v.MaxAP[3];
    const double z = v.APZeroCross[3];
    const std::string eol(Analysis::kEOL);

    // The screw sentences need the sensor height. The ML translation takes its
    // magnitude, so any finite height serves there; the AP angle takes its
    // sign, and a negative height would turn that advice the other way round.
    // Adding 0 makes a height of -0 the height of 0 it is.
    const double h = data.sensorHt + 0.0;
    auto refuseHeight = [&] {
        Analysis::reportHeightNotPositive(host);
        return std::string();
    };

    int64_t mlFlag = 0;
    std::string mlText;
    if (lrA < kRejectedBelow) {
        mlText = LS::MLStr() + ": " + LS::LowWeightStr();
    } else if (isAdjustment(lrA)) {
        if (!std::isfinite(h))
            return refuseHeight();
        mlText = mlAdjustment(lrA, h);
    } else {
        mlFlag = 1;
        mlText = LS::MLStr() + ": " + LS::AdequateStr();
    }

    int64_t apFlag = 0;
    std::string apText;
    if (apA < kRejectedBelow) {
        apText = LS::apstr() + ": " + LS::LowWeightStr();
    } else if (isAdjustment(apT)) {
        if (!std::isfinite(h) || h < 0)
            return refuseHeight();
        apText = apAdjustment(apT, h);
    } else if (minAP3 < 0 && std::fabs(minAP3) > 0.35 * maxAP3) {
        apText = Analysis::footIsToo(LS::apstr(), LS::PosteriorStr() + LS::PosteriorStr1()) + eol +
                 LS::TranslateAnteriorStr() + LS::fullstop();
    } else {
        apFlag = 1;
        apText = LS::apstr() + ": " + LS::AdequateStr();
    }

    // The zero crossing of fewer than two measured steps says nothing about
    // the foot: the steps that were not measured count as "never crosses",
    // which would read as plantarflexed.
    int64_t footFlag = 0;
    std::string footText;
    if (measuredSteps(v) < 2) {
        footText = LS::PlantarDorsiStr() + ": " + LS::LowWeightStr() + eol;
    } else if (z >= 31 && z <= 43) {
        footFlag = 1;
        footText = LS::PlantarDorsiStr() + ": " + LS::AdequateStr() + eol;
    } else {
        const std::string verdict = z < 31 ? LS::plantarflexedstr() : LS::DorsiflexedStr();
        footText = Analysis::footIsToo(LS::PlantarDorsiStr(), verdict) + eol;
    }

    return Analysis::joinAdvice(apFlag, apText, mlFlag, mlText, footFlag, footText);
}

} // namespace cTTModel
