/*
 * Places the controls that follow other controls, in window coordinates, from the present bounds
 * of the graphs and the prosthesis picture. dependents first recentres the picture on the
 * anterior-posterior graph. It then places the anterior-posterior labels about the moved picture
 * and the medial-lateral labels about their graph's centre.
 */
#include "trialview/TrialPlacement.h"

#include <algorithm>

namespace TrialPlacement {

int apMaxTopFor(const Rect& prosthCanvas, int apMaxHeight) { return prosthCanvas.top - apMaxHeight; }

// For example, an apMaxTop of 100 gives 88, which is clamped to 32; 30 gives 18; 10 gives -2,
// which is clamped to 12.
int apWordTopFor(int apMaxTop) { return std::clamp(apMaxTop - kApWordLine, kApWordHighest, kApWordTop); }

int apMinTopFor(const Rect& prosthCanvas, int apMinHeight)
{
    return prosthCanvas.top + prosthCanvas.height + apMinHeight;
}

int lrCentre(const Rect& lrgraph)
{
    // For example, a left of 10 and a width of 101 give 60.5, which truncates to 60.
    return static_cast<int>(static_cast<double>(lrgraph.left) + static_cast<double>(lrgraph.width) * 0.5);
}

Dependents dependents(const Rect& apgraph, const Rect& prosthCanvas, int apMaxHeight, int apMinHeight,
                      const Rect& copGraph, const Rect& lrgraph)
{
    Dependents d;
    // The whole-number half of the graph first, then the picture's half in real numbers.
    const int graphCentre = apgraph.top + apgraph.height / 2;
    // For example, a graph top of 100 and height of 201 give a centre of 200; a picture 51 high
    // then gets top 174.5, truncated to 174.
    d.prosthCanvasTop = static_cast<int>(static_cast<double>(graphCentre) - prosthCanvas.height * 0.5);
    Rect canvas = prosthCanvas;
    // The labels are placed about the moved picture, not about prosthCanvas as it was passed in.
    canvas.top = d.prosthCanvasTop;
    d.balanceTitleLeft = copGraph.left;
    d.balanceTitleWidth = copGraph.width;
    d.momentLeft = copGraph.left;
    d.momentWidth = copGraph.width;
    d.apMaxTop = apMaxTopFor(canvas, apMaxHeight);
    d.apWordTop = apWordTopFor(d.apMaxTop);
    d.apMinTop = apMinTopFor(canvas, apMinHeight);
    const int centre = lrCentre(lrgraph);
    d.lrMaxLeft = centre - kLrLabelOffset;
    d.lrMinLeft = centre + kLrLabelOffset;
    return d;
}

} // namespace TrialPlacement
