#pragma once
// The service windows on the device link over the emulated units (the
// emulator's engine behind an in-memory port, on a stepped clock), with the
// keys held as a window opens chosen by the test.
//
//   ServiceWindowFixture f;
//   ASSERT_TRUE(f.connected());
//   sensorWin* w = f.open(Qt::ShiftModifier | Qt::ControlModifier);   // service mode

#include <QPointer>

#include "protocol/LinkFixture.h"
#include "service/qt/SupportWin.h"
#include "service/qt/sensorWin.h"

struct ServiceWindowFixture {
    explicit ServiceWindowFixture(const emulator::DeviceConfig& config = {},
                                  const std::filesystem::path& notesFolder = {})
        : f(config, notesFolder)
    {
    }
    ~ServiceWindowFixture()
    {
        delete window.data();
        delete support.data();
    }

    bool connected() { return f.connected(); }
    sensorWin* open(Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        delete window.data();
        window = new sensorWin(sensorWin::Parts{f.link, f.sensor, f.master, f.live, f.prefs, f.host, f.clock,
                                                [keys] { return keys; }, pauseData});
        return window.data();
    }
    SupportWin* openSupport()
    {
        support = SupportWin::instance(
            SupportWin::Parts{f.master, f.sensor, f.live, f.prefs, f.link.Bluetooth.connection()});
        return support.data();
    }
    void units(Globals::myunits u) { f.prefs.pUnits = u; }
    const emulator::SensorMemory& memory() const { return f.device.device.memory(); }
    Strings boxes() const { return f.boxes(); }
    // The notices shown without a level, as the work goes on.
    Strings notices() const
    {
        Strings out;
        for (const auto& m : f.host.messages)
            if (m.kind == "popupmessage" && m.level == kNoMessageLevel)
                out.push_back(m.text);
        return out;
    }
    Strings alerts() const
    {
        Strings out;
        for (const auto& m : f.host.messages)
            if (m.kind == "alert")
                out.push_back(m.text);
        return out;
    }

    LinkFixture f;
    // What the application does to pause acquisition; none by default.
    std::function<void()> pauseData;
    QPointer<sensorWin> window;
    QPointer<SupportWin> support;
};
