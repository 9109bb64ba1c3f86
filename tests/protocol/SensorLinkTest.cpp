// The sensor unit's readings against the emulated units: what each read
// takes from the unit's memory, the pauses between commands, and what a
// failure leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>

#include "LinkFixture.h"
#include "NotesOnDisk.h"
#include "protocol/SensorNotes.h"
#include "support/TempDir.h"

namespace {


TEST(SensorInit, ReadsIdentityCalibrationOffsetsAndTemperature)
{
    LinkFixture f;
    ASSERT_TRUE(f.connect());
    EXPECT_EQ(f.sensor.sversion, 2);
    EXPECT_EQ(f.sensor.rev, 3);
    EXPECT_EQ(f.sensor.calibration, 7);
    EXPECT_EQ(f.sensor.id, 1234);
    EXPECT_EQ(f.sensor.LRMCal1, 0.05);
    EXPECT_EQ(f.sensor.APMCal1, 0.1);
    EXPECT_EQ(f.sensor.AXCal1, 0.1);
    // The skew read from the unit is cleared with the corrections.
    EXPECT_EQ(f.sensor.skew, 0.0);
    EXPECT_EQ(f.sensor.LRMOffset, 2051);
    EXPECT_EQ(f.sensor.APMOffset, 2043);
    EXPECT_EQ(f.sensor.AXOffset, 1987);
    EXPECT_EQ(f.sensor.tempOffset, 25.5);
    EXPECT_EQ(f.sensor.tCoeff, 0x24);
    EXPECT_EQ(f.sensor.temp, 25.5);
}

TEST(SensorInit, TheCalibrationLayoutFollowsTheModel)
{
    struct Case {
        int model;
        Strings reads;
    };
    for (const Case& c : {Case{2, {"K14 6", "K1E 6", "K28 6", "K32 6"}}, Case{1, {"K14 6", "K32 6", "K50 6", "K1C 6"}},
                          Case{7, {"K14 6", "K32 6", "K50 6", "K1C 6"}}}) {
        LinkFixture f;
        ASSERT_TRUE(f.connected());
        f.sensor.sversion = c.model;
        EXPECT_TRUE(f.link.sensor.readCalSlopes());
        EXPECT_EQ(f.sent(), c.reads) << c.model;
        EXPECT_EQ(f.clock.waits, (std::vector<double>{100, 50, 50, 50, 50, 50, 50, 50}));
    }
}

// Seven bytes of memory read as a slope.
TEST(SensorInit, CalibrationTextsReadAsTheirLeadingNumber)
{
    struct Case {
        std::string text;
        double value;
    };
    for (const Case& c : {Case{"0.01234", 0.01234}, Case{"-0.0021", -0.0021}, Case{"abcdefg", 0.0},
                          Case{std::string("1.5\0\0\0\0", 7), 1.5}, Case{"+.5    ", 0.5}, Case{"1e999  ", 0.0},
                          Case{"  2.25 ", 2.25}}) {
        LinkFixture f;
        ASSERT_TRUE(f.connected());
        f.device.poke(0x14, c.text);
        f.sensor.sversion = 2;
        EXPECT_TRUE(f.link.sensor.readCalSlopes());
        EXPECT_EQ(f.sensor.LRMCal1, c.value) << c.text;
    }
}

TEST(SensorParams, TwoBytesReadAsOneNumber)
{
    struct Case {
        int64_t address;
        std::string bytes;
        double value;
    };
    for (const Case& c : {Case{0, std::string("\x07\xD0", 2), 2000.0}, Case{2, std::string("\xFF\xFF", 2), 65535.0},
                          Case{8, std::string("\x19\x80", 2), 25.5}, Case{8, std::string("\x25\x4C", 2), 37.296875}}) {
        LinkFixture f;
        ASSERT_TRUE(f.connected());
        f.device.poke(static_cast<uint32_t>(c.address), c.bytes);
        EXPECT_EQ(f.link.sensor.readParam(c.address), c.value) << c.address;
        EXPECT_EQ(f.clock.waits, (std::vector<double>{250, 50, 50, 250, 50, 50}));
    }
}

TEST(SensorParams, AFailedByteReadsAsUnread)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.device.fault("noreply E3");
    EXPECT_EQ(f.link.sensor.readParam(2), SensorLink::kUnreadParam);
    EXPECT_EQ(f.sent(), (Strings{"E2", "E3"}));
}

