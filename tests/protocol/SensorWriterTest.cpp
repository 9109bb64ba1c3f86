// Writing identity and calibration into the sensor unit's memory against the
// emulated units: the exact commands, every cell read back, the system's copy
// following only what the unit holds, and every failure ending in time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <regex>

#include "LinkFixture.h"
#include "protocol/SensorLink.h"
#include "protocol/SensorNotes.h"
#include "protocol/SensorWriter.h"
#include "protocol/cCom.h"
#include "support/TempDir.h"

using SensorMemory::Left;
using SensorMemory::WriteOutcome;

namespace {

constexpr auto W = WriteOutcome::written, F = WriteOutcome::failed, N = WriteOutcome::notSent;

struct Writes {
    explicit Writes(const emulator::DeviceConfig& config = {}) : f(config) {}
    bool up() { return f.connected(); }
    // A writer of the unit as the connection read it.
    SensorWriter writer() { return writerOf({f.sensor.id, f.link.Bluetooth.connection()}); }
    SensorWriter writerOf(const SensorMemory::ReadFrom& readFrom)
    {
        return SensorWriter(f.link.Bluetooth, f.link.sensor, f.link.lamps, f.clock, f.master, f.sensor, readFrom);
    }
    std::vector<WriteOutcome> id(const SensorMemory::Identity& identity)
    {
        std::vector<WriteOutcome> out;
        for (const auto& s : writer().writeID(identity))
            out.push_back(s.outcome);
        return out;
    }
    const emulator::SensorMemory& memory() const { return f.device.device.memory(); }
    std::string cell(uint32_t address) const { return memory().read(address, 7); }

    LinkFixture f;
};

std::vector<WriteOutcome> outcomes(const std::vector<SensorMemory::TextWrite>& cells)
{
    std::vector<WriteOutcome> out;
    for (const auto& c : cells)
        out.push_back(c.outcome);
    return out;
}

emulator::DeviceConfig masterModel(int model)
{
    emulator::DeviceConfig c;
    c.masterModel = model;
    return c;
}

} // namespace

TEST(SensorWriter, TheIdentityIsWrittenCellByCellAndReadBack)
{
    Writes w;
    ASSERT_TRUE(w.up());
    EXPECT_EQ(w.id({300, 2, 10, 5}), (std::vector<WriteOutcome>{W, W, W, W, W}));
    // The serial number on the line is read first: the unit is the one read.
    EXPECT_EQ(w.f.sent(), (Strings{"E12", "E13", "W12 01", "E12", "W13 2C", "E13", "W0F 02", "EF", "W10 0A", "E10",
                                   "W11 05", "E11"}));
    EXPECT_EQ(w.memory().at(0x12), 0x01);
    EXPECT_EQ(w.memory().at(0x13), 0x2C);
    EXPECT_EQ(w.memory().at(0x10), 10);
    EXPECT_EQ(w.f.sensor.id, 300);
    EXPECT_EQ(w.f.sensor.rev, 10);
    EXPECT_EQ(w.f.sensor.calibration, 5);
    // What the unit holds is what the next connection reads.
    w.f.sensor = cSensor{};
    ASSERT_TRUE(w.f.link.sensor.readID());
    EXPECT_EQ(w.f.sensor.id, 300);
    EXPECT_EQ(w.f.sensor.rev, 10);
}

