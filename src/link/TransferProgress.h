#pragma once
// What the transfer progress window shows of a long transfer: a count of
// bytes and a bar of 0 to 100.
//
// - A block read counts the bytes waiting in the port, which include the
//   command's echo and the answer's closing bytes, so the count runs a little
//   ahead of the data: it is shown never above the length asked for, and the
//   bar never above 100.
// - A bulk write cannot see what the unit has stored until the unit says it
//   has stored them all: its count says the bytes sent (those that have left
//   the port), and "stored" only once the unit has said so. Its bar
//   estimates the storing from the time since the bytes were sent, at 8.5
//   bytes a tick (510 bytes a second), never above the length of the block.
//   (A link that drops under a store would otherwise show thousands of
//   bytes "stored" that never reached the unit.)

#include <cstdint>
#include <string>

namespace TransferProgress {

constexpr int kBarMaximum = 100;

// "1024 / 5234 bytes." for 1024 bytes waiting of a 5234-byte read.
std::string readText(int64_t waiting, int64_t length);
int readBar(int64_t waiting, int64_t length);

// The bytes a write of `length` bytes is estimated to have stored after
// `ticks` sixtieths of a second: what the bar shows.
int64_t writeEstimate(int64_t ticks, int64_t length);
int writeBar(int64_t stored, int64_t length);
// The count while the unit has not yet said it stored the block: "1020 /
// 5000 bytes sent." for 1020 bytes of 5000 gone out of the port (whose
// `waiting` bytes have not), never above the length.
std::string sentText(int64_t length, int64_t waiting);
// The count once the unit has said it stored the whole block: "5000 / 5000
// bytes stored." (the last words are the localized text).
std::string writeText(int64_t stored, int64_t length);
inline constexpr const char* kBytesSent = " bytes sent.";

} // namespace TransferProgress
