/*
 * Prints a record read by the core's readers as plain lines of text. kindOf sorts a file as binary
 * or text, and readRecord hands it to the matching reader. printRecord writes the file name, kind
 * and version, then runs each chosen section's printer on the same record in the order given. Each
 * section is a title plus a function, listed by sections(). The statistics printer recomputes the
 * record's step statistics, and the advice printer works on a copy of the record.
 */
#include "kavren-inspect/Inspect.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdio>

#include "analysis/AlignmentAnalysis.h"
#include "shell/AtomicFile.h"
#include "shell/KavrenFiles.h"
#include "shell/GlobalsEnums.h"
#include "shell/MaskFormat.h"
#include "shell/MacDate.h"
#include "shell/Numbers.h"
#include "files/RecordFiles.h"
#include "record/cData.h"
#include "record/stepStats.h"

namespace fs = std::filesystem;
using Globals::Str;

namespace Inspect {

namespace {

// Clamps the stance count to 0 through kSteps - 1, so every per-step loop reads columns 1 to n
// only. A negative count gives no step lines, and a count past the last column stops at kSteps -
// 1.
int64_t stepCount(const cData& rec) { return std::clamp<int64_t>(rec.StanceComplete, 0, cData::kSteps - 1); }

// Whole numbers (time stamps of seconds, counts) as plain digits; others in
// the shortest text that reads back as the same number.
std::string num(double x)
{
    // NaN fails the first test and infinities fail the second, so both go to the double form. The
    // 1e15 bound keeps the cast within int64_t. For example, 120.0 prints as 120, and 0.25 goes
    // through Str(double).
    if (x == std::trunc(x) && std::fabs(x) < 1e15)
        return Str(static_cast<int64_t>(x));
    return Str(x);
}
std::string num(int64_t x) { return Str(x); }

void header(std::ostream& out, cData& rec)
{
    out << "  client id: " << printable(rec.id) << "\n";
    out << "  trial name: " << printable(rec.trialname) << "\n";
    out << "  trial time: " << num(rec.trialident);
    // The raw stamp always prints; the date follows only when fromMacSeconds gives one.
    if (const auto when = Globals::fromMacSeconds(rec.trialident))
        out << " (" << Globals::formatDateTime(*when) << ")";
    out << "\n";
    out << "  amputation level: " << num(static_cast<int64_t>(rec.amplevel)) << "\n";
    out << "  amputation side: " << num(static_cast<int64_t>(rec.ampside)) << "\n";
    out << "  pyramid orientation: " << num(static_cast<int64_t>(rec.Porientation)) << "\n";
    out << "  sensor height: " << num(rec.sensorHt) << "\n";
    out << "  body weight: " << num(rec.bodywt) << "\n";
    out << "  flag string: " << printable(rec.FLAGstring) << "\n";
    out << "  foot string: " << printable(rec.FOOTstring) << "\n";
    out << "  knee string: " << printable(rec.KNEEstring) << "\n";
    out << "  suspension string: " << printable(rec.SUSPENSIONstring) << "\n";
    out << "  angle correction: " << num(rec.gAngleCorrection) << "\n";
    out << "  sample time: " << num(rec.sampleTime) << "\n";
    out << "  standing: LR " << num(rec.LRstanding) << " AP " << num(rec.APstanding) << " AX "
        << num(rec.AXstanding) << "\n";
    out << "  pyramid offsets: AP " << num(rec.pyrAPOffset) << " LR " << num(rec.pyrLROffset) << "\n";
    out << "  saved zero corrections: LR " << num(rec.lrcorrsaved) << " AP " << num(rec.apcorrsaved) << " AX "
        << num(rec.axcorrsaved) << "\n";
    out << "  prescription id: " << num(rec.prescriptionID) << "\n";
    out << "  rows: " << num(rec.lastindex) << "\n";
}

void notes(std::ostream& out, cData& rec) { out << "  " << printable(rec.notes) << "\n"; }

void steps(std::ostream& out, cData& rec)
{
    const int64_t n = stepCount(rec);
    out << "  count: " << num(n) << "\n";
    out << "  symmetry (mean):" << " stance " << num(rec.IPSILATERALsymmetry[0]) << " swing "
        << num(rec.CONTRALATERALsymmetry[0]) << "\n";
    // Column 0 of the symmetry arrays is printed above as the mean; steps use columns 1 to n.
    for (int64_t s = 1; s <= n; ++s) {
        const auto i = static_cast<std::size_t>(s);
        out << "  step " << s << ": stance " << num(rec.STANCEindex[i]) << " swing " << num(rec.SWINGindex[i])
            << " included " << (rec.includestep[i] ? "yes" : "no") << " symmetry stance "
            << num(rec.IPSILATERALsymmetry[i]) << " swing " << num(rec.CONTRALATERALsymmetry[i]) << "\n";
    }
}

void extremes(std::ostream& out, cData& rec)
{
    const int64_t n = stepCount(rec);
    for (int64_t s = 1; s <= n; ++s) {
        const auto i = static_cast<std::size_t>(s);
        // A step spans its stance plus swing samples from column 1, clamped to the last column:
        // stance 90 and swing 60 give columns 1 to 150.
        const int64_t last = std::clamp<int64_t>(rec.STANCEindex[i] + rec.SWINGindex[i], 0, cData::kLastColumn);
        out << "  step " << s << ":";
        const struct {
            const char* name;
            const cData::StepData<double>& data;
        } channels[] = {{"LR", rec.LRstepdata}, {"AP", rec.APstepdata}, {"AX", rec.AXstepdata}};
        for (const auto& ch : channels) {
            // On an empty range minmax_element returns its end, which cannot be dereferenced, so
            // such a step prints none.
            if (last < 1) {
                out << " " << ch.name << " none";
                continue;
            }
            const auto first = ch.data[i].begin() + 1;
            const auto [lo, hi] = std::minmax_element(first, first + last);
            out << " " << ch.name << " " << num(*lo) << " to " << num(*hi);
        }
        out << "\n";
    }
    out << "  trial maxima: LR " << num(rec.MAXLRmax) << " AP " << num(rec.MAXAPmax) << " AX " << num(rec.MAXAXmax)
        << "\n";
}

void statistics(std::ostream& out, cData& rec)
{
    // Recomputes the stats from the included steps before reading them, which changes the record,
    // so printers take a non-const record.
    rec.CalcStepStats();
    const int64_t n = stepCount(rec);
    out << "  (included steps only; step columns 1 to " << n << ")\n";
    for (std::size_t k = 0; k < stepStats::kCount; ++k) {
        const auto& values = rec.stats->byIndex(k);
        out << "  " << stepStats::kNames[k] << ":";
        for (int64_t s = 1; s <= n; ++s)
            out << " " << num(values[static_cast<std::size_t>(s)]);
        out << "\n";
    }
}

} // namespace

std::string printable(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        // The backslash is escaped as well, so every backslash in the output starts an escape: a
        // backslash, a tab and a newline become \x5C, \x09 and \x0A.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            // Eight bytes hold the four characters and the terminator.
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

Kind kindOf(const fs::path& file)
{
    // A file that is no record by its bytes nor its name goes to the text
    // reader, which says what it found.
    return RecordFiles::recordKindOfFile(file) == KavrenFiles::RecordKind::binary ? Kind::binary : Kind::text;
}

bool readRecord(cData& rec, const fs::path& file, Kind kind, std::string* why)
{
    // Any kind but binary goes to the text reader.
    return kind == Kind::binary ? readBinary(rec, file, why) : readtext(rec, file, why);
}

namespace {

const char* symbolName(Analysis::AdviceSymbol s)
{
    switch (s) {
    case Analysis::AdviceSymbol::ok: return "ok";
    case Analysis::AdviceSymbol::tools: return "tools";
    case Analysis::AdviceSymbol::none: break;
    }
    // none, and any value the switch does not list, print as none.
    return "none";
}

// The alignment model of the record's amputation level, run on the record as a
// trial window holds it: a text record carries no walking counts of its own,
// so its steps are walked by their stance and swing counts.
void advice(std::ostream& out, cData& rec)
{
    // A copy, so filling dataIndex and running the analysis leave the printed record as it was
    // read.
    cData trial(rec);
    for (int64_t s = 1; s <= stepCount(trial); ++s) {
        auto& walk = trial.dataIndex[static_cast<std::size_t>(s)];
        // An entry of two zeros counts as unset, and an entry already set is kept: a step with
        // stance 90, swing 60 and entry {0, 0} gets {90, 60}.
        const bool walkedByNothing = walk == std::array<int64_t, 2>{};
        if (walkedByNothing)
            walk = {trial.STANCEindex[static_cast<std::size_t>(s)], trial.SWINGindex[static_cast<std::size_t>(s)]};
    }
    const Analysis::AlignmentAnalysis a = Analysis::analyzeAlignment(trial, trial.context().host);
    out << "  model: " << Analysis::modelName(a.model) << "\n";
    out << "  completed: " << (a.completed ? "yes" : "no") << "\n";
    const std::pair<const char*, const Analysis::AdviceRow*> rows[] = {
        {"anterior-posterior", &a.rows.anteriorPosterior},
        {"medial-lateral", &a.rows.medialLateral},
        {"foot or knee", &a.rows.third},
    };
    for (const auto& [name, row] : rows)
        out << "  " << name << ": flag " << Str(row->flag) << " (" << symbolName(row->symbol()) << ") "
            << printable(row->text) << "\n";
    // The zero crossing line appears only when the analysis found one.
    if (a.zeroCrossing)
        out << "  zero crossing: " << Globals::formatMask(*a.zeroCrossing, "0.0") << "\n";
    out << "  string: " << printable(a.advice) << "\n";
}

} // namespace

std::vector<Section> sections()
{
    // printRecord runs whichever of these it is given, in the order given, so this list fixes the
    // order of the full printout.
    return {{"header", header},       {"notes", notes},           {"steps", steps},
            {"extremes", extremes},   {"statistics", statistics}, {"advice", advice}};
}

void printRecord(std::ostream& out, const fs::path& file, Kind kind, cData& rec, const std::vector<Section>& which)
{
    // Only the final path component is printed, escaped like every other string.
    out << "file: " << printable(file.filename().string()) << "\n";
    out << "kind: " << (kind == Kind::binary ? "binary" : "text") << "\n";
    out << "version: " << Str(rec.dversion) << "\n";
    for (const Section& s : which) {
        out << s.title << ":\n";
        s.print(out, rec);
    }
}

} // namespace Inspect
