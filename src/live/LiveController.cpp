/*
 * Forwards live-window events to the live record and to LiveServices, in the order each action
 * needs. Closing pauses a running stream before step collection is reset and the application
 * forgets the window. The continuous-data command switches the mode only when startSpoolFile
 * succeeds.
 */
#include "live/LiveController.h"

#include "files/SpoolFile.h"
#include "link/cMaster.h"
#include "live/LiveServices.h"
#include "record/cData.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"

LiveController::LiveController(cData& live, const cMaster& master, LiveServices& services)
    : live_(live), master_(master), services_(services)
{
}

void LiveController::Event_Close()
{
    // Only a streaming master is paused; the reset and the window-closed notice run in every case.
    if (master_.isStreaming()) {
        services_.UIPause();
        services_.setDataLink(Globals::linkstatus::busy, LocalizationStrings::DataPausedStr());
        services_.stopData(master_.laserpowered, false);
        services_.stopspooling();
    }
    services_.ResetSteps();
    services_.liveWindowClosed();
}

void LiveController::Event_Activate()
{
    services_.showControlPanel();
    services_.selectControlLivePage();
}

std::vector<Live::MenuItemState> LiveController::Event_EnableMenuItems() const
{
    return Live::liveMenuEnabling(live_.StanceComplete, services_.getMasterLink(), services_.getSensorLink());
}

bool LiveController::_filecontinuousdata_Action()
{
    FileShared shared = services_.fileShared();
    const SpoolFileChooser choose = [this](const std::string& defaultName) {
        return services_.chooseSpoolFile(defaultName);
    };
    // The chooser lambda lets startSpoolFile open the file dialog through the services only when
    // it calls it.
    if (startSpoolFile(live_, shared, choose, services_.localTime()))
        services_.setdatamode(Globals::DAQmode::spooling);
    return true;
}

void LiveController::initSteps()
{
    services_.enableAnalyzeButton(false);
    services_.setMenuItemEnabled(KavrenMenu::Command::FileSaveRecord, false);
    live_.StanceComplete = 0;
    services_.enableProcessButton(false);
    live_.init();
}

void LiveController::snapshotbtn_Action()
{
    live_.standingsnapshot();
    services_.playCameraShutter();
}

void LiveController::anglebox_Action(bool ticked)
{
    // The gyroscope is nulled before trackgyro turns on, so tracking starts from zero.
    if (ticked)
        services_.nullGyro();
    // The beep sounds for ticking and unticking alike.
    live_.context().host.beep();
    live_.trackgyro = ticked;
}
