/*
 * Simulates the master unit at the far end of a serial port on a virtual clock counted in
 * microseconds. Bytes from the application enter through receive and are paced at bytesPerSecond.
 * take gathers them into lines, and handle and execute answer them. Replies, link drops and other
 * timed actions become entries in events_, keyed by time. Outgoing bytes wait in line_ until
 * transmit lets them out at the line's byte rate. advance alone moves the clock, running whichever
 * is earliest of the next event, stream frame or incoming byte, and draining the battery as it
 * goes. Armed faults wait in faults_ and change how a matching command is answered.
 */
#include "kavren-emulator/Device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace emulator {

namespace {

// In the minimum comparisons of advance and nextActivity this means "nothing due".
constexpr Micros kNever = std::numeric_limits<Micros>::max();
// A command line longer than this is no command of the unit's.
constexpr std::size_t kMaxLine = 80;
// In sampleSecondsForRate's table, index 6 is 0.01 s a sample, or 100 Hz. The reset command
// returns to this rate.
constexpr int kDefaultRate = 6;
// Frames are spaced this many sample periods apart. At index 6 that is 0.01 * 10 = 0.1 s, or
// 100000 us.
constexpr double kSamplesPerFrame = 10;

const char* const kPrompt = "\r\n>";

// NaN becomes 0, because std::clamp would pass NaN through unchanged.
double clampLevel(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

std::string formatSeconds(Micros us)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f s", static_cast<double>(us) / 1e6);
    return buf;
}

// The byte at 0x0F goes to calibrationAddresses, which gives where the three slope texts lie.
synth::Calibration calibrationOf(const SensorMemory& m)
{
    // The unit's true slopes are those its memory holds when it powers up,
    // read as the application reads them, so that a correct decoder recovers
    // the client's loads exactly. The application zeroes the skew at every
    // connection, so the counts carry none.
    const CalibrationAddresses at = calibrationAddresses(m.at(0x0F));
    synth::Calibration c;
    c.lrSlope = readCalibrationText(m.read(at.lr, kCalibrationTextBytes));
    c.apSlope = readCalibrationText(m.read(at.ap, kCalibrationTextBytes));
    c.axSlope = readCalibrationText(m.read(at.ax, kCalibrationTextBytes));
    return c;
}

} // namespace

std::string defaultFirmware(int masterModel)
{
    return masterModel == 2 ? "Firmware 2.31" : "Firmware 1.07";
}

std::optional<double> sampleSecondsForRate(int index)
{
    // Indices 0 to 7 run from 1 s down to 1/150 s a sample. Any other index gives nullopt: execute
    // answers it with a refusal, and the timing code falls back to 0.01.
    static constexpr double kSeconds[] = {1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 1.0 / 150.0};
    if (index < 0 || index > 7)
        return std::nullopt;
    return kSeconds[index];
}

Device::Device(const DeviceConfig& config) : Device(config, SensorMemory::standard(config.sensor)) {}

// The stream and trueCalibration_ both take the slopes the memory holds at construction. Later
// memory writes do not recompute trueCalibration_ in this file.
Device::Device(const DeviceConfig& config, SensorMemory memory)
    : config_(config),
      memory_(std::move(memory)),
      stream_(config.gait, calibrationOf(memory_), config.orientation),
      trueCalibration_(calibrationOf(memory_)),
      rng_(config.seed)
{
    // Defaults are applied here: empty firmware takes the model's default text, a byte rate of
    // zero or less becomes 11520, and negative delays become 0.
    if (config_.firmware.empty())
        config_.firmware = defaultFirmware(config_.masterModel);
    if (config_.bytesPerSecond <= 0)
        config_.bytesPerSecond = 11520;
    config_.replyDelay = std::max<Micros>(0, config_.replyDelay);
    config_.bannerDelay = std::max<Micros>(0, config_.bannerDelay);
    battery_ = clampLevel(config_.batteryLevel);
    // With the routine on, the client lifts the foot, then stands, then walks. The routine runs
    // again on a laser-on for as long as laserRoutine_ stays set.
    routineActive_ = config_.routine;
    laserRoutine_ = config_.routine;
    stream_.setGyroRest(config_.gyroRest);
    stream_.setTemperature(config_.temperature);
    // This passes through setGait so that the gait's sample time follows the current rate index.
    setGait(config_.gait);
}

// ---------------------------------------------------------------- the port

void Device::open(Micros now)
{
    advance(now);
    // Reopening an open port closes it first, so the old session's pending input is taken and its
    // output discarded just as close does.
    if (session_)
        close(now);
    session_ = true;
    linkUp_ = true;
    linkUpAt_ = -1;
    incoming_.clear();
    lineBuffer_.clear();
    lineTooLong_ = false;
    lastCommandAt_ = -1;
    log(now, "port opened");
    // A powered-off unit is switched on, which queues the banner. A powered unit sends the banner
    // again after bannerDelay.
    if (!powered_)
        pressStart(now); // sends the banner
    else
        schedule(now + config_.bannerDelay, Event::sending(config_.bannerTitle + "\r\n" + config_.firmware + "\r\n"));
    // std::exchange empties sessionFaults_ before they fire, so each waiting fault fires once.
    for (const Fault& f : std::exchange(sessionFaults_, {}))
        fireAtOnce(f, now);
}

