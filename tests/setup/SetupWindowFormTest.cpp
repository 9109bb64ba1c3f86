// The set-up window's form over the live record: what it shows, what Save
// stores, in both unit systems and in a language with a decimal comma.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "setup/SetupForm.h"
#include "support/RecordFixture.h"
#include "support/TypedNumberCases.h"

namespace {

using Globals::amputationlevel;
using Globals::amputationside;
using Globals::myunits;
using Globals::pyramidorientation;
using Setup::Field;
using Setup::SetupDisplay;
using Setup::SetupEntry;
using Setup::Surface;
constexpr auto metric = myunits::metric;
constexpr auto us = myunits::us;
const auto other = static_cast<myunits>(2);
constexpr auto window = Surface::setupWindow;
const std::string deg = "\xC2\xB0";

class SetupWindowForm : public ::testing::Test {
protected:
    RecordFixture fixture;
    cData& live = fixture.record();

    // Shows the record, lets `edit` change the controls, then saves.
    template <typename Edit>
    Setup::StoreOutcome save(myunits units, Edit edit, std::string_view mark = ".")
    {
        const SetupDisplay shown = Setup::showSetup(live, units, window, mark);
        SetupEntry entry = Setup::entryOf(shown);
        edit(entry);
        return Setup::storeSetup(live, shown, entry, window, mark);
    }

