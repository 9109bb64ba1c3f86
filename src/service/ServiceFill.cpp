/*
 * Builds the name-and-text pairs that the two service windows copy into their fields, from a
 * cSensor, a cMaster and a Reading. A Reading comes either from a fresh poll decoded into a heap
 * copy of the live record (pollReading, then polledReading) or from the live record's last sample
 * (lastReading). showID, showcoefficients and showoffsets each pass a unit value through ifRead,
 * which keeps its text only when cSensor::isRead confirms it for the given connection. rawFields
 * and convertedFields append the reading, and supportSensor joins all of these in window order.
 * find looks up one field in any resulting Fill.
 */
#include "service/ServiceFill.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "link/cMaster.h"
#include "link/cSensor.h"
#include "record/ZeroSource.h"
#include "record/cData.h"
#include "shell/MaskFormat.h"
#include "shell/Numbers.h"

namespace Service {

namespace {

// Units preference codes. Any other value makes knownUnits false, so every field that depends on
// the units is left out.
constexpr int64_t kImperial = 0;
constexpr int64_t kMetric = 1;
// Applied to values held in Nm and kgf: 10 Nm shows as 10 × 0.7376 = 7.376 ft-lb, and 10 kgf shows
// as 10 × 2.2 = 22 lb.
constexpr double kFtLbPerNm = 0.7376;
constexpr double kLbPerKg = 2.2;

// Multiply by 9, then divide by 5, then add 32, in that order.
double fahrenheit(double celsius) { return 9.0 * celsius / 5.0 + 32.0; }

// The single gate for every units-dependent field in this file: only 0 and 1 pass.
bool knownUnits(int64_t units) { return units == kImperial || units == kMetric; }

} // namespace

// The raw counts come from the sensor object's current members, but the converted values come from
// element 0 of `polled`. The caller must therefore pass the record that the same poll filled. Both
// flags pass through unchanged.
Reading polledReading(const cSensor& sensor, const cData& polled, bool countsRead, bool temperatureRead)
{
    Reading r;
    r.lrRaw = sensor.LRMNow;
    r.apRaw = sensor.APMNow;
    r.axRaw = sensor.AXNow;
    r.lr = polled.LRval[0];
    r.ap = polled.APval[0];
    r.ax = polled.AXval[0];
    r.counts = countsRead;
    r.temperature = temperatureRead;
    return r;
}

Reading pollReading(ZeroSource& source, const cSensor& sensor, const cData& live, bool temperatureRead)
{
    // A record is too large for the stack.
    const auto scratch = std::make_unique<cData>(live);
    // When readADC returns false, `counts` is false, so rawFields and convertedFields blank every
    // count and converted value. The temperature flag stays independent of this result.
    const bool read = source.readADC(*scratch);
    return polledReading(sensor, *scratch, read, temperatureRead);
}

// `counts` and `temperature` keep their default of true, so every field of a last sample is shown.
Reading lastReading(const cData& live)
{
    Reading r;
    r.lrRaw = live.LRraw[0];
    r.apRaw = live.APraw[0];
    r.axRaw = live.AXraw[0];
    r.lr = live.LRval[0];
    r.ap = live.APval[0];
    r.ax = live.AXval[0];
    return r;
}

// The inverse of the field names used by the show functions below. A value outside the listed
// enumerators falls through to the empty view returned at the end.
std::string_view fieldOf(SensorValue value)
{
    switch (value) {
    case SensorValue::model: return "modelnum";
    case SensorValue::revision: return "revnum";
    case SensorValue::calibration: return "calnum";
    case SensorValue::serial: return "serialnum";
    case SensorValue::lrSlope: return "lrfldA";
    case SensorValue::apSlope: return "apfldA";
    case SensorValue::axSlope: return "axfldA";
    case SensorValue::skew: return "skewfld";
    case SensorValue::lrOffset: return "lrfld";
    case SensorValue::apOffset: return "apfld";
    case SensorValue::axOffset: return "axfld";
    case SensorValue::reference: return "tempfld";
    case SensorValue::tCoeff: return "tcfield";
    }
    return {};
}

namespace {

// A value's text when it was read at `connection`; empty otherwise.
std::string ifRead(const cSensor& sensor, uint64_t connection, SensorValue value, const std::string& text)
{
    // The caller formats the text before this check. Only the isRead answer for this connection
    // decides whether that text or an empty string is returned.
    return sensor.isRead(value, connection) ? text : std::string();
}

} // namespace

// Each entry is formatted and then gated by the same lambda. The order of the entries is the order
// in which the window copies them.
Fill showID(const cSensor& sensor, uint64_t connection)
{
    const auto shown = [&](SensorValue v, const std::string& text) { return ifRead(sensor, connection, v, text); };
    return {{"serialnum", shown(SensorValue::serial, Globals::formatMask(static_cast<double>(sensor.id), "00000"))},
            {"modelnum", shown(SensorValue::model, Globals::Str(sensor.sversion))},
            {"revnum", shown(SensorValue::revision, Globals::Str(sensor.rev))},
            {"calnum", shown(SensorValue::calibration, Globals::Str(sensor.calibration))}};
}

// The offsets are integer counts cast to double for the signed mask. The reference temperature is
// added only for a known units code, and is converted for imperial: a held 20 °C becomes 9 × 20 /
// 5 + 32 = 68 °F.
Fill showoffsets(const cSensor& sensor, uint64_t connection, int64_t units, std::string_view dp)
{
    const auto offset = [&](SensorValue v, int64_t count) {
        return ifRead(sensor, connection, v, Globals::formatMask(static_cast<double>(count), "+0000", dp));
    };
    Fill f{{"lrfld", offset(SensorValue::lrOffset, sensor.LRMOffset)},
           {"apfld", offset(SensorValue::apOffset, sensor.APMOffset)},
           {"axfld", offset(SensorValue::axOffset, sensor.AXOffset)}};
    if (knownUnits(units)) {
        const double t = units == kMetric ? sensor.tempOffset : fahrenheit(sensor.tempOffset);
        f.push_back(
            {"tempfld", ifRead(sensor, connection, SensorValue::reference, Globals::formatMask(t, "+#.000", dp))});
    }
    return f;
}

// The three B corrections skip ifRead and are always formatted. The temperature coefficient goes
// through Str rather than the four-decimal mask.
Fill showcoefficients(const cSensor& sensor, uint64_t connection, std::string_view dp)
{
    const auto coefficient = [dp](double v) { return Globals::formatMask(v, "+#.0000", dp); };
    const auto read = [&](SensorValue v, double value) { return ifRead(sensor, connection, v, coefficient(value)); };
    return {{"lrfldA", read(SensorValue::lrSlope, sensor.LRMCal1)},
            {"lrfldB", coefficient(sensor.lrcorrection)},
            {"apfldA", read(SensorValue::apSlope, sensor.APMCal1)},
            {"apfldB", coefficient(sensor.apcorrection)},
            {"axfldA", read(SensorValue::axSlope, sensor.AXCal1)},
            {"axfldB", coefficient(sensor.axcorrection)},
            {"skewfld", read(SensorValue::skew, sensor.skew)},
            {"tcfield", ifRead(sensor, connection, SensorValue::tCoeff, Globals::Str(sensor.tCoeff))}};
}

namespace {

// The raw counts and the temperature in degrees C; blank where not read.
void rawFields(Fill& f, const cSensor& sensor, const Reading& r, std::string_view dp)
{
    // When counts is false, all three raw fields are still pushed as empty strings rather than
    // left out, so the window clears them.
    const auto count = [&](double v) { return r.counts ? Globals::formatMask(v, "####", dp) : std::string(); };
    f.push_back({"LRRaw", count(r.lrRaw)});
    f.push_back({"APRaw", count(r.apRaw)});
    f.push_back({"AXRaw", count(r.axRaw)});
    // TempRaw is always in degrees C, whatever the units. Only tempval in convertedFields follows
    // the preference.
    f.push_back({"TempRaw", r.temperature ? Globals::formatMask(sensor.temp, "#.000", dp) : std::string()});
}

// By the units: the temperature, the converted values and the units labels.
// A converted value stands on the slopes it was converted by: blank unless
// they were read at `connection` (the moments take both bending slopes and
// the skew, the load its own slope), never a figure converted by another
// unit's slopes or by none.
void convertedFields(Fill& f, const cSensor& sensor, uint64_t connection, const Reading& r, int64_t units,
                     std::string_view dp)
{
    // With unknown units, tempval, the three converted values and the four labels are not pushed
    // at all, so those fields keep their previous text.
    if (!knownUnits(units))
        return;
    const bool metric = units == kMetric;
    // Metric leaves values as held. Imperial scales them: lr 5 Nm becomes 5 × 0.7376 = 3.688
    // ft-lb, and ax 10 kgf becomes 22 lb.
    const double moment = metric ? 1.0 : kFtLbPerNm;
    const double force = metric ? 1.0 : kLbPerKg;
    const double t = metric ? sensor.temp : fahrenheit(sensor.temp);
    const auto read = [&](std::initializer_list<SensorValue> slopes) {
        return std::all_of(slopes.begin(), slopes.end(),
                           [&](SensorValue v) { return sensor.isRead(v, connection); });
    };
    // lrVal and apVal both need lrSlope, apSlope and skew to have been read at this connection. If
    // any one of the three is missing, both fields are blanked together.
    const bool moments = read({SensorValue::lrSlope, SensorValue::apSlope, SensorValue::skew});
    const bool load = read({SensorValue::axSlope});
    const auto value = [&](bool slopesRead, double v) {
        // A converted value needs both the counts and its slopes to have been read. If either is
        // false, the field is an empty string.
        return r.counts && slopesRead ? Globals::formatMask(v, "+#.0", dp) : std::string();
    };
    f.push_back({"tempval", r.temperature ? Globals::formatMask(t, "#.000", dp) : std::string()});
    f.push_back({"lrVal", value(moments, r.lr * moment)});
    f.push_back({"apVal", value(moments, r.ap * moment)});
    f.push_back({"axVal", value(load, r.ax * force)});
    f.push_back({"lrunits", metric ? "Nm" : "ft-lb"});
    f.push_back({"apunits", metric ? "Nm" : "ft-lb"});
    f.push_back({"axunits", metric ? "KgF" : "lb"});
    f.push_back({"tempunits", metric ? "\u00B0C" : "\u00B0F"});
}

} // namespace

// Raw fields come first and converted fields after, which is the order the window copies them in.
Fill showValues(const cSensor& sensor, uint64_t connection, const Reading& reading, int64_t units,
                std::string_view dp)
{
    Fill f;
    rawFields(f, sensor, reading, dp);
    convertedFields(f, sensor, connection, reading, units, dp);
    return f;
}

// No connection check applies to the master column. The id and firmware are copied as held, and
// the version and battery reading go through Str.
Fill supportMaster(const cMaster& master)
{
    return {{"MasterIDFld", master.id},
            {"mstrVersionFld", Globals::Str(master.mversion)},
            {"masterbattfld", Globals::Str(master.battReading)},
            {"Firmwarefld", master.firmware}};
}

// The order is identity, coefficients, offsets, raw reading, then converted reading. When the
// units are unknown, the offsets and the converted part are shorter.
Fill supportSensor(const cSensor& sensor, uint64_t connection, const Reading& reading, int64_t units,
                   std::string_view dp)
{
    Fill f = showID(sensor, connection);
    const Fill coefficients = showcoefficients(sensor, connection, dp);
    f.insert(f.end(), coefficients.begin(), coefficients.end());
    const Fill offsets = showoffsets(sensor, connection, units, dp);
    f.insert(f.end(), offsets.begin(), offsets.end());
    rawFields(f, sensor, reading, dp);
    convertedFields(f, sensor, connection, reading, units, dp);
    return f;
}

// A linear scan that returns the first entry with this name. The pointer points into `fill`, so it
// is valid only while that vector is alive and unchanged.
const std::string* find(const Fill& fill, std::string_view field)
{
    for (const FieldText& t : fill)
        if (t.field == field)
            return &t.text;
    return nullptr;
}

} // namespace Service
