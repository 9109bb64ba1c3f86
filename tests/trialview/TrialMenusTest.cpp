// A trial window's menu commands: which items it handles, and which it
// enables while it is in front.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "trialview/TrialMenus.h"

namespace {

using Globals::linkstatus;
using KavrenMenu::Command;

// Every item the trial window handles, bound.
std::vector<Command> everything()
{
    return {Command::FileSaveRecord, Command::FilePrint,      Command::FileClose, Command::ControlAnalyzeGait,
            Command::fileStoreData,  Command::FileSavetoQUIL, Command::FileExport};
}

KavrenMenu::MenuState enabledFor(const TrialMenus::Facts& f)
{
    KavrenMenu::MenuState s = KavrenMenu::autoEnabled();
    TrialMenus::enabling(f, s);
    return s;
}

// Whether a trial window runs a menu item itself; false for an item it
// leaves to the application.
bool handles(Command item)
{
    const auto commands = TrialMenus::commands();
    const auto n = std::count(commands.begin(), commands.end(), item);
    EXPECT_LE(n, 1) << KavrenMenu::nameOf(item) << " is bound twice";
    return n == 1;
}

TEST(TrialMenus, TheWindowHandlesEachItemOfItsOwn)
{
    struct Case {
        Command item;
        bool handled;
    };
    const Case cases[] = {
        {Command::ControlAnalyzeGait, true}, {Command::FileClose, true},      {Command::FileExport, true},
        {Command::FilePrint, true},          {Command::FileSaveRecord, true}, {Command::FileSavetoQUIL, true},
        {Command::fileStoreData, true},      {Command::FileOpenRecord, false}, {Command::FilePageSetup, false},
        {Command::FileMenu, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handles(c.item), c.handled) << KavrenMenu::nameOf(c.item);
    // Every item a trial window handles is its command, and no other item is.
    for (const KavrenMenu::MenuDef& m : KavrenMenu::menus())
        for (const KavrenMenu::ItemDef& i : m.items) {
            const bool windows = i.handler == KavrenMenu::Handler::trialWindow ||
                                 i.handler == KavrenMenu::Handler::trialWindowAndLiveView;
            EXPECT_EQ(handles(i.id), windows) << i.name;
        }
}

TEST(TrialMenus, StoringTheTrialAndTheDeviceCommandsNeedBothLinksReady)
{
    struct Case {
        linkstatus master, sensor;
        bool enabled;
    };
    const Case cases[] = {
        {linkstatus::ready, linkstatus::ready, true},    {linkstatus::ready, linkstatus::busy, false},
        {linkstatus::ready, linkstatus::error, false},   {linkstatus::off, linkstatus::ready, false},
        {linkstatus::busy, linkstatus::ready, false},    {linkstatus::error, linkstatus::error, false},
    };
    for (const Case& c : cases) {
        TrialMenus::Facts f;
        f.masterLink = c.master;
        f.sensorLink = c.sensor;
        f.bound = everything();
        const KavrenMenu::MenuState s = enabledFor(f);
        EXPECT_EQ(s.enabled(Command::fileStoreData), c.enabled)
            << static_cast<int>(c.master) << "/" << static_cast<int>(c.sensor);
        for (Command device : {Command::ControlZeroValues, Command::ControlToggleLaser, Command::KavrenReset,
                               Command::KavrenShutDown, Command::FileContinuousData})
            EXPECT_EQ(s.enabled(device), c.enabled) << KavrenMenu::nameOf(device);
        // Save, Print and Close whatever the links.
        EXPECT_TRUE(s.enabled(Command::FileSaveRecord));
        EXPECT_TRUE(s.enabled(Command::FilePrint));
        EXPECT_TRUE(s.enabled(Command::FileClose));
    }
}

// The window sets its own items and the device commands (zero, laser,
// re-initialise, shut down, continuous recording), whose setting by the
// window in front holds; the application's other commands are left alone.
TEST(TrialMenus, TheWindowSetsItsOwnItemsAndTheDeviceCommandsOnly)
{
    TrialMenus::Facts f;
    f.masterLink = f.sensorLink = linkstatus::ready;
    f.analysisenabled = true;
    f.QUILEnabled = true;
    f.prescriptionID = 4;
    f.bound = everything();
    KavrenMenu::MenuState s;
    TrialMenus::enabling(f, s);
    const auto devices = KavrenMenu::deviceCommands();
    for (const KavrenMenu::ItemDef& i : KavrenMenu::allItems()) {
        const bool device = std::find(devices.begin(), devices.end(), i.id) != devices.end();
        EXPECT_TRUE(!s.has(i.id) || handles(i.id) || device) << i.name;
        if (device) {
            EXPECT_TRUE(s.enabled(i.id)) << i.name;
        }
    }
}

TEST(TrialMenus, AnalysisAndTheRecordsExportFollowThePanelAndTheTrial)
{
    struct Case {
        bool analysis;
        int64_t prescription;
        bool quil;
        bool analyze, saveToQuil;
    };
    const Case cases[] = {
        {true, 1, true, true, true},   {false, 0, true, false, false}, {false, 1, false, false, false},
        {false, -3, true, false, false},
        // Only a number a record keeps exactly files a trial: none beyond 2^53 - 1.
        {true, 9007199254740991, true, true, true},   {true, 9007199254740992, true, true, false},
        {true, std::numeric_limits<int64_t>::max(), true, true, false},
    };
    for (const Case& c : cases) {
        TrialMenus::Facts f;
        f.analysisenabled = c.analysis;
        f.prescriptionID = c.prescription;
        f.QUILEnabled = c.quil;
        f.bound = everything();
        const KavrenMenu::MenuState s = enabledFor(f);
        EXPECT_EQ(s.enabled(Command::ControlAnalyzeGait), c.analyze);
        EXPECT_EQ(s.enabled(Command::FileSavetoQUIL), c.saveToQuil) << c.prescription << " " << c.quil;
    }
}

TEST(TrialMenus, WhatTheWindowHasNotBoundStaysDisabled)
{
    TrialMenus::Facts f;
    f.masterLink = f.sensorLink = linkstatus::ready;
    f.analysisenabled = true;
    f.bound = {Command::fileStoreData};
    const KavrenMenu::MenuState s = enabledFor(f);
    EXPECT_TRUE(s.enabled(Command::fileStoreData));
    for (Command item : {Command::FileSaveRecord, Command::FilePrint, Command::FileClose, Command::ControlAnalyzeGait,
                         Command::FileExport})
        EXPECT_FALSE(s.enabled(item)) << KavrenMenu::nameOf(item);
}

} // namespace
