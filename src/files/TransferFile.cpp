/*
 * Writes a record to the shared transfer file under SharedFile's lock, and later reads it back.
 * The read-back takes the file only when it matches, byte for byte, what was written. write()
 * keeps both the lock and the written bytes; readBack() uses both up, so each write allows at most
 * one read-back.
 */
#include "files/TransferFile.h"

#include <utility>

#include "files/RecordFiles.h"

namespace fs = std::filesystem;

fs::path TransferFile::in(const fs::path& folder) { return folder / RecordFiles::kTransferFileName; }

TransferFile::TransferFile(const fs::path& folder, Clock* clock) : shared_(in(folder), clock) {}

bool TransferFile::write(std::string bytes, std::string* why)
{
    // A lock and a written copy left by an earlier write that was never read back are dropped
    // first.
    lock_.reset();
    written_.reset();
    if (shared_.file().parent_path().empty()) {
        if (why)
            *why = "there is no preferences folder";
        return false;
    }
    // The write goes ahead even when the lock is not held; only readBack's comparison guards it
    // then.
    lock_.emplace(shared_.lock());
    if (lock_->held())
        shared_.removeLeftovers();
    if (!shared_.write(bytes, why)) {
        lock_.reset();
        return false;
    }
    written_ = std::move(bytes);
    return true;
}

std::optional<std::string> TransferFile::readBack(std::string* why)
{
    std::optional<std::string> written = std::exchange(written_, std::nullopt);
    if (!written) {
        lock_.reset();
        if (why)
            *why = "nothing was written to the transfer file";
        return std::nullopt;
    }
    // One byte more than was written tells a longer file from the same one.
    SharedFile::Current now = shared_.read(written->size() + 1);
    lock_.reset();
    if (!now.readable || now.cut || now.bytes != *written) {
        if (why)
            *why = kChanged;
        return std::nullopt;
    }
    return std::move(now.bytes);
}