void Device::close(Micros now)
{
    advance(now);
    if (!session_)
        return;
    // What the application sent before it closed the port is on the line
    // already: it still reaches the unit (the power-off command, say).
    while (!incoming_.empty())
        advance(std::max(now_, nextByteIn()));
    // With the link gone the master unit stops streaming; what it had not yet
    // sent is lost.
    stopStream(now, "port closed");
    // A bulk write still in progress is dropped without a reply.
    if (bulk_) {
        log(now, "bulk write abandoned: port closed");
        bulk_.reset();
    }
    session_ = false;
    // The next session starts with the link up even if a drop was under way. Clearing events_ also
    // cancels any scheduled replies, drops and restores.
    linkUp_ = true;
    linkUpAt_ = -1;
    events_.clear();
    line_.clear();
    incoming_.clear();
    lineBuffer_.clear();
    lineTooLong_ = false;
    log(now, "port closed");
}

// With pacing off, every byte is taken at once at now. With pacing on, the chunk waits in
// incoming_ and advance feeds it in one byte at a time. Input during a link outage is thrown away
// and logged once per outage.
void Device::receive(std::string_view bytes, Micros now)
{
    advance(now);
    if (!session_ || bytes.empty())
        return;
    if (!linkUp_) {
        if (!inputLostLogged_)
            log(now, "input lost: the link is down");
        inputLostLogged_ = true;
        return;
    }
    inputLostLogged_ = false;
    if (!config_.pacing) {
        for (char ch : bytes)
            take(ch, now);
        return;
    }
    incoming_.push_back(Chunk{now, std::string(bytes)});
    advance(now);
}

// A byte is complete one byte time after the later of when the input line was last free and when
// its chunk arrived. At 11520 bytes/s that is about 86.8 us, so a chunk arriving at 1000 on an
// idle line gives ceil(1086.8) = 1087.
Micros Device::nextByteIn() const
{
    if (incoming_.empty())
        return kNever;
    const double byteUs = 1e6 / config_.bytesPerSecond;
    const double at = std::max(incomingFree_, static_cast<double>(incoming_.front().at)) + byteUs;
    return static_cast<Micros>(std::ceil(at));
}

// During a bulk write every byte, CR included, is data. Otherwise CR ends a line, and an LF on an
// empty buffer is dropped, while an LF inside a line is kept. Bytes past kMaxLine are discarded,
// and the line earns a "?" on its CR, but only while powered.
void Device::take(char ch, Micros now)
{
    if (bulk_) {
        onBulkByte(ch, now);
        return;
    }
    if (ch == '\r') {
        if (lineTooLong_) {
            log(now, "(a line of more than " + std::to_string(kMaxLine) + " bytes)", true);
            if (powered_)
                send("\r\n?" + std::string(kPrompt), now);
        } else {
            onLine(lineBuffer_, now);
        }
        lineBuffer_.clear();
        lineTooLong_ = false;
        return;
    }
    if (ch == '\n' && lineBuffer_.empty())
        return; // the LF of a CR LF, or a stray one
    if (lineBuffer_.size() >= kMaxLine)
        lineTooLong_ = true;
    else
        lineBuffer_ += ch;
}

// Hands out the bytes the line could have carried by now. Each chunk starts at the later of
// lineFree_ and its queue time, and room counts whole byte times since then. At 11520 bytes/s, a
// 10-byte chunk queued at 0 with transmit called at 500 us gets room floor(5.76) = 5. Five bytes
// go out, lineFree_ becomes about 434 and the other five wait. With pacing off, everything queued
// goes out at once.
std::string Device::transmit(Micros now)
{
    advance(now);
    std::string out;
    if (!config_.pacing) {
        for (const Chunk& c : line_)
            out += c.bytes;
        line_.clear();
        return out;
    }
    const double byteUs = 1e6 / config_.bytesPerSecond;
    while (!line_.empty()) {
        Chunk& c = line_.front();
        const double start = std::max(lineFree_, static_cast<double>(c.at));
        const double room = std::floor((static_cast<double>(now) - start) / byteUs);
        if (room < 1)
            break;
        const std::size_t left = c.bytes.size() - c.sent;
        const std::size_t n = room >= static_cast<double>(left) ? left : static_cast<std::size_t>(room);
        out.append(c.bytes, c.sent, n);
        c.sent += n;
        lineFree_ = start + static_cast<double>(n) * byteUs;
        // A partly sent chunk stops the loop, so later chunks wait behind it.
        if (c.sent < c.bytes.size())
            break;
        line_.pop_front();
    }
    return out;
}

