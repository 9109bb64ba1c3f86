#pragma once
// Packs frames for the record's tests, field by field. The packing itself is
// checked against hand-written bytes in the link's tests.

#include <array>
#include <cstdint>
#include <string>

#include "record/cData.h"

struct SampleCounts {
    int lr = 2048, ap = 2048, ax = 2048;
};

inline std::string packFrame(const std::array<SampleCounts, 10>& s, int status = 0x64, int temperature = 100,
                             int gyroWord = 0)
{
    std::string f(52, '\0');
    auto put = [&](std::size_t i, int v) { f[i] = static_cast<char>(v & 0xFF); };
    put(2, status);
    put(3, temperature);
    for (std::size_t g = 0; g < 5; ++g) {
        const SampleCounts& a = s[2 * g];
        const SampleCounts& b = s[2 * g + 1];
        const std::size_t o = 4 + 9 * g;
        put(o + 0, a.lr >> 4);
        put(o + 1, ((a.lr & 0xF) << 4) | (a.ap >> 8));
        put(o + 2, a.ap);
        put(o + 3, a.ax >> 4);
        put(o + 4, ((a.ax & 0xF) << 4) | (b.lr >> 8));
        put(o + 5, b.lr);
        put(o + 6, b.ap >> 4);
        put(o + 7, ((b.ap & 0xF) << 4) | (b.ax >> 8));
        put(o + 8, b.ax);
    }
    put(49, gyroWord >> 8);
    put(50, gyroWord);
    unsigned sum = 0;
    for (std::size_t i = 0; i < 51; ++i)
        sum += static_cast<unsigned char>(f[i]);
    put(51, static_cast<int>(sum));
    return f;
}

inline std::string uniformFrame(SampleCounts c, int status = 0x64, int gyroWord = 0)
{
    std::array<SampleCounts, 10> s;
    s.fill(c);
    return packFrame(s, status, 100, gyroWord);
}

// With the sensor unit's axial slope at 1 (cSensor::AXCal1) and no
// corrections, every sample of a loaded frame reads about 80 kg and every
// sample of an unloaded frame about -1 kg.
inline std::string loadedFrame() { return uniformFrame({2048, 2048, 2148}); }
inline std::string unloadedFrame() { return uniformFrame({}); }

// The record decodes a frame `count` times, as the stream delivers it.
inline void streamFrames(cData& rec, const std::string& frame, int count)
{
    for (int i = 0; i < count; ++i)
        rec.parseStream(frame, false);
}
