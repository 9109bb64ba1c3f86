#include "link/qt/cStreamer.h"

#include <string_view>

#include "shell/Clock.h"
#include "link/FrameCodec.h"
#include "link/FrameReader.h"
#include "link/protocol/LinkLamps.h"
#include "link/SerialPort.h"
#include "link/protocol/cCom.h"
#include "record/cData.h"

namespace {
constexpr int kPeriodMs = 100;
} // namespace

cStreamer::cStreamer(cCom& com, cData& live, LinkLamps& lamps, const Globals::DAQmode& datamode, Clock& clock,
                     QObject* parent)
    : QObject(parent), com_(com), live_(live), lamps_(lamps), datamode_(datamode), clock_(clock)
{
    timer_.setInterval(kPeriodMs);
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, &cStreamer::Event_Action);
}

void cStreamer::start()
{
    ++generation_;
    timer_.start();
}

void cStreamer::stop()
{
    ++generation_;
    timer_.stop();
}

void cStreamer::Event_Action()
{
    // An exchange in progress owns the port; a tick inside a tick (a message
    // box pumping events) would cut the same bytes twice.
    if (inTick_ || com_.isBusy())
        return;
    SerialPort& port = com_.port();
    if (!port.isOpen() || port.errorCode() != 0) {
        // A connected port that closed or failed under the stream has gone away.
        if (timer_.isActive() && com_.connected && onPortLost)
            onPortLost();
        return;
    }
    inTick_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inTick_};

    const uint64_t generation = generation_;
    const QByteArray waiting = port.peekAll();
    const std::string_view bytes(waiting.constData(), static_cast<std::size_t>(waiting.size()));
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
    port.read(static_cast<qint64>(tick.consume));
}
