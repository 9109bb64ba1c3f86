#pragma once
// Drives the emulated units through time without a clock: the test says when
// bytes arrive and how long to listen, and gets what the units sent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavren-emulator/Device.h"

namespace emulator::testing {

constexpr Micros ms(double v) { return static_cast<Micros>(v * 1000); }
constexpr Micros sec(double v) { return static_cast<Micros>(v * 1000000); }

// A unit that answers at once and sends without the line's pacing, so that a
// reply's bytes can be compared whole.
inline DeviceConfig quickConfig()
{
    DeviceConfig c;
    c.pacing = false;
    c.replyDelay = 0;
    c.bannerDelay = 0;
    return c;
}

class Bench {
public:
    explicit Bench(const DeviceConfig& config = quickConfig()) : device(config) {}
    Bench(const DeviceConfig& config, SensorMemory memory) : device(config, std::move(memory)) {}

    // Opens the port and answers what arrives in the next `listen`.
    std::string open(Micros listen = ms(20))
    {
        device.open(t);
        return run(listen);
    }
    void close() { device.close(t); }

    // Everything the units send during `span`, moving from one due output to
    // the next.
    std::string run(Micros span)
    {
        std::string out;
        const Micros end = t + span;
        for (;;) {
            const std::optional<Micros> next = device.nextActivity();
            if (!next || *next > end) {
                t = end;
                out += device.transmit(t);
                return out;
            }
            t = std::max(t + 1, *next);
            out += device.transmit(t);
        }
    }

    // Sends bytes now and answers what arrives in the next `listen`.
    std::string send(std::string_view bytes, Micros listen = ms(20))
    {
        device.receive(bytes, t);
        return run(listen);
    }
    std::string command(std::string_view text, Micros listen = ms(20))
    {
        return send(std::string(text) + "\r", listen);
    }

    // The commands logged as received, in order.
    std::vector<std::string> commandsLogged()
    {
        std::vector<std::string> out;
        for (const LogEntry& e : device.takeLog())
            if (e.command)
                out.push_back(e.text);
        return out;
    }

    Device device;
    Micros t = 0;
};

// One 52-byte frame read back field by field, the way the application's
// reader sees it.
struct FrameFields {
    bool sync = false;
    bool checksumRight = false;
    bool checkButton = false;
    int battery = 0;
    int temperatureByte = 0;
    int lr[10]{}, ap[10]{}, ax[10]{};
    int gyroWord = 0;
};

inline FrameFields readFrame(std::string_view f)
{
    FrameFields out;
    if (f.size() != 52)
        return out;
    const auto b = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(f[i - 1])); };
    out.sync = b(1) == 0 && b(2) == 0;
    unsigned sum = 0;
    for (std::size_t i = 1; i <= 51; ++i)
        sum += b(i);
    out.checksumRight = (sum & 0xFF) == b(52);
    out.checkButton = (b(3) & 0x80) != 0;
    out.battery = static_cast<int>(b(3) & 0x7F);
    out.temperatureByte = static_cast<int>(b(4));
    for (int g = 0; g < 5; ++g) {
        const std::size_t p = 9 * static_cast<std::size_t>(g) + 5;
        const unsigned b1 = b(p), b2 = b(p + 1), b3 = b(p + 2), b4 = b(p + 3), b5 = b(p + 4), b6 = b(p + 5),
                       b7 = b(p + 6), b8 = b(p + 7), b9 = b(p + 8);
        out.lr[2 * g] = static_cast<int>(b1 * 16 + b2 / 16);
        out.ap[2 * g] = static_cast<int>((b2 % 16) * 256 + b3);
        out.ax[2 * g] = static_cast<int>(b4 * 16 + b5 / 16);
        out.lr[2 * g + 1] = static_cast<int>((b5 % 16) * 256 + b6);
        out.ap[2 * g + 1] = static_cast<int>(b7 * 16 + b8 / 16);
        out.ax[2 * g + 1] = static_cast<int>((b8 % 16) * 256 + b9);
    }
    out.gyroWord = static_cast<int>(b(50) * 256 + b(51));
    return out;
}

// Cuts a stream into 52-byte frames (the stream must start on a frame).
inline std::vector<std::string> framesOf(std::string_view stream)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 52 <= stream.size(); i += 52)
        out.emplace_back(stream.substr(i, 52));
    return out;
}

// The axial force the application reads from a count with a slope.
inline double axialKg(int count, double slope)
{
    const double a = (count - 2048) * slope;
    return a * a * 0.00142254 + a * 0.670639 + (-1.01984);
}

} // namespace emulator::testing
