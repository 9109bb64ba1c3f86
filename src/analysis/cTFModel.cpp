#include "analysis/cTFModel.h"

#include <cmath>

#include "analysis/AdviceString.h"
#include "shell/GlobalsEnums.h"
#include "texts/LocalizationStrings.h"
#include "analysis/ModelSupport.h"
#include "record/cData.h"

namespace LS = LocalizationStrings;

namespace cTFModel {

namespace {

using Analysis::slotAt;

// Whether each search of a stance of S samples sees at least one sample. The
// whole-stance searches run from slot 2 to S, and the first-half search from
// slot 2 while it lies within 50 %; the late-stance search always sees one
// (slot 0 for a stance without samples). A search that saw nothing would
// leave its start value, -100 or +100, to enter the means as if it were a
// moment. Stances of 0 to 3 samples fail; from 4 on, the 10 % sample may lie
// on slot 0, as the model always read it.
bool everySearchSeesASample(int64_t S)
{
    const double pctFactor = static_cast<double>(S) / 100.0;
    return S >= 2 && 2 <= 50 * pctFactor;
}

void extractFeatures(const cData& data, int s, int64_t S, std::size_t k, Variables& v)
{
    const auto step = static_cast<std::size_t>(s);
    const auto& LR = data.LRstepdata[step];
    const auto& AP = data.APstepdata[step];
    auto at = [](int64_t n) { return static_cast<std::size_t>(n); };

    const double pctFactor = static_cast<double>(S) / 100.0;
    v.pctFactor = pctFactor;
    v.AP10[k] = AP[at(slotAt(10, pctFactor))];

    // The first stance sample takes no part in the searches.
    for (int64_t n = 2; n <= S; ++n) {
        if (AP[at(n)] > v.MaxAP[k])
            v.MaxAP[k] = AP[at(n)];
        if (LR[at(n)] > v.maxML[k])
            v.maxML[k] = LR[at(n)];
        if (LR[at(n)] < v.MINML[k])
            v.MINML[k] = LR[at(n)];
    }
    // The range ends are compared as doubles, not truncated.
    for (int64_t n = 2; static_cast<double>(n) <= 50 * pctFactor; ++n) {
        if (AP[at(n)] < v.MinAP050[k])
            v.MinAP050[k] = AP[at(n)];
    }
    for (int64_t n = slotAt(70, pctFactor); static_cast<double>(n) <= 90 * pctFactor; ++n) {
        if (AP[at(n)] < v.minAP7090[k])
            v.minAP7090[k] = AP[at(n)];
    }
}

double mean(const std::array<double, 7>& x, int64_t count)
{
    double sum = 0;
    for (int64_t k = 1; k <= count; ++k)
        sum += x[static_cast<std::size_t>(k)];
    return sum / static_cast<double>(count);
}

} // namespace

void initTFVariables(Variables& v)
{
    std::string movie = std::move(v.mlvideoname);
    v = Variables{};
    v.mlvideoname = std::move(movie);
    for (std::size_t k = 1; k <= kLastStep; ++k) {
        v.MaxAP[k] = kMaximumStart;
        v.maxML[k] = kMaximumStart;
        v.MINML[k] = kMinimumStart;
        v.MinAP050[k] = kMinimumStart;
        v.minAP7090[k] = kMinimumStart;
    }
}

bool mCalcMedianTF(const cData& data, Variables& v, Host& host)
{
    initTFVariables(v);
    for (int s = 1; s <= kLastStep; ++s) {
        if (!data.StepActive(s))
            continue;
        const int64_t S = data.dataIndex[static_cast<std::size_t>(s)][0];
        const Analysis::StepStance stance = Analysis::assessStance(data, s, S, everySearchSeesASample, host);
        if (stance == Analysis::StepStance::outsideArrays)
            return false;
        if (stance == Analysis::StepStance::notMeasurable)
            continue;
        ++v.analyzedStepcount;
        extractFeatures(data, s, S, static_cast<std::size_t>(v.analyzedStepcount), v);
    }
    return true;
}

bool mAnalyzeMedianTF(const cData& /*data*/, Variables& v, Host& /*host*/)
{
    const int64_t count = v.analyzedStepcount;
    for (auto* x : {&v.AP10, &v.MaxAP, &v.maxML, &v.MINML, &v.MinAP050, &v.minAP7090})
        (*x)[0] = count < 1 ? 0.0 : mean(*x, count);
    return true;
}

std::string mFeedbackMedianTF(const cData& data, const Variables& v, Host& /*host*/)
{
    const double maxML = v.maxML[0];
    const double minML = v.MINML[0];
    const double maxAP = v.MaxAP[0];
    const double ap10 = v.AP10[0];
    const double minAP050 = v.MinAP050[0];
    const double minAP7090 = v.minAP7090[0];
    const std::string eol(Analysis::kEOL);

    // Medial-lateral. The limits depend on the side; when a lateral and a
    // medial limit are both crossed, the lateral advice wins. A side other
    // than left or right meets no side test.
    int64_t mlFlag = 0;
    std::string mlText;
    if (maxML + std::fabs(minML) < 5) {
        mlText = LS::MLStr() + ": " + LS::LowWeightStr();
    } else {
        using Side = Globals::amputationside;
        const Side side = data.ampside;
        const bool lateral = (maxML > 10 && side == Side::right) || (minML < -10 && side == Side::left);
        const bool medial =
            !lateral && ((maxML > 40 && side == Side::left) || (minML < -40 && side == Side::right));
        if (lateral || medial) {
            mlText = Analysis::footIsToo(LS::MLStr(), lateral ? LS::LateralStr() + LS::LateralStr1()
                                                              : LS::MedialStr() + LS::MedialStr1());
        } else {
            mlFlag = 1;
            mlText = LS::MLStr() + ": " + LS::AdequateStr();
        }
    }

    // Anterior-posterior.
    int64_t apFlag = 0;
    std::string apText;
    if (maxAP < 6) {
        apText = LS::apstr() + ": " + LS::LowWeightStr();
    } else if (ap10 > 20 || maxAP > 50) {
        apText = LS::apstr() + ": " + LS::AntBrimPressureStr() + LS::KneeStabilityInefficientStr() + eol;
    } else {
        apFlag = 1;
        apText = LS::apstr() + ": " + LS::AdequateStr();
    }

    // Knee. Without an analysed step every mean is 0, which would read as a
    // knee of minimal stability: say instead that it cannot be judged.
    int64_t kneeFlag = 0;
    std::string kneeText = LS::kneeStr() + ": ";
    if (v.analyzedStepcount < 1) {
        kneeText += LS::LowWeightStr();
    } else if (minAP050 < 0) {
        kneeText += LS::kneeflexionearlystancestr() + LS::kneestancecontrolrequiredstr();
    } else if (minAP050 < 6) {
        kneeText += LS::KneeMInimalStanceStabilityStr() + LS::KneeIncreaseStabilityStr();
    } else if (minAP7090 > 6) {
        kneeText += LS::kneetooStableStr() + LS::kneedecreasestabilitystr();
    } else {
        kneeFlag = 1;
        kneeText += LS::AdequateStr();
    }
    kneeText += eol;

    return Analysis::joinAdvice(apFlag, apText, mlFlag, mlText, kneeFlag, kneeText);
}

} // namespace cTFModel
