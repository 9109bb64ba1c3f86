#include "trialview/TrialAnalysis.h"

#include "analysis/AlignmentAnalysis.h"
#include "shell/MaskFormat.h"
#include "texts/LocalizationStrings.h"

namespace TrialAnalysis {

std::array<Row, 3> rowsOf(const Analysis::ParsedAdvice& p)
{
    return {Row{p.anteriorPosterior.text, p.anteriorPosterior.symbol()},
            Row{p.medialLateral.text, p.medialLateral.symbol()}, Row{p.third.text, p.third.symbol()}};
}

std::array<Row, 3> rowsOf(std::string_view advice) { return rowsOf(Analysis::parseAdvice(advice)); }

AlignmentContents contents(const Analysis::AlignmentAnalysis& analysis, std::string_view decimalPoint)
{
    AlignmentContents c;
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

} // namespace TrialAnalysis
