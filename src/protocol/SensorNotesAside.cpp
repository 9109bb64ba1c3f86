/*
 * Examines a notes file through a bounded read, sets a damaged one aside under the first free name
 * of the form name.damaged or name.damaged-N, lists the set-aside files beside it in numeric
 * order, and turns the damage kept in SensorNotes into the message a connection shows. setAside
 * either leaves the file in place (a hard link, or a byte copy where linking fails) or moves it,
 * and each way fails with EEXIST rather than replace a file already there. That EEXIST is what
 * moves setAside on to the next number. examine feeds SensorNotes::read and adds a refusal when
 * the file was cut at the size limit.
 */
#include "protocol/SensorNotes.h"

// Damaged notes files: how a file is examined, set aside and said.

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "protocol/SensorNotesFiles.h"
#include "shell/AtomicFile.h"
#include "shell/SharedFile.h"

namespace fs = std::filesystem;

namespace {

// Set-aside files tried before giving up, and what a message lists of them.
constexpr int kMaxSetAside = 999;
// At most this many reasons are listed for each damaged file, and at most kUnitsSaid serial
// numbers in the sentence on units; the rest are counted, e.g. 15 named units give 12 numbers and
// "3 others".
constexpr std::size_t kReasonsSaid = 5;
constexpr std::size_t kUnitsSaid = 12;

using Refusal = SensorNotes::Refusal;

// A serial number as the unit's window shows it: five digits.
std::string serialText(int64_t serial)
{
    // Zeros are added only up to five digits, e.g. 42 gives "00042"; a longer number stays whole.
    std::string digits = std::to_string(serial);
    return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}


// "a, b and c".
std::string listed(const std::vector<std::string>& items)
{
    // The first item takes no separator, the last takes " and ", the others ", "; one item stands
    // alone and an empty list gives an empty string.
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return out;
}


// Number 1 is the file name plus ".damaged", later numbers add "-n", e.g. notes with n = 3 gives
// notes.damaged-3; setAsideFiles reads these same two forms back.
fs::path asideName(const fs::path& file, int n)
{
    fs::path aside = file;
    aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
    return aside;
}

// A copy of `from` made at `to` only where nothing is: 0, or the system's error number.
int copyWhereNothingIs(const fs::path& from, const fs::path& to)
{
    // O_NONBLOCK keeps the open from waiting when the path is a FIFO with no writer.
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return errno;
    // O_CREAT with O_EXCL fails with EEXIST when anything, even a dangling link, already has the
    // name, which setAside takes as "try the next number".
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    char chunk[65536];
    // EINTR retries the read; end of file ends the loop with no error, and any other read error
    // ends it with its errno.
    while (err == 0) {
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : 0;
            break;
        }
        // A short write is continued from `done`; a write that returns zero is reported as ENOSPC
        // so the loop cannot spin.
        for (ssize_t done = 0; done < n && err == 0;) {
            const ssize_t w = ::write(out, chunk + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                err = w < 0 ? errno : ENOSPC;
            else
                done += w;
        }
    }
    // The copy counts only once it is flushed to disk, and a failing close of the output is an
    // error too.
    if (err == 0 && ::fsync(out) != 0)
        err = errno;
    ::close(in);
    if (::close(out) != 0 && err == 0)
        err = errno;
    // On any failure the partial copy is removed, so a failed try leaves nothing under the
    // set-aside name.
    if (err != 0)
        ::unlink(to.c_str());
    return err;
}

} // namespace

namespace sensornotes {

// Tries numbers 1 to kMaxSetAside in turn: only EEXIST moves on to the next name, any other error
// stops at once with its reason. `why` is written on every failure, so it must not be null.
std::optional<fs::path> setAside(const fs::path& file, bool stays, std::string* why)
{
    for (int n = 1; n <= kMaxSetAside; ++n) {
        const fs::path aside = asideName(file, n);
        int err = 0;
        if (stays) {
            // A link to the file would be set aside as a link: its bytes are copied.
            std::error_code ec;
            // If the check itself fails, is_symlink gives false and the hard link is tried.
            if (fs::is_symlink(file, ec)) {
                err = copyWhereNothingIs(file, aside);
            } else if (::link(file.c_str(), aside.c_str()) != 0) {
                err = errno;
                // A link refused for any reason but a taken name, e.g. a file system without hard
                // links, falls back to a byte copy, which reports EEXIST itself if the name is
                // taken.
                if (err != EEXIST)
                    err = copyWhereNothingIs(file, aside);
            }
        } else if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) {
            // The no-replace rename fails with EEXIST on a taken name, which the loop below reads
            // as "next number".
            err = errno;
            // A file system that cannot rename without replacing: a second name, then the first one goes.
            if (err == EINVAL || err == ENOSYS) {
                // The link fails with EEXIST on a taken name, just as the rename would.
                err = ::link(file.c_str(), aside.c_str()) == 0 ? 0 : errno;
                if (err == 0)
                    ::unlink(file.c_str());
            }
        }
        if (err == 0)
            return aside;
        if (err != EEXIST) {
            *why = fileErrorReason(err);
            return std::nullopt;
        }
    }
    *why = "every set-aside name up to " + asideName(file, kMaxSetAside).filename().string() + " is taken";
    // Every number is taken: the message names the last one tried, e.g. notes.damaged-999.
    return std::nullopt;
}

