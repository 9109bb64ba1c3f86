#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "prefs/PrefsForm.h"
#include "shell/cPrefs.h"
#include "support/FakeHost.h"
#include "support/TypedNumberCases.h"

using Globals::batterytype;
using Globals::myunits;
using Globals::rate;

namespace {

class PrefsFormTest : public ::testing::Test {
protected:
    FakeHost host;
    cPrefs prefs{"/nonexistent", host};
};

} // namespace

TEST(PrefsFormMaps, RowsAndValues)
{
    const struct {
        rate r;
        int row;
    } rates[] = {{rate::r50Hz, 0}, {rate::r100Hz, 1}, {rate::r150Hz, 2}, {rate::r1s, -1}, {rate::r20Hz, -1},
                 {static_cast<rate>(9), -1}};
    for (const auto& c : rates) {
        EXPECT_EQ(PrefsForm::ListIndexbyRate(c.r), c.row);
        if (c.row >= 0) {
            EXPECT_EQ(PrefsForm::RatebyListIndex(c.row), c.r);
        }
    }
    for (int row : {-1, 3, 99})
        EXPECT_EQ(PrefsForm::RatebyListIndex(row), std::nullopt) << row;

    EXPECT_EQ(PrefsForm::ListIndexbyUnits(myunits::metric), 0);
    EXPECT_EQ(PrefsForm::ListIndexbyUnits(myunits::us), 1);
    EXPECT_EQ(PrefsForm::ListIndexbyUnits(static_cast<myunits>(5)), -1);
    EXPECT_EQ(PrefsForm::UnitsbyListIndex(0), myunits::metric);
    for (int row : {1, -1, 2})
        EXPECT_EQ(PrefsForm::UnitsbyListIndex(row), myunits::us) << row;

    EXPECT_EQ(PrefsForm::ListIndexbyBattery(batterytype::nimh), 0);
    EXPECT_EQ(PrefsForm::ListIndexbyBattery(batterytype::alkaline), 1);
    EXPECT_EQ(PrefsForm::ListIndexbyBattery(static_cast<batterytype>(7)), -1);
    EXPECT_EQ(PrefsForm::BatterybyListIndex(-1), std::nullopt);
}

TEST(PrefsFormMaps, EverySliderValueComesBackUnchanged)
{
    for (int v = PrefsForm::kSliderMinimum; v <= PrefsForm::kSliderMaximum; ++v)
        EXPECT_EQ(PrefsForm::cadenceToSlider(PrefsForm::sliderToCadence(v)), v);
    // Rounded, not truncated: 0.29 * 100 is 28.999999999999996.
    EXPECT_EQ(PrefsForm::cadenceToSlider(0.29), 29);
    EXPECT_EQ(PrefsForm::cadenceToSlider(0.57), 57);
    // A stored stance time the slider cannot show is held to its ends.
    EXPECT_EQ(PrefsForm::cadenceToSlider(0.1), 20);
    EXPECT_EQ(PrefsForm::cadenceToSlider(5.0), 200);
    EXPECT_EQ(PrefsForm::cadenceToSlider(std::nan("")), 20);
}

TEST(PrefsFormMaps, LabelsUnderTheirMasks)
{
    const struct {
        int slider;
        const char* label;
    } labels[] = {{20, ".20"}, {87, ".87"}, {90, ".90"}, {100, "1.00"}, {200, "2.00"}};
    for (const auto& c : labels)
        EXPECT_EQ(PrefsForm::cadenceLabel(c.slider, "."), c.label);
    EXPECT_EQ(PrefsForm::cadenceLabel(150, ","), "1,50");
    EXPECT_EQ(PrefsForm::biasText(2, "."), "+2.0");
    EXPECT_EQ(PrefsForm::biasText(-1.5, "."), "-1.5");
    EXPECT_EQ(PrefsForm::biasText(0, ","), "+0,0");
    EXPECT_EQ(PrefsForm::biasText(1.25, "."), "+1.2");
}

TEST_F(PrefsFormTest, DefaultPreferencesLoadAsTheWindowShowsThem)
{
    const PrefsForm::Form form = PrefsForm::load(prefs, ".");
    EXPECT_EQ(form.unitRow, 1);   // "US"
    EXPECT_EQ(form.rateRow, 1);   // "100 Hz"
    EXPECT_TRUE(form.autoRotate);
    EXPECT_EQ(form.cadenceSlider, 90);
    EXPECT_TRUE(form.autoZero);
    EXPECT_TRUE(form.enableAnalyze);
    EXPECT_EQ(form.batteryRow, 0); // "NiMH Rechargeable"
    EXPECT_EQ(form.antBiasText, "+0.0");
    EXPECT_EQ(form.latBiasText, "+0.0");
    EXPECT_EQ(form.portTag, std::nullopt);
}

