#pragma once
// Writing the sensor unit's identity and calibration into its memory: the
// only place the application changes what the unit reports about itself.
// A wrong or half-written cell would spoil every moment the unit reports
// afterwards, so every write is read back and compared with what was sent,
// and the system's copy of the unit (cSensor) takes a new value only once
// the unit has been seen to hold it.
//
// The caller validates what it writes (service/ServicePlan.h): the values
// here are already in range, and a text cell's bytes are exactly its width.
// Every wait is bounded by the serial link's own time-outs; once the port is
// lost nothing further is sent and what was not sent says so.
//
//   SensorWriter writer(link.Bluetooth, link.sensor, link.lamps, clock, master, sensor);
//   const auto steps = writer.writeID({300, 2, 10, 5});   // five cells, in order

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "link/cSensor.h"

class Clock;
class LinkLamps;
class SensorLink;
class cCom;
class cMaster;

class SensorWriter {
public:
    SensorWriter(cCom& com, SensorLink& link, LinkLamps& lamps, Clock& clock, const cMaster& master,
                 cSensor& sensor);

    // Whether anything can be sent: the port is open.
    bool linkUp() const;

    // One cell and what became of it.
    struct Step {
        int64_t address = 0;
        SensorMemory::WriteOutcome outcome = SensorMemory::WriteOutcome::notSent;
        bool operator==(const Step&) const = default;
    };

    // The identity, cell by cell: the serial number's high byte (0x12) and
    // low byte (0x13), the model (0x0F), the revision (0x10) and the
    // calibration number (0x11). Each is written ("W12 01") and read back
    // ("E12"); the first that fails ends the sequence, and the cells after it
    // are not sent. The sensor object takes each byte the unit confirmed.
    std::vector<Step> writeID(const SensorMemory::Identity& identity);

    // The bytes of a text cell: with a model-2 master unit as one bulk write
    // ("L14 06 A5", then the bytes), else one "W" command a byte; then the
    // cell is read back whole and compared.
    SensorMemory::WriteOutcome writeText(int64_t address, std::string_view bytes);

    // The temperature coefficient: written ("W0A 2D"), read back ("EA") and
    // compared with the value written; once the unit holds it, the sensor
    // object takes it and the present temperature becomes the unit's
    // reference temperature (zeroTempCompensation).
    SensorMemory::WriteOutcome writeTC(int64_t value);

    // The calibration texts, in the order given, each one whatever became of
    // the one before (unless the port was lost), then the temperature
    // coefficient when one is given, tried once more 50 ms later when the
    // first try failed. A text the unit confirmed becomes the sensor object's
    // slope or skew (by the cell's place in the model's layout).
    struct CoefficientSteps {
        std::vector<SensorMemory::WriteOutcome> cells;
        SensorMemory::WriteOutcome tc = SensorMemory::WriteOutcome::notSent;
        bool operator==(const CoefficientSteps&) const = default;
    };
    CoefficientSteps writeCoefficients(const std::vector<SensorMemory::TextCell>& cells,
                                       std::optional<int64_t> tc);

    // Nulls the unit's offsets: clears the corrections and reads the offsets
    // again (SensorLink::zeroCalOffsets), then takes the present temperature
    // as the reference. When the null's reads were answered, the sensor lamp
    // goes back to the state it showed before ("Calibrating..." meanwhile).
    // True when the null's reads were answered.
    bool nullOffsets();

private:
    // One byte cell by its identity command ("W0F 02", two digits of
    // address as the unit's service commands write them), read back with "E".
    SensorMemory::WriteOutcome writeByte(int64_t address, int64_t value);
    // The slope or skew that a text cell at `address` holds for the
    // sensor's model; null for any other cell.
    double* calibrationAt(int64_t address);

    cCom& com_;
    SensorLink& link_;
    LinkLamps& lamps_;
    Clock& clock_;
    const cMaster& master_;
    cSensor& sensor_;
};
