#pragma once
// The frame reader's decision for one tick of the stream timer, as a pure step
// over the bytes waiting on the port. It keeps no buffer of its own: the port's
// receive buffer is the one the link empties. The caller acts on the events in
// order (decode a good frame, or turn the data lamp yellow), then reads and
// drops `consume` bytes from the port.

#include <cstddef>
#include <string_view>
#include <vector>

namespace FrameReader {

// A tick waits for at least this many bytes (one frame and one more).
constexpr std::size_t kMinimumWaiting = 53;
// A good frame is dropped with the backlog when this many counted bytes remain after it.
constexpr std::size_t kBacklog = 252;

struct Event {
    enum class Kind {
        goodFrame,   // a frame with a good checksum, to decode
        badChecksum, // a frame dropped for its checksum
        backlog,     // a good frame dropped with everything waiting after it
    };
    Kind kind;
    std::size_t offset; // where the frame starts in the waiting bytes
    bool operator==(const Event&) const = default;
};

struct Tick {
    std::size_t consume = 0;   // bytes to take from the port, from its start
    std::vector<Event> events; // in the order they happened
    bool operator==(const Tick&) const = default;
};

// One tick over the bytes waiting at its start:
// - fewer than 53: nothing;
// - the first 0x00 0x00 pair not at the start: the bytes before it are dropped
//   (all of them when there is no pair) and frames are cut from the next tick;
// - otherwise frames are cut 52 bytes apart while 52 counted bytes remain;
//   each is tested by its checksum, and a good frame that leaves 252 bytes or
//   more behind it is dropped together with all the counted bytes, which ends
//   the tick (the next tick finds the sync again).
Tick tick(std::string_view waiting);

} // namespace FrameReader