std::vector<fs::path> setAsideFiles(const fs::path& file)
{
    // Accepts exactly stem or stem "-" followed by one to nine digits; nine digits always fit in a
    // long, so stol cannot overflow here.
    const std::string stem = file.filename().string() + ".damaged";
    std::vector<std::pair<long, fs::path>> found;
    std::error_code ec;
    // A directory that cannot be opened, or an error part way through, ends the scan with what was
    // found so far.
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        long n = 0;
        if (name == stem) {
            n = 1;
        } else if (name.size() > stem.size() + 1 && name.size() <= stem.size() + 10 && name.rfind(stem + "-", 0) == 0 &&
                   name.find_first_not_of("0123456789", stem.size() + 1) == std::string::npos) {
            n = std::stol(name.substr(stem.size() + 1));
        } else {
            continue;
        }
        found.emplace_back(n, it->path());
    }
    // Sorted by number and then by path, so notes.damaged-10 comes after notes.damaged-2, the
    // order setAside makes them in.
    std::sort(found.begin(), found.end());
    std::vector<fs::path> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

// A missing file gives only missing; an unreadable one gives a single refusal with no serial
// number, so it concerns every unit; a file read whole goes straight to the reader.
Examined examine(const fs::path& path)
{
    Examined e;
    const SharedFile::Current now = SharedFile(path).read(kMaxFileBytes);
    if (now.missing) {
        e.missing = true;
        return e;
    }
    if (!now.readable) {
        e.reading.refused.push_back({now.why, std::nullopt});
        return e;
    }
    e.readable = true;
    if (!now.cut) {
        e.reading = SensorNotes::read(now.bytes);
        return e;
    }
    // Grown past what such a file can be: its whole lines within the limit are read.
    std::string_view text(now.bytes);
    // The cut is trimmed back to the last line break, so a half line at the limit is not taken for
    // a note, e.g. "a\nb\nc" keeps "a\nb\n"; with no line break at all nothing is read.
    const std::size_t end = text.find_last_of("\r\n");
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    e.reading = SensorNotes::read(text);
    // This refusal names no serial number, so concerns() is true for every unit.
    e.reading.refused.push_back({"it is far larger than such a file can be: what follows its first " +
                                     std::to_string(text.size()) + " bytes was not read",
                                 std::nullopt});
    return e;
}

} // namespace sensornotes

// A refusal with no serial number concerns every unit; one with a serial number concerns only that
// unit.
bool SensorNotes::concerns(int64_t serial) const
{
    for (const Damaged& d : damage_)
        for (const Refusal& r : d.refused)
            if (!r.serial || *r.serial == serial)
                return true;
    return false;
}

// Empty when nothing is damaged; otherwise the opening, a sentence on the units, a sentence for
// each damaged file, and a closing sentence that depends on the units named.
std::string SensorNotes::damageText() const
{
    if (damage_.empty())
        return {};
    bool anyUnit = false;
    std::vector<int64_t> named;
    // Gathers the distinct serial numbers; any refusal without one sets anyUnit, which outweighs
    // the named list in both sentences below.
    for (const Damaged& d : damage_)
        for (const Refusal& r : d.refused) {
            if (!r.serial)
                anyUnit = true;
            else if (std::find(named.begin(), named.end(), *r.serial) == named.end())
                named.push_back(*r.serial);
        }
    std::sort(named.begin(), named.end());
    std::string text = "Kavren's notes of the sensor units' cells to write again were found damaged. The lines that "
                       "could be read are kept; what was damaged is kept for a person to look at.";
    if (anyUnit) {
        text += "\nThe notes of any sensor unit may have been lost.";
    } else if (!named.empty()) {
        std::vector<std::string> units;
        for (std::size_t i = 0; i < named.size() && i < kUnitsSaid; ++i)
            units.push_back(serialText(named[i]));
        if (named.size() > kUnitsSaid)
            units.push_back(std::to_string(named.size() - kUnitsSaid) + " others");
        // "units" is plural when more than one serial number is known, counting those folded into
        // "others".
        text += "\nThe notes of the sensor unit" + std::string(named.size() > 1 ? "s " : " ") + listed(units) +
                " may have been lost.";
    }
    // Each file gives its first reasons, or "set aside" when it has none, and why it could not be
    // set aside when that failed.
    for (const Damaged& d : damage_) {
        std::vector<std::string> reasons;
        for (std::size_t i = 0; i < d.refused.size() && i < kReasonsSaid; ++i)
            reasons.push_back(d.refused[i].why);
        if (d.refused.size() > kReasonsSaid)
            reasons.push_back(std::to_string(d.refused.size() - kReasonsSaid) + " more lines refused");
        text += "\n" + d.file.string() + ": ";
        text += reasons.empty() ? std::string("set aside") : listed(reasons);
        text += d.notSetAside.empty() ? "." : ". It could not be set aside: " + d.notSetAside + ".";
    }
    text += "\nUntil a person has dealt with each file named here (a set-aside file deleted or moved away), "
            "every connection says this";
    // The closing depends on whether every unit, one unit, several or none are held back.
    if (anyUnit)
        text += ", and every sensor unit is held back: write again in Sensor Properties each calibration value "
                "that may be in doubt.";
    else if (named.size() == 1)
        text += ", and that unit is held back: write again in Sensor Properties each of its calibration values "
                "that may be in doubt.";
    else if (!named.empty())
        text += ", and those units are held back: write again in Sensor Properties each of their calibration values "
                "that may be in doubt.";
    else
        text += ".";
    return text;
}