TEST(SensorWriter, AFailedIdentityCellEndsTheSequenceAndTheSystemKeepsWhatTheUnitHolds)
{
    struct Case {
        const char* fault;
        std::vector<WriteOutcome> outcomes;
        std::size_t commands;
        bool lowByteWritten;
        bool readBackTrue; // the read-back tells what the unit holds
    };
    const Case cases[] = {
        // Refused, silent, answered but not stored, garbled read-back: each
        // stops before the model, and the serial number's high byte is put
        // back ("W12 04", "E12"), so that the unit carries the old number.
        // (Two reads of the serial number go first.)
        {"refuse W13", {F, F, N, N, N}, 7, false, true},
        {"noreply W13", {F, F, N, N, N}, 8, false, true},
        {"lose W13", {F, F, N, N, N}, 8, false, true},
        {"after W13: value 99 E13", {F, F, N, N, N}, 8, false, false},
        {"refuse W0F", {W, W, F, N, N}, 7, true, true},
    };
    for (const Case& c : cases) {
        Writes w;
        ASSERT_TRUE(w.up());
        const cSensor before = w.f.sensor;
        const std::string fault = c.fault;
        if (fault.rfind("after W13: ", 0) == 0)
            w.f.port.onCommand = [&w, armed = fault.substr(11)](const std::string& command) {
                if (command.rfind("W13", 0) == 0)
                    w.f.device.fault(armed);
            };
        else
            w.f.device.fault(c.fault);
        EXPECT_EQ(w.id({300, 1, 10, 5}), c.outcomes) << c.fault;
        EXPECT_EQ(w.f.sent().size(), c.commands) << c.fault;
        if (!c.lowByteWritten) {
            EXPECT_EQ(w.f.sent()[w.f.sent().size() - 2], "W12 04") << c.fault;
            EXPECT_EQ(w.f.sent().back(), "E12") << c.fault;
        }
        // Never a serial number that is neither the old one nor the new.
        EXPECT_EQ(w.f.sensor.id, c.lowByteWritten ? 300 : before.id) << c.fault;
        if (c.readBackTrue) {
            EXPECT_EQ(w.f.sensor.id, w.memory().at(0x12) * 256 + w.memory().at(0x13)) << c.fault;
        }
        EXPECT_EQ(w.f.sensor.sversion, before.sversion) << c.fault << ": the model chooses the calibration cells";
        EXPECT_EQ(w.f.sensor.rev, before.rev) << c.fault;
        EXPECT_EQ(w.memory().at(0x0F), before.sversion) << c.fault;
    }
}

TEST(SensorWriter, ATextCellTakesBothRoadsAndIsReadBack)
{
    struct Case {
        int masterModel;
        Strings commands;
    };
    const Case cases[] = {
        // The bulk write's bytes carry no carriage return: the port's log runs them into the next command.
        {2, {"E12", "E13", "K14 6", "L14 06 A5", ".0061  K14 6"}},
        {1, {"E12", "E13", "K14 6", "W14 2E", "W15 30", "W16 30", "W17 36", "W18 31", "W19 20", "W1A 20", "K14 6"}},
    };
    for (const Case& c : cases) {
        Writes w(masterModel(c.masterModel));
        ASSERT_TRUE(w.up());
        EXPECT_EQ(w.writer().writeText(0x14, ".0061  ").outcome, W);
        EXPECT_EQ(w.f.sent(), c.commands) << c.masterModel;
        EXPECT_EQ(w.cell(0x14), ".0061  ");
        ASSERT_TRUE(w.f.link.sensor.readCalSlopes());
        EXPECT_DOUBLE_EQ(w.f.sensor.LRMCal1, 0.0061);
    }
}

TEST(SensorWriter, ATextCellThatTheUnitRefusesOrLosesIsNotWritten)
{
    for (const char* fault : {"refuse L", "refuse data", "noreply data", "lose L", "stall L", "value x K1E"}) {
        Writes w;
        ASSERT_TRUE(w.up());
        const std::string before = w.cell(0x1E);
        w.f.device.fault(fault);
        const double start = w.f.clock.now;
        EXPECT_EQ(w.writer().writeText(0x1E, ".095   ").outcome, F) << fault;
        // A silent unit is given up on within the link's bounds.
        EXPECT_LT(w.f.clock.now - start, 25e6) << fault;
        if (std::string(fault) != "value x K1E") {
            EXPECT_EQ(w.cell(0x1E), before) << fault;
        }
    }
}