TEST_F(PrefsFormTest, BiasTextsReadWithEitherSeparator)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"+2,5", 2.5},   {"+2.5", 2.5},    {" -1,25 ", -1.25}, {"", 0.0},         {"  ", 0.0},
        {"+1000,0", 1000.0}, {"abc", std::nullopt}, {"2,5x", std::nullopt}, {"1e999", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"+1000,1", std::nullopt}, {"-5000", std::nullopt},
        {"1,2,3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrefsForm::readBias(c.text, ","), c.value) << c.text;
    EXPECT_EQ(PrefsForm::readBias("2,5", "."), std::nullopt);
    // Typed in full, as the field shows it: an exponent is refused.
    EXPECT_EQ(PrefsForm::readBias("1e2", ","), std::nullopt);
}

// The bias fields read a typed text by the rule every number field of the
// application reads one by (the set-up's fields too): with a point (the C
// locale) and with a comma as the desktop's decimal mark (a comma locale in
// force). They show no unit.
TEST_F(PrefsFormTest, TheBiasFieldsReadTypedTextByTheOneRuleInEitherLocale)
{
    const bool both = TypedNumberCases::withEachDecimalMark([&](const char* mark) {
        for (const PrefsForm::Field field : {PrefsForm::Field::anteriorBias, PrefsForm::Field::lateralBias})
            for (const TypedNumberCases::Case& c : TypedNumberCases::cases()) {
                const std::optional<std::string> typed = TypedNumberCases::typedInto(c, "", "Nm");
                if (!typed)
                    continue;
                SCOPED_TRACE("\"" + *typed + "\" with " + mark);
                prefs.pAntBias = 1.5;
                prefs.pLatBias = -2.5;
                PrefsForm::Form form = PrefsForm::load(prefs, mark);
                const bool anterior = field == PrefsForm::Field::anteriorBias;
                (anterior ? form.antBiasText : form.latBiasText) = *typed;
                const PrefsForm::SaveResult r = PrefsForm::save(form, prefs, "", mark);
                const double stored = anterior ? prefs.pAntBias : prefs.pLatBias;
                if (const std::optional<double> expected = *mark == '.' ? c.withPoint : c.withComma) {
                    EXPECT_TRUE(r.stored());
                    EXPECT_DOUBLE_EQ(stored, *expected);
                } else {
                    ASSERT_EQ(r.problems.size(), 1u);
                    EXPECT_EQ(r.problems[0].field, field);
                    EXPECT_EQ(r.problems[0].message, PrefsForm::refusal(field, mark));
                    EXPECT_EQ(stored, anterior ? 1.5 : -2.5);
                }
            }
    });
    if (!both)
        GTEST_SKIP() << CommaLocale::kMissing;
}

TEST_F(PrefsFormTest, ASavedFormStoresEveryControl)
{
    prefs.pPortname = "/dev/ttyUSB0";
    PrefsForm::Form form = PrefsForm::load(prefs, ",");
    form.unitRow = 0;
    form.rateRow = 2;
    form.autoRotate = false;
    form.cadenceSlider = 57;
    form.autoZero = false;
    form.enableAnalyze = false;
    form.antBiasText = "+2,55";
    form.latBiasText = "-1,5";
    form.batteryRow = 1;
    form.portTag = "/dev/ttyACM0";

    const PrefsForm::SaveResult r = PrefsForm::save(form, prefs, "/dev/ttyUSB0", ",");
    ASSERT_TRUE(r.stored());
    EXPECT_EQ(prefs.pUnits, myunits::metric);
    EXPECT_EQ(prefs.pSampleRate, rate::r150Hz);
    EXPECT_FALSE(prefs.pAutoRotate);
    EXPECT_TRUE(prefs.pFilter);
    EXPECT_EQ(prefs.pCadence, 0.57);
    EXPECT_EQ(prefs.pAntBias, 2.55); // both decimals kept
    EXPECT_EQ(prefs.pLatBias, -1.5);
    EXPECT_EQ(prefs.pBattType, batterytype::alkaline);
    EXPECT_FALSE(prefs.pAutoZero);
    EXPECT_EQ(prefs.pPortname, "/dev/ttyACM0");
    EXPECT_FALSE(prefs.pEnableAnalyze);

    const PrefsForm::Changes& c = r.changed;
    EXPECT_TRUE(c.units && c.sampleRate && c.cadence && c.autoRotate && c.autoZero && c.bias && c.battery && c.port &&
                c.analysis);
    EXPECT_FALSE(r.showAnalyzeButton);
    EXPECT_TRUE(r.redrawOpenWindows);
    // Nothing the user sees: the filter switch, which nothing reads, is set on every save.
    EXPECT_TRUE(host.messages.empty());

    // Opened again, the window shows the bias rounded to one decimal; saving
    // it unchanged stores what it shows.
    const PrefsForm::Form again = PrefsForm::load(prefs, ",");
    EXPECT_EQ(again.antBiasText, "+2,5");
    EXPECT_EQ(again.cadenceSlider, 57);
    ASSERT_TRUE(PrefsForm::save(again, prefs, "/dev/ttyACM0", ",").stored());
    EXPECT_EQ(prefs.pAntBias, 2.5);
}

