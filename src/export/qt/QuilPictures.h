#pragma once
// The six pictures of a records export, drawn from the trial window's record
// onto pictures of their own (never onto the window on screen), the way
// every trial graph is drawn off screen (graphs/qt/TrialGraphPictures.h):
// each graph over a white picture of the size its PictureShape gives, its
// title over it, saved as JPEG.
//
// Which graph makes which picture is decided in one place, graphView(). A
// picture with no graph there would keep the export from being offered at
// all (allPicturesDrawable): a records export never files a blank or
// stand-in picture of a trial.

#include <QImage>

#include <optional>
#include <string>

#include "drawing/qt/Painter.h"
#include "export/QuilExport.h"
#include "graphs/qt/TrialGraphPictures.h"

class cWin;

namespace QUIL {

// The graph of the trial window that a picture shows, in its phase (and the
// axial force graph in the window's weight choice). Nothing for a picture
// that has no graph.
std::optional<Graphs::GraphView> graphView(const PictureShape& shape, const cWin& window);

// Whether every picture of the export has its graph.
bool allPicturesDrawable(const cWin& window);

// The picture as the export files it: white, `graph` over it, then the
// title (text size titleSize, its baseline's left end at titleX, titleY).
QImage composePicture(const PictureShape& shape, const Drawing::DrawList& graph,
                      const Drawing::PictureLookup& pictures = Pictures::lookup());

// The picture of `shape` from the trial window's record, with the settings
// the screen uses; nothing when it has no graph.
std::optional<QImage> exportPicture(const PictureShape& shape, const cWin& window);

// A picture as JPEG bytes (the encoder's default quality); nothing when it
// could not be encoded.
std::optional<std::string> jpegBytes(const QImage& image);

// The renderer the export asks for each picture of `window`.
PictureRenderer pictureRenderer(cWin& window);

} // namespace QUIL
