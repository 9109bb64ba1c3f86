#include "protocol/SensorWriter.h"

#include <algorithm>

#include "link/LinkProtocol.h"
#include "link/cMaster.h"
#include "protocol/LinkLamps.h"
#include "protocol/SensorLink.h"
#include "protocol/SensorNotes.h"
#include "protocol/cCom.h"
#include "shell/Clock.h"
#include "shell/MaskFormat.h"
#include "texts/LocalizationStrings.h"

using SensorMemory::Left;
using SensorMemory::WriteOutcome;

namespace {
// The pauses of a bulk write of a few bytes, and before the coefficient's second try.
constexpr double kBulkPauseMs = 250;
constexpr double kRetryPauseMs = 50;
constexpr double kTCReadPauseMs = 50;

using Cell = SensorNotes::Cell;

// "the LR Coefficient A", "the temperature coefficient and the reference temperature".
std::string cellNames(const std::vector<Cell>& cells)
{
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i)
        out += (i == 0 ? "the " : i + 1 == cells.size() ? " and the " : ", the ") + SensorNotes::name(cells[i]);
    return out;
}

std::string unitText(int64_t serial)
{
    return "the sensor unit " + Globals::formatMask(static_cast<double>(serial), "00000", ".");
}

// The cell of the identity at `address`.
Cell identityCell(int64_t address)
{
    switch (address) {
    case SensorMemory::kModel: return Cell::model;
    case SensorMemory::kRevision: return Cell::revision;
    case SensorMemory::kCalibration: return Cell::calibration;
    default: return Cell::serial;
    }
}
} // namespace

SensorWriter::SensorWriter(cCom& com, SensorLink& link, LinkLamps& lamps, Clock& clock, const cMaster& master,
                           cSensor& sensor, const SensorMemory::ReadFrom& readFrom)
    : com_(com), link_(link), lamps_(lamps), clock_(clock), master_(master), sensor_(sensor), readFrom_(readFrom),
      round_(link.notes().sharedFile())
{
}

bool SensorWriter::noteBefore(const std::vector<Cell>& cells, const std::vector<int64_t>& mayCarry)
{
    if (refused_ || !check_ || !check_->onLine)
        return false;
    std::vector<Cell> fresh;
    for (const Cell cell : cells)
        if (!noted(cell))
            fresh.push_back(cell);
    if (fresh.empty())
        return true;
    const int64_t unit = *check_->onLine;
    std::vector<SensorNotes::Note> stood;
    SensorNotes& notes = link_.notes();
    if (!notes.noteWriting(unit, fresh, mayCarry, &stood)) {
        refused_ = true;
        noteProblem_ = std::string(notedAny_ ? "Nothing more was written into " : "Nothing was written into ") +
                       unitText(unit) + ": before a cell is written, Kavren notes on disk that it is being written, "
                       "so that every later connection knows of a write broken off, and the note of " +
                       cellNames(fresh) + " could not be kept.\n" + notes.problem();
        return false;
    }
    notedAny_ = true;
    notedUnit_ = unit;
    for (const Cell cell : fresh) {
        const auto before = std::find_if(stood.begin(), stood.end(), [&](const auto& n) { return n.cell == cell; });
        noted_[cell] = before == stood.end() ? std::nullopt : std::optional<SensorNotes::Note>(*before);
    }
    return true;
}

void SensorWriter::putBack(int64_t unit, Cell cell, const std::vector<int64_t>& among)
{
    const auto found = noted_.find(cell);
    if (found == noted_.end())
        return;
    if (found->second) {
        SensorNotes::Note before = *found->second;
        before.among = among;
        link_.notes().keep(unit, before);
    } else {
        link_.notes().clear(unit, cell);
    }
}

void SensorWriter::settleProblem(bool written, const std::vector<Cell>& cells, std::string* error)
{
    if (written)
        return;
    std::string text = "Kavren could not note on disk what this write left in " + unitText(sensor_.id) + ": " +
                       link_.notes().problem() +
                       "\nUntil the notes file can be written, it says that " + cellNames(cells) +
                       " may be partly written, and the unit stays refused at every connection, in every copy of Kavren: "
                       "mend the notes file, then write " +
                       (cells.size() > 1 ? "them" : "it") + " again.";
    *error = (error->empty() ? "" : *error + "\n") + text;
}

