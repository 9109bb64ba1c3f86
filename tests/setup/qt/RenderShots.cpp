// Renders the prosthesis set-up window (transtibial and transfemoral, in
// pounds and inches and in kilograms and centimetres), both measurement
// windows in the middle of a measurement and once their link was lost, and
// a trial window's Setup tab to
// PNG files, for a person to look at: setup_render_shots <folder>. Run offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include "setup/qt/SetupWindowsFixture.h"
#include "setup/qt/gyroWin.h"
#include "setup/qt/weighWin.h"
#include "shell/qt/Pictures.h"
#include "shell/qt/TabPanel.h"
#include "support/qt/ShotFolder.h"
#include "trialview/qt/cWin.h"

namespace {

// Renders one set-up window over a fresh fixture whose live record is filled with sample values.
// transfemoral additionally sets the right side, pyramid up, the include flag and the three
// component strings.
void setupWindow(const ShotFolder& shots, Globals::myunits units, bool transfemoral, const QString& name)
{
    SetupWindowsFixture s(units);
    s.live.id = "A17 Smith";
    s.live.bodywt = 72.5;
    s.live.sensorHt = 34;
    s.live.pyrAPOffset = -1.2;
    s.live.pyrLROffset = 0.8;
    s.live.gAngleCorrection = 12.5;
    if (transfemoral) {
        s.live.amplevel = Globals::amputationlevel::transfemoral;
        s.live.ampside = Globals::amputationside::right;
        s.live.Porientation = Globals::pyramidorientation::up;
        s.live.FLAGstring = "i";
        s.live.FOOTstring = std::string("3\x1f" "9\x1f" "carbon keel");
        s.live.KNEEstring = std::string("5\x1f" "10\x1f" "microprocessor");
        s.live.SUSPENSIONstring = std::string("5\x1f" "liner\x1f" "2");
    }
    // processEvents lets the shown window lay out and paint before its central widget is grabbed.
    s.win->showsetup();
    QApplication::processEvents();
    shots.save(s.win->centralWidget(), name);
}

// The window after an angle measurement: the field shows the measured angle
// as loading shows one, with its degree sign.
void afterAngleMeasurement(const ShotFolder& shots, Globals::myunits units, const QString& name)
{
    SetupWindowsFixture s(units);
    s.live.bodywt = 72.5;
    s.live.sensorHt = 34;
    s.win->showsetup();
    // measureangle runs a modal dialog, so this zero-delay callback runs inside that dialog's
    // event loop. It finds the dialog as the active modal widget and returns without acting if
    // there is none.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<gyroWin*>(QApplication::activeModalWidget());
        if (!d)
            return;
        // Stances 2 and 3 are recorded and four stances marked complete. One manual timer tick
        // then takes the measurement, and Done closes the dialog so measureangle returns.
        s.midStance(2, 40, -7.0);
        s.midStance(3, 40, -8.2);
        s.live.StanceComplete = 4;
        d->angletimer_Action();
        d->donebtn->click();
    });
    s.win->measureangle();
    QApplication::processEvents();
    shots.save(s.win->centralWidget(), name);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A fixed US English default locale keeps number formatting in the shots the same on every
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const ShotFolder shots(argc, argv);

    setupWindow(shots, Globals::myunits::us, false, "setup-transtibial-imperial");
    setupWindow(shots, Globals::myunits::metric, false, "setup-transtibial-metric");
    setupWindow(shots, Globals::myunits::us, true, "setup-transfemoral-imperial");
    setupWindow(shots, Globals::myunits::metric, true, "setup-transfemoral-metric");
    afterAngleMeasurement(shots, Globals::myunits::us, "setup-after-angle-measurement-imperial");
    afterAngleMeasurement(shots, Globals::myunits::metric, "setup-after-angle-measurement-metric");

    {
        // The angle while the client walks: two steps, the live angle.
        SetupWindowsFixture s;
        s.live.Porientation = Globals::pyramidorientation::down;
        // The angle dialog is built directly over the fixture's live record, without the set-up
        // window.
        gyroWin d(gyroWin::Parts{s.live, s.services, Pictures::lookup()});
        d.show();
        s.live.StanceComplete = 2;
        // The gyro value is given in radians: 23.4 degrees divided by 180/π.
        s.live.GYROval[0] = 23.4 / 57.29577951308232;
        // Ticks are driven by hand, so each shot shows the state after exactly one tick.
        d.angletimer_Action();
        QApplication::processEvents();
        shots.save(&d, "angle-measurement-tracking");
        s.midStance(2, 40, -14.2);
        s.midStance(3, 40, -15.0);
        s.live.StanceComplete = 4;
        d.angletimer_Action();
        QApplication::processEvents();
        shots.save(&d, "angle-measurement-complete");
        // reject closes the dialog without storing before it goes out of scope.
        d.reject();
    }
    {
        // The weight before it is measured (one usable step so far), and measured.
        struct Shot {
            Globals::myunits units;
            int64_t steps;
            const char* name;
        };
        // With one step no reading is shown yet, which gives the waiting shot. With three steps,
        // the latest stance's peak of 78.4 kg is shown in each unit.
        for (const Shot& shot : {Shot{Globals::myunits::us, 1, "weight-measurement-waiting"},
                                 Shot{Globals::myunits::us, 3, "weight-measurement-imperial"},
                                 Shot{Globals::myunits::metric, 3, "weight-measurement-metric"}}) {
            SetupWindowsFixture s(shot.units);
            weighWin d(weighWin::Parts{s.live, s.f.prefs, s.services});
            d.show();
            s.live.StanceComplete = shot.steps;
            s.live.AXmax[static_cast<std::size_t>(shot.steps)] = 78.4;
            d.weightimer_Action();
            QApplication::processEvents();
            shots.save(&d, shot.name);
            d.reject();
        }
    }
    {
        // Each measurement once its link was lost (and another unit connected):
        // ended, nothing stored, Cancel to close.
        SetupWindowsFixture s;
        weighWin weight(weighWin::Parts{s.live, s.f.prefs, s.services});
        weight.show();
        s.live.StanceComplete = 3;
        s.live.AXmax[3] = 70;
        weight.weightimer_Action();
        // The link number changes after a tick, so the following accept meets a different link and
        // the shot shows the ended state.
        s.services.link = 2;
        weight.accept();
        QApplication::processEvents();
        shots.save(&weight, "weight-measurement-link-lost");
        weight.reject();
        gyroWin angle(gyroWin::Parts{s.live, s.services, Pictures::lookup()});
        // The angle dialog is opened under link 2, and its accept comes after a change to link 3.
        s.services.link = 2;
        angle.show();
        s.live.StanceComplete = 2;
        angle.angletimer_Action();
        s.services.link = 3;
        angle.accept();
        QApplication::processEvents();
        shots.save(&angle, "angle-measurement-link-lost");
        angle.reject();
    }
    for (const auto units : {Globals::myunits::us, Globals::myunits::metric}) {
        RecordFixture f;
        f.prefs.pUnits = units;
        // The trial window is created with new and deleted at the end of each pass.
        auto* win = new cWin(f.context());
        // Six sample steps plus sample identifier and component strings fill the trial before it
        // is presented as opened from a binary file.
        RecordBuilder::fillSixSteps(win->trialData);
        win->trialData.id = "A17 Smith";
        win->trialData.FOOTstring = std::string("2\x1f" "5\x1f" "carbon");
        win->trialData.KNEEstring = std::string("4\x1f" "3\x1f" "");
        win->present(TrialOpening::Opener::openBinary, "A17 Smith");
        win->resize(cWin::kContentWidth, cWin::kContentHeight);
        // Page 0 of the mode panel is the page saved under the trial-setup-tab names.
        win->modePanel->setValue(0);
        QApplication::processEvents();
        shots.save(win->content(), units == Globals::myunits::us ? "trial-setup-tab-imperial" : "trial-setup-tab-metric");
        delete win;
    }
    return 0;
}
