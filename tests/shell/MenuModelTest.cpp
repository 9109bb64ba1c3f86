/*
 * Checks the menu table and the enabling rules built on it. The `expectMenu` helper finds a menu
 * through its title item and compares every row in order: name, caption, shortcut and automatic
 * enabling. The lookup tests check that each `Command`, item row and name lead back to one another
 * through `itemDef`, `nameOf` and `findItem`. The enabling tests start from `autoEnabled()` and
 * then apply `applicationEnabling`, `deviceEnabling`, `controlPanelEnabling` or `disableUnbound`
 * to a `MenuState`. They then check which commands end up enabled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/MenuModel.h"

using namespace KavrenMenu;

namespace {

// One expected item: its exact name, its caption as shown, its shortcut text (empty for none) and
// whether it is enabled automatically.
struct Row {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool autoEnable;
};

// Finds the title item by name, then the menu whose title carries that same name, and compares
// that menu's items in order against rows.
void expectMenu(const char* title, const char* titleCaption, const std::vector<Row>& rows)
{
    // Names the menu in every failure the helper reports, so one helper can serve all four menus.
    SCOPED_TRACE(title);
    const ItemDef* t = findItem(title);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(caption(*t), titleCaption);
    const MenuDef* menu = nullptr;
    // There is no break, so if two menus had the same title name the last one would be checked.
    for (const MenuDef& m : menus())
        if (m.title.name == t->name)
            menu = &m;
    ASSERT_NE(menu, nullptr);
    // ASSERT rather than EXPECT: it stops the helper before the loop, so a shorter menu is never
    // indexed past its end.
    ASSERT_EQ(menu->items.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const ItemDef& item = menu->items[i];
        // Compared exactly, so case matters here, unlike in findItem.
        EXPECT_EQ(item.name, rows[i].name);
        EXPECT_EQ(caption(item), rows[i].caption);
        EXPECT_EQ(item.shortcut, rows[i].shortcut);
        EXPECT_EQ(item.autoEnable, rows[i].autoEnable);
    }
}

} // namespace

// The order menus() yields is the order of the menu bar.
TEST(MenuModel, FourMenusInBarOrder)
{
    std::vector<std::string> names;
    for (const MenuDef& m : menus())
        names.emplace_back(m.title.name);
    EXPECT_EQ(names, (std::vector<std::string>{"FileMenu", "ControlMenu", "WindowsMenu", "HelpMenu"}));
}

// Separators are ordinary items with caption "-", no shortcut and a name of their own, so they
// count in the position of every row after them.
TEST(MenuModel, EveryItemHasItsNameCaptionShortcutAndEnabling)
{
    expectMenu("FileMenu", "File",
               {{"FileOpenRecord", "Open", "Ctrl+O", true},
                {"FileSaveRecord", "Save File to Computer...", "Ctrl+S", true},
                {"FileClose", "Close Window", "Ctrl+W", true},
                {"UntitledSeparator2", "-", "", true},
                {"fileStoreData", "Store Trial in Dorvan...", "", true},
                {"fileRetrieveData", "Retrieve Trial from Dorvan...", "", true},
                {"UntitledSeparator5", "-", "", true},
                {"FileSavetoQUIL", "Save to QUIL...", "", true},
                {"UntitledSeparator8", "-", "", true},
                {"fileimport", "Import...", "", true},
                {"FileExport", "Export...", "", true},
                {"FileStrBatchAnalysis", "Batch Analysis...", "", true},
                {"UntitledSeparator0", "-", "", true},
                {"FilePageSetup", "Page Setup...", "", true},
                {"FilePrint", "Print...", "Ctrl+P", true},
                {"UntitledSeparator1", "-", "", true},
                {"FileQuit", "Quit", "Ctrl+Q", true}});
    // Only the first two Control items and the separators are enabled automatically; the device
    // items start disabled.
    expectMenu("ControlMenu", "Control",
               {{"prosthesisMenu", "New Prosthesis Setup...", "Ctrl+N", true},
                {"KavrenConnect", "Make Bluetooth Connection...", "Ctrl+B", true},
                {"NewTrial", "Action! Start New Trial...", "Ctrl+D", false},
                {"ControlAnalyzeGait", "Analyze Gait...", "Ctrl+A", false},
                {"UntitledSeparator7", "-", "", true},
                {"ControlToggleLaser", "Laser Switch", "Ctrl+L", false},
                {"ControlZeroValues", "Reset No Load on Dorvan", "Ctrl+0", false},
                {"KavrenReset", "Re-Initialize Kavren System", "Ctrl+R", false},
                {"UntitledSeparator4", "-", "", true},
                {"FileContinuousData", "Record Continuously to Disk...", "", false},
                {"UntitledSeparator6", "-", "", true},
                {"KavrenShutDown", "Shut Down Kavren System", "", false}});
    expectMenu("WindowsMenu", "Window",
               {{"WindowTileWindows", "Tile Windows", "Ctrl+T", true},
                {"UntitledSeparator", "-", "", true},
                {"UntitledItem", "Untitled", "", true}});
    expectMenu("HelpMenu", "Help",
               {{"HelpAboutKavren", "About Kavren...", "", true},
                {"PrefMenu", "Preferences", "Ctrl+`", true},
                {"UntitledSeparator3", "-", "", true},
                {"KavrenSupportWinMenu", "Technical Support Information...", "", true},
                {"helpwebsite", "Kavren Web Site...", "", true},
                {"EmailHelp", "Email Kavren Technical Support...", "", true}});
}

// findItem ignores case but returns the item with its stored spelling, and gives nullptr for an
// unknown name; menuOf ignores case the same way.
TEST(MenuModel, ItemsAreFoundByNameIgnoringCase)
{
    // ASSERT first, so the dereference on the next line never meets a null pointer.
    ASSERT_NE(findItem("fileclose"), nullptr);
    EXPECT_EQ(findItem("fileclose")->name, "FileClose");
    EXPECT_EQ(findItem("FileStoreData")->name, "fileStoreData");
    EXPECT_EQ(findItem("CONTROLANALYZEGAIT")->name, "ControlAnalyzeGait");
    EXPECT_EQ(findItem("NoSuchItem"), nullptr);
    EXPECT_EQ(menuOf("filecontinuousdata")->title.name, "ControlMenu");
    EXPECT_EQ(findItem("FileQuit")->kind, ItemKind::quit);
    EXPECT_EQ(findItem("PrefMenu")->kind, ItemKind::prefs);
    EXPECT_EQ(findItem("HelpAboutKavren")->kind, ItemKind::about);
}

// The two loops check in both directions: each listed command's item has the application handler,
// and every item in the menus with that handler is in the list.
TEST(MenuModel, TheApplicationBindsNineteenItemsItHandles)
{
    const auto commands = applicationCommands();
    EXPECT_EQ(commands.size(), 19u);
    for (Command c : commands) {
        SCOPED_TRACE(std::string(nameOf(c)));
        EXPECT_EQ(itemDef(c).handler, Handler::application);
    }
    // No name is handled by both the application and a window.
    for (const MenuDef& m : menus())
        for (const ItemDef& i : m.items)
            if (i.handler == Handler::application) {
                EXPECT_NE(std::find(commands.begin(), commands.end(), i.id), commands.end()) << i.name;
            }
}

// Comparing addresses shows that itemDef(id) returns that very row, so no two rows share an id.
// findItem returning the same id shows that no two names collide, even ignoring case.
TEST(MenuModel, EveryCommandNamesItsOwnLineOfTheTable)
{
    for (const ItemDef& i : allItems()) {
        SCOPED_TRACE(std::string(i.name));
        EXPECT_EQ(&itemDef(i.id), &i);
        EXPECT_EQ(nameOf(i.id), i.name);
        ASSERT_NE(findItem(i.name), nullptr);
        EXPECT_EQ(findItem(i.name)->id, i.id);
    }
    // Enumerators keep the item names' spelling, lower-case starts and menu titles included.
    EXPECT_EQ(nameOf(Command::fileStoreData), "fileStoreData");
    EXPECT_EQ(nameOf(Command::WindowsMenu), "WindowsMenu");
}

// The seven items whose automatic enabling is false in the table stay off. A sample of the rest,
// menu titles included, are on.
TEST(MenuEnabling, AutomaticEnablingLeavesTheSevenDeviceItemsDisabled)
{
    const MenuState s = autoEnabled();
    for (Command off :
         {Command::NewTrial, Command::ControlAnalyzeGait, Command::ControlToggleLaser, Command::ControlZeroValues,
          Command::KavrenReset, Command::FileContinuousData, Command::KavrenShutDown})
        EXPECT_FALSE(s.enabled(off)) << nameOf(off);
    for (Command on : {Command::FileOpenRecord, Command::FileQuit, Command::prosthesisMenu, Command::KavrenConnect,
                       Command::WindowTileWindows, Command::FileMenu, Command::WindowsMenu, Command::EmailHelp})
        EXPECT_TRUE(s.enabled(on)) << nameOf(on);
}

// Each row gives the port, the sensor link and the sensor model, then the expected Connect, Reset,
// New Trial, Retrieve and connect button. With the port closed only Connect is offered. With it
// open, Reset always is; New Trial needs the sensor ready; Retrieve also needs model 2, so model 1
// when ready gives New Trial but not Retrieve.
TEST(MenuEnabling, TheApplicationFollowsThePortTheSensorLinkAndTheSensorModel)
{
    using Globals::linkstatus;
    struct Case {
        bool portOpen;
        linkstatus sensor;
        int sensorModel;
        bool connect, reset, newTrial, retrieve, connectButton;
    };
    const Case cases[] = {
        {false, linkstatus::ready, 2, true, false, false, false, true},
        {false, linkstatus::off, 1, true, false, false, false, true},
        {true, linkstatus::busy, 2, false, true, false, false, false},
        {true, linkstatus::ready, 1, false, true, true, false, false},
        {true, linkstatus::ready, 2, false, true, true, true, false},
        {true, linkstatus::error, 2, false, true, false, false, false},
        // The master unit not answering: re-initialising is what is left.
        {true, linkstatus::off, 2, false, true, false, false, false},
    };
    // Each case starts from a fresh autoEnabled state, so one case's result cannot carry into the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "port " << c.portOpen << " sensor " << static_cast<int>(c.sensor)
                                        << " model " << c.sensorModel);
        MenuState s = autoEnabled();
        AppFacts facts;
        facts.panelExists = true;
        facts.portOpen = c.portOpen;
        facts.sensorLink = c.sensor;
        facts.sensorModel = c.sensorModel;
        // The return value is the connect button's state; in every row it equals the Connect
        // item's state.
        const bool button = applicationEnabling(facts, s);
        EXPECT_EQ(s.enabled(Command::KavrenConnect), c.connect);
        EXPECT_EQ(s.enabled(Command::KavrenReset), c.reset);
        EXPECT_EQ(s.enabled(Command::NewTrial), c.newTrial);
        EXPECT_EQ(s.enabled(Command::fileRetrieveData), c.retrieve);
        // Laser, zero and shut-down are offered by the live view and the
        // trial windows alone: the application leaves them disabled.
        for (Command device : {Command::ControlToggleLaser, Command::ControlZeroValues, Command::KavrenShutDown,
                               Command::FileContinuousData, Command::ControlAnalyzeGait})
            EXPECT_FALSE(s.enabled(device)) << nameOf(device);
        EXPECT_EQ(button, c.connectButton);
        for (Command on :
             {Command::PrefMenu, Command::FileOpenRecord, Command::FileStrBatchAnalysis, Command::HelpAboutKavren,
              Command::helpwebsite, Command::EmailHelp, Command::KavrenSupportWinMenu, Command::FilePageSetup})
            EXPECT_TRUE(s.enabled(on)) << nameOf(on);
    }
}

// Each case runs twice, once with every device command first off and once with every one first on.
// This shows the result depends only on the two links: on when master and sensor are both ready,
// otherwise off.
TEST(MenuEnabling, TheDeviceCommandsOfAWindowNeedBothLinksReady)
{
    using Globals::linkstatus;
    struct Case {
        linkstatus master, sensor;
        bool enabled;
    };
    const Case cases[] = {
        {linkstatus::ready, linkstatus::ready, true},  {linkstatus::ready, linkstatus::busy, false},
        {linkstatus::ready, linkstatus::error, false}, {linkstatus::busy, linkstatus::ready, false},
        {linkstatus::error, linkstatus::ready, false}, {linkstatus::off, linkstatus::off, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "master " << static_cast<int>(c.master) << " sensor "
                                        << static_cast<int>(c.sensor));
        for (bool before : {false, true}) {
            MenuState s;
            for (Command d : deviceCommands())
                s.set(d, before);
            deviceEnabling(c.master, c.sensor, s);
            for (Command d : {Command::ControlZeroValues, Command::ControlToggleLaser, Command::KavrenReset,
                              Command::KavrenShutDown, Command::FileContinuousData})
                EXPECT_EQ(s.enabled(d), c.enabled) << nameOf(d);
            // deviceEnabling adds no entry for a command outside deviceCommands: the state still
            // has none for fileStoreData.
            EXPECT_FALSE(s.has(Command::fileStoreData));
        }
    }
}

// With no control panel, applicationEnabling returns false and leaves the whole state equal to its
// copy.
TEST(MenuEnabling, WithoutAControlPanelNothingChanges)
{
    MenuState s = autoEnabled();
    const MenuState before = s;
    EXPECT_FALSE(applicationEnabling({false, true, Globals::linkstatus::ready, 2}, s));
    EXPECT_EQ(s, before);
}

// disableUnbound turns off every handled command missing from the bound list, whether the
// application or a window handles it. Items with no handler are left as they were.
TEST(MenuEnabling, CommandsNothingHasBoundStayDisabled)
{
    MenuState s = autoEnabled();
    AppFacts facts;
    facts.panelExists = true;
    applicationEnabling(facts, s);
    // Runs after applicationEnabling, so disableUnbound is tested on a state both have set.
    controlPanelEnabling(s);
    const Command bound[] = {Command::KavrenConnect, Command::FileQuit, Command::HelpAboutKavren, Command::FileClose};
    disableUnbound(bound, s);
    for (Command on : {Command::KavrenConnect, Command::FileQuit, Command::HelpAboutKavren, Command::FileClose})
        EXPECT_TRUE(s.enabled(on)) << nameOf(on);
    // The application's and the windows' commands alike.
    for (Command off : {Command::FileOpenRecord, Command::PrefMenu, Command::FileSaveRecord, Command::FileExport,
                        Command::fileStoreData, Command::FilePrint})
        EXPECT_FALSE(s.enabled(off)) << nameOf(off);
    // Menus, separators and the Window menu's entries have no handler to bind.
    for (Command kept : {Command::FileMenu, Command::UntitledSeparator2, Command::UntitledItem})
        EXPECT_TRUE(s.enabled(kept)) << nameOf(kept);
}
