// A trial window's Setup tab over its trial record: what it shows, what its
// Save stores, and what the alignment models then read.
#include <gtest/gtest.h>

#include <string>

#include "analysis/AlignmentAnalysis.h"
#include "setup/SetupForm.h"
#include "setup/SetupRules.h"
#include "support/RecordFixture.h"

namespace {

using Globals::amputationlevel;
using Globals::amputationside;
using Globals::myunits;
using Setup::SetupDisplay;
using Setup::SetupEntry;
using Setup::Surface;
constexpr auto metric = myunits::metric;
constexpr auto us = myunits::us;
constexpr auto tab = Surface::trialTab;
// Every shown angle ends with this byte sequence after its signed text, so the expectations append
// it to each case's angle text.
const std::string deg = "\xC2\xB0";

class TrialSetupTab : public ::testing::Test {
protected:
    RecordFixture fixture;
    // A reference into the fixture's record; it is declared after fixture because members are
    // initialised in declaration order.
    cData& trial = fixture.record();

    // Runs one Setup round trip on the shared record: it shows the record in the given units,
    // turns that display into control values, lets the caller edit them, then stores against the
    // same display, so storeSetup can compare the entry with what was shown.
    template <typename Edit>
    Setup::StoreOutcome save(myunits units, Edit edit)
    {
        const SetupDisplay shown = Setup::showSetup(trial, units, tab, ".");
        SetupEntry entry = Setup::entryOf(shown);
        edit(entry);
        return Setup::storeSetup(trial, shown, entry, tab, ".");
    }

};

TEST_F(TrialSetupTab, ShowsLengthsWholeInCentimetresAndToATenthInInches)
{
    struct Case {
        double height, ap, lr, weight, angle;
        myunits units;
        Setup::MeasureTexts want;
        const char* weightUnit;
        const char* angleText;
    };
    // Worked numbers, with measures in the order weight, height, AP, LR. Metric rounds centimetres
    // whole: 1.4 gives "1" and -2.6 gives "-3". US gives inches to a tenth: 30 / 2.54 = 11.81
    // gives "11.8", and -2.6 / 2.54 = -1.02 gives "-1.0". US weight is 70 × 2.2 = 154, and 71 ×
    // 2.2 = 156.2 gives "156". A metric -0.2 shows "0" without a sign, while in inches it shows
    // "-0.1". Every angle carries a sign and one decimal, so 0 shows "+0.0".
    const Case cases[] = {
        {30, 1.4, -2.6, 70, 2.46, metric, {"70", "30", "1", "-3"}, "kg", "+2.5"},
        {30, 1.4, -2.6, 70, -3.24, us, {"154", "11.8", "0.6", "-1.0"}, "lb.", "-3.2"},
        {30.48, 0, -0.2, 71, 0, us, {"156", "12.0", "0.0", "-0.1"}, "lb.", "+0.0"},
        {30.48, 0.2, -0.2, 71, 0, metric, {"71", "30", "0", "0"}, "kg", "+0.0"},
    };
    // All cases share one record, and each sets every field it checks before showing it.
    for (const Case& c : cases) {
        trial.sensorHt = c.height;
        trial.pyrAPOffset = c.ap;
        trial.pyrLROffset = c.lr;
        trial.bodywt = c.weight;
        trial.gAngleCorrection = c.angle;
        const SetupDisplay d = Setup::showSetup(trial, c.units, tab, ".");
        // On failure the height and LR offset are printed to say which case broke.
        EXPECT_EQ(d.measures, c.want) << c.height << " " << c.lr;
        EXPECT_EQ(d.weightUnit, c.weightUnit);
        EXPECT_EQ(d.lengthUnit, c.units == metric ? "cm" : "in");
        EXPECT_EQ(d.angle, c.angleText + deg);
    }
}

TEST_F(TrialSetupTab, SaveWithoutAnEditChangesNoStoredValue)
{
    // Every value passes through a rounded text; none comes back rounded.
    trial.sensorHt = 30;
    trial.bodywt = 71;
    trial.pyrAPOffset = 1.4;
    trial.pyrLROffset = -2.6;
    trial.gAngleCorrection = 2.46;
    trial.FLAGstring = "x";
    // The store must give back the exact doubles, not their rounded texts. In US units, 2.6 cm
    // would otherwise return as 1.0 in × 2.54 = 2.54.
    for (const myunits units : {us, metric}) {
        const auto r = save(units, [](SetupEntry&) {});
        ASSERT_TRUE(r.stored());
        EXPECT_FALSE(r.changed.any());
        EXPECT_EQ(trial.sensorHt, 30);
        EXPECT_EQ(trial.bodywt, 71);
        EXPECT_EQ(trial.pyrAPOffset, 1.4);
        EXPECT_EQ(trial.pyrLROffset, -2.6);
        EXPECT_EQ(trial.gAngleCorrection, 2.46);
    }
    // Only an edited field is re-read from its text: "12.0" typed in inches is stored as 12.0 ×
    // 2.54 = 30.48 cm.
    ASSERT_TRUE(save(us, [](SetupEntry& e) { e.measures.height = "12.0"; }).stored());
    EXPECT_NEAR(trial.sensorHt, 30.48, 1e-9);
}

TEST_F(TrialSetupTab, AnEmptyIdentifierShowsEmptyAndIsStoredEmpty)
{
    trial.id = "";
    const SetupDisplay d = Setup::showSetup(trial, us, tab, ".");
    EXPECT_EQ(d.id, ""); // the field's hint, never a stored "Client ID"
    // Saving with the empty id left as shown must not put any text into the record.
    ASSERT_TRUE(save(us, [](SetupEntry&) {}).stored());
    EXPECT_EQ(trial.id, "");
}

TEST_F(TrialSetupTab, HeightMustBeOneTheModelsCanUse)
{
    // A trial record is never reset: an emptied or zero height would reach
    // the transtibial model as a divisor.
    trial.sensorHt = 31;
    // The empty text and "abc" are not numbers. "0" and "0.03" are below the 0.1 cm floor the
    // message names.
    for (const char* typed : {"", "abc", "0", "0.03"}) {
        const auto r = save(metric, [&](SetupEntry& e) { e.measures.height = typed; });
        ASSERT_FALSE(r.stored()) << typed;
        EXPECT_EQ(r.refused->field, Setup::Field::height);
        EXPECT_EQ(r.refused->message, "Floor to Vizudad Height must be a number from 0.1 cm to 200 cm.");
        // A refused store leaves the stored height untouched; it is reset before each typed value
        // is tried.
        EXPECT_EQ(trial.sensorHt, 31);
    }
    // Offsets of 0 are offsets like any other.
    trial.pyrAPOffset = 2;
    // The height's lower bound does not apply to the offsets, so a typed 0 is stored as 0.
    ASSERT_TRUE(save(metric, [](SetupEntry& e) { e.measures.apOffset = "0"; }).stored());
    EXPECT_EQ(trial.pyrAPOffset, 0);
}

TEST_F(TrialSetupTab, StoresTheComponentStringsInTheSharedFormat)
{
    trial.FLAGstring = "i";
    // Each component string holds three fields joined by the same separator byte; the shown tab
    // decodes them, and an unedited save must write them back byte for byte.
    trial.FOOTstring = std::string("2\x1f" "5\x1f" "carbon");
    trial.SUSPENSIONstring = std::string("3\x1f" "liner\x1f" "2");
    const SetupDisplay d = Setup::showSetup(trial, us, tab, ".");
    ASSERT_TRUE(d.components);
    EXPECT_EQ(d.components->footType, 2);
    // The second foot field, 5, shows as the first and third boxes checked.
    EXPECT_EQ(d.components->footBoxes, (std::array<bool, 4>{true, false, true, false}));
    ASSERT_TRUE(save(us, [](SetupEntry&) {}).stored());
    EXPECT_EQ(trial.FOOTstring, std::string("2\x1f" "5\x1f" "carbon"));
    EXPECT_EQ(trial.SUSPENSIONstring, std::string("3\x1f" "liner\x1f" "2"));
    // The tab ignores the case of the flag, as every reader does.
    trial.FLAGstring = "I";
    EXPECT_TRUE(Setup::showSetup(trial, us, tab, ".").included);
}

TEST_F(TrialSetupTab, ChangesOfWhatTheModelsReadAreReported)
{
    struct Case {
        const char* what;
        void (*edit)(SetupEntry&);
        bool adviceInputs;
    };
    const Case cases[] = {
        {"level", [](SetupEntry& e) { e.levelRow = 1; }, true},
        {"side", [](SetupEntry& e) { e.sideRow = 1; }, true},
        {"height", [](SetupEntry& e) { e.measures.height = "40"; }, true},
        {"offsets", [](SetupEntry& e) { e.measures.apOffset = "2"; }, false},
        {"orientation", [](SetupEntry& e) { e.pyramidDown = false; }, false},
        {"identifier", [](SetupEntry& e) { e.id = "B02"; }, false},
        {"components", [](SetupEntry& e) { e.included = true; }, false},
        {"nothing", [](SetupEntry&) {}, false},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, so one case's store cannot change what the next one shows.
        RecordFixture f;
        cData& rec = f.record();
        rec.FLAGstring = "x";
        const SetupDisplay shown = Setup::showSetup(rec, metric, tab, ".");
        SetupEntry entry = Setup::entryOf(shown);
        c.edit(entry);
        const auto r = Setup::storeSetup(rec, shown, entry, tab, ".");
        ASSERT_TRUE(r.stored()) << c.what;
        EXPECT_EQ(r.changed.adviceInputs(), c.adviceInputs) << c.what;
        EXPECT_EQ(r.changed.any(), std::string(c.what) != "nothing") << c.what;
    }
}

// The tab shown again in other units while its controls hold edits not
// stored: each edited control keeps what it holds, the four measures
// together in the units they were typed in, and the store then reads each
// edit as one, in those units.
TEST_F(TrialSetupTab, ShownAgainAnEditStaysAndIsStoredInTheUnitsItWasTypedIn)
{
    using Setup::SetupEdits;
    struct Case {
        const char* what;
        void (*edit)(SetupEntry&);
        SetupEdits edits;
        double weight; // kg, stored by saving the controls as they are then
        std::string id;
        int levelRow;
    };
    const Case cases[] = {
        {"nothing", [](SetupEntry&) {}, {}, 71, "A17", 0},
        {"weight", [](SetupEntry& e) { e.measures.weight = "80"; }, {.measures = true}, 80, "A17", 0},
        {"height", [](SetupEntry& e) { e.measures.height = "40"; }, {.measures = true}, 71, "A17", 0},
        {"identifier", [](SetupEntry& e) { e.id = "C03"; }, {.id = true}, 71, "C03", 0},
        {"level", [](SetupEntry& e) { e.levelRow = 1; }, {.level = true}, 71, "A17", 1},
        {"include box", [](SetupEntry& e) { e.included = true; }, {.components = true}, 71, "A17", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordFixture f;
        cData& rec = f.record();
        rec.id = "A17";
        rec.amplevel = amputationlevel::transtibial;
        rec.bodywt = 71;
        rec.sensorHt = 30;
        rec.FLAGstring = "x";
        // The tab is first shown in metric, then shown again in US units while the edit is still
        // only in the controls.
        const SetupDisplay before = Setup::showSetup(rec, metric, tab, ".");
        SetupEntry entry = Setup::entryOf(before);
        c.edit(entry);
        const SetupEdits edits = Setup::editsOf(before, entry);
        EXPECT_EQ(edits, c.edits);

        // fresh is the plain US showing, the thing to compare against when no measure was edited.
        const SetupDisplay again = Setup::showSetupAgain(rec, before, edits, us, tab, ".");
        const SetupDisplay fresh = Setup::showSetup(rec, us, tab, ".");
        // The untouched measures follow the units unless one of them was edited.
        EXPECT_EQ(again.units, c.edits.measures ? metric : us);
        EXPECT_EQ(again.measures, c.edits.measures ? before.measures : fresh.measures);
        EXPECT_EQ(again.weightUnit, c.edits.measures ? "kg" : "lb.");
        EXPECT_EQ(again.lengthUnit, c.edits.measures ? "cm" : "in");
        // What the controls hold then: the edit, and the rest shown again.
        SetupEntry controls = Setup::entryOf(again);
        // The controls are rebuilt from the second showing with the same edit applied, as if the
        // edited control had kept its text.
        c.edit(controls);
        EXPECT_EQ(Setup::editsOf(again, controls), c.edits);

        ASSERT_TRUE(Setup::storeSetup(rec, again, controls, tab, ".").stored());
        // In the weight case "80" stays a kilogram text, so 80 kg is stored, not 80 lb converted.
        // Height "40" likewise becomes 40 cm.
        EXPECT_EQ(rec.bodywt, c.weight);
        EXPECT_EQ(rec.sensorHt, std::string(c.what) == "height" ? 40 : 30);
        EXPECT_EQ(rec.id, c.id);
        EXPECT_EQ(Setup::rowOfLevel(rec.amplevel), c.levelRow);
        EXPECT_EQ(rec.FLAGstring, std::string(c.what) == "include box" ? "i" : "x");
    }
}

TEST_F(TrialSetupTab, TheNextAnalysisRunsTheModelOfTheStoredLevel)
{
    trial.amplevel = amputationlevel::transtibial;
    EXPECT_EQ(Analysis::analyzeAlignment(trial, fixture.host).model, Analysis::Model::transtibial);
    // Row 1 of each list stores transfemoral and the right side, and the next analysis switches
    // model from that stored level alone.
    const auto r = save(metric, [](SetupEntry& e) {
        e.levelRow = 1;
        e.sideRow = 1;
    });
    ASSERT_TRUE(r.stored());
    EXPECT_TRUE(r.changed.adviceInputs());
    EXPECT_EQ(trial.ampside, amputationside::right);
    EXPECT_EQ(Analysis::analyzeAlignment(trial, fixture.host).model, Analysis::Model::transfemoral);
}

} // namespace
