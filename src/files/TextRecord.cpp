// Tab-separated text record files, versions 1 to 4.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "shell/GlobalsEnums.h"
#include "shell/MaskFormat.h"
#include "shell/Numbers.h"
#include "files/RecordHeader.h"
#include "files/RecordCodec.h"
#include "files/RecordSamples.h"
#include "files/TextLines.h"
#include "record/cData.h"

namespace RecordCodec {

namespace {

using Globals::Str;
using Globals::USformat;
using Globals::Val;
using Globals::ValInt;

// Takes lines in order and remembers the first failure. A file that ends
// before the lines its counts announce is damaged: its missing samples would
// otherwise read as zeros, a plausible but wrong figure.
class TextDecoder {
public:
    explicit TextDecoder(std::string_view text) : lines_(text) {}

    bool ok() const { return result_.ok(); }
    ReadResult result() const { return result_; }

    void fail(ReadError error, const std::string& detail)
    {
        if (ok())
            result_ = {error, detail + " (line " + Str(static_cast<int64_t>(lines_.lineNumber())) + ")"};
    }

    std::string_view line(const char* what)
    {
        std::string_view l;
        if (ok() && !lines_.next(l))
            fail(ReadError::outOfBounds, std::string("the file ends before ") + what);
        return l;
    }

    // A line past the end reads as an empty one.
    std::string_view lineOrEmpty()
    {
        std::string_view l;
        if (ok())
            lines_.next(l);
        return l;
    }