// Returns the earliest time something will happen: an event, a frame (only while streaming and
// powered), an incoming byte, or the next outgoing byte completing. It returns nullopt when
// nothing is pending.
std::optional<Micros> Device::nextActivity() const
{
    Micros t = kNever;
    if (!events_.empty())
        t = events_.begin()->first;
    if (streaming_ && powered_)
        t = std::min(t, nextFrameAt_);
    t = std::min(t, nextByteIn());
    if (!line_.empty()) {
        const Chunk& c = line_.front();
        if (config_.pacing) {
            const double byteUs = 1e6 / config_.bytesPerSecond;
            const double next = std::max(lineFree_, static_cast<double>(c.at)) + byteUs;
            t = std::min(t, static_cast<Micros>(std::ceil(next)));
        } else {
            t = std::min(t, c.at);
        }
    }
    if (t == kNever)
        return std::nullopt;
    return t;
}

// The swap hands the entries over and leaves log_ empty, so each entry is returned once.
std::vector<LogEntry> Device::takeLog()
{
    std::vector<LogEntry> out;
    out.swap(log_);
    return out;
}

// Reports whether memory changed since the last call and resets the flag.
bool Device::takeMemoryWritten()
{
    return std::exchange(memoryWritten_, false);
}

// ---------------------------------------------------------------- time

void Device::advance(Micros now)
{
    // Time never goes backwards: an earlier now is raised to now_, so a late call runs nothing
    // twice.
    now = std::max(now, now_);
    for (;;) {
        const Micros tEvent = events_.empty() ? kNever : events_.begin()->first;
        const Micros tFrame = streaming_ && powered_ ? nextFrameAt_ : kNever;
        const Micros tIn = nextByteIn();
        // On ties a byte goes only when it is strictly earliest, and a frame beats an event due at
        // the same time.
        const Micros t = std::min({tEvent, tFrame, tIn});
        if (t > now)
            break;
        // The battery is drained up to t before the item runs, so a frame reports the level at its
        // own moment.
        drainBattery(t);
        now_ = t;
        if (tIn < tEvent && tIn < tFrame) {
            // A byte in: what was due at the same time went first.
            Chunk& c = incoming_.front();
            incomingFree_ = std::max(incomingFree_, static_cast<double>(c.at)) + 1e6 / config_.bytesPerSecond;
            const char ch = c.bytes[c.sent++];
            if (c.sent == c.bytes.size())
                incoming_.pop_front();
            take(ch, t);
        } else if (tFrame <= tEvent) {
            emitFrame(t);
            ++streamFrames_;
            const double period = sampleSecondsForRate(rateIndex_).value_or(0.01) * kSamplesPerFrame * 1e6;
            // Frame times are counted from streamStart_ rather than by adding the period to the
            // last frame, so rounding never builds up. At a period of 100000 us, frame n+1 is due
            // at streamStart_ + (n+1) * 100000.
            nextFrameAt_ = streamStart_ + std::llround(static_cast<double>(streamFrames_ + 1) * period);
        } else {
            auto it = events_.begin();
            // The event is moved out and erased before it runs, because running it may schedule
            // further events.
            Event e = std::move(it->second);
            events_.erase(it);
            runEvent(e, t);
        }
    }
    drainBattery(now);
    now_ = now;
}

void Device::runEvent(const Event& e, Micros at)
{
    switch (e.kind) {
    case EventKind::send:
        toLine(e.bytes, at);
        break;
    case EventKind::handle:
        // This is checked when the event runs, because power may have gone off since a late fault
        // scheduled the command.
        if (session_ && powered_)
            execute(e.command, at);
        break;
    case EventKind::bulkIdleCheck:
        if (!bulk_)
            break;
        // If no byte has come for bulkIdleTimeout, the write is given up with a "?". Otherwise the
        // check is rescheduled from the last byte: with a 2 s timeout and the last byte at 1.5 s,
        // a check at 2 s reschedules for 3.5 s.
        if (at - bulk_->lastByteAt >= config_.bulkIdleTimeout) {
            log(at, "bulk write given up: " + std::to_string(bulk_->data.size()) + " of " +
                        std::to_string(bulk_->command.count) + " bytes came");
            bulk_.reset();
            send("?" + std::string(kPrompt), at);
        } else {
            schedule(bulk_->lastByteAt + config_.bulkIdleTimeout, Event::of(EventKind::bulkIdleCheck));
        }
        break;
    case EventKind::linkDown:
        linkDown(at, e.duration);
        break;
    case EventKind::linkUp:
        // Only the restore belonging to the current drop applies. An older one left over after
        // restoreLink and a new drop has a different linkUpAt_ and is ignored.
        if (!linkUp_ && linkUpAt_ == at) {
            linkUp_ = true;
            linkUpAt_ = -1;
            log(at, "link restored");
        }
        break;
    }
}

