#pragma once
// The sensor unit's own memory: 128 KiB that keep its identity, calibration,
// zero offsets, temperature compensation, and the trials stored on it.
//
//   0x00-0x01  zero offset of the medial-lateral channel, high byte first
//   0x02-0x03  zero offset of the anterior-posterior channel
//   0x06-0x07  zero offset of the axial channel
//   0x08-0x09  reference temperature, 8.8 fixed point, degrees Celsius
//   0x0A       temperature coefficient
//   0x0F       model number        0x10 revision
//   0x11       calibration number  0x12-0x13 serial number, high byte first
//   calibration texts, 7 ASCII bytes each (a decimal number):
//              model 2: slopes LR 0x14, AP 0x1E, AX 0x28, skew 0x32
//              other models: LR 0x14, AP 0x32, AX 0x50, skew 0x1C
//   0x4F       count of stored trials (255: never set up)
//   0x50 + 5i  entry of trial i: start (3 bytes) and length (2 bytes), high
//              bytes first
//   1000 up    the trials' texts, each starting 255 bytes after the end of
//              the one before
// Bytes that hold nothing read 0xFF, as erased memory does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace emulator {

constexpr uint32_t kMemoryBytes = 0x20000;
constexpr uint32_t kCountAddress = 0x4F;
constexpr uint32_t kDirectoryAddress = 0x50;
constexpr uint32_t kFirstTrialAddress = 1000;
constexpr uint32_t kTrialGap = 255;
// A stored text must end at or below this address: start + length <= it.
constexpr uint32_t kTrialLimit = 0x1FFFF;
// Entries fit between the directory's start and the first text.
constexpr int kMaxDirectoryEntries = static_cast<int>((kFirstTrialAddress - kDirectoryAddress) / 5);
constexpr int kCalibrationTextBytes = 7;

struct SensorSetup {
    int model = 2;
    int revision = 3;
    int calibrationNumber = 7;
    int serial = 1234;
    // Slopes per count away from mid-scale: Nm for the moments; the axial one
    // before the application's axial polynomial.
    double lrSlope = 0.05;
    double apSlope = 0.1;
    double axSlope = 0.1;
    double skew = 0; // radians
    // Zero offsets as the unit keeps them; the application only shows them.
    int lrOffset = 2051;
    int apOffset = 2043;
    int axOffset = 1987;
    double referenceTemperature = 25.5; // degrees Celsius
    int temperatureCoefficient = 0x24;
    // A unit whose directory was never set up reads a count of 255.
    bool erasedDirectory = false;
};

// The 7 bytes that hold a calibration value: the most decimals that fit, so
// that the text reads back as nearly the value as it can; nothing when the
// value cannot be written in 7 characters.
std::optional<std::string> calibrationText(double value);
// The number a calibration text begins with, as the application reads it; 0
// when it begins with none.
double readCalibrationText(std::string_view text);

// The calibration texts' addresses of a model.
struct CalibrationAddresses {
    uint32_t lr, ap, ax, skew;
};
CalibrationAddresses calibrationAddresses(int model);

class SensorMemory {
public:
    // Erased memory: every byte 0xFF.
    SensorMemory();

    // A unit as it leaves calibration: identity, texts, offsets and an empty
    // (or never set up) directory. Values out of a field's range are clamped
    // to it; a slope that cannot be written in 7 characters is written as 0.
    static SensorMemory standard(const SensorSetup& setup);

    // A memory image of exactly kMemoryBytes bytes, or nothing (with the
    // reason in `error`).
    static std::optional<SensorMemory> fromImage(std::string image, std::string* error = nullptr);

    uint8_t at(uint32_t address) const;
    void set(uint32_t address, uint8_t value);
    // `count` bytes from `address`; the caller keeps within the memory.
    std::string read(uint32_t address, uint32_t count) const;
    void write(uint32_t address, std::string_view bytes);
    bool fits(uint32_t address, uint32_t count) const
    {
        return address < kMemoryBytes && count <= kMemoryBytes - address;
    }
    const std::string& image() const { return bytes_; }

    // The directory, as the application reads it.
    int trialCount() const { return at(kCountAddress); }
    struct Entry {
        uint32_t start = 0;
        uint32_t length = 0;
    };
    Entry entry(int slot) const;
    // The stored text of a slot (empty when the entry lies outside memory).
    std::string trialText(int slot) const;

    // Stores a trial's text the way the application does: at 1000 for the
    // first, else 255 bytes after the last entry's end; then the entry and
    // the count. Refuses (with the reason) a text that is empty, longer than
    // a length field holds, past the end of memory, or beyond the directory's
    // room; a count of 255 is an empty directory.
    bool appendTrial(std::string_view text, std::string* error = nullptr);

private:
    std::string bytes_;
};

} // namespace emulator
