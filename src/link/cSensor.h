#pragma once
// What the system knows of the Dorvan sensor unit: identity, calibration,
// zero corrections, offsets, temperature and the directory of stored trials.
// There is one, shared by the whole application; every value starts at 0 (all
// slopes included) until the first connection reads the unit.
//
// A value held here is the unit's only as far as a read of the unit put it
// there: each of the unit's values carries the connection of the link
// (cCom::connection) that last read it, or that a write's read-back found it
// at. A value read at an earlier connection, or never, may be another unit's
// (the one connected before) or a plain 0, and is not shown, written or
// used as the unit's; a read that fails leaves its value unread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The values of the unit that a connection reads from its memory.
enum class SensorValue {
    model,
    revision,
    calibration,
    serial,
    lrSlope,
    apSlope,
    axSlope,
    skew,
    lrOffset,
    apOffset,
    axOffset,
    reference, // the reference temperature (cells 8 and 9)
    tCoeff,
};
inline constexpr std::size_t kSensorValues = 13;

class cSensor {
public:
    // Identity.
    int64_t sversion = 0;    // model number, byte 0x0F; only 2 is told apart
    int64_t rev = 0;         // revision, byte 0x10
    int64_t calibration = 0; // calibration number, byte 0x11
    int64_t id = 0;          // serial number, bytes 0x12-0x13

    // Calibration: slopes per count away from mid-scale 2048, and the skew angle (radians).
    double LRMCal1 = 0;
    double APMCal1 = 0;
    double AXCal1 = 0;
    double skew = 0;

    // Zero corrections, in the units of the calibrated values (Nm, Nm, kg).
    double lrcorrection = 0;
    double apcorrection = 0;
    double axcorrection = 0;
    // Whether the corrections are a zero taken from this unit since the link
    // last came up: a zero belongs to its unit and its connection. Every
    // connection (and re-initialisation) starts without one, and clearing the
    // corrections forgets it; until a zero is taken the figures are not
    // zeroed, and the live view and the recordings say so.
    bool zeroed = false;

    // Offsets stored in the unit (SensorLink::kUnreadParam after a failed
    // read), temperature compensation.
    int64_t LRMOffset = 0;
    int64_t APMOffset = 0;
    int64_t AXOffset = 0;
    double tempOffset = 0; // reference temperature, degrees C
    int64_t tCoeff = 0;    // temperature coefficient byte
    double temp = 0;       // the unit's temperature, degrees C

    // Raw counts of the last polled reading.
    double LRMNow = 0;
    double APMNow = 0;
    double AXNow = 0;

    // Directory of stored trials (start addresses, lengths) and the trial chosen.
    std::vector<int64_t> DVfileptr{0};
    std::vector<int64_t> DVfilesize{0};
    std::array<int64_t, 3> selectedTrial{};

    // The unit's temperature is out of the range it can compensate.
    static constexpr int64_t kTemperatureOutOfRange = 100;
    int64_t errorcode = 0; // 0 or kTemperatureOutOfRange
    double angleoffset = 0;
    bool antForward = true;
    int64_t freemem = 0;

    // --- Which connection read each value ---
    // `value` was read from the unit (or read back after a write) at `connection`.
    void markRead(SensorValue value, uint64_t connection);
    // Whether `value` was read at `connection` (never at connection 0, the
    // link before its first connection).
    bool isRead(SensorValue value, uint64_t connection) const;
    // No value counts as read any more: a new connection reads them afresh.
    void forgetReads() { readAt_.fill(0); }

private:
    std::array<uint64_t, kSensorValues> readAt_{};
};