TEST(SensorParams, AZeroOffsetIsReadTwice)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.device.poke(0, std::string("\0\0", 2));
    EXPECT_TRUE(f.link.sensor.readCalOffsets());
    const Strings sent = f.sent();
    EXPECT_EQ(Strings(sent.begin(), sent.begin() + 6), (Strings{"E0", "E1", "E0", "E1", "E2", "E3"}));
    EXPECT_EQ(f.sensor.LRMOffset, 0);
    EXPECT_EQ(f.sensor.APMOffset, 2043);
}

// The first read that fails, and what the offsets then hold.
TEST(SensorParams, AnOffsetThatCannotBeReadEndsTheReading)
{
    struct Case {
        const char* silent;
        int64_t lr, ap;
        double tempOffset;
        int64_t tCoeff;
        SensorValue failed; // counts as not read; those after it as they were
    };
    const auto unread = static_cast<int64_t>(SensorLink::kUnreadParam);
    // A coefficient that cannot be read keeps the number it had, never 0.
    for (const Case& c : {Case{"E0", unread, 11, 33.0, 44, SensorValue::lrOffset},
                          Case{"E9", 2051, 2043, SensorLink::kUnreadParam, 44, SensorValue::reference},
                          Case{"EA", 2051, 2043, 25.5, 44, SensorValue::tCoeff}}) {
        LinkFixture f;
        ASSERT_TRUE(f.connected());
        f.sensor.APMOffset = 11;
        f.sensor.tempOffset = 33;
        f.sensor.tCoeff = 44;
        f.device.fault(std::string("noreply ") + c.silent);
        EXPECT_FALSE(f.link.sensor.readCalOffsets());
        EXPECT_EQ(f.sensor.LRMOffset, c.lr) << c.silent;
        EXPECT_EQ(f.sensor.APMOffset, c.ap) << c.silent;
        EXPECT_EQ(f.sensor.tempOffset, c.tempOffset) << c.silent;
        EXPECT_EQ(f.sensor.tCoeff, c.tCoeff) << c.silent;
        EXPECT_EQ(f.sent().back(), c.silent);
        EXPECT_EQ(f.link.sensor.unread(), std::vector<SensorValue>{c.failed}) << c.silent;
    }
}

TEST(SensorZeroing, ClearsTheCorrectionsAndGoesOnThroughFailures)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.sensor.lrcorrection = 1;
    f.sensor.apcorrection = 2;
    f.sensor.axcorrection = 3;
    f.sensor.skew = 0.1;
    f.device.fault("noreply S");
    f.device.fault("noreply T");
    f.device.fault("noreply E0");
    f.link.sensor.zeroCalOffsets();
    EXPECT_EQ(f.sensor.lrcorrection, 0.0);
    EXPECT_EQ(f.sensor.apcorrection, 0.0);
    EXPECT_EQ(f.sensor.axcorrection, 0.0);
    EXPECT_EQ(f.sensor.skew, 0.0);
    EXPECT_EQ(f.boxes(), (Strings{"failure to power up analog system", "failure setting Temp compensation",
                                  "failure reading offsets"}));
    EXPECT_EQ(f.observer.calls, Strings{"sensor 1 Calibrating..."});
}

TEST(SensorTemperature, IsTheUnitsOrAssumed)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.device.device.setTemperature(31.25);
    f.link.sensor.checkTemp();
    EXPECT_EQ(f.sensor.temp, 31.25);
    EXPECT_TRUE(f.link.sensor.lastTempRead);
    f.device.fault("noreply T");
    f.link.sensor.checkTemp();
    EXPECT_EQ(f.sensor.temp, SensorLink::kAssumedTemperature);
    EXPECT_FALSE(f.link.sensor.lastTempRead);
}

