// What must stay readable in the anterior-posterior graph whatever the trial
// draws: the phase labels over curves that climb into them (a transfemoral
// trial's curve runs past its fixed range), and the "Stance Flexion" caption
// clear of the bands, the zero line, the feet and the curves, at the trial
// window's size and at the sizes of the report and the export pictures; and
// the step legend clear of the scale labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DrawingQueries.h"
#include "drawing/SansMeasure.h"
#include "drawing/TextLines.h"
#include "graphs/cAPGraph.h"
#include "shell/StepStyle.h"
#include "support/RecordFixture.h"
#include "trialview/SyntheticTrial.h"

using namespace Graphs;
using namespace Drawing;

namespace {

struct Box {
    double left, top, right, bottom;
    bool holds(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool meets(const Box& o) const { return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom; }
};

// Where a text of `size` pixels stands, generously: its ascent above the
// baseline, its descent below, about 0.62 of its size a character.
Box boxOf(const Text& t)
{
    const double width = 0.62 * t.size * static_cast<double>(t.text.size());
    return {static_cast<double>(t.x), t.y - 0.95 * t.size, t.x + width, t.y + 0.3 * t.size};
}

// Whether the nib of `l` passes over any point of `b`.
bool crosses(const Line& l, const Box& b)
{
    const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
    const int steps = std::max(1, static_cast<int>(std::max(std::abs(dx), std::abs(dy)) * 2));
    for (int i = 0; i <= steps; ++i) {
        const double x = l.x1 + dx * i / steps, y = l.y1 + dy * i / steps;
        if (b.meets({x, y, x + l.penWidth, y + l.penHeight}))
            return true;
    }
    return false;
}

// Even-odd rule.
bool inside(const std::vector<Point>& poly, double x, double y)
{
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}

bool covers(const Polygon& p, const Box& b)
{
    for (double y = b.top; y <= b.bottom; y += 1)
        for (double x = b.left; x <= b.right; x += 1)
            if (inside(p.points, x, y))
                return true;
    return false;
}

bool isCurve(const Line& l) { return l.penWidth >= 4 && l.x2 != l.x1 + 6; } // not a legend stroke

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{619, 234}, {600, 400}, {1000, 400}, {929, 351}};

class APReadability : public ::testing::TestWithParam<Globals::amputationlevel> {
protected:
    APReadability() { fillSyntheticWalk(rec, 6, GetParam()); }
    RecordFixture f;
    cData& rec = f.record();
    cAPGraph g;
    GraphSettings settings;
};

TEST_P(APReadability, PhaseLabelsStandOnWhiteOverTheCurves)
{
    bool crossed = false;
    for (const Size s : kSizes) {
        for (const bool swing : {false, true}) {
            DrawList list;
            if (swing)
                g.swingMe(list, s.w, s.h, rec, settings);
            else
                g.stanceMe(list, s.w, s.h, rec, settings);
            const std::vector<std::string> names = swing ? std::vector<std::string>{"Toe Off", "Midswing", "Initial Contact"}
                                                         : std::vector<std::string>{"Initial Contact", "Midstance", "Toe Off"};
            std::size_t lastCurve = 0;
            for (std::size_t i = 0; i < list.ops().size(); ++i)
                if (const auto* l = std::get_if<Line>(&list.ops()[i]); l && isCurve(*l))
                    lastCurve = i;
            for (const std::string& name : names) {
                SCOPED_TRACE(name + " at " + std::to_string(s.w) + " x " + std::to_string(s.h));
                // The label is drawn once, after every curve, on white.
                std::vector<std::size_t> at;
                for (std::size_t i = 0; i < list.ops().size(); ++i)
                    if (const auto* t = std::get_if<Text>(&list.ops()[i]); t && t->text == name)
                        at.push_back(i);
                ASSERT_EQ(at.size(), 1u);
                EXPECT_GT(at[0], lastCurve);
                const Text& t = std::get<Text>(list.ops()[at[0]]);
                EXPECT_EQ(t.plate, std::optional<Rgb>(kWhite));
                EXPECT_EQ(t.y, 12);
                for (const Line& l : list.all<Line>())
                    crossed = crossed || (isCurve(l) && crosses(l, boxOf(t)));
            }
        }
    }
    // The trial does climb into the labels somewhere: the test has something to show.
    if (GetParam() == Globals::amputationlevel::transfemoral) {
        EXPECT_TRUE(crossed);
    }
}

TEST_P(APReadability, TheStanceFlexionCaptionStandsClear)
{
    for (const Size s : kSizes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        DrawList list;
        g.stanceMe(list, s.w, s.h, rec, settings);
        const std::vector<Text> texts = list.all<Text>();
        const auto caption = std::find_if(texts.begin(), texts.end(), [](const Text& t) { return t.text == "Stance Flexion"; });
        ASSERT_NE(caption, texts.end());
        EXPECT_EQ(caption->size, 10);
        EXPECT_EQ(caption->colour, kDarkBevel);
        const Box box = boxOf(*caption);
        // Under the zero line, within the graph.
        EXPECT_GT(box.top, g.baseline + 5);
        EXPECT_LT(box.bottom, s.h);
        EXPECT_GE(box.left, g.w1);
        for (const Polygon& band : list.all<Polygon>())
            EXPECT_FALSE(covers(band, box)) << "a band lies under the caption";
        for (const Picture& foot : list.all<Picture>())
            EXPECT_FALSE(box.meets({double(foot.x), double(foot.y), double(foot.x + foot.width), double(foot.y + foot.height)}))
                << foot.name;
        for (const Line& l : list.all<Line>()) {
            if (isCurve(l)) {
                EXPECT_FALSE(crosses(l, box)) << "a curve from " << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2;
            }
        }
        for (const Text& t : texts) {
            if (t.text != "Stance Flexion") {
                EXPECT_FALSE(box.meets(boxOf(t))) << t.text;
            }
        }
    }
}

// On a graph as narrow as the printed report's on narrow paper the caption
// right of the foot is set smaller rather than run off the graph's right
// edge, where the printed page would cut it ("Stance F").
TEST_P(APReadability, TheStanceFlexionCaptionIsSetSmallerRatherThanCutOnANarrowGraph)
{
    const Size sizes[] = {{199, 423}, {240, 350}, {300, 541}};
    for (const Size s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        DrawList list;
        g.stanceMe(list, s.w, s.h, rec, settings);
        const auto captions = DrawingQueries::textsSaying(list, "Stance Flexion");
        ASSERT_EQ(captions.size(), 1u);
        EXPECT_LE(captions[0].size, 10);
        EXPECT_LE(textExtent(captions[0], sansMeasure()).right, s.w);
    }
}

// The step legend beside the moment grid's labels: no step's name is written
// over a label (nor under the export's title), whatever steps the legend lists, the range (three-figure
// labels on a heavy trial magnified, four on a damaged one), the units and
// the graph's size (the window's, the report's and the export's among them),
// in stance and in swing.
TEST_P(APReadability, TheLegendIsNeverWrittenOverTheScaleLabels)
{
    const Size sizes[] = {{619, 234}, {600, 400}, {1000, 400}, {929, 351}, {735, 498}, {843, 562}, {400, 160}, {300, 120}};
    const auto isNumber = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("+-0123456789") == std::string::npos;
    };
    bool threeFigures = false;
    for (const double largest : {40.0, 150.0, 1500.0}) {
        rec.MAXAPmax = largest;
        settings.magnify = largest > 40;
        for (const auto units : {Globals::myunits::metric, Globals::myunits::us}) {
            settings.units = units;
            for (int64_t steps = 1; steps <= 6; ++steps) {
                rec.StanceComplete = steps;
                rec.includestep.fill(true);
                for (const Size s : sizes) {
                    for (const bool swing : {false, true}) {
                        SCOPED_TRACE(std::to_string(largest) + " Nm, " + std::to_string(steps) + " steps, " +
                                     std::to_string(s.w) + " x " + std::to_string(s.h) + (swing ? ", swing" : ", stance"));
                        DrawList list;
                        if (swing)
                            g.swingMe(list, s.w, s.h, rec, settings);
                        else
                            g.stanceMe(list, s.w, s.h, rec, settings);
                        std::vector<Text> legend, labels;
                        for (const Text& t : list.all<Text>()) {
                            if (t.size == Globals::kLegendTextSize && (t.text == "Average" || t.text.starts_with("Step ")))
                                legend.push_back(t);
                            else if (isNumber(t.text))
                                labels.push_back(t);
                        }
                        ASSERT_EQ(legend.size(), static_cast<std::size_t>(steps + 1));
                        ASSERT_EQ(labels.size(), 6u); // five tick labels and the zero line's "0"
                        for (const Text& name : legend)
                            for (const Text& label : labels) {
                                EXPECT_FALSE(boxOf(name).meets(boxOf(label))) << name.text << " over " << label.text;
                                threeFigures = threeFigures || (label.text.size() >= 3 && label.x == 5);
                            }
                        // Nor does the legend reach the title the records export writes over
                        // its pictures at (75, 28).
                        if (s.w == 1000 && s.h == 400) {
                            const Box title = boxOf(Text{75, 28, 0, 10, kBlack, "Sagittal Moment (ft.lb.)"});
                            for (const Text& name : legend)
                                EXPECT_FALSE(boxOf(name).meets(title)) << name.text;
                            for (const Line& l : list.all<Line>()) {
                                if (l.x2 == l.x1 + 6) { // a legend's stroke
                                    EXPECT_FALSE(crosses(l, title)) << "the stroke at " << l.x1 << ", " << l.y1;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    if (GetParam() == Globals::amputationlevel::transtibial) {
        EXPECT_TRUE(threeFigures); // the labels the legend used to cover were there
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, APReadability,
                         ::testing::Values(Globals::amputationlevel::transtibial, Globals::amputationlevel::transfemoral),
                         [](const auto& info) {
                             return info.param == Globals::amputationlevel::transtibial ? std::string("Transtibial")
                                                                                       : std::string("Transfemoral");
                         });

} // namespace
