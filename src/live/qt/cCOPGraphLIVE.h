#pragma once
// The live centre-of-pressure target on the standing page: where the load of
// the prosthesis falls, seen from above, over a picture of the foot, with the
// point of the last standing snapshot and the points of the current frame.
// It keeps nothing between paints and paints only its square.

#include <QWidget>

#include "live/qt/LivePictures.h"

class cData;
class cPrefs;

class cCOPGraphLIVE : public QWidget {
    Q_OBJECT
public:
    cCOPGraphLIVE(const cData& live, const cPrefs& prefs, LivePictures pictures, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const cData& live_;
    const cPrefs& prefs_;
    LivePictures pictures_;
    Drawing::PictureLookup lookup_;
};
