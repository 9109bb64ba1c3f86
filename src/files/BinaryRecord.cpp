// Binary record files, versions 2 to 5.
#include <algorithm>
#include <cmath>

#include "files/ByteBuffer.h"
#include "files/IncludeString.h"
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

    uint8_t byte(const char* what)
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
    // The prescription id is the one field a file may lack.
    if (prescription && d.remaining() >= 8) {
        const int64_t id = d.wholeFromDouble("the prescription id");
        if (d.ok())
            rec.prescriptionID = id;
    }
}

// Versions 4 and 5 differ only in how the step count (and, in 5, the include
// flags) are stored.
ReadResult decode45(cData& rec, std::string_view bytes, bool withIncludeString)
{
    Decoder d(bytes);
    const uint8_t version = d.byte("the version");
    if (!d.ok())
        return d.result();
    rec.dversion = version;

    const std::string id = d.text("the client id");
    const double when = d.number("the trial time");
    const uint8_t level = d.byte("the amputation level");
    const uint8_t side = d.byte("the amputation side");
    const uint8_t orientation = d.byte("the pyramid orientation");
    const double height = d.number("the sensor height");
    const double weight = d.number("the body weight");
    const std::string flag = d.text("the flag string");
    const std::string foot = d.text("the foot string");
    const std::string knee = d.text("the knee string");
    const std::string suspension = d.text("the suspension string");
    const double angle = d.number("the angle correction");
    const double sampleTime = d.number("the sample time");
    if (!d.ok())
        return d.result();
    rec.id = id;
    rec.trialident = when;
    rec.amplevel = static_cast<Globals::amputationlevel>(level);
    rec.ampside = static_cast<Globals::amputationside>(side);
    rec.Porientation = static_cast<Globals::pyramidorientation>(orientation);
    rec.sensorHt = height;
    rec.bodywt = weight;
    rec.FLAGstring = flag;
    rec.FOOTstring = foot;
    rec.KNEEstring = knee;
    rec.SUSPENSIONstring = suspension;
    rec.gAngleCorrection = angle;
    rec.sampleTime = sampleTime;

    std::optional<std::string> problem;
    if (withIncludeString) {
        const std::string include = d.text("the include string");
        if (d.ok())
            problem = readIncludeString(rec, include);
    } else {
        const int64_t count = d.byte("the step count");
        if (d.ok())
            problem = takeStepCount(rec, count);
    }
    if (problem)
        d.fail(ReadError::outOfBounds, *problem);
    if (!d.ok())
        return d.result();
    const int64_t steps = rec.StanceComplete;

    const int64_t rowsStored = d.wholeFromSingle("the row count");
    const double lrStanding = d.number("the standing values");
    const double apStanding = d.number("the standing values");
    const double axStanding = d.number("the standing values");
    const double apOffset = d.number("the pyramid offsets");
    const double lrOffset = d.number("the pyramid offsets");
    if (!d.ok())
        return d.result();
    rec.lastindex = rowsStored;
    rec.LRstanding = lrStanding;
    rec.APstanding = apStanding;
    rec.AXstanding = axStanding;
    rec.pyrAPOffset = apOffset;
    rec.pyrLROffset = lrOffset;

    readSymmetry(d, rec, steps);
    readCounts(d, rec, steps, true);
    if (!d.ok())
        return d.result();
    readRows(d, rec, steps, rec.lastindex);
    if (!d.ok())
        return d.result();
    RecordSamples::raiseTrialMaxima(rec, steps);
    readTrailer(d, rec, true);
    return d.result();
}

