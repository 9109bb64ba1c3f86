/*
 * Checks the battery arithmetic of cMaster: raw readings become volts by model, volts become a 0
 * to 1 level by battery type, and levels fall into warning stages. Ageing averages each new
 * reading into battReading and reports a stage only the first time it is reached. A reply reading
 * sets the level without warning. The sample-rate codes set sampleTime or leave it as it was.
 */
#include <gtest/gtest.h>

#include "link/cMaster.h"

using Globals::batterytype;

namespace {
// Short names for the four warning stages, so the tables below read as plain levels.
constexpr int64_t kFine = cMaster::kBatteryFine;
constexpr int64_t kLow = cMaster::kBatteryLow;
constexpr int64_t kVeryLow = cMaster::kBatteryVeryLow;
constexpr int64_t kExhausted = cMaster::kBatteryExhausted;
} // namespace

TEST(MasterBattery, ReadingsToLevelsAndStages)
{
    // One reading traced through toVolts, toLevel and stageOf on a unit of the given model.
    struct Case {
        int64_t model;
        batterytype type;
        int64_t reading;
        double volts;
        double level;
        int64_t stage;
    };
    // Model 1 gives volts = 3 x reading / 170 + 3, and the NiMH level is volts - 3.5, held within
    // 0 to 1. For example, 29 gives 3.512 V and level 0.012, which is very low, while 52 gives
    // level 0.418, which is fine. Model 2 gives volts = reading x 3.3 / 255, with level (V - 2.1)
    // / 0.65 for NiMH and / 0.9 for alkaline. So 162 gives 2.097 V and level 0, and 213 gives a
    // level above 1, held at 1. A battery type outside the enum reads as level 0.
    const Case cases[] = {
        {1, batterytype::nimh, 28, 3 * 28.0 / 170 + 3, 0, kExhausted},
        {1, batterytype::nimh, 29, 3 * 29.0 / 170 + 3, 3 * 29.0 / 170 + 3 - 3.5, kVeryLow},
        {1, batterytype::nimh, 40, 3 * 40.0 / 170 + 3, 3 * 40.0 / 170 + 3 - 3.5, kLow},
        {1, batterytype::nimh, 51, 3.9, 0.3999999999999999, kLow},
        {1, batterytype::nimh, 52, 3 * 52.0 / 170 + 3, 3 * 52.0 / 170 + 3 - 3.5, kFine},
        {1, batterytype::nimh, 85, 4.5, 1, kFine},
        {cMaster::kNotIdentified, batterytype::alkaline, 85, 4.5, 1, kFine}, // counts as the first model
        {2, batterytype::nimh, 162, 162 * 3.3 / 255, 0, kExhausted},
        {2, batterytype::nimh, 163, 163 * 3.3 / 255, (163 * 3.3 / 255 - 2.1) / 0.65, kVeryLow},
        {2, batterytype::nimh, 213, 213 * 3.3 / 255, 1, kFine},
        {2, batterytype::alkaline, 200, 200 * 3.3 / 255, (200 * 3.3 / 255 - 2.1) / 0.9, kFine},
        {2, static_cast<batterytype>(5), 230, 230 * 3.3 / 255, 0, kExhausted},
    };
    for (const auto& c : cases) {
        // A fresh unit for each case, so no ageing or warning state carries over between rows.
        cMaster m;
        m.mversion = c.model;
        const double v = m.toVolts(static_cast<double>(c.reading));
        EXPECT_DOUBLE_EQ(v, c.volts) << c.model << "/" << c.reading;
        const double level = m.toLevel(v, c.type);
        EXPECT_DOUBLE_EQ(level, c.level) << c.model << "/" << c.reading;
        EXPECT_EQ(cMaster::stageOf(level), c.stage) << c.model << "/" << c.reading;
    }
    // A default-built unit reads by the model-1 formula: 3 x 29 / 170 + 3 = 3.512.
    EXPECT_NEAR(cMaster().toVolts(29), 3.512, 0.001);
}

TEST(MasterBattery, AgeingAveragesAndAnnouncesEachStageOnce)
{
    cMaster m;
    m.mversion = 2;
    m.battReading = 200;
    // On model 2 the reading gets 128 added and is averaged with the old value. That gives 214,
    // which is 2.77 V and level 1, so no stage is announced.
    EXPECT_EQ(m.agebattery(100, batterytype::nimh), std::nullopt);
    EXPECT_EQ(m.battReading, 214) << "(100 + 128 + 200) div 2";

    // From 60 (stage 0): each reading moves the average half-way. A fall past
    // two stages announces only the one reached; a recovery and a second fall
    // to the same stage announce nothing; the stage never goes down.
    cMaster v1;
    // v1 keeps its default model, so ageing averages without the 128 offset and divides as
    // integers: (0 + 65) / 2 = 32.
    v1.battReading = 60;
    struct Step {
        int64_t reading;
        int64_t average;
        std::optional<int64_t> announced;
    };
    const Step steps[] = {
        {0, 30, kVeryLow},       // 3.53 V: very low
        {100, 65, std::nullopt}, // 4.15 V: fine again, nothing said
        {0, 32, std::nullopt},   // very low again: already said
        {0, 16, kExhausted},     // exhausted
        {127, 71, std::nullopt},
    };
    for (const auto& st : steps) {
        EXPECT_EQ(v1.agebattery(st.reading, batterytype::nimh), st.announced) << st.reading;
        EXPECT_EQ(v1.battReading, st.average) << st.reading;
    }
    // The final recovery to 71 leaves the warning at exhausted, because the warning stage only
    // rises.
    EXPECT_EQ(v1.batteryWarnState, kExhausted);
}

TEST(MasterBattery, ReplyReadingAndClearing)
{
    cMaster m;
    m.mversion = 2;
    m.setBatteryReading(0, batterytype::nimh);
    // 0 + 128 is 128, or 1.66 V, which is below 2.1 V, so the level is 0.
    EXPECT_EQ(m.battReading, 128) << "a reply without a number reads 0, plus 128 on model 2";
    EXPECT_EQ(m.getBatteryLevel(), 0);
    // 85.9 lands as 213, so the fractional part is dropped.
    m.setBatteryReading(85.9, batterytype::nimh);
    EXPECT_EQ(m.battReading, 213);
    EXPECT_EQ(m.getBatteryLevel(), 1);
    EXPECT_EQ(m.batteryWarnState, kFine) << "a reply never warns";
    m.clearBattery();
    EXPECT_EQ(m.getBatteryLevel(), 0);
    // Clearing zeroes the level but keeps the raw reading.
    EXPECT_EQ(m.battReading, 213);
}

TEST(MasterStream, SampleRateCodes)
{
    cMaster m;
    // sampleTime is 0 until a rate is set.
    EXPECT_EQ(m.sampleTime, 0);
    EXPECT_TRUE(m.setSampleRate(Globals::rate::r100Hz));
    EXPECT_EQ(m.sampleTime, 0.01);
    EXPECT_FALSE(m.setSampleRate(static_cast<Globals::rate>(9)));
    EXPECT_EQ(m.sampleTime, 0.01) << "an unknown code leaves the sample time";
}
