#pragma once
// What the two service windows write into their fields, as a function of
// what the system holds: the sensor unit's identity, offsets and
// calibration, the master unit's identity, one reading, and the units
// preference. The windows copy the texts into the fields of those names in
// the order given; a field left out keeps its text.
//
// A value of the unit is shown only when the connection the window shows
// (cCom::connection) read it from the unit (cSensor::isRead): a value read at
// an earlier connection, or whose read failed, leaves its field empty, never
// showing another unit's value or a 0 that was never read. The zero
// corrections are the system's own and always shown.
//
// Numbers go through the system's masks with the desktop's decimal
// separator. The calibration (slopes, corrections, skew, offsets) is shown as
// the unit keeps it whatever the units; the reference temperature, the
// temperature and the converted reading follow the units preference: 1
// metric (Nm, kgf, degrees C), 0 imperial (ft-lb, lb, degrees F), and any
// other value writes none of the fields that depend on it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/cSensor.h"

class cData;
class cMaster;
class ZeroSource;

namespace Service {

struct FieldText {
    std::string_view field;
    std::string text;
    bool operator==(const FieldText&) const = default;
};
using Fill = std::vector<FieldText>;

// One reading as the windows show it: raw counts and the same sample
// converted (Nm, Nm, kgf), and whether each part was read at all. A part
// that was not read is shown blank, never as the reading before it.
struct Reading {
    double lrRaw = 0, apRaw = 0, axRaw = 0;
    double lr = 0, ap = 0, ax = 0;
    bool counts = true;      // the raw counts and their converted values
    bool temperature = true; // the sensor's temperature (cSensor::temp)
};

// A polled reading: its raw counts as the sensor object holds them, and the
// same sample converted, element 0 of the record the poll was decoded into.
Reading polledReading(const cSensor& sensor, const cData& polled, bool countsRead, bool temperatureRead);
// The sensor service window's reading: one poll through `source`, decoded
// into a scratch copy of the live record, so that it converts with the
// record's pyramid orientation and angle correction while the live record
// keeps the samples of its last frame (what the live view shows and the
// zero guard weighs). A poll that fails, which the source has already
// reported, gives a reading without counts.
Reading pollReading(ZeroSource& source, const cSensor& sensor, const cData& live, bool temperatureRead);
// The last sample the live record decoded, raw and converted alike (element 0).
Reading lastReading(const cData& live);

// The field that shows each value of the unit.
std::string_view fieldOf(SensorValue value);

// The four identity fields: the serial number under "00000", the model,
// revision and calibration number in plain digits; each read at `connection`.
Fill showID(const cSensor& sensor, uint64_t connection);
// The three zero offsets under "+0000" and the reference temperature under "+#.000".
Fill showoffsets(const cSensor& sensor, uint64_t connection, int64_t units, std::string_view decimalPoint);
// Slopes, corrections and skew under "+#.0000", the temperature coefficient in digits.
Fill showcoefficients(const cSensor& sensor, uint64_t connection, std::string_view decimalPoint);
// The reading: raw counts under "####", the temperature in degrees C under
// "#.000", then by the units the temperature, the converted values under
// "+#.0" and the four units labels. A converted value is blank unless the
// slopes it was converted by were read at `connection`.
Fill showValues(const cSensor& sensor, uint64_t connection, const Reading& reading, int64_t units,
                std::string_view decimalPoint);

// The support window's master-unit column: identity and firmware as they
// are, version and raw battery reading in digits.
Fill supportMaster(const cMaster& master);
// Its sensor-unit column, in the order it is filled.
Fill supportSensor(const cSensor& sensor, uint64_t connection, const Reading& reading, int64_t units,
                   std::string_view decimalPoint);

// The text of `field` in a fill; nothing when the fill leaves it out.
const std::string* find(const Fill& fill, std::string_view field);

} // namespace Service