bool SensorWriter::linkUp() const { return com_.connected; }

const SensorWriter::UnitCheck& SensorWriter::unitCheck()
{
    using Verdict = UnitCheck::Verdict;
    if (check_)
        return *check_;
    UnitCheck c;
    c.readFrom = readFrom_;
    if (linkUp())
        c.onLine = readSerial();
    if (!linkUp())
        c.verdict = Verdict::linkDown;
    else if (!c.onLine)
        c.verdict = Verdict::serialUnread;
    else if (readFrom_.connection != com_.connection())
        c.verdict = Verdict::earlierConnection;
    else if (*c.onLine != readFrom_.serial)
        c.verdict = Verdict::otherUnit;
    else
        c.verdict = Verdict::sameUnit;
    check_ = c;
    return *check_;
}

std::optional<int64_t> SensorWriter::readSerial()
{
    int64_t serial = 0;
    for (const int64_t address : {SensorMemory::kSerial, SensorMemory::kSerial + 1}) {
        const bool read = com_.cmd(LinkProtocol::byteReadCommand(address));
        const auto byte = read ? LinkProtocol::hexByte(com_.reply()) : std::nullopt;
        if (!byte) {
            if (!read)
                stillAnswers(address);
            return std::nullopt;
        }
        serial = serial * 256 + *byte;
    }
    return serial;
}

bool SensorWriter::stillAnswers(int64_t address)
{
    return com_.stillAnswers(LinkProtocol::byteReadCommand(address));
}

SensorWriter::Step SensorWriter::writeByte(int64_t address, int64_t value)
{
    Step step{address, WriteOutcome::notSent, Left::unchanged, {}};
    if (!linkUp() || !noteBefore({identityCell(address)}))
        return step;
    step.outcome = WriteOutcome::failed;
    com_.cmd(LinkProtocol::byteWriteCommand(address, value, LinkProtocol::kLowCellAddressDigits));
    // A refusal writes nothing; a write that heard nothing may have gone in,
    // and the read-back tells (or, unanswered too, that the unit has gone).
    if (LinkProtocol::refused(com_.lastStr))
        return step;
    const bool read = com_.cmd(LinkProtocol::byteReadCommand(address));
    const auto held = read ? LinkProtocol::hexByte(com_.reply()) : std::nullopt;
    if (!held) {
        if (!read)
            stillAnswers(address);
        step.left = Left::unknown;
        return step;
    }
    step.held = held;
    if (*held == value)
        step.outcome = WriteOutcome::written;
    return step;
}

std::vector<SensorWriter::Step> SensorWriter::writeID(const SensorMemory::Identity& identity)
{
    const int64_t addresses[] = {SensorMemory::kSerial, SensorMemory::kSerial + 1, SensorMemory::kModel,
                                 SensorMemory::kRevision, SensorMemory::kCalibration};
    const int64_t values[] = {identity.id / 256 % 256, identity.id % 256, identity.model % 256,
                              identity.revision % 256, identity.calibration % 256};
    std::vector<Step> steps;
    for (const int64_t address : addresses)
        steps.push_back({address, WriteOutcome::notSent, Left::unchanged, {}});
    if (!mayWrite())
        return steps;
    // While the serial number's bytes go in (and its high byte may go back),
    // the unit may carry the old or the new high byte with the old or the
    // new low byte: its notes, and the note of this write, stand under each.
    const int64_t from = *unitCheck().onLine;
    std::vector<int64_t> mayCarry;
    for (const int64_t high : {from / 256 % 256, values[0]})
        for (const int64_t low : {from % 256, values[1]})
            mayCarry.push_back(high * 256 + low);
    if (!noteBefore({Cell::serial, Cell::model, Cell::revision, Cell::calibration}, mayCarry))
        return steps;
    const int64_t oldHigh = sensor_.id / 256 % 256;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i] = writeByte(addresses[i], values[i]);
        if (steps[i].outcome != WriteOutcome::written) {
            // A serial number broken after its high byte would be neither
            // the old number nor the new: its high byte is put back, as a
            // text cell's bytes are, and read back.
            if (i == 1 && steps[1].left != Left::unknown && values[0] != oldHigh && linkUp()) {
                const Step back = writeByte(addresses[0], oldHigh);
                if (back.outcome == WriteOutcome::written) {
                    steps[0] = {addresses[0], WriteOutcome::failed, Left::restored, oldHigh};
                    sensor_.id = oldHigh * 256 + sensor_.id % 256;
                }
            }
            break;
        }
        // The system's copy follows the unit, byte by byte.
        switch (i) {
        case 0: sensor_.id = values[0] * 256 + sensor_.id % 256; break;
        case 1: sensor_.id = sensor_.id / 256 * 256 + values[1]; break;
        case 2: sensor_.sversion = values[2]; break;
        case 3: sensor_.rev = values[3]; break;
        default: sensor_.calibration = values[4]; break;
        }
    }
    return steps;
}

