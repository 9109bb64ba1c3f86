/*
 * Caches one pixmap per picture id in a fixed array of slots, reading each file through read() and
 * converting it according to the kind its resource-table entry gives. A masked picture fetches its
 * mask through picture() itself, so the mask is cached in its own slot. A failed read leaves the
 * slot empty, so the next call tries again.
 */
#include "shell/qt/PictureStore.h"

#include <QImageReader>

#include <algorithm>

PictureStore::PictureStore(QString folder) : folder_(std::move(folder)) {}

QImage PictureStore::read(Resources::PictureId id)
{
    const auto& item = Resources::picture(id);
    // Counted before the read, so failed attempts count too.
    ++fileReads_;
    QImageReader reader(folder_ + "/" + QString::fromUtf8(item.file.data(), static_cast<qsizetype>(item.file.size())));
    QImage img;
    if (!reader.read(&img))
        return {};
    return img;
}

const QPixmap* PictureStore::picture(Resources::PictureId id)
{
    if (id == Resources::PictureId::none)
        return nullptr;
    // Ids index the slots directly; with none ruled out above, every other id is taken to be below
    // pictureCount.
    Slot& slot = slots_[static_cast<std::size_t>(id)];
    if (slot.pic)
        return slot.pic.get();

    const auto& item = Resources::picture(id);
    switch (item.kind) {
    case Resources::PictureKind::Plain: {
        const QImage img = read(id);
        if (!img.isNull())
            slot.pic = std::make_unique<QPixmap>(QPixmap::fromImage(img));
        break;
    }
    case Resources::PictureKind::WhiteTransparent: {
        const QImage img = read(id);
        if (!img.isNull())
            slot.pic = std::make_unique<QPixmap>(QPixmap::fromImage(whiteMadeTransparent(img)));
        break;
    }
    case Resources::PictureKind::Masked: {
        // A picture already read is kept across calls while its mask is missing, so later calls
        // only retry the mask.
        if (slot.unmasked.isNull())
            slot.unmasked = read(id);
        if (slot.unmasked.isNull())
            break;
        const QPixmap* mask = picture(item.mask);
        if (!mask)
            break;
        slot.pic = std::make_unique<QPixmap>(QPixmap::fromImage(maskApplied(slot.unmasked, mask->toImage())));
        // Released once combined; from now on slot.pic answers every call.
        slot.unmasked = QImage();
        break;
    }
    }
    return slot.pic.get();
}

QImage whiteMadeTransparent(const QImage& picture)
{
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        // Only the RGB bits are compared, so the alpha does not matter: 0x80FFFFFF also becomes
        // fully transparent white.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu)
                line[x] = qRgba(255, 255, 255, 0);
    }
    return img;
}

QImage maskApplied(const QImage& picture, const QImage& mask)
{
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage grey = mask.convertToFormat(QImage::Format_RGB32);
    // Only the overlap of the two is processed; pixels outside the mask keep their alpha.
    const int w = std::min(img.width(), grey.width());
    const int h = std::min(img.height(), grey.height());
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Example: grey 0 keeps the alpha and grey 255 clears it; grey 128 gives shows 127, so
            // alpha 255 becomes (255*127+127)/255 = 127.
            const int shows = 255 - qGray(m[x]);
            const int alpha = (qAlpha(line[x]) * shows + 127) / 255;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
        }
    }
    return img;
}
