// The records product's launch line, its body weight (pounds) and sensor
// height (inches) taken by the prosthesis set-up's own rule: what the set-up
// window takes is taken, the rest is refused in the set-up window's words,
// and the record's default stands in its place, said. No value the line
// leaves in the live record is replaced by a recording afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/cData.h"
#include "setup/LaunchLine.h"
#include "setup/SetupForm.h"
#include "support/RecordFixture.h"

using Globals::Refused;
using Globals::RefusedField;

namespace {

const std::string kWeightRange = "Body Weight must be a number from 22 lb to 999 lb.";
const std::string kHeightRange = "Floor to Vizudad Height must be a number from 0.1 in to 78.7 in.";

struct Row {
    const char* weight; // field 5 as written
    const char* height; // field 7 as written
    double bodywt, sensorHt;
    std::vector<RefusedField> refused;
    std::string message; // after the first line; "" when nothing is refused
};

} // namespace

TEST(LaunchLine, TakesTheWeightAndHeightTheSetUpTakesAndRefusesTheRestByName)
{
    const double kg = cData::kDefaultBodyWeight, cm = cData::kDefaultSensorHeight;
    const std::string weightTaken = "\nKavren takes the body weight as 88 lb until the client's is entered in the "
                                    "prosthesis set-up.";
    const std::string heightTaken = "\nKavren takes the sensor height as 11.8 in until the client's is entered in "
                                    "the prosthesis set-up.";
    const Row rows[] = {
        {"154", "15.5", 70, 39.37, {}, ""},
        // The ends the set-up takes, and just past them.
        {"22", "0.1", 10, 0.254, {}, ""},
        {"999", "78.7", 999 / 2.2, 78.7 * 2.54, {}, ""},
        {"21.9", "15.5", kg, 39.37, {{5, "21.9", Refused::outOfRange, kWeightRange}},
         "- field 5, the body weight in pounds \"21.9\": " + kWeightRange + weightTaken},
        {"1000", "15.5", kg, 39.37, {{5, "1000", Refused::outOfRange, kWeightRange}},
         "- field 5, the body weight in pounds \"1000\": " + kWeightRange + weightTaken},
        {"154", "78.8", 70, cm, {{7, "78.8", Refused::outOfRange, kHeightRange}},
         "- field 7, the sensor height in inches \"78.8\": " + kHeightRange + heightTaken},
        // The numbers a prosthetist met: a sign, nothing, a slip of the finger.
        {"-154", "15.5", kg, 39.37, {{5, "-154", Refused::outOfRange, kWeightRange}},
         "- field 5, the body weight in pounds \"-154\": " + kWeightRange + weightTaken},
        {"0", "0", kg, cm,
         {{5, "0", Refused::outOfRange, kWeightRange}, {7, "0", Refused::outOfRange, kHeightRange}},
         "- field 5, the body weight in pounds \"0\": " + kWeightRange + "\n- field 7, the sensor height in inches \"0\": " +
             kHeightRange +
             "\nKavren takes the body weight as 88 lb and the sensor height as 11.8 in until the client's are entered "
             "in the prosthesis set-up."},
        {"99999", "-3", kg, cm,
         {{5, "99999", Refused::outOfRange, kWeightRange}, {7, "-3", Refused::outOfRange, kHeightRange}},
         "- field 5, the body weight in pounds \"99999\": " + kWeightRange +
             "\n- field 7, the sensor height in inches \"-3\": " + kHeightRange +
             "\nKavren takes the body weight as 88 lb and the sensor height as 11.8 in until the client's are entered "
             "in the prosthesis set-up."},
        // A text that is no number is refused as before, and the default said.
        {"154x", "15.5", kg, 39.37, {{5, "154x", Refused::notANumber}},
         "- field 5, the body weight in pounds \"154x\": not a number." + weightTaken},
        // Fields not there take the defaults, and nothing is refused.
        {"", "", kg, cm, {}, ""},
    };
    const Globals::MeasureRules rules = Setup::launchLineRules(".");
    for (const Row& r : rows) {
        const std::string line = std::string("kavren 4321/CLX-1/TT/L/") + r.weight + "/D/" + r.height;
        SCOPED_TRACE(line);
        Globals::ClientFields f;
        f.bodywt = 55; // what the live record held: never kept for another client's line
        f.sensorHt = 20;
        const std::vector<RefusedField> refused = Globals::applyRecordsCommandLine(line, f, ".", rules);
        EXPECT_EQ(refused, r.refused);
        EXPECT_DOUBLE_EQ(f.bodywt, r.bodywt);
        EXPECT_DOUBLE_EQ(f.sensorHt, r.sensorHt);
        EXPECT_EQ(f.prescriptionID, 4321) << "the other fields are taken as ever";
        EXPECT_EQ(f.id, "CLX-1");
        if (refused.empty())
            EXPECT_TRUE(r.message.empty());
        else
            EXPECT_EQ(Globals::refusedFieldsText(refused, rules),
                      "Kavren did not take these fields of the command line from QUIL:\n" + r.message);

        // The first recording keeps what the line left: nothing replaced later.
        RecordFixture fixture;
        cData& live = fixture.record();
        live.bodywt = f.bodywt;
        live.sensorHt = f.sensorHt;
        live.init();
        EXPECT_EQ(live.bodywt, f.bodywt);
        EXPECT_EQ(live.sensorHt, f.sensorHt);
    }
}

// The launch line and the set-up window share one range: a number is taken
// on the line exactly when the window takes it typed in pounds and inches.
TEST(LaunchLine, TakesExactlyWhatTheSetUpWindowTakes)
{
    const Globals::MeasureRules rules = Setup::launchLineRules(".");
    const Setup::Limits weight = Setup::limitsOn(Setup::Field::weight, Setup::Surface::setupWindow, Globals::myunits::us);
    const Setup::Limits height = Setup::limitsOn(Setup::Field::height, Setup::Surface::setupWindow, Globals::myunits::us);
    for (const double typed : {-1.0, 0.0, 0.03, 0.04, 9.9, 21.9, 22.0, 154.0, 999.0, 999.1, 1100.0, 1e6}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(rules.weight.stored(typed),
                  Setup::storedWithin(Setup::Field::weight, typed, weight, Globals::myunits::us));
        EXPECT_EQ(rules.height.stored(typed),
                  Setup::storedWithin(Setup::Field::height, typed, height, Globals::myunits::us));
    }
    EXPECT_EQ(weight.lowest, cData::kLightestBodyWeight) << "nothing lighter than a record keeps";
    EXPECT_EQ(height.lowest, cData::kLowestSensorHeight);
}
