// How the menus' enabling is resolved from the application's bindings and
// those of the window in front, and which handler a chosen item runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/MenuBindings.h"

using namespace KavrenMenu;

namespace {

// One party's decision for one item: on or off.
struct Setting {
    Command item;
    bool enabled;
};

// A party's bindings: handlers that say who ran, and an enabling that sets `settings`.
Bindings party(const std::vector<Command>& bound, const std::vector<Setting>& settings, std::string* ran,
               const std::string& who)
{
    // Each bound command gets a handler that writes the party's name to *ran and returns true, so
    // a test can tell whose handler a chosen item ran.
    Bindings b;
    for (Command c : bound)
        b.on(c, [ran, who] {
            *ran = who;
            return true;
        });
    // settings is captured by value, so the enabling holds its own copy after party returns. It
    // sets only the listed items and leaves every other item as it found it.
    b.enabling = [settings](MenuState& s) {
        for (const Setting& x : settings)
            s.set(x.item, x.enabled);
    };
    return b;
}

} // namespace

// The rows fix the order of the enabling. Each item starts from its automatic enabling (NewTrial
// off, FileOpenRecord, menu titles and Window menu entries on). The application's settings come
// over that, and the front window's over those, even for commands only the application binds.
// Last, a command that neither the application nor the front window binds ends disabled, whatever
// was set. The menu title and Window menu entry rows bind nothing and still end enabled.
TEST(MenuBindings, TheFourStepsOfTheEnablingEnableOnlyWhatActs)
{
    using C = Command;
    // A std::nullopt front means no window is in front, while an empty vector is a window in front
    // that sets nothing.
    struct Case {
        const char* what;
        std::vector<Setting> app;
        std::vector<Command> appBound;
        // The window in front: none when absent.
        std::optional<std::vector<Setting>> front;
        std::vector<Command> frontBound;
        Command item;
        bool enabled;
    };
    // The first two rows bind the item in the application alone, set nothing and have no window,
    // so they show the automatic enabling by itself.
    const std::vector<Case> cases{
        {"automatic enabling off", {}, {C::NewTrial}, std::nullopt, {}, C::NewTrial, false},
        {"automatic enabling on", {}, {C::FileOpenRecord}, std::nullopt, {}, C::FileOpenRecord, true},
        {"the application's over the automatic", {{C::NewTrial, true}}, {C::NewTrial}, std::nullopt, {}, C::NewTrial,
         true},
        {"the front window's over the application's, for what it runs (off)",
         {{C::FileOpenRecord, true}},
         {C::FileOpenRecord},
         std::vector<Setting>{{C::FileOpenRecord, false}},
         {C::FileOpenRecord},
         C::FileOpenRecord,
         false},
        {"the front window's over the application's, for what it runs (on)",
         {{C::ControlZeroValues, false}},
         {C::ControlZeroValues},
         std::vector<Setting>{{C::ControlZeroValues, true}},
         {C::ControlZeroValues},
         C::ControlZeroValues,
         true},
        {"the front window's over the application's, for the application's command (on)",
         {{C::ControlZeroValues, false}},
         {C::ControlZeroValues},
         std::vector<Setting>{{C::ControlZeroValues, true}},
         {},
         C::ControlZeroValues,
         true},
        {"the front window's over the application's, for the application's command (off)",
         {{C::KavrenReset, true}},
         {C::KavrenReset},
         std::vector<Setting>{{C::KavrenReset, false}},
         {C::FileClose},
         C::KavrenReset,
         false},
        {"the front window holds only what it sets",
         {{C::ControlZeroValues, true}},
         {C::ControlZeroValues},
         std::vector<Setting>{{C::FileClose, true}},
         {C::FileClose},
         C::ControlZeroValues,
         true},
        {"the application's item that nothing bound",
         {{C::PrefMenu, true}},
         {C::FileOpenRecord},
         std::vector<Setting>{{C::PrefMenu, true}},
         {},
         C::PrefMenu,
         false},
        {"the application's item the front window bound",
         {{C::PrefMenu, true}},
         {},
         std::vector<Setting>{},
         {C::PrefMenu},
         C::PrefMenu,
         true},
        {"a window's item the window in front runs", {}, {}, std::vector<Setting>{}, {C::FileClose}, C::FileClose,
         true},
        {"a window's item the window in front does not run", {}, {}, std::vector<Setting>{}, {}, C::FileClose, false},
        {"a window's item the window in front enables but does not run", {}, {},
         std::vector<Setting>{{C::FileSaveRecord, true}}, {C::FileClose}, C::FileSaveRecord, false},
        {"a window's item with no window in front", {}, {C::FileOpenRecord}, std::nullopt, {}, C::FileSaveRecord,
         false},
        {"a window's item its window disables", {}, {}, std::vector<Setting>{{C::FileSaveRecord, false}},
         {C::FileSaveRecord}, C::FileSaveRecord, false},
        {"a menu title by its automatic enabling", {}, {}, std::nullopt, {}, C::WindowsMenu, true},
        {"a Window menu entry by its automatic enabling", {}, {}, std::vector<Setting>{}, {}, C::UntitledItem, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string ran;
        const Bindings app = party(c.appBound, c.app, &ran, "application");
        // The optional owns the front Bindings, so the pointer handed to resolveEnabling stays
        // valid for the call. nullptr stands for no window in front.
        const std::optional<Bindings> front =
            c.front ? std::optional<Bindings>(party(c.frontBound, *c.front, &ran, "front")) : std::nullopt;
        const MenuState s = resolveEnabling(app, front ? &*front : nullptr);
        EXPECT_EQ(s.enabled(c.item), c.enabled);
        // Every item and menu has its state.
        for (const ItemDef& i : allItems())
            EXPECT_TRUE(s.has(i.id)) << i.name;
    }
}

// handlerFor runs an item only if the resolved state enables it. Then the front window's handler
// wins over the application's, and the application's is used when the window does not bind the
// item or no window is in front.
TEST(MenuBindings, AChosenItemRunsTheFrontWindowsHandlerElseTheApplications)
{
    using C = Command;
    struct Case {
        const char* what;
        std::vector<Command> appBound;
        bool frontInFront;
        std::vector<Command> frontBound;
        std::vector<Setting> frontSets;
        Command item;
        const char* runs; // "" for nothing
    };
    const std::vector<Case> cases{
        {"both bound: the front window's", {C::FileOpenRecord}, true, {C::FileOpenRecord}, {}, C::FileOpenRecord,
         "front"},
        {"only the application bound", {C::FileOpenRecord}, true, {C::FileClose}, {}, C::FileOpenRecord,
         "application"},
        {"no window in front", {C::FileOpenRecord}, false, {}, {}, C::FileOpenRecord, "application"},
        {"only the window bound", {}, true, {C::FileClose}, {}, C::FileClose, "front"},
        {"nothing bound", {C::FileOpenRecord}, true, {}, {}, C::FileClose, ""},
        {"disabled by the front window that runs it", {C::FileOpenRecord}, true, {C::FileOpenRecord},
         {{C::FileOpenRecord, false}}, C::FileOpenRecord, ""},
        {"enabled by the front window that does not run it", {}, true, {C::FileClose}, {{C::FileSaveRecord, true}},
         C::FileSaveRecord, ""},
        {"disabled by its automatic enabling", {C::NewTrial}, false, {}, {}, C::NewTrial, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ran starts empty in each row, so a name left by an earlier row cannot satisfy a later
        // check.
        std::string ran;
        // The application sets nothing here, so the state comes from the automatic enabling and
        // the front window's settings alone.
        const Bindings app = party(c.appBound, {}, &ran, "application");
        const Bindings front = party(c.frontBound, c.frontSets, &ran, "front");
        // front is always built but passed only when frontInFront is set, so in the "no window in
        // front" row its bindings must play no part.
        const Bindings* shown = c.frontInFront ? &front : nullptr;
        const MenuState s = resolveEnabling(app, shown);
        // A null result runs nothing and leaves ran empty, which is what the rows expecting ""
        // check.
        if (const KavrenMenu::Run* run = handlerFor(c.item, s, app, shown)) {
            EXPECT_TRUE((*run)());
        }
        EXPECT_EQ(ran, c.runs);
    }
}

// Binding a command again keeps its first place in bound() but swaps in the new handler, and the
// replaced handler is never called.
TEST(MenuBindings, BindingACommandAgainReplacesItsHandler)
{
    int first = 0, second = 0;
    Bindings b;
    // ++first > 0 is true once the handler has run, and the two counters show which of the two
    // lambdas ran.
    b.on(Command::FileClose, [&] { return ++first > 0; });
    b.on(Command::FileSaveRecord, [] { return false; });
    b.on(Command::FileClose, [&] { return ++second > 0; });
    EXPECT_EQ(b.bound(), (std::vector<Command>{Command::FileClose, Command::FileSaveRecord}));
    ASSERT_NE(b.handler(Command::FileClose), nullptr);
    EXPECT_TRUE((*b.handler(Command::FileClose))());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(b.binds(Command::FileExport));
    // An empty handler binds nothing.
    b.on(Command::FileExport, {});
    EXPECT_FALSE(b.binds(Command::FileExport));
    // bound() still lists two commands, so the empty handler added no entry.
    EXPECT_EQ(b.bound().size(), 2u);
}

// The application's enabling and the windows' as the application binds them,
// in the situations a clinician meets: the device commands are offered only
// by the live view and a trial window, and only while both links are ready;
// with any other window in front they stay disabled, and re-initialising and
// a new trial follow the application's enabling alone.
TEST(MenuBindings, TheFrontWindowsSettingHoldsInEverySituation)
{
    using C = Command;
    using Globals::linkstatus;
    // The control panel uses controlPanelEnabling and binds nothing. A document window binds
    // FileClose and sets the device items from both links through deviceEnabling. Any other window
    // sets and binds nothing.
    enum class Front { controlPanel, documentWindow, otherWindow };
    struct Situation {
        const char* what;
        Front front;
        bool portOpen;
        linkstatus master, sensor;
        // Zero, laser and shut-down; re-initialise; new trial.
        bool device, reset, newTrial;
    };
    // Only a document window in front with both links ready enables the device commands; the panel
    // or another window leaves them off even then. With the document window in front, a busy or
    // failing master link turns re-initialising off, and a master link in error also turns a new
    // trial off. A closed port leaves all three off.
    const Situation situations[] = {
        {"panel in front, port closed", Front::controlPanel, false, linkstatus::off, linkstatus::off, false, false,
         false},
        {"panel in front, both links ready", Front::controlPanel, true, linkstatus::ready, linkstatus::ready, false,
         true, true},
        {"panel in front, master link in error", Front::controlPanel, true, linkstatus::error, linkstatus::off, false,
         true, false},
        {"another window in front, both links ready", Front::otherWindow, true, linkstatus::ready, linkstatus::ready,
         false, true, true},
        {"another window in front, master link in error", Front::otherWindow, true, linkstatus::error,
         linkstatus::off, false, true, false},
        {"document window in front, port closed", Front::documentWindow, false, linkstatus::off, linkstatus::off,
         false, false, false},
        {"document window in front, both links ready", Front::documentWindow, true, linkstatus::ready,
         linkstatus::ready, true, true, true},
        {"document window in front, master link busy", Front::documentWindow, true, linkstatus::busy,
         linkstatus::ready, false, false, true},
        {"document window in front, master link in error", Front::documentWindow, true, linkstatus::error,
         linkstatus::off, false, false, false},
    };
    for (const Situation& x : situations) {
        SCOPED_TRACE(x.what);
        Bindings app;
        // Every application command gets a handler, so no item is disabled only for being unbound,
        // and the rows check the enabling alone.
        for (C c : applicationCommands())
            app.on(c, [] { return true; });
        // The application's enabling is given the port and the sensor link but not the master
        // link; only the document window's deviceEnabling reads the master. x is captured by
        // reference and is only used within this iteration.
        app.enabling = [&x](MenuState& s) {
            applicationEnabling(AppFacts{true, x.portOpen, x.sensor, 2}, s);
        };
        Bindings window;
        switch (x.front) {
        // controlPanelEnabling is the enabling itself, with no handler bound.
        case Front::controlPanel: window.enabling = controlPanelEnabling; break;
        case Front::documentWindow:
            window.on(C::FileClose, [] { return true; });
            window.enabling = [&x](MenuState& s) {
                // The window enables its own close command, then deviceEnabling sets the device
                // items from the two links.
                s.enable(C::FileClose);
                deviceEnabling(x.master, x.sensor, s);
            };
            break;
        // No handlers and no enabling, so the application's settings stand.
        case Front::otherWindow: break;
        }
        // The window is always passed as the one in front, so each row checks the front window's
        // setting over the application's.
        const MenuState s = resolveEnabling(app, &window);
        for (C c : {C::ControlZeroValues, C::ControlToggleLaser, C::KavrenShutDown})
            EXPECT_EQ(s.enabled(c), x.device) << nameOf(c);
        EXPECT_EQ(s.enabled(C::KavrenReset), x.reset);
        EXPECT_EQ(s.enabled(C::NewTrial), x.newTrial);
        // Nothing of the application runs continuous recording or the analysis.
        EXPECT_FALSE(s.enabled(C::FileContinuousData));
        EXPECT_FALSE(s.enabled(C::ControlAnalyzeGait));
    }
}