bool SensorWriter::readBack(std::vector<Step>& steps, const SensorMemory::Identity& meant,
                            const SensorMemory::Identity& before)
{
    // Nothing was written: there is nothing to settle, and the unit on the
    // line is not the one whose notes these are.
    if (!mayWrite() || !noted(Cell::serial))
        return false;
    bool all = steps.size() == 5;
    for (const Step& s : steps)
        all = all && s.outcome == WriteOutcome::written;
    // Read whole, the identity is the unit's; after a failure it is read again.
    const bool read = all || (linkUp() && link_.readID());
    const int64_t meantBytes[] = {meant.id / 256 % 256, meant.id % 256, meant.model % 256, meant.revision % 256,
                                  meant.calibration % 256};
    const int64_t oldBytes[] = {before.id / 256 % 256, before.id % 256, before.model, before.revision,
                                before.calibration};
    const int64_t readBytes[] = {sensor_.id / 256 % 256, sensor_.id % 256, sensor_.sversion, sensor_.rev,
                                 sensor_.calibration};
    for (std::size_t i = 0; i < steps.size() && i < 5; ++i)
        steps[i] = SensorMemory::settled(steps[i], meantBytes[i], oldBytes[i],
                                         read ? std::optional<int64_t>(readBytes[i]) : std::nullopt);

    // The serial numbers the unit may carry now: each byte is the one read,
    // or, unseen, the old or the new one.
    const auto candidates = [&](std::size_t i) {
        if (i < steps.size() && steps[i].left == Left::unknown)
            return std::vector<int64_t>{oldBytes[i], meantBytes[i]};
        if (i < steps.size() && steps[i].held)
            return std::vector<int64_t>{*steps[i].held};
        return std::vector<int64_t>{i < steps.size() && steps[i].outcome == WriteOutcome::written ? meantBytes[i]
                                                                                                 : oldBytes[i]};
    };
    std::vector<int64_t> units;
    for (const int64_t high : candidates(0))
        for (const int64_t low : candidates(1))
            if (std::find(units.begin(), units.end(), high * 256 + low) == units.end())
                units.push_back(high * 256 + low);
    // As every note's copies name them: in ascending order.
    std::sort(units.begin(), units.end());
    SensorNotes& notes = link_.notes();
    // The notes of the write are settled in one change of the file.
    SensorNotes::Batch batch(notes);
    // The unit's notes go with its serial number, once it is known; unseen,
    // the serial number may be any of them: the unit's notes stand under
    // each, as copies, until a connection reads which it carries. (The note
    // of the write stood under every serial number it might carry meanwhile.)
    if (units.size() == 1)
        notes.moveUnit(notedUnit_, units.front());
    else
        notes.spread(notedUnit_, units);
    const std::vector<int64_t> among = units.size() > 1 ? units : std::vector<int64_t>{};
    const Cell cells[] = {Cell::model, Cell::revision, Cell::calibration};
    for (const int64_t unit : units) {
        const bool serialUnknown = units.size() > 1;
        const bool serialWhole = !serialUnknown && (unit == meant.id || unit == before.id);
        if (serialUnknown)
            notes.keep(unit, {Cell::serial, SensorNotes::State::unconfirmed, {}, among});
        else if (!serialWhole)
            notes.keep(unit, {Cell::serial, SensorNotes::State::partlyWritten,
                              std::string{static_cast<char>(unit / 256), static_cast<char>(unit % 256)}});
        else if (steps.size() > 1 && steps[0].outcome == WriteOutcome::written &&
                 steps[1].outcome == WriteOutcome::written)
            notes.clear(unit, Cell::serial);
        else
            putBack(unit, Cell::serial, among); // it carries the number it carried
        for (std::size_t i = 2; i < steps.size() && i < 5; ++i) {
            const Step& s = steps[i];
            if (s.outcome == WriteOutcome::written)
                notes.clear(unit, cells[i - 2]);
            else if (s.left == Left::unknown)
                notes.keep(unit, {cells[i - 2], SensorNotes::State::unconfirmed, {}, among});
            else if (s.left == Left::partlyWritten && s.held)
                notes.keep(unit, {cells[i - 2], SensorNotes::State::partlyWritten,
                                  std::string(1, static_cast<char>(*s.held)), among});
            else
                putBack(unit, cells[i - 2], among);
        }
    }
    std::string error;
    settleProblem(batch.write(&error), {Cell::serial, Cell::model, Cell::revision, Cell::calibration},
                  &noteProblem_);
    for (const Cell cell : {Cell::serial, Cell::model, Cell::revision, Cell::calibration})
        noted_.erase(cell);
    link_.showAttention();
    return read;
}

