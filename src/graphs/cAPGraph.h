#pragma once
// The anterior-posterior (sagittal) moment graph of a trial window: its scale,
// frame, optimum bands, step curves and legend, computed into a DrawList for a
// surface of a given size. The canvas on the Walking tab, the printed report
// and the records export all draw through it, each on its own surface.
//
// The graph keeps the values of its most recent drawing (scale, band vertices,
// extremes) as the window's graph object does; everything else is computed
// afresh from the trial record and the settings at each drawing.
//
// Each drawing computes its scale for its own surface and draws the frame of
// its own phase: the stance drawing always shows the stance frame and range,
// the swing drawing the swing ones, whatever the window shows, so a graph
// drawn onto a picture or a page is the graph it claims to be.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "drawing/DrawList.h"
#include "graphs/APCurves.h"
#include "graphs/GraphSettings.h"
#include "graphs/MomentGraph.h"

class cData;

class cAPGraph : public Graphs::MomentGraph {
public:
    cAPGraph() : MomentGraph(0) {}

    static constexpr int kLeftMargin = 18;

    // Names of the foot pictures the frame shows.
    static constexpr const char* kHeelStrike = "RightLateralheelstrike";
    static constexpr const char* kFootFlat = "RightfootLateralandflat";
    static constexpr const char* kToeOff = "RightfootLateralandtoeoff";

    // Set by calcScale.
    double range = 0; // Nm between the zero line and the top edge
    double scale = 0; // pixels per Nm
    int baseline = 0; // y of the zero line
    int w1 = 0;       // left margin
    int h1 = 0, h2 = 0, h3 = 0, H4 = 0, h5 = 0; // grid lines at +75, +50, +25, -25, -50 % of range

    // Set by scaleOptimum: the band tables, vertex n at x in element 2n - 1
    // and y in 2n (element 0 unused).
    static constexpr int kOptimumElements = 91;
    static constexpr int kSPFElements = 41;
    std::array<int, kOptimumElements> APOptimum{}; // green band
    std::array<int, kSPFElements> APSPF{};         // yellow band (transfemoral)
    int optimumVertices = 0;                        // 44 transtibial, 45 transfemoral

    // The extremes of the curves of the most recent drawing, Nm.
    double plotAPMax = 0, plotAPMin = 0;

    // The scale for a surface `height` pixels high. `swing` chooses the range
    // of the swing graph; a transfemoral trial always gets 60 Nm. A largest
    // moment that is not a number counts as 0.
    void calcScale(int height, bool swing, const cData& rec, const Graphs::GraphSettings& settings);

    // The frame from the last calcScale: margin, time grid, foot pictures,
    // zero line, moment grid, phase marker and labels, tick labels. The
    // whole drawings leave the phase labels out here and draw them over
    // their curves (drawPhaseLabels).
    void drawaxes(Drawing::DrawList& g, int width, int height, bool swing,
                  const Graphs::GraphSettings& settings, bool phaseLabels = true) const;
    // The tick labels of the moment grid from the last calcScale, from +75 %
    // of the range down to -50 %, each written within its wrap width.
    std::vector<Drawing::Text> tickLabels(const Graphs::GraphSettings& settings) const;
    // The "0" of the zero line.
    Drawing::Text zeroLabel() const;
    // Where the step legend stands: right of the tick labels' column where
    // labels stand beside the rows of the longest legend a trial can have
    // (each label is written within its wrap width), so that no step's name
    // is written over a label however many figures it has, else 4 right of
    // the margin; its first row below the texts along the top edge (the
    // phase names, and a title a picture carries at its top left: the
    // records export writes one at (75, 28)). The same for every trial on a
    // graph of a size and units.
    Drawing::Point legendAt(const Graphs::GraphSettings& settings) const;
    // The three phase labels along the top, each on a white plate: a curve
    // that climbs to the top edge (a transfemoral trial's fixed range is
    // easily passed) runs under them instead of through them.
    void drawPhaseLabels(Drawing::DrawList& g, int width, int height, bool swing,
                         const Graphs::GraphSettings& settings) const;
    // The phase labels from the last calcScale, as drawn: the stance graph's
    // on one line each, clear of each other (their plates included) and of
    // the tick labels, at one size, set smaller only where theirs finds no
    // room, and left out where no size does.
    std::vector<Drawing::Text> phaseNames(int width, int height, bool swing,
                                          const Graphs::GraphSettings& settings) const;

    // The green band (and, for a transfemoral trial, the yellow one) for a
    // surface `width` pixels wide, from the last calcScale.
    void scaleOptimum(int width, const cData& rec);
    void calcAPOptimum(int index, double v);

    // The band tables: green c(n) (transtibial, times the trial's level E) and
    // m(n) (transfemoral, Nm) for n = 1 to 45, yellow s(n) (Nm) for n = 1 to 20.
    static const std::array<double, 45>& transtibialBand();
    static const std::array<double, 45>& transfemoralBand();
    static const std::array<double, 20>& yellowBand();

protected:
    // The whole stance or swing graph (stanceMe, swingMe, paint).
    void drawView(Drawing::DrawList& g, int width, int height, bool swing, const cData& rec,
                  const Graphs::GraphSettings& settings) override;

private:
    // The width of the foot pictures of the last calcScale (0: none drawn).
    int footWidth() const;
    void addPhaseLabels(Drawing::DrawList& g, int width, int height, bool swing, const Graphs::GraphSettings& settings,
                        std::optional<Drawing::Rgb> plate) const;
    // The plate a phase label stands on reaches this far beyond the text.
    static constexpr double kPlateMargin = 1;
    void drawBands(Drawing::DrawList& g, int width, const cData& rec);
    void drawCaption(Drawing::DrawList& g, int width, int height) const;
    void drawCurves(Drawing::DrawList& g, int width, const cData& rec, bool swing, const Graphs::GraphSettings& settings);
    void drawWaiting(Drawing::DrawList& g, int height) const;
    void drawLegend(Drawing::DrawList& g, const cData& rec, const Graphs::GraphSettings& settings) const;
};
