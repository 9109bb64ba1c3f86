// Typed numbers, unit conversions and the ranges of the set-up's values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "setup/SetupNumbers.h"
#include "shell/SensorAngle.h"

namespace {

using Globals::myunits;
using Setup::Field;
using Setup::TypedKind;
constexpr auto metric = myunits::metric;
constexpr auto us = myunits::us;
const auto other = static_cast<myunits>(2);

TEST(TypedNumbers, LeadingNumberInTheDesktopsDecimalMark)
{
    struct Case {
        const char* text;
        const char* mark;
        TypedKind kind;
        double value;
    };
    const Case cases[] = {
        {"12.5", ".", TypedKind::number, 12.5},
        {"+12.5\xC2\xB0", ".", TypedKind::number, 12.5}, // the degree sign after it is ignored
        {"-0.5", ".", TypedKind::number, -0.5},
        {" 154 lb", ".", TypedKind::number, 154},
        {"-.5", ".", TypedKind::number, -0.5},
        {"12,5", ",", TypedKind::number, 12.5},
        {"+12,5\xC2\xB0", ",", TypedKind::number, 12.5},
        {"-3,2", ",", TypedKind::number, -3.2},
        {"12.5", ",", TypedKind::number, 12.5},     // a point is a decimal mark in any language
        {"12,5", ".", TypedKind::number, 12},       // a comma is not one where the desktop uses points
        {"1e2", ".", TypedKind::number, 100},
        {"", ".", TypedKind::none, 0},
        {"abc", ",", TypedKind::none, 0},
        {"-", ".", TypedKind::none, 0},
        {"inf", ".", TypedKind::none, 0},
        {"nan", ".", TypedKind::none, 0},
        {"1e999", ".", TypedKind::notFinite, 0},
        {"-1e999", ",", TypedKind::notFinite, 0},
        {"1,5e999", ",", TypedKind::notFinite, 0},
    };
    for (const Case& c : cases) {
        const Setup::Typed t = Setup::readTyped(c.text, c.mark);
        EXPECT_EQ(t.kind, c.kind) << c.text << " with " << c.mark;
        EXPECT_DOUBLE_EQ(t.value, c.value) << c.text << " with " << c.mark;
    }
    // A decimal mark of more than one byte (U+066B, the Arabic decimal separator).
    EXPECT_DOUBLE_EQ(Setup::readTyped("12\xD9\xAB" "5", "\xD9\xAB").value, 12.5);
    EXPECT_EQ(Setup::typedValue("1e999", "."), 0);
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
        EXPECT_DOUBLE_EQ(Setup::typedValue(SensorAngle::text(12.5, mark), mark), 12.5) << mark;
        EXPECT_DOUBLE_EQ(Setup::typedValue(SensorAngle::text(-3.21, mark, false), mark), -3.2) << mark;
    }
}

TEST(SetupLimits, RefusalNamesTheFieldAndItsRangeInTheUnitsShown)
{
    EXPECT_EQ(Setup::refusalMessage(Field::height, 0, metric, "."),
              "Floor to Vizudad Height must be a number from 0 cm to 200 cm.");
    EXPECT_EQ(Setup::refusalMessage(Field::height, 0.1, us, "."),
              "Floor to Vizudad Height must be a number from 0 in to 78.7 in.");
    EXPECT_EQ(Setup::refusalMessage(Field::weight, 0, us, ","), "Body Weight must be a number from 0 lb to 1100 lb.");
    EXPECT_EQ(Setup::refusalMessage(Field::apOffset, -50, us, ","),
              "Anterior Posterior Vizudad Offset must be a number from -19,7 in to 19,7 in.");
    EXPECT_EQ(Setup::refusalMessage(Field::angle, -180, metric, "."),
              "Angle To Line of Progression must be a number from -180\xC2\xB0 to 180\xC2\xB0.");
    for (const Field f : {Field::weight, Field::height, Field::apOffset, Field::lrOffset, Field::angle}) {
        const Setup::Limits l = Setup::limitsOf(f);
        EXPECT_LT(l.lowest, l.highest);
        EXPECT_FALSE(Setup::fieldName(f).empty());
    }
}

} // namespace
