#include "protocol/SensorNotes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "link/LinkProtocol.h"
#include "shell/AtomicFile.h"
#include "shell/Clock.h"
#include "shell/RegularFile.h"
#include "shell/SharedFile.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "Kavren sensor notes 1";
constexpr std::string_view kAmong = "among";
constexpr std::string_view kNotKept = "Kavren could not keep its note of the cells to write again.";
// A notes file is a few lines a unit; what lies past this is not read.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
constexpr int64_t kSerialMax = 65535;
constexpr std::size_t kMaxHeldBytes = 7;
// Set-aside files tried before giving up, and what a message lists of them.
constexpr int kMaxSetAside = 999;
constexpr std::size_t kReasonsSaid = 5;
constexpr std::size_t kUnitsSaid = 12;

using Note = SensorNotes::Note;
using Units = SensorNotes::Units;
using Refusal = SensorNotes::Refusal;

struct CellName {
    SensorNotes::Cell cell;
    std::string_view key;  // in the file
    std::string_view name; // as the technician knows it
    int width;             // bytes in the unit
};
constexpr std::array<CellName, 10> kCells{{
    {SensorNotes::Cell::serial, "serial", "serial number", 2},
    {SensorNotes::Cell::model, "model", "model", 1},
    {SensorNotes::Cell::revision, "revision", "revision", 1},
    {SensorNotes::Cell::calibration, "calibration", "calibration number", 1},
    {SensorNotes::Cell::lrSlope, "lr", "LR Coefficient A", 7},
    {SensorNotes::Cell::apSlope, "ap", "AP Coefficient A", 7},
    {SensorNotes::Cell::axSlope, "ax", "AX Coefficient A", 7},
    {SensorNotes::Cell::skew, "skew", "Skew Coefficient", 7},
    {SensorNotes::Cell::tCoeff, "tc", "temperature coefficient", 1},
    {SensorNotes::Cell::reference, "reference", "reference temperature", 2},
}};

const CellName& entry(SensorNotes::Cell cell)
{
    for (const CellName& c : kCells)
        if (c.cell == cell)
            return c;
    return kCells.front();
}

std::optional<SensorNotes::Cell> cellByKey(std::string_view key)
{
    for (const CellName& c : kCells)
        if (c.key == key)
            return c.cell;
    return std::nullopt;
}

std::string hex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

std::optional<std::string> unhex(std::string_view text)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at <= line.size()) {
        const std::size_t blank = line.find(' ', at);
        const std::size_t end = blank == std::string_view::npos ? line.size() : blank;
        out.push_back(line.substr(at, end - at));
        if (blank == std::string_view::npos)
            break;
        at = blank + 1;
    }
    return out;
}

std::optional<int64_t> serialNumber(std::string_view text)
{
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > kSerialMax)
        return std::nullopt;
    return v;
}

