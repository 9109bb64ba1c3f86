/*
 * Runs the alignment model that a record's amputation level selects and gathers the outcome in one
 * AlignmentAnalysis. The caller's host is wrapped in a FailureWitness, which passes every message
 * on but keeps the text of the latest alert or modal alert. The model's calculation, analysis and
 * feedback run in that order, and each runs only if the one before returned true. When no advice
 * results, the kept text becomes the failure. The remaining functions map an analysis to its gait
 * movie names and a model to its display name.
 */
#include "analysis/AlignmentAnalysis.h"

#include "record/cData.h"
#include "shell/GlobalsEnums.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"

namespace Analysis {

namespace {

// Passes every message on and keeps the last one a failing operation
// reported, so the window can say why there is no advice.
class FailureWitness final : public Host {
public:
    explicit FailureWitness(Host& host) : host_(host) {}
    void alert(int level, const std::string& text) override
    {
        last = text;
        host_.alert(level, text);
    }
    void modalalert(int level, const std::string& text) override
    {
        last = text;
        host_.modalalert(level, text);
    }
    void popupmessage(int level, const std::string& text) override { host_.popupmessage(level, text); }
    void messageBox(const std::string& text) override { host_.messageBox(text); }
    void beep() override { host_.beep(); }
    std::string last;

private:
    Host& host_;
};

} // namespace

AlignmentAnalysis analyzeAlignment(const cData& data, Host& outer)
{
    // Local, so the text it keeps comes only from this run.
    FailureWitness host(outer);
    AlignmentAnalysis a;
    switch (data.amplevel) {
    case Globals::amputationlevel::transtibial:
        a.model = Model::transtibial;
        if (cTTModel::mCalcMedian(data, a.transtibial, host) && cTTModel::mAnalyzeMedian(data, a.transtibial, host)) {
            // Set once calculation and analysis succeed, even if feedback then gives no advice. It
            // is element 3 of the zero crossings, which mAnalyzeMedian has sorted.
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
    // An empty advice string counts as failure, including one the feedback returns when it refuses
    // the sensor height.
    a.completed = !a.advice.empty();
    // An unknown level ran no model, so it gets no failure text.
    if (!a.completed && a.model != Model::none)
        a.failure = host.last;
    // Parsed even when the advice is empty.
    a.rows = parseAdvice(a.advice);
    return a;
}

std::string analyzeTrial(cData& data) { return analyzeAlignment(data, data.context().host).advice; }

GaitMovies gaitMovies(const AlignmentAnalysis& analysis)
{
    return {analysis.transtibial.apvideoName, analysis.transfemoral.mlvideoname};
}

std::string gaitVideoUnavailable(const GaitMovies& movies)
{
    // The message appears only when neither movie has a name.
    return movies.any() ? std::string() : LocalizationStrings::MovieNotNamedStr();
}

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
