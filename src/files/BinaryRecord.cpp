// Binary record files, versions 2 to 5.
#include <algorithm>
#include <cmath>

#include "files/ByteBuffer.h"
#include "files/IncludeString.h"
#include "files/RecordHeader.h"
#include "shell/GlobalsEnums.h"
#include "shell/Numbers.h"
#include "files/RecordCodec.h"
#include "files/RecordSamples.h"
#include "files/TextLines.h"
#include "record/cData.h"

namespace RecordCodec {

namespace {

using Globals::Str;

// Reads fields in order and remembers the first failure; after it every read
// answers 0 or empty and the caller stops storing.
class Decoder {
public:
    explicit Decoder(std::string_view bytes) : in_(bytes) {}

    bool ok() const { return result_.ok(); }
    ReadResult result() const { return result_; }

    void fail(ReadError error, std::string detail)
    {
        if (ok())
            result_ = {error, std::move(detail) + " (byte " + Str(static_cast<int64_t>(in_.offset())) + ")"};
    }

    // A byte: the version, a step count, a code such as the amputation side.
    int64_t code(const char* what)
    {
        uint8_t v = 0;
        if (ok() && !in_.u8(v))
            fail(ReadError::outOfBounds, std::string("the file ends in ") + what);
        return v;
    }

    // A double that must be a finite number.
    double number(const char* what)
    {
        double v = 0;
        if (!ok())
            return 0;
        if (!in_.f64(v)) {
            fail(ReadError::outOfBounds, std::string("the file ends in ") + what);
            return 0;
        }
        if (!std::isfinite(v)) {
            fail(ReadError::typeMismatch, std::string(what) + " is not a number");
            return 0;
        }
        return v;
    }

    // A whole number stored as a double, truncated toward zero.
    int64_t wholeFromDouble(const char* what)
    {
        const double v = number(what);
        return truncated(v, what);
    }

    // A whole number stored as a single, truncated toward zero.
    int64_t wholeFromSingle(const char* what)
    {
        float v = 0;
        if (!ok())
            return 0;
        if (!in_.f32(v)) {
            fail(ReadError::outOfBounds, std::string("the file ends in ") + what);
            return 0;
        }
        if (!std::isfinite(v)) {
            fail(ReadError::typeMismatch, std::string(what) + " is not a number");
            return 0;
        }
        return truncated(static_cast<double>(v), what);
    }

    std::string text(const char* what)
    {
        std::string s;
        if (ok() && !in_.counted(s))
            fail(ReadError::outOfBounds, std::string("the file ends in ") + what);
        return s;
    }

    // The notes: the bytes up to the first 0x00.
    std::string notes()
    {
        std::string s;
        if (ok() && !in_.untilZero(s))
            fail(ReadError::outOfBounds, "the notes have no end");
        return s;
    }

    std::size_t remaining() const { return in_.remaining(); }

    // A double, whatever it holds.
    double raw()
    {
        double v = 0;
        if (ok() && !in_.f64(v))
            fail(ReadError::outOfBounds, "the file ends in the prescription id");
        return v;
    }

private:
    int64_t truncated(double v, const char* what)
    {
        if (!ok())
            return 0;
        const auto n = Globals::truncToInt64(v);
        if (!n) {
            fail(ReadError::typeMismatch, std::string(what) + " is beyond any count");
            return 0;
        }
        return *n;
    }

