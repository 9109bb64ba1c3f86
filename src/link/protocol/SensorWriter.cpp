/*
 * Writes the sensor unit's identity, calibration text cells and temperature coefficient, checking
 * each by reading it back. The shared cSensor changes only after the unit confirms a value. Each
 * write reports notSent when the port is closed, failed when the unit refuses, goes unanswered or
 * holds something else, and written otherwise. writeCoefficients calls writeText for each cell and
 * then writeTC, which passes on to SensorLink::zeroTempCompensation. nullOffsets wraps
 * SensorLink's null and restores the sensor lamp.
 */
#include "link/protocol/SensorWriter.h"

#include "link/LinkProtocol.h"
#include "link/cMaster.h"
#include "link/protocol/LinkLamps.h"
#include "link/protocol/SensorLink.h"
#include "link/protocol/cCom.h"
#include "shell/Clock.h"

using SensorMemory::WriteOutcome;

namespace {
// The master unit that takes a text in one bulk write; older units take it a byte at a time.
constexpr int64_t kBulkModel = 2;
// The pauses of a bulk write of a few bytes, and before the coefficient's second try.
constexpr double kBulkPauseMs = 250;
constexpr double kRetryPauseMs = 50;
constexpr double kTCReadPauseMs = 50;
// The identity and temperature cells are written with two digits of address ("W0F 02").
constexpr int kLowCellDigits = 2;
} // namespace

SensorWriter::SensorWriter(cCom& com, SensorLink& link, LinkLamps& lamps, Clock& clock, const cMaster& master,
                           cSensor& sensor)
    : com_(com), link_(link), lamps_(lamps), clock_(clock), master_(master), sensor_(sensor)
{
}

bool SensorWriter::linkUp() const { return com_.connected; }

WriteOutcome SensorWriter::writeByte(int64_t address, int64_t value)
{
    if (!linkUp())
        return WriteOutcome::notSent;
    if (!com_.cmd(LinkProtocol::byteWriteCommand(address, value, kLowCellDigits)) ||
        LinkProtocol::refused(com_.lastStr))
        return WriteOutcome::failed;
    if (!com_.cmd(LinkProtocol::byteReadCommand(address)))
        return WriteOutcome::failed;
    const auto held = LinkProtocol::hexByte(com_.reply());
    // The read-back must parse as one hex byte equal to value; writeID passes values already
    // reduced to one byte.
    return held && *held == value ? WriteOutcome::written : WriteOutcome::failed;
}

std::vector<SensorWriter::Step> SensorWriter::writeID(const SensorMemory::Identity& identity)
{
    constexpr auto notSent = WriteOutcome::notSent;
    const Step order[] = {{SensorMemory::kSerial, notSent},
                          {SensorMemory::kSerial + 1, notSent},
                          {SensorMemory::kModel, notSent},
                          {SensorMemory::kRevision, notSent},
                          {SensorMemory::kCalibration, notSent}};
    // Serial 300 gives a high byte of 1 (300 / 256) and a low byte of 44 (300 % 256).
    const int64_t values[] = {identity.id / 256 % 256, identity.id % 256, identity.model % 256,
                              identity.revision % 256, identity.calibration % 256};
    std::vector<Step> steps(std::begin(order), std::end(order));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].outcome = writeByte(steps[i].address, values[i]);
        // Steps after a failure keep the notSent they were given in order.
        if (steps[i].outcome != WriteOutcome::written)
            break;
        // The system's copy follows the unit, byte by byte.
        switch (i) {
        // Only the confirmed byte changes. From id 5, a written high byte of 1 gives 261; a low
        // byte of 44 then gives 261 / 256 * 256 + 44 = 300.
        case 0: sensor_.id = values[0] * 256 + sensor_.id % 256; break;
        case 1: sensor_.id = sensor_.id / 256 * 256 + values[1]; break;
        case 2: sensor_.sversion = values[2]; break;
        case 3: sensor_.rev = values[3]; break;
        default: sensor_.calibration = values[4]; break;
        }
    }
    return steps;
}

