#include "link/FrameReader.h"

#include "link/FrameCodec.h"

namespace FrameReader {

Tick tick(std::string_view waiting)
{
    Tick t;
    const std::size_t n = waiting.size();
    if (n < kMinimumWaiting)
        return t;

    const std::size_t sync = waiting.find(std::string_view("\0\0", 2));
    if (sync == std::string_view::npos) {
        t.consume = n; // no frame start at all: drop everything
        return t;
    }
    if (sync > 0) {
        t.consume = sync; // drop what lies before the sync; cut frames next tick
        return t;
    }

    std::size_t offset = 0;
    while (n - offset >= FrameCodec::kFrameSize) {
        const std::size_t start = offset;
        offset += FrameCodec::kFrameSize;
        if (!FrameCodec::checksumOk(waiting.substr(start, FrameCodec::kFrameSize))) {
            t.events.push_back({Event::Kind::badChecksum, start});
            continue;
        }
        if (n - offset < kBacklog) {
            t.events.push_back({Event::Kind::goodFrame, start});
            continue;
        }
        // Behind: drop this frame and everything counted after it, and find the
        // sync again on the next tick rather than cut frames out of step.
        t.events.push_back({Event::Kind::backlog, start});
        offset = n;
    }
    t.consume = offset;
    return t;
}

} // namespace FrameReader
