// What the sensor service window may write into the unit, decided before
// anything is sent, and what it says afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/cSensor.h"
#include "service/ServicePlan.h"

using SensorMemory::Left;
using SensorMemory::WriteOutcome;

namespace {

// The identity cells in the order written, each with the outcome given.
std::vector<SensorMemory::ByteWrite> identity(const std::vector<WriteOutcome>& outcomes)
{
    // Write order as the reports read it: the serial number's high byte, then its low byte, then
    // model, revision and calibration number.
    const int64_t addresses[] = {0x12, 0x13, 0x0F, 0x10, 0x11};
    std::vector<SensorMemory::ByteWrite> out;
    // At most five steps are built; a shorter outcome list yields fewer steps, and the reports
    // still name the steps that are absent as not written (see the {W, F} case).
    for (std::size_t i = 0; i < outcomes.size() && i < 5; ++i)
        out.push_back({addresses[i], outcomes[i], Left::unchanged, {}});
    return out;
}

// One text-cell result per outcome, in the plan's cell order, with both texts empty.
std::vector<SensorMemory::TextWrite> texts(const std::vector<WriteOutcome>& outcomes)
{
    std::vector<SensorMemory::TextWrite> out;
    for (WriteOutcome o : outcomes)
        out.push_back({o, Left::unchanged, "", ""});
    return out;
}

// A coefficient written (or not) with its reference.
SensorMemory::TCWrite coefficient(WriteOutcome o)
{
    // A default TCWrite; only a written coefficient also gets a written reference, here with both
    // temperatures equal.
    SensorMemory::TCWrite tc;
    tc.coefficient = o;
    if (o == WriteOutcome::written)
        tc.reference = {WriteOutcome::written, 31.25, 31.25};
    return tc;
}

} // namespace

