// The value labels of a trial window in both unit systems.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "trialview/TrialLabels.h"

namespace {

using Globals::myunits;
// other is a units value that is neither metric nor us; the cases below expect labels that depend
// on the unit system to give no text for it.
constexpr auto metric = myunits::metric;
constexpr auto us = myunits::us;
const auto other = static_cast<myunits>(3);

// Moments carry a sign and one decimal with no leading zero, so 0.3 reads "+.3"; -0.04 rounds to
// "+.0", taking its sign from the rounded value; us converts to ft-lb, 12.34 Nm giving 9.1; the
// separator argument replaces the point.
TEST(TrialLabels, MomentExtremes)
{
    struct Case {
        double nm;
        myunits units;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {12.34, metric, "+12.3 Nm"}, {-5.67, metric, "-5.7 Nm"},   {12.34, us, "+9.1 ft-lb"},
        {-5.67, us, "-4.2 ft-lb"},   {0, metric, "+.0 Nm"},         {0.3, metric, "+.3 Nm"},
        {-0.04, metric, "+.0 Nm"},   {12.34, other, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrialLabels::moment(c.nm, c.units, "."), c.want) << c.nm;
    EXPECT_EQ(TrialLabels::moment(12.34, metric, ","), "+12,3 Nm");
}

// Choice 0 shows the force itself, 71.24 kg or 157 lb whole; choice 1 shows it as a share of body
// weight, 71.24 / 80 = 89%, in any units, and "--%" when the body weight is zero or negative; an
// unknown choice gives nothing.
TEST(TrialLabels, LargestAxialForce)
{
    struct Case {
        double kg, bodywt;
        int choice;
        myunits units;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {71.24, 80, 0, metric, "71.2 kg"}, {71.24, 80, 0, us, "157 lb"},  {71.24, 80, 1, metric, "89%"},
        {71.24, 80, 1, other, "89%"},      {71.24, 80, 0, other, std::nullopt},
        {71.24, 0, 1, metric, "--%"},      {71.24, -3, 1, us, "--%"},     {71.24, 80, -1, metric, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrialLabels::axial(c.kg, c.bodywt, c.choice, c.units, "."), c.want) << c.kg << " " << c.bodywt;
}

// Unlike moments, the bias keeps its leading zero, and zero reads "+0.0".
TEST(TrialLabels, BiasOfTheStandingTarget)
{
    EXPECT_EQ(TrialLabels::bias(1.23, "."), "+1.2");
    EXPECT_EQ(TrialLabels::bias(-0.87, "."), "-0.9");
    EXPECT_EQ(TrialLabels::bias(0, "."), "+0.0");
    EXPECT_EQ(TrialLabels::bias(-0.87, ","), "-0,9");
}

// Only the two known levels have words for the graph's ends; the value 2 gets none.
TEST(TrialLabels, WordsOfTheAnteriorPosteriorGraph)
{
    const auto tt = TrialLabels::apWords(Globals::amputationlevel::transtibial);
    ASSERT_TRUE(tt);
    EXPECT_EQ(tt->top, "Toe");
    EXPECT_EQ(tt->bottom, "Heel");
    const auto tf = TrialLabels::apWords(Globals::amputationlevel::transfemoral);
    ASSERT_TRUE(tf);
    EXPECT_EQ(tf->top, "Extension");
    EXPECT_EQ(tf->bottom, "Flexion");
    EXPECT_FALSE(TrialLabels::apWords(static_cast<Globals::amputationlevel>(2)));
}

} // namespace

// An angle is shown signed with one decimal and a degree sign; no trial or a NaN angle shows an
// empty string rather than no value.
TEST(TrialLabels, AngleOfTheTrialOrNothing)
{
    struct Case {
        std::optional<double> degrees;
        std::string want;
    };
    const Case cases[] = {
        {2.5, "+2.5\u00B0"}, {-3.04, "-3.0\u00B0"}, {0.0, "+0.0\u00B0"},
        // No trial, or an angle that is no number: nothing is shown.
        {std::nullopt, ""}, {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrialLabels::angle(c.degrees, "."), c.want) << c.want;
    EXPECT_EQ(TrialLabels::angle(2.5, ","), "+2,5\u00B0");
}