// The present temperature written into the unit as its reference: each of
// its three commands must be taken, what the cells hold afterwards is read
// back, and the system's reference is only ever what the unit holds. The
// step says nothing itself: its caller reports it once.
struct ReferenceCase {
    const char* name;
    std::string answer; // the temperature the unit reports; empty: "T" fails
    const char* fault;  // on the way, or ""
    Strings commands;
    double stored; // what the unit then holds at 8 and 9 (it held 25.5)
    SensorMemory::WriteOutcome outcome;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

class TemperatureReference : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(TemperatureReference, IsWrittenOnlyWhenTheUnitReportedAUsableOneAndIsReadBack)
{
    const ReferenceCase& c = GetParam();
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    if (c.answer.empty())
        f.device.fault("noreply T always");
    else
        f.device.fault(valueFor("T", c.answer, -1));
    if (*c.fault)
        f.device.fault(c.fault);
    const SensorLink::Reference r = f.link.sensor.zeroTempCompensation();
    EXPECT_EQ(f.sent(), c.commands);
    const auto& memory = f.device.device.memory();
    EXPECT_EQ(memory.at(8) + memory.at(9) / 256.0, c.stored);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_TRUE(f.host.messages.empty());
    // The system holds what the unit holds.
    EXPECT_EQ(f.sensor.tempOffset, c.stored);
    if (c.outcome != SensorMemory::WriteOutcome::notSent) {
        EXPECT_EQ(r.held, c.stored);
        EXPECT_EQ(r.meant, std::stod(c.answer));
    }
}

constexpr auto kWritten = SensorMemory::WriteOutcome::written, kFailed = SensorMemory::WriteOutcome::failed,
               kNotSent = SensorMemory::WriteOutcome::notSent;

INSTANTIATE_TEST_SUITE_P(
    Link, TemperatureReference,
    ::testing::Values(
        ReferenceCase{"twentyFiveAndAHalf", "25.5", "", {"T", "W08 19", "W09 80", "S", "E8", "E9", "T"}, 25.5,
                      kWritten},
        ReferenceCase{"thirtySevenPointThree", "37.3", "", {"T", "W08 25", "W09 4C", "S", "E8", "E9", "T"},
                      37.296875, kWritten},
        ReferenceCase{"noTemperatureWritesNothing", "", "", {"T"}, 25.5, kNotSent},
        ReferenceCase{"belowFreezingWritesNothing", "-4.0", "", {"T"}, 25.5, kNotSent},
        ReferenceCase{"tooWarmForTwoBytesWritesNothing", "256", "", {"T"}, 25.5, kNotSent},
        // A refused whole byte: no new fraction follows it, so the unit keeps its old reference whole.
        ReferenceCase{"refusedWholeDegrees", "31.25", "refuse W08", {"T", "W08 1F", "E8", "E9", "T"}, 25.5,
                      kFailed},
        ReferenceCase{"refusedFraction", "31.25", "refuse W09", {"T", "W08 1F", "W09 40", "E8", "E9", "T"}, 31.5,
                      kFailed},
        ReferenceCase{"unansweredFraction", "31.25", "noreply W09", {"T", "W08 1F", "W09 40", "E8", "E9", "T"},
                      31.5, kFailed},
        // Answered as taken but never stored: only the read-back tells.
        ReferenceCase{"lostWholeDegrees", "31.25", "lose W08", {"T", "W08 1F", "W09 40", "S", "E8", "E9", "T"},
                      25.25, kFailed},
        ReferenceCase{"refusedPowerUp", "31.25", "refuse S", {"T", "W08 1F", "W09 40", "S", "E8", "E9", "T"},
                      31.25, kFailed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolledReading, TakesTheThreeCountsTheUnitAnswers)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.device.fault(valueFor("M", "2071 2010 2250"));
    EXPECT_TRUE(f.link.sensor.readADC(f.live));
    EXPECT_EQ(f.sent(), (Strings{"S", "T", "M"}));
    EXPECT_EQ(f.sensor.LRMNow, 2071.0);
    EXPECT_EQ(f.sensor.APMNow, 2010.0);
    EXPECT_EQ(f.sensor.AXNow, 2250.0);
    EXPECT_EQ(f.live.AXraw[0], 2250.0);
    EXPECT_EQ(f.clock.waits, (std::vector<double>{50, 50, 250, 50, 50, 250, 50, 50}));
}

TEST(PolledReading, AFailureIsSaidAndLeavesTheReadingsAlone)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.sensor.LRMNow = 7;
    f.live.LRraw[0] = 8;
    f.device.fault("noreply S");
    f.device.fault("noreply M");
    EXPECT_FALSE(f.link.sensor.readADC(f.live));
    EXPECT_EQ(f.host.beeps, 1);
    EXPECT_EQ(f.sent(), (Strings{"S", "T", "M"}));
    EXPECT_EQ(f.host.messages, (std::vector<FakeHost::Message>{{"alert", 1, "Unable to read Dorvan."}}));
    EXPECT_EQ(f.sensor.LRMNow, 7.0);
    EXPECT_EQ(f.live.LRraw[0], 8.0);
}

// A reply whose counts were lost or garbled on the line is no reading: it is
// said, naming the reply, and neither the record nor the present reading
// takes any of it (a lost count read as 0 would be a load of some 200 kg).
TEST(PolledReading, AReplyThatIsNotThreeCountsInRangeIsAFailedReading)
{
    // The foot in the air: its moments read mid-scale, "2048 2048 <axial>".
    emulator::DeviceConfig lifted;
    lifted.routine = false;
    struct Case {
        const char* fault;
        const char* said; // how the message names the reply: it begins so, and holds no more blanks
        bool garbled;
    };
    const Case cases[] = {
        {"field missing", "2048 2048\"", false},
        {"field garbled", "2048 2048 ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        LinkFixture f(lifted);
        ASSERT_TRUE(f.connected());
        f.device.device.lift();
        f.sensor.LRMNow = 7;
        f.sensor.AXNow = 9;
        f.live.AXraw[0] = 8;
        f.live.AXval[0] = 1.5;
        f.device.fault(c.fault);
        EXPECT_FALSE(f.link.sensor.readADC(f.live));
        EXPECT_EQ(f.sent(), (Strings{"S", "T", "M"}));
        ASSERT_EQ(f.host.messages.size(), 1u);
        const FakeHost::Message& m = f.host.messages[0];
        EXPECT_EQ(m.kind, "alert");
        const std::string lead = "Unable to read Dorvan. Its reading \"";
        ASSERT_EQ(m.text.rfind(lead + c.said, 0), 0u) << m.text;
        EXPECT_EQ(m.text.find('@') != std::string::npos, c.garbled) << m.text;
        EXPECT_TRUE(m.text.ends_with("\" is not three counts from 0 to 4095.")) << m.text;
        EXPECT_EQ(f.sensor.LRMNow, 7.0);
        EXPECT_EQ(f.sensor.AXNow, 9.0);
        EXPECT_EQ(f.live.AXraw[0], 8.0);
        EXPECT_EQ(f.live.AXval[0], 1.5);
    }
    // Beyond the converters' range, or a count spelled otherwise.
    for (const char* value : {"2048 2048 4096", "2048 2048 -5", "2048 2048 2e3"}) {
        SCOPED_TRACE(value);
        LinkFixture f;
        ASSERT_TRUE(f.connected());
        f.device.fault(valueFor("M", value));
        EXPECT_FALSE(f.link.sensor.readADC(f.live));
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_NE(f.host.messages[0].text.find(std::string("\"") + value + "\""), std::string::npos);
    }
}

TEST(PolledReading, IsTheLiveRecordsZeroSourceWithoutAStream)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.sensor.LRMCal1 = 0.05;
    f.sensor.APMCal1 = 0.05;
    f.sensor.AXCal1 = 0.05;
    f.device.fault(valueFor("M", "2148 2048 2048"));
    f.live.zeroCorrections();
    EXPECT_EQ(f.sent(), (Strings{"S", "T", "M"}));
    // 100 counts above mid-scale at 0.05 per count, pyramid down.
    EXPECT_EQ(f.sensor.lrcorrection, 5.0);
}

} // namespace