// Inclusive bounds: 65535 passes and 65536 is refused. Spaces and leading zeros are accepted,
// while a sign, a decimal point, trailing text, an empty string or a digit run too long for int64
// yields nullopt.
TEST(ServicePlan, WholeNumbersAreWholeAndInRange)
{
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    const Case cases[] = {
        {"300", 300}, {" 00007 ", 7}, {"0", 0},       {"65535", 65535}, {"65536", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt}, {"12.5", std::nullopt}, {"-1", std::nullopt},
        {"7 x", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Service::wholeNumber(c.text, 0, 65535), c.value) << c.text;
}

// Each result is the seven bytes of the cell: a leading + and leading or trailing zeros are
// dropped, and spaces pad the text to seven. For example, "+0.0061" becomes ".0061" plus two
// spaces, while "+12.34567" becomes "12.34567", eight characters, and is refused.
TEST(ServicePlan, ACalibrationValueBecomesTheExactBytesOfItsCellOrIsRefused)
{
    struct Case {
        const char* text;
        const char* dp;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"+.0500", ".", ".05    "},
        {"0.05", ".", ".05    "},
        {"+0.0061", ".", ".0061  "},
        {"0.006103", ".", ".006103"},
        {"-.0100", ".", "-.01   "},
        {"-0.0000", ".", "0      "},
        {"12", ".", "12     "},
        {"123.4567", ".", std::nullopt},
        // The desktop's comma, or a point, in the unit's own form.
        {"+0,0061", ",", ".0061  "},
        {"0.0061", ",", ".0061  "},
        {"0,0061", ".", std::nullopt},
        // Digits that do not fit are refused, never cut.
        {"+12.34567", ".", std::nullopt},
        {"0.0000001", ".", std::nullopt},
        {"", ".", std::nullopt},
        {"  ", ".", std::nullopt},
        {"abc", ".", std::nullopt},
        {"1e3", ".", std::nullopt},
        {"1.2.3", ".", std::nullopt},
        {"+", ".", std::nullopt},
        {".5x", ".", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Service::cellText(c.text, c.dp), c.bytes) << c.text << " with " << c.dp;
    // With "," as the desktop separator the comma is taken; with "." a comma makes the text no
    // number.
    EXPECT_EQ(Service::decimalNumber("-1,25", ","), -1.25);
    EXPECT_EQ(Service::decimalNumber("1,25", "."), std::nullopt);
}

TEST(ServicePlan, TheIdentityIsCheckedBeforeAnythingIsSent)
{
    // The four texts are serial number, model, revision and calibration number, in that order;
    // identity is set only when all four pass.
    Service::IdentityPlan p = Service::planIdentity({"300", "2", "10", "5"});
    ASSERT_TRUE(p.identity);
    EXPECT_EQ(*p.identity, (SensorMemory::Identity{300, 2, 10, 5}));

    struct Case {
        Service::IdentityTexts texts;
        const char* refusal;
    };
    // Each case breaks one field. The serial number is bounded by 65535 and the other three by
    // 255, so a revision of "300" is refused.
    const Case cases[] = {
        {{"70000", "2", "10", "5"}, "The serial number must be a whole number from 0 to 65535. Nothing was written."},
        {{"300", "abc", "10", "5"}, "The model must be a whole number from 0 to 255. Nothing was written."},
        {{"300", "2", "300", "5"}, "The revision must be a whole number from 0 to 255. Nothing was written."},
        {{"300", "2", "10", ""}, "The calibration number must be a whole number from 0 to 255. Nothing was written."},
    };
    for (const Case& c : cases) {
        p = Service::planIdentity(c.texts);
        EXPECT_FALSE(p.identity);
        EXPECT_EQ(p.refusal, c.refusal);
    }
}

namespace {

// What the fields show: the LR, AP and AX A coefficients, the skew, the temperature coefficient,
// then the three corrections.
Service::CalibrationTexts shownTexts()
{
    return {"+.0500", "+.1000", "+.1000", "+.0000", "36", "+.0000", "+.0000", "+.0000"};
}

} // namespace

// Every coefficient differs from what is shown, so every cell is planned. The model alone decides
// the addresses and order: model 2 goes LR, AP, AX, skew, and model 1 goes LR, skew, AP, AX,
// ascending by address in both.
TEST(ServicePlan, TheCellsFollowTheModelsLayoutAndOrder)
{
    Service::CalibrationTexts typed{"+.0510", "+.0900", "+.1100", "-.0200", "45", "+1.5", "-0.25", "0"};
    struct Case {
        int64_t model;
        std::vector<std::pair<std::string, int64_t>> cells;
    };
    const Case cases[] = {
        {2, {{"LR Coefficient A", 0x14}, {"AP Coefficient A", 0x1E}, {"AX Coefficient A", 0x28},
             {"Skew Coefficient", 0x32}}},
        {1, {{"LR Coefficient A", 0x14}, {"Skew Coefficient", 0x1C}, {"AP Coefficient A", 0x32},
             {"AX Coefficient A", 0x50}}},
    };
    for (const Case& c : cases) {
        const Service::CalibrationPlan plan = Service::planCalibration(typed, shownTexts(), c.model, ".");
        ASSERT_TRUE(plan.refusal.empty()) << plan.refusal;
        ASSERT_EQ(plan.cells.size(), c.cells.size());
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(plan.cells[i].name, c.cells[i].first);
            EXPECT_EQ(plan.cells[i].cell.address, c.cells[i].second) << c.cells[i].first;
            EXPECT_EQ(plan.cells[i].cell.bytes.size(), 7u);
        }
        // "+.0510" loses its + and its trailing zero: ".051" and three spaces.
        EXPECT_EQ(plan.cells[0].cell.bytes, ".051   ");
        EXPECT_EQ(plan.cells[0].failMessage, "Error writing LR Coefficient A.");
        // The temperature coefficient and the corrections are parsed from the typed texts in every
        // model; they never become cells.
        EXPECT_EQ(plan.tCoeff, 45);
        EXPECT_EQ(plan.lrCorrection, 1.5);
        EXPECT_EQ(plan.apCorrection, -0.25);
    }
}

