#pragma once
// The application's pictures, each read from the resources folder at its
// first use and kept: every caller gets the same object.
//
// - A picture whose file cannot be read is none; the next request tries again.
// - White-transparent pictures have their pure white made transparent once,
//   right after a successful read.
// - Masked pictures are combined with their mask picture (itself a plain
//   picture, fetched through its own slot): black in the mask shows the
//   picture, white hides it and greys let it show partly. Until both files
//   have been read the picture is none; a picture file already read is not
//   read again while its mask is missing.

#include <QImage>
#include <QPixmap>
#include <QString>

#include <array>
#include <memory>

#include "shell/ResourceTable.h"

class PictureStore {
public:
    explicit PictureStore(QString folder);

    // The shared picture, or null while its file (or its mask's) cannot be read.
    const QPixmap* picture(Resources::PictureId id);

    const QString& folder() const { return folder_; }
    // How many times a picture file has been opened for reading.
    int fileReads() const { return fileReads_; }

private:
    struct Slot {
        std::unique_ptr<QPixmap> pic;
        QImage unmasked; // a masked picture read, waiting for its mask
    };

    QImage read(Resources::PictureId id);

    QString folder_;
    std::array<Slot, Resources::pictureCount> slots_;
    int fileReads_ = 0;
};

// The picture with pure white (and only pure white) made fully transparent.
QImage whiteMadeTransparent(const QImage& picture);
// The picture with a grey-level mask applied from the origin: alpha falls with
// the mask's grey, from opaque under black to transparent under white. Where
// the two differ in size, what lies outside the mask stays as it was.
QImage maskApplied(const QImage& picture, const QImage& mask);