void Device::drainBattery(Micros now)
{
    // drainPerHour is a fraction of the level per hour, and an hour is 3.6e9 us. At 0.1 an hour,
    // 1.8e9 us powered lowers the level by 0.05. The clock moves on even while the unit is
    // unpowered, so time spent off is never charged later.
    if (powered_ && now > batteryClock_)
        battery_ = clampLevel(battery_ - config_.drainPerHour * static_cast<double>(now - batteryClock_) / 3.6e9);
    batteryClock_ = std::max(batteryClock_, now);
}

void Device::emitFrame(Micros at)
{
    // The routine runs first, so a change of activity already shows in this frame.
    applyRoutine();
    stream_.setBatteryReading(batteryReading());
    stream_.setCheckButton(checkHeld_ || at < checkUntil_);
    std::string frame = stream_.nextFrame();
    if (stream_.lastFrameClipped() && !clipLogged_) {
        log(at, "the client's loads exceed what the sensor unit's calibration can carry: counts clipped");
        clipLogged_ = true;
    }
    // badsum changes byte 51 of a full-size frame by one. A positive badFrames_ counts down to
    // zero; a negative one spoils every frame.
    if (badFrames_ != 0 && frame.size() == synth::kFrameBytes) {
        frame[51] = static_cast<char>(static_cast<uint8_t>(frame[51]) + 1);
        if (badFrames_ > 0)
            --badFrames_;
        log(at, "fault badsum: frame " + std::to_string(stream_.framesSent()) + " sent with a wrong checksum");
    }
    toLine(std::move(frame), at);
}

void Device::applyRoutine()
{
    if (!routineActive_)
        return;
    // Times are stream seconds since routineOrigin_. With liftSeconds 2 and standSeconds 5, the
    // client stands at 2 s and walks at 7 s.
    const double t = stream_.streamSeconds() - routineOrigin_;
    if (routineStage_ == 0 && t >= config_.liftSeconds) {
        stream_.client().stand();
        routineStage_ = 1;
        log(now_, "client stands");
    }
    if (routineStage_ == 1 && t >= config_.liftSeconds + config_.standSeconds) {
        stream_.client().walk();
        routineStage_ = 2;
        routineActive_ = false;
        log(now_, "client walks");
    }
}

void Device::standForTheLaser(Micros now)
{
    // The start routine again: the foot off the ground a moment, then
    // standing still along the line, the pyramid back at the heading it had
    // at the start, so that the walk that follows turns it to the client's
    // turn at every mid-stance, seen from there.
    stream_.client() = synth::Client(stream_.client().gait());
    routineOrigin_ = stream_.streamSeconds();
    routineStage_ = 0;
    routineActive_ = true;
    log(now, "client stops for the laser");
}

// ---------------------------------------------------------------- output

void Device::schedule(Micros at, Event e)
{
    events_.emplace(at, std::move(e));
}

void Device::send(std::string bytes, Micros at)
{
    // Every reply is delayed by replyDelay through the event queue. Frames and unaimed garbage use
    // toLine directly, with no delay.
    schedule(at + config_.replyDelay, Event::sending(std::move(bytes)));
}

void Device::toLine(std::string bytes, Micros at)
{
    // Output is dropped rather than queued while the port is closed or the link is down.
    if (!session_ || !linkUp_ || bytes.empty())
        return;
    line_.push_back(Chunk{at, std::move(bytes)});
}

void Device::log(Micros at, std::string text, bool command)
{
    log_.push_back(LogEntry{at, command, std::move(text)});
}

// ---------------------------------------------------------------- commands

void Device::onLine(std::string_view line, Micros now)
{
    const Command c = parseCommand(line);
    log(now, c.kind == CommandKind::empty ? "(empty line)" : printable(c.text), true);
    // The time since the previous command is -1 for the first line of a session, since open resets
    // lastCommandAt_.
    log_.back().sincePrevious = lastCommandAt_ < 0 ? -1 : now - lastCommandAt_;
    lastCommandAt_ = now;
    if (c.kind == CommandKind::empty)
        return;
    // Lines reaching a powered-off unit are logged and get no reply.
    if (!powered_) {
        log(now, "ignored: the unit is powered off");
        return;
    }
    handle(c, now);
}

