#pragma once
// Little-endian bytes of a binary record file: a reader over the whole file
// that never reads past its end, and a writer that builds the file in memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads fields one after the other from a running offset. Every read checks
// that the bytes are there: a read that would pass the end answers false and
// leaves the offset where it was.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool u8(uint8_t& out);
    bool f32(float& out);
    bool f64(double& out);
    // One length byte, then that many bytes.
    bool counted(std::string& out);
    // The bytes up to the next 0x00, which is consumed too; false when no 0x00 follows.
    bool untilZero(std::string& out);

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }

private:
    bool take(std::size_t n, std::string_view& out);

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// The longest counted string: its length is one byte.
inline constexpr std::size_t kMaxCountedBytes = 255;

class ByteWriter {
public:
    void u8(uint8_t v) { out_ += static_cast<char>(v); }
    void f32(float v);
    void f64(double v);
    // One length byte, then the bytes: the caller makes sure there are at most kMaxCountedBytes.
    void counted(std::string_view s);
    void raw(std::string_view s) { out_.append(s); }

    const std::string& bytes() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};