    // The text of a number field in the controls, and the value it stores.
    static std::string& textOf(SetupEntry& e, Field f)
    {
        switch (f) {
        case Field::weight: return e.measures.weight;
        case Field::height: return e.measures.height;
        case Field::apOffset: return e.measures.apOffset;
        case Field::lrOffset: return e.measures.lrOffset;
        case Field::angle: break;
        }
        return e.angle;
    }
    double& storedOf(Field f)
    {
        switch (f) {
        case Field::weight: return live.bodywt;
        case Field::height: return live.sensorHt;
        case Field::apOffset: return live.pyrAPOffset;
        case Field::lrOffset: return live.pyrLROffset;
        case Field::angle: break;
        }
        return live.gAngleCorrection;
    }
    void seed()
    {
        live.id = "A17";
        live.bodywt = 70;
        live.sensorHt = 30;
        live.pyrAPOffset = 1.4;
        live.pyrLROffset = -2.6;
        live.gAngleCorrection = 4;
    }
};

TEST_F(SetupWindowForm, ImperialFieldsAreStoredInKilogramsAndCentimetres)
{
    const auto r = save(us, [](SetupEntry& e) {
        e.measures.weight = "154";
        e.measures.height = "12";
        e.measures.apOffset = "-0.5";
        e.measures.lrOffset = "1";
    });
    ASSERT_TRUE(r.stored());
    EXPECT_NEAR(live.bodywt, 70, 1e-9);
    EXPECT_NEAR(live.sensorHt, 30.48, 1e-9);
    EXPECT_NEAR(live.pyrAPOffset, -1.27, 1e-9);
    EXPECT_NEAR(live.pyrLROffset, 2.54, 1e-9);

    // A window built afterwards shows them in the units typed.
    const SetupDisplay d = Setup::showSetup(live, us, window, ".");
    EXPECT_EQ(d.measures, (Setup::MeasureTexts{"154", "12.0", "-0.5", "1.0"}));
    EXPECT_EQ(d.weightUnit, "lb");
    EXPECT_EQ(d.lengthUnit, "in");
    EXPECT_EQ(d.units, us);
}

TEST_F(SetupWindowForm, MetricFieldsAreStoredAsTyped)
{
    ASSERT_TRUE(save(metric, [](SetupEntry& e) { e.measures.height = "30"; }).stored());
    EXPECT_EQ(live.sensorHt, 30);
    live.bodywt = 70.4;
    const SetupDisplay d = Setup::showSetup(live, metric, window, ".");
    EXPECT_EQ(d.measures.height, "30.0");
    EXPECT_EQ(d.measures.weight, "70");
    EXPECT_EQ(d.weightUnit, "kg");
    EXPECT_EQ(d.lengthUnit, "cm");
}

TEST_F(SetupWindowForm, OtherUnitsNeitherShowNorStoreTheMeasures)
{
    live.bodywt = 71;
    live.sensorHt = 33;
    live.pyrAPOffset = 1;
    live.pyrLROffset = -1;
    const SetupDisplay shown = Setup::showSetup(live, other, window, ".");
    EXPECT_FALSE(shown.units);
    EXPECT_EQ(shown.weightUnit, "");
    SetupEntry entry = Setup::entryOf(shown);
    // What the fields show from their creation, whatever it is, is not stored.
    entry.measures = {"100", "10", "0", "0"};
    ASSERT_TRUE(Setup::storeSetup(live, shown, entry, window, ".").stored());
    EXPECT_EQ(live.bodywt, 71);
    EXPECT_EQ(live.sensorHt, 33);
    EXPECT_EQ(live.pyrAPOffset, 1);
    EXPECT_EQ(live.pyrLROffset, -1);
}

TEST_F(SetupWindowForm, SavingUntouchedFieldsKeepsTheStoredValues)
{
    // Shown rounded (11.8 in, 100 lb, +12.5°), stored exactly as before.
    live.sensorHt = 30;
    live.bodywt = 45.3;
    live.pyrAPOffset = 1.234;
    live.gAngleCorrection = 12.46;
    live.FLAGstring = "x";
    for (const myunits units : {us, metric}) {
        const auto r = save(units, [](SetupEntry&) {});
        ASSERT_TRUE(r.stored());
        EXPECT_FALSE(r.changed.any());
        EXPECT_EQ(live.sensorHt, 30);
        EXPECT_EQ(live.bodywt, 45.3);
        EXPECT_EQ(live.pyrAPOffset, 1.234);
        EXPECT_EQ(live.gAngleCorrection, 12.46);
    }
    // An edited field is read as typed.
    ASSERT_TRUE(save(us, [](SetupEntry& e) { e.measures.height = "12.0"; }).stored());
    EXPECT_NEAR(live.sensorHt, 30.48, 1e-9);
}

TEST_F(SetupWindowForm, AngleShownWithItsDegreeSignAndReadBack)
{
    live.gAngleCorrection = 12.5;
    EXPECT_EQ(Setup::showSetup(live, us, window, ".").angle, "+12.5" + deg);
    const auto typed = save(us, [](SetupEntry& e) { e.angle = "-7.25" + deg; });
    ASSERT_TRUE(typed.stored());
    EXPECT_TRUE(typed.changed.angle);
    EXPECT_EQ(live.gAngleCorrection, -7.25);
    // An angle field emptied by the user is no angle: it keeps the stored one.
    ASSERT_FALSE(save(us, [](SetupEntry& e) { e.angle = ""; }).stored());
    EXPECT_EQ(live.gAngleCorrection, -7.25);
}

TEST_F(SetupWindowForm, AnAngleThatIsNotANumberShowsNoFigureAndSaveKeepsIt)
{
    // Only a damaged record holds one. The field shows no "NaN" or "INF" for a
    // clinician to read as an angle, as a trial window's angle label does not,
    // and a Save that leaves the field alone stores nothing over it.
    for (const double bad : {std::nan(""), HUGE_VAL}) {
        live.gAngleCorrection = bad;
        SetupDisplay shown = Setup::showSetup(live, us, window, ".");
        EXPECT_EQ(shown.angle, "") << bad;
        EXPECT_EQ(Setup::showMeasuredAngle(shown, live, "."), "") << bad;
        const auto r = save(us, [](SetupEntry&) {});
        ASSERT_TRUE(r.stored()) << bad;
        EXPECT_FALSE(r.changed.angle) << bad;
    }
}

TEST_F(SetupWindowForm, DecimalCommaOfTheDesktop)
{
    live.gAngleCorrection = 12.5;
    live.pyrLROffset = -1.27;
    const SetupDisplay d = Setup::showSetup(live, us, window, ",");
    EXPECT_EQ(d.angle, "+12,5" + deg);
    EXPECT_EQ(d.measures.lrOffset, "-0,5");
    ASSERT_TRUE(save(us, [](SetupEntry& e) {
        e.angle = "+3,5" + deg;
        e.measures.apOffset = "0,5";
    }, ",").stored());
    EXPECT_EQ(live.gAngleCorrection, 3.5);
    EXPECT_NEAR(live.pyrAPOffset, 1.27, 1e-9);
    EXPECT_NEAR(live.pyrLROffset, -1.27, 1e-9);
}

// A weight or height below what a record keeps was stored, and the next
// restart of step collection put the record's default (40 kg, 30 cm) in its
// place without a word. Such a value is refused as any out of range, naming
// the field and the range; the smallest the record keeps is taken and kept.
TEST_F(SetupWindowForm, WeightAndHeightBelowWhatARecordKeepsAreRefusedNotReplacedLater)
{
    live.bodywt = 70;
    live.sensorHt = 45;
    struct Case {
        myunits units;
        const char* weight;
        const char* height;
        const char* message; // "": taken
    };
    const Case cases[] = {
        {metric, "0", "45", "Body Weight must be a number from 10 kg to 500 kg."},
        {metric, "9.9", "45", "Body Weight must be a number from 10 kg to 500 kg."},
        {us, "21", "17.7", "Body Weight must be a number from 22 lb to 999 lb."},
        {metric, "70", "0", "Floor to Vizudad Height must be a number from 0.1 cm to 200 cm."},
        {us, "154", "0.03", "Floor to Vizudad Height must be a number from 0.1 in to 78.7 in."},
        {metric, "10", "0.1", ""},
        {us, "22", "0.1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.weight) + " / " + c.height);
        const double weightBefore = live.bodywt, heightBefore = live.sensorHt;
        const auto r = save(c.units, [&](SetupEntry& e) {
            e.measures.weight = c.weight;
            e.measures.height = c.height;
        });
        if (*c.message) {
            ASSERT_FALSE(r.stored());
            EXPECT_EQ(r.refused->message, c.message);
            EXPECT_EQ(live.bodywt, weightBefore);
            EXPECT_EQ(live.sensorHt, heightBefore);
            continue;
        }
        ASSERT_TRUE(r.stored());
        const double weight = live.bodywt, height = live.sensorHt;
        live.init(); // what Save's restart of step collection runs
        EXPECT_EQ(live.bodywt, weight) << "kept, not replaced by a default";
        EXPECT_EQ(live.sensorHt, height);
    }
}

TEST_F(SetupWindowForm, AbsurdOrNonFiniteNumbersRefuseTheWholeSave)
{
    live.id = "A17";
    live.bodywt = 70;
    live.sensorHt = 30;
    live.gAngleCorrection = 4;
    struct Case {
        const char* what;
        myunits units;
        void (*edit)(SetupEntry&);
        Field field;
        const char* message;
    };
    const Case cases[] = {
        {"height beyond any limb", metric, [](SetupEntry& e) { e.measures.height = "2000"; }, Field::height,
         "Floor to Vizudad Height must be a number from 0.1 cm to 200 cm."},
        {"negative height", us, [](SetupEntry& e) { e.measures.height = "-3"; }, Field::height,
         "Floor to Vizudad Height must be a number from 0.1 in to 78.7 in."},
        {"height too large to hold", metric, [](SetupEntry& e) { e.measures.height = "1e999"; }, Field::height,
         "Floor to Vizudad Height must be a number from 0.1 cm to 200 cm."},
        {"weight of 999 kg", metric, [](SetupEntry& e) { e.measures.weight = "999"; }, Field::weight,
         "Body Weight must be a number from 10 kg to 500 kg."},
        {"offset of a metre", metric, [](SetupEntry& e) { e.measures.lrOffset = "100"; }, Field::lrOffset,
         "Medial Lateral Vizudad Offset must be a number from -50 cm to 50 cm."},
        {"angle beyond a half turn", metric, [](SetupEntry& e) { e.angle = "270"; }, Field::angle,
         "Angle To Line of Progression must be a number from -180\xC2\xB0 to 180\xC2\xB0."},
        {"angle not finite", metric, [](SetupEntry& e) { e.angle = "-1e400" + std::string("\xC2\xB0"); },
         Field::angle, "Angle To Line of Progression must be a number from -180\xC2\xB0 to 180\xC2\xB0."},
    };
    for (const Case& c : cases) {
        const auto r = save(c.units, [&](SetupEntry& e) {
            e.id = "B02";
            e.levelRow = 1;
            e.included = true;
            c.edit(e);
        });
        ASSERT_FALSE(r.stored()) << c.what;
        EXPECT_EQ(r.refused->field, c.field) << c.what;
        EXPECT_EQ(r.refused->message, c.message) << c.what;
        // Nothing at all was stored.
        EXPECT_EQ(live.id, "A17") << c.what;
        EXPECT_EQ(live.amplevel, amputationlevel::transtibial) << c.what;
        EXPECT_EQ(live.FLAGstring, "") << c.what;
        EXPECT_EQ(live.bodywt, 70) << c.what;
        EXPECT_EQ(live.sensorHt, 30) << c.what;
        EXPECT_EQ(live.gAngleCorrection, 4) << c.what;
    }
    // The ends of a range are taken.
    ASSERT_TRUE(save(metric, [](SetupEntry& e) { e.angle = "-180"; }).stored());
    EXPECT_EQ(live.gAngleCorrection, -180);
}

TEST_F(SetupWindowForm, TextThatIsNotANumberIsRefusedInBothWindowsNamingTheField)
{
    // Letters or an empty field never become a number: the set-up window and
    // a trial's Setup tab refuse them alike, and keep what was stored.
    struct Case {
        Surface surface;
        myunits units;
        const char* mark;
        Field field;
        const char* typed;
        const char* message;
    };
    const std::string angleRange = " must be a number from -180" + deg + " to 180" + deg + ".";
    const Case cases[] = {
        {window, metric, ".", Field::weight, "", "Body Weight must be a number from 10 kg to 500 kg."},
        {window, us, ".", Field::weight, "abc", "Body Weight must be a number from 22 lb to 999 lb."},
        {window, us, ".", Field::height, "abc", "Floor to Vizudad Height must be a number from 0.1 in to 78.7 in."},
        {window, metric, ",", Field::height, ",", "Floor to Vizudad Height must be a number from 0,1 cm to 200 cm."},
        {window, metric, ".", Field::apOffset, "-",
         "Anterior Posterior Vizudad Offset must be a number from -50 cm to 50 cm."},
        {window, metric, ".", Field::lrOffset, "  ", "Medial Lateral Vizudad Offset must be a number from -50 cm to 50 cm."},
        {window, us, ".", Field::angle, "", ""},
        {window, metric, ".", Field::angle, "abc", ""},
        {Surface::trialTab, metric, ".", Field::height, "", "Floor to Vizudad Height must be a number from 0.1 cm to 200 cm."},
        {Surface::trialTab, metric, ".", Field::apOffset, "abc",
         "Anterior Posterior Vizudad Offset must be a number from -50 cm to 50 cm."},
        {Surface::trialTab, us, ".", Field::lrOffset, "",
         "Medial Lateral Vizudad Offset must be a number from -19.6 in to 19.6 in."},
        {Surface::trialTab, us, ".", Field::weight, "abc", "Body Weight must be a number from 22 lb to 1100 lb."},
        {Surface::trialTab, us, ".", Field::height, "x", "Floor to Vizudad Height must be a number from 0.1 in to 78.7 in."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.surface == window ? "window " : "tab ") + Setup::fieldName(c.field) + " \"" +
                     c.typed + "\"");
        seed();
        const SetupDisplay shown = Setup::showSetup(live, c.units, c.surface, c.mark);
        SetupEntry entry = Setup::entryOf(shown);
        entry.id = "B02";
        textOf(entry, c.field) = c.typed;
        const auto r = Setup::storeSetup(live, shown, entry, c.surface, c.mark);
        ASSERT_FALSE(r.stored());
        EXPECT_EQ(r.refused->field, c.field);
        EXPECT_EQ(r.refused->message, *c.message ? std::string(c.message) : Setup::fieldName(c.field) + angleRange);
        EXPECT_EQ(live.id, "A17");
        EXPECT_EQ(live.bodywt, 70);
        EXPECT_EQ(live.sensorHt, 30);
        EXPECT_EQ(live.pyrAPOffset, 1.4);
        EXPECT_EQ(live.pyrLROffset, -2.6);
        EXPECT_EQ(live.gAngleCorrection, 4);
    }
    // A number followed by its unit or the degree sign is still that number.
    ASSERT_TRUE(save(metric, [](SetupEntry& e) {
        e.angle = "+3" + deg;
        e.measures.height = "31 cm";
    }).stored());
    EXPECT_EQ(live.gAngleCorrection, 3);
    EXPECT_EQ(live.sensorHt, 31);
}

// What each number field of the set-up window and of a trial's Setup tab
// makes of a typed text, in both unit systems, with a point (the C locale)
// and with a comma as the desktop's decimal mark (a comma locale in force):
// the number the text is, or a refusal naming the field and nothing stored.
// "12,5" where the desktop writes "12.5", "12abc" and "0x10" were once
// stored as 12, 12 and 0.
TEST_F(SetupWindowForm, EveryNumberFieldReadsTypedTextByTheOneRuleInEitherLocale)
{
    const Field fields[] = {Field::weight, Field::height, Field::apOffset, Field::lrOffset, Field::angle};
    const bool both = TypedNumberCases::withEachDecimalMark([&](const char* mark) {
        for (const Surface surface : {window, Surface::trialTab})
            for (const myunits units : {metric, us})
                for (const Field field : fields)
                    for (const TypedNumberCases::Case& c : TypedNumberCases::cases()) {
                        seed();
                        const SetupDisplay shown = Setup::showSetup(live, units, surface, mark);
                        const std::string unit = field == Field::angle    ? deg
                                                 : field == Field::weight ? shown.weightUnit
                                                                          : shown.lengthUnit;
                        const std::string otherUnit = field == Field::angle || field == Field::weight
                                                          ? std::string("cm")
                                                          : std::string(units == metric ? "in" : "cm");
                        const std::optional<std::string> typed = TypedNumberCases::typedInto(c, unit, otherUnit);
                        ASSERT_TRUE(typed);
                        SCOPED_TRACE(std::string(surface == window ? "window " : "tab ") +
                                     (units == metric ? "metric " : "US ") + Setup::fieldName(field) + " \"" +
                                     *typed + "\" with " + mark);
                        SetupEntry entry = Setup::entryOf(shown);
                        entry.id = "B02";
                        textOf(entry, field) = *typed;
                        const double before = storedOf(field);
                        const auto r = Setup::storeSetup(live, shown, entry, surface, mark);
                        std::optional<double> expected = *mark == '.' ? c.withPoint : c.withComma;
                        // A number that is a body weight lighter than a record
                        // keeps is refused as well (the table's small numbers).
                        if (expected && field == Field::weight &&
                            *Setup::weightStored(*expected, units) < cData::kLightestBodyWeight)
                            expected.reset();
                        if (!expected) {
                            EXPECT_FALSE(r.stored());
                            if (r.stored())
                                continue;
                            EXPECT_EQ(r.refused->field, field);
                            EXPECT_EQ(r.refused->message.rfind(Setup::fieldName(field) + " must be a number from ", 0),
                                      0u)
                                << r.refused->message;
                            EXPECT_EQ(storedOf(field), before);
                            EXPECT_EQ(live.id, "A17");
                            continue;
                        }
                        EXPECT_TRUE(r.stored()) << r.refused->message;
                        if (!r.stored())
                            continue;
                        const double value = field == Field::angle    ? *expected
                                             : field == Field::weight ? *Setup::weightStored(*expected, units)
                                                                      : *Setup::lengthStored(*expected, units);
                        EXPECT_DOUBLE_EQ(storedOf(field), value);
                        EXPECT_EQ(live.id, "B02");
                    }
    });
    if (!both)
        GTEST_SKIP() << CommaLocale::kMissing;
}

// The range a refusal names is one the field takes: each end, typed as
// named, is stored. "-19.7 in" was named for an offset of at least -50 cm,
// and was itself refused (-50.04 cm).
TEST_F(SetupWindowForm, TheRangeARefusalNamesIsTakenWhenTyped)
{
    for (const char* mark : {".", ","})
        for (const Surface surface : {window, Surface::trialTab})
            for (const myunits units : {metric, us})
                for (const Field field : {Field::weight, Field::height, Field::apOffset, Field::lrOffset, Field::angle}) {
                    seed();
                    const SetupDisplay shown = Setup::showSetup(live, units, surface, mark);
                    SetupEntry refused = Setup::entryOf(shown);
                    textOf(refused, field) = "x";
                    const auto r = Setup::storeSetup(live, shown, refused, surface, mark);
                    ASSERT_FALSE(r.stored());
                    // "... must be a number from LOW UNIT to HIGH UNIT."
                    const std::string& m = r.refused->message;
                    SCOPED_TRACE(m + " with " + mark);
                    const std::size_t from = m.find(" from ") + 6, to = m.find(" to ", from);
                    ASSERT_NE(to, std::string::npos);
                    for (const std::string& end : {m.substr(from, to - from), m.substr(to + 4, m.size() - to - 5)}) {
                        SetupEntry typed = Setup::entryOf(shown);
                        textOf(typed, field) = end;
                        EXPECT_TRUE(Setup::storeSetup(live, shown, typed, surface, mark).stored()) << end;
                    }
                }
}

TEST_F(SetupWindowForm, TextsAreReadInTheUnitsTheyWereShownIn)
{
    // The preference changed while the window was open or hidden: the texts
    // on screen are still in pounds and inches, and are read as such.
    const SetupDisplay shown = Setup::showSetup(live, us, window, ".");
    SetupEntry entry = Setup::entryOf(shown);
    entry.measures.weight = "154";
    ASSERT_TRUE(Setup::storeSetup(live, shown, entry, window, ".").stored());
    EXPECT_NEAR(live.bodywt, 70, 1e-9);
}

TEST_F(SetupWindowForm, ChoicesAndComponents)
{
    live.amplevel = amputationlevel::transfemoral;
    live.ampside = amputationside::right;
    live.Porientation = pyramidorientation::up;
    live.FLAGstring = "i";
    live.FOOTstring = std::string("3\x1f" "8\x1f" "carbon");
    live.KNEEstring = std::string("5\x1f" "1\x1f");
    live.SUSPENSIONstring = std::string("5\x1f\x1f" "3");
    const SetupDisplay d = Setup::showSetup(live, us, window, ".");
    EXPECT_EQ(d.levelRow, 1);
    EXPECT_EQ(d.sideRow, 1);
    EXPECT_FALSE(d.pyramidDown);
    EXPECT_TRUE(d.included);
    ASSERT_TRUE(d.components);
    EXPECT_EQ(d.components->footType, 3);
    EXPECT_EQ(d.components->footNote, "carbon");
    EXPECT_EQ(d.components->kneeType, 5);
    EXPECT_EQ(d.components->functionLevel, 3);

    // Saved untouched, the strings come back byte for byte.
    const auto same = save(us, [](SetupEntry&) {});
    ASSERT_TRUE(same.stored());
    EXPECT_FALSE(same.changed.components);
    EXPECT_EQ(live.FOOTstring, std::string("3\x1f" "8\x1f" "carbon"));

    // The include box unchecked: "x" and three empty strings, whatever the section holds.
    const auto r = save(us, [](SetupEntry& e) {
        e.included = false;
        e.pyramidDown = true;
        e.levelRow = 0;
        e.sideRow = 0;
    });
    ASSERT_TRUE(r.stored());
    EXPECT_TRUE(r.changed.components && r.changed.orientation && r.changed.level && r.changed.side);
    EXPECT_EQ(live.FLAGstring, "x");
    EXPECT_EQ(live.FOOTstring, "");
    EXPECT_EQ(live.KNEEstring, "");
    EXPECT_EQ(live.SUSPENSIONstring, "");
    EXPECT_EQ(live.Porientation, pyramidorientation::down);
    EXPECT_EQ(live.amplevel, amputationlevel::transtibial);
    EXPECT_EQ(live.ampside, amputationside::left);
}

TEST_F(SetupWindowForm, LevelsAndSidesWithoutARowAreKept)
{
    // Only a damaged or foreign record holds them: the pop-ups show no
    // choice, and saving does not write the "no choice" row over them.
    live.amplevel = static_cast<amputationlevel>(5);
    live.ampside = static_cast<amputationside>(-2);
    live.Porientation = static_cast<pyramidorientation>(7);
    const SetupDisplay d = Setup::showSetup(live, us, window, ".");
    EXPECT_EQ(d.levelRow, -1);
    EXPECT_EQ(d.sideRow, -1);
    EXPECT_TRUE(d.pyramidDown);
    ASSERT_TRUE(save(us, [](SetupEntry&) {}).stored());
    EXPECT_EQ(live.amplevel, static_cast<amputationlevel>(5));
    EXPECT_EQ(live.ampside, static_cast<amputationside>(-2));
    EXPECT_EQ(live.Porientation, pyramidorientation::down); // the button shown selected
}

TEST_F(SetupWindowForm, MeasurementsShownInTheFormAreKeptExactlyBySave)
{
    // The weight measured in the weighing window reaches the weight field;
    // Save then keeps the measured value instead of the old field text.
    SetupDisplay shown = Setup::showSetup(live, us, window, ".");
    live.bodywt = 155 / 2.2;
    EXPECT_EQ(Setup::showMeasuredWeight(shown, live, "."), "155");
    SetupEntry entry = Setup::entryOf(shown);
    // The angle measured after the window was shown: its field shows the
    // stored correction as loading shows an angle, with the degree sign.
    live.gAngleCorrection = -8.6;
    entry.angle = Setup::showMeasuredAngle(shown, live, ".");
    EXPECT_EQ(entry.angle, "-8.6" + deg);
    EXPECT_EQ(Setup::showMeasuredAngle(shown, live, ","), "-8,6" + deg);
    entry.angle = Setup::showMeasuredAngle(shown, live, ".");
    ASSERT_TRUE(Setup::storeSetup(live, shown, entry, window, ".").stored());
    EXPECT_EQ(live.bodywt, 155 / 2.2);
    EXPECT_EQ(live.gAngleCorrection, -8.6);

    SetupDisplay noUnits = Setup::showSetup(live, other, window, ".");
    EXPECT_FALSE(Setup::showMeasuredWeight(noUnits, live, "."));
}

TEST_F(SetupWindowForm, IdentifierIsStoredAsTyped)
{
    ASSERT_TRUE(save(us, [](SetupEntry& e) { e.id = "  B02 "; }).stored());
    EXPECT_EQ(live.id, "  B02 ");
    ASSERT_TRUE(save(us, [](SetupEntry& e) { e.id = ""; }).stored());
    EXPECT_EQ(live.id, "");
}

} // namespace
