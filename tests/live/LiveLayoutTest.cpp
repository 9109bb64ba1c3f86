// The live window's control table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "live/LiveLayout.h"
#include "live/LiveWindowRules.h"

TEST(LiveLayout, TheControlTableIsSound)
{
    const std::vector<std::string> problems = ControlTable::problems(Live::controls());
    // The streamed message, and with it front(), is evaluated only when the expectation fails,
    // that is when the list is not empty.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(LiveLayout, EveryControlLiesInTheContentAreaAtTheDesignSize)
{
    for (const ControlTable::Row& r : Live::controls()) {
        // Page rows are skipped; every other control must lie within the design width and height,
        // and its name is reported if not.
        if (r.kind == ControlTable::Kind::page)
            continue;
        const ControlTable::Bounds& b = r.bounds;
        EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.left + b.width <= Live::kDesignWidth &&
                    b.top + b.height <= Live::kDesignHeight)
            << r.name;
    }
}
