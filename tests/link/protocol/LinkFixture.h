#pragma once
// The device link on fakes: a scripted master unit behind an in-memory port
// on a stepped clock, the shared objects it works with, and a recording
// observer. Each test makes its own, so nothing leaks from one to the next.
//
//   LinkFixture f;
//   QVERIFY(f.link.connectAndPowerOn());
//   f.port.commands  // every command the link sent
//   f.observer.calls // every lamp, sound and button change

#include <QStringList>

#include <memory>
#include <numeric>

#include "BatteryForwarder.h"
#include "link/protocol/DeviceLink.h"
#include "support/FakeClock.h"
#include "support/FakeHost.h"
#include "support/qt/FakeSerialPort.h"
#include "support/qt/RecordingLinkObserver.h"
#include "ScriptedMaster.h"
#include "record/cData.h"
#include "link/cMaster.h"
#include "shell/cPrefs.h"
#include "link/cSensor.h"

class LinkFixture {
public:
    static constexpr const char* kPort = "/dev/ttyKVR0";

    LinkFixture()
        : live(RecordContext{sensor, master, prefs, datamode, host, clock, &recordObserver, nullptr}),
          link(LinkParts{port, clock, host, observer, prefs, master, sensor, live, datamode,
                         [this] { return platformPorts; }, [this](cData&) { ++spoolReopens; }})
    {
        prefs.pPortname = kPort;
        recordObserver.master = &link.master;
        live.context().zeroSource = &link.sensor;
    }

    // Connects and powers on; the calls and commands of the connection are
    // then forgotten, so a test sees only what follows.
    bool connected()
    {
        const bool up = link.connectAndPowerOn();
        port.commands.clear();
        port.commandTimesMs.clear();
        observer.calls.clear();
        host.messages.clear();
        clock.waits.clear();
        return up;
    }

    QStringList commands() const
    {
        QStringList out;
        for (const auto& c : port.commands)
            out << QString::fromLatin1(c);
        return out;
    }
    double waited() const { return std::accumulate(clock.waits.begin(), clock.waits.end(), 0.0); }
    QStringList boxes() const
    {
        QStringList out;
        for (const auto& m : host.messages)
            if (m.kind == "box")
                out << QString::fromStdString(m.text);
        return out;
    }

    FakeClock clock;
    FakeHost host;
    FakeSerialPort port{clock};
    ScriptedMaster device{port};
    RecordingLinkObserver observer;
    cPrefs prefs{"/nonexistent-prefs-folder", host};
    cMaster master;
    cSensor sensor;
    Globals::DAQmode datamode = Globals::DAQmode::idle;
    BatteryForwarder recordObserver;
    std::vector<std::string> platformPorts{kPort};
    int spoolReopens = 0;
    cData live;
    DeviceLink link;
};