// A byte-at-a-time write that fails half way: the cell was read first, so
// its old bytes go back and the unit is read once more; with the link gone,
// nobody can know, and the system keeps what it held.
TEST(SensorWriter, ATextCellBrokenOffHalfWayIsPutBackOrSaidToBeUnknown)
{
    struct Case {
        const char* fault; // "vanish" takes the port away as W17 is sent
        WriteOutcome outcome;
        Left left;
        std::string cell; // what the unit holds afterwards
        double slope;     // what the system holds afterwards
        bool linkUp;
    };
    const Case cases[] = {
        {"", W, Left::unchanged, ".0061  ", 0.0061, true},
        {"refuse W14", F, Left::unchanged, "0.05000", 0.05, true},
        {"refuse W17", F, Left::restored, "0.05000", 0.05, true},
        {"noreply W17", F, Left::restored, "0.05000", 0.05, true},
        {"lose W17", F, Left::restored, "0.05000", 0.05, true},
        // The byte whose answer never came went in: only a read could tell.
        {"vanish", F, Left::unknown, ".006000", 0.05, false},
        {"drop W17", F, Left::unknown, ".006000", 0.05, false},
    };
    for (const Case& c : cases) {
        Writes w(masterModel(1));
        ASSERT_TRUE(w.up());
        ASSERT_EQ(w.cell(0x14), "0.05000");
        if (std::string(c.fault) == "vanish")
            w.f.port.onCommand = [&w](const std::string& command) {
                if (command == "W17 36")
                    w.f.port.vanish();
            };
        else if (*c.fault)
            w.f.device.fault(c.fault);
        const auto steps = w.writer().writeCoefficients({{0x14, ".0061  "}}, std::nullopt);
        ASSERT_EQ(steps.cells.size(), 1u);
        EXPECT_EQ(steps.cells[0].outcome, c.outcome) << c.fault;
        EXPECT_EQ(steps.cells[0].left, c.left) << c.fault;
        EXPECT_EQ(w.cell(0x14), c.cell) << c.fault;
        EXPECT_DOUBLE_EQ(w.f.sensor.LRMCal1, c.slope) << c.fault;
        EXPECT_EQ(w.writer().linkUp(), c.linkUp) << c.fault;
    }
}

// A unit that hears nothing of a write, nor of the quick read after it, has
// gone: the link is given up once, the lamps say so, nothing more is sent,
// and nothing is waited for again.
TEST(SensorWriter, AUnitThatStopsAnsweringIsGivenUpOnOnce)
{
    Writes w;
    ASSERT_TRUE(w.up());
    w.f.device.fault("drop L14");
    const double start = w.f.clock.now;
    const cCom::MessageHold hold(w.f.link.Bluetooth);
    const auto steps = w.writer().writeCoefficients({{0x14, ".051   "}, {0x1E, ".095   "}}, 45);
    EXPECT_EQ(outcomes(steps.cells), (std::vector<WriteOutcome>{F, N}));
    EXPECT_EQ(steps.cells[0].left, Left::unchanged) << "no byte of it was sent";
    EXPECT_EQ(steps.tc.outcome(), N);
    EXPECT_EQ(w.f.sent(), (Strings{"E12", "E13", "K14 6", "L14 06 A5", "E14"}));
    EXPECT_FALSE(w.writer().linkUp());
    EXPECT_EQ(w.f.link.lamps.getMasterLink(), Globals::linkstatus::error);
    EXPECT_EQ(w.f.link.lamps.getSensorLink(), Globals::linkstatus::off);
    // The bulk write's own wait and one quick read.
    EXPECT_LT(w.f.clock.now - start, 13e6);
    // Held for the caller's one report, and said there once.
    EXPECT_TRUE(w.f.boxes().empty());
    EXPECT_EQ(hold.messages(), Strings{"Communication time out."});
    EXPECT_EQ(w.cell(0x14), "0.05000");
}

// Every cell a write sends ("W" a byte, "L" a block) is read back
// afterwards ("E" a byte, "K" a block covering it), on both roads and for
// every write the service window makes: the identity, the calibration texts,
// the coefficient and its reference temperature, and the null's reference.
TEST(SensorWriter, EveryWriteIsReadBackAfterwards)
{
    struct Command {
        char kind;
        int64_t address, count;
    };
    // The command at the end of a log entry (a bulk write's bytes run into the next command).
    const auto parse = [](const std::string& entry) -> std::optional<Command> {
        static const std::regex form("([WEKL])([0-9A-F]+)(?: ([0-9A-F]+))?(?: ([0-9A-F]+))?$");
        std::smatch m;
        if (!std::regex_search(entry, m, form))
            return std::nullopt;
        const char kind = m[1].str()[0];
        const int64_t address = std::stoll(m[2].str(), nullptr, 16);
        const int64_t n = m[3].matched ? std::stoll(m[3].str(), nullptr, 16) + 1 : 1;
        return Command{kind, address, kind == 'K' || kind == 'L' ? n : 1};
    };
    for (int model : {2, 1}) {
        Writes w(masterModel(model));
        ASSERT_TRUE(w.up());
        w.f.device.fault(valueFor("T", "31.25", -1));
        auto writer = w.writer();
        writer.writeID({300, 2, 10, 5});
        writer.writeCoefficients({{0x14, ".051   "}, {0x1E, ".095   "}}, 45);
        writer.nullOffsets();
        const Strings sent = w.f.sent();
        int writes = 0;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const auto c = parse(sent[i]);
            if (!c || (c->kind != 'W' && c->kind != 'L'))
                continue;
            ++writes;
            for (int64_t a = c->address; a < c->address + c->count; ++a) {
                bool read = false;
                for (std::size_t j = i + 1; j < sent.size() && !read; ++j) {
                    const auto r = parse(sent[j]);
                    read = r && (r->kind == 'E' || r->kind == 'K') && r->address <= a && a < r->address + r->count;
                }
                EXPECT_TRUE(read) << sent[i] << " is never read back at " << a << " (master model " << model << ")";
            }
        }
        EXPECT_GE(writes, 10) << "identity, texts, coefficient, two references";
    }
}

