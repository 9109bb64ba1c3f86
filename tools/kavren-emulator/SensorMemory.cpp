/*
 * Builds and edits the sensor unit's memory image, kept as one byte string of kMemoryBytes bytes.
 * standard() starts from erased memory, writes the offsets, temperature and identity as clamped
 * bytes and high-byte-first words, then the four 7-byte calibration texts at the model's
 * addresses. fromImage() takes a stored image instead, if its size is exact. Single-byte access
 * outside memory reads 0xFF and ignores writes, and ranged access that does not fit returns empty
 * or writes nothing. The trial directory is read through entry(), and appendTrial() grows it by
 * writing the text, then its entry, then the new count.
 */
#include "kavren-emulator/SensorMemory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace emulator {

namespace {

// Out-of-range values are pinned to the nearest end, so 300 is stored as 255 and -4 as 0.
uint8_t clampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// High byte first, clamped to 0..0xFFFF: 2051 (0x0803) becomes 0x08 at `address` and 0x03 after
// it. There is no bounds check; every caller passes a fixed address below 0x14.
void setWord(std::string& bytes, uint32_t address, int value)
{
    const int v = std::clamp(value, 0, 0xFFFF);
    bytes[address] = static_cast<char>(v >> 8);
    bytes[address + 1] = static_cast<char>(v & 0xFF);
}

} // namespace

std::optional<std::string> calibrationText(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Tries 7 decimals and then fewer, keeping the first text that fits in 7 characters. For 0.05,
    // 7 decimals give 9 characters and 6 give 8, so 5 decimals give "0.05000". With 0 decimals,
    // 12345678 still needs 8 characters, so the loop ends and nothing is returned.
    for (int decimals = kCalibrationTextBytes; decimals >= 0; --decimals) {
        char buf[64];
        const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        if (n > 0 && n <= kCalibrationTextBytes) {
            std::string text(buf, static_cast<std::size_t>(n));
            // A shorter text is padded with blanks, which end the number.
            text.resize(kCalibrationTextBytes, ' ');
            return text;
        }
    }
    return std::nullopt;
}

double readCalibrationText(std::string_view text)
{
    // The text is a plain decimal number; strtod in the "C" locale reads it
    // as the application's leading-number reader does.
    std::string s(text);
    const char* begin = s.c_str();
    char* end = nullptr;
    // strtod stops at the first blank of the padding, so "0.05   " reads as 0.05. A text such as
    // "inf" reads, but is not finite, so it gives 0.
    const double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v))
        return 0;
    return v;
}

CalibrationAddresses calibrationAddresses(int model)
{
    if (model == 2)
        return {0x14, 0x1E, 0x28, 0x32};
    return {0x14, 0x32, 0x50, 0x1C};
}

// Every byte starts as 0xFF, so any field not written later reads as erased.
SensorMemory::SensorMemory() : bytes_(kMemoryBytes, static_cast<char>(0xFF)) {}

SensorMemory SensorMemory::standard(const SensorSetup& setup)
{
    SensorMemory m;
    std::string& b = m.bytes_;
    setWord(b, 0x00, setup.lrOffset);
    setWord(b, 0x02, setup.apOffset);
    setWord(b, 0x06, setup.axOffset);
    // 8.8 fixed point, rounded to the nearest 256th.
    const double t = std::isfinite(setup.referenceTemperature)
                         ? std::clamp(setup.referenceTemperature, 0.0, 255.99609375)
                         : 25.0;
    // The clamp keeps t * 256 within one word (255.99609375 * 256 = 65535). The default 25.5 gives
    // 6528, stored as 0x19 0x80.
    setWord(b, 0x08, static_cast<int>(std::lround(t * 256.0)));
    b[0x0A] = static_cast<char>(clampByte(setup.temperatureCoefficient));
    b[0x0F] = static_cast<char>(clampByte(setup.model));
    b[0x10] = static_cast<char>(clampByte(setup.revision));
    b[0x11] = static_cast<char>(clampByte(setup.calibrationNumber));
    setWord(b, 0x12, setup.serial);

    const CalibrationAddresses at = calibrationAddresses(setup.model);
    const auto put = [&](uint32_t address, double value) {
        // A slope that no 7-character text can hold is stored as 0, as the header promises.
        const std::string text = calibrationText(value).value_or("0.00000");
        m.write(address, text);
    };
    put(at.lr, setup.lrSlope);
    put(at.ap, setup.apSlope);
    put(at.ax, setup.axSlope);
    put(at.skew, setup.skew);

    // Only a model-2 unit keeps a directory; on the others the axial text
    // lies where its entries would be.
    if (setup.model == 2)
        b[kCountAddress] = static_cast<char>(setup.erasedDirectory ? 0xFF : 0x00);
    // On models other than 2, 0x4F lies between the texts and keeps its erased 0xFF, so such a
    // unit reads a count of 255.
    return m;
}

