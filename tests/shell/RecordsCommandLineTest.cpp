#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "shell/RecordsCommandLine.h"

using namespace Globals;

namespace {

// 10^308 written in full, as a field takes a number: the largest power of
// ten a double holds; in centimetres it is more than a double holds.
const std::string kLargeNumber = "1" + std::string(308, '0');
// 10^400: more than a double holds at all.
const std::string kHugeNumber = "1" + std::string(400, '0');

// The live record before a command line: level transtibial, pyramid down, an old id.
ClientFields seeded()
{
    ClientFields f;
    f.prescriptionID = 9;
    f.id = "old";
    f.amplevel = amputationlevel::transtibial;
    f.ampside = amputationside::left;
    f.bodywt = 55;
    f.Porientation = pyramidorientation::down;
    f.sensorHt = 20;
    return f;
}

struct Case {
    const char* line;
    int64_t prescription;
    const char* id;
    amputationlevel level;
    amputationside side;
    double bodywt;
    pyramidorientation orientation;
    double sensorHt;
};

} // namespace

TEST(RecordsCommandLine, WritesEachFieldIntoTheClientFields)
{
    using L = amputationlevel;
    using S = amputationside;
    using O = pyramidorientation;
    const Case cases[] = {
        {"prog 1234/AB12/TF/R/154/U/12", 1234, "AB12", L::transfemoral, S::right, 70.0, O::up, 30.48},
        {"prog 1234/AB12/tf/l/154/U/12", 1234, "AB12", L::transfemoral, S::left, 70.0, O::up, 30.48},
        {"prog 1234/AB12/TT/L/154/d/12", 1234, "AB12", L::transtibial, S::left, 70.0, O::down, 30.48},
        // One field only: empty id, right side, no weight or height; level and orientation stay.
        {"prog 77", 77, "", L::transtibial, S::right, 0.0, O::down, 0.0},
        {"55/ID", 55, "ID", L::transtibial, S::right, 0.0, O::down, 0.0},
        // The prescription number is digits only: "12.9" is none, never 12.
        {"prog 12.9", 0, "", L::transtibial, S::right, 0.0, O::down, 0.0},
        {"prog x1", 0, "", L::transtibial, S::right, 0.0, O::down, 0.0},
        // The words are compared with the whole field: a leading blank matches nothing.
        {"prog 5/a/ TF/ L/10/ U/1", 5, "a", L::transtibial, S::right, 10 / 2.2, O::down, 2.54},
        // Fields after the seventh are ignored.
        {"prog 1/x/TF/L/22/U/10/extra/more", 1, "x", L::transfemoral, S::left, 10.0, O::up, 25.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ClientFields f = seeded();
        applyRecordsCommandLine(c.line, f, ".");
        EXPECT_EQ(f.prescriptionID, c.prescription);
        EXPECT_EQ(f.id, c.id);
        EXPECT_EQ(f.amplevel, c.level);
        EXPECT_EQ(f.ampside, c.side);
        EXPECT_DOUBLE_EQ(f.bodywt, c.bodywt);
        EXPECT_EQ(f.Porientation, c.orientation);
        EXPECT_DOUBLE_EQ(f.sensorHt, c.sensorHt);
    }
}

TEST(RecordsCommandLine, NumbersTooLargeToHoldNeverBecomeUndefined)
{
    ClientFields f = seeded();
    applyRecordsCommandLine("prog 99999999999999999999/id/TT/L/" + kLargeNumber + "/U/" + kLargeNumber, f, ".");
    EXPECT_EQ(f.prescriptionID, 0) << "a number the record cannot keep is no number";
    EXPECT_EQ(f.bodywt, 1e308 / 2.2);
    EXPECT_EQ(f.sensorHt, 0.0) << "an infinite height is no height";
    EXPECT_EQ(applyRecordsCommandLine("prog 1/id/TT/L/" + kHugeNumber + "/U/1", f, "."),
              (std::vector<RefusedField>{{5, kHugeNumber, Refused::tooLarge}}));
    EXPECT_EQ(f.bodywt, 0.0) << "a weight no double holds is no weight";

    applyRecordsCommandLine("prog -99999999999999999999/id/TT/L/nan/U/inf", f, ".");
    EXPECT_EQ(f.prescriptionID, 0);
    EXPECT_EQ(f.bodywt, 0.0);
    EXPECT_EQ(f.sensorHt, 0.0);
}

// A prescription number is taken only when the record keeps it exactly: up
// to 2^53 - 1. Beyond that two client numbers would share one stored value,
// so a larger one counts as none, and the field is named as refused; so is a
// number field whose text is no number. The other fields are taken as usual.
TEST(RecordsCommandLine, APrescriptionNumberTheRecordCannotKeepIsRefusedAndNamed)
{
    struct Case {
        std::string line;
        int64_t prescription;
        std::vector<RefusedField> refused;
    };
    const Case cases[] = {
        {"kavren 9007199254740991/JD-0427/TT/L/154/D/15.5", 9007199254740991, {}},
        {"kavren 1/JD-0427/TT/L/154/D/15.5", 1, {}},
        {"kavren 9007199254740992/JD-0427/TT/L/154/D/15.5", 0, {{1, "9007199254740992", Refused::tooLarge}}},
        {"kavren 9007199254740993/JD-0427/TT/L/154/D/15.5", 0, {{1, "9007199254740993", Refused::tooLarge}}},
        {"kavren 9223372036854775807/JD-0427/TT/L/154/D/15.5", 0, {{1, "9223372036854775807", Refused::tooLarge}}},
        {"kavren 99999999999999999999/JD-0427/TT/L/154/D/15.5", 0, {{1, "99999999999999999999", Refused::tooLarge}}},
        {"kavren 1e300/JD-0427/TT/L/154/D/15.5", 0, {{1, "1e300", Refused::notANumber}}},
        {"kavren x1/JD-0427/TT/L/154/D/15.5", 0, {{1, "x1", Refused::notANumber}}},
        {"kavren 12/JD-0427/TT/L/heavy/D/tall", 12,
         {{5, "heavy", Refused::notANumber}, {7, "tall", Refused::notANumber}}},
        {"kavren 12/JD-0427/TT/L/154/D/" + kLargeNumber, 12, {{7, kLargeNumber, Refused::tooLarge}}},
        // Missing weight and height fields are no number, as before, and
        // nothing to refuse; a missing prescription number is said.
        {"kavren 12/JD-0427", 12, {}},
        {"kavren /JD-0427/TT/L//D/", 0, {{1, "", Refused::empty}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ClientFields f = seeded();
        EXPECT_EQ(applyRecordsCommandLine(c.line, f, "."), c.refused);
        EXPECT_EQ(f.prescriptionID, c.prescription);
        EXPECT_EQ(f.id, "JD-0427");
    }
    ClientFields f = seeded();
    applyRecordsCommandLine("kavren 99999999999999999999/JD-0427/TT/L/154/D/15.5", f, ".");
    EXPECT_EQ(f.amplevel, amputationlevel::transtibial);
    EXPECT_EQ(f.ampside, amputationside::left);
    EXPECT_DOUBLE_EQ(f.bodywt, 70.0);
    EXPECT_EQ(f.Porientation, pyramidorientation::down);
    EXPECT_DOUBLE_EQ(f.sensorHt, 39.37);

    // The message names each refused field, its text and what follows.
    EXPECT_EQ(refusedFieldsText({{1, "99999999999999999999", Refused::tooLarge}, {5, "heavy", Refused::notANumber}}),
              "Kavren did not take these fields of the command line from QUIL:\n"
              "- field 1, the QUIL prescription number \"99999999999999999999\": larger than a Kavren record keeps "
              "exactly.\n"
              "- field 5, the body weight in pounds \"heavy\": not a number.\n"
              "The client's trials are recorded without a prescription number and cannot be saved to QUIL.");
    EXPECT_EQ(refusedFieldsText({{7, "1e308", Refused::tooLarge}}),
              "Kavren did not take these fields of the command line from QUIL:\n"
              "- field 7, the sensor height in inches \"1e308\": too large.");

    // Taken over, the refused fields come back to the caller.
    std::string setup;
    std::vector<RefusedField> refused;
    f = seeded();
    EXPECT_TRUE(takeOverCommandLine("kavren 9007199254740993/A", setup, f, ".", &refused));
    EXPECT_EQ(refused, (std::vector<RefusedField>{{1, "9007199254740993", Refused::tooLarge}}));
    EXPECT_EQ(f.prescriptionID, 0);
}

// The prescription number names the client's folder in the records product:
// it is taken only as it stands, digits with blanks around them at most.
// Anything else is refused at launch in a message naming the field, and the
// trials then carry none: "12x4" was taken as 12, filing the client's trial
// in another prescription's folder.
TEST(RecordsCommandLine, APrescriptionNumberIsDigitsOnlyOrRefusedNamingTheField)
{
    const std::string head = "Kavren did not take these fields of the command line from QUIL:\n"
                             "- field 1, the QUIL prescription number ";
    const std::string tail = ".\nThe client's trials are recorded without a prescription number and cannot be "
                             "saved to QUIL.";
    const std::string letters = ": not a prescription number, which is digits only" + tail;
    const std::string notPositive = ": not a prescription number, which is 1 or more" + tail;
    struct Case {
        const char* line;
        int64_t prescription; // 0: refused with `message`
        std::string message;
    };
    const Case cases[] = {
        {"kavren 1234/JD-0427/TT/L/154/D/15.5", 1234, ""},
        {"kavren 0427/JD-0427/TT/L/154/D/15.5", 427, ""},
        {"kavren  1234 /JD-0427/TT/L/154/D/15.5", 1234, ""}, // blanks around it
        {"kavren 1234\t/JD-0427/TT/L/154/D/15.5", 1234, ""},
        {"kavren 12x4/JD-0427/TT/L/154/D/15.5", 0, head + "\"12x4\"" + letters},
        {"kavren 12abc/JD-0427/TT/L/154/D/15.5", 0, head + "\"12abc\"" + letters},
        {"kavren 0x10/JD-0427/TT/L/154/D/15.5", 0, head + "\"0x10\"" + letters},
        {"kavren 12.9/JD-0427/TT/L/154/D/15.5", 0, head + "\"12.9\"" + letters},
        {"kavren 12,5/JD-0427/TT/L/154/D/15.5", 0, head + "\"12,5\"" + letters},
        {"kavren 1e3/JD-0427/TT/L/154/D/15.5", 0, head + "\"1e3\"" + letters},
        {"kavren +12/JD-0427/TT/L/154/D/15.5", 0, head + "\"+12\"" + letters},
        {"kavren 12 34/JD-0427/TT/L/154/D/15.5", 0, head + "\"12 34\"" + letters},
        {"kavren 0/JD-0427/TT/L/154/D/15.5", 0, head + "\"0\"" + notPositive},
        {"kavren 000/JD-0427/TT/L/154/D/15.5", 0, head + "\"000\"" + notPositive},
        {"kavren -7/JD-0427/TT/L/154/D/15.5", 0, head + "\"-7\"" + notPositive},
        {"kavren -0/JD-0427/TT/L/154/D/15.5", 0, head + "\"-0\"" + notPositive},
        {"kavren /JD-0427/TT/L/154/D/15.5", 0, head + "\"\": no number" + tail},
        {"kavren   /JD-0427/TT/L/154/D/15.5", 0, head + "\"  \": no number" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ClientFields f = seeded();
        std::string setup;
        std::vector<RefusedField> refused;
        ASSERT_TRUE(takeOverCommandLine(c.line, setup, f, ".", &refused));
        EXPECT_EQ(f.prescriptionID, c.prescription);
        EXPECT_EQ(refused.empty() ? std::string() : refusedFieldsText(refused), c.message);
        // The other fields are taken as ever.
        EXPECT_EQ(f.id, "JD-0427");
        EXPECT_EQ(f.amplevel, amputationlevel::transtibial);
        EXPECT_DOUBLE_EQ(f.bodywt, 70.0);
        EXPECT_DOUBLE_EQ(f.sensorHt, 39.37);
    }
}

// The body weight (field 5, pounds) and the sensor height (field 7, inches)
// are read by the rule of every typed number: a point or the desktop's
// decimal mark, and nothing after the number. A text the rule refuses is
// named in the launch's message and nothing of it is stored (no number: 0),
// where "15,5" was taken as 15 on a desktop that writes a point, "160,8" as
// 160 on one that writes a comma, and "154x" as 154.
TEST(RecordsCommandLine, TheWeightAndTheSensorHeightAreTypedNumbersOrRefusedByName)
{
    struct Row {
        const char* text;
        const char* decimalMark; // the desktop's
        std::optional<double> value; // none: refused
    };
    const Row rows[] = {
        {"15.5", ".", 15.5},
        {"15,5", ",", 15.5},
        {"15.5", ",", 15.5}, // a point is always a decimal mark
        {"160,8", ",", 160.8},
        {"16,8", ",", 16.8},
        {" 154 ", ".", 154.0},
        {"154", ",", 154.0},
        {"15,5", ".", std::nullopt},
        {"16,8", ".", std::nullopt},
        {"154x", ".", std::nullopt},
        {"154x", ",", std::nullopt},
        {"12abc", ".", std::nullopt},
        {"1e2", ".", std::nullopt},
        {"15.5.3", ".", std::nullopt},
        {"15,5,3", ",", std::nullopt},
        {"15 5", ".", std::nullopt},
        {"0x10", ".", std::nullopt},
        {"nan", ".", std::nullopt},
        {"inf", ".", std::nullopt},
    };
    for (const Row& r : rows) {
        for (const int n : {5, 7}) {
            const std::string text = r.text;
            SCOPED_TRACE("field " + std::to_string(n) + " \"" + text + "\", desktop mark \"" + r.decimalMark + "\"");
            const std::string line =
                "kavren 7/LOC-2/TT/L/" + (n == 5 ? text : std::string("154")) + "/D/" + (n == 7 ? text : "15.5");
            ClientFields f = seeded();
            const std::vector<RefusedField> refused = applyRecordsCommandLine(line, f, r.decimalMark);
            const double weight = n == 5 ? r.value.value_or(0.0) / 2.2 : 70.0;
            const double height = n == 7 ? r.value.value_or(0.0) * 2.54 : 39.37;
            EXPECT_DOUBLE_EQ(f.bodywt, weight);
            EXPECT_DOUBLE_EQ(f.sensorHt, height);
            if (r.value) {
                EXPECT_TRUE(refused.empty());
                continue;
            }
            EXPECT_EQ(refused, (std::vector<RefusedField>{{n, text, Refused::notANumber}}));
            const std::string name = n == 5 ? "the body weight in pounds" : "the sensor height in inches";
            EXPECT_EQ(refusedFieldsText(refused), "Kavren did not take these fields of the command line from QUIL:\n"
                                                  "- field " + std::to_string(n) + ", " + name + " \"" + text +
                                                      "\": not a number.");
            // The other fields are taken as ever.
            EXPECT_EQ(f.prescriptionID, 7);
            EXPECT_EQ(f.id, "LOC-2");
        }
    }
}

// Only the numbers from 1 to the largest a record keeps exactly can file a
// trial in the records product.
TEST(RecordsCommandLine, APrescriptionNumberIsOneTheRecordKeepsExactly)
{
    EXPECT_TRUE(isPrescriptionNumber(1));
    EXPECT_TRUE(isPrescriptionNumber(9007199254740991));
    EXPECT_FALSE(isPrescriptionNumber(0));
    EXPECT_FALSE(isPrescriptionNumber(-5));
    EXPECT_FALSE(isPrescriptionNumber(9007199254740992));
    EXPECT_FALSE(isPrescriptionNumber(std::numeric_limits<int64_t>::max()));
}

TEST(RecordsCommandLine, TakesOverOnlyANewLineAndForgetsItAfterwards)
{
    ClientFields f = seeded();
    std::string setup;
    // An empty line equals the emptied setup text: never applied.
    EXPECT_FALSE(takeOverCommandLine("", setup, f, "."));
    EXPECT_EQ(f, seeded());

    EXPECT_TRUE(takeOverCommandLine("kavren 12/A", setup, f, "."));
    EXPECT_EQ(f.prescriptionID, 12);
    EXPECT_EQ(setup, "") << "emptied after the line was applied";

    // The line being taken over is compared ignoring case.
    setup = "KAVREN 13/B";
    f = seeded();
    EXPECT_FALSE(takeOverCommandLine("kavren 13/b", setup, f, "."));
    EXPECT_EQ(f, seeded());
    EXPECT_EQ(setup, "KAVREN 13/B");
}

TEST(RecordsCommandLine, TheProgramsFolderDoesNotSplitTheFirstField)
{
    const std::string line = commandLineText("/usr/local/bin/kavren", {"1234/AB12/TF/R/154/U/12"});
    EXPECT_EQ(line, "kavren 1234/AB12/TF/R/154/U/12");
    ClientFields f;
    applyRecordsCommandLine(line, f, ".");
    EXPECT_EQ(f.prescriptionID, 1234);
    EXPECT_EQ(commandLineText("kavren", {}), "kavren");
    EXPECT_EQ(commandLineText("./kavren", {"a", "b"}), "kavren a b");
}
