#pragma once
// A canvas that shows a picture at its own size from its top-left corner and
// is otherwise transparent; its owner may draw over the picture. It takes no
// focus.

#include <QPixmap>
#include <QWidget>

#include <functional>

class BackdropCanvas : public QWidget {
    Q_OBJECT
public:
    explicit BackdropCanvas(QWidget* parent = nullptr);

    // The picture to show; null shows nothing. The picture is shared, not copied.
    void setBackdrop(const QPixmap* picture);
    const QPixmap& backdrop() const { return backdrop_; }
    // The owner's drawing, after the picture.
    void setPainter(std::function<void(QPainter&)> paint) { paint_ = std::move(paint); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap backdrop_;
    std::function<void(QPainter&)> paint_;
};
