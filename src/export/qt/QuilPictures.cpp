#include "export/qt/QuilPictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>

#include "drawing/DrawList.h"
#include "drawing/qt/Painter.h"
#include "graphs/AxialGraph.h"
#include "graphs/qt/TrialGraphPictures.h"
#include "graphs/qt/TrialGraphs.h"
#include "shell/qt/Pictures.h"
#include "trialview/qt/cWin.h"

namespace QUIL {

// ---------------------------------------------------------------------------
// The one place where a picture of the export meets the graph that draws it:
// each graph of the trial window drawn onto a picture of its own size from
// the window's record and the settings the screen uses, never through the
// canvas on screen, so exporting changes nothing the window shows.
// ---------------------------------------------------------------------------
std::optional<GraphDrawing> graphDrawing(const PictureShape& shape, cWin& window)
{
    const QPointer<cWin> w = &window;
    const bool stance = shape.phase == Phase::stance;
    switch (shape.graph) {
    case Graph::anteriorPosterior:
        return GraphDrawing([w, stance](QPainter& p, QSize size) {
            if (!w)
                return;
            if (stance)
                w->apgraph->stanceMe(p, size);
            else
                w->apgraph->swingMe(p, size);
        });
    case Graph::medialLateral:
        return GraphDrawing([w, stance](QPainter& p, QSize size) {
            if (!w)
                return;
            if (stance)
                w->lrgraph->stanceMe(p, size);
            else
                w->lrgraph->swingMe(p, size);
        });
    case Graph::centreOfPressure:
        return GraphDrawing([w](QPainter& p, QSize size) {
            if (w)
                Drawing::paint(p, Graphs::balanceDrawing(w->trialData, w->graphSettings(), size, Pictures::lookup()),
                               Pictures::lookup());
        });
    case Graph::axialForce:
        return GraphDrawing([w](QPainter& p, QSize size) {
            if (w)
                Drawing::paint(p, Graphs::axialExportDrawing(w->trialData, w->axgraph->displaymode, w->graphSettings(),
                                                             size.width(), size.height()));
        });
    }
    return std::nullopt;
}

bool allPicturesDrawable(cWin& window)
{
    for (const PictureShape& shape : pictureShapes(Globals::myunits::us))
        if (!graphDrawing(shape, window))
            return false;
    return true;
}

QImage composePicture(const PictureShape& shape, const GraphDrawing& drawing)
{
    const QSize size(std::max(1, shape.width), std::max(1, shape.height));
    // No transparency in a JPEG: what nothing draws on stays white.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    if (drawing) {
        p.save();
        drawing(p, size);
        p.restore();
    }
    if (!shape.title.empty()) {
        Drawing::DrawList title;
        title.add(Drawing::Text{shape.titleX, shape.titleY, 0, shape.titleSize, Drawing::kBlack, shape.title});
        Drawing::paint(p, title);
    }
    p.end();
    return image;
}

std::optional<QImage> exportPicture(const PictureShape& shape, cWin& window)
{
    const std::optional<GraphDrawing> drawing = graphDrawing(shape, window);
    if (!drawing)
        return std::nullopt;
    return composePicture(shape, *drawing);
}

std::optional<std::string> jpegBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "jpeg");
    if (!writer.write(image))
        return std::nullopt;
    return bytes.toStdString();
}

PictureRenderer pictureRenderer(cWin& window)
{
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
