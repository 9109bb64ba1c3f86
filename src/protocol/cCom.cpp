#include "protocol/cCom.h"

#include <algorithm>
#include <cmath>

#include "link/LinkObserver.h"
#include "link/LinkProtocol.h"
#include "link/TransferProgress.h"
#include "link/PortAliases.h"
#include "link/SerialPort.h"
#include "link/cMaster.h"
#include "protocol/LinkLamps.h"
#include "shell/Clock.h"
#include "shell/Host.h"
#include "shell/cPrefs.h"
#include "texts/LocalizationStrings.h"

namespace {
// The fixed pauses of an exchange, which pace the master unit.
constexpr double kBeforeFlushMs = 50;
constexpr double kAfterSendMs = 50;
constexpr double kBeforeBannerMs = 60;
// The longest single wait for bytes: a vanished port is noticed within it.
constexpr double kLongestPollMs = 50;
// How long the output may take to leave the port before the link gives up on it.
constexpr int kSendLimitMs = 2000;
// A line that has been quiet this long after a broken-off block read has
// nothing more of the block to send.
constexpr double kQuietLineMs = 100;
// The longest the rest of a block is waited for: a little more than the
// whole block takes at the line's speed (0.087 ms a byte).
constexpr double kDrainBaseMs = 500;
constexpr double kDrainPerByteMs = 0.1;

// The transfer progress window of one transfer: opened when asked for, and
// closed once, at the latest when the transfer's scope ends.
class ProgressWindow {
public:
    ProgressWindow(LinkObserver& observer, bool shown) : observer_(observer), shown_(shown)
    {
        if (shown_)
            observer_.progressOpen();
    }
    ~ProgressWindow() { close(); }
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    bool shown() const { return shown_; }
    void text(const std::string& t)
    {
        if (shown_)
            observer_.progressText(t);
    }
    void bar(int value)
    {
        if (shown_)
            observer_.progressBar(value);
    }
    void close()
    {
        if (shown_)
            observer_.progressClose();
        shown_ = false;
    }

private:
    LinkObserver& observer_;
    bool shown_;
};

// The wait of a block read, or for the unit to store a trial's text, during
// which the user may cancel it; with `cancellable` false, a wait no one breaks off.
class CancellableWait {
public:
    explicit CancellableWait(LinkObserver& observer, bool cancellable = true)
        : observer_(observer), waiting_(cancellable)
    {
        if (waiting_)
            observer_.cancellableWait(true);
    }
    ~CancellableWait() { end(); }
    CancellableWait(const CancellableWait&) = delete;
    CancellableWait& operator=(const CancellableWait&) = delete;

    bool cancelled() { return waiting_ && observer_.cancelRequested(); }
    void end()
    {
        if (waiting_)
            observer_.cancellableWait(false);
        waiting_ = false;
    }

private:
    LinkObserver& observer_;
    bool waiting_;
};
} // namespace

