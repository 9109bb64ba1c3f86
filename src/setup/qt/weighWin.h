#pragma once
// The body-weight measurement: the client stands on the other leg, lifts the
// prosthesis slightly and walks gently in place; every 200 ms the window shows
// the usable steps counted so far and, from the second, the peak axial force
// of the latest complete stance as the weight, in the units of the
// preferences (no weight before then). A sheet on the set-up window (window-modal).
// Done (offered once a reading of a body weight is shown) stores that reading
// as the live record's body weight. However it closes, the stream, the laser
// and the recording are left as they were (MeasurementRun).

#include <QDialog>
#include <QTimer>

#include "setup/MeasurementRun.h"
#include "setup/WeightMeasurement.h"
#include "shell/qt/Anchors.h"

class QFrame;
class QLabel;
class QPushButton;
class cData;
class cPrefs;

namespace Setup {
class SetupServices;
}

class weighWin : public QDialog {
    Q_OBJECT
public:
    struct Parts {
        cData& live;
        const cPrefs& prefs;
        Setup::SetupServices& services;
    };

    explicit weighWin(Parts parts, QWidget* parent = nullptr);
    ~weighWin() override;

    const Setup::WeightMeasurement& measurement() const { return w_; }

    // --- Controls, by their names ---
    QPushButton* donebtn = nullptr;
    QLabel* instruction = nullptr;
    QPushButton* cancelbtn = nullptr;
    QFrame* Separator1 = nullptr;
    QTimer* weightimer = nullptr;
    QLabel* progress = nullptr;
    QLabel* wtfld = nullptr;
    QLabel* wtunits = nullptr;

public slots:
    void weightimer_Action();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startWeigh();

    cData& live_;
    const cPrefs& prefs_;
    Setup::WeightMeasurement w_;
    Setup::MeasurementRun run_;
    Anchors anchors_;
    bool started_ = false;
};
