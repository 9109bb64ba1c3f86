#pragma once
// A drawing made into a picture of its own: what the records export files and
// what a test or a benchmark looks at. The picture is `size` pixels, white
// where the drawing puts nothing, and the drawing's units are its pixels.

#include <QImage>
#include <QSize>

#include "drawing/qt/Painter.h"

namespace Drawing {

QImage picture(const DrawList& list, QSize size, const PictureLookup& pictures = {});

} // namespace Drawing