void Device::handle(const Command& c, Micros now)
{
    // Garbage ahead of the reply, and a drop that this command sets off.
    for (auto it = faults_.begin(); it != faults_.end();) {
        const bool matches = it->command && aimsAt(*it, c);
        if (matches && (it->kind == FaultKind::garbage || it->kind == FaultKind::drop)) {
            log(now, "fault " + describe(*it) + ": fires");
            if (it->kind == FaultKind::garbage)
                send(garbage(it->bytes), now);
            else
                schedule(now + it->delay, Event::droppingLink(it->duration));
            // A drop fault is removed after it fires once. A garbage fault with remaining above 0
            // counts down and is removed at zero; with remaining 0 or less it stays armed.
            if (it->kind == FaultKind::drop || (it->remaining > 0 && --it->remaining == 0)) {
                it = faults_.erase(it);
                continue;
            }
        }
        ++it;
    }

    // After that, at most one answering fault applies: the first one in faults_ that matches takes
    // the place of the normal answer.
    const std::optional<Fault> f = takeFault(c);
    if (f) {
        log(now, "fault " + describe(*f) + ": fires on " + printable(c.text));
        switch (f->kind) {
        case FaultKind::noReply:
            return;
        case FaultKind::late:
            // The later handle event calls execute directly, so the delayed command takes no
            // second fault.
            schedule(now + f->delay, Event::handling(c));
            return;
        case FaultKind::refuse:
            refuse(c, now);
            return;
        case FaultKind::value:
            // The fault's value stands in place of the real one.
            send(c.text + "(" + f->value + ")" + kPrompt, now);
            return;
        case FaultKind::noSensor:
            send(c.text + "\r\nNo Pyramid\r\n", now);
            return;
        case FaultKind::xducer:
            send(c.text + "\r\nXDucer Fault\r\n", now);
            return;
        case FaultKind::stall:
            execute(c, now, true);
            return;
        case FaultKind::lose:
            execute(c, now, false, true);
            return;
        // For counts "12 -40 815", last is 6 and the middle of "815" is index 8. garbled gives "12
        // -40 8@5"; otherwise the last count is cut off, giving "12 -40".
        case FaultKind::field: {
            // The reading is taken as ever; its answer suffers on the way.
            std::string counts = measurement();
            const std::size_t last = counts.rfind(' ');
            if (f->garbled)
                counts[last + 1 + (counts.size() - last - 1) / 2] = '@';
            else
                counts.erase(last);
            send(c.text + "(" + counts + ")" + kPrompt, now);
            return;
        }
        default:
            break;
        }
    }
    execute(c, now);
}

std::optional<Fault> Device::takeFault(const Command& c)
{
    // noReply, late, refuse and value match any command they aim at, unless they wait for bulk
    // data. stall matches only block reads and bulk writes, and lose only byte and bulk writes.
    // field matches every measure and noSensor and xducer match every command that needs the
    // sensor unit, whatever they aim at. The counting of remaining works as in handle.
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        bool matches = false;
        const bool aimed = aimsAt(*it, c);
        switch (it->kind) {
        case FaultKind::noReply:
        case FaultKind::late:
        case FaultKind::refuse:
        case FaultKind::value:
            matches = !it->onData && aimed;
            break;
        case FaultKind::stall:
            matches = (c.kind == CommandKind::blockRead || c.kind == CommandKind::bulkWrite) && aimed;
            break;
        case FaultKind::lose:
            matches = (c.kind == CommandKind::writeByte || c.kind == CommandKind::bulkWrite) && aimed;
            break;
        case FaultKind::field:
            matches = c.kind == CommandKind::measure;
            break;
        case FaultKind::noSensor:
        case FaultKind::xducer:
            matches = needsSensorUnit(c.kind);
            break;
        default:
            break;
        }
        if (!matches)
            continue;
        Fault f = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            faults_.erase(it);
        return f;
    }
    return std::nullopt;
}

// This is taken when a bulk write starts, and finishBulk applies it once the data are complete.
std::optional<Fault> Device::takeDataFault()
{
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (!it->onData)
            continue;
        Fault f = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            faults_.erase(it);
        return f;
    }
    return std::nullopt;
}

std::string Device::measurement()
{
    // Each measure takes the client's next sample and encodes it with the slopes the memory held
    // at construction.
    const synth::RawCounts r = synth::toCounts(stream_.client().next(), trueCalibration_, config_.orientation);
    return std::to_string(r.lr) + " " + std::to_string(r.ap) + " " + std::to_string(r.ax);
}

void Device::refuse(const Command& c, Micros now)
{
    send(c.text + "\r\n?" + kPrompt, now);
}

