#pragma once
// The Kavren Master unit with a Dorvan sensor unit behind it, as a protocol
// engine: bytes come in with the time they arrived, bytes go out when the
// device has put them on the line. It keeps no clock of its own and does no
// input or output, so a test steps it through time at will and the program
// runs it over a pseudo-terminal.
//
// What the unit does, seen from the port:
// - When the port is opened (a session begins) it sends its banner: a first
//   line, then the firmware line, each ended by CR LF. A unit that was
//   powered off powers on, as if its Start button had been pressed.
// - Every command is one line ended by CR (a LF before a command is skipped).
//   The unit echoes the command's text, then answers:
//     s                 CR LF "Ruzo" CR LF (ready; no prompt)
//     U                 (identity) on model 2; model 1 knows no U: "? Unknown Command"
//     B                 (battery reading), decimal, 0 to 127
//     T                 (degrees C)
//     M                 (LR AP AX) raw counts of one sample, decimal
//     E<addr>           (HH) the byte, two hex digits
//     K<addr> <n-1>     "(", the n bytes raw, ")" CR LF ">"
//     L<addr> <n-1> <guard>  "(" CR LF when ready; then exactly n raw bytes;
//                       then ")" CR LF ">" once stored, "?" CR LF ">" on error
//                       (model 2 only)
//     R0 ... R7         sets the sample rate: 1, 2, 5, 10, 20, 50, 100, 150 Hz
//     S, F90, I, SF0, SD0, S2, W<addr> <hh>   CR LF ">"
//     G                 no answer: the stream of 52-byte frames starts
//     O                 no answer: the unit powers off and ignores everything
//                       until the port is opened again or Start is pressed
//   Values stand between "(" and ")". Every answer ends with ">", except
//   s's (with "Ruzo") and a bulk write's acceptance, so that the answer
//   carries one of the end marks the application waits for.
//   An unknown command gets CR LF "? Unknown Command" CR LF ">"; a known one
//   whose arguments do not read, or out of range, CR LF "?" CR LF ">".
//   A bulk write whose data stop for bulkIdleTimeout is given up with "?".
// - The line runs at its speed both ways (unless pacing is off): a byte
//   reaches the unit one byte time after the one before it, however many
//   the application hands over at once, and the unit's bytes leave the
//   same way.
// - While streaming, a frame of ten samples leaves every ten sample times.
// - The battery drains while the unit is powered; the stream's status byte
//   and B report it.
// - The counts it sends follow the calibration its memory holds when it is
//   made (a later write of new texts changes what the application reads,
//   not what the sensor measures).

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "kavren-emulator/Faults.h"
#include "kavren-emulator/Protocol.h"
#include "kavren-emulator/SensorMemory.h"
#include "synth/Battery.h"
#include "synth/Client.h"
#include "synth/FrameStream.h"

namespace emulator {

struct DeviceConfig {
    int masterModel = 2;
    std::string masterId = "KM2-00417";
    std::string bannerTitle = "Kavren Master";
    std::string firmware; // empty: the model's own
    uint8_t guard = 0xA5; // the last field of every bulk-write command
    SensorSetup sensor;

    // The client; its sample time follows the rate the application sets.
    synth::Gait gait;
    synth::PyramidOrientation orientation = synth::PyramidOrientation::down;
    int gyroRest = 0;
    // Foot off the ground for liftSeconds of stream, then standing for
    // standSeconds, then walking; unless routine is off (then the foot stays
    // off the ground until told otherwise) or the console takes over. While
    // the routine holds, switching the laser on (to align it with the line
    // of progression, as a pyramid angle measurement starts) has the client
    // stop and go through it again: the foot lifted, standing still facing
    // along the line, then walking on.
    bool routine = true;
    double liftSeconds = 0.5;
    double standSeconds = 3.0;

    double batteryLevel = 0.9;   // 0 empty to 1 full
    double drainPerHour = 0.2;   // of the level, per hour the unit is powered
    synth::BatteryType batteryType = synth::BatteryType::nimh;
    double temperature = 25.5;   // degrees Celsius

