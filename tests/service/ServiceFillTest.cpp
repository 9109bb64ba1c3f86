// What the service windows show of the sensor and master units, in both
// units and with either decimal separator, from the numbers of a known unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "link/cMaster.h"
#include "link/cSensor.h"
#include "record/cData.h"
#include "service/ServiceFill.h"
#include "support/RecordFixture.h"

using Service::Fill;

namespace {

constexpr int64_t kImperial = 0, kMetric = 1, kOther = 2;
// The connection a known unit was read at.
constexpr uint64_t kNow = 3;

std::string at(const Fill& f, std::string_view field)
{
    const std::string* t = Service::find(f, field);
    return t ? *t : std::string("<absent>");
}

// A unit as a connection leaves it: serial 7, offsets 2048 / -12 / 0,
// slopes 0.06, reference 25 degrees, now 25 degrees.
cSensor knownUnit()
{
    cSensor s;
    s.id = 7;
    s.sversion = 2;
    s.rev = 3;
    s.calibration = 11;
    s.LRMOffset = 2048;
    s.APMOffset = -12;
    s.AXOffset = 0;
    s.tempOffset = 25;
    s.LRMCal1 = 0.06;
    s.APMCal1 = 0.1;
    s.AXCal1 = 0.0061;
    s.skew = -0.01;
    s.lrcorrection = 1.25;
    s.tCoeff = 36;
    s.temp = 25;
    s.LRMNow = 2051;
    s.APMNow = 1900;
    s.AXNow = 3000;
    for (std::size_t i = 0; i < kSensorValues; ++i)
        s.markRead(static_cast<SensorValue>(i), kNow);
    return s;
}

Service::Reading reading(double lr, double ap, double ax)
{
    Service::Reading r;
    r.lrRaw = 2051;
    r.apRaw = 1900;
    r.axRaw = 3000;
    r.lr = lr;
    r.ap = ap;
    r.ax = ax;
    return r;
}

} // namespace

TEST(ServiceFill, IdentityOffsetsAndCoefficientsUnderTheirMasks)
{
    const cSensor s = knownUnit();
    const Fill id = Service::showID(s, kNow);
    EXPECT_EQ(at(id, "serialnum"), "00007");
    EXPECT_EQ(at(id, "modelnum"), "2");
    EXPECT_EQ(at(id, "revnum"), "3");
    EXPECT_EQ(at(id, "calnum"), "11");

    const Fill offsets = Service::showoffsets(s, kNow, kMetric, ".");
    EXPECT_EQ(at(offsets, "lrfld"), "+2048");
    EXPECT_EQ(at(offsets, "apfld"), "-0012");
    EXPECT_EQ(at(offsets, "axfld"), "+0000");
    EXPECT_EQ(at(offsets, "tempfld"), "+25.000");
    EXPECT_EQ(at(Service::showoffsets(s, kNow, kImperial, "."), "tempfld"), "+77.000");
    // Other units: the offsets, and the reference temperature left as it is.
    EXPECT_EQ(at(Service::showoffsets(s, kNow, kOther, "."), "tempfld"), "<absent>");
    EXPECT_EQ(at(Service::showoffsets(s, kNow, kOther, "."), "lrfld"), "+2048");

    // The calibration is shown as the unit keeps it, whatever the units.
    const Fill c = Service::showcoefficients(s, kNow, ".");
    EXPECT_EQ(at(c, "lrfldA"), "+.0600");
    EXPECT_EQ(at(c, "apfldA"), "+.1000");
    EXPECT_EQ(at(c, "axfldA"), "+.0061");
    EXPECT_EQ(at(c, "skewfld"), "-.0100");
    EXPECT_EQ(at(c, "lrfldB"), "+1.2500");
    EXPECT_EQ(at(c, "apfldB"), "+.0000");
    EXPECT_EQ(at(c, "tcfield"), "36");
    // A desktop with a decimal comma reads a comma.
    EXPECT_EQ(at(Service::showcoefficients(s, kNow, ","), "lrfldA"), "+,0600");
}

