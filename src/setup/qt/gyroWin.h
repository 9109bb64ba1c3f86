#pragma once
// The pyramid angle measurement: the sensor unit's angle to the client's
// line of progression, from the gyroscope at mid-stance while the client
// walks. A modal dialog: opening it switches the laser on, zeroes and tracks
// the gyroscope and starts the stream; every 200 ms it shows the live angle
// and the count of complete steps, until four steps are complete and it
// shows the measured angle. Done (offered only then) stores that angle as the
// live record's angle correction. However it closes, the stream, the laser
// and the recording are left as they were: the frame both measurement windows
// share (MeasurementWin) runs it inside a MeasurementRun.

#include "drawing/qt/Painter.h"
#include "setup/AngleMeasurement.h"
#include "setup/qt/MeasurementWin.h"

class BackdropCanvas;
class QLabel;
class QTimer;
class cData;

namespace Setup {
class SetupServices;
}

class gyroWin : public MeasurementWin {
    Q_OBJECT
public:
    struct Parts {
        cData& live;
        Setup::SetupServices& services;
        Drawing::PictureLookup pictures;
    };

    explicit gyroWin(Parts parts, QWidget* parent = nullptr);

    // --- Controls, by their names (Done, Cancel, the instruction and the
    // separator are the frame's) ---
    QTimer* const angletimer = timer();
    QLabel* angleunits1 = nullptr;
    QLabel* topBottomfld = nullptr;
    QLabel* StaticText5 = nullptr;
    BackdropCanvas* pyramidangle = nullptr;
    QLabel* debug = nullptr;
    QLabel* tempanglefld = nullptr;

    // The live angle and the count of steps, or the end of the measurement.
    void angletimer_Action();

private:
    void tick() override { angletimer_Action(); }
    void linkEnded() override;
    std::optional<double> stored() const override { return m_.accepted(); }
    void pyramidangle_Paint(QPainter& p);

    Drawing::PictureLookup pictures_;
    Setup::AngleMeasurement m_;
};
