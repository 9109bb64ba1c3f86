#include "shell/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {
void setError(std::string* error, const std::string& what)
{
    if (error)
        *error = what;
}
} // namespace

AtomicFileWriter::AtomicFileWriter(fs::path target) : target_(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() { abandon(); }

bool AtomicFileWriter::fail(std::string* error, const std::string& what)
{
    setError(error, what);
    abandon();
    return false;
}

bool AtomicFileWriter::open(std::string* error)
{
    abandon();
    // Renaming into place would get round a write-protected file: a file the
    // user marked read-only (no write permission for anyone, which holds for
    // root too) or one this process may not write is left as it is.
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ((existing.st_mode & 0222) == 0 || ::access(target_.c_str(), W_OK) != 0)) {
        setError(error, "the file is read-only");
        return false;
    }
    std::string tmpl = target_.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        setError(error, std::string("cannot create a temporary file: ") + std::strerror(errno));
        return false;
    }
    fd_ = fd;
    temporary_ = std::move(tmpl);
    // A replaced file keeps its permissions; a new one gets the usual ones.
    if (S_ISREG(existing.st_mode))
        ::fchmod(fd_, existing.st_mode & 07777);
    else
        ::fchmod(fd_, 0644);
    return true;
}

bool AtomicFileWriter::append(std::string_view bytes, std::string* error)
{
    if (fd_ < 0) {
        setError(error, "the file is not open");
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(error, std::string("cannot write the file: ") + std::strerror(n < 0 ? errno : ENOSPC));
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::commit(std::string* error)
{
    if (fd_ < 0) {
        setError(error, "the file is not open");
        return false;
    }
    const bool synced = ::fsync(fd_) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(fd_) == 0;
    const int closeErrno = errno;
    fd_ = -1;
    if (!synced || !closed)
        return fail(error, std::string("cannot write the file: ") + std::strerror(synced ? closeErrno : syncErrno));
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(error, std::string("cannot replace the file: ") + std::strerror(errno));
    temporary_.clear();
    return true;
}

void AtomicFileWriter::abandon()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool writeFileAtomically(const fs::path& target, std::string_view bytes, std::string* error)
{
    AtomicFileWriter file(target);
    return file.open(error) && file.append(bytes, error) && file.commit(error);
}

FileContents readWholeFile(const fs::path& path, std::uintmax_t maxBytes)
{
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status))
        return {FileReadError::unreadable, {}};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {FileReadError::unreadable, {}};
    FileContents out;
    char chunk[65536];
    while (in) {
        in.read(chunk, sizeof chunk);
        out.bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (out.bytes.size() > maxBytes)
            return {FileReadError::tooLarge, {}};
    }
    if (in.bad())
        return {FileReadError::readFailed, {}};
    return out;
}

std::optional<std::string> readWholeFile(const fs::path& path)
{
    FileContents c = readWholeFile(path, std::numeric_limits<std::uintmax_t>::max());
    if (c.error != FileReadError::none)
        return std::nullopt;
    return std::move(c.bytes);
}

bool isWritableFolder(const fs::path& folder)
{
    std::error_code ec;
    return !folder.empty() && fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool isWritableFile(const fs::path& file)
{
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (fs::exists(status))
        return fs::is_regular_file(status) && (status.permissions() & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) != fs::perms::none &&
               ::access(file.c_str(), W_OK) == 0;
    return isWritableFolder(file.parent_path());
}
