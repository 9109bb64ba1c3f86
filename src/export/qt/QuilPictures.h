#pragma once
// The six pictures of a records export, drawn by the trial window's own
// graphs onto pictures of their own (never onto the window on screen): each
// graph over a white picture of the size its PictureShape gives, its title
// over it, saved as JPEG.
//
// Which drawing makes which picture is decided in one place, graphDrawing().
// A graph with no drawing there would keep the export from being offered at
// all (allPicturesDrawable): a records export never files a blank or stand-in
// picture of a trial.

#include <QImage>
#include <QSize>

#include <functional>
#include <optional>
#include <string>

#include "export/QuilExport.h"

class QPainter;
class cWin;

namespace QUIL {

// A graph drawn onto `p` over a surface of `size`.
using GraphDrawing = std::function<void(QPainter& p, QSize size)>;

// The drawing of the trial window's graph that a picture shows: its graph in
// its phase, drawn from the window's own record with the settings the screen
// uses. Nothing for a graph that has no off-screen drawing.
std::optional<GraphDrawing> graphDrawing(const PictureShape& shape, cWin& window);

// Whether every picture of the export has its drawing.
bool allPicturesDrawable(cWin& window);

// The picture as the export files it: white, `drawing` over it, then the
// title (text size titleSize, its baseline's left end at titleX, titleY).
QImage composePicture(const PictureShape& shape, const GraphDrawing& drawing);

// The picture of `shape` from the trial window; nothing when its graph has no drawing.
std::optional<QImage> exportPicture(const PictureShape& shape, cWin& window);

// A picture as JPEG bytes (the encoder's default quality); nothing when it
// could not be encoded.
std::optional<std::string> jpegBytes(const QImage& image);

// The renderer the export asks for each picture of `window`.
PictureRenderer pictureRenderer(cWin& window);

} // namespace QUIL