WriteOutcome SensorWriter::writeText(int64_t address, std::string_view bytes)
{
    if (!linkUp())
        return WriteOutcome::notSent;
    // Nothing is sent for an empty text or a negative address.
    if (bytes.empty() || address < 0)
        return WriteOutcome::failed;
    const auto n = static_cast<int64_t>(bytes.size());
    if (master_.mversion == kBulkModel) {
        const auto command = LinkProtocol::bulkWriteCommand(address, n);
        // A bulk command that bulkWriteCommand cannot form fails before anything is sent.
        if (!command || !com_.writeDataCmd(*command))
            return WriteOutcome::failed;
        clock_.wait(kBulkPauseMs);
        if (!com_.writeDataQuiet(bytes))
            return WriteOutcome::failed;
        clock_.wait(kBulkPauseMs);
        // Whatever the unit sent during the bulk write is dropped, so it is not taken for the
        // reply to the read-back.
        com_.dropInput();
    } else {
        for (int64_t i = 0; i < n; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
            // The first refused byte ends the write, and the bytes before it stay in the unit.
            if (!com_.cmd(LinkProtocol::byteWriteCommand(address + i, byte)) || LinkProtocol::refused(com_.lastStr))
                return WriteOutcome::failed;
        }
    }
    // Both paths are judged by reading all n bytes back and comparing them with what was sent.
    if (!com_.getData(address, n) || com_.datareply != bytes)
        return WriteOutcome::failed;
    return WriteOutcome::written;
}

WriteOutcome SensorWriter::writeTC(int64_t value)
{
    if (!linkUp())
        return WriteOutcome::notSent;
    if (!com_.cmd(LinkProtocol::byteWriteCommand(SensorMemory::kTCoeff, value, kLowCellDigits)) ||
        LinkProtocol::refused(com_.lastStr))
        return WriteOutcome::failed;
    clock_.wait(kTCReadPauseMs);
    if (!com_.cmd(LinkProtocol::byteReadCommand(SensorMemory::kTCoeff)))
        return WriteOutcome::failed;
    const auto held = LinkProtocol::hexByte(com_.reply());
    // The cell holds one byte, so the comparison is with value % 256: a value of 301 is confirmed
    // as 45.
    if (!held || *held != value % 256)
        return WriteOutcome::failed;
    sensor_.tCoeff = *held;
    // Only a confirmed coefficient makes the present temperature the reference.
    link_.zeroTempCompensation();
    return WriteOutcome::written;
}

double* SensorWriter::calibrationAt(int64_t address)
{
    // The four calibration addresses depend on the sensor's model; identity cells and any other
    // cells map to null.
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
        const WriteOutcome outcome = writeText(cell.address, cell.bytes);
        steps.cells.push_back(outcome);
        // Only a confirmed text changes the sensor object, parsed as a decimal number.
        if (outcome == WriteOutcome::written)
            if (double* value = calibrationAt(cell.address))
                *value = LinkProtocol::decimalValue(cell.bytes);
    }
    if (tc) {
        steps.tc = writeTC(*tc);
        // A notSent result is not retried, and neither is a failure after the port was lost.
        if (steps.tc == WriteOutcome::failed && linkUp()) {
            clock_.wait(kRetryPauseMs);
            steps.tc = writeTC(*tc);
        }
    }
    return steps;
}

bool SensorWriter::nullOffsets()
{
    // The lamp's state and text are taken before the null sets it to Calibrating, so they can be
    // put back afterwards.
    const Globals::linkstatus before = lamps_.getSensorLink();
    const std::string text = lamps_.sensorText();
    const bool answered = link_.zeroCalOffsets();
    link_.zeroTempCompensation();
    // The lamp said "Calibrating..." while it ran; a null that worked leaves
    // the unit as ready as it was, and the device commands enabled with it.
    if (answered && linkUp())
        lamps_.setSensorLink(before, text);
    return answered;
}
