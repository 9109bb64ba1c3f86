// A trial window's menu commands: which items it handles, bound by their
// names in any case, and which it enables while it is in front.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "shell/GlobalsHelpers.h"
#include "trialview/TrialMenus.h"

namespace {

using Globals::linkstatus;
using TrialMenus::Command;

// Every item the trial window handles, bound.
std::vector<std::string> everything()
{
    return {"FileSaveRecord", "FilePrint", "FileClose", "ControlAnalyzeGait", "fileStoreData", "FileSavetoQUIL",
            "FileExport"};
}

KavrenMenu::MenuState enabledFor(const TrialMenus::Facts& f)
{
    KavrenMenu::MenuState s = KavrenMenu::autoEnabled();
    TrialMenus::enabling(f, s);
    return s;
}

// The command a menu item runs in a trial window, by the item's own name;
// nothing for an item the window leaves to the application.
std::optional<Command> boundCommand(std::string_view menuItem)
{
    std::optional<Command> found;
    for (const TrialMenus::Binding& b : TrialMenus::bindings())
        if (b.menuItem == menuItem) {
            EXPECT_FALSE(found) << menuItem << " is bound twice";
            found = b.command;
        }
    return found;
}

TEST(TrialMenus, TheWindowBindsEachItemItHandlesToItsCommand)
{
    struct Case {
        const char* item;
        std::optional<Command> command;
    };
    const Case cases[] = {
        {"ControlAnalyzeGait", Command::controlanalyzegait}, {"FileClose", Command::fileclose},
        {"FileExport", Command::fileExport},                 {"FilePrint", Command::FilePrint},
        {"FileSaveRecord", Command::filesaverecord},         {"FileSavetoQUIL", Command::FileSavetoQUIL},
        {"fileStoreData", Command::FileStoreData},           {"FileOpenRecord", std::nullopt},
        {"FilePageSetup", std::nullopt},                     {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundCommand(c.item), c.command) << c.item;
    // Every item a trial window handles has its command, and no other item does.
    for (const KavrenMenu::MenuDef& m : KavrenMenu::menus())
        for (const KavrenMenu::ItemDef& i : m.items) {
            const bool windows = i.handler == KavrenMenu::Handler::trialWindow ||
                                 i.handler == KavrenMenu::Handler::trialWindowAndLiveView;
            EXPECT_EQ(boundCommand(i.name).has_value(), windows) << i.name;
        }
    // The name bound is the item's own, whatever its case.
    for (const TrialMenus::Binding& b : TrialMenus::bindings())
        EXPECT_TRUE(Globals::equalsIgnoringCase(b.name, b.menuItem)) << b.name;
}

TEST(TrialMenus, TheDeviceItemsNeedBothLinksReady)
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
        for (const std::string& item : TrialMenus::deviceItems())
            EXPECT_EQ(s.enabled(item), c.enabled) << item << " " << static_cast<int>(c.master) << "/"
                                                  << static_cast<int>(c.sensor);
        // Save, Print and Close whatever the links.
        EXPECT_TRUE(s.enabled("FileSaveRecord"));
        EXPECT_TRUE(s.enabled("FilePrint"));
        EXPECT_TRUE(s.enabled("FileClose"));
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
    };
    for (const Case& c : cases) {
        TrialMenus::Facts f;
        f.analysisenabled = c.analysis;
        f.prescriptionID = c.prescription;
        f.QUILEnabled = c.quil;
        f.bound = everything();
        const KavrenMenu::MenuState s = enabledFor(f);
        EXPECT_EQ(s.enabled("ControlAnalyzeGait"), c.analyze);
        EXPECT_EQ(s.enabled("FileSavetoQUIL"), c.saveToQuil) << c.prescription << " " << c.quil;
    }
}

TEST(TrialMenus, WhatTheWindowHasNotBoundStaysDisabled)
{
    TrialMenus::Facts f;
    f.masterLink = f.sensorLink = linkstatus::ready;
    f.analysisenabled = true;
    f.bound = {"FileStoreData"}; // names compare ignoring case
    const KavrenMenu::MenuState s = enabledFor(f);
    EXPECT_TRUE(s.enabled("fileStoreData"));
    for (const char* item : {"FileSaveRecord", "FilePrint", "FileClose", "ControlAnalyzeGait", "FileExport"})
        EXPECT_FALSE(s.enabled(item)) << item;
    // The application's device items are its own to bind.
    EXPECT_TRUE(s.enabled("KavrenReset"));
}

} // namespace
