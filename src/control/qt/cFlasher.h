#pragma once
// The one blink timer of the application: every 500 ms it turns the shared
// blink phase over and refreshes the lamps it watches (the control panel's
// master, sensor and data lamps), so every blinking lamp blinks in step; a
// steady lamp keeps its colour and is not painted again.

#include <QPointer>
#include <QTimer>

#include <vector>

class panelindicator;

class cFlasher : public QTimer {
    Q_OBJECT
public:
    // Repeating, every 500 ms, counting from now; the first half-period is lit.
    explicit cFlasher(QObject* parent = nullptr);

    // True in the lit half-period, false in the dark one.
    bool illuminated = true;

    // A lamp the tick refreshes; a lamp that is gone is passed over.
    void watch(panelindicator* lamp);

    // One tick: the phase turns over, then each watched lamp is refreshed in turn.
    void Event_Action();

private:
    std::vector<QPointer<panelindicator>> lamps_;
};