TEST(SensorWriter, TheCoefficientsGoOnPastARefusalAndTheSystemTakesOnlyWhatTheUnitHolds)
{
    Writes w;
    ASSERT_TRUE(w.up());
    const double ap = w.f.sensor.APMCal1;
    w.f.device.fault("refuse L1E");
    const std::vector<SensorMemory::TextCell> cells{
        {0x14, ".051   "}, {0x1E, ".095   "}, {0x28, ".11    "}, {0x32, "-.02   "}};
    const auto steps = w.writer().writeCoefficients(cells, 45);
    EXPECT_EQ(outcomes(steps.cells), (std::vector<WriteOutcome>{W, F, W, W}));
    EXPECT_EQ(steps.tc.outcome(), W);
    EXPECT_DOUBLE_EQ(w.f.sensor.LRMCal1, 0.051);
    EXPECT_DOUBLE_EQ(w.f.sensor.APMCal1, ap);
    EXPECT_DOUBLE_EQ(w.f.sensor.AXCal1, 0.11);
    EXPECT_DOUBLE_EQ(w.f.sensor.skew, -0.02);
    EXPECT_EQ(w.cell(0x28), ".11    ");
    EXPECT_EQ(w.memory().at(0x0A), 45);
    EXPECT_EQ(w.f.sensor.tCoeff, 45);
}

TEST(SensorWriter, TheTemperatureCoefficientIsComparedWithWhatWasWritten)
{
    Writes w;
    ASSERT_TRUE(w.up());
    EXPECT_EQ(w.writer().writeTC(45).outcome(), W);
    const Strings sent = w.f.sent();
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(sent[2], "W0A 2D");
    EXPECT_EQ(sent[3], "EA");
    // Then the present temperature becomes the reference.
    EXPECT_EQ(sent[5].substr(0, 3), "W08");
    EXPECT_EQ(w.f.sensor.tCoeff, 45);

    // Refused twice: one more try 50 ms after the first, and the coefficient kept.
    Writes r;
    ASSERT_TRUE(r.up());
    const int64_t kept = r.f.sensor.tCoeff;
    r.f.device.fault("refuse W0A 2");
    const auto steps = r.writer().writeCoefficients({}, 45);
    EXPECT_EQ(steps.tc.outcome(), F);
    EXPECT_EQ(r.f.sent(), (Strings{"E12", "E13", "W0A 2D", "W0A 2D"}));
    EXPECT_EQ(r.f.sensor.tCoeff, kept);
    EXPECT_EQ(r.memory().at(0x0A), kept);

    // The coefficient taken, its reference temperature refused twice: a
    // failed write, and the system's reference is what the unit still holds.
    Writes t;
    ASSERT_TRUE(t.up());
    t.f.device.fault("refuse W08 2");
    const auto withoutReference = t.writer().writeCoefficients({}, 45);
    EXPECT_EQ(withoutReference.tc.coefficient, W);
    EXPECT_EQ(withoutReference.tc.outcome(), F);
    EXPECT_EQ(withoutReference.tc.reference.held, 25.5);
    EXPECT_EQ(t.f.sensor.tempOffset, 25.5);

    // Answered but not stored: the read-back tells.
    Writes l;
    ASSERT_TRUE(l.up());
    l.f.device.fault("lose W0A");
    EXPECT_EQ(l.writer().writeTC(45).outcome(), F);
    EXPECT_EQ(l.f.sensor.tCoeff, l.memory().at(0x0A));
}

