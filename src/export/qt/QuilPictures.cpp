/*
 * Turns each picture shape of a records export into JPEG bytes. graphView maps a shape's graph and
 * phase to a trial graph view, exportPicture draws that view off screen at the shape's size,
 * composePicture paints the title over it and jpegBytes encodes the result. pictureRenderer wraps
 * this chain in a callable that holds only a QPointer to the trial window. allPicturesDrawable
 * checks the mapping for every shape before any picture is drawn.
 */
#include "export/qt/QuilPictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>

#include <algorithm>

#include "drawing/qt/Picture.h"
#include "graphs/qt/TrialGraphs.h"
#include "trialview/qt/cWin.h"

namespace QUIL {

// ---------------------------------------------------------------------------
// The one place where a picture of the export meets the graph that draws it.
// ---------------------------------------------------------------------------
std::optional<Graphs::GraphView> graphView(const PictureShape& shape, const cWin& window)
{
    // Any phase other than stance counts as swing; only the anterior-posterior and medial-lateral
    // views use it.
    const bool swing = shape.phase != Phase::stance;
    switch (shape.graph) {
    case Graph::anteriorPosterior:
        return Graphs::GraphView{Graphs::TrialGraph::anteriorPosterior, swing};
    case Graph::medialLateral:
        return Graphs::GraphView{Graphs::TrialGraph::medialLateral, swing};
    case Graph::centreOfPressure:
        // The balance view takes no phase, so stance and swing shapes of this graph draw the same.
        return Graphs::GraphView{Graphs::TrialGraph::balance};
    case Graph::axialForce:
        // Only this graph depends on the window's state beyond its data: it follows the axial
        // graph's current display mode.
        return Graphs::GraphView{Graphs::TrialGraph::axialForce, false, window.axgraph->displaymode};
    }
    // Reached only for a Graph value outside the cases above.
    return std::nullopt;
}

bool allPicturesDrawable(const cWin& window)
{
    // graphView reads only a shape's graph and phase, never its size or title.
    for (const PictureShape& shape : pictureShapes(Globals::myunits::us))
        if (!graphView(shape, window))
            return false;
    return true;
}

QImage composePicture(const PictureShape& shape, const Drawing::DrawList& graph, const Drawing::PictureLookup& pictures)
{
    // No transparency in a JPEG: what nothing draws on stays white.
    QImage image = Drawing::picture(graph, QSize(shape.width, shape.height), pictures);
    // An empty title paints nothing over the graph.
    if (!shape.title.empty()) {
        Drawing::DrawList title;
        title.add(Drawing::Text{shape.titleX, shape.titleY, 0, shape.titleSize, Drawing::kBlack, shape.title});
        QPainter p(&image);
        Drawing::paint(p, title);
    }
    return image;
}

std::optional<QImage> exportPicture(const PictureShape& shape, const cWin& window)
{
    const std::optional<Graphs::GraphView> view = graphView(shape, window);
    if (!view)
        return std::nullopt;
    // Width and height are clamped to at least 1, so a zero or negative shape size still gives a
    // non-empty image.
    const QSize size(std::max(1, shape.width), std::max(1, shape.height));
    const Drawing::PictureLookup& pictures = Pictures::lookup();
    return composePicture(shape, Graphs::offScreenDrawing(window.trialData, *view, window.graphSettings(), size, pictures),
                          pictures);
}

std::optional<std::string> jpegBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "jpeg");
    // A failed encode answers nothing rather than partial bytes.
    if (!writer.write(image))
        return std::nullopt;
    return bytes.toStdString();
}

PictureRenderer pictureRenderer(cWin& window)
{
    // The QPointer becomes null once the window is destroyed, so a renderer called after that
    // answers nothing instead of touching a dead window.
    return [w = QPointer<cWin>(&window)](const PictureShape& shape) -> std::optional<std::string> {
        if (!w)
            return std::nullopt;
        const std::optional<QImage> image = exportPicture(shape, *w);
        if (!image)
            return std::nullopt;
        return jpegBytes(*image);
    };
}

} // namespace QUIL
