#pragma once
// What happens around a measurement of the pyramid angle or the body weight,
// whatever its window shows: the device and the live record are made ready
// when it opens, and put back as they were when it closes.
//
//   MeasurementRun run(live, services, MeasurementKind::angle);
//   run.open();                 // before the window's timer starts
//   ... every tick reads the live record (AngleMeasurement, WeightMeasurement) ...
//   run.angleComplete();        // the tick that completed the angle
//   run.close(m.accepted());    // Done; close(std::nullopt) for Cancel and the close box
//
// Opening, the angle: the laser on, the gyroscope zeroed and tracked, step
// collection from the start, a pause of 100 ms, then the stream (without
// refreshing the live view). The weight: the stream stopped (the laser as it
// is), step collection from the start, the stream, a beep.
//
// Closing, however the window closes: the stream stops and the laser, the
// live record (its steps, step detection and gyroscope angle), the data mode,
// the control panel's Process button and its data lamp and status line
// ("Usable Steps = 2") are put back as they were when the
// measurement opened, and the stream runs again if it ran then. What belongs
// to the stream rather than to the recording goes on as the measurement left
// it: the first frames' correction once made is not made again, and the
// gyroscope's rest reading stays the one measured last. A
// measurement's own steps are no trial: they never replace the recording the
// user had, nor leave a trial half collected behind. Done then stores its
// value (the angle correction in degrees, or the body weight in kg); Cancel
// and the close box store nothing.
//
// The stream starts only through the link's gate. Refused when the
// measurement opens, the run closes at once as Cancel would (its window then
// measures nothing and says so); refused when it closes, the status says the
// data is stopped.
//
// A measurement belongs to the connection of the link it opened on
// (SetupServices::connection). Once that link is lost, or another
// connection has begun (another unit, maybe, streaming another client), the
// measurement has ended: its window shows that it ended and why, its Done
// stores nothing, and nothing of it touches the link on the line now (no
// stop, no start, no laser). When no stream runs, the recording the user
// had comes back as after any measurement; a stream of the new connection,
// and the trial it started, are left as they are.

#include <cstdint>
#include <optional>

#include "record/cData.h"
#include "setup/SetupServices.h"
#include "shell/GlobalsEnums.h"

namespace Setup {

enum class MeasurementKind { angle, weight };

// What a measurement's window says when the stream was refused as it opened.
inline constexpr const char* kMeasurementWithoutData =
    "Data Stopped: nothing can be measured without the data. Cancel to close.";
// What it says once the link it measured on has gone.
inline constexpr const char* kMeasurementLinkLost =
    "The link to the sensor unit was lost: this measurement has ended, and nothing was stored. Cancel to close.";

class MeasurementRun {
public:
    MeasurementRun(cData& live, SetupServices& services, MeasurementKind kind);
    // A run still open is closed without storing anything.
    ~MeasurementRun();
    MeasurementRun(const MeasurementRun&) = delete;
    MeasurementRun& operator=(const MeasurementRun&) = delete;

    // False when the stream was refused (the link says why): the run is
    // then closed again, everything put back.
    bool open();
    // The angle is complete: tracking ends, the laser goes off (whatever
    // state it was in), and the chimes sound. Once only.
    void angleComplete();
    // Closes the run; stores `accepted` only while the link it opened on is
    // still the link on the line (else it ends as endIfLinkGone does).
    void close(std::optional<double> accepted);

    bool isOpen() const { return open_; }

    // Whether the link the measurement opened on has gone: lost, or another
    // connection begun since.
    bool linkGone() const;
    // Ends an open measurement whose link has gone, storing nothing and
    // touching nothing of the link on the line now. Answers whether the
    // measurement has ended so (now or earlier).
    bool endIfLinkGone();

private:
    // The recording, the data mode and the Process button as they were when
    // the measurement opened.
    void putBack();

    cData& live_;
    SetupServices& services_;
    MeasurementKind kind_;
    bool open_ = false;
    bool completed_ = false;
    // The link refused the stream: it is not asked for again.
    bool refused_ = false;
    // The connection it opened on, and whether it ended with that link.
    uint64_t connection_ = 0;
    bool endedByLink_ = false;
    // As things were when the measurement opened.
    std::optional<cData> recording_;
    bool wasStreaming_ = false;
    bool laserWasOn_ = false;
    Globals::DAQmode mode_ = Globals::DAQmode::idle;
    bool processEnabled_ = false;
    SetupServices::DataStatus dataStatus_;
};

} // namespace Setup