TEST(ServiceFill, TheReadingInEachUnits)
{
    cSensor s = knownUnit();
    struct Case {
        int64_t units;
        const char* lr;
        const char* ax;
        const char* tempval;
        const char* lrunits;
        const char* axunits;
        const char* tempunits;
    };
    const Case cases[] = {
        {kMetric, "+10.0", "+50.0", "25.000", "Nm", "KgF", "\u00B0C"},
        {kImperial, "+7.4", "+110.0", "77.000", "ft-lb", "lb", "\u00B0F"},
    };
    for (const Case& c : cases) {
        const Fill f = Service::showValues(s, kNow, reading(10, -3, 50), c.units, ".");
        EXPECT_EQ(at(f, "LRRaw"), "2051");
        EXPECT_EQ(at(f, "APRaw"), "1900");
        EXPECT_EQ(at(f, "AXRaw"), "3000");
        // The raw temperature is in degrees C whatever the units.
        EXPECT_EQ(at(f, "TempRaw"), "25.000");
        EXPECT_EQ(at(f, "lrVal"), c.lr) << c.units;
        EXPECT_EQ(at(f, "axVal"), c.ax) << c.units;
        EXPECT_EQ(at(f, "tempval"), c.tempval) << c.units;
        EXPECT_EQ(at(f, "lrunits"), c.lrunits);
        EXPECT_EQ(at(f, "apunits"), c.lrunits);
        EXPECT_EQ(at(f, "axunits"), c.axunits);
        EXPECT_EQ(at(f, "tempunits"), c.tempunits);
    }
    // Other units: the four raw fields only.
    const Fill other = Service::showValues(s, kNow, reading(10, -3, 50), kOther, ".");
    EXPECT_EQ(other.size(), 4u);
    EXPECT_EQ(at(other, "lrunits"), "<absent>");
}

TEST(ServiceFill, AReadingThatFailedIsShownBlankNotAsTheOneBefore)
{
    const cSensor s = knownUnit();
    Service::Reading r = reading(10, -3, 50);
    r.counts = false;
    Fill f = Service::showValues(s, kNow, r, kMetric, ".");
    for (const char* field : {"LRRaw", "APRaw", "AXRaw", "lrVal", "apVal", "axVal"})
        EXPECT_EQ(at(f, field), "") << field;
    EXPECT_EQ(at(f, "TempRaw"), "25.000");
    EXPECT_EQ(at(f, "lrunits"), "Nm");

    r = reading(10, -3, 50);
    r.temperature = false;
    f = Service::showValues(s, kNow, r, kImperial, ".");
    EXPECT_EQ(at(f, "TempRaw"), "");
    EXPECT_EQ(at(f, "tempval"), "");
    EXPECT_EQ(at(f, "lrVal"), "+7.4");
}

