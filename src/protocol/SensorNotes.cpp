#include "protocol/SensorNotes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "shell/AtomicFile.h"
#include "shell/Clock.h"
#include "shell/RegularFile.h"
#include "shell/SharedFile.h"
#include "protocol/SensorNotesFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMarkDigits = 16;
constexpr std::string_view kNotKept = "Kavren could not keep its note of the cells to write again.";

using Note = SensorNotes::Note;
using Units = SensorNotes::Units;
using sensornotes::examine;
using sensornotes::Examined;

bool contains(const std::vector<int64_t>& serials, int64_t serial)
{
    return std::find(serials.begin(), serials.end(), serial) != serials.end();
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
    sensornotes::sortByCell(notes);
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

// The notes of a unit that carried `from` stand, as copies, under each
// serial number of `among` (which it may carry now). A copy of its notes
// made before under the serial numbers it may have carried then is settled
// first: it carried `from`. Another unit's own note of a cell stays as it is.
void spreadIn(Units& units, int64_t from, const std::vector<int64_t>& among)
{
    settleCarried(units, from);
    const auto found = units.find(from);
    if (found == units.end())
        return;
    const std::vector<Note> notes = found->second;
    if (!contains(among, from))
        units.erase(found);
    for (Note n : notes) {
        n.among = among;
        for (const int64_t serial : among) {
            std::vector<Note>& there = units[serial];
            const bool noted = std::any_of(there.begin(), there.end(), [&](const Note& m) { return m.cell == n.cell; });
            if (!noted || serial == from)
                put(units, serial, n);
        }
    }
    for (auto unit = units.begin(); unit != units.end();)
        unit = unit->second.empty() ? units.erase(unit) : std::next(unit);
}

std::optional<Note> noteAt(const Units& units, int64_t serial, SensorNotes::Cell cell)
{
    const auto found = units.find(serial);
    if (found == units.end())
        return std::nullopt;
    for (const Note& n : found->second)
        if (n.cell == cell)
            return n;
    return std::nullopt;
}

void setNote(Units& units, int64_t serial, SensorNotes::Cell cell, const std::optional<Note>& note)
{
    if (note) {
        put(units, serial, *note);
        return;
    }
    const auto found = units.find(serial);
    if (found == units.end())
        return;
    std::vector<Note>& notes = found->second;
    notes.erase(std::remove_if(notes.begin(), notes.end(), [&](const Note& n) { return n.cell == cell; }),
                notes.end());
    if (notes.empty())
        units.erase(found);
}

// The notes a file still holds that `units` lacks, added to it: a note this
// copy cleared counts until the clearing is on disk.
Units withNotesOnDisk(Units units, const Units& onDisk)
{
    for (const auto& [serial, notes] : onDisk)
        for (const Note& n : notes)
            if (!noteAt(units, serial, n.cell))
                put(units, serial, n);
    return units;
}


} // namespace

SensorNotes::SensorNotes(fs::path folder, Clock* clock)
    : file_(folder.empty() ? fs::path() : folder / kFileName), shared_(file_, clock)
{
    // Marks must differ between copies of the application, and between runs.
    std::random_device device;
    markState_ = (static_cast<uint64_t>(device()) << 32) ^ device() ^
                 static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (static_cast<uint64_t>(::getpid()) << 17);
}