TEST_F(PrefsFormTest, WhatASaveTakesEffectOn)
{
    const struct {
        const char* what;
        void (*edit)(PrefsForm::Form&);
        bool redraw;
        bool rateChanged;
    } cases[] = {
        {"nothing", [](PrefsForm::Form&) {}, false, false},
        {"units", [](PrefsForm::Form& f) { f.unitRow = 0; }, true, false},
        {"bias", [](PrefsForm::Form& f) { f.latBiasText = "+3.0"; }, true, false},
        {"sample rate", [](PrefsForm::Form& f) { f.rateRow = 0; }, false, true},
        {"stance time", [](PrefsForm::Form& f) { f.cadenceSlider = 120; }, false, false},
    };
    for (const auto& c : cases) {
        FakeHost h;
        cPrefs p("/nonexistent", h);
        PrefsForm::Form form = PrefsForm::load(p, ".");
        c.edit(form);
        const PrefsForm::SaveResult r = PrefsForm::save(form, p, "", ".");
        ASSERT_TRUE(r.stored()) << c.what;
        EXPECT_EQ(r.redrawOpenWindows, c.redraw) << c.what;
        EXPECT_EQ(r.changed.sampleRate, c.rateChanged) << c.what;
        // A new rate goes to the master unit at once only over a connected
        // link, once the file is written; otherwise with the next connection.
        EXPECT_EQ(r.sendSampleRateNow(true, true), c.rateChanged) << c.what;
        EXPECT_FALSE(r.sendSampleRateNow(false, true)) << c.what;
        EXPECT_FALSE(r.sendSampleRateNow(true, false)) << c.what;
        EXPECT_TRUE(r.showAnalyzeButton) << c.what;
    }
}

TEST_F(PrefsFormTest, AControlWithoutAChoiceKeepsWhatThePreferencesHold)
{
    // Values the window has no row for: a rate it does not offer, a battery
    // type it does not know, units it does not know.
    prefs.pSampleRate = rate::r20Hz;
    prefs.pBattType = static_cast<batterytype>(7);
    prefs.pUnits = static_cast<myunits>(5);
    prefs.pPortname = "/dev/ttyUSB0";
    PrefsForm::Form form = PrefsForm::load(prefs, ".");
    EXPECT_EQ(form.rateRow, -1);
    EXPECT_EQ(form.batteryRow, -1);
    EXPECT_EQ(form.unitRow, -1);
    // The port list found no port: its only row, "None Found.", carries none.
    form.portTag.reset();
    prefs.pPortname = ""; // what the port list's own choice of that row stored

    const PrefsForm::SaveResult r = PrefsForm::save(form, prefs, "/dev/ttyUSB0", ".");
    ASSERT_TRUE(r.stored());
    EXPECT_EQ(prefs.pSampleRate, rate::r20Hz); // not code 0, one sample a second
    EXPECT_FALSE(r.changed.sampleRate);
    EXPECT_FALSE(r.sendSampleRateNow(true, true));
    EXPECT_EQ(prefs.pBattType, static_cast<batterytype>(7));
    EXPECT_EQ(prefs.pPortname, "/dev/ttyUSB0");
    EXPECT_FALSE(r.changed.port);
    // Units without a row are stored as US, as the window always did.
    EXPECT_EQ(prefs.pUnits, myunits::us);
}

TEST_F(PrefsFormTest, ARefusedFieldStoresNothingAndSaysWhy)
{
    prefs.pAntBias = 1.5;
    PrefsForm::Form form = PrefsForm::load(prefs, ",");
    form.unitRow = 0;
    form.antBiasText = "1e999";
    form.latBiasText = "left";
    form.cadenceSlider = 300;

    const PrefsForm::SaveResult r = PrefsForm::save(form, prefs, "", ",");
    EXPECT_FALSE(r.stored());
    ASSERT_EQ(r.problems.size(), 3u);
    EXPECT_EQ(r.problems[0].field, PrefsForm::Field::stanceTime);
    EXPECT_EQ(r.problems[0].message, "The stance time must be from ,20 to 2,00 seconds.");
    EXPECT_EQ(r.problems[1].field, PrefsForm::Field::anteriorBias);
    EXPECT_EQ(r.problems[1].message, "The anterior bias must be a number from -1000,0 to +1000,0.");
    EXPECT_EQ(r.problems[2].field, PrefsForm::Field::lateralBias);
    EXPECT_EQ(r.problems[2].message, "The lateral bias must be a number from -1000,0 to +1000,0.");
    // Nothing was stored, the units included.
    EXPECT_EQ(prefs.pUnits, myunits::us);
    EXPECT_EQ(prefs.pAntBias, 1.5);
    EXPECT_FALSE(prefs.pFilter);
    EXPECT_FALSE(r.changed.any());
    EXPECT_TRUE(r.showAnalyzeButton);
}
