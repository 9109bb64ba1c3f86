#include <gtest/gtest.h>

#include "link/cSensor.h"

TEST(SensorRecord, StartsEmpty)
{
    const cSensor s;
    EXPECT_EQ(s.LRMCal1, 0);
    EXPECT_EQ(s.APMCal1, 0);
    EXPECT_EQ(s.AXCal1, 0);
    EXPECT_EQ(s.axcorrection, 0);
    EXPECT_EQ(s.sversion, 0);
    EXPECT_TRUE(s.antForward);
    EXPECT_EQ(s.DVfileptr.size(), 1u);
    EXPECT_EQ(s.DVfilesize.size(), 1u);
}

TEST(SensorMemory, CalibrationTextsLieByModel)
{
    using SensorMemory::CalLayout;
    EXPECT_EQ(SensorMemory::calLayout(2), (CalLayout{20, 30, 40, 50}));
    for (int64_t model : {0, 1, 3, 255})
        EXPECT_EQ(SensorMemory::calLayout(model), (CalLayout{20, 50, 80, 28})) << model;
}

TEST(SensorMemory, ReferenceTemperatureIsFixedPoint)
{
    EXPECT_EQ(SensorMemory::tempFromFixed88(0x19, 0x80), 25.5);
    EXPECT_EQ(SensorMemory::tempFromFixed88(0x25, 0x4C), 37.296875);
    EXPECT_EQ(SensorMemory::tempFromFixed88(0, 0), 0.0);
}
