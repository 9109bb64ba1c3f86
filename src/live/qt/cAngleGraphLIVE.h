#pragma once
// The live pyramid angle indicator on the walking page: the pyramid's picture
// turned by the rotation angle, and the angle in whole degrees in the label
// above it. refreshAngle() takes the angle from the live gyroscope while the
// live record tracks it, else from the stored angle correction.

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "live/qt/LivePictures.h"

class cData;

class cAngleGraphLIVE : public QWidget {
    Q_OBJECT
public:
    cAngleGraphLIVE(const cData& live, LivePictures pictures, QWidget* parent = nullptr);

    // The angle shown, radians.
    double displayangle = 0;
    // The label that shows the angle; without one the label is left out.
    void setAngleLabel(QLabel* label) { anglefld_ = label; }

public slots:
    // The angle again, from the gyroscope while tracking, else from the
    // stored correction: the label and the picture show it from the next
    // paint of the window.
    void refreshAngle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showAngle();

    const cData& live_;
    LivePictures pictures_;
    Drawing::PictureLookup lookup_;
    QPointer<QLabel> anglefld_;
};
