#include "shell/MenuModel.h"

#include <algorithm>
#include <array>

#include "shell/GlobalsHelpers.h"
#include "texts/LocalizationStrings.h"

namespace KavrenMenu {

namespace {

using K = ItemKind;
using H = Handler;

constexpr ItemDef sep(std::string_view name)
{
    return ItemDef{name, K::separator, {}, "-", {}, true, false, H::none};
}

constexpr std::array fileItems{
    ItemDef{"FileOpenRecord", K::item, "OpenStr", {}, "Ctrl+O", true, true, H::application},
    ItemDef{"FileSaveRecord", K::item, "SaveFileStr", {}, "Ctrl+S", true, true, H::trialWindow},
    ItemDef{"FileClose", K::item, "CloseStr", {}, "Ctrl+W", true, true, H::trialWindowAndLiveView},
    sep("UntitledSeparator2"),
    ItemDef{"fileStoreData", K::item, "StoreData", {}, {}, true, true, H::trialWindow},
    ItemDef{"fileRetrieveData", K::item, "RetrieveData", {}, {}, true, true, H::application},
    sep("UntitledSeparator5"),
    ItemDef{"FileSavetoQUIL", K::item, {}, "Save to QUIL...", {}, true, true, H::trialWindow},
    sep("UntitledSeparator8"),
    ItemDef{"fileimport", K::item, "importstr", {}, {}, true, false, H::application},
    ItemDef{"FileExport", K::item, "exportstr", {}, {}, true, false, H::trialWindow},
    ItemDef{"FileStrBatchAnalysis", K::item, {}, "Batch Analysis...", {}, true, true, H::application},
    sep("UntitledSeparator0"),
    ItemDef{"FilePageSetup", K::item, "PageSetupStr", {}, {}, true, true, H::application},
    ItemDef{"FilePrint", K::item, "PrintStr", {}, "Ctrl+P", true, true, H::trialWindow},
    sep("UntitledSeparator1"),
    // The item's shortcut names the command key twice; the combination is command and Q.
    ItemDef{"FileQuit", K::quit, "kFileQuit", {}, "Ctrl+Q", true, true, H::application},
};

constexpr std::array controlItems{
    ItemDef{"prosthesisMenu", K::item, "NewSetupStr", {}, "Ctrl+N", true, true, H::application},
    ItemDef{"KavrenConnect", K::item, "BluetoothMenustr", {}, "Ctrl+B", true, true, H::application},
    ItemDef{"NewTrial", K::item, "ActionMenuStr", {}, "Ctrl+D", false, true, H::application},
    ItemDef{"ControlAnalyzeGait", K::item, "analyzegaitstr", {}, "Ctrl+A", false, true, H::trialWindow},
    sep("UntitledSeparator7"),
    ItemDef{"ControlToggleLaser", K::item, "LaserSwitchStr", {}, "Ctrl+L", false, true, H::application},
    ItemDef{"ControlZeroValues", K::item, "resetzerostr", {}, "Ctrl+0", false, true, H::application},
    ItemDef{"KavrenReset", K::item, "ReinitStr", {}, "Ctrl+R", false, true, H::application},
    sep("UntitledSeparator4"),
    ItemDef{"FileContinuousData", K::item, "RecordStr", {}, {}, false, true, H::liveView},
    sep("UntitledSeparator6"),
    ItemDef{"KavrenShutDown", K::item, "ShutdownStr", {}, {}, false, true, H::application},
};

constexpr std::array windowItems{
    ItemDef{"WindowTileWindows", K::item, "TileStr", {}, "Ctrl+T", true, true, H::application},
    sep("UntitledSeparator"),
    ItemDef{"UntitledItem", K::windowItem, {}, "Untitled", {}, true, false, H::own},
};

constexpr std::array helpItems{
    ItemDef{"HelpAboutKavren", K::about, "AboutStr", {}, {}, true, true, H::application},
    ItemDef{"PrefMenu", K::prefs, "PrefMenuStr", {}, "Ctrl+`", true, true, H::application},
    sep("UntitledSeparator3"),
    ItemDef{"KavrenSupportWinMenu", K::item, "supportwinStr", {}, {}, true, true, H::application},
    ItemDef{"helpwebsite", K::item, "KavrenWebStr", {}, {}, true, true, H::application},
    ItemDef{"EmailHelp", K::item, "EmailStr", {}, {}, true, true, H::application},
};

const std::array<MenuDef, 4> kMenus{
    MenuDef{ItemDef{"FileMenu", K::item, "FileStr", {}, {}, true, false, H::none}, fileItems},
    MenuDef{ItemDef{"ControlMenu", K::item, "Controlstr", {}, {}, true, false, H::none}, controlItems},
    MenuDef{ItemDef{"WindowsMenu", K::item, "Windowstr", {}, {}, true, true, H::none}, windowItems},
    MenuDef{ItemDef{"HelpMenu", K::item, "HelpStr", {}, {}, true, false, H::none}, helpItems},
};

constexpr std::array<std::string_view, 19> kApplicationHandlers{
    "KavrenConnect",    "KavrenReset",         "KavrenShutDown", "KavrenSupportWinMenu", "ControlToggleLaser",
    "ControlZeroValues", "EmailHelp",          "fileimport",     "FileOpenRecord",       "FilePageSetup",
    "FileQuit",         "fileRetrieveData",    "HelpAboutKavren", "helpwebsite",         "NewTrial",
    "PrefMenu",         "prosthesisMenu",      "WindowTileWindows", "FileStrBatchAnalysis",
};

} // namespace

std::span<const MenuDef> menus()
{
    return kMenus;
}

const ItemDef* findItem(std::string_view name)
{
    for (const MenuDef& m : kMenus) {
        if (Globals::equalsIgnoringCase(m.title.name, name))
            return &m.title;
        for (const ItemDef& i : m.items)
            if (Globals::equalsIgnoringCase(i.name, name))
                return &i;
    }
    return nullptr;
}

const MenuDef* menuOf(std::string_view itemName)
{
    for (const MenuDef& m : kMenus)
        for (const ItemDef& i : m.items)
            if (Globals::equalsIgnoringCase(i.name, itemName))
                return &m;
    return nullptr;
}

std::string caption(const ItemDef& item)
{
    if (item.captionKey.empty())
        return std::string(item.literal);
    for (const LocalizationStrings::Entry& e : LocalizationStrings::table())
        if (e.name == item.captionKey)
            return LocalizationStrings::GetLocalizedString(LocalizationStrings::keyOf(e.name), e.englishDefault, {});
    return std::string(item.literal);
}

std::string canonicalName(std::string_view name)
{
    return Globals::asciiLower(name);
}

std::span<const std::string_view> applicationHandlerNames()
{
    return kApplicationHandlers;
}

void MenuState::set(std::string_view name, bool enabled)
{
    states_[canonicalName(name)] = enabled;
}

bool MenuState::enabled(std::string_view name) const
{
    const auto it = states_.find(canonicalName(name));
    return it != states_.end() && it->second;
}

bool MenuState::has(std::string_view name) const
{
    return states_.count(canonicalName(name)) != 0;
}

MenuState autoEnabled()
{
    MenuState s;
    for (const MenuDef& m : kMenus) {
        s.set(m.title.name, m.title.autoEnable);
        for (const ItemDef& i : m.items)
            s.set(i.name, i.autoEnable);
    }
    return s;
}

bool applicationEnabling(const AppFacts& facts, MenuState& state)
{
    if (!facts.panelExists)
        return false;
    bool connectButton = false;
    if (facts.portOpen) {
        state.enable("KavrenReset");
        state.disable("KavrenConnect");
        const bool sensorReady = facts.sensorLink == Globals::linkstatus::ready;
        state.set("NewTrial", sensorReady);
        state.set("fileRetrieveData", facts.sensorModel == 2 && sensorReady);
    } else {
        state.enable("KavrenConnect");
        connectButton = true;
        state.disable("KavrenReset");
        state.disable("NewTrial");
        state.disable("fileRetrieveData");
    }
    for (std::string_view n : {"PrefMenu", "FileOpenRecord", "FileStrBatchAnalysis", "HelpAboutKavren", "helpwebsite",
                               "EmailHelp", "KavrenSupportWinMenu", "FilePageSetup"})
        state.enable(n);
    return connectButton;
}

void controlPanelEnabling(MenuState& state)
{
    state.enable("FileOpenRecord");
    state.enable("FileQuit");
}

void disableUnbound(const std::vector<std::string>& boundNames, MenuState& state)
{
    for (const MenuDef& m : kMenus)
        for (const ItemDef& i : m.items) {
            if (i.handler != Handler::application)
                continue;
            const bool bound = std::any_of(boundNames.begin(), boundNames.end(),
                                           [&](const std::string& b) { return Globals::equalsIgnoringCase(b, i.name); });
            if (!bound)
                state.disable(i.name);
        }
}

} // namespace KavrenMenu
