// A trial window's menu commands: which items it handles, found without
// regard to case, and which it enables while it is in front.
#include <gtest/gtest.h>

#include <map>

#include "trialview/TrialMenus.h"

namespace {

using Globals::linkstatus;
using TrialMenus::Command;

std::map<std::string, bool> statesOf(const TrialMenus::EnablingInputs& in)
{
    std::map<std::string, bool> m;
    for (const auto& s : TrialMenus::enabling(in))
        m[s.menuItem] = s.enabled;
    return m;
}

TEST(TrialMenus, ItemsAreFoundByNameWithoutRegardToCase)
{
    struct Case {
        const char* item;
        std::optional<Command> command;
    };
    const Case cases[] = {
        {"ControlAnalyzeGait", Command::controlanalyzegait}, {"FileClose", Command::fileclose},
        {"FileExport", Command::fileExport},                 {"FILEPRINT", Command::FilePrint},
        {"FileSaveRecord", Command::filesaverecord},         {"filesavetoquil", Command::FileSavetoQUIL},
        {"fileStoreData", Command::FileStoreData},           {"FileOpenRecord", std::nullopt},
        {"FilePageSetup", std::nullopt},                     {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrialMenus::commandFor(c.item), c.command) << c.item;
    EXPECT_EQ(TrialMenus::bindings().size(), 7u);
}

TEST(TrialMenus, DeviceItemsNeedBothLinksReady)
{
    struct Case {
        linkstatus master, sensor;
        bool enabled;
        int sensorQueries;
    };
    const Case cases[] = {
        {linkstatus::ready, linkstatus::ready, true, 1}, {linkstatus::ready, linkstatus::busy, false, 1},
        {linkstatus::ready, linkstatus::error, false, 1}, {linkstatus::ready, linkstatus::off, false, 1},
        {linkstatus::off, linkstatus::ready, false, 0},   {linkstatus::busy, linkstatus::ready, false, 0},
    };
    for (const Case& c : cases) {
        int queries = 0;
        TrialMenus::EnablingInputs in;
        in.masterLink = [&] { return c.master; };
        in.sensorLink = [&] {
            ++queries;
            return c.sensor;
        };
        const auto m = statesOf(in);
        for (const char* item : TrialMenus::kDeviceItems)
            EXPECT_EQ(m.at(item), c.enabled) << item;
        EXPECT_EQ(queries, c.sensorQueries);
        // Save, Print and Close never depend on a device.
        EXPECT_TRUE(m.at("FileSaveRecord"));
        EXPECT_TRUE(m.at("FilePrint"));
        EXPECT_TRUE(m.at("FileClose"));
    }
}

TEST(TrialMenus, RecordsExportNeedsAPrescriptionAndTheExportSwitchedOn)
{
    struct Case {
        int64_t prescription;
        bool quil;
        bool enabled;
    };
    const Case cases[] = {{0, true, false}, {1, false, false}, {1, true, true}, {-3, true, false}, {812, true, true}};
    for (const Case& c : cases) {
        TrialMenus::EnablingInputs in;
        in.prescriptionID = c.prescription;
        in.quilEnabled = c.quil;
        EXPECT_EQ(statesOf(in).at("FileSavetoQUIL"), c.enabled) << c.prescription << " " << c.quil;
    }
}

TEST(TrialMenus, AnalysisFollowsTheSwitchAndMissingOperationsStayDisabled)
{
    TrialMenus::EnablingInputs in;
    in.analysisenabled = true;
    in.masterLink = [] { return linkstatus::ready; };
    in.sensorLink = [] { return linkstatus::ready; };
    in.canPrint = false;
    in.canStore = false;
    auto m = statesOf(in);
    EXPECT_TRUE(m.at("ControlAnalyzeGait"));
    EXPECT_FALSE(m.at("FilePrint"));
    EXPECT_FALSE(m.at("fileStoreData"));
    EXPECT_TRUE(m.at("ControlZeroValues"));
    in.analysisenabled = false;
    EXPECT_FALSE(statesOf(in).at("ControlAnalyzeGait"));
    // The window leaves Export and every other item to the application.
    EXPECT_EQ(m.count("FileExport"), 0u);
}

} // namespace
