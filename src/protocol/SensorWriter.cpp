#include "protocol/SensorWriter.h"

#include <algorithm>

#include "link/LinkProtocol.h"
#include "link/cMaster.h"
#include "protocol/LinkLamps.h"
#include "protocol/SensorLink.h"
#include "protocol/SensorNotes.h"
#include "protocol/cCom.h"
#include "shell/Clock.h"
#include "texts/LocalizationStrings.h"

using SensorMemory::Left;
using SensorMemory::WriteOutcome;

namespace {
// The pauses of a bulk write of a few bytes, and before the coefficient's second try.
constexpr double kBulkPauseMs = 250;
constexpr double kRetryPauseMs = 50;
constexpr double kTCReadPauseMs = 50;
} // namespace

SensorWriter::SensorWriter(cCom& com, SensorLink& link, LinkLamps& lamps, Clock& clock, const cMaster& master,
                           cSensor& sensor, const SensorMemory::ReadFrom& readFrom)
    : com_(com), link_(link), lamps_(lamps), clock_(clock), master_(master), sensor_(sensor), readFrom_(readFrom)
{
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
    if (!linkUp())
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
    if (!mayWrite())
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
    SensorNotes& notes = link_.notes();
    std::string error;
    // The unit's notes go with its serial number, once it is known; unseen,
    // the serial number may be any of them: the unit's notes stand under
    // each, as copies, until a connection reads which it carries.
    if (units.size() == 1)
        notes.moveUnit(before.id, units.front(), &error);
    else
        notes.spread(before.id, units, &error);
    const std::vector<int64_t> among = units.size() > 1 ? units : std::vector<int64_t>{};
    const SensorNotes::Cell cells[] = {SensorNotes::Cell::model, SensorNotes::Cell::revision,
                                       SensorNotes::Cell::calibration};
    for (const int64_t unit : units) {
        const bool serialUnknown = units.size() > 1;
        const bool serialWhole = !serialUnknown && (unit == meant.id || unit == before.id);
        if (serialUnknown)
            notes.keep(unit, {SensorNotes::Cell::serial, SensorNotes::State::unconfirmed, {}, among}, &error);
        else if (!serialWhole)
            notes.keep(unit,
                       {SensorNotes::Cell::serial, SensorNotes::State::partlyWritten,
                        std::string{static_cast<char>(unit / 256), static_cast<char>(unit % 256)}},
                       &error);
        else if (steps.size() > 1 && steps[0].outcome == WriteOutcome::written &&
                 steps[1].outcome == WriteOutcome::written)
            notes.clear(unit, SensorNotes::Cell::serial, &error);
        for (std::size_t i = 2; i < steps.size() && i < 5; ++i) {
            const Step& s = steps[i];
            if (s.outcome == WriteOutcome::written)
                notes.clear(unit, cells[i - 2], &error);
            else if (s.left == Left::unknown)
                notes.keep(unit, {cells[i - 2], SensorNotes::State::unconfirmed, {}, among}, &error);
            else if (s.left == Left::partlyWritten && s.held)
                notes.keep(unit, {cells[i - 2], SensorNotes::State::partlyWritten,
                                  std::string(1, static_cast<char>(*s.held)), among},
                           &error);
        }
    }
    noteProblem_ = error;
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
    if (!mayWrite() || !linkUp())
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
    std::string error;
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
        if (w.outcome == WriteOutcome::written)
            link_.notes().clear(sensor_.id, *cell, &error);
        else if (w.left == Left::partlyWritten)
            link_.notes().keep(sensor_.id, {*cell, SensorNotes::State::partlyWritten, w.held}, &error);
        else if (w.left == Left::unknown)
            link_.notes().keep(sensor_.id, {*cell, SensorNotes::State::unconfirmed, {}}, &error);
    }
    if (tc) {
        steps.tc = SensorMemory::settled(steps.tc, *tc % 256, tcBefore, read ? link_.tcRead : std::nullopt);
        noteCoefficient(steps.tc, &error);
    }
    noteProblem_ = error;
    link_.showAttention();
}

void SensorWriter::noteCoefficient(const TCWrite& tc, std::string* error)
{
    SensorNotes& notes = link_.notes();
    const int64_t unit = sensor_.id;
    if (tc.coefficient == WriteOutcome::written) {
        notes.clear(unit, SensorNotes::Cell::tCoeff, error);
        noteReference(tc.reference, error);
        return;
    }
    if (tc.left == Left::partlyWritten && tc.held)
        notes.keep(unit,
                   {SensorNotes::Cell::tCoeff, SensorNotes::State::partlyWritten,
                    std::string(1, static_cast<char>(*tc.held))},
                   error);
    else if (tc.left == Left::unknown || tc.left == Left::unconfirmed)
        notes.keep(unit, {SensorNotes::Cell::tCoeff, SensorNotes::State::unconfirmed, {}}, error);
}

void SensorWriter::noteReference(const SensorMemory::ReferenceWrite& reference, std::string* error)
{
    if (reference.outcome == WriteOutcome::written)
        link_.notes().clear(sensor_.id, SensorNotes::Cell::reference, error);
    else if (linkUp() || reference.outcome == WriteOutcome::failed)
        link_.notes().keep(sensor_.id, {SensorNotes::Cell::reference, SensorNotes::State::unconfirmed, {}}, error);
}

SensorWriter::Null SensorWriter::nullOffsets()
{
    Null null;
    if (!mayWrite())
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
    std::string error;
    if (!(null.offsetsRead && null.reference.asBefore))
        noteReference(null.reference, &error);
    noteProblem_ = error;
    if (!stillAnswers(SensorMemory::kTempWhole))
        return null; // the lamps show the link down
    // The lamp said "Calibrating..." while it ran; the null leaves it as it
    // was before, unless the unit now needs attention.
    if (before != Globals::linkstatus::busy)
        lamps_.setSensorLink(before, text);
    link_.showAttention(!null.offsetsRead || null.reference.outcome != WriteOutcome::written);
    return null;
}