std::optional<SensorMemory> SensorMemory::fromImage(std::string image, std::string* error)
{
    if (image.size() != kMemoryBytes) {
        if (error)
            *error = "a memory image holds exactly " + std::to_string(kMemoryBytes) + " bytes, this one " +
                     std::to_string(image.size());
        return std::nullopt;
    }
    SensorMemory m;
    m.bytes_ = std::move(image);
    return m;
}

uint8_t SensorMemory::at(uint32_t address) const
{
    return address < kMemoryBytes ? static_cast<uint8_t>(bytes_[address]) : 0xFF;
}

void SensorMemory::set(uint32_t address, uint8_t value)
{
    if (address < kMemoryBytes)
        bytes_[address] = static_cast<char>(value);
}

std::string SensorMemory::read(uint32_t address, uint32_t count) const
{
    if (!fits(address, count))
        return {};
    return bytes_.substr(address, count);
}

void SensorMemory::write(uint32_t address, std::string_view bytes)
{
    if (!fits(address, static_cast<uint32_t>(bytes.size())))
        return;
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + address);
}

SensorMemory::Entry SensorMemory::entry(int slot) const
{
    Entry e;
    if (slot < 0 || slot >= kMaxDirectoryEntries)
        return e;
    // Each entry is 5 bytes from 0x50, so slot 2 is at 0x5A. Its start takes 3 bytes and its
    // length 2, both high byte first. A slot outside 0..183 gives start 0 and length 0.
    const uint32_t a = kDirectoryAddress + 5u * static_cast<uint32_t>(slot);
    e.start = (uint32_t{at(a)} << 16) | (uint32_t{at(a + 1)} << 8) | at(a + 2);
    e.length = (uint32_t{at(a + 3)} << 8) | at(a + 4);
    return e;
}

std::string SensorMemory::trialText(int slot) const
{
    const Entry e = entry(slot);
    return read(e.start, e.length);
}

bool SensorMemory::appendTrial(std::string_view text, std::string* error)
{
    const auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    int count = trialCount();
    // 255 means the directory was never set up, so the first trial goes into slot 0 and the count
    // becomes 1.
    if (count == 0xFF)
        count = 0;
    if (text.empty())
        return fail("the text is empty");
    if (text.size() > 0xFFFF)
        return fail("the text is longer than 65535 bytes");
    if (count >= kMaxDirectoryEntries)
        return fail("the directory is full");
    uint32_t start = kFirstTrialAddress;
    if (count > 0) {
        const Entry last = entry(count - 1);
        // The next text starts 255 bytes past the last one's end: a first trial at 1000 with 500
        // bytes puts the second at 1000 + 500 + 255 = 1755.
        start = last.start + last.length + kTrialGap;
    }
    const auto n = static_cast<uint32_t>(text.size());
    // The check is split in two so that start + n cannot wrap: the text must end at or below
    // 0x1FFFF.
    if (start > kTrialLimit || n > kTrialLimit - start)
        return fail("the text does not fit in the memory left");
    write(start, text);
    const uint32_t a = kDirectoryAddress + 5u * static_cast<uint32_t>(count);
    set(a, static_cast<uint8_t>(start >> 16));
    set(a + 1, static_cast<uint8_t>(start >> 8));
    set(a + 2, static_cast<uint8_t>(start));
    set(a + 3, static_cast<uint8_t>(n >> 8));
    set(a + 4, static_cast<uint8_t>(n));
    set(kCountAddress, static_cast<uint8_t>(count + 1));
    return true;
}

} // namespace emulator
