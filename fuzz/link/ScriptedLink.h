#pragma once
// The serial link's exchanges against a unit scripted by the fuzz input: the
// body of fuzz_link_exchanges, shared with make_link_seeds, which runs it
// against the device emulator's engine and writes down what the unit
// answered as the input that replays that session.
//
// The input, read in order:
//   on each opening of the port and each write: the answer, as
//     a count of pieces (byte % 5), then for each piece
//       its delay after the one before (byte & 0x7F, in 25 ms), with the
//       high bit set one more byte that fails the port when it is 0 mod 8,
//       its length (a byte) and that many bytes;
//   after the connection, up to eight exchanges: a byte chooses one (% 5),
//     0: "B"
//     1: a block read: its length (1 + byte % 64) and address (a byte)
//     2: the bulk write command "L0003E8 4 A5"
//     3: bulk data: a length byte, that many bytes, and a byte whose
//        parity chooses the write with or without a progress window
//     4: the port opened and the connection made again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "link/LinkObserver.h"
#include "link/LinkProtocol.h"
#include "link/SerialPort.h"
#include "link/cMaster.h"
#include "protocol/LinkLamps.h"
#include "protocol/cCom.h"
#include "shell/Clock.h"
#include "shell/Host.h"
#include "shell/cPrefs.h"

namespace ScriptedLink {

// The input, read a byte at a time (zeros once it runs out). A seed maker
// may put bytes in just ahead of what is read next.
class Input {
public:
    explicit Input(std::string data) : data_(std::move(data)) {}
    bool empty() const { return pos_ >= data_.size(); }
    uint8_t byte() { return pos_ < data_.size() ? static_cast<uint8_t>(data_[pos_++]) : 0; }
    std::string bytes(std::size_t n)
    {
        std::string out = data_.substr(std::min(pos_, data_.size()), n);
        pos_ += out.size();
        return out;
    }
    void putNext(std::string_view bytes) { data_.insert(std::min(pos_, data_.size()), bytes); }
    const std::string& data() const { return data_; }

private:
    std::string data_;
    std::size_t pos_ = 0;
};

class SteppedClock final : public Clock {
public:
    double microseconds() override { return now; }
    int64_t ticks() override { return static_cast<int64_t>(now * 60 / 1e6); }
    void wait(double ms) override
    {
        if (ms > 0)
            now += ms * 1000;
    }
    double now = 0;
};

constexpr double kPieceStepUs = 25 * 1000.0;
constexpr int kMostPieces = 4;

// Called before the port reads the answer to an opening of the port or to
// the bytes of a write, with the clock's time then.
enum class Cause { opening, write };
using BeforeAnswer = std::function<void(Cause cause, std::string_view written, double nowUs)>;

// A port whose far end answers each opening and each write with the pieces
// the input gives.
class ScriptPort final : public SerialPort {
public:
    ScriptPort(SteppedClock& clock, Input& in, BeforeAnswer before) : clock_(clock), in_(in), before_(std::move(before))
    {
    }

