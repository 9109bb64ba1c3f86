#pragma once
// The pseudo-terminal the emulator serves: its master side, raw at 115200
// baud, and how it tells that the application has opened or closed the
// device.
//
// The emulator never keeps the device (the slave side) open itself, so the
// master side reports a hang-up whenever no one has it open. The hang-up
// clears when the application opens the device, and returns when it closes
// it. A close followed at once by an open (the application reconnecting)
// may fall between two looks at the hang-up, so the device's open and close
// events are also watched through inotify.

#include <string>

namespace emulator {

class Pty {
public:
    Pty() = default;
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // Creates a new pseudo-terminal; on failure the reason is in `error`.
    bool open(std::string* error);
    void close();

    int fd() const { return master_; }
    int notifyFd() const { return notify_; }
    const std::string& path() const { return path_; }

    // Whether someone has the device open now.
    bool deviceOpen() const;

    // Open and close events of the device since the last call.
    struct Notes {
        bool opened = false;
        bool closed = false;
    };
    Notes readNotes();

    // Drops what waits for the application and what came from it, and sets
    // the line raw again (a client may have left it otherwise). It opens the
    // device for a moment, so open and close events seen so far are
    // dropped.
    void reset();

private:
    int master_ = -1;
    int notify_ = -1;
    std::string path_;
};

} // namespace emulator
