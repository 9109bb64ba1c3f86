#pragma once
// What the anterior-posterior and the medial-lateral moment graphs share: a
// stance and a swing view of a trial, each drawn whole over a surface of the
// size given (scale, frame, curves and legend for that surface and phase),
// the view the canvas on the Walking tab shows, and the style of their
// frames.

#include "drawing/DrawList.h"
#include "graphs/GraphSettings.h"

class cData;

namespace Graphs {

class MomentGraph {
public:
    virtual ~MomentGraph() = default;

    // 0: the stance graph; any other value: the swing graph. Chosen by the
    // window's stance/swing pop-up.
    int displayphase = 0;

    // The whole stance or swing graph over a width x height surface; sets the
    // scale for it and the two extremes.
    void stanceMe(Drawing::DrawList& g, int width, int height, const cData& rec, const GraphSettings& settings);
    void swingMe(Drawing::DrawList& g, int width, int height, const cData& rec, const GraphSettings& settings);

    // What the canvas's paint draws: the graph of displayphase.
    void paint(Drawing::DrawList& g, int width, int height, const cData& rec, const GraphSettings& settings);

protected:
    explicit MomentGraph(int phase) : displayphase(phase) {}
    MomentGraph(const MomentGraph&) = default;
    MomentGraph& operator=(const MomentGraph&) = default;

    virtual void drawView(Drawing::DrawList& g, int width, int height, bool swing, const cData& rec,
                          const GraphSettings& settings) = 0;

    // The frames' style: a light grey grid, darker lines beside it, the
    // optimum band's green, texts of size 12.
    static constexpr Drawing::Rgb kLightGrid = 0xB8B8B8;
    static constexpr Drawing::Rgb kDarkGrid = 0x4D4D4D;
    static constexpr Drawing::Rgb kGreenBand = 0x99CC99;
    static constexpr int kFrameTextSize = 12;
    // Moments are kept in Nm; a scale in US units labels them in ft-lb.
    static constexpr double kFtLbPerNm = 0.7376;

    static bool transtibial(const cData& rec);
    static bool transfemoral(const cData& rec);
};

} // namespace Graphs