    Micros replyDelay = 1000;     // from a command's carriage return to its answer
    Micros bannerDelay = 15000;   // from the port's opening to the banner
    bool pacing = true;           // bytes cross the line at its speed, both ways
    int bytesPerSecond = 11520;   // 115200 baud, 8N1
    Micros bulkIdleTimeout = 2'000'000;
    uint32_t seed = 1;            // garbage bytes
};

// The firmware line of a model's banner when none is given.
std::string defaultFirmware(int masterModel);

// Seconds between samples for a rate index 0 to 7; nothing for another index.
std::optional<double> sampleSecondsForRate(int index);

struct LogEntry {
    Micros at = 0;
    bool command = false; // a command received (else an event of the device)
    std::string text;
    // For a command: the time since the command before it, so that the pace
    // the application keeps can be read from the log; -1 for the first.
    Micros sincePrevious = -1;
};

class Device {
public:
    explicit Device(const DeviceConfig& config);
    Device(const DeviceConfig& config, SensorMemory memory);

    // The port.
    void open(Micros now);
    void close(Micros now);
    bool sessionOpen() const { return session_; }
    // Bytes the application sent at `now`; with pacing they reach the unit
    // one after the other at the line's speed.
    void receive(std::string_view bytes, Micros now);
    // The bytes that have reached the application's end of the line by now.
    std::string transmit(Micros now);
    // When transmit() may next have something, or a timed event is due;
    // nothing while the device waits only for input.
    std::optional<Micros> nextActivity() const;

    // The log since the last call: every command received, and what the
    // device did that a tester wants to see (session, stream, laser, power,
    // memory writes, faults).
    std::vector<LogEntry> takeLog();

    // Controls from outside the port: the person, the buttons, the faults.
    synth::Client& client() { return stream_.client(); }
    void stand();
    void walk();
    void lift();
    void setGait(const synth::Gait& gait);
    const synth::Gait& gait() const { return stream_.client().gait(); }
    void setBatteryLevel(double level);
    void setDrainPerHour(double perHour);
    void setTemperature(double celsius);
    void pressCheck(Micros now, Micros forHowLong); // held for a while
    void holdCheck(bool held);
    void pressStart(Micros now);                    // powers the unit on
    // Arms a fault. One that acts at once (garbage, a drop, with no command
    // to wait for) acts in the session that is open, or, before any
    // session, when the next one opens.
    void arm(const Fault& fault, Micros now);
    // Writes the sensor unit's memory directly, as on the bench with its
    // programmer (the counts it measures keep following the calibration it
    // was made with).
    void writeMemory(uint32_t address, std::string_view bytes);
    void clearFaults();
    void restoreLink(Micros now);

    // State, for the console and for tests.
    bool powered() const { return powered_; }
    bool streaming() const { return streaming_; }
    bool laserOn() const { return laser_; }
    bool linkUp() const { return linkUp_; }
    bool inBulkWrite() const { return bulk_.has_value(); }
    int rateIndex() const { return rateIndex_; }
    double batteryLevel() const { return battery_; }
    int batteryReading() const;
    uint64_t framesSent() const { return stream_.framesSent(); }
    const SensorMemory& memory() const { return memory_; }
    const std::vector<Fault>& faults() const { return faults_; }
    const DeviceConfig& config() const { return config_; }
    // True once since the last call when a command has written the memory.
    bool takeMemoryWritten();
    std::string status() const;

private:
    enum class EventKind { send, handle, bulkIdleCheck, linkDown, linkUp };
    struct Event {
        EventKind kind = EventKind::send;
        std::string bytes;  // send
        Command command;    // handle
        Micros duration = -1; // linkDown

