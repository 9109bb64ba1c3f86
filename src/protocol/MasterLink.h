#pragma once
// The master unit's operations over the serial link: bringing it up and
// down, starting and stopping its stream, switching its laser, and reading
// and announcing its battery. The state they change is the one cMaster; the
// lamps show each stage.

#include <cstdint>
#include <functional>
#include <string>

#include "shell/GlobalsEnums.h"

class Clock;
class Host;
class LinkLamps;
class SensorLink;
class cCom;
class cData;
class cMaster;
class cPrefs;
class cStreamer;

class MasterLink {
public:
    // At every start of the stream: continuous recording goes on in the live
    // record's spool file only while that file is still the one it wrote (the
    // record files' business). Answers why it cannot go on; empty when it
    // can, or when no continuous recording runs.
    using SpoolReopener = std::function<std::string(cData&)>;

    MasterLink(cCom& com, LinkLamps& lamps, SensorLink& sensor, cStreamer& streamer, Clock& clock, Host& host,
               cPrefs& prefs, cMaster& master, cData& live, Globals::DAQmode& datamode,
               SpoolReopener reopenSpool = {});

    // --- Start-up and shut-down ---
    // Identifies and powers up the master unit, prepares acquisition and
    // reads the sensor unit. True when the master and sensor lamps both end ready.
    bool powerON();
    // Battery, sample rate, gyroscope zero, data format, temperature compensation.
    bool initDAQ();
    bool setSampleRate();
    bool setDataFormat();
    // Zeroes the live gyroscope angle.
    void nullGyro();
    // Re-initialises a connected master unit and, when it comes up, has a new trial start.
    void reset();
    // Stops everything, powers the master unit off and closes the port.
    void powerOFF();

    // --- Stream, laser, spool ---
    // Starts the stream, and answers whether it did. It is the one gate of
    // the stream: on a port that is not open (the link is down) it starts
    // nothing and the lamps say the link is down; while the sensor unit may
    // not be used (a cell in doubt, its calibration in error) it sends no
    // "G", says why once, ends continuous recording, and leaves the panel
    // paused with the data lamp saying the data is stopped. Continuous
    // recording whose file was removed, replaced or changed while the data
    // was stopped ends there, and says so; the stream starts all the same.
    bool startData(bool update);
    void stopData(bool laser, bool wait);
    bool isStreaming() const;
    // The laser on or off ("SF0", "SD0", which also stop the stream; a
    // stream that ran is started again). The laser flag, its sound and the
    // laser button follow only a command the master unit answered without
    // refusing; otherwise they stay as they were and the computer beeps.
    void switchLaserON();
    void switchLaserOFF();
    // Switches the laser to the other state; always false.
    bool toggleLaser();
    void stopspooling();
    // The link was given up (the port gone, the unit silent): continuous
    // recording ends, its file closed with every line recorded until then.
    // Answers what to say of it after the loss (empty: none ran).
    std::string linkLost();

    // --- Battery ---
    // Reads the battery with "B"; a failed read leaves the level at 0.
    void checkBattery();
    void clearBattery();
    double getBatteryLevel() const;
    // Announces a battery stage the stream newly reached: low "Batteries
    // low.", very low "Batteries very low.", exhausted powers the master unit
    // off first, then "Batteries exhausted.".
    void batteryStage(int64_t stage);

    // --- The panel's own commands to the master unit ---
    // 0 "O" (power off), 1 "T"; any other code sends nothing. Each waits until sent.
    void SendCommand(Globals::cmd code);

    // Stores the data mode and tells the panel.
    void setdatamode(Globals::DAQmode mode);

private:
    void switchLaser(bool on);
    // What a stream refused at the gate leaves.
    void refuseStream();
    // Says `why` as the stream's gate does: held with the operation's
    // messages, or in a message that does not stop acquisition.
    void sayBeside(const std::string& why);
    // "G": the master unit starts its stream. Only startData, the stream's
    // gate, sends it.
    void StartStreaming();
    // The sensor unit is ready: its lamp turns green, and the live record
    // zeroes the first frames of the next stream.
    void sensorReady();
    // Shows a failed step on the master lamp, unless the port went away
    // under it: the loss has said all there is to say.
    void masterError(const std::string& text);

    cCom& com_;
    LinkLamps& lamps_;
    SensorLink& sensor_;
    cStreamer& streamer_;
    Clock& clock_;
    Host& host_;
    cPrefs& prefs_;
    cMaster& master_;
    cData& live_;
    Globals::DAQmode& datamode_;
    SpoolReopener reopenSpool_;
};