// A reading is converted by the unit's slopes: a converted value shows only
// when the slopes it stands on were read at the connection shown, never a
// figure converted by the unit connected before or by a slope never read.
// The raw counts and the temperature are read with the reading, and show.
TEST(ServiceFill, AReadingIsConvertedOnlyBySlopesReadAtTheConnection)
{
    struct Case {
        const char* name;
        std::vector<SensorValue> unread;
        uint64_t shown;
        bool moments, load;
    };
    const Case cases[] = {
        {"every slope read", {}, kNow, true, true},
        {"the LR slope's read failed", {SensorValue::lrSlope}, kNow, false, true},
        {"the AP slope's read failed", {SensorValue::apSlope}, kNow, false, true},
        {"the skew's read failed", {SensorValue::skew}, kNow, false, true},
        {"the AX slope's read failed", {SensorValue::axSlope}, kNow, true, false},
        {"the offsets' read failed", {SensorValue::lrOffset, SensorValue::tCoeff}, kNow, true, true},
        {"read at an earlier connection", {}, kNow + 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cSensor s = knownUnit();
        for (const SensorValue v : c.unread)
            s.markRead(v, 0);
        const Fill values = Service::showValues(s, c.shown, reading(10, -3, 50), kMetric, ".");
        const Fill support = Service::supportSensor(s, c.shown, reading(10, -3, 50), kMetric, ".");
        for (const Fill* f : {&values, &support}) {
            EXPECT_EQ(at(*f, "lrVal"), c.moments ? "+10.0" : "");
            EXPECT_EQ(at(*f, "apVal"), c.moments ? "-3.0" : "");
            EXPECT_EQ(at(*f, "axVal"), c.load ? "+50.0" : "");
            EXPECT_EQ(at(*f, "LRRaw"), "2051");
            EXPECT_EQ(at(*f, "AXRaw"), "3000");
            EXPECT_EQ(at(*f, "tempval"), "25.000");
            EXPECT_EQ(at(*f, "lrunits"), "Nm");
        }
    }
}

TEST(ServiceFill, TheServiceWindowShowsThePolledSampleBesideItsRawCounts)
{
    RecordFixture f;
    cData& live = f.record();
    // The stream's last frame left other samples at 1 and 5; the poll decoded element 0.
    live.LRval[0] = 4;
    live.LRval[5] = 99;
    live.AXval[0] = 20;
    const cSensor s = knownUnit();
    const Service::Reading r = Service::polledReading(s, live, true, true);
    EXPECT_EQ(r.lrRaw, 2051);
    EXPECT_EQ(r.lr, 4);
    EXPECT_EQ(r.ax, 20);
}

TEST(ServiceFill, APollForTheServiceWindowLeavesTheLiveFrameAlone)
{
    RecordFixture f;
    cData& live = f.record();
    f.sensor = knownUnit();
    f.sensor.skew = 0;
    f.sensor.lrcorrection = 0;
    for (std::size_t i = 0; i < live.LRval.size(); ++i) {
        live.LRraw[i] = 2000 + static_cast<double>(i);
        live.LRval[i] = static_cast<double>(i);
        live.AXval[i] = 70;
    }
    const auto frame = [&] { return std::array{live.LRraw, live.LRval, live.AXval}; };
    const auto before = frame();
    f.zeroSource.reading = "2148 2048 2048";
    for (const bool succeed : {true, false}) {
        f.zeroSource.succeed = succeed;
        const Service::Reading r = Service::pollReading(f.zeroSource, f.sensor, live, true);
        EXPECT_EQ(r.counts, succeed);
        if (succeed) {
            EXPECT_DOUBLE_EQ(r.lr, 100 * 0.06);
        }
        EXPECT_TRUE(frame() == before);
    }
}

TEST(ServiceFill, TheSupportColumnsFromOneSnapshot)
{
    RecordFixture f;
    cData& live = f.record();
    for (std::size_t i = 0; i < live.LRraw.size(); ++i) {
        live.LRraw[i] = 11.0 * static_cast<double>(i + 1);
        live.LRval[i] = 100 + static_cast<double>(i);
    }
    live.LRval[0] = 10;
    live.AXval[0] = 50;
    cSensor s = knownUnit();
    s.id = 123;
    s.APMOffset = -9999; // an offset whose read failed
    s.markRead(SensorValue::apOffset, 0);
    s.temp = 30;

    const Fill imperial = Service::supportSensor(s, kNow, Service::lastReading(live), kImperial, ".");
    EXPECT_EQ(at(imperial, "serialnum"), "00123");
    EXPECT_EQ(at(imperial, "lrfld"), "+2048");
    EXPECT_EQ(at(imperial, "apfld"), "");
    EXPECT_EQ(at(imperial, "axfld"), "+0000");
    EXPECT_EQ(at(imperial, "lrfldA"), "+.0600");
    EXPECT_EQ(at(imperial, "tempfld"), "+77.000");
    EXPECT_EQ(at(imperial, "TempRaw"), "30.000");
    EXPECT_EQ(at(imperial, "tempval"), "86.000");
    // Raw and real are the same sample.
    EXPECT_EQ(at(imperial, "LRRaw"), "11");
    EXPECT_EQ(at(imperial, "lrVal"), "+7.4");
    EXPECT_EQ(at(imperial, "axVal"), "+110.0");

    const Fill metric = Service::supportSensor(s, kNow, Service::lastReading(live), kMetric, ".");
    EXPECT_EQ(at(metric, "lrVal"), "+10.0");
    EXPECT_EQ(at(metric, "axVal"), "+50.0");
    EXPECT_EQ(at(metric, "axunits"), "KgF");
    EXPECT_EQ(at(metric, "lrfldA"), at(imperial, "lrfldA"));

    const Fill other = Service::supportSensor(s, kNow, Service::lastReading(live), kOther, ".");
    for (const char* field : {"tempfld", "tempval", "lrVal", "apVal", "axVal", "lrunits", "tempunits"})
        EXPECT_EQ(at(other, field), "<absent>") << field;
    EXPECT_EQ(at(other, "TempRaw"), "30.000");
}

TEST(ServiceFill, ANeverConnectedSystemShowsNoValueOfAUnit)
{
    RecordFixture f;
    const cData& live = f.record();
    const cSensor s;
    const cMaster m;
    const Fill master = Service::supportMaster(m);
    EXPECT_EQ(at(master, "MasterIDFld"), "");
    EXPECT_EQ(at(master, "mstrVersionFld"), "0");
    EXPECT_EQ(at(master, "masterbattfld"), "0");
    EXPECT_EQ(at(master, "Firmwarefld"), "");
    // Nothing was read from any unit (the link's connection is 0): no 0 is
    // shown as a unit's value.
    const Fill dv = Service::supportSensor(s, 0, Service::lastReading(live), kImperial, ".");
    EXPECT_EQ(at(dv, "serialnum"), "");
    EXPECT_EQ(at(dv, "tcfield"), "");
    EXPECT_EQ(at(dv, "lrfld"), "");
    EXPECT_EQ(at(dv, "tempfld"), "");
    EXPECT_EQ(at(dv, "lrfldB"), "+.0000");
    EXPECT_EQ(at(dv, "tempval"), "32.000");
    EXPECT_EQ(at(dv, "LRRaw"), "");
    // No slope was read: nothing is converted.
    EXPECT_EQ(at(dv, "lrVal"), "");
    EXPECT_EQ(at(dv, "axVal"), "");
}

// A value shows only when the connection the window shows read it from the
// unit: a read that failed, or a value read at an earlier connection (maybe
// of the unit connected before), leaves its field empty; the zero
// corrections, the system's own, always show.
TEST(ServiceFill, OnlyTheValuesReadAtTheConnectionShow)
{
    struct Case {
        const char* name;
        std::vector<SensorValue> unread; // at kNow
        uint64_t shown;                  // the connection the window shows
        std::vector<std::string> empty;  // the fields left empty
    };
    const std::vector<std::string> all{"serialnum", "modelnum", "revnum", "calnum",  "lrfld",   "apfld",  "axfld",
                                       "tempfld",   "lrfldA",   "apfldA", "axfldA",  "skewfld", "tcfield"};
    const Case cases[] = {
        {"everything read", {}, kNow, {}},
        {"the coefficient's read failed", {SensorValue::tCoeff}, kNow, {"tcfield"}},
        {"stopped at the first calibration text",
         {SensorValue::lrSlope, SensorValue::apSlope, SensorValue::axSlope, SensorValue::skew, SensorValue::lrOffset,
          SensorValue::apOffset, SensorValue::axOffset, SensorValue::reference, SensorValue::tCoeff},
         kNow,
         {"lrfldA", "apfldA", "axfldA", "skewfld", "lrfld", "apfld", "axfld", "tempfld", "tcfield"}},
        {"the serial number's read failed", {SensorValue::serial}, kNow, {"serialnum"}},
        {"read at an earlier connection", {}, kNow + 1, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cSensor s = knownUnit();
        for (const SensorValue v : c.unread)
            s.markRead(v, 0);
        Fill f = Service::showID(s, c.shown);
        for (const Fill& part : {Service::showoffsets(s, c.shown, kMetric, "."),
                                 Service::showcoefficients(s, c.shown, ".")})
            f.insert(f.end(), part.begin(), part.end());
        const Fill support = Service::supportSensor(s, c.shown, Service::Reading{}, kMetric, ".");
        for (const std::string& field : all) {
            const bool empty = std::find(c.empty.begin(), c.empty.end(), field) != c.empty.end();
            EXPECT_EQ(at(f, field).empty(), empty) << field << ": " << at(f, field);
            EXPECT_EQ(at(support, field), at(f, field)) << field;
        }
        EXPECT_EQ(at(f, "lrfldB"), "+1.2500");
        EXPECT_EQ(at(support, "lrfldB"), "+1.2500");
    }
}
