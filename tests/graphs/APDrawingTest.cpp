// Whole drawings of the anterior-posterior graph: what a trial with no steps,
// with steps none of which is included, and with included steps shows, and
// that each drawing takes its scale and frame from its own surface and phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphs/cAPGraph.h"
#include "support/RecordFixture.h"

using namespace Graphs;
using namespace Drawing;

namespace {

std::vector<std::string> texts(const DrawList& list)
{
    std::vector<std::string> out;
    for (const Text& t : list.all<Text>())
        out.push_back(t.text);
    return out;
}

bool hasText(const DrawList& list, const std::string& text)
{
    const auto t = texts(list);
    return std::find(t.begin(), t.end(), text) != t.end();
}

class APDrawing : public ::testing::Test {
protected:
    void twoSteps()
    {
        rec.StanceComplete = 2;
        for (std::size_t s = 0; s <= 2; ++s) {
            rec.dataIndex[s] = {4, 3};
            for (std::size_t k = 1; k <= 7; ++k)
                rec.APstepdata[s][k] = static_cast<double>(s + k);
        }
        rec.includestep = {true, true, true, false, false, false, false};
    }
    RecordFixture f;
    cData& rec = f.record();
    cAPGraph g;
    GraphSettings settings;
};

TEST_F(APDrawing, NoCompleteStepSaysItIsLookingForSteps)
{
    for (bool swing : {false, true}) {
        DrawList list;
        g.plotAPMax = 5;
        g.plotAPMin = -5;
        if (swing)
            g.swingMe(list, 600, 400, rec, settings);
        else
            g.stanceMe(list, 600, 400, rec, settings);
        EXPECT_EQ(std::get<FillRect>(list.ops().front()), (FillRect{0, 0, 600, 400, kWhite}));
        const Text last = list.all<Text>().back();
        EXPECT_EQ(last, (Text{25, 200, 0, 12, Rgb{0xFF0000}, "Looking For Steps..."}));
        EXPECT_TRUE(list.all<FrameRect>().empty());
        EXPECT_FALSE(hasText(list, "Stance Flexion"));
        EXPECT_EQ(g.plotAPMax, 0);
        EXPECT_EQ(g.plotAPMin, 0);
    }
}

TEST_F(APDrawing, StepsNoneIncludedShowCaptionAndOutlineButNoCurves)
{
    twoSteps();
    rec.includestep = {};
    DrawList list;
    g.stanceMe(list, 600, 400, rec, settings);
    EXPECT_TRUE(hasText(list, "Stance Flexion"));
    EXPECT_FALSE(hasText(list, "Step 1"));
    ASSERT_EQ(list.all<FrameRect>().size(), 1u);
    EXPECT_EQ(list.all<FrameRect>()[0], (FrameRect{0, 0, 600, 400, kDarkBevel, 1, 1}));
    for (const Line& l : list.all<Line>())
        EXPECT_EQ(l.penWidth, 1) << "only frame lines";
    EXPECT_EQ(g.plotAPMax, 0);
}

TEST_F(APDrawing, LegendCurvesCaptionAndOutlineInOrder)
{
    twoSteps();
    DrawList list;
    g.stanceMe(list, 600, 400, rec, settings);
    const std::vector<std::string> t = texts(list);
    // Tick labels, the legend from the highest step down, the phase labels
    // over the curves, then the caption.
    const std::vector<std::string> tail(t.end() - 7, t.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Step 2", "Step 1", "Average", "Initial Contact", "Midstance", "Toe Off",
                                              "Stance Flexion"}));
    // Right of the heel-strike foot (122 wide at 400 high), above the lowest grid line.
    const Text caption = list.all<Text>().back();
    EXPECT_EQ(caption.x, 18 + 122 + 6);
    EXPECT_EQ(caption.y, g.h5 - 4);
    EXPECT_EQ(caption.colour, kDarkBevel);
    EXPECT_EQ(caption.size, 10);
    // The average is drawn last of the curves, black and eight pixels wide.
    std::vector<Line> thick;
    for (const Line& l : list.all<Line>())
        if (l.penWidth > 1 && l.x2 != l.x1 + 6) // leave out the legend's short strokes
            thick.push_back(l);
    ASSERT_FALSE(thick.empty());
    EXPECT_EQ(thick.back().colour, kBlack);
    EXPECT_EQ(thick.back().penWidth, 8);
    EXPECT_TRUE(std::holds_alternative<FrameRect>(list.ops().back()));
    // Stance samples 1 to 4 of step 2 are 3 to 6: the largest is 6.
    EXPECT_EQ(g.plotAPMax, 6);
    EXPECT_EQ(g.plotAPMin, 0);
}

TEST_F(APDrawing, SwingDrawingHasNoCaption)
{
    twoSteps();
    DrawList list;
    g.swingMe(list, 600, 400, rec, settings);
    EXPECT_FALSE(hasText(list, "Stance Flexion"));
    EXPECT_TRUE(hasText(list, "Midswing"));
    EXPECT_EQ(g.plotAPMax, 9); // swing samples 5 to 7 of step 2
}

TEST_F(APDrawing, SwingDrawingScalesItselfForItsSurface)
{
    // The screen's canvas first (619 x 234, swing range 5), then a picture of 1000 x 400.
    DrawList screen, picture;
    g.displayphase = 1;
    g.paint(screen, 619, 234, rec, settings);
    EXPECT_EQ(g.baseline, 152);
    g.swingMe(picture, 1000, 400, rec, settings);
    EXPECT_EQ(g.baseline, 260);
    const std::vector<Line> lines = picture.all<Line>();
    EXPECT_NE(std::find(lines.begin(), lines.end(), Line{18, 260, 1000, 260, kBlack, 1, 5}), lines.end());
}

TEST_F(APDrawing, StanceDrawingShowsTheStanceFrameWhateverTheWindowShows)
{
    rec.MAXAPmax = 50;
    g.displayphase = 1; // the window shows the swing graph
    DrawList list;
    g.stanceMe(list, 600, 400, rec, settings);
    EXPECT_DOUBLE_EQ(g.range, 60); // the stance range of this trial, not the swing graph's 5
    EXPECT_EQ(g.displayphase, 1);
    const std::vector<Picture> feet = list.all<Picture>();
    ASSERT_EQ(feet.size(), 3u);
    EXPECT_EQ(feet.front().name, cAPGraph::kHeelStrike);
    EXPECT_TRUE(hasText(list, "Midstance"));
    EXPECT_FALSE(hasText(list, "Midswing"));
}

TEST_F(APDrawing, PaintDrawsThePhaseTheWindowChose)
{
    twoSteps();
    for (int phase : {0, 1, 7}) {
        DrawList list;
        g.displayphase = phase;
        g.paint(list, 619, 234, rec, settings);
        EXPECT_EQ(hasText(list, "Midstance"), phase == 0) << phase;
        EXPECT_EQ(hasText(list, "Midswing"), phase != 0) << phase;
    }
}

} // namespace