void Device::execute(const Command& c, Micros now, bool stall, bool lose)
{
    const std::string& echo = c.text;
    // Every answer echoes the command text. ok adds only the prompt, and value wraps its value in
    // parentheses.
    const auto ok = [&] { send(echo + kPrompt, now); };
    const auto value = [&](const std::string& v) { send(echo + "(" + v + ")" + kPrompt, now); };
    const auto unknownCommand = [&] { send(echo + "\r\n? Unknown Command" + kPrompt, now); };

    switch (c.kind) {
    case CommandKind::start:
        send(echo + "\r\nRuzo\r\n", now);
        return;
    case CommandKind::identify:
        // The older unit knows no "U": its refusal names a command, which
        // is how the application tells the models apart.
        if (config_.masterModel == 2)
            value(config_.masterId);
        else
            unknownCommand();
        return;
    case CommandKind::powerAnalog:
        analogOn_ = true;
        ok();
        return;
    case CommandKind::battery:
        value(std::to_string(batteryReading()));
        return;
    case CommandKind::sampleRate: {
        const auto seconds = sampleSecondsForRate(static_cast<int>(c.value));
        if (!seconds) {
            refuse(c, now);
            return;
        }
        // A new rate updates the gait's sample time and restarts frame timing from now, so the new
        // period applies at once. Asking for the current rate leaves the stream untouched.
        if (rateIndex_ != static_cast<int>(c.value)) {
            rateIndex_ = static_cast<int>(c.value);
            setGait(gait());
            log(now, "sample rate " + std::to_string(std::lround(1.0 / *seconds)) + " Hz");
            if (streaming_) {
                streamStart_ = now;
                streamFrames_ = 0;
                nextFrameAt_ = now + std::llround(*seconds * kSamplesPerFrame * 1e6);
            }
        }
        ok();
        return;
    }
    case CommandKind::dataFormat:
        // Only format 90 is accepted.
        if (c.value != 90)
            refuse(c, now);
        else
            ok();
        return;
    case CommandKind::temperature: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", stream_.temperature());
        value(buf);
        return;
    }
    case CommandKind::reset:
        stopStream(now, "reset");
        if (laser_)
            log(now, "laser off");
        laser_ = false;
        analogOn_ = false;
        // reset stops the stream and turns off the laser and analog power, and restores rate index
        // 6.
        if (rateIndex_ != kDefaultRate) {
            rateIndex_ = kDefaultRate;
            setGait(gait());
        }
        ok();
        return;
    case CommandKind::measure:
        value(measurement());
        return;
    case CommandKind::stream:
        startStream(now);
        return;
    case CommandKind::stopLaserOn:
    case CommandKind::stopLaserOff: {
        stopStream(now, echo.c_str());
        const bool on = c.kind == CommandKind::stopLaserOn;
        if (laser_ != on)
            log(now, on ? "laser on" : "laser off");
        // Turning the laser on from off reruns the start routine, but only while laserRoutine_ is
        // still set; stand, walk and lift clear it.
        if (on && !laser_ && laserRoutine_)
            standForTheLaser(now);
        laser_ = on;
        ok();
        return;
    }
    case CommandKind::blink:
        log(now, "power-down blink");
        ok();
        return;
    case CommandKind::powerOff:
        stopStream(now, "power off");
        if (laser_)
            log(now, "laser off");
        laser_ = false;
        analogOn_ = false;
        // The battery is drained up to now before power goes off, so the running time is charged.
        // No reply is sent.
        drainBattery(now);
        powered_ = false;
        bulk_.reset();
        log(now, "powered off");
        return;
    case CommandKind::readByte:
        if (c.address >= kMemoryBytes) {
            refuse(c, now);
            return;
        }
        value(hex(memory_.at(c.address), 2));
        return;
    case CommandKind::writeByte:
        if (c.address >= kMemoryBytes || c.value > 0xFF) {
            refuse(c, now);
            return;
        }
        // lose answers ok but stores nothing and leaves memoryWritten_ unset.
        if (lose) {
            log(now, "fault lose: " + hex(c.value, 2) + " at " + hex(c.address) + " answered and not stored");
            ok();
            return;
        }
        memory_.set(c.address, static_cast<uint8_t>(c.value));
        memoryWritten_ = true;
        log(now, "memory: " + hex(c.value, 2) + " written at " + hex(c.address));
        ok();
        return;
    case CommandKind::blockRead: {
        if (!memory_.fits(c.address, c.count)) {
            refuse(c, now);
            return;
        }
        const std::string data = memory_.read(c.address, c.count);
        if (stall) {
            // The stall sends half the data with no closing parenthesis or prompt.
            send(echo + "(" + data.substr(0, data.size() / 2), now);
            return;
        }
        send(echo + "(" + data + ")" + kPrompt, now);
        return;
    }
    case CommandKind::bulkWrite:
        // The older model refuses bulk writes as an unknown command.
        if (config_.masterModel != 2) {
            unknownCommand();
            return;
        }
        if (c.guard != config_.guard || !memory_.fits(c.address, c.count)) {
            refuse(c, now);
            return;
        }
        // From here take routes every byte to onBulkByte, even before the delayed "(" reply goes
        // out. The idle check guards against data that stop short.
        bulk_ = BulkWrite{c, {}, now, stall, takeDataFault(), lose};
        send(echo + "(\r\n", now);
        schedule(now + config_.bulkIdleTimeout, Event::of(EventKind::bulkIdleCheck));
        return;
    case CommandKind::empty:
        return;
    case CommandKind::malformed:
        refuse(c, now);
        return;
    case CommandKind::unknown:
        unknownCommand();
        return;
    }
}

void Device::onBulkByte(char byte, Micros now)
{
    bulk_->data += byte;
    bulk_->lastByteAt = now;
    // The write completes as soon as count bytes have come. Any bytes after that are read as
    // ordinary input again.
    if (bulk_->data.size() >= bulk_->command.count)
        finishBulk(now);
}

