#pragma once
// One alignment analysis of a trial record: the model chosen by the record's
// amputation level, its three operations run in order, and the advice string
// with its parsed rows. This is what the trial window and the inspection tool
// call.
//
//   const AlignmentAnalysis a = analyzeAlignment(record, host);
//   a.model           which model ran (none for an unknown level)
//   a.advice          the advice string; empty when no model ran or one failed
//   a.rows            its flags and texts (ML top, AP middle, foot/knee bottom)
//   a.zeroCrossing    transtibial only: the middle zero crossing, for the
//                     window's hidden debug label ("0.0")

#include <optional>
#include <string>

#include "analysis/AdviceString.h"
#include "analysis/cTFModel.h"
#include "analysis/cTTModel.h"

class Host;
class cData;

namespace Analysis {

enum class Model { none, transtibial, transfemoral };

struct AlignmentAnalysis {
    Model model = Model::none;
    // Whether the model ran all three operations to the end and gave advice.
    // When an operation fails it has said why through the host, and the
    // advice is empty: the window says the analysis could not be done and
    // why, never advice made of partial values.
    bool completed = false;
    std::string advice;
    ParsedAdvice rows;
    std::optional<double> zeroCrossing;
    // Why a model that ran gave no advice: the message its failing operation
    // reported (empty when it completed or no model ran).
    std::string failure;

    // The values of the model that ran, as its operations left them; the
    // other model's stay as constructed.
    cTTModel::Variables transtibial;
    cTFModel::Variables transfemoral;
};

// Runs the model of the record's amputation level: transtibial for 0,
// transfemoral for 1, none for any other value. Failures are reported
// through `host` at level 2.
AlignmentAnalysis analyzeAlignment(const cData& data, Host& host);

// The advice string of a record, reporting through the record's own host.
std::string analyzeTrial(cData& data);

// The gait movies an analysis names for the gait video window: the
// anterior-posterior one (the transtibial model's) on top, the
// medial-lateral one (the transfemoral model's) below. An empty name names
// no movie.
struct GaitMovies {
    std::string anteriorPosterior;
    std::string medialLateral;
    // Whether the window has a movie to show: at least one is named. While
    // none is, the alignment window's Gait Video... button is unavailable,
    // and `unavailable()` says why.
    bool any() const { return !anteriorPosterior.empty() || !medialLateral.empty(); }
};
GaitMovies gaitMovies(const AlignmentAnalysis& analysis);
// Why the gait video window cannot be opened for `movies`; empty when it can.
std::string gaitVideoUnavailable(const GaitMovies& movies);

// The name of a model for a person reading a listing: "transtibial",
// "transfemoral" or "none".
std::string modelName(Model model);

} // namespace Analysis
