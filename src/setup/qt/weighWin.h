#pragma once
// The body-weight measurement: the client stands on the other leg, lifts the
// prosthesis slightly and walks gently in place; every 200 ms the window shows
// the usable steps counted so far and, from the second, the peak axial force
// of the latest complete stance as the weight, in the units of the
// preferences (no weight before then). A sheet on the set-up window (window-modal).
// Done (offered once a reading of a body weight is shown) stores that reading
// as the live record's body weight. However it closes, the stream, the laser
// and the recording are left as they were: the frame both measurement windows
// share (MeasurementWin) runs it inside a MeasurementRun.

#include "setup/WeightMeasurement.h"
#include "setup/qt/MeasurementWin.h"

class QLabel;
class QTimer;
class cData;
class cPrefs;

namespace Setup {
class SetupServices;
}

class weighWin : public MeasurementWin {
    Q_OBJECT
public:
    struct Parts {
        cData& live;
        const cPrefs& prefs;
        Setup::SetupServices& services;
    };

    explicit weighWin(Parts parts, QWidget* parent = nullptr);

    // --- Controls, by their names (Done, Cancel, the instruction and the
    // separator are the frame's) ---
    QTimer* const weightimer = timer();
    QLabel* progress = nullptr;
    QLabel* wtfld = nullptr;
    QLabel* wtunits = nullptr;

    // The steps counted so far and, once there is one, the weight read.
    void weightimer_Action();

private:
    void starting() override;
    void withoutData() override;
    void linkEnded() override;
    void tick() override { weightimer_Action(); }
    std::optional<double> stored() const override;

    const cPrefs& prefs_;
    Setup::WeightMeasurement w_;
};