TEST(SensorWriter, ALostPortEndsTheSequenceAndNothingAfterIsSent)
{
    Writes w;
    ASSERT_TRUE(w.up());
    w.f.port.onCommand = [&w](const std::string& c) {
        if (c.rfind("L1E", 0) == 0)
            w.f.port.vanish();
    };
    const std::vector<SensorMemory::TextCell> cells{
        {0x14, ".051   "}, {0x1E, ".095   "}, {0x28, ".11    "}, {0x32, "-.02   "}};
    const auto steps = w.writer().writeCoefficients(cells, 45);
    EXPECT_EQ(outcomes(steps.cells), (std::vector<WriteOutcome>{W, F, N, N}));
    EXPECT_EQ(steps.tc.outcome(), N);
    EXPECT_FALSE(w.writer().linkUp());
    EXPECT_EQ(w.f.boxes().size(), 1u) << "the loss is said once";
    // Nothing at all is sent on a link that is down.
    EXPECT_EQ(w.id({1, 2, 3, 4}), (std::vector<WriteOutcome>{N, N, N, N, N}));
}

TEST(SensorWriter, ANullLeavesTheSensorLampAsReadyAsItWas)
{
    Writes w;
    ASSERT_TRUE(w.up());
    ASSERT_EQ(w.f.link.lamps.getSensorLink(), Globals::linkstatus::ready);
    const std::string text = w.f.link.lamps.sensorText();
    EXPECT_TRUE(w.writer().nullOffsets().answered);
    EXPECT_EQ(w.f.link.lamps.getSensorLink(), Globals::linkstatus::ready);
    EXPECT_EQ(w.f.link.lamps.sensorText(), text);
    EXPECT_EQ(w.f.sensor.skew, 0.0);

    // Offsets that could not be read: the system's zero is not the unit's,
    // and the lamp says the unit needs attention (not "Calibrating..." for ever).
    Writes r;
    ASSERT_TRUE(r.up());
    r.f.device.fault("refuse E0 always");
    EXPECT_FALSE(r.writer().nullOffsets().answered);
    EXPECT_EQ(r.f.link.lamps.getSensorLink(), Globals::linkstatus::error);
    EXPECT_EQ(r.f.link.lamps.sensorText(), "Calibration Error");

    // A power-up that answered late, with everything read whole after it:
    // the null worked, and the lamp is as ready as it was.
    Writes p;
    ASSERT_TRUE(p.up());
    p.f.device.fault("late 2s S");
    EXPECT_FALSE(p.writer().nullOffsets().answered);
    EXPECT_EQ(p.f.link.lamps.getSensorLink(), Globals::linkstatus::ready) << p.f.link.lamps.sensorText();
    EXPECT_EQ(p.f.link.lamps.sensorText(), text);

    // Zeroed at a temperature the unit does not hold as its reference: it
    // needs another null before it is used.
    Writes t;
    ASSERT_TRUE(t.up());
    t.f.device.fault(valueFor("T", "31.25", -1));
    t.f.device.fault("lose W08");
    const auto null = t.writer().nullOffsets();
    EXPECT_TRUE(null.answered);
    EXPECT_EQ(null.reference.outcome, F);
    EXPECT_EQ(t.f.link.lamps.getSensorLink(), Globals::linkstatus::error);
    EXPECT_EQ(t.f.link.lamps.sensorText(), "Calibration Error");
}

namespace {

emulator::DeviceConfig unitNumbered(int serial)
{
    emulator::DeviceConfig c;
    c.sensor.serial = serial;
    return c;
}

} // namespace

