#pragma once
// The set-up window and its measurement windows on fakes of the shared
// objects: a live record, the preferences, and the application as the
// set-up sees it (setup/FakeSetupServices.h).

#include <QPointer>
#include <QWidget>

#include <cmath>
#include <string>

#include "setup/FakeSetupServices.h"
#include "setup/qt/setupWin.h"
#include "shell/cPrefs.h"
#include "support/RecordBuilder.h"
#include "support/RecordFixture.h"

struct SetupWindowsFixture {
    explicit SetupWindowsFixture(Globals::myunits units = Globals::myunits::us)
    {
        f.prefs.pUnits = units;
        win = new setupWin(setupWin::Parts{live, f.prefs, services});
    }
    ~SetupWindowsFixture() { delete win.data(); }

    // Where a control stands in the window's content area.
    static QRect inContent(const QWidget* window, const QWidget* control)
    {
        const QWidget* content = window->findChild<QWidget*>("content");
        return QRect(control->mapTo(content ? content : window, QPoint(0, 0)), control->size());
    }

    // Step `step` with `stance` stance samples whose mid-stance gyroscope
    // angle is `degrees`.
    void midStance(int64_t step, int64_t stance, double degrees)
    {
        RecordBuilder::setStance(live, step, stance);
        live.GYROstepdata[static_cast<std::size_t>(step)][static_cast<std::size_t>(stance / 2)] =
            degrees / 57.29577951308232;
    }

    RecordFixture f;
    cData& live = f.record();
    FakeSetupServices services{live};
    QPointer<setupWin> win;
};
