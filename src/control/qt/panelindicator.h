#pragma once
// A status lamp: a filled circle in its colour, steady, or blinking in the
// blink timer's phase. Other code changes it only through set(). A screen
// reader hears its state in words ("connected") as its description.

#include <QWidget>

#include "control/PanelLamp.h"

class cFlasher;

class panelindicator : public QWidget {
    Q_OBJECT
public:
    using indicatorcolor = Lamp::indicatorcolor;
    using flashmode = Lamp::flashmode;

    // `flasher` gives the blink phase; the lamp paints black until set.
    panelindicator(const cFlasher& flasher, QWidget* parent = nullptr);

    flashmode flashing = flashmode::steady;
    indicatorcolor instantaneouscolor = indicatorcolor::black;
    indicatorcolor oncolor = indicatorcolor::black;

    void set(indicatorcolor colour, flashmode mode);
    // The colour to show now, painted at once when it differs from the one shown.
    void updateindicator();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sayState();

    const cFlasher& flasher_;
};