// A serial number written unseen: the unit's notes stand under every serial
// number it may carry, as copies; the next connection that reads which one
// it carries removes the copies under the others.
TEST(SensorWriter, NotesCopiedUnderTheSerialNumbersAUnitMayCarryGoOnceItsSerialIsRead)
{
    TempDir dir;
    dir.write(SensorNotes::kFileName, "Kavren sensor notes 1\n1234 lr partly 2E303035303030\n");
    {
        LinkFixture f({}, dir.path());
        EXPECT_FALSE(f.connect());
        f.device.fault("drop W13");
        SensorWriter writer(f.link.Bluetooth, f.link.sensor, f.link.lamps, f.clock, f.master, f.sensor,
                                {f.sensor.id, f.link.Bluetooth.connection()});
        const SensorMemory::Identity before{1234, 2, 3, 7}, meant{300, 2, 3, 7};
        auto steps = writer.writeID(meant);
        writer.readBack(steps, meant, before);
        ASSERT_FALSE(writer.linkUp());
    }
    // The high byte was read back written: the unit carries 300 (0x012C) or 466 (0x01D2), no longer 1234.
    SensorNotes noted(dir.path());
    noted.load();
    for (const int64_t serial : {300, 466}) {
        EXPECT_TRUE(noted.has(serial, SensorNotes::Cell::serial)) << serial;
        EXPECT_TRUE(noted.has(serial, SensorNotes::Cell::lrSlope)) << serial;
    }
    EXPECT_TRUE(noted.of(1234).empty());

    {
        LinkFixture f(unitNumbered(300), dir.path());
        EXPECT_FALSE(f.connect());
        ASSERT_EQ(f.boxes().size(), 1u);
        EXPECT_NE(f.boxes().front().find("The sensor unit 00300 needs attention"), std::string::npos);
        EXPECT_NE(f.boxes().front().find("serial number: may be partly written"), std::string::npos);
        EXPECT_NE(f.boxes().front().find("LR Coefficient A: partly written"), std::string::npos);
    }
    SensorNotes settled(dir.path());
    settled.load();
    EXPECT_TRUE(settled.of(466).empty()) << "a copy under a serial number the unit does not carry";
    EXPECT_TRUE(settled.has(300, SensorNotes::Cell::serial));
    EXPECT_TRUE(settled.has(300, SensorNotes::Cell::lrSlope));
    // Another unit carrying 466 connects with no word.
    LinkFixture other(unitNumbered(466), dir.path());
    EXPECT_TRUE(other.connect());
    EXPECT_TRUE(other.boxes().empty());
}

// A null whose reference the unit was read back to hold whole as before
// (refused, or nothing sent) left that reference not written: the unit needs
// another null in this connection, but nothing of it is in doubt at the next.
// A reference that may have gone in unseen, or went in part, is noted.
TEST(SensorWriter, ANullsReferenceReadBackAsItWasIsNotNotedForLaterConnections)
{
    struct Case {
        const char* fault;
        bool noted;
    };
    const Case cases[] = {
        {"refuse W08", false},
        {"refuse W09", true},  // the whole degrees went in: 31.5 degrees, neither old nor new
        {"noreply W08", true}, // it may have gone in unseen
    };
    for (const Case& c : cases) {
        TempDir dir;
        {
            LinkFixture f({}, dir.path());
            ASSERT_TRUE(f.connect()) << c.fault;
            f.device.fault(valueFor("T", "31.25", -1));
            f.device.fault(c.fault);
            SensorWriter writer(f.link.Bluetooth, f.link.sensor, f.link.lamps, f.clock, f.master, f.sensor,
                                {f.sensor.id, f.link.Bluetooth.connection()});
            const auto null = writer.nullOffsets();
            EXPECT_EQ(null.reference.outcome, F) << c.fault;
            // In this connection the offsets were zeroed at a temperature that is not the unit's reference.
            EXPECT_EQ(f.link.lamps.sensorText(), "Calibration Error") << c.fault;
        }
        LinkFixture again({}, dir.path());
        EXPECT_EQ(again.connect(), !c.noted) << c.fault;
        EXPECT_EQ(again.boxes().size(), c.noted ? 1u : 0u) << c.fault;
    }
}

