#pragma once
// The menu bar as data: four menus (File, Control, Window, Help), their items
// with names, captions, shortcuts and automatic enabling, and who handles
// each item. Every window's own menu bar is built from this one table, and
// items are found and bound by name, ignoring case.
//
// The enabling runs in three steps each time the menus are refreshed:
// every item's automatic enabling, then the application's, then the front
// window's, whose setting holds where both set an item.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/GlobalsEnums.h"

namespace KavrenMenu {

enum class ItemKind {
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

// The item or menu of that name, ignoring case; null when the bar has none.
const ItemDef* findItem(std::string_view name);
// The menu holding an item (by the item's name), null for none.
const MenuDef* menuOf(std::string_view itemName);

// The caption a person reads: the localized text, or the literal.
std::string caption(const ItemDef& item);

// An item name in the form names are compared in (lower case).
std::string canonicalName(std::string_view name);

// The application binds these, in this order, at start-up.
std::span<const std::string_view> applicationHandlerNames();

// The enabled state of every item and menu of the bar, by name (ignoring case).
class MenuState {
public:
    void set(std::string_view name, bool enabled);
    void enable(std::string_view name) { set(name, true); }
    void disable(std::string_view name) { set(name, false); }
    // False for a name the state does not hold.
    bool enabled(std::string_view name) const;
    bool has(std::string_view name) const;
    bool operator==(const MenuState&) const = default;

    // Canonical name to state, for comparisons and iteration.
    const std::map<std::string, bool>& all() const { return states_; }

private:
    std::map<std::string, bool> states_;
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
// the window menu's rebuild sets). Answers whether the control panel's
// Connect button is to be enabled (while the port is closed).
bool applicationEnabling(const AppFacts& facts, MenuState& state);

// The control panel's own enabling when it is the front window: Open and Quit.
void controlPanelEnabling(MenuState& state);

// Items the application handles but has not bound (their windows are not
// built yet) stay disabled: they are shown, and do nothing.
void disableUnbound(const std::vector<std::string>& boundNames, MenuState& state);

} // namespace KavrenMenu
