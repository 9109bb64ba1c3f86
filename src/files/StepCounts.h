#pragma once
// The stance and swing counts of a record's steps as every record file holds
// them: one rule for the readers and the writers of every version.
//
// A step holds at most 300 samples: its stance, then a swing. A stance count
// outside 0 to 300 or a negative swing count cannot describe a step, and a
// file or record that holds one is damaged. A swing count that reaches past
// the step's last sample is not damage: the live record keeps the swing count
// of a step from an earlier trial until the new trial stores a swing there, so
// a trial processed while the client stands can end with a new stance and an
// old swing that together claim more than 300 samples. Only the samples the
// step holds are real, so the swing counts as far as the step reaches.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class cData;

namespace RecordCodec {

// The largest number of steps and of samples per step that a record holds.
inline constexpr int64_t kMaxSteps = 6;
inline constexpr int64_t kMaxSamples = 300;

// Whether a step count fits a record: 0 to 6 steps.
bool stepCountFits(int64_t steps);
// What is wrong with a step count, for a developer's eyes.
std::string stepCountDetail(int64_t steps);

// Whether a stance count fits a step: 0 to 300 samples.
bool stanceFits(int64_t stance);

// The swing samples a step holds after `stance` stance samples (which fit):
// `swing`, or what is left of the 300 samples when it reaches further.
// Nothing for a negative count.
std::optional<int64_t> swingInStep(int64_t stance, int64_t swing);

// What is wrong with the counts of step `step`, for a developer's eyes.
std::string countsDetail(int64_t step, int64_t stance, int64_t swing);

// The counts of a record's steps 1 to `steps`, as a writer stores them.
struct StepCounts {
    int64_t steps = 0;
    std::array<int64_t, 7> stance{}, swing{};
    int64_t longestStep = 0; // the largest stance plus swing, 0 without steps
};

// Which counts of the record a layout stores: the step arrays' own, or the
// ones by which a trial window walks its steps (dataIndex).
enum class CountSource { steps, walking };

// The counts a writer stores, each swing as far as its step reaches; nothing
// for a record with more than six steps, fewer than none, or counts that
// cannot describe a step.
std::optional<StepCounts> countsOf(const cData& rec, CountSource source);

} // namespace RecordCodec
