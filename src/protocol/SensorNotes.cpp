#include "protocol/SensorNotes.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

#include "shell/AtomicFile.h"

namespace {

constexpr std::string_view kHeader = "Kavren sensor notes 1";
// A notes file is a few lines a unit; anything near this size is not one.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;
constexpr int64_t kSerialMax = 65535;
constexpr std::size_t kMaxHeldBytes = 7;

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

// A text cell's bytes as they can be shown: printable characters as they
// are, any other byte as "\xNN".
std::string printable(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 0xF];
        }
    }
    return out;
}

} // namespace

SensorNotes::SensorNotes(std::filesystem::path folder)
{
    if (!folder.empty())
        file_ = folder / kFileName;
}

bool SensorNotes::load(std::string* problem)
{
    loaded_ = true;
    if (file_.empty())
        return true;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        units_.clear();
        return true;
    }
    const FileContents contents = readWholeFile(file_, kMaxFileBytes);
    std::string why;
    std::optional<Units> read;
    if (contents.error == FileReadError::tooLarge)
        why = "it is far larger than such a file can be";
    else if (contents.error != FileReadError::none)
        why = "it cannot be read";
    else
        read = parse(contents.bytes, &why);
    if (read) {
        units_ = std::move(*read);
        return true;
    }
    units_.clear();
    // Its bytes are kept for a person to look at; the notes start afresh.
    std::filesystem::path aside = file_;
    aside += ".damaged";
    std::filesystem::rename(file_, aside, ec);
    if (problem) {
        *problem = "Kavren's notes of the sensor units' cells to write again (" + file_.string() + ") are damaged: " +
                   why + ". They were not used";
        *problem += ec ? "." : ", and were set aside as " + aside.string() + ".";
        *problem += " Read the sensor unit's properties and write again any calibration value in doubt before the "
                    "unit is used.";
    }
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

void SensorNotes::ensureLoaded(std::string* error)
{
    if (!loaded_)
        load(error);
}

bool SensorNotes::keep(int64_t serial, const Note& note, std::string* error)
{
    ensureLoaded(error);
    std::vector<Note>& notes = units_[serial];
    const auto same = std::find_if(notes.begin(), notes.end(), [&](const Note& n) { return n.cell == note.cell; });
    if (same != notes.end() && *same == note)
        return true;
    if (same != notes.end())
        *same = note;
    else
        notes.push_back(note);
    std::sort(notes.begin(), notes.end(),
              [](const Note& a, const Note& b) { return static_cast<int>(a.cell) < static_cast<int>(b.cell); });
    return save(error);
}

bool SensorNotes::clear(int64_t serial, Cell cell, std::string* error)
{
    ensureLoaded(error);
    const auto found = units_.find(serial);
    if (found == units_.end())
        return true;
    std::vector<Note>& notes = found->second;
    const auto before = notes.size();
    notes.erase(std::remove_if(notes.begin(), notes.end(), [&](const Note& n) { return n.cell == cell; }),
                notes.end());
    if (notes.size() == before)
        return true;
    if (notes.empty())
        units_.erase(found);
    return save(error);
}

bool SensorNotes::moveUnit(int64_t from, int64_t to, std::string* error)
{
    ensureLoaded(error);
    const auto found = units_.find(from);
    if (from == to || found == units_.end())
        return true;
    std::vector<Note> moving = std::move(found->second);
    units_.erase(found);
    for (const Note& n : moving) {
        std::vector<Note>& notes = units_[to];
        if (std::none_of(notes.begin(), notes.end(), [&](const Note& m) { return m.cell == n.cell; }))
            notes.push_back(n);
    }
    std::sort(units_[to].begin(), units_[to].end(),
              [](const Note& a, const Note& b) { return static_cast<int>(a.cell) < static_cast<int>(b.cell); });
    return save(error);
}

bool SensorNotes::save(std::string* error)
{
    if (file_.empty())
        return true;
    std::string why;
    if (writeFileAtomically(file_, format(units_), &why))
        return true;
    if (error)
        *error = fileNotWrittenText("Kavren could not keep its note of the cells to write again.", file_, why);
    return false;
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
            out += '\n';
        }
    return out;
}

std::optional<SensorNotes::Units> SensorNotes::parse(std::string_view text, std::string* why)
{
    const auto fail = [why](std::string reason) -> std::optional<Units> {
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    Units units;
    int line = 0;
    bool headed = false;
    std::string problem;
    forEachLine(text, [&](std::string_view l) {
        ++line;
        if (!problem.empty())
            return;
        const std::string at = "line " + std::to_string(line) + " ";
        if (!headed) {
            if (l != kHeader)
                problem = "its first line is not \"" + std::string(kHeader) + "\"";
            headed = true;
            return;
        }
        if (l.empty())
            return;
        const auto w = words(l);
        if (w.size() < 3 || w.size() > 4) {
            problem = at + "is not a serial number, a cell and its state";
            return;
        }
        const auto serial = serialNumber(w[0]);
        const auto cell = cellByKey(w[1]);
        const bool partly = w[2] == "partly";
        if (!serial) {
            problem = at + "names no serial number from 0 to 65535";
            return;
        }
        if (!cell) {
            problem = at + "names no cell of the sensor unit";
            return;
        }
        if (!partly && w[2] != "unconfirmed") {
            problem = at + "gives no state of the cell";
            return;
        }
        std::optional<std::string> holds = std::string();
        if (w.size() == 4)
            holds = unhex(w[3]);
        if (!holds || holds->size() > kMaxHeldBytes) {
            problem = at + "gives no bytes the cell can hold";
            return;
        }
        std::vector<Note>& notes = units[*serial];
        if (std::any_of(notes.begin(), notes.end(), [&](const Note& n) { return n.cell == *cell; })) {
            problem = at + "names a cell a second time";
            return;
        }
        notes.push_back({*cell, partly ? State::partlyWritten : State::unconfirmed, *holds});
    });
    if (!headed && problem.empty())
        problem = "it is empty";
    if (!problem.empty())
        return fail(problem);
    for (auto& [serial, notes] : units)
        std::sort(notes.begin(), notes.end(),
                  [](const Note& a, const Note& b) { return static_cast<int>(a.cell) < static_cast<int>(b.cell); });
    return units;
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
            out += ": partly written, it holds \"" + printable(note.holds) + "\"";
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
