// Icons rendered from the Breeze icon theme's SVG files.
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include "Art.h"

namespace Art {

// Reads the SVG at themeDir/relativePath, optionally recolours it, and draws it at `size` centred
// on a fresh `canvas` of `canvasSize`. It throws Failure if the file cannot be opened or the SVG
// does not parse.
QImage breezeIcon(const QString& themeDir, const QString& relativePath, QSize size, QSize canvasSize,
                  QColor recolour)
{
    const QString path = themeDir + "/" + relativePath;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure("cannot read the icon " + path.toStdString() +
                      " (install the package breeze-icon-theme)");
    QByteArray svg = file.readAll();
    // An invalid (default) QColor leaves the SVG untouched. QColor::name() gives "#rrggbb", so
    // only these two exact lowercase style spellings are rewritten and any other colour stays as
    // drawn.
    if (recolour.isValid()) {
        // Monochrome Breeze icons draw in the colour scheme's text colour.
        svg.replace("color:#232629", "color:" + recolour.name().toLatin1());
        svg.replace("fill:#232629", "fill:" + recolour.name().toLatin1());
    }
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        throw Failure("cannot render the icon " + path.toStdString());
    // An invalid canvas size, such as a default QSize, makes the canvas exactly the icon size, so
    // the offset below is zero.
    if (!canvasSize.isValid())
        canvasSize = size;
    QImage img = canvas(canvasSize.width(), canvasSize.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The icon is centred in the canvas. For example, a 16x16 icon on a 22x22 canvas starts at
    // (3,3), while on 23x23 it starts at (3.5,3.5) and antialiasing spreads it over the half
    // pixel.
    const QRectF target((canvasSize.width() - size.width()) / 2.0, (canvasSize.height() - size.height()) / 2.0,
                        size.width(), size.height());
    renderer.render(&p, target);
    return img;
}

QImage canvas(int w, int h, QColor fill)
{
    // The image is premultiplied ARGB, filled with `fill`.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void keepWhiteDetails(QImage& img)
{
    // The image is converted to straight ARGB first. In premultiplied form a half-transparent
    // white pixel does not store RGB FFFFFF and would be missed.
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Every pixel whose colour is pure white and whose alpha is above zero becomes FEFEFE with
        // the same alpha. Fully transparent pixels are left alone.
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu && qAlpha(line[x]) > 0)
                line[x] = qRgba(0xFE, 0xFE, 0xFE, qAlpha(line[x]));
    }
}

QImage maskFromAlpha(const QImage& src)
{
    const QImage img = src.convertToFormat(QImage::Format_ARGB32);
    QImage mask(img.size(), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // The grey level is the inverted alpha: opaque gives black, transparent gives white,
            // and alpha 200 gives grey 55.
            const int grey = 255 - qAlpha(in[x]);
            out[x] = qRgb(grey, grey, grey);
        }
    }
    return mask;
}

QImage flatten(const QImage& img, QColor background)
{
    // The result has no alpha channel. Translucent pixels of `img` are blended over `background`
    // by the painter's default source-over mode.
    QImage out(img.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    return out;
}

} // namespace Art
