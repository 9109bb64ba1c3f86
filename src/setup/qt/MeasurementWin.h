#pragma once
// The frame the two measurement windows share, the pyramid angle (gyroWin)
// and the body weight (weighWin): a dialog of its kind's title and fixed size
// with a close box and no minimise button, which would leave the application
// blocked behind a dialog nobody sees; the controls of its kind's table, Done,
// Cancel, the instruction and the separator among them; a timer (angletimer
// or weightimer) that ticks every 200 ms from the first showing, each tick
// the window's own (tick()); and
// the MeasurementRun around it, opened on that showing and closed however the
// window ends. Done stores what the measurement offers (stored()), and
// nothing while it offers nothing; Cancel and the close box store nothing.
//
// Once the link it measures on is lost, or another connection has begun,
// the measurement has ended (MeasurementRun::endIfLinkGone): the timer
// stops, what was measured goes from the window, the instruction says that
// the link was lost and nothing was stored, Done is disabled, and a Done
// pressed before the window noticed keeps it open saying so.

#include <QDialog>

#include <optional>

#include "setup/MeasurementRun.h"
#include "shell/qt/Anchors.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class WindowBuilder;
class cData;

namespace Setup {
class SetupServices;
}

class MeasurementWin : public QDialog {
    Q_OBJECT
public:
    ~MeasurementWin() override;

    // --- Controls, by their names ---
    QPushButton* donebtn = nullptr;
    QLabel* instruction = nullptr;
    QPushButton* cancelbtn = nullptr;
    QFrame* Separator1 = nullptr;

public slots:
    void done(int result) override;

protected:
    MeasurementWin(cData& live, Setup::SetupServices& services, Setup::MeasurementKind kind, QWidget* parent);

    // Makes the controls of the kind's table with `b`, which holds the
    // factories of the window's own custom rows, and takes the shared ones.
    void build(WindowBuilder& b);

    void showEvent(QShowEvent* event) override;
    // What the window does on its first showing, before the measurement opens.
    virtual void starting() {}
    // The measurement could not open (its stream was refused): what the
    // window showed of a measurement under way goes.
    virtual void withoutData() {}
    // The measurement's link has gone: what it measured goes from the window.
    virtual void linkEnded() { withoutData(); }
    // What the window reads and shows at each tick of its timer.
    virtual void tick() = 0;
    // The value Done stores now, or nothing.
    virtual std::optional<double> stored() const = 0;

    cData& live() const { return live_; }
    QTimer* timer() const { return timer_; }
    Setup::MeasurementRun& run() { return run_; }
    Anchors& anchors() { return anchors_; }

private:
    // Shows a measurement whose link has gone, once.
    void showLinkGone();

    cData& live_;
    Setup::MeasurementKind kind_;
    QTimer* timer_ = nullptr;
    // Looks whether the link has gone while the timer rests (a complete angle).
    QTimer* linkWatch_ = nullptr;
    Setup::MeasurementRun run_;
    Anchors anchors_;
    bool started_ = false;
    bool shownGone_ = false;
};