std::optional<std::string> SensorWriter::readCell(int64_t address, int64_t length)
{
    if (!stillAnswers(address))
        return std::nullopt;
    if (!com_.getData(address, length)) {
        stillAnswers(address);
        return std::nullopt;
    }
    return com_.datareply;
}

bool SensorWriter::sendBytes(int64_t address, std::string_view bytes)
{
    const auto n = static_cast<int64_t>(bytes.size());
    if (master_.isSecondModel()) {
        // Nothing reaches the cell until the unit has accepted the command.
        const auto command = LinkProtocol::bulkWriteCommand(address, n, 1, LinkProtocol::kCalibrationCountDigits);
        if (!command || !com_.writeDataCmd(*command))
            return false;
        clock_.wait(kBulkPauseMs);
        if (com_.writeDataQuiet(bytes)) {
            clock_.wait(kBulkPauseMs);
            com_.dropInput();
        }
        return true;
    }
    for (int64_t i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
        const bool sent = com_.cmd(LinkProtocol::byteWriteCommand(address + i, byte));
        // The bytes before it stay written; a byte that heard nothing may be too.
        if (LinkProtocol::refused(com_.lastStr))
            return i > 0;
        if (!sent)
            return true;
    }
    return true;
}

SensorWriter::TextWrite SensorWriter::writeText(int64_t address, std::string_view bytes)
{
    TextWrite w;
    if (!mayWrite() || !linkUp())
        return w;
    w.outcome = WriteOutcome::failed;
    if (bytes.empty() || address < 0)
        return w;
    const auto n = static_cast<int64_t>(bytes.size());
    // What the cell holds before, so that a write broken off half way can be put right.
    const auto old = readCell(address, n);
    if (!old)
        return w;
    w.held = *old;
    w.old = *old;
    if (*old == bytes) {
        w.outcome = WriteOutcome::written;
        return w;
    }
    // A cell no note can name is not written.
    const auto cell = SensorNotes::calibrationCell(SensorMemory::calLayout(sensor_.sversion), address);
    if (!cell || !noteBefore({*cell})) {
        w.outcome = WriteOutcome::notSent;
        return w;
    }
    if (!sendBytes(address, bytes)) {
        // Refused before any byte was taken: the cell is as it was.
        stillAnswers(address);
        return w;
    }
    auto held = readCell(address, n);
    if (!held) {
        w.held.clear();
        w.left = Left::unknown;
        return w;
    }
    w.held = *held;
    if (*held == bytes) {
        // Its end went unanswered, yet the unit holds it all.
        w.outcome = WriteOutcome::written;
        return w;
    }
    if (*held == *old)
        return w;
    // Part of the new bytes went in: the old ones go back, the same way.
    sendBytes(address, *old);
    held = readCell(address, n);
    if (!held) {
        w.held.clear();
        w.left = Left::unknown;
        return w;
    }
    w.held = *held;
    w.left = *held == *old ? Left::restored : Left::partlyWritten;
    return w;
}

