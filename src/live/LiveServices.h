#pragma once
// What the live window asks of the rest of the application: the master
// unit's stream, the control panel, the data mode, the menu bar, the spool
// file's dialog and the sounds. The application answers with its shared
// objects; tests with a fake that records the calls.

#include <filesystem>
#include <string>

#include "files/RecordFiles.h"
#include "shell/GlobalsEnums.h"
#include "shell/MacDate.h"
#include "shell/MenuModel.h"

class LiveServices {
public:
    virtual ~LiveServices() = default;

    // --- The master unit ---
    // Stops the stream; `laser` is the state the laser keeps, `wait` whether to
    // wait for the master unit to fall silent.
    virtual void stopData(bool laser, bool wait) = 0;
    // Ends continuous recording to disk (and restarts step collection).
    virtual void stopspooling() = 0;
    // The live gyroscope angle starts again from 0.
    virtual void nullGyro() = 0;

    // --- The control panel ---
    // The play and pause buttons show paused.
    virtual void UIPause() = 0;
    virtual void setDataLink(Globals::linkstatus state, const std::string& text) = 0;
    // Restarts step collection.
    virtual void ResetSteps() = 0;
    virtual Globals::linkstatus getMasterLink() const = 0;
    virtual Globals::linkstatus getSensorLink() const = 0;
    // Shows the control panel (in front of our own windows) on its live page.
    virtual void showControlPanel() = 0;
    virtual void selectControlLivePage() = 0;
    virtual void enableAnalyzeButton(bool enabled) = 0;
    virtual void enableProcessButton(bool enabled) = 0;
    // The control panel's one-line debug label at its foot.
    virtual void setDebugText(const std::string& text) = 0;

    // --- The application ---
    virtual void setdatamode(Globals::DAQmode mode) = 0;
    // Enables or disables a menu item wherever it is shown.
    virtual void setMenuItemEnabled(KavrenMenu::Command item, bool enabled) = 0;
    // The save dialog of the spool file, offering `defaultName`: the chosen
    // file, or an empty path when the user cancels.
    virtual std::filesystem::path chooseSpoolFile(const std::string& defaultName) = 0;
    // The running trial number and the last folder used for records.
    virtual FileShared fileShared() = 0;
    // The desktop's local date and time, for the spool file's header.
    virtual Globals::LocalTimeSource& localTime() = 0;
    virtual void playCameraShutter() = 0;
    // The live window has closed: the application forgets it, so that the
    // next start of the stream builds a new one.
    virtual void liveWindowClosed() = 0;
};