class cCom::BusyScope {
public:
    explicit BusyScope(cCom& com) : com_(com) { ++com_.busy_; }
    ~BusyScope() { --com_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    cCom& com_;
};

cCom::cCom(SerialPort& port, Clock& clock, Host& host, LinkLamps& lamps, const cPrefs& prefs, cMaster& master,
           PortSource ports)
    : port_(port), clock_(clock), host_(host), lamps_(lamps), prefs_(prefs), master_(master), ports_(std::move(ports))
{
}

bool cCom::initPort()
{
    // The saved port by the platform's spelling of its name (of two matches
    // the later), else the saved device itself when it exists (a
    // pseudo-terminal the platform does not list), as the port list offers
    // it. A saved port that has gone chooses no port: the opening then fails,
    // rather than open another port than the one the user chose.
    const std::string& saved = prefs_.pPortname;
    auto chosen = PortList::choose(ports_ ? ports_() : std::vector<std::string>{}, saved);
    if (!chosen && PortList::deviceExists(saved))
        chosen = saved;
    chosenPort_ = chosen.value_or("");
    port_.setPortName(chosenPort_);
    errorflag = false;
    return true;
}

bool cCom::connect()
{
    BusyScope busy(*this);
    lastStr.clear();
    clearError();
    linkError_ = 0;
    unanswered_ = 0;
    port_.close();
    port_.clearError();
    if (port_.portName().empty()) {
        connected = false;
        linkError_ = static_cast<int>(LinkProtocol::kNotFound);
    } else {
        connected = port_.open();
    }
    if (connected)
        ++connections_;
    clock_.wait(kBeforeBannerMs);
    if (!connected) {
        // A port that will not open is shown on the master lamp alone; the
        // port's code is kept, with no message box of its own.
        lamps_.setMasterLink(Globals::linkstatus::error, LocalizationStrings::ConnectFailStr());
        errorflag = true;
        errorcode = linkError_ != 0 ? linkError_ : port_.errorCode();
        // But a port that another program (another copy, it may be) holds
        // is said, by name: the lamp alone would not tell the user why, nor
        // that this copy sent nothing.
        if (errorcode == LinkProtocol::kPortHeld)
            host_.messageBox(LinkProtocol::portHeldMessage(chosenPort_.empty() ? port_.portName() : chosenPort_));
        return false;
    }
    poll(kLongestPollMs);
    master_.firmware = LinkProtocol::bannerFirmware(port_.readAll());

    connected = cmd("s");
    // A port that went away under "s" has taken the loss's path already.
    if (!connected && port_.isOpen()) {
        port_.close();
        lamps_.setMasterLink(Globals::linkstatus::error, LocalizationStrings::StartErrStr());
    }
    return connected;
}

void cCom::lostPort()
{
    BusyScope busy(*this);
    lastStr.clear();
    clearError();
    errorflag = true;
    portGone();
}

void cCom::lostUnit()
{
    BusyScope busy(*this);
    lastStr.clear();
    clearError();
    errorflag = true;
    linkGone(static_cast<int>(LinkProtocol::kTimeOut));
}

bool cCom::giveUpWhenSilent()
{
    if (connected && unanswered_ >= kSilentExchanges)
        lostUnit();
    return connected;
}

bool cCom::stillAnswers(std::string_view probe)
{
    // Silent: it heard nothing of the exchange, or it stopped answering
    // before the exchange's end (a transfer that timed out part way).
    bool silent = unanswered_ > 0 || errorcode == LinkProtocol::kTimeOut;
    while (connected && silent && unanswered_ < kSilentExchanges) {
        cmd(probe);
        silent = unanswered_ > 0;
    }
    return giveUpWhenSilent();
}

bool cCom::operation(std::string_view probe, const std::function<bool()>& run)
{
    bool ok = false;
    std::vector<std::string> said;
    {
        const MessageHold hold(*this);
        ok = run();
        // A wait the user broke off is no silence of the unit.
        if (!ok && errorcode != LinkProtocol::kCancelled)
            stillAnswers(probe);
        said = hold.messages();
    }
    for (const std::string& text : said)
        say(text);
    return ok;
}

void cCom::portGone()
{
    const int code = port_.errorCode();
    linkGone(code != 0 ? code : static_cast<int>(LinkProtocol::kNotFound));
}

void cCom::linkGone(int code)
{
    linkError_ = code;
    master_.streaming = false;
    disconnect();
    showLinkDown();
    const std::string after = onLinkLost ? onLinkLost() : std::string();
    handleError();
    if (!after.empty())
        say(after);
}

void cCom::showLinkDown()
{
    lamps_.setDataLink(Globals::linkstatus::off, LocalizationStrings::DataStopStr());
    lamps_.setSensorLink(Globals::linkstatus::off, LocalizationStrings::PyrNotReadyStr());
    lamps_.setMasterLink(Globals::linkstatus::error, LocalizationStrings::ConnectFailStr());
}

void cCom::disconnect()
{
    port_.close();
    connected = false;
}

void cCom::beginExchange()
{
    lastStr.clear();
    clearError();
    // Each exchange reports its own failure, never one left over from an
    // earlier exchange (a cancel would otherwise follow every time-out).
    linkError_ = 0;
    port_.clearError();
}

bool cCom::failUnsent(bool portLost)
{
    errorflag = true;
    done = true;
    finishExchange(portLost);
    return false;
}

bool cCom::portFailed() const { return !port_.isOpen() || port_.errorCode() != 0; }

bool cCom::poll(double ms)
{
    if (portFailed())
        return false;
    const double bounded = std::clamp(ms, 1.0, kLongestPollMs);
    port_.waitForReadyRead(static_cast<int>(std::ceil(bounded)));
    return !portFailed();
}

std::string cCom::readEverything()
{
    port_.waitForReadyRead(0);
    return port_.readAll();
}

bool cCom::cmd(std::string_view command)
{
    BusyScope busy(*this);
    beginExchange();
    // Nothing can answer on a closed or failed port: fail at once rather than wait.
    if (portFailed())
        return failUnsent(port_.isOpen());
    clock_.wait(kBeforeFlushMs);
    flush();
    SendMessage(command);
    waitUntilSent();
    const double deadline = clock_.microseconds() + LinkProtocol::kCommandTimeOutMs * 1000.0;
    done = false;
    clock_.wait(kAfterSendMs);
    bool lost = false;
    while (!done) {
        const bool alive = poll((deadline - clock_.microseconds()) / 1000.0 + 1.0);
        if (clock_.microseconds() > deadline)
            errorflag = true;
        if (LinkProtocol::hasEndMark(port_.peekAll())) {
            errorflag = false;
            done = true;
        } else if (!alive) {
            errorflag = true;
            lost = true;
            done = true;
        } else if (errorflag) {
            done = true;
        }
    }
    lastStr = readEverything();
    finishExchange(lost);
    return !errorflag;
}

bool cCom::stopCmd(std::string_view command)
{
    BusyScope busy(*this);
    beginExchange();
    if (portFailed())
        return failUnsent(port_.isOpen());
    SendMessage(command);
    waitUntilSent();
    const double deadline = clock_.microseconds() + LinkProtocol::kCommandTimeOutMs * 1000.0;
    done = false;
    bool lost = false;
    auto answer = LinkProtocol::EchoedAnswer::pending;
    while (!done) {
        const bool alive = poll((deadline - clock_.microseconds()) / 1000.0 + 1.0);
        answer = LinkProtocol::echoedAnswer(port_.peekAll(), command);
        if (answer != LinkProtocol::EchoedAnswer::pending) {
            errorflag = answer == LinkProtocol::EchoedAnswer::refused;
            done = true;
        } else if (!alive) {
            errorflag = true;
            lost = true;
            done = true;
        } else if (clock_.microseconds() > deadline) {
            errorflag = true;
            done = true;
        }
    }
    const std::string received = readEverything();
    const std::size_t echo = LinkProtocol::echoAt(received, command);
    lastStr = echo == std::string::npos ? std::string() : received.substr(echo);
    finishExchange(lost);
    return !errorflag;
}

void cCom::endCancelled()
{
    linkError_ = static_cast<int>(LinkProtocol::kCancelled);
    errorflag = true;
    done = true;
}

bool cCom::endsWithoutAnswer(bool alive, double deadline, bool& lost)
{
    if (!alive) {
        errorflag = true;
        lost = true;
        return true;
    }
    if (clock_.microseconds() > deadline) {
        linkError_ = static_cast<int>(LinkProtocol::kTimeOut);
        errorflag = true;
        return true;
    }
    return false;
}

std::string cCom::reply() const { return LinkProtocol::reply(lastStr); }

void cCom::SendMessage(std::string_view text)
{
    if (!port_.isOpen())
        return;
    std::string bytes(text);
    bytes += LinkProtocol::kCR;
    port_.write(bytes);
}

bool cCom::getData(int64_t address, int64_t length, bool progress)
{
    BusyScope busy(*this);
    ProgressWindow window(lamps_.observer(), progress);
    beginExchange();
    datareply.clear();
    const auto command = LinkProtocol::blockReadCommand(address, length);
    if (!command || portFailed()) {
        window.close();
        return failUnsent(command && portFailed() && port_.isOpen());
    }
    clock_.wait(kBeforeFlushMs);
    flush();
    const std::string echo = *command + "(";
    const auto size = static_cast<std::size_t>(length);
    SendMessage(*command);
    waitUntilSent();
    const double deadline = clock_.microseconds() + LinkProtocol::blockTimeOutMs(length) * 1000.0;
    done = false;
    bool lost = false;
    bool complete = false;
    CancellableWait wait(lamps_.observer());
    while (!done) {
        const bool alive = poll((deadline - clock_.microseconds()) / 1000.0 + 1.0);
        if (wait.cancelled()) {
            endCancelled();
            break;
        }
        const std::string waiting = port_.peekAll();
        if (window.shown()) {
            const auto n = static_cast<int64_t>(waiting.size());
            window.text(TransferProgress::readText(n, length));
            window.bar(TransferProgress::readBar(n, length));
        }
        if (LinkProtocol::scanBlock(waiting, echo, size).complete) {
            complete = true;
            done = true;
        } else if (endsWithoutAnswer(alive, deadline, lost)) {
            done = true;
        }
    }
    wait.end();
    lastStr = readEverything();
    if (!errorflag) {
        if (auto data = LinkProtocol::blockData(lastStr, echo, size))
            datareply = std::move(*data);
        else
            errorflag = true;
    }
    window.close();
    if (!complete && !lost)
        drainLine(kDrainBaseMs + kDrainPerByteMs * static_cast<double>(length));
    finishExchange(lost);
    return !errorflag;
}

bool cCom::writeDataCmd(std::string_view command)
{
    std::string line(command);
    line += LinkProtocol::kCR;
    return bulkExchange(line, BulkWait::acceptance, false);
}

bool cCom::writeData(std::string_view bytes) { return bulkExchange(bytes, BulkWait::end, true); }

bool cCom::writeDataQuiet(std::string_view bytes) { return bulkExchange(bytes, BulkWait::end, false); }

bool cCom::bulkExchange(std::string_view bytes, BulkWait until, bool progress)
{
    BusyScope busy(*this);
    ProgressWindow window(lamps_.observer(), progress);
    beginExchange();
    if (portFailed()) {
        window.close();
        return failUnsent(port_.isOpen());
    }
    const auto n = static_cast<int64_t>(bytes.size());
    clock_.wait(kBeforeFlushMs);
    flush();
    const int64_t t0 = clock_.ticks();
    port_.write(bytes);
    const double limitMs = until == BulkWait::acceptance ? LinkProtocol::blockTimeOutMs(0)
                           : progress                    ? LinkProtocol::storeTimeOutMs(n)
                                                         : LinkProtocol::blockTimeOutMs(n);
    const double deadline = clock_.microseconds() + limitMs * 1000.0;
    done = false;
    clock_.wait(kAfterSendMs);
    window.text(LocalizationStrings::SavingStr());
    bool lost = false;
    // The wait for a trial's text to be stored may be long (a real unit
    // stores about 510 bytes a second): the user may end it. The bytes sent
    // cannot be taken back, but the caller then records nothing as stored.
    CancellableWait wait(lamps_.observer(), until == BulkWait::end && progress);
    while (!done) {
        const bool alive = poll((deadline - clock_.microseconds()) / 1000.0 + 1.0);
        if (wait.cancelled()) {
            endCancelled();
            break;
        }
        if (window.shown()) {
            // The count says what has left the port; only the unit's end
            // mark says what it stored. The bar estimates the storing.
            const auto unsent = static_cast<int64_t>(std::min<std::size_t>(port_.bytesToWrite(), bytes.size()));
            window.text(TransferProgress::sentText(n, unsent));
            window.bar(TransferProgress::writeBar(TransferProgress::writeEstimate(clock_.ticks() - t0, n), n));
        }
        const std::string waiting = port_.peekAll();
        const bool finished = until == BulkWait::acceptance ? LinkProtocol::hasBulkAcceptance(waiting)
                                                            : LinkProtocol::hasBulkEnd(waiting);
        if (finished || LinkProtocol::refused(waiting)) {
            // The end mark counts first: an answer that holds it and "?" is a success.
            if (finished && until == BulkWait::end)
                window.text(TransferProgress::writeText(n, n));
            window.bar(TransferProgress::kBarMaximum);
            errorflag = !finished;
            done = true;
        } else if (endsWithoutAnswer(alive, deadline, lost)) {
            done = true;
        }
    }
    wait.end();
    lastStr = readEverything();
    window.close();
    finishExchange(lost);
    return !errorflag;
}

void cCom::drainLine(double limitMs)
{
    const double end = clock_.microseconds() + limitMs * 1000.0;
    double quietSince = clock_.microseconds();
    while (clock_.microseconds() < end) {
        if (!poll(kQuietLineMs / 2))
            return;
        if (!port_.readAll().empty())
            quietSince = clock_.microseconds();
        else if (clock_.microseconds() - quietSince >= kQuietLineMs * 1000.0)
            return;
    }
}

void cCom::finishExchange(bool portLost)
{
    unanswered_ = lastStr.empty() ? unanswered_ + 1 : 0;
    // A port that failed under the exchange is closed once it has been
    // reported: the commands after it then fail at once, without a message
    // each, until the user connects again.
    if (portLost)
        portGone();
    else if (errorflag)
        handleError();
}

void cCom::clearError()
{
    errorflag = false;
    errorcode = 0;
    errorstring.clear();
}

void cCom::handleError()
{
    const int code = linkError_ != 0 ? linkError_ : port_.errorCode();
    const auto e = LinkProtocol::mapError(code, lastStr);
    errorcode = e.code;
    errorstring = e.message;
    if (!errorstring.empty())
        say(errorstring);
}

void cCom::say(const std::string& text)
{
    if (holds_ == 0) {
        host_.messageBox(text);
        return;
    }
    if (std::find(held_.begin(), held_.end(), text) == held_.end())
        held_.push_back(text);
}

cCom::MessageHold::MessageHold(cCom& com) : com_(com)
{
    if (com_.holds_++ == 0)
        com_.held_.clear();
}

cCom::MessageHold::~MessageHold() { --com_.holds_; }

void cCom::flush() { port_.clear(); }

bool cCom::waitUntilSent() { return port_.waitForBytesWritten(kSendLimitMs); }

void cCom::dropInput()
{
    port_.waitForReadyRead(0);
    port_.readAll();
}
