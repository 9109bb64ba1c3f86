#pragma once
// The pyramid angle measurement: the sensor unit's angle to the client's
// line of progression, from the gyroscope at mid-stance while the client
// walks. A modal dialog: opening it switches the laser on, zeroes and tracks
// the gyroscope and starts the stream; every 200 ms it shows the live angle
// and the count of complete steps, until four steps are complete and it
// shows the measured angle. Done (offered only then) stores that angle as the
// live record's angle correction. However it closes, the stream, the laser
// and the recording are left as they were (MeasurementRun).

#include <QDialog>
#include <QTimer>

#include "drawing/qt/Painter.h"
#include "setup/AngleMeasurement.h"
#include "setup/MeasurementRun.h"
#include "shell/qt/Anchors.h"

class BackdropCanvas;
class QFrame;
class QLabel;
class QPushButton;
class cData;

namespace Setup {
class SetupServices;
}

class gyroWin : public QDialog {
    Q_OBJECT
public:
    struct Parts {
        cData& live;
        Setup::SetupServices& services;
        Drawing::PictureLookup pictures;
    };

    explicit gyroWin(Parts parts, QWidget* parent = nullptr);
    ~gyroWin() override;

    const Setup::AngleMeasurement& measurement() const { return m_; }

    // --- Controls, by their names ---
    QPushButton* donebtn = nullptr;
    QLabel* instruction = nullptr;
    QPushButton* cancelbtn = nullptr;
    QFrame* Separator1 = nullptr;
    QTimer* angletimer = nullptr;
    QLabel* angleunits1 = nullptr;
    QLabel* topBottomfld = nullptr;
    QLabel* StaticText5 = nullptr;
    BackdropCanvas* pyramidangle = nullptr;
    QLabel* debug = nullptr;
    QLabel* tempanglefld = nullptr;

public slots:
    void angletimer_Action();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartTracking();
    void pyramidangle_Paint(QPainter& p);

    cData& live_;
    Drawing::PictureLookup pictures_;
    Setup::AngleMeasurement m_;
    Setup::MeasurementRun run_;
    Anchors anchors_;
    bool started_ = false;
};
