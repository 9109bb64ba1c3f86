#pragma once
// What the alignment window shows after a trial window analysed its trial:
// the heading, the hidden diagnostic value and the three advice rows.
//
// The advice string lists anterior-posterior first, but the window shows the
// medial-lateral advice on top:
//   resultfld2 / result2icon   top     medial-lateral   (fields 4 and 3)
//   resultfld1 / result1icon   middle  anterior-posterior (fields 2 and 1)
//   resultfld3 / result3icon   bottom  foot or knee     (fields 6 and 5)
// A flag of 1 shows the "adequate" picture, 0 the "adjust" picture, any other
// value none.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/AdviceString.h"

namespace Analysis {
struct AlignmentAnalysis;
}

namespace TrialAnalysis {

struct Row {
    std::string text;
    Analysis::AdviceSymbol symbol = Analysis::AdviceSymbol::none;
    bool operator==(const Row&) const = default;
};

struct AlignmentContents {
    // The heading; nothing keeps the window's own ("Gait Analysis"). A model
    // that could not analyse the trial says so, and why, in the middle row,
    // with no picture in any row: an empty row must not look like advice.
    std::optional<std::string> heading;
    // The hidden diagnostic label: the transtibial model's middle zero
    // crossing, one decimal; nothing keeps its "*".
    std::optional<std::string> debug;
    // By label: [0] resultfld1 (middle), [1] resultfld2 (top), [2] resultfld3 (bottom).
    std::array<Row, 3> rows;
};

// The heading of a transfemoral analysis, in English in every language.
inline constexpr const char* kTransfemoralHeading = "Transfemoral Gait Analysis";
// What the middle row says when no model fits the trial's amputation level:
// the rows then show no advice and no picture.
inline constexpr const char* kNoModelText = "No alignment model fits this trial's amputation level.";
// The heading when the model could not analyse the trial, and what the
// middle row says then when the model reported nothing of its own.
inline constexpr const char* kNotAnalysedHeading = "Gait analysis could not be done.";
inline constexpr const char* kNoAdviceText = "The alignment model gave no advice for this trial.";
// What the middle row says when the trial's steps hold more samples than a
// step can: the model's own words follow in brackets.
inline constexpr const char* kDamagedStepsText =
    "The trial's steps do not fit a trial record: it may be damaged, so no advice can be given.";

// Why a model gave no advice, in words a clinician reads, from the message
// its failing operation reported (empty: it reported none).
std::string failureText(std::string_view failure);

// The contents for an analysis; `decimalPoint` is what the diagnostic value
// shows as its decimal separator. Advice drawn from a trial recorded while
// no zero was taken (`notZeroed`) says so before its heading.
AlignmentContents contents(const Analysis::AlignmentAnalysis& analysis, std::string_view decimalPoint,
                           bool notZeroed = false);

// The rows of a parsed advice string (what both models' advice fills), and
// of an advice string not parsed yet.
std::array<Row, 3> rowsOf(const Analysis::ParsedAdvice& advice);
std::array<Row, 3> rowsOf(std::string_view advice);

} // namespace TrialAnalysis