// At every connection while the unit has a cell in doubt (a note left by an
// earlier write, in an earlier run, or a calibration text that holds no
// number), the sensor lamp says "Calibration Error", no trial starts, and
// one message names the cells to write again; a damaged notes file is said
// too, and set aside, and never stops the connection.
TEST(SensorInit, ACellInDoubtIsSaidAtTheConnectionAndTheUnitIsNotShownReady)
{
    struct Case {
        const char* name;
        const char* notes;  // the notes file before the connection; null: none
        bool eraseSkew;     // the skew's cell holds erased bytes (seen after a model change)
        Strings said;       // in the one message; empty: no message
    };
    const Case cases[] = {
        {"nothing in doubt", nullptr, false, {}},
        {"another unit's note", "Kavren sensor notes 1\n300 lr partly 2E303035303030\n", false, {}},
        {"a cell left partly written",
         "Kavren sensor notes 1\n1234 lr partly 2E303035303030\n1234 tc unconfirmed\n",
         false,
         {"The sensor unit 01234 needs attention before it is used: write these again in Sensor Properties.\n"
          "LR Coefficient A: partly written, it holds \".005000\".\ntemperature coefficient: not confirmed."}},
        {"a text that holds no number", nullptr, true, {"Skew Coefficient: holds no number."}},
        {"a damaged notes file", "Kavren sensor notes 1\n1234 lr\n", false,
         {"The sensor unit 01234 needs attention before it is used",
          "Any calibration value in doubt: a note of it may have been lost with a damaged notes file.",
          "The notes of the sensor unit 01234 may have been lost.",
          "Kavren Sensor Notes.damaged: line 2 is not a serial number, a cell and its state."}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.notes)
            dir.write(SensorNotes::kFileName, c.notes);
        LinkFixture f({}, dir.path());
        if (c.eraseSkew)
            f.device.poke(0x32, std::string(7, '\xFF'));
        EXPECT_EQ(f.connect(), c.said.empty()) << c.name;
        EXPECT_EQ(f.link.lamps.getSensorLink(),
                  c.said.empty() ? Globals::linkstatus::ready : Globals::linkstatus::error)
            << c.name;
        const Strings boxes = f.boxes();
        ASSERT_EQ(boxes.size(), c.said.empty() ? 0u : 1u) << c.name;
        for (const std::string& part : c.said)
            EXPECT_NE(boxes.front().find(part), std::string::npos) << c.name << ": " << boxes.front();
        if (!c.said.empty()) {
            EXPECT_EQ(f.link.lamps.sensorText(), "Calibration Error") << c.name;
        }
        // A skew of erased bytes is not taken for a number.
        if (c.eraseSkew) {
            EXPECT_EQ(f.link.sensor.textsWithoutNumber(), std::vector<int64_t>{0x32});
        }
    }
}

