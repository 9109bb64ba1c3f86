#pragma once
// The medial-lateral (coronal) moment graph of a trial window: its scale,
// grid, optimum band, foot, step curves and legend, computed into a DrawList
// for a surface of a given size. The canvas on the Walking tab, the printed
// report and the records export all draw through it, each on its own surface.
//
// Time runs up the graph and the moment across it. In the stance view a
// step's first stance sample (initial contact) lies on the bottom edge and
// its last (toe off) one sample-height below the top margin; in the swing
// view its first swing sample lies on the bottom edge and its last one
// sample-height below the top margin. A moment m lies at
// x = baseline - scale * m, so positive moments lie left of the zero line.
//
// Each drawing computes its scale for its own size and draws the frame of its
// own phase, whatever the window shows: the stance drawing always has the
// stance range, the midstance line and the phase names, the swing drawing the
// swing range and neither. So the screen, a picture and a page never borrow
// one another's scale, and a graph drawn onto paper is the graph it claims to
// be. The whole drawing is clipped to its own rectangle: a curve beyond the
// range ends at the frame, on a window as on a page.
//
// The graph keeps the values of its most recent drawing (scale, band,
// extremes) as the window's graph object does; everything else is computed
// afresh from the trial record and the settings at each drawing.

#include <array>
#include <cstdint>
#include <vector>

#include "drawing/DrawList.h"
#include "graphs/MomentCurves.h"
#include "graphs/GraphSettings.h"
#include "graphs/MomentGraph.h"
#include "shell/StepStyle.h"

class cData;

namespace Graphs {

// The step curves of one phase (graphs/MomentCurves.h) for a plot whose
// bottom edge is `height` and top margin `h1`: the phase's samples of a step
// one (height - h1) / count apart upward from the bottom edge, a moment m at
// x = baseline - scale * m.
std::vector<StepCurve> lrCurves(const cData& rec, bool swing, int height, int h1, int baseline, double scale,
                                bool correctOffsets);

// The extremes of one phase's curves, the same for any surface.
Extremes lrExtremes(const cData& rec, bool swing, bool correctOffsets);

} // namespace Graphs

class cLRGraph : public Graphs::MomentGraph {
public:
    cLRGraph() : MomentGraph(1) {}

    static constexpr int kOptimumElements = 89; // vertex k: x in 2k - 1, y in 2k; element 0 unused
    static constexpr int kBandRows = 22;
    static constexpr int kTopMargin = 12;
    static constexpr int kGridInset = 20; // the grid lines leave this much at either side

    // Names of the foot pictures, top views.
    static constexpr const char* kLeftFoot = "TopLtFoot";
    static constexpr const char* kRightFoot = "TopRtFoot";

    // Set by calcScale.
    double fullrange = 0; // Nm at the left and right edges
    double scale = 0;     // pixels per Nm
    int baseline = 0;     // x of the zero line
    int w1 = 0, w2 = 0, w3 = 0; // a quarter, half and three quarters of the width
    int h1 = 0;           // top margin

    // Set by scaleOptimum: the green band, 44 vertices.
    std::array<int, kOptimumElements> MLOptimum{};

    // The extremes of the curves of the most recent drawing, Nm.
    double plotLRMin = 0, plotLRMax = 0;

    // The scale for a surface `width` pixels wide. The magnify box on gives
    // 2 Nm for the swing graph and 1.4 times the trial's largest
    // medial-lateral moment for the stance graph (at least 4); off, 30 Nm. A
    // transfemoral trial always gets 50 Nm. A largest moment that is not a
    // number counts as 0.
    void calcScale(int width, bool swing, const cData& rec, const Graphs::GraphSettings& settings);

    // The frame from the last calcScale: grid, zero line, the stance graph's
    // midstance line and phase names, quarter lines, scale labels, outline.
    // No line runs through a text of the frame (graphs/FrameLabels.h).
    void drawaxes(Drawing::DrawList& g, int width, int height, bool swing,
                  const Graphs::GraphSettings& settings) const;
    // The frame's texts from the last calcScale, placed so that each stands
    // inside the surface, on one line, clear of the others: the scale labels
    // ("0" and, in Nm or ft-lb, half the range either way) at one size, then
    // the stance graph's phase names ("Toe Off" left of the first scale
    // label, or under the last one at the right edge where that leaves it
    // more room; "Midstance" at midstanceName; "Initial Contact" at the
    // bottom), each set smaller only where its size finds no room, and left
    // out where no size does.
    struct FrameTexts {
        std::vector<Drawing::Text> names, scale;
    };
    FrameTexts frameTexts(int width, int height, bool swing, const Graphs::GraphSettings& settings) const;
    // Where the name "Midstance" stands for a midstance line at y = mid: above
    // the line, else under it, else beside the legend, whichever first keeps
    // clear of the longest legend a trial can have (every step to "Step 6").
    // So the name keeps its place on every trial of a height, whatever steps
    // the legend lists.
    static Drawing::Point midstanceName(int mid);

    // The green band for a surface `height` pixels high, from the last
    // calcScale, by the trial's amputation level and side. Answers false, and
    // leaves the band as it was, for a level it has no band for.
    bool scaleOptimum(int height, const cData& rec);
    void calcMLOptimum(int index, double value);

    // The band table, rows 0 to 21: the climbing vertex r + 1 and the
    // descending vertex 44 - r, both at r / 21 of the plot's height. The
    // transtibial rows are factors of the trial's level E, the transfemoral
    // ones Nm; both are turned to the trial's side.
    struct BandRow {
        double ttClimb, ttDescend, tfClimb, tfDescend;
    };
    static const std::array<BandRow, kBandRows>& bandTable();

protected:
    // The whole stance or swing graph (stanceMe, swingMe, paint).
    void drawView(Drawing::DrawList& g, int width, int height, bool swing, const cData& rec,
                  const Graphs::GraphSettings& settings) override;

private:
    void drawFoot(Drawing::DrawList& g, int width, int height, bool swing, const cData& rec) const;
    // The legend's rows of the record's included steps.
    static std::vector<Globals::LegendRow> legendRows(const cData& rec);
    void drawLegend(Drawing::DrawList& g, const std::vector<Globals::LegendRow>& rows) const;
    void drawCurves(Drawing::DrawList& g, int height, bool swing, const cData& rec,
                    const Graphs::GraphSettings& settings);
};
