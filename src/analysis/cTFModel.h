#pragma once
// The transfemoral alignment model. It reads the included steps of a trial:
//   mCalcMedianTF      six features of each analysed step;
//   mAnalyzeMedianTF   the mean of each feature over the analysed steps;
//   mFeedbackMedianTF  the advice string from the means.
// The trial window runs the three in this order on one record and stops at
// the first that fails. The values live in a Variables object that the caller
// owns; after the three steps it describes the trial that was analysed.

#include <array>
#include <cstdint>
#include <string>

class Host;
class cData;

namespace cTFModel {

inline constexpr int kLastStep = 6;
// Where the searched extremes start: a maximum no sample raises stays at -100,
// a minimum no sample lowers stays at +100.
inline constexpr double kMaximumStart = -100;
inline constexpr double kMinimumStart = 100;

struct Variables {
    // Element k (1 to analyzedStepcount) holds the k-th analysed step, in
    // step order; element 0 the mean over them once mAnalyzeMedianTF has run.
    // Newton-metres, as recorded, with no correction for the side.
    std::array<double, 7> AP10{};      // AP at 10 % of stance
    std::array<double, 7> MaxAP{};     // highest AP, samples 2 to the end of stance
    std::array<double, 7> maxML{};     // highest ML, samples 2 to the end of stance
    std::array<double, 7> MINML{};     // lowest ML, samples 2 to the end of stance
    std::array<double, 7> MinAP050{};  // lowest AP, sample 2 to 50 %
    std::array<double, 7> minAP7090{}; // lowest AP, 70 % to 90 %

    int64_t analyzedStepcount = 0;
    // Stance samples per percent of stance of the step last analysed.
    double pctFactor = 0;
    // Name of the medial-lateral gait movie; nothing assigns it.
    std::string mlvideoname;
};

// The start values: element 0 and AP10 at 0, maxima at -100, minima at +100,
// no step analysed (the movie name stays).
void initTFVariables(Variables& v);

// Resets `v` and takes the features of every included step among 1 to 6.
// A step is analysed only when the record holds it (at most its
// StanceComplete), every search of its features sees at least one sample (a
// stance of 4 samples or more), and every stance sample is a finite number;
// any other included step is left out of the means. A stance count outside
// the step arrays is reported through `host` and answers false.
bool mCalcMedianTF(const cData& data, Variables& v, Host& host);

// Element 0 of each feature becomes the mean of elements 1 to
// analyzedStepcount (0 when no step was analysed). Running it again gives the
// same means.
bool mAnalyzeMedianTF(const cData& data, Variables& v, Host& host);

// The advice string from the means and the record's amputation side.
std::string mFeedbackMedianTF(const cData& data, const Variables& v, Host& host);

} // namespace cTFModel
