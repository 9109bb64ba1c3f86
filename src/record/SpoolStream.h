#pragma once
// The open continuous-recording file: each line is written with its line end.

#include <cstdint>
#include <string>

class SpoolStream {
public:
    virtual ~SpoolStream() = default;
    virtual void writeLine(const std::string& line) = 0;
};

// Which file a spool stream writes (its device and number) and how long the
// stream has made it. The stream keeps it up to date line by line, and the
// record keeps it once the stream has gone, so that a later start of the
// stream appends only to that very file, found as long as it was left: a
// file removed, replaced or changed meanwhile is never written into.
struct SpoolFileMark {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    // A line could not be written whole: how long the file is is not known.
    bool spoiled = false;
};
