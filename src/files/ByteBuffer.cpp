/*
 * Reads and writes little-endian record fields. ByteReader moves pos_ forward through a view, and
 * every fixed-width or counted read goes through take. ByteWriter appends to its string. Floats
 * travel as their bit patterns, built by littleEndian and split by appendLittleEndian, so the byte
 * order is the same on any host.
 */
#include "files/ByteBuffer.h"

#include <bit>
#include <cstring>
#include <utility>

namespace {

uint64_t littleEndian(std::string_view b)
{
    uint64_t v = 0;
    // Walks from the last byte to the first, so b[0] ends lowest: bytes 01 02 give 0x0201.
    for (std::size_t i = b.size(); i-- > 0;)
        v = (v << 8) | static_cast<unsigned char>(b[i]);
    return v;
}

void appendLittleEndian(std::string& out, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i) {
        out += static_cast<char>(v & 0xFF);
        v >>= 8;
    }
}

} // namespace

bool ByteReader::take(std::size_t n, std::string_view& out)
{
    if (n > remaining())
        return false;
    out = bytes_.substr(pos_, n);
    pos_ += n;
    return true;
}

bool ByteReader::u8(uint8_t& out)
{
    std::string_view b;
    if (!take(1, b))
        return false;
    out = static_cast<uint8_t>(b[0]);
    return true;
}

bool ByteReader::f32(float& out)
{
    std::string_view b;
    if (!take(4, b))
        return false;
    out = std::bit_cast<float>(static_cast<uint32_t>(littleEndian(b)));
    return true;
}

bool ByteReader::f64(double& out)
{
    std::string_view b;
    if (!take(8, b))
        return false;
    out = std::bit_cast<double>(littleEndian(b));
    return true;
}

bool ByteReader::counted(std::string& out)
{
    const std::size_t start = pos_;
    uint8_t n = 0;
    std::string_view b;
    // If the length byte is there but too few bytes follow, the offset rewinds to start, so the
    // length byte is not consumed either.
    if (!u8(n) || !take(n, b)) {
        pos_ = start;
        return false;
    }
    out.assign(b);
    return true;
}

bool ByteReader::untilZero(std::string& out)
{
    const std::size_t end = bytes_.find('\0', pos_);
    if (end == std::string_view::npos)
        return false;
    out.assign(bytes_.substr(pos_, end - pos_));
    // Steps past the terminator too, so the next read starts after it.
    pos_ = end + 1;
    return true;
}

void ByteWriter::f32(float v) { appendLittleEndian(out_, std::bit_cast<uint32_t>(v), 4); }

void ByteWriter::f64(double v) { appendLittleEndian(out_, std::bit_cast<uint64_t>(v), 8); }

void ByteWriter::counted(std::string_view s)
{
    u8(static_cast<uint8_t>(s.size()));
    out_.append(s);
}
