/*
 * Checks the step styling helpers: the colour, pen size and label for each step number, where 0 is
 * the average. It also checks legendLayout(), which turns a highest step count and an inclusion
 * mask into legend rows.
 */
#include <gtest/gtest.h>

#include "shell/StepStyle.h"

using namespace Globals;

TEST(StepStyle, ColoursPensAndNames)
{
    // Steps 7 and -1 give the same colour as step 0, so only steps 1 to 6 have colours of their
    // own.
    const std::pair<int64_t, Rgb> colours[] = {{0, 0x000000}, {1, 0x996633}, {2, 0x7F007F}, {3, 0xFF0000},
                                               {4, 0x0000FF}, {5, 0xFF8000}, {6, 0x4D4D4D}, {7, 0x000000},
                                               {-1, 0x000000}};
    for (const auto& [n, c] : colours)
        EXPECT_EQ(stepcolor(n), c) << n;

    EXPECT_EQ(phasecolor(phase::swing), 0x0000FFu);
    EXPECT_EQ(phasecolor(phase::stance), 0xFF0000u);
    EXPECT_EQ(phasecolor(phase::unclassified), 0x7F007Fu);
    EXPECT_EQ(phasecolor(static_cast<phase>(3)), 0x000000u);

    for (int64_t n : {0, 1, 6, 7}) {
        EXPECT_EQ(steppenwidth(n), n == 0 ? 8 : 4) << n;
        EXPECT_EQ(steppenheight(n), n == 0 ? 8 : 4) << n;
    }
    EXPECT_EQ(legendstr(0), "Average");
    EXPECT_EQ(legendstr(3), "Step 3");
    EXPECT_EQ(legendstr(12), "Step 12");
}

TEST(StepLegend, RowsRunFromTheLastStepToTheAverageAndKeepTheirPlaces)
{
    std::array<bool, 7> included{};
    included.fill(true);
    included[1] = included[6] = false;

    const auto rows = legendLayout(8, 16, 6, included);
    std::vector<int64_t> steps;
    for (const auto& r : rows)
        steps.push_back(r.step);
    EXPECT_EQ(steps, (std::vector<int64_t>{5, 4, 3, 2, 0}));

    // A row's place follows its step number, not its index: the average is at y 16 and each step
    // is 12 pixels lower per step, so step 5 is at 16 + 60 even though step 1 is left out. The
    // average's mark is 8 pixels and the others are 4.
    const LegendRow step5{5, 0xFF8000, "Step 5", 8, 16 + 60 + 8, 4, 4, 50, 16 + 60 + 2, 56, 16 + 60};
    EXPECT_EQ(rows.front(), step5);
    const LegendRow average{0, 0x000000, "Average", 8, 24, 8, 8, 50, 18, 56, 16};
    EXPECT_EQ(rows.back(), average);
}

TEST(StepLegend, CountsOutsideTheRecordAreBounded)
{
    std::array<bool, 7> all{};
    all.fill(true);
    const auto many = legendLayout(0, 0, 9, all);
    ASSERT_EQ(many.size(), 7u) << "a count above 6 starts at step 6";
    EXPECT_EQ(many.front().step, 6);
    // A negative count gives no rows, and 0 gives only the average, which the mask can still
    // remove.
    EXPECT_TRUE(legendLayout(0, 0, -1, all).empty());
    EXPECT_EQ(legendLayout(0, 0, 0, all).size(), 1u);
    all[0] = false;
    EXPECT_TRUE(legendLayout(0, 0, 0, all).empty());
}