        static Event of(EventKind kind)
        {
            Event e;
            e.kind = kind;
            return e;
        }
        static Event sending(std::string bytes)
        {
            Event e;
            e.bytes = std::move(bytes);
            return e;
        }
        static Event handling(Command command)
        {
            Event e;
            e.kind = EventKind::handle;
            e.command = std::move(command);
            return e;
        }
        static Event droppingLink(Micros duration)
        {
            Event e;
            e.kind = EventKind::linkDown;
            e.duration = duration;
            return e;
        }
    };
    struct BulkWrite {
        Command command;
        std::string data;
        Micros lastByteAt = 0;
        bool stall = false;
        std::optional<Fault> dataFault;
        bool lose = false;
    };
    struct Chunk {
        Micros at = 0;
        std::string bytes;
        std::size_t sent = 0;
    };

    void advance(Micros now);
    // When the next byte on its way in has crossed the line; kNever for none.
    Micros nextByteIn() const;
    // One byte has reached the unit.
    void take(char ch, Micros now);
    void runEvent(const Event& e, Micros at);
    void emitFrame(Micros at);
    void applyRoutine();
    // The laser came on: the client stops, lifts the foot, stands still along
    // the line of progression, then walks on.
    void standForTheLaser(Micros now);
    void drainBattery(Micros now);

    void schedule(Micros at, Event e);
    void send(std::string bytes, Micros at);          // after the reply delay
    void toLine(std::string bytes, Micros at);        // onto the line now
    void log(Micros at, std::string text, bool command = false);

    void onLine(std::string_view line, Micros now);
    void onBulkByte(char byte, Micros now);
    void finishBulk(Micros now);
    void handle(const Command& c, Micros now);
    // `lose`: a memory write answered as done and not stored (a fault).
    void execute(const Command& c, Micros now, bool stall = false, bool lose = false);
    void refuse(const Command& c, Micros now);
    // One polled reading of the client's present load: the three counts at single blanks.
    std::string measurement();
    void startStream(Micros now);
    void stopStream(Micros now, const char* why);
    std::optional<Fault> takeFault(const Command& c);
    std::optional<Fault> takeDataFault();
    std::string garbage(int n);
    void linkDown(Micros now, Micros duration);
    void fireAtOnce(const Fault& fault, Micros now);

    DeviceConfig config_;
    SensorMemory memory_;
    synth::FrameStream stream_;
    synth::Calibration trueCalibration_;
    std::mt19937 rng_;

    bool session_ = false;
    bool powered_ = true;
    bool linkUp_ = true;
    Micros linkUpAt_ = -1; // when a timed drop ends
    bool streaming_ = false;
    bool laser_ = false;
    bool analogOn_ = false;
    int rateIndex_ = 6;
    Micros streamStart_ = 0;
    uint64_t streamFrames_ = 0; // since the stream started
    Micros nextFrameAt_ = 0;

    double battery_ = 0.9;
    Micros batteryClock_ = 0;
    Micros checkUntil_ = -1;
    bool checkHeld_ = false;
    bool routineActive_ = true;
    int routineStage_ = 0; // 0 lifted, 1 standing, 2 walking
    double routineOrigin_ = 0; // stream seconds at which the routine started
    // Whether the laser coming on has the client stand still and walk on:
    // while the routine is the client's, not the console's.
    bool laserRoutine_ = true;

    std::string lineBuffer_;
    bool lineTooLong_ = false;
    std::optional<BulkWrite> bulk_;

    std::multimap<Micros, Event> events_;
    std::deque<Chunk> line_;
    double lineFree_ = 0; // when the line finishes what it has sent, microseconds
    std::deque<Chunk> incoming_; // what the application sent, still on its way in
    double incomingFree_ = 0;    // when the last byte taken in had crossed the line
    Micros now_ = 0;

    std::vector<Fault> faults_;
    // Faults that act at once (garbage, a drop), armed before any session:
    // they act when the first session opens.
    std::vector<Fault> sessionFaults_;
    int badFrames_ = 0; // frames left to spoil; negative: always
    std::vector<LogEntry> log_;
    bool memoryWritten_ = false;
    bool inputLostLogged_ = false;
    Micros lastCommandAt_ = -1;
    bool clipLogged_ = false;
};

} // namespace emulator