// The sensor unit's low memory addresses.
namespace SensorMemory {

constexpr int64_t kLRMOffset = 0x00;    // 2 bytes, high first
constexpr int64_t kAPMOffset = 0x02;    // 2 bytes, high first
constexpr int64_t kAXOffset = 0x06;     // 2 bytes, high first
constexpr int64_t kTempWhole = 0x08;    // reference temperature, whole degrees
constexpr int64_t kTempFraction = 0x09; // reference temperature, 256ths
constexpr int64_t kTCoeff = 0x0A;
constexpr int64_t kModel = 0x0F;
constexpr int64_t kRevision = 0x10;
constexpr int64_t kCalibration = 0x11;
constexpr int64_t kSerial = 0x12; // 2 bytes, high first
constexpr int64_t kCalTextLength = 7;

// Where the four calibration texts lie: model 2 has its own layout.
struct CalLayout {
    int64_t lr, ap, ax, skew;
    bool operator==(const CalLayout&) const = default;
};
CalLayout calLayout(int64_t model);

// The reference temperature from its two bytes (8.8 fixed point).
double tempFromFixed88(int64_t whole, int64_t fraction);

// The identity cells as a service technician writes them: the serial number
// (two bytes), then the model, revision and calibration number (a byte each).
struct Identity {
    int64_t id = 0;
    int64_t model = 0;
    int64_t revision = 0;
    int64_t calibration = 0;
    bool operator==(const Identity&) const = default;
};

// The unit a service window's values were read from: its serial number and
// the link's connection they were read at (cCom::connection, 0: none yet).
struct ReadFrom {
    int64_t serial = 0;
    uint64_t connection = 0;
    bool operator==(const ReadFrom&) const = default;
};

// Whether a write may go into the unit on the line, as its serial number,
// read just before the write, shows: the unit the values were read from, at
// this connection (sameUnit); the link down; values read at an earlier
// connection, whatever unit is on the line now; another serial number on
// the line; or no serial number could be read.
struct UnitCheck {
    enum class Verdict { sameUnit, linkDown, earlierConnection, otherUnit, serialUnread };
    Verdict verdict = Verdict::linkDown;
    ReadFrom readFrom;
    std::optional<int64_t> onLine; // the serial number read before the write
    bool operator==(const UnitCheck&) const = default;
};

// A calibration text cell with the exact bytes it is to hold.
struct TextCell {
    int64_t address = 0;
    std::string bytes;
    bool operator==(const TextCell&) const = default;
};

// What became of one write into the unit's memory: written (the unit holds
// exactly what was sent, read back to be sure), failed (refused, unanswered,
// or the unit holds something else afterwards) or not sent at all (the
// sequence had ended, or the link was down).
enum class WriteOutcome { written, failed, notSent };

// What a write that failed left in the unit, as far as the unit could be
// read afterwards: what it held before (unchanged); what it held before
// once more, put back after part of the new value had gone in (restored);
// something that is neither the old value nor the new, which the value read
// back shows (partlyWritten: part of each, for a text); the new value, which
// the unit took without confirming it in time, so that what was to follow it
// did not (unconfirmed); or nobody knows, since the unit could not be read
// after some of the new value may have gone in (unknown).
enum class Left { unchanged, restored, partlyWritten, unconfirmed, unknown };

// One byte cell of the identity and what became of it (after a failure,
// unknown when the byte may have gone in unseen).
struct ByteWrite {
    int64_t address = 0;
    WriteOutcome outcome = WriteOutcome::notSent;
    Left left = Left::unchanged;
    // The byte as last read back; none when it could not be read.
    std::optional<int64_t> held;
    bool operator==(const ByteWrite&) const = default;
};

// One calibration text cell and what became of it.
struct TextWrite {
    WriteOutcome outcome = WriteOutcome::notSent;
    Left left = Left::unchanged; // after a failure
    // The cell's bytes as last read back; empty when it could not be read.
    std::string held;
    // What it held before the write; empty when it could not be read, and
    // then nothing was sent.
    std::string old;
    bool operator==(const TextWrite&) const = default;
};

// What a write is once the cell has been read again: the last read decides.
// Whole and as meant: written; the old value: not written (restored, when
// the writer put it back); anything else: partly written, holding what was
// read. Without a later read (`lastRead` none) the write stays as it was.
TextWrite settled(TextWrite w, std::string_view meant, const std::optional<std::string>& lastRead);
ByteWrite settled(ByteWrite w, int64_t meant, int64_t old, std::optional<int64_t> lastRead);

// The reference temperature (cells 8 and 9) and what became of it: written
// when it was taken and read back holding the present temperature; not sent
// when nothing was written (the link was down, or the unit reported no
// temperature it can hold).
struct ReferenceWrite {
    WriteOutcome outcome = WriteOutcome::notSent;
    std::optional<double> meant; // the present temperature, degrees C, when the unit reported one
    std::optional<double> held;  // what the cells were read back to hold; none when unread
    // Not written: nothing of it can have gone in unseen (every command was
    // answered), and the cells were read back whole holding what they held.
    bool asBefore = false;
    bool operator==(const ReferenceWrite&) const = default;
};

// The temperature coefficient (cell 0x0A) and the reference temperature
// written with it once the unit holds it. The coefficient is written when
// its own read-back confirmed it; after a failure `left` says what the unit
// holds (unconfirmed: it took the value, but the reference did not follow).
struct TCWrite {
    WriteOutcome coefficient = WriteOutcome::notSent;
    Left left = Left::unchanged;
    std::optional<int64_t> held; // the cell as last read back
    ReferenceWrite reference;
    // Written only when the unit holds both.
    WriteOutcome outcome() const;
    bool operator==(const TCWrite&) const = default;
};
// The coefficient once its cell was read again (`lastRead`), by the rule of
// the texts; a value taken without its reference is unconfirmed.
TCWrite settled(TCWrite w, int64_t meant, int64_t old, std::optional<int64_t> lastRead);

// A calibration write: its text cells in the order written, and the
// coefficient; then whether the offsets (with the coefficient's cell) and
// the texts were read again afterwards.
struct CoefficientWrites {
    std::vector<TextWrite> cells;
    TCWrite tc;
    bool offsetsRead = false;
    bool textsRead = false;
    bool operator==(const CoefficientWrites&) const = default;
};

// A null of the offsets: whether the power-up, the compensation and the
// offsets' reads were answered, whether the offsets were read whole (however
// late the power-up answered), and the reference temperature it wrote.
struct NullWrite {
    bool answered = false;
    bool offsetsRead = false;
    ReferenceWrite reference;
    bool operator==(const NullWrite&) const = default;
};

} // namespace SensorMemory