void Device::finishBulk(Micros now)
{
    // bulk_ is cleared before the outcome is decided, so the next byte is ordinary input whatever
    // happens.
    BulkWrite b = std::move(*bulk_);
    bulk_.reset();
    // The bytes themselves for a short write (a calibration text); a stored trial's count.
    constexpr std::size_t kShownBytes = 64;
    std::string where = std::to_string(b.data.size()) + " bytes at " + hex(b.command.address);
    if (b.data.size() <= kShownBytes)
        where += ": \"" + printable(b.data) + "\"";
    // A stalled write stores nothing and sends no reply.
    if (b.stall) {
        log(now, "fault stall: bulk write of " + where + " taken and never answered");
        return;
    }
    if (b.dataFault) {
        log(now, "fault " + describe(*b.dataFault) + ": fires on the data of " + printable(b.command.text));
        // refuse and noReply store nothing. late stores the data but answers only after the
        // fault's delay. Other kinds carry on with the normal write.
        switch (b.dataFault->kind) {
        case FaultKind::noReply:
            return;
        case FaultKind::refuse:
            send("?" + std::string(kPrompt), now);
            return;
        case FaultKind::late:
            memory_.write(b.command.address, b.data);
            memoryWritten_ = true;
            log(now, "memory: " + where + " written");
            send(")" + std::string(kPrompt), now + b.dataFault->delay);
            return;
        default:
            break;
        }
    }
    if (b.lose) {
        log(now, "fault lose: " + where + " answered and not stored");
        send(")" + std::string(kPrompt), now);
        return;
    }
    memory_.write(b.command.address, b.data);
    memoryWritten_ = true;
    log(now, "memory: " + where + " written");
    send(")" + std::string(kPrompt), now);
}

void Device::startStream(Micros now)
{
    // Clipping is logged once per stream. A restart also resets the frame count, so the first
    // frame comes one period after now.
    clipLogged_ = false;
    const double seconds = sampleSecondsForRate(rateIndex_).value_or(0.01);
    log(now, std::string(streaming_ ? "stream restarted" : "stream started") + " at " +
                 std::to_string(std::lround(1.0 / seconds)) + " Hz");
    streaming_ = true;
    streamStart_ = now;
    streamFrames_ = 0;
    nextFrameAt_ = now + std::llround(seconds * kSamplesPerFrame * 1e6);
}

void Device::stopStream(Micros now, const char* why)
{
    if (!streaming_)
        return;
    streaming_ = false;
    log(now, std::string("stream stopped (") + why + ") after " + std::to_string(streamFrames_) + " frames");
}

std::string Device::garbage(int n)
{
    std::uniform_int_distribution<int> byte(0, 255);
    // n of zero or less gives an empty string. The bytes come from rng_, seeded from the config,
    // so a run repeats with the same seed.
    std::string out(static_cast<std::size_t>(std::max(0, n)), '\0');
    for (char& ch : out)
        ch = static_cast<char>(byte(rng_));
    return out;
}

void Device::linkDown(Micros now, Micros duration)
{
    // A drop loses everything on the line and any partial input line.
    linkUp_ = false;
    line_.clear();
    incoming_.clear();
    lineBuffer_.clear();
    lineTooLong_ = false;
    inputLostLogged_ = false;
    // A duration of zero or more schedules the restore. A negative one lasts until close or
    // restoreLink.
    if (duration >= 0) {
        linkUpAt_ = now + duration;
        schedule(linkUpAt_, Event::of(EventKind::linkUp));
        log(now, "link dropped for " + formatSeconds(duration));
    } else {
        linkUpAt_ = -1;
        log(now, "link dropped until the port is closed");
    }
}

// ---------------------------------------------------------------- controls

void Device::stand()
{
    // A control by hand ends the start routine and keeps a laser-on from rerunning it.
    routineActive_ = false;
    laserRoutine_ = false;
    stream_.client().stand();
    log(now_, "client stands");
}

void Device::walk()
{
    routineActive_ = false;
    laserRoutine_ = false;
    stream_.client().walk();
    log(now_, "client walks");
}

void Device::lift()
{
    routineActive_ = false;
    laserRoutine_ = false;
    stream_.client().lift();
    log(now_, "client lifts the foot");
}

void Device::setGait(const synth::Gait& gait)
{
    synth::Gait g = gait;
    // The sample time always follows the rate index, overriding whatever the caller's gait held.
    g.sampleSeconds = sampleSecondsForRate(rateIndex_).value_or(0.01);
    stream_.client().setGait(g);
}

void Device::setBatteryLevel(double level)
{
    // Draining up to now_ first charges the past time at the old level before the new one is set.
    drainBattery(now_);
    battery_ = clampLevel(level);
}

void Device::setDrainPerHour(double perHour)
{
    drainBattery(now_);
    config_.drainPerHour = std::isfinite(perHour) ? std::max(0.0, perHour) : 0.0;
}

void Device::setTemperature(double celsius)
{
    // Values that are not finite are ignored, and others are held to 0..63.75.
    if (std::isfinite(celsius))
        stream_.setTemperature(std::clamp(celsius, 0.0, 63.75));
}

