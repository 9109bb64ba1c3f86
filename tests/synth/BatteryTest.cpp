// The battery readings of a charge level, against the application's reading of
// them: volts from the reading, a level from the volts.
#include <gtest/gtest.h>

#include <algorithm>

#include "synth/Battery.h"

namespace {

using synth::BatteryType;

double levelOf(int reading, int model, BatteryType type)
{
    double level = 0;
    if (model == 2) {
        const double volts = (reading + 128) * 3.3 / 255;
        level = (volts - 2.1) / (type == BatteryType::alkaline ? 0.9 : 0.65);
    } else {
        level = 3.0 * reading / 170 + 3 - 3.5;
    }
    return std::max(std::min(level, 1.0), 0.0);
}

// The warning stage the application announces for a level.
int stageOf(double level) { return level > 0.4 ? 0 : level > 0.2 ? 1 : level > 0 ? 2 : 3; }

TEST(SynthBattery, ReadingsAtTheEndsOfTheScale)
{
    struct Case {
        double level;
        int model;
        BatteryType type;
        int expected;
    };
    const Case cases[] = {
        {0, 1, BatteryType::nimh, 28},  {1, 1, BatteryType::nimh, 85},      {0.5, 1, BatteryType::nimh, 57},
        {0, 2, BatteryType::nimh, 34},  {1, 2, BatteryType::nimh, 85},      {1, 2, BatteryType::alkaline, 104},
        {-1, 1, BatteryType::nimh, 28}, {7, 2, BatteryType::alkaline, 104},
    };
    for (const Case& c : cases)
        EXPECT_EQ(synth::batteryReadingFor(c.level, c.model, c.type), c.expected) << c.level << " model " << c.model;
}

// The reading comes back as the nearest level the scale has, and so in the
// warning stage asked for away from the stage limits.
TEST(SynthBattery, ReadingGivesTheLevelBack)
{
    struct Scale {
        int model;
        BatteryType type;
        double levelPerReading;
    };
    const Scale scales[] = {
        {1, BatteryType::nimh, 3.0 / 170},
        {2, BatteryType::nimh, 3.3 / 255 / 0.65},
        {2, BatteryType::alkaline, 3.3 / 255 / 0.9},
    };
    for (const Scale& s : scales) {
        for (double level : {0.0, 0.1, 0.3, 0.5, 0.75, 1.0}) {
            const int reading = synth::batteryReadingFor(level, s.model, s.type);
            EXPECT_GE(reading, 0);
            EXPECT_LE(reading, 127);
            EXPECT_NEAR(levelOf(reading, s.model, s.type), level, s.levelPerReading / 2 + 1e-9)
                << level << " model " << s.model;
            EXPECT_EQ(stageOf(levelOf(reading, s.model, s.type)), stageOf(level)) << level << " model " << s.model;
        }
    }
}

} // namespace
