#include "protocol/cStreamer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "link/FrameCodec.h"
#include "link/FrameReader.h"
#include "link/LinkObserver.h"
#include "link/SerialPort.h"
#include "link/StreamTimer.h"
#include "link/cMaster.h"
#include "protocol/LinkLamps.h"
#include "protocol/cCom.h"
#include "record/cData.h"
#include "shell/Clock.h"
#include "texts/LocalizationStrings.h"

cStreamer::cStreamer(cCom& com, cData& live, LinkLamps& lamps, const Globals::DAQmode& datamode, Clock& clock,
                     StreamTimer& timer)
    : com_(com), live_(live), lamps_(lamps), datamode_(datamode), clock_(clock), timer_(timer)
{
}

void cStreamer::start()
{
    ++generation_;
    lastFrameUs_ = clock_.microseconds();
    framed_ = false;
    silent_ = false;
    // A lamp that a stop left saying so says the data is on its way.
    if (lamps_.getDataLink() == Globals::linkstatus::off && lamps_.dataText() == LocalizationStrings::DataStopStr())
        lamps_.setDataLink(Globals::linkstatus::busy, LocalizationStrings::DataStartStr());
    timer_.start(kPeriodMs, [this] { Event_Action(); });
    lamps_.observer().streamChanged(true);
}

void cStreamer::stop()
{
    const bool wasRunning = timer_.isActive();
    ++generation_;
    silent_ = false;
    timer_.stop();
    // What the frames last showed is no longer current: a lamp left green
    // with the steps counted (or "No Data") would show a stopped stream as
    // live. Whoever stopped it may say more (Data Paused).
    const bool showsStream =
        lamps_.getDataLink() == Globals::linkstatus::ready ||
        (lamps_.getDataLink() == Globals::linkstatus::busy && lamps_.dataText() == kNoDataText);
    if (showsStream)
        lamps_.setDataLink(Globals::linkstatus::off, LocalizationStrings::DataStopStr());
    if (wasRunning)
        lamps_.observer().streamChanged(false);
}

double cStreamer::silenceLimitUs() const
{
    constexpr double kSamplesPerFrame = 10;
    constexpr double kUnsetSampleTime = 0.01; // the master unit's own rate before one is set
    double t = live_.context().master.sampleTime;
    if (!std::isfinite(t) || t <= 0)
        t = kUnsetSampleTime;
    return std::max(kSilentFrames * kSamplesPerFrame * t * 1e6, 3.0 * kPeriodMs * 1000.0);
}

void cStreamer::noteSilence()
{
    // The unit's first frame may take a moment longer to come.
    constexpr double kFirstFrameGraceUs = 1e6;
    const double limit = silenceLimitUs() + (framed_ ? 0.0 : kFirstFrameGraceUs);
    if (silent_ || clock_.microseconds() - lastFrameUs_ < limit)
        return;
    silent_ = true;
    beforeSilence_ = lamps_.getDataLink();
    textBeforeSilence_ = lamps_.dataText();
    lamps_.setDataLink(Globals::linkstatus::busy, kNoDataText);
}

void cStreamer::endSilence()
{
    if (!silent_)
        return;
    silent_ = false;
    // Unless something has shown another state meanwhile.
    if (lamps_.getDataLink() == Globals::linkstatus::busy && lamps_.dataText() == kNoDataText)
        lamps_.setDataLink(beforeSilence_, textBeforeSilence_);
}

bool cStreamer::isActive() const { return timer_.isActive(); }

void cStreamer::Event_Action()
{
    // An exchange in progress owns the port; a tick inside a tick (a message
    // box pumping events) would cut the same bytes twice.
    if (inTick_ || com_.isBusy())
        return;
    SerialPort& port = com_.port();
    if (!port.isOpen() || port.errorCode() != 0) {
        // No stream runs on a closed port. A connected port that closed or
        // failed under the stream has gone away; a loss that an exchange
        // found has been shown already.
        stop();
        lastsampletime = 0;
        if (com_.connected)
            com_.lostPort();
        return;
    }
    inTick_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inTick_};

    const uint64_t generation = generation_;
    const std::string waiting = port.peekAll();
    const std::string_view bytes(waiting);
    const FrameReader::Tick tick = FrameReader::tick(bytes);

    for (const auto& event : tick.events) {
        if (event.kind != FrameReader::Event::Kind::goodFrame) {
            if (update)
                lamps_.dataLampWarning();
            continue;
        }
        live_.parseStream(bytes.substr(event.offset, FrameCodec::kFrameSize), update);
        // The record may have stopped the stream (an alert, exhausted
        // batteries): the stop has dropped what was waiting; touch nothing more.
        if (generation != generation_ || !port.isOpen())
            return;
        lastsampletime = clock_.ticks();
        lastFrameUs_ = clock_.microseconds();
        framed_ = true;
        endSilence();
        switch (datamode_) {
        case Globals::DAQmode::spooling:
            lamps_.setDataLink(Globals::linkstatus::ready, "Recording to disk");
            break;
        case Globals::DAQmode::collecting:
        case Globals::DAQmode::complete:
            if (update)
                lamps_.setDataLink(Globals::linkstatus::ready, live_.StepsStr());
            break;
        default:
            break;
        }
    }
    port.read(tick.consume);
    noteSilence();
}
