#pragma once
// A plain canvas of a window: it shows a backdrop picture at its top-left
// corner and lets its owner draw over it. It takes no keyboard focus.

#include <QPixmap>
#include <QWidget>

#include <functional>

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    // The picture drawn at (0, 0) at its own size; null: none.
    void setBackdrop(const QPixmap* picture);
    const QPixmap* backdrop() const { return backdrop_; }
    // Drawing of the owner, after the backdrop.
    void setPainter(std::function<void(QPainter&)> paint) { paint_ = std::move(paint); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const QPixmap* backdrop_ = nullptr;
    std::function<void(QPainter&)> paint_;
};