// A cell is planned only when its typed text differs from the shown text. Here only apA differs,
// so the other cells keep whatever digits the unit holds.
TEST(ServicePlan, AnUntouchedValueStaysInTheUnitWithAllItsDigits)
{
    Service::CalibrationTexts typed = shownTexts();
    typed.apA = "+.0950";
    const Service::CalibrationPlan plan = Service::planCalibration(typed, shownTexts(), 2, ".");
    ASSERT_EQ(plan.cells.size(), 1u);
    EXPECT_EQ(plan.cells[0].cell, (SensorMemory::TextCell{0x1E, ".095   "}));
    // Only the temperature coefficient and the corrections otherwise.
    EXPECT_TRUE(Service::planCalibration(shownTexts(), shownTexts(), 2, ".").cells.empty());
}

// A cell in doubt (a note stands for it, or it holds no number) is written
// as its field shows it, untouched or not; the others only when typed.
TEST(ServicePlan, ACellInDoubtIsWrittenAsItsFieldShowsIt)
{
    // Collects the planned addresses in plan order, so both the choice of cells and their order
    // are checked.
    const auto addresses = [](const Service::CalibrationPlan& plan) {
        std::vector<int64_t> out;
        for (const Service::PlannedCell& c : plan.cells)
            out.push_back(c.cell.address);
        return out;
    };
    Service::CalibrationTexts typed = shownTexts();
    typed.axA = "+.1100";
    // The last argument names fields in doubt: lrfldA is planned although untouched, axA because
    // it was typed, and AP and skew not at all.
    const Service::CalibrationPlan plan = Service::planCalibration(typed, shownTexts(), 2, ".", {"lrfldA"});
    ASSERT_TRUE(plan.refusal.empty()) << plan.refusal;
    EXPECT_EQ(addresses(plan), (std::vector<int64_t>{0x14, 0x28}));
    // A cell in doubt gets the bytes cellText makes from its shown text, "+.0500" giving ".05"
    // padded to seven.
    EXPECT_EQ(plan.cells[0].cell.bytes, Service::cellText(shownTexts().lrA, ".").value());
    // In model 1's order, the skew in doubt among them.
    EXPECT_EQ(addresses(Service::planCalibration(typed, shownTexts(), 1, ".", {"lrfldA", "skewfld"})),
              (std::vector<int64_t>{0x14, 0x1C, 0x50}));
    // A cell in doubt shown empty (it holds no number) must be typed: nothing is written.
    Service::CalibrationTexts empty = shownTexts();
    empty.skew = "";
    // Typed and shown are both the empty set here, so the skew cannot be written as shown and the
    // whole plan is refused.
    const Service::CalibrationPlan refused = Service::planCalibration(empty, empty, 2, ".", {"skewfld"});
    EXPECT_TRUE(refused.cells.empty());
    EXPECT_EQ(refused.refusal, "The Skew Coefficient \"\" is not a number that fits the sensor unit's 7 characters. "
                               "Nothing was written.");
}

// Each case spoils one value of a different kind: a cell too long, a cell in doubt shown empty, a
// temperature coefficient over 255, or a correction that is no number.
TEST(ServicePlan, OneValueThatDoesNotFitRefusesTheWholeWrite)
{
    struct Case {
        Service::CalibrationTexts typed;
        const char* refusal;
    };
    Service::CalibrationTexts tooLong = shownTexts();
    tooLong.axA = "+12.34567";
    Service::CalibrationTexts empty = shownTexts();
    empty.skew = "";
    Service::CalibrationTexts tc = shownTexts();
    tc.tc = "256";
    Service::CalibrationTexts correction = shownTexts();
    correction.lrB = "x";
    const Case cases[] = {
        {tooLong, "The AX Coefficient A \"+12.34567\" is not a number that fits the sensor unit's 7 characters. "
                  "Nothing was written."},
        {empty, "The Skew Coefficient \"\" is not a number that fits the sensor unit's 7 characters. Nothing was "
                "written."},
        {tc, "The temperature coefficient must be a whole number from 0 to 255. Nothing was written."},
        {correction, "The correction \"x\" is not a number. Nothing was written."},
    };
    for (const Case& c : cases) {
        Service::CalibrationTexts typed = c.typed;
        typed.lrA = "+.0510"; // a change that would be written
        const Service::CalibrationPlan plan = Service::planCalibration(typed, shownTexts(), 2, ".");
        EXPECT_EQ(plan.refusal, c.refusal);
        // A refusal empties the plan, so not even the valid lrA change is sent.
        EXPECT_TRUE(plan.cells.empty());
    }
}