SensorWriter::TCWrite SensorWriter::writeTC(int64_t value)
{
    TCWrite w;
    // The reference temperature follows the coefficient: both are noted.
    if (!mayWrite() || !linkUp() || !noteBefore({Cell::tCoeff, Cell::reference}))
        return w;
    w.coefficient = WriteOutcome::failed;
    const bool answered =
        com_.cmd(LinkProtocol::byteWriteCommand(SensorMemory::kTCoeff, value, LinkProtocol::kLowCellAddressDigits));
    if (LinkProtocol::refused(com_.lastStr)) {
        stillAnswers(SensorMemory::kTCoeff);
        return w;
    }
    // From here the unit may hold the new value, unseen, until a read shows it.
    w.left = Left::unknown;
    if (!answered) {
        stillAnswers(SensorMemory::kTCoeff);
        return w;
    }
    clock_.wait(kTCReadPauseMs);
    if (!com_.cmd(LinkProtocol::byteReadCommand(SensorMemory::kTCoeff))) {
        stillAnswers(SensorMemory::kTCoeff);
        return w;
    }
    const auto held = LinkProtocol::hexByte(com_.reply());
    if (!held)
        return w;
    w.held = held;
    if (*held != value % 256) {
        w.left = *held == sensor_.tCoeff ? Left::unchanged : Left::partlyWritten;
        return w;
    }
    w.left = Left::unchanged;
    w.coefficient = WriteOutcome::written;
    sensor_.tCoeff = *held;
    w.reference = link_.zeroTempCompensation();
    stillAnswers(SensorMemory::kTempWhole);
    return w;
}

double* SensorWriter::calibrationAt(int64_t address)
{
    const auto layout = SensorMemory::calLayout(sensor_.sversion);
    if (address == layout.lr)
        return &sensor_.LRMCal1;
    if (address == layout.ap)
        return &sensor_.APMCal1;
    if (address == layout.ax)
        return &sensor_.AXCal1;
    if (address == layout.skew)
        return &sensor_.skew;
    return nullptr;
}

SensorWriter::CoefficientSteps SensorWriter::writeCoefficients(const std::vector<SensorMemory::TextCell>& cells,
                                                               std::optional<int64_t> tc)
{
    CoefficientSteps steps;
    for (const SensorMemory::TextCell& cell : cells) {
        const TextWrite w = writeText(cell.address, cell.bytes);
        steps.cells.push_back(w);
        // What the unit was read back to hold, written or not.
        if (!w.held.empty())
            if (double* value = calibrationAt(cell.address))
                *value = LinkProtocol::decimalValue(w.held);
    }
    if (tc) {
        steps.tc = writeTC(*tc);
        if (steps.tc.outcome() == WriteOutcome::failed && linkUp()) {
            const TCWrite first = steps.tc;
            clock_.wait(kRetryPauseMs);
            steps.tc = writeTC(*tc);
            // A first try that may have gone in stays in doubt until a read shows otherwise.
            if (first.left == Left::unknown && steps.tc.coefficient != WriteOutcome::written && !steps.tc.held)
                steps.tc.left = Left::unknown;
        }
    }
    return steps;
}

void SensorWriter::readBack(CoefficientSteps& steps, const std::vector<SensorMemory::TextCell>& cells,
                            std::optional<int64_t> tc, int64_t tcBefore)
{
    if (!mayWrite())
        return;
    if (linkUp()) {
        steps.offsetsRead = link_.readCalOffsets();
        steps.textsRead = link_.readCalSlopes();
    }
    const bool read = linkUp();
    const auto layout = SensorMemory::calLayout(sensor_.sversion);
    SensorNotes& notes = link_.notes();
    // The notes of the write are settled in one change of the file.
    SensorNotes::Batch batch(notes);
    std::vector<Cell> settling;
    for (std::size_t i = 0; i < cells.size() && i < steps.cells.size(); ++i) {
        const auto found = link_.calTexts.find(cells[i].address);
        std::optional<std::string> last;
        if (read && found != link_.calTexts.end())
            last = found->second;
        TextWrite& w = steps.cells[i];
        w = SensorMemory::settled(w, cells[i].bytes, last);
        const auto cell = SensorNotes::calibrationCell(layout, cells[i].address);
        if (!cell)
            continue;
        // Whole as meant, the cell needs no note, whoever wrote it.
        const bool whole = w.outcome == WriteOutcome::written;
        if (!whole && !noted(*cell))
            continue;
        settling.push_back(*cell);
        if (whole)
            notes.clear(sensor_.id, *cell);
        else if (w.left == Left::partlyWritten)
            notes.keep(sensor_.id, {*cell, SensorNotes::State::partlyWritten, w.held});
        else if (w.left == Left::unknown || w.left == Left::unconfirmed)
            notes.keep(sensor_.id, {*cell, SensorNotes::State::unconfirmed, {}});
        else
            putBack(sensor_.id, *cell); // as it was: refused, or put back
    }
    if (tc) {
        steps.tc = SensorMemory::settled(steps.tc, *tc % 256, tcBefore, read ? link_.tcRead : std::nullopt);
        if (noted(Cell::tCoeff))
            settling.insert(settling.end(), {Cell::tCoeff, Cell::reference});
        noteCoefficient(steps.tc);
    }
    std::string error;
    settleProblem(batch.write(&error), settling, &noteProblem_);
    for (const Cell cell : settling)
        noted_.erase(cell);
    link_.showAttention();
}

