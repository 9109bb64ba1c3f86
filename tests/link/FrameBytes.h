#pragma once
// Frames written out byte by byte for the tests.

#include <cstdint>
#include <initializer_list>
#include <string>

inline std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

// A frame whose every count is mid-scale 2048, at 25 degrees, gyro 0, battery
// reading 100: 00 00 64 64, five groups 80 08 00 80 08 00 80 08 00, 00 00, and
// the checksum 0xC0 (0x64 + 0x64 + 5 x 3 x 0x88 = 2240 = 8 x 256 + 0xC0).
inline std::string midScaleFrame()
{
    std::string f = bytes({0x00, 0x00, 0x64, 0x64});
    for (int g = 0; g < 5; ++g)
        f += bytes({0x80, 0x08, 0x00, 0x80, 0x08, 0x00, 0x80, 0x08, 0x00});
    f += bytes({0x00, 0x00, 0xC0});
    return f;
}