namespace {

emulator::DeviceConfig unitNumbered(int serial)
{
    emulator::DeviceConfig c;
    c.sensor.serial = serial;
    return c;
}

const std::string kAside = std::string(SensorNotes::kFileName) + ".damaged";

} // namespace

// A damaged notes file costs only its damaged lines. Until a person has
// dealt with what was set aside, every connection says that notes may have
// been lost, of the file and not of the unit connecting; a unit a refused
// line names is held back, any other is not.
TEST(SensorInit, ADamagedNotesFileIsSaidAtEveryConnectionAndHoldsBackOnlyTheUnitsItNames)
{
    TempDir dir;
    dir.write(SensorNotes::kFileName, "Kavren sensor notes 1\n1111 lr unconfirmed\n300 lr\n");
    struct Connection {
        int serial;
        bool heldBack;
        Strings said;   // in the one message
        Strings unsaid; // nowhere in it
    };
    const Connection connections[] = {
        {2222, false, {"00300", kAside, "line 3 is not a serial number, a cell and its state"}, {"02222", "01111"}},
        {1111, true, {"The sensor unit 01111 needs attention", "LR Coefficient A: may be partly written", kAside},
         {}},
        {300, true, {"00300", kAside}, {}},
    };
    for (const Connection& c : connections) {
        LinkFixture f(unitNumbered(c.serial), dir.path());
        EXPECT_EQ(f.connect(), !c.heldBack) << c.serial;
        EXPECT_EQ(f.link.lamps.sensorText(), c.heldBack ? "Calibration Error" : "Dorvan Ready") << c.serial;
        const Strings boxes = f.boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.serial;
        for (const std::string& part : c.said)
            EXPECT_NE(boxes.front().find(part), std::string::npos) << c.serial << ": " << boxes.front();
        for (const std::string& part : c.unsaid)
            EXPECT_EQ(boxes.front().find(part), std::string::npos) << c.serial << ": " << boxes.front();
    }
    EXPECT_EQ(dir.read(kAside), "Kavren sensor notes 1\n1111 lr unconfirmed\n300 lr\n");

    // Dealt with: no more word of it, and only the note that stands holds its unit back.
    std::filesystem::remove(dir / kAside);
    for (const int serial : {300, 1111}) {
        LinkFixture f(unitNumbered(serial), dir.path());
        EXPECT_EQ(f.connect(), serial != 1111) << serial;
        EXPECT_EQ(f.boxes().size(), serial == 1111 ? 1u : 0u) << serial;
    }
}

