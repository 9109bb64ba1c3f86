#pragma once
// Seventeen numbers per step of a trial, indexed by step: 1 to 6 the recorded
// steps, entry 0 (the average step) always 0.

#include <array>
#include <cstddef>

struct stepStats {
    using PerStep = std::array<double, 7>;

    PerStep APInit{};      // AP moment at stance sample 2, Nm
    PerStep APMin{};       // AP trough in the first half of stance, Nm (0 if never below 0)
    PerStep APMinPCT{};    // position of the trough, fraction of stance
    PerStep InitAPXPCT{};  // first position from the trough on where AP is 0 or more
    PerStep AP45{};        // AP moment at 45 % of stance
    PerStep Min45SLP{};    // slope from the trough to the 45 % point, x 100 per sample
    PerStep MinPKSlp{};    // slope from the trough to the peak, x 100 per sample
    PerStep APMax{};       // AP peak over the whole stance (0 if never above 0)
    PerStep APMaxPCT{};    // position of the peak
    PerStep APMaxPlus5{};  // AP moment 5 % of stance after the peak
    PerStep APMaxMinus5{}; // AP moment 5 % of stance before the peak
    PerStep LAstAP{};      // AP moment at the last stance sample
    PerStep ML30{};        // ML moment at 30 % of stance, signed by the side
    PerStep ML75{};        // ML moment at 75 % of stance, signed by the side
    PerStep Cadence{};     // 1 / CycleT
    PerStep StanceT{};     // stance time, s
    PerStep CycleT{};      // stance time plus the time of the step's swing samples, s

    static constexpr std::size_t kCount = 17;
    // The names in declaration order, as the batch table heads its columns.
    static constexpr std::array<const char*, kCount> kNames{
        "APInit", "APMin", "APMinPCT", "InitAPXPCT", "AP45", "Min45SLP", "MinPKSlp", "APMax", "APMaxPCT",
        "APMaxPlus5", "APMaxMinus5", "LAstAP", "ML30", "ML75", "Cadence", "StanceT", "CycleT"};
    // The values of one statistic by its place in declaration order (0 to 16).
    const PerStep& byIndex(std::size_t i) const;
};
