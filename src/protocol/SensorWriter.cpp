#include "protocol/SensorWriter.h"

#include "link/LinkProtocol.h"
#include "link/cMaster.h"
#include "protocol/LinkLamps.h"
#include "protocol/SensorLink.h"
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
// Two exchanges in a row that heard nothing at all: the unit has gone.
constexpr int64_t kSilentExchanges = 2;
} // namespace

SensorWriter::SensorWriter(cCom& com, SensorLink& link, LinkLamps& lamps, Clock& clock, const cMaster& master,
                           cSensor& sensor)
    : com_(com), link_(link), lamps_(lamps), clock_(clock), master_(master), sensor_(sensor)
{
}

bool SensorWriter::linkUp() const { return com_.connected; }

bool SensorWriter::stillAnswers(int64_t address)
{
    if (!com_.connected)
        return false;
    if (com_.unanswered() > 0 && com_.unanswered() < kSilentExchanges)
        com_.cmd(LinkProtocol::byteReadCommand(address));
    if (com_.connected && com_.unanswered() >= kSilentExchanges)
        com_.lostUnit();
    return com_.connected;
}

SensorWriter::Step SensorWriter::writeByte(int64_t address, int64_t value)
{
    Step step{address, WriteOutcome::notSent, Left::unchanged};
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
        steps.push_back({address, WriteOutcome::notSent, Left::unchanged});
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i] = writeByte(addresses[i], values[i]);
        if (steps[i].outcome != WriteOutcome::written)
            break;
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
    if (!linkUp())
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
    if (!linkUp())
        return w;
    w.coefficient = WriteOutcome::failed;
    if (!com_.cmd(LinkProtocol::byteWriteCommand(SensorMemory::kTCoeff, value, LinkProtocol::kLowCellAddressDigits)) ||
        LinkProtocol::refused(com_.lastStr)) {
        stillAnswers(SensorMemory::kTCoeff);
        return w;
    }
    clock_.wait(kTCReadPauseMs);
    if (!com_.cmd(LinkProtocol::byteReadCommand(SensorMemory::kTCoeff))) {
        stillAnswers(SensorMemory::kTCoeff);
        return w;
    }
    const auto held = LinkProtocol::hexByte(com_.reply());
    if (!held || *held != value % 256)
        return w;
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
    bool spoiled = false;
    for (const SensorMemory::TextCell& cell : cells) {
        const TextWrite w = writeText(cell.address, cell.bytes);
        steps.cells.push_back(w);
        // What the unit was read back to hold, written or not.
        if (!w.held.empty())
            if (double* value = calibrationAt(cell.address))
                *value = LinkProtocol::decimalValue(w.held);
        spoiled = spoiled || w.left == Left::partlyWritten || w.left == Left::unknown;
    }
    // A cell that holds neither the old value nor the new one spoils every
    // measurement: the unit needs attention before it is used.
    if (spoiled && linkUp())
        lamps_.setSensorLink(Globals::linkstatus::error, LocalizationStrings::CalErr());
    if (tc) {
        steps.tc = writeTC(*tc);
        if (steps.tc.outcome() == WriteOutcome::failed && linkUp()) {
            clock_.wait(kRetryPauseMs);
            steps.tc = writeTC(*tc);
        }
    }
    return steps;
}

SensorWriter::Null SensorWriter::nullOffsets()
{
    Null null;
    const Globals::linkstatus before = lamps_.getSensorLink();
    const std::string text = lamps_.sensorText();
    null.answered = link_.zeroCalOffsets();
    if (stillAnswers(SensorMemory::kTempWhole))
        null.reference = link_.zeroTempCompensation();
    if (!stillAnswers(SensorMemory::kTempWhole))
        return null; // the lamps show the link down
    if (null.reference.outcome != WriteOutcome::written) {
        // The offsets were zeroed at a temperature the unit does not hold as
        // its reference: it needs another null before it is used.
        lamps_.setSensorLink(Globals::linkstatus::error, LocalizationStrings::CalErr());
    } else if (null.answered) {
        // The lamp said "Calibrating..." while it ran; a null that worked
        // leaves the unit as ready as it was, and the device commands enabled with it.
        lamps_.setSensorLink(before, text);
    }
    return null;
}