    void setPortName(const std::string& name) override { name_ = name; }
    std::string portName() const override { return name_; }
    bool open() override
    {
        open_ = !name_.empty();
        error_ = open_ ? 0 : static_cast<int>(LinkProtocol::kNotFound);
        received_.clear();
        pending_.clear();
        if (open_)
            answer(Cause::opening, {}); // the banner
        return open_;
    }
    void close() override
    {
        open_ = false;
        received_.clear();
    }
    bool isOpen() const override { return open_; }
    void clear() override
    {
        deliver();
        received_.clear();
    }
    std::string peekAll() override
    {
        deliver();
        return received_;
    }
    std::string read(std::size_t count) override
    {
        deliver();
        std::string out = received_.substr(0, count);
        received_.erase(0, out.size());
        return out;
    }
    std::string readAll() override
    {
        deliver();
        std::string out;
        out.swap(received_);
        return out;
    }
    bool write(std::string_view bytes) override
    {
        if (!open_ || error_)
            return false;
        answer(Cause::write, bytes);
        return true;
    }
    bool waitForReadyRead(int ms) override
    {
        if (!open_ || error_)
            return false;
        if (deliver())
            return true;
        const double until = clock_.now + std::max(ms, 0) * 1000.0;
        if (!pending_.empty() && pending_.front().at <= until) {
            clock_.now = std::max(clock_.now, pending_.front().at);
            return deliver();
        }
        clock_.now = until;
        return false;
    }
    bool waitForBytesWritten(int) override { return open_; }
    std::size_t bytesToWrite() const override { return 0; }
    int errorCode() const override { return error_; }
    void clearError() override {}

private:
    struct Piece {
        double at;
        std::string bytes;
        bool fails; // the port fails once this piece is due
    };
    void answer(Cause cause, std::string_view written)
    {
        if (before_)
            before_(cause, written, clock_.now);
        double at = clock_.now;
        const int pieces = in_.byte() % 5;
        for (int i = 0; i < pieces; ++i) {
            const uint8_t timing = in_.byte();
            at += (timing & 0x7F) * kPieceStepUs; // up to 3.2 s apart
            const bool fails = (timing & 0x80) && (in_.byte() % 8 == 0);
            pending_.push_back({at, in_.bytes(in_.byte()), fails});
        }
    }
    bool deliver()
    {
        bool any = false;
        while (open_ && !error_ && !pending_.empty() && pending_.front().at <= clock_.now) {
            if (pending_.front().fails)
                error_ = static_cast<int>(LinkProtocol::kNotFound);
            else
                received_ += pending_.front().bytes;
            pending_.pop_front();
            any = true;
        }
        return any;
    }

    SteppedClock& clock_;
    Input& in_;
    BeforeAnswer before_;
    std::string name_;
    bool open_ = false;
    int error_ = 0;
    std::string received_;
    std::deque<Piece> pending_;
};

inline void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The exchanges of one input. Every exchange must end within its time-out,
// never read past what arrived, and answer what it found: a command that
// succeeds holds an end mark, a block read that succeeds holds exactly the
// bytes asked for, and a bulk write succeeds only on the unit's readiness or
// end mark.
inline void run(Input& in, const BeforeAnswer& before = {})
{
    SteppedClock clock;
    SilentHost host;
    cPrefs prefs("", host);
    prefs.pPortname = "/dev/ttyFUZZ";
    cMaster master;
    LinkObserver observer;
    LinkLamps lamps(observer, master);
    ScriptPort port(clock, in, before);
    cCom com(port, clock, host, lamps, prefs, master, [] { return std::vector<std::string>{"/dev/ttyFUZZ"}; });

    com.initPort();
    com.connect();
    for (int exchange = 0; exchange < 8 && !in.empty(); ++exchange) {
        const double start = clock.now;
        switch (in.byte() % 5) {
        case 0: {
            const bool ok = com.cmd("B");
            check(ok != com.errorflag);
            check(!ok || LinkProtocol::hasEndMark(com.lastStr));
            // 100 ms of pauses, 2 s for the output, 1.5 s for the answer, one last wait.
            check(clock.now - start <= (100 + 2000 + 1500 + 60) * 1000.0);
            break;
        }
        case 1: {
            const int64_t length = 1 + in.byte() % 64;
            const bool ok = com.getData(in.byte(), length);
            check(!ok || com.datareply.size() == static_cast<std::size_t>(length));
            check(ok || com.datareply.empty());
            check(clock.now - start <= (50 + 2000 + LinkProtocol::blockTimeOutMs(length) + 60) * 1000.0);
            break;
        }
        case 2: {
            const bool ok = com.writeDataCmd("L0003E8 4 A5");
            check(!ok || LinkProtocol::hasBulkAcceptance(com.lastStr));
            check(clock.now - start <= (100 + LinkProtocol::blockTimeOutMs(0) + 60) * 1000.0);
            break;
        }
        case 3: {
            const std::string bytes = in.bytes(in.byte());
            const bool ok = in.byte() % 2 ? com.writeData(bytes) : com.writeDataQuiet(bytes);
            check(!ok || LinkProtocol::hasBulkEnd(com.lastStr));
            check(clock.now - start <= (100 + LinkProtocol::storeTimeOutMs(static_cast<int64_t>(bytes.size())) + 60) *
                                           1000.0);
            break;
        }
        default:
            com.initPort();
            com.connect();
            break;
        }
        LinkProtocol::reply(com.lastStr);
    }
}

} // namespace ScriptedLink
