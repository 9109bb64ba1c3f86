#include "protocol/MasterLink.h"

#include "link/LinkObserver.h"
#include "link/LinkProtocol.h"
#include "link/SerialPort.h"
#include "files/SpoolFile.h"
#include "link/cMaster.h"
#include "protocol/LinkLamps.h"
#include "protocol/SensorLink.h"
#include "protocol/cCom.h"
#include "protocol/cStreamer.h"
#include "record/cData.h"
#include "shell/Clock.h"
#include "shell/Host.h"
#include "shell/cPrefs.h"
#include "texts/LocalizationStrings.h"

using Globals::linkstatus;

MasterLink::MasterLink(cCom& com, LinkLamps& lamps, SensorLink& sensor, cStreamer& streamer, Clock& clock,
                       Host& host, cPrefs& prefs, cMaster& master, cData& live, Globals::DAQmode& datamode,
                       SpoolReopener reopenSpool)
    : com_(com), lamps_(lamps), sensor_(sensor), streamer_(streamer), clock_(clock), host_(host), prefs_(prefs),
      master_(master), live_(live), datamode_(datamode), reopenSpool_(std::move(reopenSpool))
{
}

// --- Start-up and shut-down ---

bool MasterLink::powerON()
{
    // A zero belongs to the unit and the connection it was taken at: the
    // unit on the line now may be another, or have been loaded since.
    live_.forgetZero();
    clock_.wait(60);
    if (com_.cmd("U")) {
        const auto identity = LinkProtocol::identify(com_.lastStr, com_.port().portName());
        master_.mversion = identity.version;
        master_.id = identity.id;
    }
    com_.flush();
    if (!com_.cmd("S")) {
        masterError(LocalizationStrings::StartErrStr());
    } else {
        clock_.wait(60);
        if (initDAQ()) {
            lamps_.setMasterLink(linkstatus::ready, LocalizationStrings::BTConnectedStr());
            if (sensor_.init()) {
                sensorReady();
                // A unit with cells in doubt is not shown ready.
                sensor_.checkAtConnection();
            }
        }
    }
    const bool up = lamps_.getMasterLink() == linkstatus::ready && lamps_.getSensorLink() == linkstatus::ready;
    // A new connection warns of low batteries afresh: the batteries may have
    // been changed since the last warning, and exhausted ones must power the
    // unit off again.
    if (up)
        master_.batteryWarnState = cMaster::kBatteryFine;
    return up;
}

void MasterLink::masterError(const std::string& text)
{
    if (com_.connected)
        lamps_.setMasterLink(linkstatus::error, text);
}

void MasterLink::sensorReady()
{
    lamps_.setSensorLink(linkstatus::ready, LocalizationStrings::DVActiveStr());
    live_.doFirstCorrection = true;
}

bool MasterLink::initDAQ()
{
    // Settings the unit cannot use (a battery type it does not know would read
    // every battery as empty) take their defaults before they reach it.
    prefs_.checkprefsinited();

    checkBattery();
    if (!(master_.getBatteryLevel() > 0))
        checkBattery();
    if (!(master_.getBatteryLevel() > 0)) {
        masterError("Battery Check Error");
        return false;
    }
    lamps_.observer().batteryChanged();
    if (!setSampleRate()) {
        masterError("Sample Rate Error");
        return false;
    }
    nullGyro();
    if (!setDataFormat()) {
        masterError("Data Format Error");
        return false;
    }
    if (!com_.cmd("T")) {
        masterError("Temp Comp Error");
        return false;
    }
    return true;
}

bool MasterLink::setSampleRate()
{
    // A rate code the master unit does not know would leave the sample time
    // unset (0) on a first connection, and every later division by it
    // meaningless: such a code is sent as the default 100 Hz.
    Globals::rate code = prefs_.pSampleRate;
    if (!Globals::sampleSeconds(code))
        code = Globals::rate::r100Hz;
    if (!com_.cmd(LinkProtocol::sampleRateCommand(static_cast<int64_t>(code))))
        return false;
    master_.setSampleRate(code);
    return true;
}

bool MasterLink::setDataFormat() { return com_.cmd("F90"); }

void MasterLink::nullGyro()
{
    live_.gAngle = 0;
    live_.gHeading = 0;
}

void MasterLink::reset()
{
    com_.flush();
    lamps_.setDataLink(linkstatus::off, LocalizationStrings::DataStopStr());
    lamps_.setSensorLink(linkstatus::off, LocalizationStrings::PyrNotReadyStr());
    lamps_.setMasterLink(linkstatus::busy, LocalizationStrings::initStr());
    lamps_.observer().waitCursor(true);
    if (!com_.cmd("I") || !com_.cmd("T")) {
        masterError(LocalizationStrings::errStr1());
    } else if (powerON()) {
        lamps_.observer().StartNewTrial();
    }
    lamps_.observer().waitCursor(false);
}

void MasterLink::powerOFF()
{
    stopData(false, false);
    stopspooling();
    setdatamode(Globals::DAQmode::idle);
    com_.flush();
    lamps_.setDataLink(linkstatus::off, LocalizationStrings::DataStopStr());
    SendCommand(Globals::cmd::powerOff);
    com_.disconnect();
    lamps_.setSensorLink(linkstatus::off, LocalizationStrings::PyrNotReadyStr());
    lamps_.setMasterLink(linkstatus::off, LocalizationStrings::PwrOffstr());
    lamps_.observer().repaintPanel();
}

// --- Stream, laser, spool ---