// A writer writes only into the unit its values were read from: the serial
// number on the line is read before the first write, and values read at an
// earlier connection, another serial number on the line, or one that cannot
// be read get no write at all, whichever write is asked for. Only the reads
// go out, the unit and the system's copy stay as they were, and the link
// stays up.
TEST(SensorWriter, NothingIsWrittenIntoAUnitTheValuesWereNotReadFrom)
{
    using Verdict = SensorMemory::UnitCheck::Verdict;
    struct Case {
        const char* name;
        const char* serialOnLine; // poked into the unit after the connection; null: as it was
        bool earlierConnection;   // the values were read at the connection before
        const char* fault;
        Verdict verdict;
        std::optional<int64_t> onLine;
        Strings sent;
    };
    const Case cases[] = {
        {"another unit under the link", "\x03\x09", false, "", Verdict::otherUnit, 777, {"E12", "E13"}},
        {"read at an earlier connection", nullptr, true, "", Verdict::earlierConnection, 1234, {"E12", "E13"}},
        {"another unit, read at an earlier connection", "\x03\x09", true, "", Verdict::earlierConnection, 777,
         {"E12", "E13"}},
        {"serial number refused", nullptr, false, "refuse E13", Verdict::serialUnread, std::nullopt, {"E12", "E13"}},
        {"serial number garbled", nullptr, false, "value zz E12", Verdict::serialUnread, std::nullopt, {"E12"}},
    };
    const std::pair<const char*, std::function<void(SensorWriter&)>> writes[] = {
        {"identity", [](SensorWriter& s) { s.writeID({300, 2, 10, 5}); }},
        {"text", [](SensorWriter& s) { s.writeText(0x14, ".0061  "); }},
        {"coefficient", [](SensorWriter& s) { s.writeTC(45); }},
        {"calibration", [](SensorWriter& s) { s.writeCoefficients({{0x14, ".0061  "}}, 45); }},
        {"null", [](SensorWriter& s) { s.nullOffsets(); }},
    };
    for (const Case& c : cases)
        for (const auto& [what, write] : writes) {
            Writes w;
            ASSERT_TRUE(w.up());
            if (c.serialOnLine)
                w.f.device.poke(0x12, c.serialOnLine);
            if (*c.fault)
                w.f.device.fault(c.fault);
            w.f.sensor.lrcorrection = 1.5;
            const std::string image = w.memory().image();
            const uint64_t connection = w.f.link.Bluetooth.connection() - (c.earlierConnection ? 1 : 0);
            SensorWriter writer = w.writerOf({1234, connection});
            write(writer);
            EXPECT_EQ(writer.unitCheck().verdict, c.verdict) << c.name << ", " << what;
            EXPECT_EQ(writer.unitCheck().onLine, c.onLine) << c.name << ", " << what;
            EXPECT_EQ(w.f.sent(), c.sent) << c.name << ", " << what;
            EXPECT_TRUE(w.memory().image() == image) << c.name << ", " << what;
            EXPECT_EQ(w.f.sensor.id, 1234) << c.name << ", " << what;
            EXPECT_EQ(w.f.sensor.tCoeff, 0x24) << c.name << ", " << what;
            EXPECT_EQ(w.f.sensor.LRMCal1, 0.05) << c.name << ", " << what;
            EXPECT_EQ(w.f.sensor.lrcorrection, 1.5) << c.name << ", " << what;
            EXPECT_TRUE(writer.linkUp()) << c.name << ", " << what;
        }
}

// The same unit at the same connection passes the gate; a unit silent on the
// serial number's read is given up on as any silent unit is, and nothing is written.
TEST(SensorWriter, TheSerialNumberIsReadOnceAndASilentUnitIsGivenUp)
{
    Writes w;
    ASSERT_TRUE(w.up());
    SensorWriter writer = w.writer();
    EXPECT_TRUE(writer.mayWrite());
    writer.writeTC(45);
    writer.writeText(0x14, ".0061  ");
    const Strings sent = w.f.sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "E13"), 1) << "read once for the writer's writes";

    Writes s;
    ASSERT_TRUE(s.up());
    const std::string image = s.memory().image();
    s.f.device.fault("drop E12");
    SensorWriter silent = s.writer();
    for (const SensorWriter::Step& step : silent.writeID({300, 2, 10, 5}))
        EXPECT_EQ(step.outcome, N);
    EXPECT_EQ(silent.unitCheck().verdict, SensorMemory::UnitCheck::Verdict::linkDown);
    EXPECT_FALSE(silent.linkUp());
    EXPECT_EQ(s.f.link.lamps.getSensorLink(), Globals::linkstatus::off);
    for (const std::string& c : s.f.sent())
        EXPECT_NE(c[0], 'W') << c;
    EXPECT_TRUE(s.memory().image() == image);
}
