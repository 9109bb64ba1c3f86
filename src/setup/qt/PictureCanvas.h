#pragma once
// A canvas that shows one of the application's pictures at its own size from
// its top-left corner, its white and near-white letting the window show
// through (a JPEG's white is seldom pure), drawn by the one drawing layer. It
// takes no focus.

#include <QWidget>

#include <string>

#include "drawing/qt/Painter.h"

class PictureCanvas : public QWidget {
    Q_OBJECT
public:
    PictureCanvas(Drawing::PictureLookup pictures, QWidget* parent = nullptr);

    // The picture by name; empty shows nothing.
    void setPicture(std::string name);
    const std::string& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Drawing::PictureLookup pictures_;
    std::string picture_;
};