void Device::pressCheck(Micros now, Micros forHowLong)
{
    advance(now);
    // emitFrame reports the button as pressed while a frame's time is before checkUntil_. A
    // negative length gives a press of zero length.
    checkUntil_ = now + std::max<Micros>(0, forHowLong);
    log(now, "Check button pressed for " + formatSeconds(forHowLong));
}

void Device::holdCheck(bool held)
{
    checkHeld_ = held;
    log(now_, held ? "Check button held down" : "Check button released");
}

void Device::pressStart(Micros now)
{
    advance(now);
    // A unit that is already powered is left as it is. The battery clock starts now, so time spent
    // off is not drained. The banner is sent only if the port is open.
    if (powered_)
        return;
    powered_ = true;
    batteryClock_ = now;
    log(now, "Start pressed: powered on");
    if (session_)
        schedule(now + config_.bannerDelay, Event::sending(config_.bannerTitle + "\r\n" + config_.firmware + "\r\n"));
}

void Device::arm(const Fault& fault, Micros now)
{
    advance(now);
    log(now, "fault armed: " + describe(fault));
    // A badsum fault replaces any earlier count, and a negative remaining spoils every frame.
    if (fault.kind == FaultKind::badChecksum) {
        badFrames_ = fault.remaining;
        return;
    }
    // Garbage and drops aimed at no command fire now if the port is open, and otherwise wait until
    // it opens. All other faults join faults_.
    if ((fault.kind == FaultKind::garbage || fault.kind == FaultKind::drop) && !fault.command) {
        if (session_) {
            fireAtOnce(fault, now);
        } else {
            log(now, "fault " + describe(fault) + ": waits for the port to be opened");
            sessionFaults_.push_back(fault);
        }
        return;
    }
    faults_.push_back(fault);
}

void Device::fireAtOnce(const Fault& fault, Micros now)
{
    // Garbage skips the reply delay and goes straight onto the line. A drop comes after the
    // fault's delay.
    if (fault.kind == FaultKind::garbage)
        toLine(garbage(fault.bytes), now);
    else
        schedule(now + fault.delay, Event::droppingLink(fault.duration));
}

void Device::writeMemory(uint32_t address, std::string_view bytes)
{
    // A range that does not fit is ignored without a word. The size check comes before the cast,
    // so a huge size cannot wrap into a small uint32_t.
    if (bytes.size() > kMemoryBytes || !memory_.fits(address, static_cast<uint32_t>(bytes.size())))
        return;
    memory_.write(address, bytes);
    memoryWritten_ = true;
}

void Device::clearFaults()
{
    // Drops already scheduled in events_ stay; restoreLink removes them.
    faults_.clear();
    sessionFaults_.clear();
    badFrames_ = 0;
    log(now_, "faults cleared");
}

void Device::restoreLink(Micros now)
{
    advance(now);
    // Pending drops are removed so the link stays up. A pending restore becomes inert because
    // linkUpAt_ is reset.
    for (auto it = events_.begin(); it != events_.end();)
        it = it->second.kind == EventKind::linkDown ? events_.erase(it) : std::next(it);
    if (!linkUp_) {
        linkUp_ = true;
        linkUpAt_ = -1;
        log(now, "link restored");
    }
}

int Device::batteryReading() const
{
    return synth::batteryReadingFor(battery_, config_.masterModel, config_.batteryType);
}

std::string Device::status() const
{
    std::string s;
    s += powered_ ? "powered" : "powered off";
    s += session_ ? ", port open" : ", port closed";
    if (session_ && !linkUp_)
        s += ", link down";
    const double seconds = sampleSecondsForRate(rateIndex_).value_or(0.01);
    s += streaming_ ? ", streaming at " + std::to_string(std::lround(1.0 / seconds)) + " Hz" : ", not streaming";
    s += laser_ ? ", laser on" : ", laser off";
    char buf[96];
    std::snprintf(buf, sizeof buf, ", battery %.1f %% (reading %d)", battery_ * 100.0, batteryReading());
    s += buf;
    const synth::Client& c = stream_.client();
    const char* activity = c.activity() == synth::Activity::walking    ? "walking"
                           : c.activity() == synth::Activity::standing ? "standing"
                                                                        : "foot lifted";
    std::snprintf(buf, sizeof buf, ", client %s, %.1f kg, %llu frames sent", activity, c.gait().bodyWeightKg,
                  static_cast<unsigned long long>(stream_.framesSent()));
    s += buf;
    // Faults waiting for the port and the badsum count are listed as well. A negative badFrames_
    // is shown as "always".
    if (!faults_.empty() || !sessionFaults_.empty() || badFrames_ != 0) {
        s += ", faults:";
        for (const Fault& f : faults_)
            s += " [" + describe(f) + "]";
        for (const Fault& f : sessionFaults_)
            s += " [" + describe(f) + " when the port opens]";
        if (badFrames_ != 0)
            s += badFrames_ < 0 ? " [badsum always]" : " [badsum " + std::to_string(badFrames_) + "]";
    }
    return s;
}

} // namespace emulator