TEST(ServicePlan, TheReportsSayWhatTheUnitHoldsAndWhatItDoesNot)
{
    const auto W = WriteOutcome::written, F = WriteOutcome::failed, N = WriteOutcome::notSent;
    // An empty report means there is nothing to tell; only failures produce text.
    EXPECT_EQ(Service::identityReport(identity({W, W, W, W, W})), "");
    // Only the first two steps exist: the high byte written and the low byte failed, so the serial
    // number is partly written and the three later cells are not written.
    EXPECT_EQ(Service::identityReport(identity({W, F})),
              "Error Saving to Dorvan\n\nNot written: model, revision, calibration number.\nPartly written: only "
              "the serial number's high byte was written. Write it again before the unit is used.");
    EXPECT_EQ(Service::identityReport(identity({W, W, W, F, N})),
              "Error Saving to Dorvan\n\nWritten into the sensor unit: serial number, model.\nNot written: "
              "revision, calibration number.");

    // Against shownTexts every coefficient differs, so the plan holds four cells in model 2's
    // order, and the outcomes below map to LR, AP, AX and skew.
    Service::CalibrationTexts typed{"+.0510", "+.0900", "+.1100", "-.0200", "45", "0", "0", "0"};
    const Service::CalibrationPlan plan = Service::planCalibration(typed, shownTexts(), 2, ".");
    EXPECT_EQ(Service::calibrationReport(plan, texts({W, W, W, W}), coefficient(W), "."), "");
    // Both the failed and the not-sent cell get an error line and are listed as not written; the
    // written coefficient joins the written list.
    EXPECT_EQ(Service::calibrationReport(plan, texts({W, F, W, N}), coefficient(W), "."),
              "Error writing AP Coefficient A.\nError writing Skew Coefficient.\n\nWritten into the sensor unit: "
              "LR Coefficient A, AX Coefficient A, temperature coefficient.\nNot written: AP Coefficient A, Skew "
              "Coefficient.");
    // Only the coefficient failed, so every cell is listed as written and the coefficient alone as
    // not written.
    EXPECT_EQ(Service::calibrationReport(plan, texts({W, W, W, W}), coefficient(F), "."),
              "Error writing temperature coefficient.\n\nWritten into the sensor unit: LR Coefficient A, AP "
              "Coefficient A, AX Coefficient A, Skew Coefficient.\nNot written: temperature coefficient.");
}

// A failed write says what the unit holds now: each value by what became of
// it, with the text a cell holds in part, and the reference temperature.
TEST(ServicePlan, TheReportsSayWhatAWriteLeftInTheUnit)
{
    const auto W = WriteOutcome::written, F = WriteOutcome::failed;
    Service::CalibrationTexts typed{"+.0510", "+.0900", "+.1100", "-.0200", "45", "0", "0", "0"};
    const Service::CalibrationPlan plan = Service::planCalibration(typed, shownTexts(), 2, ".");
    // Each cell outcome selects its own sentence: restored, partly written quoting the first text
    // (what the cell holds), unknown as may be partly written, and written.
    const std::vector<SensorMemory::TextWrite> cells{{F, Left::restored, "0.05000", "0.05000"},
                                                     {F, Left::partlyWritten, ".095000", "0.10000"},
                                                     {F, Left::unknown, "", "0.10000"},
                                                     {W, Left::unchanged, "-.02   ", "0.00000"}};
    SensorMemory::TCWrite tc = coefficient(W);
    // A failed reference adds the compensation error and a closing sentence that gives the held
    // temperature (third value) and the present one (second value), with three decimals and the
    // "," separator: 25.25 becomes "25,250".
    tc.reference = {F, 31.25, 25.25};
    EXPECT_EQ(Service::calibrationReport(plan, cells, tc, ","),
              "Error writing LR Coefficient A.\nError writing AP Coefficient A.\nError writing AX Coefficient A.\n"
              "Unable to set temperature compensation.\n\n"
              "Written into the sensor unit: Skew Coefficient, temperature coefficient.\n"
              "Not written, the old value restored: LR Coefficient A.\n"
              "Partly written: the AP Coefficient A holds \".095000\". Write it again before the unit is used.\n"
              "May be partly written, to be written again before the unit is used: AX Coefficient A.\n"
              "The sensor unit holds the reference temperature 25,250 \u00B0C; the present temperature is "
              "31,250 \u00B0C.");

    // With the link lost: said once, with what the link said, and the
    // fields whose value could not be read back marked.
    const Service::Said said = Service::calibrationSaid(plan, {texts({W, F, F, F}), coefficient(F)}, {},
                                                        {true, {"Communication time out."}}, ".");
    EXPECT_EQ(said.notice, "");
    EXPECT_EQ(said.box, "Error writing AP Coefficient A.\nError writing AX Coefficient A.\nError writing Skew "
                        "Coefficient.\nError writing temperature coefficient.\nCommunication time out.\n\n"
                        "Written into the sensor unit: LR Coefficient A.\nNot written: AP Coefficient A, AX "
                        "Coefficient A, Skew Coefficient, temperature coefficient.\nThe link to the sensor unit is "
                        "lost: nothing more was sent or read back. Connect again and read the properties before "
                        "the unit is used.");
    // Every failed cell and the failed coefficient are named by field, in plan order with tcfield
    // last.
    EXPECT_EQ(said.notReadBack, (std::vector<std::string_view>{"apfldA", "axfldA", "skewfld", "tcfield"}));
}