// A serial number as the unit's window shows it: five digits.
std::string serialText(int64_t serial)
{
    std::string digits = std::to_string(serial);
    return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

bool contains(const std::vector<int64_t>& serials, int64_t serial)
{
    return std::find(serials.begin(), serials.end(), serial) != serials.end();
}

void sortByCell(std::vector<Note>& notes)
{
    std::sort(notes.begin(), notes.end(),
              [](const Note& a, const Note& b) { return static_cast<int>(a.cell) < static_cast<int>(b.cell); });
}

// Keeps a note in place of one of the same cell.
void put(Units& units, int64_t serial, const Note& note)
{
    std::vector<Note>& notes = units[serial];
    const auto same = std::find_if(notes.begin(), notes.end(), [&](const Note& n) { return n.cell == note.cell; });
    if (same != notes.end())
        *same = note;
    else
        notes.push_back(note);
    sortByCell(notes);
}

// The unit is known to carry `serial`: its copies elsewhere go, and those
// under `serial` are its own from now on.
void settleCarried(Units& units, int64_t serial)
{
    for (auto unit = units.begin(); unit != units.end();) {
        std::vector<Note>& notes = unit->second;
        for (auto n = notes.begin(); n != notes.end();) {
            if (!contains(n->among, serial)) {
                ++n;
            } else if (unit->first == serial) {
                n->among.clear();
                ++n;
            } else {
                n = notes.erase(n);
            }
        }
        unit = notes.empty() ? units.erase(unit) : std::next(unit);
    }
}


fs::path asideName(const fs::path& file, int n)
{
    fs::path aside = file;
    aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
    return aside;
}

// A copy of `from` made at `to` only where nothing is: 0, or the system's error number.
int copyWhereNothingIs(const fs::path& from, const fs::path& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    char chunk[65536];
    while (err == 0) {
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : 0;
            break;
        }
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
    if (err == 0 && ::fsync(out) != 0)
        err = errno;
    ::close(in);
    if (::close(out) != 0 && err == 0)
        err = errno;
    if (err != 0)
        ::unlink(to.c_str());
    return err;
}

// Puts a damaged notes file under a set-aside name no other file has. A
// file that was read stays where it is as well (linked, or copied on a disk
// that keeps no links) until the lines that read replace it; anything else
// is moved. The name; nothing, with why, when it could not be done.
std::optional<fs::path> setAside(const fs::path& file, bool stays, std::string* why)
{
    for (int n = 1; n <= kMaxSetAside; ++n) {
        const fs::path aside = asideName(file, n);
        int err = 0;
        if (stays) {
            // A link to the file would be set aside as a link: its bytes are copied.
            std::error_code ec;
            if (fs::is_symlink(file, ec)) {
                err = copyWhereNothingIs(file, aside);
            } else if (::link(file.c_str(), aside.c_str()) != 0) {
                err = errno;
                if (err != EEXIST)
                    err = copyWhereNothingIs(file, aside);
            }
        } else if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) {
            err = errno;
            // A file system that cannot rename without replacing: a second name, then the first one goes.
            if (err == EINVAL || err == ENOSYS) {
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
    return std::nullopt;
}

// The set-aside files beside the notes file, in the order they were made.
std::vector<fs::path> setAsideFiles(const fs::path& file)
{
    const std::string stem = file.filename().string() + ".damaged";
    std::vector<std::pair<long, fs::path>> found;
    std::error_code ec;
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
    std::sort(found.begin(), found.end());
    std::vector<fs::path> out;
    for (auto& f : found)
        out.push_back(std::move(f.second));
    return out;
}

// What a notes file (or a set-aside one) holds.
struct Examined {
    bool missing = false;
    bool readable = false; // a regular file this account could read
    SensorNotes::Reading reading;
};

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
    const std::size_t end = text.find_last_of("\r\n");
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
    e.reading = SensorNotes::read(text);
    e.reading.refused.push_back({"it is far larger than such a file can be: what follows its first " +
                                     std::to_string(text.size()) + " bytes was not read",
                                 std::nullopt});
    return e;
}

// One line of a notes file after its first: a note, or why it is refused.
std::optional<std::string> readLine(std::string_view l, int line, Units& units, std::optional<int64_t>& serial)
{
    const std::string at = "line " + std::to_string(line) + " ";
    const auto w = words(l);
    if (!w.empty())
        serial = serialNumber(w[0]);
    // The words of the note, then those of "among" and its serial numbers.
    std::size_t noteWords = w.size();
    for (std::size_t i = 3; i < w.size() && i <= 4; ++i)
        if (w[i] == kAmong) {
            noteWords = i;
            break;
        }
    if (noteWords < 3 || noteWords > 4)
        return at + "is not a serial number, a cell and its state";
    const auto cell = cellByKey(w[1]);
    const bool partly = w[2] == "partly";
    if (!serial)
        return at + "names no serial number from 0 to 65535";
    if (!cell)
        return at + "names no cell of the sensor unit";
    if (!partly && w[2] != "unconfirmed")
        return at + "gives no state of the cell";
    std::optional<std::string> holds = std::string();
    if (noteWords == 4)
        holds = unhex(w[3]);
    if (!holds || holds->size() > kMaxHeldBytes)
        return at + "gives no bytes the cell can hold";
    std::vector<int64_t> among;
    for (std::size_t i = noteWords + 1; i < w.size(); ++i) {
        const auto other = serialNumber(w[i]);
        if (!other)
            return at + "names no serial numbers the unit may carry";
        among.push_back(*other);
    }
    if (noteWords < w.size() && among.empty())
        return at + "names no serial numbers the unit may carry";
    std::sort(among.begin(), among.end());
    among.erase(std::unique(among.begin(), among.end()), among.end());
    std::vector<Note>& notes = units[*serial];
    if (std::any_of(notes.begin(), notes.end(), [&](const Note& n) { return n.cell == *cell; }))
        return at + "names a cell a second time";
    notes.push_back({*cell, partly ? SensorNotes::State::partlyWritten : SensorNotes::State::unconfirmed, *holds,
                     std::move(among)});
    return std::nullopt;
}

std::string listed(const std::vector<std::string>& items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return out;
}

} // namespace

SensorNotes::SensorNotes(fs::path folder, Clock* clock)
    : file_(folder.empty() ? fs::path() : folder / kFileName), shared_(file_, clock)
{
}

bool SensorNotes::load(std::string* problem)
{
    sync(nullptr);
    if (damage_.empty())
        return true;
    if (problem)
        *problem = damageText();
    return false;
}

std::vector<SensorNotes::Note> SensorNotes::of(int64_t serial) const
{
    const auto found = units_.find(serial);
    return found == units_.end() ? std::vector<Note>{} : found->second;
}

bool SensorNotes::has(int64_t serial, Cell cell) const
{
    for (const Note& n : of(serial))
        if (n.cell == cell)
            return true;
    return false;
}

bool SensorNotes::keep(int64_t serial, const Note& note, std::string* error)
{
    return change([serial, note](Units& units) { put(units, serial, note); }, error);
}

bool SensorNotes::clear(int64_t serial, Cell cell, std::string* error)
{
    return change(
        [serial, cell](Units& units) {
            const auto found = units.find(serial);
            if (found == units.end())
                return;
            std::vector<Note>& notes = found->second;
            notes.erase(std::remove_if(notes.begin(), notes.end(), [&](const Note& n) { return n.cell == cell; }),
                        notes.end());
            if (notes.empty())
                units.erase(found);
        },
        error);
}

bool SensorNotes::moveUnit(int64_t from, int64_t to, std::string* error)
{
    return change(
        [from, to](Units& units) {
            settleCarried(units, from);
            const auto found = units.find(from);
            if (from == to || found == units.end())
                return;
            std::vector<Note> moving = std::move(found->second);
            units.erase(found);
            std::vector<Note>& notes = units[to];
            for (const Note& n : moving)
                if (std::none_of(notes.begin(), notes.end(), [&](const Note& m) { return m.cell == n.cell; }))
                    notes.push_back(n);
            sortByCell(notes);
        },
        error);
}

bool SensorNotes::spread(int64_t from, const std::vector<int64_t>& serials, std::string* error)
{
    std::vector<int64_t> among = serials;
    std::sort(among.begin(), among.end());
    among.erase(std::unique(among.begin(), among.end()), among.end());
    return change(
        [from, among](Units& units) {
            const auto found = units.find(from);
            if (found == units.end())
                return;
            const std::vector<Note> notes = found->second;
            if (!contains(among, from))
                units.erase(found);
            for (Note n : notes) {
                n.among = among;
                for (const int64_t serial : among) {
                    // Another unit's own note of the cell stays as it is.
                    std::vector<Note>& there = units[serial];
                    const bool noted =
                        std::any_of(there.begin(), there.end(), [&](const Note& m) { return m.cell == n.cell; });
                    if (!noted || serial == from)
                        put(units, serial, n);
                }
            }
        },
        error);
}

bool SensorNotes::carries(int64_t serial, std::string* error)
{
    const bool copies = std::any_of(units_.begin(), units_.end(), [&](const auto& unit) {
        return std::any_of(unit.second.begin(), unit.second.end(),
                           [&](const Note& n) { return contains(n.among, serial); });
    });
    if (!copies)
        return true;
    return change([serial](Units& units) { settleCarried(units, serial); }, error);
}

bool SensorNotes::change(Change c, std::string* error)
{
    unwritten_.push_back(std::move(c));
    return sync(error);
}

bool SensorNotes::sync(std::string* error)
{
    if (file_.empty()) {
        for (const Change& c : unwritten_)
            c(units_);
        unwritten_.clear();
        return true;
    }
    const SharedFile::Lock lock = shared_.lock();
    if (lock.held())
        shared_.removeLeftovers();
    const Examined found = examine(file_);
    const bool damaged = !found.missing && (!found.readable || !found.reading.refused.empty());
    Units next = found.reading.units;
    for (const Change& c : unwritten_)
        c(next);

    // A damaged file is set aside before anything replaces it.
    std::string notSetAside;
    std::optional<fs::path> aside;
    if (damaged) {
        if (lock.held())
            aside = setAside(file_, found.readable, &notSetAside);
        else
            notSetAside = lock.why();
    }
    std::string why;
    bool settled = false;
    if (damaged && !aside) {
        // Its bytes are not replaced until they are kept elsewhere.
        settled = next == found.reading.units;
        why = "the file is damaged and could not be set aside: " + notSetAside;
    } else {
        bool mustWrite = next != found.reading.units;
        if (found.missing || (damaged && !found.readable))
            mustWrite = !next.empty();
        else if (damaged)
            mustWrite = true; // the lines that read take the damaged file's place
        if (!mustWrite)
            settled = true;
        else if (!lock.held())
            why = lock.why();
        else
            settled = shared_.write(format(next), &why);
        if (!settled && aside && found.readable) {
            // The damaged file stays as it was, and is said as such.
            ::unlink(aside->c_str());
            aside.reset();
            notSetAside = why;
        }
    }
    if (settled)
        unwritten_.clear();
    else if (error)
        *error = fileNotWrittenText(kNotKept, file_, why);
    units_ = std::move(next);

    damage_.clear();
    if (damaged && !aside)
        damage_.push_back({file_, found.reading.refused, notSetAside});
    if (aside)
        foundAside_[*aside] = found.reading.refused;
    for (const fs::path& path : setAsideFiles(file_)) {
        // What this copy found is said of what it set aside; any other is read as it is now.
        const auto known = foundAside_.find(path);
        if (known != foundAside_.end()) {
            damage_.push_back({path, known->second, {}});
            continue;
        }
        // A link set aside is said as a link, wherever it may lead now.
        std::error_code ec;
        if (fs::is_symlink(path, ec)) {
            const fs::path target = fs::read_symlink(path, ec);
            damage_.push_back({path, {{"it is a link to " + target.string(), std::nullopt}}, {}});
            continue;
        }
        const Examined e = examine(path);
        if (!e.missing)
            damage_.push_back({path, e.reading.refused, {}});
    }
    return settled;
}

bool SensorNotes::concerns(int64_t serial) const
{
    for (const Damaged& d : damage_)
        for (const Refusal& r : d.refused)
            if (!r.serial || *r.serial == serial)
                return true;
    return false;
}

std::string SensorNotes::damageText() const
{
    if (damage_.empty())
        return {};
    bool anyUnit = false;
    std::vector<int64_t> named;
    for (const Damaged& d : damage_)
        for (const Refusal& r : d.refused) {
            if (!r.serial)
                anyUnit = true;
            else if (!contains(named, *r.serial))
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
        text += "\nThe notes of the sensor unit" + std::string(named.size() > 1 ? "s " : " ") + listed(units) +
                " may have been lost.";
    }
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

std::string SensorNotes::format(const Units& units)
{
    std::string out(kHeader);
    out += '\n';
    for (const auto& [serial, notes] : units)
        for (const Note& n : notes) {
            out += std::to_string(serial) + " " + std::string(entry(n.cell).key) + " " +
                   (n.state == State::partlyWritten ? "partly" : "unconfirmed");
            if (!n.holds.empty())
                out += " " + hex(n.holds);
            if (!n.among.empty()) {
                out += " ";
                out += kAmong;
                for (const int64_t other : n.among)
                    out += " " + std::to_string(other);
            }
            out += '\n';
        }
    return out;
}

SensorNotes::Reading SensorNotes::read(std::string_view text)
{
    Reading out;
    int line = 0;
    forEachLine(text, [&](std::string_view l) {
        ++line;
        if (line == 1 && l == kHeader)
            return;
        if (line == 1)
            out.refused.push_back({"its first line is not \"" + std::string(kHeader) + "\"", std::nullopt});
        if (l.empty())
            return;
        std::optional<int64_t> serial;
        const auto refused = readLine(l, line, out.units, serial);
        // A first line that is not the heading is refused once, as such; a note on it is kept.
        if (refused && line > 1)
            out.refused.push_back({*refused, serial});
    });
    if (line == 0)
        out.refused.push_back({"it is empty", std::nullopt});
    for (auto unit = out.units.begin(); unit != out.units.end();) {
        sortByCell(unit->second);
        unit = unit->second.empty() ? out.units.erase(unit) : std::next(unit);
    }
    return out;
}

std::optional<SensorNotes::Units> SensorNotes::parse(std::string_view text, std::string* why)
{
    Reading r = read(text);
    if (r.refused.empty())
        return std::move(r.units);
    if (why)
        *why = r.refused.front().why;
    return std::nullopt;
}

std::optional<SensorNotes::Cell> SensorNotes::calibrationCell(const SensorMemory::CalLayout& layout,
                                                              int64_t address)
{
    if (address == layout.lr)
        return Cell::lrSlope;
    if (address == layout.ap)
        return Cell::apSlope;
    if (address == layout.ax)
        return Cell::axSlope;
    if (address == layout.skew)
        return Cell::skew;
    return std::nullopt;
}

std::string SensorNotes::name(Cell cell) { return std::string(entry(cell).name); }

std::string SensorNotes::describe(const Note& note)
{
    const CellName& c = entry(note.cell);
    std::string out(c.name);
    if (note.state == State::partlyWritten) {
        if (c.width == 7) {
            out += ": partly written, it holds \"" + LinkProtocol::shownBytes(note.holds) + "\"";
        } else {
            int64_t value = 0;
            for (char ch : note.holds)
                value = value * 256 + static_cast<unsigned char>(ch);
            out += ": it holds " + std::to_string(value) + ", neither the old value nor the new";
        }
    } else {
        out += c.width == 7 ? ": may be partly written" : ": not confirmed";
    }
    return out;
}
