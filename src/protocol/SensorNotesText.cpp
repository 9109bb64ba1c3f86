/*
 * Writes and reads the notes file's text: a heading line, then one line for each note holding a
 * serial number, a cell key, a state, optionally the held bytes in hex, optionally "mark" with
 * sixteen hex digits, and optionally "among" with serial numbers. format writes the notes in the
 * order the Units map and each unit's vector give them. read refuses bad lines with a reason,
 * keeps the rest, sorts each unit's notes by cell and drops units left empty; parse takes a text
 * only when it has no refusal at all. The kCells table ties each cell to its key, its name for the
 * technician and its width, which describe uses.
 */
#include "protocol/SensorNotes.h"

// The notes file's text: its form, its reader and the names of its cells.

#include <algorithm>
#include <array>

#include "link/LinkProtocol.h"
#include "protocol/SensorNotesFiles.h"
#include "shell/AtomicFile.h"

namespace {

// read refuses a file whose first line differs from this, yet still reads that line as a note.
constexpr std::string_view kHeader = "Kavren sensor notes 1";
constexpr std::string_view kAmong = "among";
constexpr std::string_view kMark = "mark";
constexpr std::size_t kMarkDigits = 16;
// A serial number is two bytes: 0 to 65535.
constexpr int64_t kSerialMax = 65535;
// The most bytes a note may hold, the width of the widest cells in kCells.
constexpr std::size_t kMaxHeldBytes = 7;

using Note = SensorNotes::Note;
using Units = SensorNotes::Units;

struct CellName {
    SensorNotes::Cell cell;
    std::string_view key;  // in the file
    std::string_view name; // as the technician knows it
    int width;             // bytes in the unit
};
// This order does not decide the order of notes: sortByCell uses the Cell value.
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

// A cell not in the table falls back to the entry for the serial number.
const CellName& entry(SensorNotes::Cell cell)
{
    for (const CellName& c : kCells)
        if (c.cell == cell)
            return c;
    return kCells.front();
}

// The key must match exactly, case included.
std::optional<SensorNotes::Cell> cellByKey(std::string_view key)
{
    for (const CellName& c : kCells)
        if (c.key == key)
            return c.cell;
    return std::nullopt;
}

// Upper-case digits, two for each byte, e.g. bytes 0x0A 0xFF give "0AFF".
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

// Accepts only what hex() writes: an even count of upper-case digits, so lower-case or odd-length
// text gives nothing; empty text gives empty bytes.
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

// Splits at each single space and keeps an empty word wherever spaces double, lead or trail, e.g.
// "1  a" gives "1", "", "a"; an empty line gives one empty word.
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

// One to five decimal digits with no sign and at most 65535; leading zeros are allowed, so "00042"
// is 42.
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

bool isMark(std::string_view text)
{
    return text.size() == kMarkDigits && text.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

// One line of a notes file after its first: a note, or why it is refused.
std::optional<std::string> readLine(std::string_view l, int line, Units& units, std::optional<int64_t>& serial)
{
    // serial is set from the first word before any check, so even a refused line tells read which
    // unit it names.
    const std::string at = "line " + std::to_string(line) + " ";
    const auto w = words(l);
    if (!w.empty())
        serial = serialNumber(w[0]);
    // The words of the note (serial number, cell, state and the bytes it
    // holds), then "mark" and the note's mark, then "among" and its serial numbers.
    std::size_t next = 3;
    // Word 3 is the held bytes unless it is a keyword, and "mark" must come before "among": "7 lr
    // partly 3031 mark M among 7 263" holds 3031, has mark M, and leaves next at 6.
    std::optional<std::string_view> heldWord, markWord;
    if (next < w.size() && w[next] != kMark && w[next] != kAmong)
        heldWord = w[next++];
    if (next < w.size() && w[next] == kMark) {
        // "mark" as the last word gives an empty mark, which isMark refuses below.
        markWord = next + 1 < w.size() ? w[next + 1] : std::string_view();
        next += 2;
    }
    const bool hasAmong = next < w.size() && w[next] == kAmong;
    // Fewer than three words, or a word left over that is not "among", refuses the line as a
    // whole.
    if (w.size() < 3 || (next < w.size() && !hasAmong))
        return at + "is not a serial number, a cell and its state";
    const auto cell = cellByKey(w[1]);
    const bool partly = w[2] == "partly";
    if (!serial)
        return at + "names no serial number from 0 to 65535";
    if (!cell)
        return at + "names no cell of the sensor unit";
    if (!partly && w[2] != "unconfirmed")
        return at + "gives no state of the cell";
    // No held word means no bytes held, which either state allows.
    std::optional<std::string> holds = std::string();
    if (heldWord)
        holds = unhex(*heldWord);
    if (!holds || holds->size() > kMaxHeldBytes)
        return at + "gives no bytes the cell can hold";
    if (markWord && !isMark(*markWord))
        return at + "gives no mark of sixteen hexadecimal digits after \"mark\"";
    std::vector<int64_t> among;
    for (std::size_t i = next + 1; hasAmong && i < w.size(); ++i) {
        const auto other = serialNumber(w[i]);
        if (!other)
            return at + "names no serial numbers the unit may carry";
        among.push_back(*other);
    }
    if (hasAmong && among.empty())
        return at + "names no serial numbers the unit may carry";
    // Kept sorted, without repeats, e.g. "among 9 3 9" keeps 3 and 9.
    std::sort(among.begin(), among.end());
    among.erase(std::unique(among.begin(), among.end()), among.end());
    // A unit names each cell at most once: a later line for the same cell is refused and the first
    // stays.
    std::vector<Note>& notes = units[*serial];
    if (std::any_of(notes.begin(), notes.end(), [&](const Note& n) { return n.cell == *cell; }))
        return at + "names a cell a second time";
    notes.push_back({*cell, partly ? SensorNotes::State::partlyWritten : SensorNotes::State::unconfirmed, *holds,
                     std::move(among), std::string(markWord.value_or(std::string_view()))});
    return std::nullopt;
}

} // namespace

void sensornotes::sortByCell(std::vector<Note>& notes)
{
    // Orders by the Cell value; read leaves no two notes of a unit on the same cell.
    std::sort(notes.begin(), notes.end(),
              [](const Note& a, const Note& b) { return static_cast<int>(a.cell) < static_cast<int>(b.cell); });
}

// Each empty part is left out, as readLine takes the held bytes, mark and among as optional;
// serial numbers are written without padding.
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
            if (!n.mark.empty()) {
                out += " ";
                out += kMark;
                out += " " + n.mark;
            }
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
        // Lines are counted from 1, blank ones included, so reasons name the line as it stands in
        // the file.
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
    // Refused as empty only when no line at all was given; a file of just the heading has no
    // refusal and no units.
    if (line == 0)
        out.refused.push_back({"it is empty", std::nullopt});
    // Each unit's notes are put in cell order, and a unit left with none is dropped; erase returns
    // the next unit.
    for (auto unit = out.units.begin(); unit != out.units.end();) {
        sensornotes::sortByCell(unit->second);
        unit = unit->second.empty() ? out.units.erase(unit) : std::next(unit);
    }
    return out;
}

// All or nothing: any refusal, even with readable notes beside it, gives nothing, and the first
// reason goes to `why` when one is given.
std::optional<SensorNotes::Units> SensorNotes::parse(std::string_view text, std::string* why)
{
    Reading r = read(text);
    if (r.refused.empty())
        return std::move(r.units);
    if (why)
        *why = r.refused.front().why;
    return std::nullopt;
}

// Only the four coefficient addresses of the given layout name a cell; any other address gives
// nothing.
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

// A partly written cell of seven bytes is shown as its bytes; a narrower one as a number read most
// significant byte first, e.g. 0x01 0x2C gives 300.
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
        // A cell of more than one byte may hold some of the new bytes and some
        // of the old, a value nobody wrote.
        out += c.width > 1 ? ": may be partly written" : ": not confirmed";
    }
    return out;
}
