/*
 * Builds the whole bar at compile time from the rows of menu_table.def, expanded into one array in
 * which each row stands at its Command's value. The menus are spans into that array rather than
 * copies. Lookups by Command index the array directly; lookups by name search it ignoring case.
 * Each enabling function writes into a MenuState: autoEnabled sets every entry, and disableUnbound
 * only clears entries, so it comes last.
 */
#include "shell/MenuModel.h"

#include <algorithm>

#include "shell/GlobalsHelpers.h"
#include "texts/LocalizationStrings.h"

namespace KavrenMenu {

namespace {

using K = ItemKind;
using H = Handler;

// Every menu and item in Command order, which is bar order.
constexpr std::array<ItemDef, kCommandCount> kItems{{
#define KAVREN_MENU(name, captionKey, accessor)                                                                    \
    ItemDef{Command::name, #name, K::menu, captionKey, "", "", true, accessor, H::none},
#define KAVREN_ITEM(name, kind, captionKey, literal, shortcut, autoEnable, accessor, handler)                      \
    ItemDef{Command::name, #name, K::kind, captionKey, literal, shortcut, autoEnable, accessor, H::handler},
#define KAVREN_SEPARATOR(name) ItemDef{Command::name, #name, K::separator, "", "-", "", true, false, H::none},
#include "shell/menu_table.def"
#undef KAVREN_MENU
#undef KAVREN_ITEM
#undef KAVREN_SEPARATOR
}};

constexpr size_t count(auto predicate)
{
    return static_cast<size_t>(std::count_if(kItems.begin(), kItems.end(), predicate));
}

constexpr bool isMenu(const ItemDef& i) { return i.kind == K::menu; }
constexpr bool isApplications(const ItemDef& i) { return i.handler == H::application; }

// The menus as spans of the one table: each title, then the items up to the next title.
constexpr auto buildMenus()
{
    // Each title opens a menu whose items run up to the next title or the table's end. With titles
    // at 0 and 5, the first menu's items are subspan(1, 4), entries 1 to 4. Rows before the first
    // title would fall in no menu.
    std::array<MenuDef, count(isMenu)> out{};
    size_t m = 0;
    for (size_t i = 0; i < kItems.size(); ++i) {
        if (!isMenu(kItems[i]))
            continue;
        size_t end = i + 1;
        while (end < kItems.size() && !isMenu(kItems[end]))
            ++end;
        out[m++] = MenuDef{kItems[i], std::span<const ItemDef>(kItems).subspan(i + 1, end - i - 1)};
    }
    return out;
}

constexpr auto kMenus = buildMenus();

constexpr auto buildApplicationCommands()
{
    std::array<Command, count(isApplications)> out{};
    size_t n = 0;
    for (const ItemDef& i : kItems)
        if (isApplications(i))
            out[n++] = i.id;
    return out;
}

constexpr auto kApplicationCommands = buildApplicationCommands();

// The table is in Command order, so a command indexes its own line.
static_assert([] {
    for (size_t i = 0; i < kItems.size(); ++i)
        if (indexOf(kItems[i].id) != i)
            return false;
    return true;
}());
// The first row must be a title, or buildMenus would leave the rows before it out of every menu.
static_assert(kMenus.size() == 4 && isMenu(kItems.front()));

} // namespace

std::span<const MenuDef> menus()
{
    return kMenus;
}

std::span<const ItemDef> allItems()
{
    return kItems;
}

const ItemDef& itemDef(Command command)
{
    return kItems[indexOf(command)];
}

std::string_view nameOf(Command command)
{
    return itemDef(command).name;
}

// A linear search; the first row whose name matches ignoring case wins.
const ItemDef* findItem(std::string_view name)
{
    for (const ItemDef& i : kItems)
        if (Globals::equalsIgnoringCase(i.name, name))
            return &i;
    return nullptr;
}

const MenuDef* menuOf(std::string_view itemName)
{
    // Only items are searched, not titles, so a menu's own name gives null.
    for (const MenuDef& m : kMenus)
        for (const ItemDef& i : m.items)
            if (Globals::equalsIgnoringCase(i.name, itemName))
                return &m;
    return nullptr;
}

// The key is looked up by a linear search of the localization table; a key missing from it falls
// back to the literal, just as an empty key does.
std::string caption(const ItemDef& item)
{
    if (item.captionKey.empty())
        return std::string(item.literal);
    for (const LocalizationStrings::Entry& e : LocalizationStrings::table())
        if (e.name == item.captionKey)
            return LocalizationStrings::GetLocalizedString(LocalizationStrings::keyOf(e.name), e.englishDefault, {});
    return std::string(item.literal);
}

std::span<const Command> applicationCommands()
{
    return kApplicationCommands;
}

MenuState autoEnabled()
{
    // Every row is set, so the result has() every command and the later steps only change values.
    MenuState s;
    for (const ItemDef& i : kItems)
        s.set(i.id, i.autoEnable);
    return s;
}

std::span<const Command> deviceCommands()
{
    static constexpr std::array commands{Command::ControlZeroValues, Command::ControlToggleLaser, Command::KavrenReset,
                                         Command::KavrenShutDown, Command::FileContinuousData};
    return commands;
}

void deviceEnabling(Globals::linkstatus masterLink, Globals::linkstatus sensorLink, MenuState& state)
{
    const bool ready = masterLink == Globals::linkstatus::ready && sensorLink == Globals::linkstatus::ready;
    for (Command c : deviceCommands())
        state.set(c, ready);
}

bool applicationEnabling(const AppFacts& facts, MenuState& state)
{
    // Without the control panel the state is left untouched and the Connect button stays disabled.
    if (!facts.panelExists)
        return false;
    bool connectButton = false;
    if (facts.portOpen) {
        state.enable(Command::KavrenReset);
        state.disable(Command::KavrenConnect);
        const bool sensorReady = facts.sensorLink == Globals::linkstatus::ready;
        state.set(Command::NewTrial, sensorReady);
        state.set(Command::fileRetrieveData, facts.sensorModel == 2 && sensorReady);
    } else {
        state.enable(Command::KavrenConnect);
        connectButton = true;
        state.disable(Command::KavrenReset);
        state.disable(Command::NewTrial);
        state.disable(Command::fileRetrieveData);
    }
    for (Command c :
         {Command::PrefMenu, Command::FileOpenRecord, Command::FileStrBatchAnalysis, Command::HelpAboutKavren,
          Command::helpwebsite, Command::EmailHelp, Command::KavrenSupportWinMenu, Command::FilePageSetup})
        state.enable(c);
    return connectButton;
}

void controlPanelEnabling(MenuState& state)
{
    state.enable(Command::FileOpenRecord);
    state.enable(Command::FileQuit);
}

void disableUnbound(std::span<const Command> bound, MenuState& state)
{
    // Rows with no handler, or with an own handler, are never disabled here; every other row
    // missing from bound is disabled, even if a step enabled it.
    for (const ItemDef& i : kItems) {
        if (i.handler == H::none || i.handler == H::own)
            continue;
        if (std::find(bound.begin(), bound.end(), i.id) == bound.end())
            state.disable(i.id);
    }
}

} // namespace KavrenMenu
