#include "shell/MenuModel.h"

#include <algorithm>
#include <array>

#include "shell/GlobalsHelpers.h"
#include "texts/LocalizationStrings.h"

namespace KavrenMenu {

namespace {

using K = ItemKind;
using H = Handler;

constexpr ItemSpec sep(std::string_view name)
{
    return ItemSpec{name, K::separator, {}, "-", {}, true, false, H::none};
}

constexpr std::array fileItems{
    ItemSpec{"FileOpenRecord", K::item, "OpenStr", {}, "Ctrl+O", true, true, H::application},
    ItemSpec{"FileSaveRecord", K::item, "SaveFileStr", {}, "Ctrl+S", true, true, H::trialWindow},
    ItemSpec{"FileClose", K::item, "CloseStr", {}, "Ctrl+W", true, true, H::trialWindowAndLiveView},
    sep("UntitledSeparator2"),
    ItemSpec{"fileStoreData", K::item, "StoreData", {}, {}, true, true, H::trialWindow},
    ItemSpec{"fileRetrieveData", K::item, "RetrieveData", {}, {}, true, true, H::application},
    sep("UntitledSeparator5"),
    ItemSpec{"FileSavetoQUIL", K::item, {}, "Save to QUIL...", {}, true, true, H::trialWindow},
    sep("UntitledSeparator8"),
    ItemSpec{"fileimport", K::item, "importstr", {}, {}, true, false, H::application},
    ItemSpec{"FileExport", K::item, "exportstr", {}, {}, true, false, H::trialWindow},
    ItemSpec{"FileStrBatchAnalysis", K::item, {}, "Batch Analysis...", {}, true, true, H::application},
    sep("UntitledSeparator0"),
    ItemSpec{"FilePageSetup", K::item, "PageSetupStr", {}, {}, true, true, H::application},
    ItemSpec{"FilePrint", K::item, "PrintStr", {}, "Ctrl+P", true, true, H::trialWindow},
    sep("UntitledSeparator1"),
    // The item's shortcut names the command key twice; the combination is command and Q.
    ItemSpec{"FileQuit", K::quit, "kFileQuit", {}, "Ctrl+Q", true, true, H::application},
};

constexpr std::array controlItems{
    ItemSpec{"prosthesisMenu", K::item, "NewSetupStr", {}, "Ctrl+N", true, true, H::application},
    ItemSpec{"KavrenConnect", K::item, "BluetoothMenustr", {}, "Ctrl+B", true, true, H::application},
    ItemSpec{"NewTrial", K::item, "ActionMenuStr", {}, "Ctrl+D", false, true, H::application},
    ItemSpec{"ControlAnalyzeGait", K::item, "analyzegaitstr", {}, "Ctrl+A", false, true, H::trialWindow},
    sep("UntitledSeparator7"),
    ItemSpec{"ControlToggleLaser", K::item, "LaserSwitchStr", {}, "Ctrl+L", false, true, H::application},
    ItemSpec{"ControlZeroValues", K::item, "resetzerostr", {}, "Ctrl+0", false, true, H::application},
    ItemSpec{"KavrenReset", K::item, "ReinitStr", {}, "Ctrl+R", false, true, H::application},
    sep("UntitledSeparator4"),
    ItemSpec{"FileContinuousData", K::item, "RecordStr", {}, {}, false, true, H::liveView},
    sep("UntitledSeparator6"),
    ItemSpec{"KavrenShutDown", K::item, "ShutdownStr", {}, {}, false, true, H::application},
};

constexpr std::array windowItems{
    ItemSpec{"WindowTileWindows", K::item, "TileStr", {}, "Ctrl+T", true, true, H::application},
    sep("UntitledSeparator"),
    ItemSpec{"UntitledItem", K::windowItem, {}, "Untitled", {}, true, false, H::own},
};

constexpr std::array helpItems{
    ItemSpec{"HelpAboutKavren", K::about, "AboutStr", {}, {}, true, true, H::application},
    ItemSpec{"PrefMenu", K::prefs, "PrefMenuStr", {}, "Ctrl+`", true, true, H::application},
    sep("UntitledSeparator3"),
    ItemSpec{"KavrenSupportWinMenu", K::item, "supportwinStr", {}, {}, true, true, H::application},
    ItemSpec{"helpwebsite", K::item, "KavrenWebStr", {}, {}, true, true, H::application},
    ItemSpec{"EmailHelp", K::item, "EmailStr", {}, {}, true, true, H::application},
};

const std::array<MenuSpec, 4> kMenus{
    MenuSpec{ItemSpec{"FileMenu", K::item, "FileStr", {}, {}, true, false, H::none}, fileItems},
    MenuSpec{ItemSpec{"ControlMenu", K::item, "Controlstr", {}, {}, true, false, H::none}, controlItems},
    MenuSpec{ItemSpec{"WindowsMenu", K::item, "Windowstr", {}, {}, true, true, H::none}, windowItems},
    MenuSpec{ItemSpec{"HelpMenu", K::item, "HelpStr", {}, {}, true, false, H::none}, helpItems},
};

constexpr std::array<std::string_view, 19> kApplicationHandlers{
    "KavrenConnect",    "KavrenReset",         "KavrenShutDown", "KavrenSupportWinMenu", "ControlToggleLaser",
    "ControlZeroValues", "EmailHelp",          "fileimport",     "FileOpenRecord",       "FilePageSetup",
    "FileQuit",         "fileRetrieveData",    "HelpAboutKavren", "helpwebsite",         "NewTrial",
    "PrefMenu",         "prosthesisMenu",      "WindowTileWindows", "FileStrBatchAnalysis",
};

} // namespace

std::span<const MenuSpec> menus()
{
    return kMenus;
}

const ItemSpec* findItem(std::string_view name)
{
    for (const MenuSpec& m : kMenus) {
        if (Globals::equalsIgnoringCase(m.title.name, name))
            return &m.title;
        for (const ItemSpec& i : m.items)
            if (Globals::equalsIgnoringCase(i.name, name))
                return &i;
    }
    return nullptr;
}

const MenuSpec* menuOf(std::string_view itemName)
{
    for (const MenuSpec& m : kMenus)
        for (const ItemSpec& i : m.items)
            if (Globals::equalsIgnoringCase(i.name, itemName))
                return &m;
    return nullptr;
}

std::string caption(const ItemSpec& item)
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
    for (const MenuSpec& m : kMenus) {
        s.set(m.title.name, m.title.autoEnable);
        for (const ItemSpec& i : m.items)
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
    for (const MenuSpec& m : kMenus)
        for (const ItemSpec& i : m.items) {
            if (i.handler != Handler::application)
                continue;
            const bool bound = std::any_of(boundNames.begin(), boundNames.end(),
                                           [&](const std::string& b) { return Globals::equalsIgnoringCase(b, i.name); });
            if (!bound)
                state.disable(i.name);
        }
}

} // namespace KavrenMenu
