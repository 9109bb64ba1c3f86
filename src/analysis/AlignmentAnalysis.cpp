#include "analysis/AlignmentAnalysis.h"

#include "shell/GlobalsEnums.h"
#include "record/cData.h"

namespace Analysis {

AlignmentAnalysis analyzeAlignment(const cData& data, Host& host)
{
    AlignmentAnalysis a;
    switch (data.amplevel) {
    case Globals::amputationlevel::transtibial:
        a.model = Model::transtibial;
        if (cTTModel::mCalcMedian(data, a.transtibial, host) && cTTModel::mAnalyzeMedian(data, a.transtibial, host)) {
            a.zeroCrossing = a.transtibial.APZeroCross[3];
            a.advice = cTTModel::mFeedbackMedian(data, a.transtibial, host);
        }
        break;
    case Globals::amputationlevel::transfemoral:
        a.model = Model::transfemoral;
        if (cTFModel::mCalcMedianTF(data, a.transfemoral, host) &&
            cTFModel::mAnalyzeMedianTF(data, a.transfemoral, host))
            a.advice = cTFModel::mFeedbackMedianTF(data, a.transfemoral, host);
        break;
    default:
        break;
    }
    a.completed = !a.advice.empty();
    a.rows = parseAdvice(a.advice);
    return a;
}

std::string analyzeTrial(cData& data) { return analyzeAlignment(data, data.context().host).advice; }

std::string modelName(Model model)
{
    switch (model) {
    case Model::transtibial:
        return "transtibial";
    case Model::transfemoral:
        return "transfemoral";
    case Model::none:
        break;
    }
    return "none";
}

} // namespace Analysis