// Versions 2 and 3: every step holds exactly L rows.
ReadResult decode23(cData& rec, std::string_view bytes, bool v3)
{
    Decoder d(bytes);
    const uint8_t version = d.byte("the version");
    if (!d.ok())
        return d.result();
    rec.dversion = version;

    const std::string id = d.text("the client id");
    const double when = d.number("the trial time");
    const uint8_t level = v3 ? d.byte("the amputation level") : 0;
    const uint8_t side = d.byte("the amputation side");
    const uint8_t orientation = d.byte("the pyramid orientation");
    const double height = d.number("the sensor height");
    const double weight = d.number("the body weight");
    if (!d.ok())
        return d.result();
    rec.id = id;
    rec.trialident = when;
    if (v3)
        rec.amplevel = static_cast<Globals::amputationlevel>(level);
    rec.ampside = static_cast<Globals::amputationside>(side);
    rec.Porientation = static_cast<Globals::pyramidorientation>(orientation);
    rec.sensorHt = height;
    rec.bodywt = weight;

    if (v3) {
        const std::string flag = d.text("the flag string");
        const std::string foot = d.text("the foot string");
        const std::string knee = d.text("the knee string");
        const std::string suspension = d.text("the suspension string");
        if (!d.ok())
            return d.result();
        rec.FLAGstring = flag;
        rec.FOOTstring = foot;
        rec.KNEEstring = knee;
        rec.SUSPENSIONstring = suspension;
    } else {
        const double lr = d.number("the zero corrections");
        const double ap = d.number("the zero corrections");
        const double ax = d.number("the zero corrections");
        if (!d.ok())
            return d.result();
        rec.lrcorrsaved = lr;
        rec.apcorrsaved = ap;
        rec.axcorrsaved = ax;
    }

    const double angle = d.number("the angle correction");
    const double sampleTime = d.number("the sample time");
    const int64_t count = d.byte("the step count");
    if (!d.ok())
        return d.result();
    rec.gAngleCorrection = angle;
    rec.sampleTime = sampleTime;
    if (const auto problem = takeStepCount(rec, count)) {
        d.fail(ReadError::outOfBounds, *problem);
        return d.result();
    }
    const int64_t steps = rec.StanceComplete;

    const int64_t rows = d.wholeFromSingle("the row count");
    const double lrStanding = d.number("the standing values");
    const double apStanding = d.number("the standing values");
    const double axStanding = d.number("the standing values");
    if (!d.ok())
        return d.result();
    rec.lastindex = rows;
    rec.LRstanding = lrStanding;
    rec.APstanding = apStanding;
    rec.AXstanding = axStanding;

    readSymmetry(d, rec, steps);
    readCounts(d, rec, steps, false);
    if (!d.ok())
        return d.result();
    readRows(d, rec, steps, rows);
    if (!d.ok())
        return d.result();
    RecordSamples::raiseTrialMaxima(rec, steps);
    readTrailer(d, rec, v3);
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

std::optional<std::string> encode45(const cData& rec, int64_t& rows, bool includeStringForm)
{
    const auto c = countsOf(rec, CountSource::steps);
    if (!c)
        return std::nullopt;
    // L reaches the longest step, so that the swing after the longest stance
    // is stored too; a reader takes max(L, longest stance) = L rows.
    const int64_t stored = rowsToWrite(rec, *c);

    ByteWriter w;
    w.u8(includeStringForm ? 5 : 4);
    w.counted(countedText(rec.id));
    w.f64(rec.trialident);
    w.u8(lowByte(static_cast<int64_t>(rec.amplevel)));
    w.u8(lowByte(static_cast<int64_t>(rec.ampside)));
    w.u8(lowByte(static_cast<int64_t>(rec.Porientation)));
    w.f64(rec.sensorHt);
    w.f64(rec.bodywt);
    w.counted(countedText(rec.FLAGstring));
    w.counted(countedText(rec.FOOTstring));
    w.counted(countedText(rec.KNEEstring));
    w.counted(countedText(rec.SUSPENSIONstring));
    w.f64(rec.gAngleCorrection);
    w.f64(rec.sampleTime);
    if (includeStringForm)
        w.counted(includeString(rec));
    else
        w.u8(static_cast<uint8_t>(c->steps));
    w.f32(static_cast<float>(stored));
    w.f64(rec.LRstanding);
    w.f64(rec.APstanding);
    w.f64(rec.AXstanding);
    w.f64(rec.pyrAPOffset);
    w.f64(rec.pyrLROffset);
    writeSymmetryAndCounts(w, rec, *c);
    rows = stored;
    writeRows(w, rec, c->steps, rows);
    w.raw(notesBytes(rec.notes));
    w.f64(static_cast<double>(rec.prescriptionID));
    return w.take();
}

std::optional<std::string> encode23(const cData& rec, int64_t& rows, bool v3)
{
    // Version 3 stores the counts by which a trial window walks its record.
    const auto c = countsOf(rec, v3 ? CountSource::walking : CountSource::steps);
    if (!c)
        return std::nullopt;
    const int64_t stored = rowsToWrite(rec, *c);

    ByteWriter w;
    w.u8(v3 ? 3 : 2);
    w.counted(countedText(rec.id));
    w.f64(rec.trialident);
    if (v3)
        w.u8(lowByte(static_cast<int64_t>(rec.amplevel)));
    w.u8(lowByte(static_cast<int64_t>(rec.ampside)));
    w.u8(lowByte(static_cast<int64_t>(rec.Porientation)));
    w.f64(rec.sensorHt);
    w.f64(rec.bodywt);
    if (v3) {
        w.counted(countedText(rec.FLAGstring));
        w.counted(countedText(rec.FOOTstring));
        w.counted(countedText(rec.KNEEstring));
        w.counted(countedText(rec.SUSPENSIONstring));
    } else {
        w.f64(rec.lrcorrsaved);
        w.f64(rec.apcorrsaved);
        w.f64(rec.axcorrsaved);
    }
    w.f64(rec.gAngleCorrection);
    w.f64(rec.sampleTime);
    w.u8(static_cast<uint8_t>(c->steps));
    w.f32(static_cast<float>(stored));
    w.f64(rec.LRstanding);
    w.f64(rec.APstanding);
    w.f64(rec.AXstanding);
    writeSymmetryAndCounts(w, rec, *c);
    rows = stored;
    writeRows(w, rec, c->steps, rows);
    w.raw(notesBytes(rec.notes));
    if (v3)
        w.f64(static_cast<double>(rec.prescriptionID));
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

ReadResult decodeBinary5(cData& rec, std::string_view bytes) { return decode45(rec, bytes, true); }
ReadResult decodeBinary4(cData& rec, std::string_view bytes) { return decode45(rec, bytes, false); }
ReadResult decodeBinary3(cData& rec, std::string_view bytes) { return decode23(rec, bytes, true); }
ReadResult decodeBinary2(cData& rec, std::string_view bytes) { return decode23(rec, bytes, false); }

std::optional<std::string> encodeBinary5(const cData& rec, int64_t& rows) { return encode45(rec, rows, true); }
std::optional<std::string> encodeBinary4(const cData& rec, int64_t& rows) { return encode45(rec, rows, false); }
std::optional<std::string> encodeBinary3(const cData& rec, int64_t& rows) { return encode23(rec, rows, true); }
std::optional<std::string> encodeBinary2(const cData& rec, int64_t& rows) { return encode23(rec, rows, false); }

} // namespace RecordCodec