// A notes file that is not one to read (a link that leads nowhere, a loop
// of links, a folder) is said as a damaged file is: set aside, and said at
// every connection until it is dealt with; no unit is used on the strength
// of it.
TEST(SensorInit, ANotesFileThatCannotBeReadIsSaidAtEveryConnection)
{
    struct Case {
        const char* name;
        const char* found; // said at the connection that finds it
        const char* later; // said of what was set aside at every later one
    };
    const Case cases[] = {
        {"a link that leads nowhere", "it is a link that leads nowhere", "it is a link to "},
        {"a loop of links", "it is a loop of links", "it is a link to "},
        {"a folder", "it is a folder", "it is a folder"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto file = dir / SensorNotes::kFileName;
        if (std::string_view(c.name) == "a folder")
            std::filesystem::create_directory(file);
        else
            std::filesystem::create_symlink(std::string_view(c.name) == "a loop of links" ? file : dir / "gone",
                                            file);
        for (const char* said : {c.found, c.later, c.later}) {
            LinkFixture f({}, dir.path());
            EXPECT_FALSE(f.connect()) << c.name;
            EXPECT_EQ(f.link.lamps.sensorText(), "Calibration Error") << c.name;
            const Strings boxes = f.boxes();
            ASSERT_EQ(boxes.size(), 1u) << c.name;
            for (const std::string& part : {std::string(said), (dir / kAside).string() + ": ",
                                           std::string("The notes of any sensor unit may have been lost.")})
                EXPECT_NE(boxes.front().find(part), std::string::npos) << c.name << ": " << boxes.front();
            // Notes written meanwhile are kept beside what was set aside.
            f.link.sensor.notes().keep(300, {SensorNotes::Cell::tCoeff, SensorNotes::State::unconfirmed, {}});
        }
        EXPECT_EQ(withoutMarks(dir.read(SensorNotes::kFileName)), "Kavren sensor notes 1\n300 tc unconfirmed\n")
            << c.name;
    }
}

// A slope that reads exactly 0 calibrates nothing (every load would read as
// none): it is a text to write again, as one that holds no number, and the
// connection says which it is; a skew of 0 is a calibration like any other.
TEST(SensorInit, ASlopeThatReadsZeroIsNoCalibrationButASkewOfZeroIs)
{
    struct Case {
        int64_t address; // model 2's cells: LR 0x14, AP 0x1E, AX 0x28, skew 0x32
        std::string text;
        const char* said; // the connection's line of it; null: nothing in doubt
    };
    const Case cases[] = {
        {0x14, "0.00000", "LR Coefficient A: holds 0, which calibrates nothing."},
        {0x1E, "-0     ", "AP Coefficient A: holds 0, which calibrates nothing."},
        {0x28, "+.0    ", "AX Coefficient A: holds 0, which calibrates nothing."},
        {0x28, std::string(7, '\xFF'), "AX Coefficient A: holds no number."},
        {0x14, "0.00001", nullptr},
        {0x32, "0.00000", nullptr},
    };
    for (const Case& c : cases) {
        LinkFixture f;
        f.device.poke(static_cast<uint32_t>(c.address), c.text);
        EXPECT_EQ(f.connect(), c.said == nullptr) << c.text;
        EXPECT_EQ(f.link.sensor.textsWithoutNumber(),
                  c.said ? std::vector<int64_t>{c.address} : std::vector<int64_t>{})
            << c.text;
        if (!c.said) {
            EXPECT_TRUE(f.boxes().empty()) << c.text;
            continue;
        }
        EXPECT_EQ(f.link.lamps.sensorText(), "Calibration Error") << c.text;
        ASSERT_EQ(f.boxes().size(), 1u) << c.text;
        EXPECT_NE(f.boxes().front().find(c.said), std::string::npos) << f.boxes().front();
    }
}

namespace {

// A fault armed as a command that begins with `prefix` is sent (the
// connection's second "T", say, which an earlier one would take).
void armAfter(LinkFixture& f, const std::string& prefix, const std::string& fault)
{
    f.port.onCommand = [&f, prefix, fault, done = false](const std::string& c) mutable {
        if (!done && c.rfind(prefix, 0) == 0) {
            done = true;
            f.device.fault(fault);
        }
    };
}

std::vector<SensorValue> from(SensorValue first)
{
    std::vector<SensorValue> out;
    for (auto i = static_cast<std::size_t>(first); i < kSensorValues; ++i)
        out.push_back(static_cast<SensorValue>(i));
    return out;
}

constexpr const char* kConnectAgain =
    "The sensor unit 01234 could not be read whole at this connection, and is not used until it is: connect it "
    "again.";
constexpr const char* kReadAgain =
    "The sensor unit 01234 could not be read whole at this connection, and is not used until it is: Read "
    "Properties in Sensor Properties, or connect it again.";

} // namespace

// Each read of the connection failing once in turn (identity, temperature,
// the calibration texts, the zeroing's power-up and compensation, each
// offset, the reference temperature and the coefficient): what the sensor
// lamp says, the one message, whether the stream's gate lets a stream
// start, which values count as read from the unit, and whether reading the
// unit again (as Sensor Properties' Read Properties does) lets it be used.
// Only the unit's present temperature, which is not a cell of its memory
// and is read again by whatever needs it, holds nothing back.
TEST(SensorInit, EachReadOfTheConnectionFailingInTurn)
{
    struct Case {
        const char* name;
        const char* after; // the fault is armed as this command goes; "": before the connection
        const char* fault;
        const char* lamp;
        std::vector<SensorValue> unread;
        Strings said; // each in the one message, in order; empty: no message
        bool mendedByReading;
    };
    const std::string notRead = "Not read: ";
    const auto names = [&](SensorValue first) {
        std::string out;
        for (const SensorValue v : from(first))
            out += (out.empty() ? "" : ", ") + SensorLink::valueName(v);
        return notRead + out + ".";
    };
    const std::string unknownUnit = "The sensor unit could not be read whole at this connection, and is not used "
                                    "until it is: connect it again.";
    const Case cases[] = {
        {"model", "", "noreply KF", "ID Error", from(SensorValue::model), {unknownUnit, names(SensorValue::model)},
         false},
        {"revision", "", "noreply K10", "ID Error", from(SensorValue::revision),
         {unknownUnit, names(SensorValue::revision)}, false},
        {"calibration number", "", "noreply K11", "ID Error", from(SensorValue::calibration),
         {unknownUnit, names(SensorValue::calibration)}, false},
        {"serial number", "", "noreply K12", "ID Error", from(SensorValue::serial),
         {unknownUnit, names(SensorValue::serial)}, false},
        {"present temperature", "K12", "noreply T", "Dorvan Ready", {}, {}, true},
        {"LR slope", "", "noreply K14", "Calibration Error", from(SensorValue::lrSlope),
         {kConnectAgain, names(SensorValue::lrSlope)}, false},
        {"AP slope", "", "noreply K1E", "Calibration Error", from(SensorValue::apSlope),
         {kConnectAgain, names(SensorValue::apSlope)}, false},
        {"AX slope", "", "noreply K28", "Calibration Error", from(SensorValue::axSlope),
         {kConnectAgain, names(SensorValue::axSlope)}, false},
        {"skew", "", "noreply K32", "Calibration Error", from(SensorValue::skew),
         {kConnectAgain, names(SensorValue::skew)}, false},
        {"power-up", "K32", "noreply S", "Calibration Error", {},
         {kConnectAgain, "Not answered: the power-up of its analog system or its temperature compensation."}, false},
        {"compensation", "K32", "noreply T", "Calibration Error", {},
         {kConnectAgain, "Not answered: the power-up of its analog system or its temperature compensation."}, false},
        {"LR offset", "", "noreply E0", "Calibration Error", from(SensorValue::lrOffset),
         {kReadAgain, names(SensorValue::lrOffset)}, true},
        {"AP offset", "", "noreply E2", "Calibration Error", from(SensorValue::apOffset),
         {kReadAgain, names(SensorValue::apOffset)}, true},
        {"AX offset", "", "noreply E6", "Calibration Error", from(SensorValue::axOffset),
         {kReadAgain, names(SensorValue::axOffset)}, true},
        {"reference temperature", "", "noreply E8", "Calibration Error", from(SensorValue::reference),
         {kReadAgain, names(SensorValue::reference)}, true},
        {"temperature coefficient", "", "noreply EA", "Calibration Error", {SensorValue::tCoeff},
         {kReadAgain, "Not read: temperature coefficient."}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        // What the system held of the unit connected before.
        f.sensor.tCoeff = 77;
        if (*c.after)
            armAfter(f, c.after, c.fault);
        else
            f.device.fault(c.fault);
        EXPECT_EQ(f.connect(), c.said.empty());
        EXPECT_EQ(f.link.lamps.sensorText(), c.lamp);
        EXPECT_EQ(f.link.sensor.unread(), c.unread);
        const Strings boxes = f.boxes();
        ASSERT_EQ(boxes.size(), c.said.empty() ? 0u : 1u) << testing::PrintToString(boxes);
        std::size_t at = 0;
        for (const std::string& part : c.said) {
            const std::size_t found = boxes.front().find(part, at);
            EXPECT_NE(found, std::string::npos) << part << "\n in: " << boxes.front();
            at = found == std::string::npos ? at : found;
        }
        // The coefficient is never taken for 0, nor held as the unit's when unread.
        if (!f.link.sensor.isRead(SensorValue::tCoeff))
            EXPECT_NE(f.sensor.tCoeff, 0);
        else
            EXPECT_EQ(f.sensor.tCoeff, 0x24);

        // The stream's one gate: no "G" while the unit was not read whole.
        f.forget();
        const bool usable = c.said.empty();
        EXPECT_EQ(f.link.sensor.mayBeUsed(), usable);
        EXPECT_EQ(f.link.master.startData(false), usable);
        EXPECT_EQ(std::count(f.port.commands.begin(), f.port.commands.end(), "G"), usable ? 1 : 0);
        if (!usable) {
            ASSERT_FALSE(f.host.messages.empty());
            EXPECT_NE(f.host.messages.back().text.find(c.said.front()), std::string::npos)
                << f.host.messages.back().text;
        }
        f.link.master.stopData(false, false);

        // Read again, as Read Properties reads: only what the connection's
        // reads missed is made up for so.
        f.link.sensor.readID();
        f.link.sensor.readCalOffsets();
        f.link.sensor.readCalSlopes();
        f.link.sensor.showAttention();
        EXPECT_TRUE(f.link.sensor.unread().empty());
        EXPECT_EQ(f.link.sensor.mayBeUsed(), c.mendedByReading);
        EXPECT_EQ(f.link.lamps.sensorText(), c.mendedByReading ? "Dorvan Ready" : c.lamp);
    }
}

// When no note can be kept (the notes' lock file a folder, or a pipe nobody
// may write, in its place), every connection says so, naming the lock file
// and what would mend it, and that nothing is written into a unit until then;
// the connection never hangs on it, and the unit may be used.
TEST(SensorInit, NotesThatCannotBeKeptAreSaidAtEveryConnection)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& lock)> make;
        const char* what;
    };
    const Case cases[] = {
        {"a folder", [](const std::filesystem::path& lock) { std::filesystem::create_directory(lock); },
         "it is a folder"},
        {"a pipe nobody may write", [](const std::filesystem::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0400), 0); },
         "it is not a regular file (a pipe)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto lock = dir / (std::string(SensorNotes::kFileName) + ".lock");
        c.make(lock);
        for (int connection = 1; connection <= 2; ++connection) {
            LinkFixture f({}, dir.path());
            EXPECT_TRUE(f.connect()) << c.name;
            const Strings boxes = f.boxes();
            ASSERT_EQ(boxes.size(), 1u) << c.name;
            for (const std::string& part :
                 {std::string("Kavren cannot keep its notes of the sensor units' cells to write again: "),
                  "its lock file \"Kavren Sensor Notes.lock\" cannot be used: " + std::string(c.what) + ".",
                  "Move away what stands at " + lock.string() + ": Kavren keeps its own lock file there.",
                  std::string("Until that is mended, nothing is written into a sensor unit: a write needs its note "
                              "on disk first.")})
                EXPECT_NE(boxes.front().find(part), std::string::npos) << c.name << ": " << boxes.front();
        }
        EXPECT_FALSE(std::filesystem::exists(dir / SensorNotes::kFileName)) << c.name;
    }
}
