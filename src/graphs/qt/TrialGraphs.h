#pragma once
// Every graph of a trial window, each a canvas that replays what its Qt-free
// graph draws for the window's record: the two moment graphs, the axial force
// bars, the stance symmetry bars, the standing balance target and the pyramid
// angle indicator.

#include "graphs/qt/cAPGraphCanvas.h"
#include "graphs/qt/cAXGraph.h"
#include "graphs/qt/cAngleGraph.h"
#include "graphs/qt/cCOPGraph.h"
#include "graphs/qt/cLRGraphCanvas.h"
#include "graphs/qt/cStanceGraph.h"