// "Saved" only for what went into the unit; the zero corrections stay in Kavren.
TEST(ServicePlan, TheSavedNoticeSaysWhatWentToTheUnitAndWhatStaysInKavren)
{
    const std::string stays = "The zero corrections are kept in Kavren only: the sensor unit does not store them, "
                              "and the next connection's zeroing clears them.";
    // The first flag picks between the whole calibration and the temperature coefficient alone as
    // what was saved; the second appends the note that corrections stay local.
    EXPECT_EQ(Service::calibrationSavedMessage(true, false), "Calibration saved to Dorvan.");
    EXPECT_EQ(Service::calibrationSavedMessage(true, true), "Calibration saved to Dorvan.\n" + stays);
    EXPECT_EQ(Service::calibrationSavedMessage(false, true), "Temperature coefficient saved to Dorvan.\n" + stays);

    // Only a correction typed: the notice of a write that went through.
    Service::CalibrationTexts typed = shownTexts();
    typed.lrB = "+1.5";
    const Service::CalibrationPlan plan = Service::planCalibration(typed, shownTexts(), 2, ".");
    // A typed correction counts as a change even when no cell is planned.
    EXPECT_TRUE(Service::changesCorrections(plan));
    // Untouched, a correction keeps every digit the system holds; typed, it is taken.
    cSensor sensor;
    sensor.lrcorrection = 0.25;
    sensor.axcorrection = -0.022631;
    // lrB was typed, so lrcorrection takes 1.5; the AX correction was untouched, so -0.022631
    // keeps its digits instead of the shown "+.0000".
    Service::applyCorrections(plan, sensor);
    EXPECT_EQ(sensor.lrcorrection, 1.5);
    EXPECT_EQ(sensor.axcorrection, -0.022631);
    EXPECT_FALSE(Service::changesCorrections(Service::planCalibration(shownTexts(), shownTexts(), 2, ".")));
    // With no cells, the notice speaks of the temperature coefficient and adds the corrections
    // note; the box stays empty.
    const Service::Said said = Service::calibrationSaid(plan, {{}, coefficient(WriteOutcome::written)},
                                                        {true, true, true}, {}, ".");
    EXPECT_EQ(said.box, "");
    EXPECT_EQ(said.notice, "Temperature coefficient saved to Dorvan.\n" + stays);
}

