// The sounds, synthesised as 16-bit mono WAV at 44.1 kHz: short, soft and
// distinct from one another.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "Art.h"

namespace Art {

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>;

Samples silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * kRate), 0.0); }

// Adds `add` into `into` starting at `at` seconds, growing `into` as needed.
void mix(Samples& into, const Samples& add, double at, double gain = 1.0)
{
    const auto start = static_cast<std::size_t>(at * kRate);
    if (into.size() < start + add.size())
        into.resize(start + add.size(), 0.0);
    for (std::size_t i = 0; i < add.size(); ++i)
        into[start + i] += gain * add[i];
}

// A bell-like tone: a few inharmonic partials, each decaying on its own.
Samples bell(double freq, double seconds)
{
    Samples s = silence(seconds);
    const double partials[][3] = {{1.0, 1.0, 2.2}, {2.76, 0.35, 4.0}, {5.4, 0.12, 7.0}, {8.93, 0.05, 9.0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        double v = 0.0;
        for (const auto& p : partials)
            v += p[1] * std::exp(-p[2] * t) * std::sin(kTwoPi * freq * p[0] * t);
        s[i] = attack * v;
    }
    return s;
}

// A sine sweep from f0 to f1 Hz with a soft envelope.
Samples sweep(double f0, double f1, double seconds)
{
    Samples s = silence(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(s.size());
        const double f = f0 * std::pow(f1 / f0, u);
        phase += kTwoPi * f / kRate;
        const double env = std::sin(std::numbers::pi * u);
        s[i] = env * (std::sin(phase) + 0.25 * std::sin(2.0 * phase));
    }
    return s;
}

// Filtered noise: a fixed generator, so every build makes the same bytes.
Samples noise(double seconds, double smoothing, uint32_t seed)
{
    Samples s = silence(seconds);
    uint32_t state = seed;
    double low = 0.0;
    for (auto& v : s) {
        state = state * 1664525u + 1013904223u;
        const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        low += smoothing * (white - low);
        v = white - low; // high-passed: crisp rather than rumbling
    }
    return s;
}

void envelope(Samples& s, double attack, double decay)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] *= std::min(1.0, t / attack) * std::exp(-t / decay);
    }
}

Samples click()
{
    Samples s = noise(0.035, 0.05, 7);
    envelope(s, 0.0005, 0.004);
    Samples tone = silence(0.035);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        tone[i] = std::sin(kTwoPi * 1800.0 * t) * std::exp(-t / 0.006);
    }
    mix(s, tone, 0.0, 0.6);
    return s;
}

Samples arrow()
{
    // A swish: noise whose brightness rises and falls, ending in a soft tick.
    Samples s = noise(0.28, 0.02, 11);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(s.size());
        s[i] *= std::pow(std::sin(std::numbers::pi * u), 2.0) * 0.8;
    }
    Samples tick = click();
    mix(s, tick, 0.26, 0.5);
    return s;
}

Samples chimes()
{
    Samples s;
    mix(s, bell(659.25, 1.4), 0.00); // E5
    mix(s, bell(830.61, 1.3), 0.16); // G#5
    mix(s, bell(987.77, 1.2), 0.32); // B5
    return s;
}

Samples shutter()
{
    Samples s;
    Samples first = noise(0.05, 0.08, 3);
    envelope(first, 0.0005, 0.008);
    Samples second = noise(0.07, 0.04, 5);
    envelope(second, 0.0005, 0.014);
    mix(s, first, 0.0);
    mix(s, second, 0.09, 0.8);
    return s;
}

std::string toWav(Samples s, double loudness)
{
    double peak = 0.0;
    for (double v : s)
        peak = std::max(peak, std::abs(v));
    const double gain = peak > 0.0 ? loudness / peak : 0.0;
    // A short fade at both ends, so no sound starts or stops with a pop.
    const std::size_t fade = std::min<std::size_t>(s.size() / 4, 64);
    for (std::size_t i = 0; i < fade; ++i) {
        const double f = static_cast<double>(i) / static_cast<double>(fade);
        s[s.size() - 1 - i] *= f;
    }

    std::string out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<uint32_t>(s.size() * 2);
    out += "RIFF";
    put32(36 + dataBytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);         // PCM
    put16(1);         // mono
    put32(kRate);
    put32(kRate * 2); // bytes a second
    put16(2);         // bytes a frame
    put16(16);        // bits a sample
    out += "data";
    put32(dataBytes);
    for (double v : s) {
        const double scaled = std::clamp(v * gain, -1.0, 1.0) * 32767.0;
        put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(scaled))));
    }
    return out;
}

} // namespace

std::string makeSound(Resources::SoundId id)
{
    using Resources::SoundId;
    switch (id) {
    case SoundId::chimes: return toWav(chimes(), 0.45);
    case SoundId::Arrow: return toWav(arrow(), 0.35);
    case SoundId::button16: return toWav(click(), 0.35);
    case SoundId::laseronsnd: return toWav(sweep(520.0, 1560.0, 0.22), 0.3);
    case SoundId::laseroffsnd: return toWav(sweep(1560.0, 520.0, 0.22), 0.3);
    case SoundId::CameraShutter: return toWav(shutter(), 0.4);
    }
    throw Failure("no sound for this item");
}

} // namespace Art
