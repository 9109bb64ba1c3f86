#pragma once
// Where a trial window stands and where the controls that follow other
// controls go when it changes size.

#include "shell/WindowPlacement.h"

namespace TrialPlacement {

using Rect = Globals::Rect;

// The window beside the control panel (Globals::besideControlPanel). `width`
// is the content's width; `top` and `height` are the frame's.
inline Rect trialWindow(const Rect& available) { return Globals::besideControlPanel(available); }

// The content size below which the window cannot be made.
inline constexpr int kMinimumWidth = 500;
inline constexpr int kMinimumHeight = 300;
// The content size below which the labels around the graphs run into one
// another ("Right" and the smallest medial-lateral moment, the smallest
// anterior-posterior moment and "Angle"); tiling gives the window no less.
inline constexpr int kReadableWidth = 660;
inline constexpr int kReadableHeight = 540;

// The controls placed from other controls, in window coordinates.
struct Dependents {
    int prosthCanvasTop = 0;                 // centred on the anterior-posterior graph
    int apMaxTop = 0;                        // directly above the prosthesis picture
    int apWordTop = 0;                       // "Toe" or "Extension": clear of the largest moment
    int apMinTop = 0;                        // one label height below it
    int balanceTitleLeft = 0, balanceTitleWidth = 0; // over the standing balance graph
    int momentLeft = 0, momentWidth = 0;
    int lrMaxLeft = 0, lrMinLeft = 0;        // either side of the medial-lateral graph's centre
};

// The medial-lateral extreme labels stand 59 pixels left and right of the
// centre of their graph, as they do at the design size, so both stay readable.
inline constexpr int kLrLabelOffset = 59;

// The placement of the dependent controls for the present bounds of the
// controls they follow. Heights never change; nothing is held inside the window.
Dependents dependents(const Rect& apgraph, const Rect& prosthCanvas, int apMaxHeight, int apMinHeight,
                      const Rect& copGraph, const Rect& lrgraph);

// The word above the anterior-posterior graph's positive half ("Toe",
// "Extension", 13 pixels, its text at the top of its label) stands at its
// design top unless the largest moment, directly above the picture, would lie
// over it: it then rises until its line ends where that value begins, never
// above the top of the page.
inline constexpr int kApWordTop = 32;
inline constexpr int kApWordLine = 12;    // from the label's top to the word's baseline
inline constexpr int kApWordHighest = 12; // below the tab panel's top edge
int apWordTopFor(int apMaxTop);

// The two anterior-posterior labels about the picture alone, as the window
// places them when it is made.
int apMaxTopFor(const Rect& prosthCanvas, int apMaxHeight);
int apMinTopFor(const Rect& prosthCanvas, int apMinHeight);
int lrCentre(const Rect& lrgraph);

} // namespace TrialPlacement
