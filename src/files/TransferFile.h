#pragma once
// The transfer file "kavrenxfer.tmp" in the preferences folder: a finished
// recording on its way to its trial window (a binary record), a trial on its
// way to or from the sensor unit (the unit's text record). Every copy of
// Kavren on that folder writes it under the same name, and a hand-over and a
// retrieval read back what they have just written; between the two another
// copy may write it (its own hand-over, a store, a retrieval), or another
// program replace it.
//
// So a write and its read-back are made under the file's lock (SharedFile:
// a copy holds it only from its write to its read-back, and the wait for it
// is bounded), and what is read back is taken only when it is exactly what
// was written. A copy that cannot have the lock (kept past the wait,
// something else in the lock file's place) still writes: the comparison
// alone keeps it from taking another copy's record, and that copy's own
// comparison keeps it from taking this one's.
//
//   TransferFile transfer(prefsFolder, &clock);
//   if (!transfer.write(bytes, &why)) ...;      // the lock is held from here
//   const auto back = transfer.readBack(&why);  // ... to here
//   if (!back) say(why);                        // nothing else's record is taken

#include <filesystem>
#include <optional>
#include <string>

#include "shell/SharedFile.h"

class Clock;

class TransferFile {
public:
    // The file ("kavrenxfer.tmp") in the preferences folder `folder`.
    static std::filesystem::path in(const std::filesystem::path& folder);

    // `clock` paces the wait for the lock while another copy holds it (none:
    // not waited for).
    explicit TransferFile(const std::filesystem::path& folder, Clock* clock = nullptr);
    TransferFile(const TransferFile&) = delete;
    TransferFile& operator=(const TransferFile&) = delete;

    const std::filesystem::path& file() const { return shared_.file(); }

    // Replaces the file by `bytes` in one step, under the lock, which stays
    // held until readBack() or until this goes. A temporary file that a copy
    // ended before its rename left beside it is removed. False, with why,
    // when it could not be written (the file keeps what it held).
    bool write(std::string bytes, std::string* why = nullptr);
    // What the file holds, read once, when it is exactly what write() put
    // there; otherwise nothing, with why (kChanged when it holds something
    // else, or is gone). Lets the lock go.
    std::optional<std::string> readBack(std::string* why = nullptr);

    // Why a read-back took nothing: the file no longer held what was written.
    static constexpr const char* kChanged =
        "the transfer file \"kavrenxfer.tmp\" was changed by another program before it could be read back";

private:
    SharedFile shared_;
    std::optional<SharedFile::Lock> lock_;
    std::optional<std::string> written_;
};
