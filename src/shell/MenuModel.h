#pragma once
// The menu bar as data: four menus (File, Control, Window, Help), their items
// with names, captions, shortcuts and automatic enabling, and who handles
// each item, written once in shell/menu_table.def. Every window's own menu
// bar is built from this one table. Code names an item by its Command, so a
// misspelt item does not compile; a name in text (an action's objectName) is
// found ignoring case.
//
// How handlers and enabling are bound to the items, and how the enabling is
// resolved, is in shell/MenuBindings.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/GlobalsEnums.h"

namespace KavrenMenu {

// Every menu and item of the bar, by its name.
enum class Command : uint8_t {
#define KAVREN_MENU(name, captionKey, accessor) name,
#define KAVREN_ITEM(name, kind, captionKey, literal, shortcut, autoEnable, accessor, handler) name,
#define KAVREN_SEPARATOR(name) name,
#include "shell/menu_table.def"
#undef KAVREN_MENU
#undef KAVREN_ITEM
#undef KAVREN_SEPARATOR
};

inline constexpr size_t kCommandCount = 0
#define KAVREN_MENU(name, captionKey, accessor) +1
#define KAVREN_ITEM(name, kind, captionKey, literal, shortcut, autoEnable, accessor, handler) +1
#define KAVREN_SEPARATOR(name) +1
#include "shell/menu_table.def"
#undef KAVREN_MENU
#undef KAVREN_ITEM
#undef KAVREN_SEPARATOR
    ;

constexpr size_t indexOf(Command c) { return static_cast<size_t>(c); }

enum class ItemKind {
    menu,       // a menu's title
    item,       // a plain command
    separator,  // a dividing line
    quit,       // the quit command
    prefs,      // the preferences command
    about,      // the about command
    windowItem, // an entry of the Window menu's window list
};

// Who binds a handler to an item.
enum class Handler { none, application, trialWindow, liveView, trialWindowAndLiveView, own };

struct ItemDef {
    Command id;
    std::string_view name;
    ItemKind kind = ItemKind::item;
    // The caption: the localized text of `captionKey`, or `literal` when the key is empty.
    std::string_view captionKey;
    std::string_view literal;
    // Portable key sequence text ("Ctrl+O"); empty for none.
    std::string_view shortcut;
    bool autoEnable = true;
    // Whether other code reaches the item through an accessor of its name.
    bool accessor = false;
    Handler handler = Handler::none;
};

struct MenuDef {
    ItemDef title; // the menu itself, by its name ("FileMenu")
    std::span<const ItemDef> items;
};

// The four menus, in bar order.
std::span<const MenuDef> menus();

// Every menu and item, in Command order.
std::span<const ItemDef> allItems();
// The menu or item of a command.
const ItemDef& itemDef(Command command);
// Its name, as its action's objectName carries it.
std::string_view nameOf(Command command);

// The item or menu of that name, ignoring case; null when the bar has none.
const ItemDef* findItem(std::string_view name);
// The menu holding an item (by the item's name), null for none.
const MenuDef* menuOf(std::string_view itemName);

// The caption a person reads: the localized text, or the literal.
std::string caption(const ItemDef& item);

// The items the application handles, in menu order.
std::span<const Command> applicationCommands();

// The enabled state of items and menus of the bar: those set, and no others.
class MenuState {
public:
    void set(Command item, bool enabled) { states_[indexOf(item)] = enabled; }
    void enable(Command item) { set(item, true); }
    void disable(Command item) { set(item, false); }
    // False for an item the state does not hold.
    bool enabled(Command item) const { return states_[indexOf(item)].value_or(false); }
    bool has(Command item) const { return states_[indexOf(item)].has_value(); }
    bool operator==(const MenuState&) const = default;

private:
    std::array<std::optional<bool>, kCommandCount> states_{};
};

// Step 1: every item and menu by its automatic enabling.
MenuState autoEnabled();

// What the application's enabling reads.
struct AppFacts {
    bool panelExists = false;   // the control panel has been created
    bool portOpen = false;      // the serial link is open
    Globals::linkstatus sensorLink = Globals::linkstatus::off;
    int64_t sensorModel = 0;    // the sensor unit's model number
};

// Step 2: the application's enabling, without the Window menu's list (which
// the window menu's rebuild sets). Connect while the port is closed;
// Re-Initialize while it is open; New Trial (and Retrieve, from a sensor
// unit that stores trials) while the sensor link is ready. The device
// commands are left as the automatic enabling set them (disabled): only the
// live view and a trial window offer them. Answers whether the control
// panel's Connect button is to be enabled (while the port is closed).
bool applicationEnabling(const AppFacts& facts, MenuState& state);

// The commands that act on the master and sensor units, which the live view
// and a trial window offer while they are in front: Reset No Load, Laser
// Switch, Re-Initialize, Shut Down and Record Continuously.
std::span<const Command> deviceCommands();
// The device commands' enabling by such a window: exactly while the master
// link and the sensor link are both ready (the sensor link counts only once
// the master unit is connected).
void deviceEnabling(Globals::linkstatus masterLink, Globals::linkstatus sensorLink, MenuState& state);

// The control panel's own enabling when it is the front window: Open and Quit.
void controlPanelEnabling(MenuState& state);

// Every command that nothing has bound (`bound`: the application's and the
// front window's) stays disabled: it is shown, and does nothing. Menus,
// separators and the Window menu's entries are left alone.
void disableUnbound(std::span<const Command> bound, MenuState& state);

} // namespace KavrenMenu