    ByteReader in_;
    ReadResult result_;
};

// A whole number kept as a double, truncated toward zero, when the double
// can only stand for that number (within ±kLargestExactWhole).
std::optional<int64_t> heldWhole(double v)
{
    if (!(std::fabs(v) <= static_cast<double>(Globals::kLargestExactWhole)))
        return std::nullopt; // NaN fails the comparison
    return static_cast<int64_t>(v);
}

// The sample rows: rows 1 to `rows`, within each the steps 1 to N, three
// doubles each. Every value raises its step's maximum of absolute values.
void readRows(Decoder& d, cData& rec, int64_t steps, int64_t rows)
{
    if (steps < 1 || rows < 1)
        return;
    if (rows > kMaxSamples) {
        d.fail(ReadError::outOfBounds, "the file holds " + Str(rows) + " sample rows");
        return;
    }
    const auto need = static_cast<std::size_t>(24 * steps * rows);
    if (d.remaining() < need) {
        d.fail(ReadError::outOfBounds, "the file ends in the sample rows");
        return;
    }
    for (int64_t k = 1; k <= rows; ++k) {
        const auto col = static_cast<std::size_t>(k);
        for (int64_t s = 1; s <= steps; ++s) {
            const auto st = static_cast<std::size_t>(s);
            const double lr = d.number("a sample");
            const double ap = d.number("a sample");
            const double ax = d.number("a sample");
            if (!d.ok())
                return;
            RecordSamples::store(rec, st, col, lr, ap, ax);
        }
    }
}

void readSymmetry(Decoder& d, cData& rec, int64_t steps)
{
    for (int64_t i = 0; i <= steps; ++i) {
        const double v = d.number("the stance fractions");
        if (!d.ok())
            return;
        rec.IPSILATERALsymmetry[static_cast<std::size_t>(i)] = v;
        rec.CONTRALATERALsymmetry[static_cast<std::size_t>(i)] = 1.0 - v;
    }
}

// Stance then swing counts of steps 1 to N. `withIndex`: also into dataIndex,
// raising lastindex to the longest stance (versions 4 and 5).
void readCounts(Decoder& d, cData& rec, int64_t steps, bool withIndex)
{
    std::array<int64_t, kMaxSteps + 1> stance{};
    for (int64_t s = 1; s <= steps; ++s) {
        const auto st = static_cast<std::size_t>(s);
        const int64_t n = d.wholeFromDouble("the stance counts");
        if (!d.ok())
            return;
        if (!stanceFits(n)) {
            d.fail(ReadError::outOfBounds, countsDetail(s, n, 0));
            return;
        }
        stance[st] = n;
        rec.STANCEindex[st] = n;
        if (withIndex) {
            rec.dataIndex[st][0] = n;
            if (n > rec.lastindex)
                rec.lastindex = n;
        }
    }
    for (int64_t s = 1; s <= steps; ++s) {
        const auto st = static_cast<std::size_t>(s);
        const int64_t n = d.wholeFromDouble("the swing counts");
        if (!d.ok())
            return;
        const auto held = swingInStep(stance[st], n);
        if (!held) {
            d.fail(ReadError::outOfBounds, countsDetail(s, stance[st], n));
            return;
        }
        rec.SWINGindex[st] = *held;
        if (withIndex)
            rec.dataIndex[st][1] = *held;
    }
}

void readTrailer(Decoder& d, cData& rec, bool prescription)
{
    const std::string notes = d.notes();
    if (!d.ok())
        return;
    rec.notes = notes;
    // The prescription id is the one field a file may lack. One that is no
    // number, or larger than a double keeps exactly (it could stand for
    // another client's number), is read as none: the trial itself is whole.
    if (prescription && d.remaining() >= 8) {
        const double id = d.raw();
        if (d.ok())
            rec.prescriptionID = heldWhole(id).value_or(0);
    }
}

// What a version holds beyond the header.
struct BinaryLayout {
    uint8_t version;
    HeaderLayout header;
    bool includeString;  // the include string (5) or a bare step count
    bool offsets;        // the pyramid offsets (4 and 5)
    // Versions 4 and 5 read the counts into dataIndex too and take as many
    // rows as the longest stance when that is more than L; versions 2 and 3
    // hold L rows for every step. Writers of version 3 store the counts by
    // which a trial window walks its steps (dataIndex).
    bool walkingCountsRead;
    bool walkingCountsWritten;
    bool prescription;   // the prescription id after the notes (3 to 5)
};

using Corrections = HeaderLayout::Corrections;
constexpr BinaryLayout kVersion5{5, {}, true, true, true, false, true};
constexpr BinaryLayout kVersion4{4, {}, false, true, true, false, true};
constexpr BinaryLayout kVersion3{3, {}, false, false, false, true, true};
constexpr BinaryLayout kVersion2{
    2, {.level = false, .corrections = Corrections::stored, .components = false}, false, false, false, false, false};

ReadResult decodeLayout(cData& rec, std::string_view bytes, const BinaryLayout& l)
{
    Decoder d(bytes);
    if (!readHeader(d, rec, l.header) || !readStepCount(d, rec, l.includeString))
        return d.result();
    const int64_t steps = rec.StanceComplete;

    put(d, rec.lastindex, d.wholeFromSingle("the row count"));
    put(d, rec.LRstanding, d.number("the standing values"));
    put(d, rec.APstanding, d.number("the standing values"));
    put(d, rec.AXstanding, d.number("the standing values"));
    if (l.offsets) {
        put(d, rec.pyrAPOffset, d.number("the pyramid offsets"));
        put(d, rec.pyrLROffset, d.number("the pyramid offsets"));
    }
    readSymmetry(d, rec, steps);
    readCounts(d, rec, steps, l.walkingCountsRead);
    if (!d.ok())
        return d.result();
    // lastindex is L, raised to the longest stance where the version says so.
    readRows(d, rec, steps, rec.lastindex);
    if (!d.ok())
        return d.result();
    RecordSamples::raiseTrialMaxima(rec, steps);
    readTrailer(d, rec, l.prescription);
    return d.result();
}

// --- Writing ---

// At most kMaxCountedBytes bytes, cut where a UTF-8 character begins so that
// no character is split.
std::string_view countedText(std::string_view s)
{
    if (s.size() <= kMaxCountedBytes)
        return s;
    std::size_t n = kMaxCountedBytes;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}

// The notes without 0x00 bytes, which would end them early on reading.
std::string notesBytes(std::string_view notes)
{
    std::string out;
    out.reserve(notes.size() + 1);
    for (char c : notes)
        if (c != '\0')
            out += c;
    out += '\0';
    return out;
}

// L of a written file: the larger of lastindex and the longest step, so that
// every swing sample is in the file, and never more rows than a step holds.
int64_t rowsToWrite(const cData& rec, const StepCounts& c)
{
    const int64_t rows = std::max(rec.lastindex, c.longestStep);
    return c.steps >= 1 ? std::min(rows, kMaxSamples) : rows;
}

void writeRows(ByteWriter& w, const cData& rec, int64_t steps, int64_t rows)
{
    if (steps < 1)
        return;
    for (int64_t k = 1; k <= rows; ++k) {
        const auto col = static_cast<std::size_t>(k);
        for (int64_t s = 1; s <= steps; ++s) {
            const auto st = static_cast<std::size_t>(s);
            w.f64(rec.LRstepdata[st][col]);
            w.f64(rec.APstepdata[st][col]);
            w.f64(rec.AXstepdata[st][col]);
        }
    }
}

void writeSymmetryAndCounts(ByteWriter& w, const cData& rec, const StepCounts& c)
{
    for (int64_t i = 0; i <= c.steps; ++i)
        w.f64(rec.IPSILATERALsymmetry[static_cast<std::size_t>(i)]);
    for (int64_t s = 1; s <= c.steps; ++s)
        w.f64(static_cast<double>(c.stance[static_cast<std::size_t>(s)]));
    for (int64_t s = 1; s <= c.steps; ++s)
        w.f64(static_cast<double>(c.swing[static_cast<std::size_t>(s)]));
}

uint8_t lowByte(int64_t v) { return static_cast<uint8_t>(static_cast<uint64_t>(v) & 0xFF); }

std::optional<std::string> encodeLayout(const cData& rec, int64_t& rows, const BinaryLayout& l)
{
    const auto c = countsOf(rec, l.walkingCountsWritten ? CountSource::walking : CountSource::steps);
    if (!c)
        return std::nullopt;
    const int64_t stored = rowsToWrite(rec, *c);
    const HeaderLayout& h = l.header;

    ByteWriter w;
    w.u8(l.version);
    w.counted(countedText(rec.id));
    w.f64(rec.trialident);
    if (h.level)
        w.u8(lowByte(static_cast<int64_t>(rec.amplevel)));
    w.u8(lowByte(static_cast<int64_t>(rec.ampside)));
    w.u8(lowByte(static_cast<int64_t>(rec.Porientation)));
    w.f64(rec.sensorHt);
    w.f64(rec.bodywt);
    if (h.corrections == Corrections::stored) {
        w.f64(rec.lrcorrsaved);
        w.f64(rec.apcorrsaved);
        w.f64(rec.axcorrsaved);
    }
    if (h.components) {
        w.counted(countedText(rec.FLAGstring));
        w.counted(countedText(rec.FOOTstring));
        w.counted(countedText(rec.KNEEstring));
        w.counted(countedText(rec.SUSPENSIONstring));
    }
    w.f64(rec.gAngleCorrection);
    w.f64(rec.sampleTime);
    if (l.includeString)
        w.counted(includeString(rec));
    else
        w.u8(static_cast<uint8_t>(c->steps));
    w.f32(static_cast<float>(stored));
    w.f64(rec.LRstanding);
    w.f64(rec.APstanding);
    w.f64(rec.AXstanding);
    if (l.offsets) {
        w.f64(rec.pyrAPOffset);
        w.f64(rec.pyrLROffset);
    }
    writeSymmetryAndCounts(w, rec, *c);
    rows = stored;
    writeRows(w, rec, c->steps, rows);
    w.raw(notesBytes(rec.notes));
    if (l.prescription) {
        // A number the double would not keep exactly is written as none,
        // never as a neighbouring number.
        const int64_t id = rec.prescriptionID;
        const bool held = id >= -Globals::kLargestExactWhole && id <= Globals::kLargestExactWhole;
        w.f64(held ? static_cast<double>(id) : 0.0);
    }
    return w.take();
}

} // namespace

ReadResult decodeBinary(cData& rec, std::string_view bytes)
{
    if (bytes.empty())
        return {ReadError::unknownVersion, "the file is empty"};
    const auto version = static_cast<uint8_t>(bytes[0]);
    rec.dversion = version;
    switch (version) {
    case 2:
        return decodeBinary2(rec, bytes);
    case 3:
        return decodeBinary3(rec, bytes);
    case 4:
        return decodeBinary4(rec, bytes);
    case 5:
        return decodeBinary5(rec, bytes);
    default:
        return {ReadError::unknownVersion, "version byte " + Str(static_cast<int64_t>(version))};
    }
}

ReadResult decodeBinary5(cData& rec, std::string_view bytes) { return decodeLayout(rec, bytes, kVersion5); }
ReadResult decodeBinary4(cData& rec, std::string_view bytes) { return decodeLayout(rec, bytes, kVersion4); }
ReadResult decodeBinary3(cData& rec, std::string_view bytes) { return decodeLayout(rec, bytes, kVersion3); }
ReadResult decodeBinary2(cData& rec, std::string_view bytes) { return decodeLayout(rec, bytes, kVersion2); }

std::optional<std::string> encodeBinary5(const cData& rec, int64_t& rows) { return encodeLayout(rec, rows, kVersion5); }
std::optional<std::string> encodeBinary4(const cData& rec, int64_t& rows) { return encodeLayout(rec, rows, kVersion4); }
std::optional<std::string> encodeBinary3(const cData& rec, int64_t& rows) { return encodeLayout(rec, rows, kVersion3); }
std::optional<std::string> encodeBinary2(const cData& rec, int64_t& rows) { return encodeLayout(rec, rows, kVersion2); }

} // namespace RecordCodec
