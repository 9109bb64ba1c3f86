#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "shell/RecordsCommandLine.h"

using namespace Globals;

namespace {

// The live record before a command line: level transtibial, pyramid down, an old id.
ClientFields seeded()
{
    ClientFields f;
    f.prescriptionID = 9;
    f.id = "old";
    f.amplevel = amputationlevel::transtibial;
    f.ampside = amputationside::left;
    f.bodywt = 55;
    f.Porientation = pyramidorientation::down;
    f.sensorHt = 20;
    return f;
}

struct Case {
    const char* line;
    int64_t prescription;
    const char* id;
    amputationlevel level;
    amputationside side;
    double bodywt;
    pyramidorientation orientation;
    double sensorHt;
};

} // namespace

TEST(RecordsCommandLine, WritesEachFieldIntoTheClientFields)
{
    using L = amputationlevel;
    using S = amputationside;
    using O = pyramidorientation;
    const Case cases[] = {
        {"prog 1234/AB12/TF/R/154/U/12", 1234, "AB12", L::transfemoral, S::right, 70.0, O::up, 30.48},
        {"prog 1234/AB12/tf/l/154/U/12", 1234, "AB12", L::transfemoral, S::left, 70.0, O::up, 30.48},
        {"prog 1234/AB12/TT/L/154/d/12", 1234, "AB12", L::transtibial, S::left, 70.0, O::down, 30.48},
        // One field only: empty id, right side, no weight or height; level and orientation stay.
        {"prog 77", 77, "", L::transtibial, S::right, 0.0, O::down, 0.0},
        {"55/ID", 55, "ID", L::transtibial, S::right, 0.0, O::down, 0.0},
        {"prog 12.9", 12, "", L::transtibial, S::right, 0.0, O::down, 0.0},
        {"prog x1", 0, "", L::transtibial, S::right, 0.0, O::down, 0.0},
        // The words are compared with the whole field: a leading blank matches nothing.
        {"prog 5/a/ TF/ L/10/ U/1", 5, "a", L::transtibial, S::right, 10 / 2.2, O::down, 2.54},
        // Fields after the seventh are ignored.
        {"prog 1/x/TF/L/22/U/10/extra/more", 1, "x", L::transfemoral, S::left, 10.0, O::up, 25.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ClientFields f = seeded();
        applyRecordsCommandLine(c.line, f);
        EXPECT_EQ(f.prescriptionID, c.prescription);
        EXPECT_EQ(f.id, c.id);
        EXPECT_EQ(f.amplevel, c.level);
        EXPECT_EQ(f.ampside, c.side);
        EXPECT_DOUBLE_EQ(f.bodywt, c.bodywt);
        EXPECT_EQ(f.Porientation, c.orientation);
        EXPECT_DOUBLE_EQ(f.sensorHt, c.sensorHt);
    }
}

TEST(RecordsCommandLine, NumbersTooLargeToHoldNeverBecomeUndefined)
{
    ClientFields f = seeded();
    applyRecordsCommandLine("prog 99999999999999999999/id/TT/L/1e308/U/1e308", f);
    EXPECT_EQ(f.prescriptionID, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(f.bodywt, 1e308 / 2.2);
    EXPECT_EQ(f.sensorHt, 0.0) << "an infinite height is no height";

    applyRecordsCommandLine("prog -99999999999999999999/id/TT/L/nan/U/inf", f);
    EXPECT_EQ(f.prescriptionID, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(f.bodywt, 0.0);
    EXPECT_EQ(f.sensorHt, 0.0);
}

TEST(RecordsCommandLine, TakesOverOnlyANewLineAndForgetsItAfterwards)
{
    ClientFields f = seeded();
    std::string setup;
    // An empty line equals the emptied setup text: never applied.
    EXPECT_FALSE(takeOverCommandLine("", setup, f));
    EXPECT_EQ(f, seeded());

    EXPECT_TRUE(takeOverCommandLine("kavren 12/A", setup, f));
    EXPECT_EQ(f.prescriptionID, 12);
    EXPECT_EQ(setup, "") << "emptied after the line was applied";

    // The line being taken over is compared ignoring case.
    setup = "KAVREN 13/B";
    f = seeded();
    EXPECT_FALSE(takeOverCommandLine("kavren 13/b", setup, f));
    EXPECT_EQ(f, seeded());
    EXPECT_EQ(setup, "KAVREN 13/B");
}

TEST(RecordsCommandLine, TheProgramsFolderDoesNotSplitTheFirstField)
{
    const std::string line = commandLineText("/usr/local/bin/kavren", {"1234/AB12/TF/R/154/U/12"});
    EXPECT_EQ(line, "kavren 1234/AB12/TF/R/154/U/12");
    ClientFields f;
    applyRecordsCommandLine(line, f);
    EXPECT_EQ(f.prescriptionID, 1234);
    EXPECT_EQ(commandLineText("kavren", {}), "kavren");
    EXPECT_EQ(commandLineText("./kavren", {"a", "b"}), "kavren a b");
}