void SensorWriter::noteCoefficient(const TCWrite& tc)
{
    SensorNotes& notes = link_.notes();
    const int64_t unit = sensor_.id;
    if (tc.coefficient == WriteOutcome::written) {
        notes.clear(unit, Cell::tCoeff);
        noteReference(tc.reference);
        return;
    }
    if (!noted(Cell::tCoeff))
        return;
    if (tc.left == Left::partlyWritten && tc.held)
        notes.keep(unit, {Cell::tCoeff, SensorNotes::State::partlyWritten, std::string(1, static_cast<char>(*tc.held))});
    else if (tc.left == Left::unknown || tc.left == Left::unconfirmed)
        notes.keep(unit, {Cell::tCoeff, SensorNotes::State::unconfirmed, {}});
    else
        putBack(unit, Cell::tCoeff);
    // The reference follows only a coefficient the unit confirmed: it was not sent.
    putBack(unit, Cell::reference);
}

void SensorWriter::noteReference(const SensorMemory::ReferenceWrite& reference)
{
    if (reference.outcome == WriteOutcome::written)
        link_.notes().clear(sensor_.id, Cell::reference);
    else if (linkUp() || reference.outcome == WriteOutcome::failed)
        link_.notes().keep(sensor_.id, {Cell::reference, SensorNotes::State::unconfirmed, {}});
    else
        putBack(sensor_.id, Cell::reference);
}

SensorWriter::Null SensorWriter::nullOffsets()
{
    Null null;
    // Nothing of the null is done unless the note of its reference stands first.
    if (!mayWrite() || !noteBefore({Cell::reference}))
        return null;
    const Globals::linkstatus before = lamps_.getSensorLink();
    const std::string text = lamps_.sensorText();
    null.answered = link_.zeroCalOffsets();
    // Read whole, the offsets are the unit's, however late its power-up answered.
    null.offsetsRead = link_.tcRead.has_value();
    if (stillAnswers(SensorMemory::kTempWhole))
        null.reference = link_.zeroTempCompensation();
    // A reference not written means the offsets were zeroed at a temperature
    // the unit does not hold: it needs another null before it is used. One
    // that may be in doubt is noted for every connection until then; one
    // read back whole as it was is not written, and nothing of it is in
    // doubt once the next connection reads the offsets afresh.
    {
        SensorNotes::Batch batch(link_.notes());
        if (!(null.offsetsRead && null.reference.asBefore))
            noteReference(null.reference);
        else
            putBack(sensor_.id, Cell::reference);
        std::string error;
        settleProblem(batch.write(&error), {Cell::reference}, &noteProblem_);
        noted_.erase(Cell::reference);
    }
    if (!stillAnswers(SensorMemory::kTempWhole))
        return null; // the lamps show the link down
    // The lamp said "Calibrating..." while it ran; the null leaves it as it
    // was before, unless the unit now needs attention.
    if (before != Globals::linkstatus::busy)
        lamps_.setSensorLink(before, text);
    link_.showAttention(!null.offsetsRead || null.reference.outcome != WriteOutcome::written);
    return null;
}
