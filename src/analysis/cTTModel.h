#pragma once
// The transtibial alignment model. It reads steps 2, 3 and 4 of a trial:
//   mCalcMedian      the features of each step's moment curves over its stance;
//   mAnalyzeMedian   three alignment results per step by fixed regressions, and
//                    their medians over the three steps;
//   mFeedbackMedian  the advice string from the medians.
// The trial window runs the three in this order on one record and stops at
// the first that fails. The values live in a Variables object that the caller
// owns; after the three steps it describes the trial that was analysed.

#include <array>
#include <cstdint>
#include <string>

class Host;
class cData;

namespace cTTModel {

inline constexpr int kFirstStep = 2;
inline constexpr int kLastStep = 4;
// Marks a rejected step in the three result arrays.
inline constexpr double kRejected = -9999;
// A median below this is the mark of rejected steps: too little weight to
// judge that plane.
inline constexpr double kRejectedBelow = -5000;
// Lightest peak axial force (kg) of a step whose results count.
inline constexpr double kMinimumPeakLoad = 8;

struct Variables {
    // Stance samples per percent of stance of the step last worked on.
    double pctFactor = 0;

    // Features, indexed by step number (elements 2 to 4 are written), in Nm
    // unless stated. ML values carry the side sign: +1 right, -1 left.
    std::array<double, 5> ML30{};         // ML at 30 % of stance
    std::array<double, 5> AP40{};         // AP at 40 % of stance
    std::array<double, 5> AP60{};         // AP at 60 % of stance
    std::array<double, 5> APSLP4060{};    // AP60 - AP40 / 0.2
    std::array<double, 5> meanML{};       // mean ML over the stance
    std::array<double, 5> minML050{};     // lowest ML of the first half, at most 0
    std::array<double, 5> maxML050{};     // highest ML of the first half, at least 0
    std::array<double, 5> MinAP{};        // lowest AP of the first half, at most 0
    std::array<int64_t, 5> MinAPCnt{};    // the sample that set MinAP; 0 when none did
    std::array<double, 5> MaxAP{};        // highest AP of the stance, at least 0
    std::array<double, 5> APZeroCross{};  // % of stance where AP first returns to 0 after MinAP; 0 when never
    std::array<double, 5> MaxAPSLP4060{}; // highest AP slope value from 40 % to 60 %, at least 0
    std::array<double, 5> APSteep{};      // MaxAPSLP4060 / APSLP4060

    // Whether a step's features come from its own stance: the step is one the
    // record holds, its stance has at least one sample, and every stance
    // sample is a finite number. A step that is not measured keeps the zeros
    // of the reset and is rejected later.
    std::array<bool, 5> measured{};

    // Results, indexed by step number minus 2, sorted ascending by
    // mAnalyzeMedian so that element 1 is the median; kRejected for a step
    // that carried too little load or was not measured, and in one array
    // alone for a result that is not a finite number.
    std::array<double, 3> lrAResults{}; // ML correction angle, degrees
    std::array<double, 3> apAResults{}; // AP angle result: only its rejection is read
    std::array<double, 3> apTResults{}; // AP translation result

    // Name of the anterior-posterior gait movie; nothing assigns it.
    std::string apvideoName;
};

// Every value back to 0 (the movie name stays).
void initVariables(Variables& v);

// Resets `v` and extracts the features of steps 2 to 4. The include flags
// play no part: the model always reads these three steps. A stance count
// outside the step arrays is reported through `host` and answers false.
bool mCalcMedian(const cData& data, Variables& v, Host& host);

// The three results of each step, then each result array and APZeroCross
// sorted ascending. Always succeeds on the values mCalcMedian left.
bool mAnalyzeMedian(const cData& data, Variables& v, Host& host);

// The advice string from the medians, the step-3 AP extremes and the middle
// zero crossing. Reads the record's sensor height only when a screw
// adjustment is advised. The ML adjustment takes the height's magnitude; the
// AP adjustment takes its sign, so there a negative height, and in either a
// height that is not a finite number, is reported through `host` and gives
// the empty string.
std::string mFeedbackMedian(const cData& data, const Variables& v, Host& host);

// How many of steps 2 to 4 were measured.
int measuredSteps(const Variables& v);

} // namespace cTTModel