TEST(ServicePlan, ServiceModeAndThePressGuard)
{
    struct Case {
        bool alt, control, shift, service;
    };
    // Shift with alt or with control enters service mode; any key alone, or no key, does not.
    const Case cases[] = {{false, false, false, false}, {true, false, false, false}, {false, false, true, false},
                          {true, false, true, true},    {false, true, true, true},   {false, true, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Service::serviceMode(c.alt, c.control, c.shift), c.service) << c.alt << c.control << c.shift;
    // Of the two values, a gap of 9 from the earlier one is swallowed and a gap of 10 is not, so
    // the limit lies between them.
    EXPECT_TRUE(Service::swallowPress(1009, 1000));
    EXPECT_FALSE(Service::swallowPress(1010, 1000));
}

// After a failure each cell is named by what its last read found: a serial
// number put back or left as neither number, one byte that may have been
// written (never "partly written"), a byte that is neither old nor new, a
// coefficient taken without its reference; each failure said once.
TEST(ServicePlan, TheReportsNameWhatTheLastReadFound)
{
    const auto W = WriteOutcome::written, F = WriteOutcome::failed, N = WriteOutcome::notSent;
    using Steps = std::vector<SensorMemory::ByteWrite>;
    // The failed high byte is read back as restored, and the untouched low byte stays, so the
    // serial number is reported as restored.
    const Steps restored{{0x12, F, Left::restored, 0x04}, {0x13, F, Left::unchanged, 0xD2}, {0x0F, N, Left::unchanged, {}},
                         {0x10, N, Left::unchanged, {}}, {0x11, N, Left::unchanged, {}}};
    EXPECT_EQ(Service::identityReport(restored), "Error Saving to Dorvan\n\nNot written: model, revision, calibration "
                                                 "number.\nNot written, the old value restored: serial number.");
    // The high byte 0x01 was written over an unchanged low byte 0xD2, giving 0x01D2 = 466, printed
    // with five digits as 00466.
    const Steps neither{{0x12, W, Left::unchanged, 0x01}, {0x13, F, Left::unchanged, 0xD2}, {0x0F, N, Left::unchanged, {}},
                        {0x10, N, Left::unchanged, {}}, {0x11, N, Left::unchanged, {}}};
    EXPECT_EQ(Service::identityReport(neither),
              "Error Saving to Dorvan\n\nNot written: model, revision, calibration number.\nPartly written: the "
              "sensor unit's serial number is now 00466, neither the old number nor the new. Write it again before the "
              "unit is used.");
    // Model failed with an unknown read and calibration failed partly written with 9 read back. A
    // single byte partly written is reported as neither old nor new with the value it holds.
    const Steps bytes{{0x12, W, Left::unchanged, 0x01}, {0x13, W, Left::unchanged, 0x2C}, {0x0F, F, Left::unknown, {}},
                      {0x10, W, Left::unchanged, 10}, {0x11, F, Left::partlyWritten, 9}};
    EXPECT_EQ(Service::identityReport(bytes),
              "Error Saving to Dorvan\n\nWritten into the sensor unit: serial number, revision.\nNeither the old value "
              "nor the new: the calibration number holds 9. Write it again before the unit is used.\nMay have been "
              "written, to be written again before the unit is used: model.");
    // Model now written and calibration unread: the neither-old-nor-new sentence disappears, and
    // calibration moves to may have been written.
    Steps calibrationUnseen = bytes;
    calibrationUnseen[2] = {0x0F, W, Left::unchanged, 2};
    calibrationUnseen[4] = {0x11, F, Left::unknown, {}};
    EXPECT_EQ(Service::identityReport(calibrationUnseen),
              "Error Saving to Dorvan\n\nWritten into the sensor unit: serial number, model, revision.\nMay have been "
              "written, to be written again before the unit is used: calibration number.");

    // Only the temperature coefficient differs from the shown texts (45 against 36), so no cell is
    // planned.
    Service::CalibrationTexts typed{"+.0500", "+.1000", "+.1000", "+.0000", "45", "0", "0", "0"};
    const Service::CalibrationPlan plan = Service::planCalibration(typed, shownTexts(), 2, ".");
    ASSERT_TRUE(plan.cells.empty()) << "only the coefficient is written";
    // Left as unconfirmed, the report quotes the held value, 45, and explains that the reference
    // was not set with it.
    SensorMemory::TCWrite taken;
    taken.coefficient = F;
    taken.left = Left::unconfirmed;
    taken.held = 45;
    EXPECT_EQ(Service::calibrationReport(plan, {}, taken, "."),
              "Error writing temperature coefficient.\n\nNot confirmed: the sensor unit took the temperature "
              "coefficient 45 but did not confirm it in time, so its reference temperature was not set with it. "
              "Write it again before the unit is used.");
    SensorMemory::TCWrite unseen;
    unseen.coefficient = F;
    unseen.left = Left::unknown;
    EXPECT_EQ(Service::calibrationReport(plan, {}, unseen, "."),
              "Error writing temperature coefficient.\n\nMay have been written, to be written again before the unit "
              "is used: temperature coefficient.");

    // The null's compensation step and its reference are one failure, said once.
    SensorMemory::NullWrite null;
    null.answered = false;
    // The link text about compensation is not repeated: the box opens with one compensation line,
    // and the third text is appended last.
    const Service::Said said =
        Service::nullSaid(null, {false, {"failure setting Temp compensation"}, "Kavren could not keep its note."}, ".");
    EXPECT_EQ(said.box, "Unable to set temperature compensation.\n\nThe sensor unit reported no temperature it can "
                        "hold as its reference: its reference temperature was left as it was.\nNull the offsets again "
                        "before the unit is used.\nKavren could not keep its note.");
}

// A write that did not go to the unit on the line says why, naming the unit
// the values were read from and the one on the line, then what the link said.
TEST(ServicePlan, AWriteRefusedForAnotherUnitNamesBothUnits)
{
    using Verdict = SensorMemory::UnitCheck::Verdict;
    // A check carries its verdict, the unit the values were read from, and the serial number read
    // on the line, if any.
    struct Case {
        SensorMemory::UnitCheck check;
        std::vector<std::string> held;
        std::string said;
    };
    const std::string first = " Read Properties first, then write again. Nothing was written.";
    // sameUnit gives no refusal. Serial numbers print as five digits, 1234 as 01234 and 777 as
    // 00777. Only serialUnread appends the link's messages after a newline.
    const Case cases[] = {
        {{Verdict::sameUnit, {1234, 2}, 1234}, {}, ""},
        {{Verdict::linkDown, {1234, 2}, std::nullopt}, {}, "The sensor unit is not connected. Nothing was written."},
        {{Verdict::earlierConnection, {1234, 1}, 777},
         {},
         "These values were read from the sensor unit 01234 at an earlier connection; the sensor unit connected "
         "now is 00777." + first},
        {{Verdict::earlierConnection, {1234, 1}, 1234},
         {},
         "These values were read from the sensor unit 01234 at an earlier connection, before it was connected "
         "again." + first},
        {{Verdict::earlierConnection, {0, 0}, 777},
         {},
         "These values were not read from the sensor unit connected now, 00777." + first},
        {{Verdict::otherUnit, {1234, 2}, 777},
         {},
         "These values were read from the sensor unit 01234, but the sensor unit connected now is 00777." + first},
        {{Verdict::serialUnread, {1234, 2}, std::nullopt},
         {"Communication time out."},
         "The serial number of the sensor unit connected now could not be read, so it may not be the unit 01234 "
         "these values were read from. Nothing was written.\nCommunication time out."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Service::unitRefusal(c.check, c.held), c.said) << c.said;

    // The same two situations produce notes that direct the user to Read Properties instead of
    // refusing.
    EXPECT_EQ(Service::earlierConnectionNote({1234, 1}, 777),
              "Read from the sensor unit 01234 at an earlier connection, not from the sensor unit connected now, "
              "00777. Read Properties shows what it holds.");
    EXPECT_EQ(Service::earlierConnectionNote({1234, 1}, 1234),
              "Read from the sensor unit 01234 at an earlier connection, before it was connected again. Read "
              "Properties shows what it holds.");
}

// A temperature coefficient the connection could not read (its field
// empty) is written only when one is typed, never as a 0 or what the field
// stood for; a write with nothing to send is refused before anything is
// sent; what is said of a write names the coefficient left as it was.
TEST(ServicePlan, ACoefficientNotReadIsWrittenOnlyWhenTyped)
{
    // An empty shown temperature coefficient, together with false as the last argument below,
    // stands for a coefficient not read at this connection.
    Service::CalibrationTexts shown = shownTexts();
    shown.tc = "";
    struct Case {
        const char* name;
        std::string lrA, tc;
        std::optional<int64_t> tCoeff;
        std::size_t cells;
        bool refused;
    };
    // Untouched and unread, nothing is sent and the write is refused; a typed slope alone gives
    // one cell and no coefficient; a typed coefficient is taken; "4x" is refused.
    const Case cases[] = {
        {"nothing typed", shown.lrA, "", std::nullopt, 0, true},
        {"a slope typed", "+.0061", "", std::nullopt, 1, false},
        {"the coefficient typed", shown.lrA, "40", 40, 0, false},
        {"a coefficient that is no number", shown.lrA, "4x", std::nullopt, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Service::CalibrationTexts typed = shown;
        typed.lrA = c.lrA;
        typed.tc = c.tc;
        const Service::CalibrationPlan plan = Service::planCalibration(typed, shown, 2, ".", {}, false);
        EXPECT_EQ(plan.tCoeff, c.tCoeff);
        EXPECT_EQ(plan.cells.size(), c.cells);
        EXPECT_EQ(!plan.refusal.empty(), c.refused) << plan.refusal;
        if (c.refused) {
            // Every refusal ends with the same closing sentence.
            EXPECT_TRUE(plan.refusal.ends_with("Nothing was written.")) << plan.refusal;
        }
    }
    // Read, it is written as shown (as ever).
    EXPECT_EQ(Service::planCalibration(shownTexts(), shownTexts(), 2, ".", {}, true).tCoeff, 36);

    // The slope alone went in: saved, and the coefficient named as not written.
    Service::CalibrationTexts typed = shown;
    typed.lrA = "+.0061";
    const Service::CalibrationPlan plan = Service::planCalibration(typed, shown, 2, ".", {}, false);
    const std::string left = "The temperature coefficient was not written: it could not be read from the sensor "
                             "unit at this connection, and none was typed.";
    // The coefficient is left empty (not sent) and the single cell is written; the notice adds the
    // sentence about the unread coefficient.
    const Service::Said saved =
        Service::calibrationSaid(plan, {texts({WriteOutcome::written}), {}}, {false, true, true}, {}, ".");
    EXPECT_EQ(saved.box, "");
    EXPECT_EQ(saved.notice, "Calibration saved to Dorvan.\n" + left);
    // Refused: the coefficient is not among the failures, and keeps no mark.
    const Service::Said refused =
        Service::calibrationSaid(plan, {texts({WriteOutcome::failed}), {}}, {false, true, true}, {}, ".");
    // The search for "temperature coefficient." would match its error line, so the coefficient is
    // not reported as a failure.
    EXPECT_EQ(refused.box.find("temperature coefficient."), std::string::npos) << refused.box;
    EXPECT_NE(refused.box.find(left), std::string::npos) << refused.box;
    // An unsent coefficient is never marked as not read back.
    EXPECT_EQ(std::count(refused.notReadBack.begin(), refused.notReadBack.end(), "tcfield"), 0);
}

// An identity field left empty because its value could not be read is
// refused naming that, not as a number out of range.
TEST(ServicePlan, AnIdentityValueNotReadIsRefusedSayingSo)
{
    const Service::IdentityTexts t{"01212", "", "3", "7"};
    // The second argument names the identity fields that could not be read; an empty field named
    // there gets the could-not-be-read refusal.
    EXPECT_EQ(Service::planIdentity(t, {"modelnum"}).refusal,
              "The model could not be read from the sensor unit at this connection: Read Properties, or type it. "
              "Nothing was written.");
    // Without that name, the same empty model falls back to the range refusal.
    EXPECT_EQ(Service::planIdentity(t).refusal, "The model must be a whole number from 0 to 255. Nothing was written.");
    EXPECT_EQ(Service::planIdentity({"", "2", "3", "7"}, {"serialnum"}).refusal,
              "The serial number could not be read from the sensor unit at this connection: Read Properties, or type "
              "it. Nothing was written.");
    // A field named as unread that now holds a valid number is accepted.
    EXPECT_TRUE(Service::planIdentity({"01212", "2", "3", "7"}, {"modelnum"}).identity.has_value());
}