std::string SensorNotes::newMark()
{
    // splitmix64: a well-spread sequence from any start.
    uint64_t z = (markState_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string mark(kMarkDigits, '0');
    for (std::size_t i = 0; i < kMarkDigits; ++i)
        mark[kMarkDigits - 1 - i] = digits[(z >> (4 * i)) & 0xF];
    return mark;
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

bool SensorNotes::noteWriting(int64_t serial, const std::vector<Cell>& cells, const std::vector<int64_t>& mayCarry,
                              std::vector<Note>* prior, std::string* error)
{
    std::vector<int64_t> among = mayCarry;
    if (!among.empty())
        among.push_back(serial); // it carries that one until the first byte goes
    std::sort(among.begin(), among.end());
    among.erase(std::unique(among.begin(), among.end()), among.end());
    if (among.size() == 1)
        among.clear();
    const std::string mark = newMark();
    auto stood = std::make_shared<std::vector<Note>>();
    const bool kept = change(
        [serial, cells, among, mark, stood](Units& units) {
            stood->clear();
            for (const Cell cell : cells)
                if (const auto n = noteAt(units, serial, cell))
                    stood->push_back(*n);
            if (!among.empty())
                spreadIn(units, serial, among);
            for (const int64_t unit : among.empty() ? std::vector<int64_t>{serial} : among)
                for (const Cell cell : cells)
                    // Another unit's own note of the cell stays as it is.
                    if (unit == serial || !noteAt(units, unit, cell) || !noteAt(units, unit, cell)->among.empty())
                        put(units, unit, {cell, State::unconfirmed, {}, among, mark});
        },
        error, true);
    if (prior)
        *prior = kept ? *stood : std::vector<Note>{};
    return kept;
}

bool SensorNotes::keep(int64_t serial, const Note& note, std::string* error)
{
    Note kept = note;
    if (kept.mark.empty())
        kept.mark = newMark();
    return change([serial, kept](Units& units) { put(units, serial, kept); }, error);
}

bool SensorNotes::clear(int64_t serial, Cell cell, std::string* error)
{
    return change(
        [serial, cell](Units& units) { setNote(units, serial, cell, std::nullopt); },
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
            sensornotes::sortByCell(notes);
        },
        error);
}

bool SensorNotes::spread(int64_t from, const std::vector<int64_t>& serials, std::string* error)
{
    std::vector<int64_t> among = serials;
    std::sort(among.begin(), among.end());
    among.erase(std::unique(among.begin(), among.end()), among.end());
    return change([from, among](Units& units) { spreadIn(units, from, among); }, error);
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

SensorNotes::Batch::Batch(SensorNotes& notes) : notes_(notes), before_(notes.unwritten_.size())
{
    ++notes_.batching_;
}

SensorNotes::Batch::~Batch() { write(); }

bool SensorNotes::Batch::write(std::string* error)
{
    if (!open_)
        return true;
    open_ = false;
    --notes_.batching_;
    // A batch that changed nothing leaves the file alone.
    if (notes_.unwritten_.size() == before_)
        return true;
    return notes_.sync(error);
}

bool SensorNotes::change(Change c, std::string* error, bool now)
{
    unwritten_.push_back({std::move(c), now});
    if (batching_ > 0 && !now)
        return true;
    return sync(error);
}

namespace {

// What a change altered: each note of a cell that differs between before and after.
template <class Edit>
std::vector<Edit> editsBetween(const Units& before, const Units& after)
{
    std::vector<Edit> edits;
    for (const auto& [serial, notes] : before)
        for (const Note& n : notes)
            if (const auto now = noteAt(after, serial, n.cell); now != n)
                edits.push_back({serial, n.cell, n, now});
    for (const auto& [serial, notes] : after)
        for (const Note& n : notes)
            if (!noteAt(before, serial, n.cell))
                edits.push_back({serial, n.cell, std::nullopt, n});
    return edits;
}

// A change applied again: each note it altered, only where the file still
// holds the note it saw; where another copy's change since left no note,
// a note it kept stands all the same (in doubt, the note stays).
template <class Edit>
void replay(Units& units, const std::vector<Edit>& edits)
{
    for (const Edit& e : edits) {
        const std::optional<Note> now = noteAt(units, e.serial, e.cell);
        if (now == e.saw || (e.left && !now))
            setNote(units, e.serial, e.cell, e.left);
    }
}

} // namespace

SensorNotes::Hindrance SensorNotes::hindrance(bool lockHeld) const
{
    if (lockHeld)
        return Hindrance::file;
    struct stat st {};
    if (::lstat(shared_.lockFile().c_str(), &st) != 0)
        return Hindrance::file; // no lock file, nor a folder to make it in
    return S_ISREG(st.st_mode) ? Hindrance::lockHeld : Hindrance::lockInTheWay;
}

std::string SensorNotes::problemText(const std::string& why, Hindrance in) const
{
    std::string text = file_.string() + ": " + why + ". ";
    switch (in) {
    case Hindrance::lockInTheWay:
        return text + "Move away what stands at " + shared_.lockFile().string() +
               ": Kavren keeps its own lock file there.";
    case Hindrance::lockHeld: return text + "Try again once the other copy of Kavren has let go of it.";
    case Hindrance::file: break;
    }
    return text + "Kavren must be able to write this file and its folder: mend that, then try again.";
}

bool SensorNotes::sync(std::string* error)
{
    problem_.clear();
    if (file_.empty()) {
        for (Pending& p : unwritten_)
            p.change(units_);
        unwritten_.clear();
        return true;
    }
    const SharedFile::Lock lock = shared_.lock();
    if (lock.held())
        shared_.removeLeftovers();
    const Examined found = examine(file_);
    const bool damaged = !found.missing && (!found.readable || !found.reading.refused.empty());
    Units next = found.reading.units;
    // Removed or moved away since this copy read it: what it held stands,
    // and is written again.
    if (found.missing)
        next = onDisk_;
    // What the notes would be without a change that is kept only if written now.
    std::optional<Units> withoutNow;
    for (Pending& p : unwritten_) {
        if (p.now && !withoutNow)
            withoutNow = next;
        if (p.applied) {
            replay(next, p.edits);
            continue;
        }
        const Units before = next;
        p.change(next);
        p.edits = editsBetween<Edit>(before, next);
        p.applied = true;
    }

    // A damaged file is set aside before anything replaces it.
    std::string notSetAside;
    std::optional<fs::path> aside;
    if (damaged) {
        if (lock.held())
            aside = sensornotes::setAside(file_, found.readable, &notSetAside);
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
        onDisk_ = next;
    else if (!found.missing && found.readable)
        onDisk_ = found.reading.units;
    if (settled) {
        unwritten_.clear();
    } else {
        if (withoutNow) {
            // Not on disk: as if never asked.
            next = std::move(*withoutNow);
            std::erase_if(unwritten_, [](const Pending& p) { return p.now; });
        }
        problem_ = problemText(why, hindrance(lock.held()));
        if (error)
            *error = fileNotWrittenText(kNotKept, file_, why);
    }
    units_ = unwritten_.empty() ? std::move(next) : withNotesOnDisk(std::move(next), found.reading.units);

    // Whether a note could be kept now.
    // (Another copy holding the lock for a while is no lasting hindrance.)
    keepProblem_.clear();
    if (const Hindrance in = hindrance(lock.held()); in != Hindrance::lockHeld && !lock.held())
        keepProblem_ = problemText(lock.why(), in);
    else if (lock.held() && damaged && !aside)
        keepProblem_ = problemText("the file is damaged and could not be set aside: " + notSetAside, in);
    else if (const auto reason = lock.held() ? whyNotWritable(file_) : std::nullopt)
        keepProblem_ = problemText(*reason, in);

    damage_.clear();
    if (damaged && !aside)
        damage_.push_back({file_, found.reading.refused, notSetAside});
    if (aside)
        foundAside_[*aside] = found.reading.refused;
    for (const fs::path& path : sensornotes::setAsideFiles(file_)) {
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
