/*
 * Constructs the anterior-posterior moment canvas with its graph's displayphase set to 1.
 */
#include "graphs/qt/cAPGraphCanvas.h"

cAPGraphCanvas::cAPGraphCanvas(QWidget* parent) : MomentGraphCanvas<cAPGraph>(parent)
{
    graph_.displayphase = 1;
}
