/*
 * Checks the panel's lamps as plain functions: the RGB each colour paints, the colour a lamp shows
 * in each half of its blink, the setting each link state gives, what the master and sensor links
 * turn on, whether Play and Record are enabled, and the words a lamp says. Values cast from
 * integers outside the named ones check that an unknown colour, mode or state falls back to black,
 * to steady, to no setting or to an empty view, rather than to a named case.
 */
#include <gtest/gtest.h>

#include "control/PanelLamp.h"

using namespace Lamp;
using Globals::linkstatus;

TEST(PanelLamp, PaintsFiveColoursAndBlackForAnythingElse)
{
    EXPECT_EQ(paintedRgb(indicatorcolor::white), 0xFFFFFFu);
    EXPECT_EQ(paintedRgb(indicatorcolor::green), 0x00FF00u);
    EXPECT_EQ(paintedRgb(indicatorcolor::red), 0xFF0000u);
    EXPECT_EQ(paintedRgb(indicatorcolor::yellow), 0xFFFF00u);
    EXPECT_EQ(paintedRgb(indicatorcolor::black), 0x000000u);
    // 9 and -1 name none of the five colours; both paint black.
    EXPECT_EQ(paintedRgb(static_cast<indicatorcolor>(9)), 0x000000u);
    EXPECT_EQ(paintedRgb(static_cast<indicatorcolor>(-1)), 0x000000u);
}

TEST(PanelLamp, OnlyABlinkingLampGoesWhiteInTheDarkHalf)
{
    struct Case {
        indicatorcolor on;
        flashmode mode;
        bool lit;
        indicatorcolor shown;
    };
    // lit picks the half of the blink: only a blinking lamp changes when lit is false, and then to
    // white; a steady lamp shows its colour in both halves.
    const Case cases[] = {
        {indicatorcolor::red, flashmode::blinking, true, indicatorcolor::red},
        {indicatorcolor::red, flashmode::blinking, false, indicatorcolor::white},
        {indicatorcolor::green, flashmode::steady, false, indicatorcolor::green},
        {indicatorcolor::green, flashmode::steady, true, indicatorcolor::green},
        // Any mode other than blinking is steady.
        {indicatorcolor::yellow, static_cast<flashmode>(7), false, indicatorcolor::yellow},
        {indicatorcolor::yellow, static_cast<flashmode>(-1), false, indicatorcolor::yellow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(instantaneouscolor(c.on, c.mode, c.lit), c.shown);
}

TEST(PanelLamp, EachLinkStateHasItsLampAndOtherValuesLeaveItAlone)
{
    // Off, busy and ready are steady lamps and only error blinks, so red alone cannot tell off
    // from error without the mode.
    EXPECT_EQ(forLinkState(linkstatus::off), (Setting{indicatorcolor::red, flashmode::steady}));
    EXPECT_EQ(forLinkState(linkstatus::busy), (Setting{indicatorcolor::yellow, flashmode::steady}));
    EXPECT_EQ(forLinkState(linkstatus::ready), (Setting{indicatorcolor::green, flashmode::steady}));
    EXPECT_EQ(forLinkState(linkstatus::error), (Setting{indicatorcolor::red, flashmode::blinking}));
    // 3 and -2 are not named states: forLinkState gives nullopt, and the lamp keeps whatever
    // setting it had.
    EXPECT_EQ(forLinkState(static_cast<linkstatus>(3)), std::nullopt);
    EXPECT_EQ(forLinkState(static_cast<linkstatus>(-2)), std::nullopt);
}

TEST(PanelLamp, TheMasterLinkDrivesTheIconTheBatteryAndConnect)
{
    using ControlPanel::MasterLinkView;
    using ControlPanel::masterLinkView;
    const auto red = Setting{indicatorcolor::red, flashmode::steady};
    const auto yellow = Setting{indicatorcolor::yellow, flashmode::steady};
    const auto green = Setting{indicatorcolor::green, flashmode::steady};
    const auto blink = Setting{indicatorcolor::red, flashmode::blinking};
    EXPECT_EQ(masterLinkView(linkstatus::off), (MasterLinkView{red, false, true, true, true}));
    // Only busy leaves the second field unset, and only ready sets it true; off and error differ
    // in the lamp and in the last field.
    EXPECT_EQ(masterLinkView(linkstatus::busy), (MasterLinkView{yellow, std::nullopt, false, false, false}));
    EXPECT_EQ(masterLinkView(linkstatus::ready), (MasterLinkView{green, true, false, false, false}));
    EXPECT_EQ(masterLinkView(linkstatus::error), (MasterLinkView{blink, false, true, true, false}));
    // An unknown state gives a default-constructed view, so nothing it drives is changed.
    EXPECT_EQ(masterLinkView(static_cast<linkstatus>(3)), MasterLinkView{});
}

TEST(PanelLamp, TheSensorLinkEnablesTheDeviceButtonsOnlyWhenReady)
{
    using ControlPanel::sensorLinkView;
    // Only ready enables the device buttons; an unknown state leaves both the buttons and the lamp
    // as nullopt.
    EXPECT_EQ(sensorLinkView(linkstatus::ready).buttonsEnabled, true);
    EXPECT_EQ(sensorLinkView(linkstatus::off).buttonsEnabled, false);
    EXPECT_EQ(sensorLinkView(linkstatus::busy).buttonsEnabled, false);
    EXPECT_EQ(sensorLinkView(linkstatus::error).buttonsEnabled, false);
    EXPECT_EQ(sensorLinkView(static_cast<linkstatus>(3)).buttonsEnabled, std::nullopt);
    EXPECT_EQ(sensorLinkView(static_cast<linkstatus>(3)).lamp, std::nullopt);
}

TEST(PanelLamp, PlayAndRecordFollowTheDataModeOnlyWhileTheSensorIsReady)
{
    using ControlPanel::playAndRecEnabled;
    struct Case {
        bool asked;
        linkstatus sensor;
        bool enabled;
    };
    // Enabled only when both hold: the data mode asks for it and the sensor link is ready; each
    // other case lacks one or both.
    const Case cases[] = {
        {true, linkstatus::ready, true},  {false, linkstatus::ready, false}, {true, linkstatus::off, false},
        {true, linkstatus::busy, false},  {true, linkstatus::error, false},  {false, linkstatus::off, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(playAndRecEnabled(c.asked, c.sensor), c.enabled) << c.asked << " " << static_cast<int>(c.sensor);
}

TEST(PanelLamp, WhatALampShowsInWords)
{
    struct Case {
        Setting lamp;
        const char* words;
    };
    // The words read colour and mode together: red says "off" when steady and "error" when
    // blinking.
    const Case cases[] = {
        {{indicatorcolor::red, flashmode::steady}, "off"},
        {{indicatorcolor::yellow, flashmode::steady}, "busy"},
        {{indicatorcolor::green, flashmode::steady}, "connected"},
        {{indicatorcolor::red, flashmode::blinking}, "error"},
        // A lamp not yet set, and the blink's dark half, say nothing is on.
        {{indicatorcolor::black, flashmode::steady}, "off"},
        {{indicatorcolor::white, flashmode::steady}, "off"},
        {{static_cast<indicatorcolor>(9), flashmode::steady}, "off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(words(c.lamp), c.words);
    }
    // Every link state's lamp says that state.
    EXPECT_EQ(words(*forLinkState(linkstatus::off)), "off");
    EXPECT_EQ(words(*forLinkState(linkstatus::busy)), "busy");
    EXPECT_EQ(words(*forLinkState(linkstatus::ready)), "connected");
    EXPECT_EQ(words(*forLinkState(linkstatus::error)), "error");
}