bool MasterLink::startData(bool update)
{
    if (!com_.port().isOpen()) {
        streamer_.stop();
        master_.streaming = false;
        com_.showLinkDown();
        return false;
    }
    // Every road to a stream comes here: none starts one over a unit that
    // may not be used.
    if (!sensor_.mayBeUsed()) {
        refuseStream();
        return false;
    }
    master_.streaming = true;
    com_.flush();
    streamer_.update = update;
    live_.packets = 0;
    master_.goTime = clock_.ticks();
    if (reopenSpool_) {
        if (const std::string why = reopenSpool_(live_); !why.empty()) {
            if (datamode_ == Globals::DAQmode::spooling)
                stopspooling();
            sayBeside(why);
        }
    }
    streamer_.start();
    StartStreaming();
    return true;
}

void MasterLink::refuseStream()
{
    // A stream the unit still sends from before stops; no "G" follows.
    if (master_.streaming)
        stopData(master_.laserpowered, false);
    streamer_.stop();
    master_.streaming = false;
    if (datamode_ == Globals::DAQmode::spooling)
        stopspooling();
    lamps_.observer().UIPause();
    lamps_.setDataLink(linkstatus::off, LocalizationStrings::DataStopStr());
    sayBeside("The data cannot start. " + sensor_.whyNotUsable());
}

void MasterLink::sayBeside(const std::string& why)
{
    // Not modal: a road may refuse from inside a window's own showing.
    if (com_.holdsMessages())
        com_.say(why);
    else
        host_.popupmessage(1, why);
}

void MasterLink::stopData(bool laser, bool wait)
{
    const char* command = laser ? "SF0" : "SD0";
    streamer_.stop();
    if (!master_.streaming && wait) {
        com_.cmd(command);
    } else {
        com_.SendMessage(command);
        com_.waitUntilSent();
        com_.dropInput();
    }
    streamer_.lastsampletime = 0;
    master_.streaming = false;
    // Both stop commands also set the laser: the laser flag and its button
    // follow what was sent, or the next toggle would repeat the same command.
    if (master_.laserpowered != laser) {
        master_.laserpowered = laser;
        lamps_.observer().laserButton(laser);
    }
}

bool MasterLink::isStreaming() const { return master_.isStreaming(); }

void MasterLink::switchLaserON() { switchLaser(true); }

void MasterLink::switchLaserOFF() { switchLaser(false); }

void MasterLink::switchLaser(bool on)
{
    const bool wasStreaming = master_.streaming;
    if (master_.laserpowered == on)
        return;
    streamer_.stop();
    // The stop command switches the laser; only the unit's answer says it did.
    const bool confirmed = com_.stopCmd(on ? "SF0" : "SD0");
    streamer_.lastsampletime = 0;
    master_.streaming = false;
    if (confirmed) {
        lamps_.observer().playSound(on ? "laseronsnd" : "laseroffsnd");
        master_.laserpowered = on;
    } else if (com_.connected) {
        // Refused or unanswered: the laser is taken to be as it was.
        host_.beep();
    }
    lamps_.observer().laserButton(master_.laserpowered);
    clock_.wait(100);
    if (wasStreaming)
        startData(streamer_.update);
}

bool MasterLink::toggleLaser()
{
    if (master_.laserpowered)
        switchLaserOFF();
    else
        switchLaserON();
    return false;
}

void MasterLink::stopspooling()
{
    lamps_.observer().ResetSteps();
    setdatamode(Globals::DAQmode::collecting);
    // The last holder of the stream closes the file.
    live_.spoolTOS.reset();
}

std::string MasterLink::linkLost()
{
    if (datamode_ != Globals::DAQmode::spooling)
        return {};
    // The file the lines went into (a recording whose next file was asked
    // for and not chosen goes on in the file it had).
    const auto held = std::dynamic_pointer_cast<FileSpoolStream>(live_.spoolTOS);
    const std::filesystem::path file = held ? held->path() : live_.spoolfile;
    stopspooling();
    return file.empty() ? std::string() : spoolEndedByLinkText(file);
}

// --- Battery ---

void MasterLink::checkBattery()
{
    if (!com_.cmd("B")) {
        master_.clearBattery();
        return;
    }
    master_.setBatteryReading(LinkProtocol::decimalValue(com_.reply()), prefs_.pBattType);
}

void MasterLink::clearBattery() { master_.clearBattery(); }

double MasterLink::getBatteryLevel() const { return master_.getBatteryLevel(); }

void MasterLink::batteryStage(int64_t stage)
{
    switch (stage) {
    case cMaster::kBatteryLow:
        host_.popupmessage(1, LocalizationStrings::battstr1());
        break;
    case cMaster::kBatteryVeryLow:
        host_.popupmessage(1, LocalizationStrings::battstr2());
        break;
    case cMaster::kBatteryExhausted:
        powerOFF();
        host_.popupmessage(1, LocalizationStrings::battstr3());
        break;
    default:
        break;
    }
}

// --- Commands of the panel ---

void MasterLink::StartStreaming()
{
    com_.SendMessage("G");
    com_.waitUntilSent();
}

void MasterLink::SendCommand(Globals::cmd code)
{
    if (code == Globals::cmd::powerOff)
        com_.SendMessage("O");
    else if (code == Globals::cmd::t)
        com_.SendMessage("T");
    com_.waitUntilSent();
}

void MasterLink::setdatamode(Globals::DAQmode mode)
{
    datamode_ = mode;
    lamps_.observer().dataModeChanged(mode);
}
