// The pyramid angle indicator of a trial window: the turn of the picture by
// orientation, the fixed centre and the mark on both of the window's sizes,
// and an orientation that has no picture.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "DrawingQueries.h"
#include "graphs/AngleGraph.h"
#include "support/RecordFixture.h"

using namespace Graphs;
using namespace Drawing;
using namespace DrawingQueries;

namespace {

// A NaN stands in the test of a correction that is not a number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each test gets a fresh fixture. Members are initialised in declaration order, so f is built
// before f.record() is called to bind rec.
class AngleGraph : public ::testing::Test {
protected:
    RecordFixture f;
    cData& rec = f.record();
};

} // namespace

TEST_F(AngleGraph, ThePictureTurnsByTheCorrectionSignedByOrientation)
{
    rec.gAngleCorrection = 2.5;
    // The expected value is 2.5 × π / 180, so the correction is read in degrees and returned in
    // radians.
    EXPECT_DOUBLE_EQ(angleGraphRadians(rec), 0.04363323129985824);
    struct Case {
        Globals::pyramidorientation orientation;
        const char* picture;
        double degrees; // clockwise on the screen
    };
    // Both cases use the same 2.5 correction. Up turns the picture by +2.5 degrees and down by
    // −2.5, and each orientation has its own picture name.
    for (const Case& c : {Case{Globals::pyramidorientation::up, "DVTOPSMALL", 2.5},
                          Case{Globals::pyramidorientation::down, "DVBOTTOMSMALL", -2.5}}) {
        rec.Porientation = c.orientation;
        EXPECT_STREQ(angleGraphPicture(rec), c.picture);
        // An 82 × 82 window with a 64 × 64 picture must give exactly one picture op.
        const auto pictures = angleGraphDrawing(rec, 82, 82, 64, 64).all<Picture>();
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].name, c.picture);
        // The rotation comes from floating arithmetic, so it is compared within 1e-12.
        EXPECT_NEAR(pictures[0].rotation, c.degrees, 1e-12);
    }
    rec.gAngleCorrection = 0; // upright
    // With no correction the rotation must be exactly 0, not merely near it.
    EXPECT_EQ(angleGraphDrawing(rec, 82, 82, 64, 64).all<Picture>()[0].rotation, 0);
}

TEST_F(AngleGraph, CentredOnFortyFortyWithTheMarkAtTheTopCentre)
{
    rec.Porientation = Globals::pyramidorientation::up;
    struct Case {
        int size, markX;
    };
    // The mark's x is half the window size: 82 gives 41 and 80 gives 40. The picture stays at 8, 8
    // in both, so its centre is 8 + 64 / 2 = 40 whatever the size.
    for (const Case& c : {Case{82, 41}, Case{80, 40}}) {
        const DrawList list = angleGraphDrawing(rec, c.size, c.size, 64, 64);
        EXPECT_TRUE(clippedToSurface(list, c.size, c.size));
        EXPECT_EQ(list.all<FillRect>(), (std::vector<FillRect>{{0, 0, c.size, c.size, kWhite}}));
        EXPECT_EQ(list.all<Picture>()[0], (Picture{"DVTOPSMALL", 8, 8, 64, 64}));
        EXPECT_EQ(list.all<FrameRect>(), (std::vector<FrameRect>{{0, 0, c.size, c.size, kDarkBevel}}));
        // The mark runs from y 0 to 7, ending one pixel above the picture's top at 8.
        EXPECT_EQ(list.all<Line>(), (std::vector<Line>{nibLine(c.markX, 0, c.markX, 7, 0x0000FF)}));
    }
}

TEST_F(AngleGraph, WithoutAPictureTheFieldFrameAndMarkRemain)
{
    struct Case {
        Globals::pyramidorientation orientation;
        int pictureSize;
    };
    // Value 2 is none of the named orientations. A known orientation with a 0 × 0 picture size
    // must drop the picture as well.
    for (const Case& c : {Case{static_cast<Globals::pyramidorientation>(2), 64},
                          Case{Globals::pyramidorientation::down, 0}}) {
        rec.Porientation = c.orientation;
        const DrawList list = angleGraphDrawing(rec, 82, 82, c.pictureSize, c.pictureSize);
        EXPECT_TRUE(list.all<Picture>().empty());
        EXPECT_EQ(list.all<FillRect>().size(), 1u);
        EXPECT_EQ(list.all<FrameRect>().size(), 1u);
        EXPECT_EQ(list.all<Line>().size(), 1u);
    }
    rec.Porientation = static_cast<Globals::pyramidorientation>(2);
    // For that orientation no picture name is returned at all.
    EXPECT_EQ(angleGraphPicture(rec), nullptr);
}

TEST_F(AngleGraph, ACorrectionThatIsNotANumberLeavesThePictureUpright)
{
    rec.Porientation = Globals::pyramidorientation::up;
    rec.gAngleCorrection = kNaN;
    // A NaN correction must give a rotation of exactly 0, not a NaN.
    EXPECT_EQ(angleGraphDrawing(rec, 82, 82, 64, 64).all<Picture>()[0].rotation, 0);
}
