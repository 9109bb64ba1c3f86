#pragma once
// Replays a graph's DrawList onto a QPainter: the canvas on screen, a picture
// or a printed page. Positions are the list's pixels in the painter's own
// coordinates, so a caller that scales the painter (a printer in points)
// scales the whole graph.

#include <QPixmap>

#include <functional>
#include <string>

#include "graphs/DrawList.h"

class QPainter;

namespace Graphs {

// The picture of a name in a DrawList, or null when it cannot be had (it is
// then left out of the drawing).
using PictureLookup = std::function<const QPixmap*(const std::string& name)>;

// The application's pictures.
PictureLookup applicationPictures();

void paintDrawList(QPainter& p, const DrawList& list, const PictureLookup& pictures = applicationPictures());

} // namespace Graphs
