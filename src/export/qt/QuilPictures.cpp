#include "export/qt/QuilPictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>

#include "drawing/DrawList.h"
#include "drawing/qt/Painter.h"
#include "graphs/qt/cAPGraphCanvas.h"
#include "trialview/qt/cWin.h"

namespace QUIL {

// ---------------------------------------------------------------------------
// The one place where a picture of the export meets the graph that draws it.
//
// Each graph of the trial window that can draw itself onto a picture of any
// size (as cAPGraphCanvas::stanceMe and swingMe do) gets its case here. The
// medial-lateral moment graph (stance and swing, 1000 x 400), the standing
// balance graph (1000 x 1000) and the axial force graph (400 x 1000) have no
// such drawing yet: their cases answer nothing, and so the export stays off
// until each of them draws here too.
// ---------------------------------------------------------------------------
std::optional<GraphDrawing> graphDrawing(const PictureSpec& spec, cWin& window)
{
    const QPointer<cWin> w = &window;
    switch (spec.graph) {
    case Graph::anteriorPosterior:
        if (spec.phase == Phase::stance)
            return GraphDrawing([w](QPainter& p, QSize size) {
                if (w)
                    w->apgraph->stanceMe(p, size);
            });
        return GraphDrawing([w](QPainter& p, QSize size) {
            if (w)
                w->apgraph->swingMe(p, size);
        });
    case Graph::medialLateral:    // cLRGraph: stance and swing
    case Graph::centreOfPressure: // cCOPGraph: standing
    case Graph::axialForce:       // cAXGraph: standing
        return std::nullopt;
    }
    return std::nullopt;
}

bool allPicturesDrawable(cWin& window)
{
    for (const PictureSpec& spec : pictureSpecs(Globals::myunits::us))
        if (!graphDrawing(spec, window))
            return false;
    return true;
}

QImage composePicture(const PictureSpec& spec, const GraphDrawing& drawing)
{
    const QSize size(std::max(1, spec.width), std::max(1, spec.height));
    // No transparency in a JPEG: what nothing draws on stays white.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    if (drawing) {
        p.save();
        drawing(p, size);
        p.restore();
    }
    if (!spec.title.empty()) {
        Drawing::DrawList title;
        title.add(Drawing::Text{spec.titleX, spec.titleY, 0, spec.titleSize, Drawing::kBlack, spec.title});
        Drawing::paint(p, title);
    }
    p.end();
    return image;
}

std::optional<QImage> exportPicture(const PictureSpec& spec, cWin& window)
{
    const std::optional<GraphDrawing> drawing = graphDrawing(spec, window);
    if (!drawing)
        return std::nullopt;
    return composePicture(spec, *drawing);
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
    return [w = QPointer<cWin>(&window)](const PictureSpec& spec) -> std::optional<std::string> {
        if (!w)
            return std::nullopt;
        const std::optional<QImage> image = exportPicture(spec, *w);
        if (!image)
            return std::nullopt;
        return jpegBytes(*image);
    };
}

} // namespace QUIL