    // A whole line read as an integer, truncated toward zero.
    int64_t code(const char* what) { return ValInt(line(what)); }
    double number(const char* what) { return Val(line(what)); }
    std::string text(const char* what) { return std::string(line(what)); }

private:
    LineCursor lines_;
    ReadResult result_;
};

// Field n (from 1) read with Val; 0 when missing.
double valField(const std::vector<std::string_view>& fields, std::size_t n)
{
    return n >= 1 && n <= fields.size() ? Val(fields[n - 1]) : 0.0;
}

void readSymmetryLine(TextDecoder& d, cData& rec, int64_t steps)
{
    std::vector<std::string_view> f;
    splitFields(d.line("the symmetry line"), f);
    if (!d.ok())
        return;
    for (int64_t i = 0; i <= steps; ++i) {
        const double v = valField(f, static_cast<std::size_t>(i) + 2);
        rec.IPSILATERALsymmetry[static_cast<std::size_t>(i)] = v;
        rec.CONTRALATERALsymmetry[static_cast<std::size_t>(i)] = 1.0 - v;
    }
}

// A stance count of a field: 0 to 300.
bool stanceFitsOrFail(TextDecoder& d, int64_t step, int64_t stance)
{
    if (stanceFits(stance))
        return true;
    d.fail(ReadError::outOfBounds, countsDetail(step, stance, 0));
    return false;
}

void readStanceLine(TextDecoder& d, cData& rec, int64_t steps)
{
    std::vector<std::string_view> f;
    splitFields(d.line("the stance line"), f);
    if (!d.ok())
        return;
    for (int64_t s = 1; s <= steps; ++s) {
        const int64_t n = Globals::truncSaturate(valField(f, static_cast<std::size_t>(s) + 1));
        if (!stanceFitsOrFail(d, s, n))
            return;
        rec.STANCEindex[static_cast<std::size_t>(s)] = n;
    }
}

void readSwingLine(TextDecoder& d, cData& rec, int64_t steps)
{
    std::vector<std::string_view> f;
    splitFields(d.line("the swing line"), f);
    if (!d.ok())
        return;
    for (int64_t s = 1; s <= steps; ++s) {
        const auto st = static_cast<std::size_t>(s);
        const int64_t n = Globals::truncSaturate(valField(f, st + 1));
        const auto held = swingInStep(rec.STANCEindex[st], n);
        if (!held) {
            d.fail(ReadError::outOfBounds, countsDetail(s, rec.STANCEindex[st], n));
            return;
        }
        rec.SWINGindex[st] = *held;
    }
}

// Rows 1 to `rows`; the first `required` of them must be in the file, later
// ones read as empty when it has ended. Fields 3s - 1, 3s and 3s + 1 hold step
// s; each value raises its step's maximum of absolute values.
void readRows(TextDecoder& d, cData& rec, int64_t steps, int64_t rows, int64_t required)
{
    if (steps < 1 || rows < 1)
        return;
    if (rows > kMaxSamples) {
        d.fail(ReadError::outOfBounds, "the file holds " + Str(rows) + " sample rows");
        return;
    }
    std::vector<std::string_view> f;
    for (int64_t k = 1; k <= rows; ++k) {
        splitFields(k <= required ? d.line("its last sample row") : d.lineOrEmpty(), f);
        if (!d.ok())
            return;
        const auto col = static_cast<std::size_t>(k);
        for (int64_t s = 1; s <= steps; ++s) {
            const auto st = static_cast<std::size_t>(s);
            const auto base = static_cast<std::size_t>(3 * s);
            const double lr = valField(f, base - 1);
            const double ap = valField(f, base);
            const double ax = valField(f, base + 1);
            RecordSamples::store(rec, st, col, lr, ap, ax);
        }
    }
}

// The trial maxima rise to the step maxima; the averages are the means of the
// step maxima, 0 for a trial without steps.
void finishMaxima(cData& rec, int64_t steps)
{
    double lr = 0, ap = 0, ax = 0;
    for (int64_t s = 1; s <= steps; ++s) {
        const auto st = static_cast<std::size_t>(s);
        lr += rec.LRmax[st];
        ap += rec.APmax[st];
        ax += rec.AXmax[st];
    }
    RecordSamples::raiseTrialMaxima(rec, steps);
    const double n = static_cast<double>(steps);
    rec.AVGLRmax = steps > 0 ? lr / n : 0.0;
    rec.AVGAPmax = steps > 0 ? ap / n : 0.0;
    rec.AVGAXmax = steps > 0 ? ax / n : 0.0;
}

// The L of line 17 (14 in version 2): with steps, at most 300 rows.
bool rowCountFits(TextDecoder& d, int64_t steps, int64_t rows)
{
    if (steps >= 1 && rows > kMaxSamples) {
        d.fail(ReadError::outOfBounds, "the file holds " + Str(rows) + " sample rows");
        return false;
    }
    return true;
}

// Versions 3 and 4 share their layout but for lines 16 (the include string or
// the bare step count) and 18 (which of them carries the pyramid offsets).
// What versions 2 to 4 hold after the step count: the row count, the
// standing line (with the pyramid offsets from version 3 on; a four-field line,
// the sensor unit's form, leaves them 0), the symmetry, stance and swing lines,
// the column heads and the sample rows.
ReadResult decodeSteps(TextDecoder& d, cData& rec, int64_t steps, bool withOffsets)
{
    const int64_t rows = d.code("the row count");
    if (!d.ok() || !rowCountFits(d, steps, rows))
        return d.result();
    rec.lastindex = rows;

    std::vector<std::string_view> f;
    splitFields(d.line("the standing line"), f);
    if (!d.ok())
        return d.result();
    rec.LRstanding = valField(f, 2);
    rec.APstanding = valField(f, 3);
    rec.AXstanding = valField(f, 4);
    if (withOffsets) {
        rec.pyrAPOffset = valField(f, 5);
        rec.pyrLROffset = valField(f, 6);
    }

    readSymmetryLine(d, rec, steps);
    readStanceLine(d, rec, steps);
    readSwingLine(d, rec, steps);
    d.line("the column heads");
    readRows(d, rec, steps, rows, rows);
    if (!d.ok())
        return d.result();
    finishMaxima(rec, steps);
    return d.result();
}

// The header and step count of a layout, then what versions 2 to 4 hold after
// them.
ReadResult decodeLayout(cData& rec, std::string_view text, const HeaderLayout& header, bool includeString,
                        bool withOffsets)
{
    TextDecoder d(text);
    if (!readHeader(d, rec, header) || !readStepCount(d, rec, includeString))
        return d.result();
    return decodeSteps(d, rec, rec.StanceComplete, withOffsets);
}

using Corrections = HeaderLayout::Corrections;
constexpr HeaderLayout kHeader34{.trialName = true};
constexpr HeaderLayout kHeader2{.level = false, .corrections = Corrections::skipped, .components = false};
constexpr HeaderLayout kHeader1{
    .trialTime = false, .level = false, .corrections = Corrections::skipped, .components = false};

// --- Writing ---

// A text field must stay on its line and in its field: TAB, CR and LF become blanks.
std::string textField(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return out;
}

// The trial time in seconds: plain digits for a whole number of seconds, the
// shortest text that reads back as the same number otherwise.
std::string secondsText(double x) { return Globals::numberText(x); }

// One more field: a TAB, then the text.
void addField(std::string& line, std::string_view field)
{
    line += '\t';
    line += field;
}

// The word of a labelled line and its values under one mask.
std::string maskedLine(const char* word, std::initializer_list<double> values, const char* mask)
{
    std::string s = word;
    for (double v : values)
        addField(s, USformat(v, mask));
    return s;
}

class TextWriter {
public:
    void line(std::string_view s)
    {
        out_.append(s);
        out_ += '\n';
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

std::string symmetryLine(const cData& rec, int64_t steps)
{
    std::string s = "%StrideT ";
    for (int64_t i = 0; i <= steps; ++i)
        addField(s, USformat(rec.IPSILATERALsymmetry[static_cast<std::size_t>(i)], "0.00"));
    return s;
}

std::string countLine(const char* word, int64_t steps, const std::array<int64_t, 7>& counts)
{
    std::string s = word;
    for (int64_t st = 1; st <= steps; ++st)
        addField(s, Str(counts[static_cast<std::size_t>(st)]));
    return s;
}

std::string headLine(int64_t steps, const char* axialHead)
{
    std::string s = "Time";
    for (int64_t st = 1; st <= steps; ++st) {
        const std::string n = Str(st);
        s += "\tLR";
        s += n;
        s += "\tAP";
        s += n;
        s += '\t';
        s += axialHead;
        s += n;
    }
    return s;
}

// Row k: the time, then three values per step. `filler`: past a step's own
// samples the three fields are "0.0" (the older layouts); otherwise whatever
// the record holds there.
std::string sampleRow(const cData& rec, const StepCounts& c, int64_t k, bool filler)
{
    std::string s = USformat(static_cast<double>(k - 1) * rec.sampleTime, "0.00");
    const auto col = static_cast<std::size_t>(k);
    for (int64_t st = 1; st <= c.steps; ++st) {
        const auto i = static_cast<std::size_t>(st);
        if (filler && k > c.stance[i] + c.swing[i]) {
            s += "\t0.0\t0.0\t0.0";
            continue;
        }
        addField(s, USformat(rec.LRstepdata[i][col], "+0.0"));
        addField(s, USformat(rec.APstepdata[i][col], "+0.0"));
        addField(s, USformat(rec.AXstepdata[i][col], "+0.0"));
    }
    return s;
}

enum class Form { text4, text3Device, text3File };

std::optional<std::string> encode34(const cData& rec, int64_t& rows, Form form)
{
    const bool device = form == Form::text3Device;
    // The rows follow the step arrays; the count lines of the forms written to
    // a chosen file give the counts by which a trial window walks its steps.
    const auto c = countsOf(rec, CountSource::steps);
    const auto shown = device ? c : countsOf(rec, CountSource::walking);
    if (!c || !shown)
        return std::nullopt;
    const int64_t n = c->steps;
    const int64_t rowCount = c->longestStep;
    TextWriter w;
    w.line(form == Form::text4 ? "4" : "3");
    w.line(textField(rec.trialname));
    w.line(textField(rec.id));
    w.line(device ? USformat(rec.trialident, "0") : secondsText(rec.trialident));
    w.line(Str(static_cast<int64_t>(rec.amplevel)));
    w.line(Str(static_cast<int64_t>(rec.ampside)));
    w.line(Str(static_cast<int64_t>(rec.Porientation)));
    const char* lengthMask = device ? "0.0" : "0.0000";
    w.line(USformat(rec.sensorHt, lengthMask));
    w.line(USformat(rec.bodywt, lengthMask));
    w.line(textField(rec.FLAGstring));
    w.line(textField(rec.FOOTstring));
    w.line(textField(rec.KNEEstring));
    w.line(textField(rec.SUSPENSIONstring));
    w.line(USformat(rec.gAngleCorrection, "+0.0000"));
    w.line(USformat(rec.sampleTime, "0.000"));
    w.line(form == Form::text4 ? includeString(rec) : Str(n));
    w.line(Str(rowCount));
    if (device)
        w.line(maskedLine("stand ", {rec.LRstanding, rec.APstanding, rec.AXstanding}, "+0.0"));
    else
        w.line(maskedLine("Standing ",
                          {rec.LRstanding, rec.APstanding, rec.AXstanding, rec.pyrAPOffset, rec.pyrLROffset}, "+0.0"));
    w.line(symmetryLine(rec, n));
    w.line(countLine("Stance", n, shown->stance));
    w.line(countLine("Swing", n, shown->swing));
    w.line(headLine(n, device ? "AX" : "Ax"));
    for (int64_t k = 1; k <= rowCount; ++k)
        w.line(sampleRow(rec, *c, k, device));
    rows = rowCount;
    return w.take();
}

} // namespace

int64_t textVersion(std::string_view text)
{
    LineCursor lines(text);
    std::string_view first;
    lines.next(first);
    return ValInt(first);
}

ReadResult decodeText(cData& rec, std::string_view text)
{
    const int64_t version = textVersion(text);
    switch (version) {
    case 1:
        return decodeText1(rec, text);
    case 2:
        return decodeText2(rec, text);
    case 3:
        return decodeText3(rec, text);
    case 4:
        return decodeText4(rec, text);
    default:
        return {ReadError::unknownVersion, "version line " + Str(version)};
    }
}

ReadResult decodeText4(cData& rec, std::string_view text)
{
    return decodeLayout(rec, text, kHeader34, true, true);
}
ReadResult decodeText3(cData& rec, std::string_view text)
{
    return decodeLayout(rec, text, kHeader34, false, true);
}
ReadResult decodeText2(cData& rec, std::string_view text)
{
    return decodeLayout(rec, text, kHeader2, false, false);
}

ReadResult decodeText1(cData& rec, std::string_view text)
{
    TextDecoder d(text);
    if (!readHeader(d, rec, kHeader1) || !readStepCount(d, rec, false))
        return d.result();
    const int64_t steps = rec.StanceComplete;

    readSymmetryLine(d, rec, steps);
    // Stance counts only: the swing counts the record holds stay. The row
    // count is the longest stance, or the record's lastindex when larger.
    std::vector<std::string_view> f;
    splitFields(d.line("the stance line"), f);
    if (!d.ok())
        return d.result();
    int64_t longest = 0;
    for (int64_t s = 1; s <= steps; ++s) {
        const int64_t n = Globals::truncSaturate(valField(f, static_cast<std::size_t>(s) + 1));
        if (!stanceFitsOrFail(d, s, n))
            return d.result();
        rec.STANCEindex[static_cast<std::size_t>(s)] = n;
        longest = std::max(longest, n);
        if (n > rec.lastindex)
            rec.lastindex = n;
    }
    d.line("the column heads");
    if (!d.ok())
        return d.result();
    for (int64_t s = 1; s <= steps; ++s) {
        const auto st = static_cast<std::size_t>(s);
        rec.LRmax[st] = 0;
        rec.APmax[st] = 0;
        rec.AXmax[st] = 0;
    }
    // Rows up to the longest stance must be in the file; rows after it up to
    // the record's own lastindex read as empty when the file has ended.
    readRows(d, rec, steps, rec.lastindex, longest);
    if (!d.ok())
        return d.result();
    finishMaxima(rec, steps);
    return d.result();
}

std::optional<std::string> encodeText4(const cData& rec, int64_t& rows) { return encode34(rec, rows, Form::text4); }
std::optional<std::string> encodeText3Device(const cData& rec, int64_t& rows)
{
    return encode34(rec, rows, Form::text3Device);
}
std::optional<std::string> encodeText3File(const cData& rec, int64_t& rows)
{
    return encode34(rec, rows, Form::text3File);
}

std::optional<std::string> encodeText2(const cData& rec, int64_t& rows)
{
    const auto c = countsOf(rec, CountSource::steps);
    if (!c)
        return std::nullopt;
    const int64_t n = c->steps;
    const int64_t rowCount = c->longestStep;
    TextWriter w;
    w.line("2");
    w.line(textField(rec.id));
    w.line(secondsText(rec.trialident));
    w.line(Str(static_cast<int64_t>(rec.ampside)));
    w.line(Str(static_cast<int64_t>(rec.Porientation)));
    w.line(USformat(rec.sensorHt, "0.0"));
    w.line(USformat(rec.bodywt, "0.0"));
    w.line(USformat(rec.lrcorrsaved, "+0.0000"));
    w.line(USformat(rec.apcorrsaved, "+0.0000"));
    w.line(USformat(rec.axcorrsaved, "+0.0000"));
    w.line(USformat(rec.gAngleCorrection, "+0.0000"));
    w.line(USformat(rec.sampleTime, "0.000"));
    w.line(Str(n));
    w.line(Str(rowCount));
    w.line(maskedLine("stand ", {rec.LRstanding, rec.APstanding, rec.AXstanding}, "+0.0"));
    w.line(symmetryLine(rec, n));
    w.line(countLine("Stance", n, c->stance));
    w.line(countLine("Swing", n, c->swing));
    w.line(headLine(n, "AX"));
    for (int64_t k = 1; k <= rowCount; ++k)
        w.line(sampleRow(rec, *c, k, true));
    rows = rowCount;
    return w.take();
}

} // namespace RecordCodec
