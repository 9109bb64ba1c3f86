#pragma once
// The control panel's recording control without its window: starting and
// pausing the stream, restarting step collection, following a trial's
// progress as stances complete, and zeroing the sensor unit. What it changes
// on the window goes through RecordingPanel; the master unit's stream and the
// data mode through Acquisition.

#include <string>

#include "record/Zeroing.h"
#include "shell/GlobalsEnums.h"

class Host;
class cData;

namespace ControlPanel {

// What the recording control changes on the control panel.
class RecordingPanel {
public:
    virtual ~RecordingPanel() = default;
    // Button faces: Pause pressed and Play released, or the other way round.
    virtual void UIPause() = 0;
    virtual void UIPlay() = 0;
    virtual void EnableProcess(bool on) = 0;
    virtual void setDataLink(Globals::linkstatus state, const std::string& text) = 0;
    // The data status line, written without changing the data link's state.
    virtual void showDataStatus(const std::string& text) = 0;
    // File > Save is disabled whenever the steps start again.
    virtual void disableSaveItem() = 0;
    // "button16", "Arrow" or "chimes".
    virtual void playSound(const std::string& name) = 0;
    // Creates, keeps and shows the live view when none is open.
    virtual void initKavrenLiveWin() = 0;
};

// The master unit's stream and the data mode.
class Acquisition {
public:
    virtual ~Acquisition() = default;
    virtual bool isStreaming() = 0;
    virtual bool laserpowered() = 0;
    // Switches the stream reader on and has the master unit stream; false
    // when the link refused to start it (and said why).
    virtual bool startData(bool update) = 0;
    // Stops the stream; `laser` keeps the laser on, `wait` waits for the reply.
    virtual void stopData(bool laser, bool wait) = 0;
    // Ends continuous recording; the steps restart and the data mode becomes 2.
    virtual void stopspooling() = 0;
    virtual Globals::DAQmode datamode() = 0;
    // The one writer of the data mode; it also sets the panel's buttons.
    virtual void setdatamode(Globals::DAQmode mode) = 0;
};

// Whether the present loads allow zeroing: the rule every zero follows.
using Zeroing::zeroAllowed;

// What a refused zero says: the limb is loaded, and what to do about it.
inline constexpr const char* kZeroRefused = "Cannot rezero with Dorvan loading so far out of range. Data stopped. "
                                            "Take the load off the limb, then press Reset Zero again.";

// Reset Zero restarts the steps; the Control menu's zero keeps them.
enum class AfterZero { restartSteps, keepSteps };

// What the trial's progress does to the panel, by data mode and complete stances.
struct Progress {
    enum class Process { unchanged, enable, disable };
    Process process = Process::unchanged;
    bool complete = false; // the sixth stance: steps text, chime, mode 1
    bool operator==(const Progress&) const = default;
};
Progress progressFor(Globals::DAQmode mode, int64_t stanceComplete);

class RecordingControl {
public:
    RecordingControl(RecordingPanel& panel, Acquisition& acquisition, cData& live, Host& host);

    // Play's stream if none runs, the steps afresh, collecting. When the
    // stream is refused the steps collected so far stay as they are.
    void StartNewTrial();
    // Play: the faces, and the stream when none runs (the live view opens).
    // Answers whether a stream runs; a refused one leaves the faces paused
    // and the data status saying the data is stopped.
    bool StreamData();
    // Pause: the faces, the stream stopped (the laser keeps its state), and
    // continuous recording ended when it ran.
    void PauseData();
    void ResetSteps();
    void initSteps();
    // The trial's progress, each time a stance completes.
    void RTUpdate();
    // Reset Zero: the present loads (polled when no stream runs) taken as the
    // new zero when the limb is unloaded; otherwise acquisition stops, the
    // data status says so, and the alert says to take the load off. A zero
    // taken after such a refusal starts the data again when the refusal
    // stopped it (and neither Play nor Pause came between).
    void zero(AfterZero after = AfterZero::restartSteps);

private:
    RecordingPanel& panel_;
    Acquisition& acq_;
    cData& live_;
    Host& host_;
    // A refused zero stopped a running stream, which the next zero taken starts again.
    bool restartAfterZero_ = false;
};

} // namespace ControlPanel
