/*
 * Builds what the alignment window shows from an alignment analysis. contents lets adviceContents
 * choose the heading, the diagnostic value and the rows by model, then puts the not-zeroed warning
 * before the heading. rowsOf places parsed advice into the three labels, and failureText puts a
 * model's failure into words.
 */
#include "trialview/TrialAnalysis.h"

#include "analysis/AlignmentAnalysis.h"
#include "record/Zeroing.h"
#include "shell/MaskFormat.h"
#include "texts/LocalizationStrings.h"

namespace TrialAnalysis {

std::array<Row, 3> rowsOf(const Analysis::ParsedAdvice& p)
{
    // Slots follow the labels, not the screen: anterior-posterior fills slot 0, the middle label,
    // and medial-lateral fills slot 1, the top one.
    return {Row{p.anteriorPosterior.text, p.anteriorPosterior.symbol()},
            Row{p.medialLateral.text, p.medialLateral.symbol()}, Row{p.third.text, p.third.symbol()}};
}

std::array<Row, 3> rowsOf(std::string_view advice) { return rowsOf(Analysis::parseAdvice(advice)); }

std::string failureText(std::string_view failure)
{
    if (failure.empty())
        return kNoAdviceText;
    // For example, "Object out of bounds: 7" becomes kDamagedStepsText plus " (Object out of
    // bounds: 7)"; any other message passes through unchanged.
    if (failure.starts_with("Object out of bounds"))
        return std::string(kDamagedStepsText) + " (" + std::string(failure) + ")";
    return std::string(failure);
}

namespace {

AlignmentContents adviceContents(const Analysis::AlignmentAnalysis& analysis, std::string_view decimalPoint)
{
    AlignmentContents c;
    // A model that ran but gave no advice sets only the heading and the middle row, so the other
    // two rows stay blank with no symbol.
    if (analysis.model != Analysis::Model::none && analysis.advice.empty()) {
        c.heading = kNotAnalysedHeading;
        c.rows[0].text = failureText(analysis.failure);
        return c;
    }
    switch (analysis.model) {
    case Analysis::Model::transtibial:
        if (analysis.zeroCrossing)
            c.debug = Globals::formatMask(*analysis.zeroCrossing, "0.0", decimalPoint);
        c.heading = LocalizationStrings::GaitAnalysisComplete();
        c.rows = rowsOf(analysis.rows);
        break;
    case Analysis::Model::transfemoral:
        c.rows = rowsOf(analysis.rows);
        c.heading = kTransfemoralHeading;
        break;
    case Analysis::Model::none:
        // A level neither model knows (only a damaged or foreign file holds
        // one): say so, and show no judgement in any row.
        c.rows[0].text = kNoModelText;
        break;
    }
    return c;
}

} // namespace

AlignmentContents contents(const Analysis::AlignmentAnalysis& analysis, std::string_view decimalPoint,
                           bool notZeroed)
{
    AlignmentContents c = adviceContents(analysis, decimalPoint);
    // The warning first, where it is read before the advice.
    if (notZeroed && c.heading && !analysis.advice.empty())
        c.heading = std::string(Zeroing::kNotZeroed) + ": " + *c.heading;
    return c;
}

} // namespace TrialAnalysis
