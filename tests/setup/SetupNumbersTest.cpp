// Typed numbers, unit conversions and the ranges of the set-up's values.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "setup/SetupNumbers.h"
#include "shell/SensorAngle.h"

namespace {

using Globals::myunits;
using Setup::Field;
constexpr auto metric = myunits::metric;
constexpr auto us = myunits::us;
const auto other = static_cast<myunits>(2);

TEST(TypedNumbers, AnAngleIsTheWholeTextWithItsDegreeSignAtMost)
{
    struct Case {
        const char* text;
        const char* mark;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12.5", ".", 12.5},
        {"+12.5\xC2\xB0", ".", 12.5}, // as the field shows it
        {"-0.5 \xC2\xB0", ".", -0.5},
        {" -.5", ".", -0.5},
        {"12,5", ",", 12.5},
        {"+12,5\xC2\xB0", ",", 12.5},
        {"-3,2", ",", -3.2},
        {"12.5", ",", 12.5}, // a point is a decimal mark in any language
        // Nothing is taken from the start of a text and the rest dropped.
        {"12,5", ".", std::nullopt}, // a comma is none where the desktop uses points
        {"+12,5\xC2\xB0", ".", std::nullopt},
        {"12abc", ".", std::nullopt},
        {"0x10", ".", std::nullopt},
        {"12 cm", ".", std::nullopt},
        {"\xC2\xB0" "12", ".", std::nullopt},
        {"1e2", ".", std::nullopt},
        {"", ".", std::nullopt},
        {"abc", ",", std::nullopt},
        {"-", ".", std::nullopt},
        {"\xC2\xB0", ".", std::nullopt},
        {"inf", ".", std::nullopt},
        {"nan", ".", std::nullopt},
        {"1e999", ".", std::nullopt},
        {"1,5e999", ",", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Setup::typedAngle(c.text, c.mark), c.value) << c.text << " with " << c.mark;
    // A decimal mark of more than one byte (U+066B, the Arabic decimal separator).
    EXPECT_EQ(Setup::typedAngle("12\xD9\xAB" "5", "\xD9\xAB"), 12.5);
}

TEST(SetupUnits, ConvertBothWaysByExactFactors)
{
    // Imperial: 154 lb is 70 kg and 70 kg shows as 154 lb; 12 in is 30.48 cm.
    EXPECT_NEAR(*Setup::weightStored(154, us), 70, 1e-9);
    EXPECT_NEAR(*Setup::weightShown(70, us), 154, 1e-9);
    EXPECT_NEAR(*Setup::lengthStored(12, us), 30.48, 1e-9);
    EXPECT_NEAR(*Setup::lengthShown(30.48, us), 12, 1e-9);
    EXPECT_NEAR(*Setup::lengthStored(-0.5, us), -1.27, 1e-9);
    EXPECT_NEAR(*Setup::lengthStored(1, us), 2.54, 1e-9);
    // Metric shows what is stored.
    EXPECT_EQ(*Setup::weightShown(70.4, metric), 70.4);
    EXPECT_EQ(*Setup::lengthStored(30, metric), 30);
    // Any other preference converts nothing.
    EXPECT_FALSE(Setup::weightShown(70, other));
    EXPECT_FALSE(Setup::weightStored(70, other));
    EXPECT_FALSE(Setup::lengthShown(30, other));
    EXPECT_FALSE(Setup::lengthStored(30, other));
    EXPECT_FALSE(Setup::weightUnit(other));
    EXPECT_FALSE(Setup::lengthUnit(other));

    EXPECT_EQ(Setup::weightUnit(us), "lb");
    EXPECT_EQ(Setup::weightUnit(metric), "kg");
    EXPECT_EQ(Setup::lengthUnit(us), "in");
    EXPECT_EQ(Setup::lengthUnit(metric), "cm");
}

TEST(SetupAngles, AnAngleShownReadsBackAsTheNumberShown)
{
    for (const char* mark : {".", ","}) {
        EXPECT_EQ(Setup::typedAngle(SensorAngle::text(12.5, mark), mark), 12.5) << mark;
        EXPECT_EQ(Setup::typedAngle(SensorAngle::text(-3.21, mark, false), mark), -3.2) << mark;
    }
}

TEST(SetupLimits, RefusalNamesTheFieldAndARangeItTakesInTheUnitsShown)
{
    struct Case {
        Field field;
        Setup::Limits limits;
        myunits units;
        const char* mark;
        const char* message;
    };
    const Case cases[] = {
        {Field::height, {0, 200}, metric, ".", "Floor to Vizudad Height must be a number from 0 cm to 200 cm."},
        // 200 cm is 78.74 in: 78.7 in is taken.
        {Field::height, {0, 200}, us, ".", "Floor to Vizudad Height must be a number from 0 in to 78.7 in."},
        // 0.1 cm is 0.04 in, which would read as 0 in, and 0 is not taken: 0.1 in is.
        {Field::height, {0.1, 200}, us, ".", "Floor to Vizudad Height must be a number from 0.1 in to 78.7 in."},
        {Field::height, {0.1, 200}, metric, ",", "Floor to Vizudad Height must be a number from 0,1 cm to 200 cm."},
        {Field::weight, {0, 500}, us, ",", "Body Weight must be a number from 0 lb to 1100 lb."},
        {Field::weight, {0, 999 / 2.2}, us, ".", "Body Weight must be a number from 0 lb to 999 lb."},
        // 50 cm is 19.685 in: "19.7 in" would be 50.04 cm, beyond the range.
        {Field::apOffset, {-50, 50}, us, ",",
         "Anterior Posterior Vizudad Offset must be a number from -19,6 in to 19,6 in."},
        {Field::lrOffset, {-50, 50}, us, ".", "Medial Lateral Vizudad Offset must be a number from -19.6 in to 19.6 in."},
        {Field::lrOffset, {-50, 50}, metric, ".", "Medial Lateral Vizudad Offset must be a number from -50 cm to 50 cm."},
        {Field::angle, {-180, 180}, metric, ".",
         "Angle To Line of Progression must be a number from -180\xC2\xB0 to 180\xC2\xB0."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Setup::refusalMessage(c.field, c.limits, c.units, c.mark), c.message);
    for (const Field f : {Field::weight, Field::height, Field::apOffset, Field::lrOffset, Field::angle}) {
        const Setup::Limits l = Setup::limitsOf(f);
        EXPECT_LT(l.lowest, l.highest);
        EXPECT_FALSE(Setup::fieldName(f).empty());
    }
}

TEST(SetupLimits, ATypedNumberIsStoredOnlyWithinTheRange)
{
    const Setup::Limits offset{-50, 50};
    EXPECT_EQ(Setup::storedWithin(Field::apOffset, -19.6, offset, us), -19.6 * 2.54);
    EXPECT_EQ(Setup::storedWithin(Field::apOffset, -19.7, offset, us), std::nullopt);
    EXPECT_EQ(Setup::storedWithin(Field::apOffset, -50, offset, metric), -50);
    EXPECT_EQ(Setup::storedWithin(Field::weight, 154, {0, 500}, us), 154 / 2.2);
    EXPECT_EQ(Setup::storedWithin(Field::angle, 180, {-180, 180}, us), 180);
    EXPECT_EQ(Setup::storedWithin(Field::angle, 180.01, {-180, 180}, us), std::nullopt);
    EXPECT_EQ(Setup::storedWithin(Field::height, 1e308, {0, 200}, us), std::nullopt);
    // Units that convert nothing take the number as stored.
    EXPECT_EQ(Setup::storedWithin(Field::height, 12, {0, 200}, other), 12);
}

} // namespace
