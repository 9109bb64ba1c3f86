#pragma once
// How the application and its windows bind the menu commands they run, and
// how the menus' enabling is resolved from what they say. Qt-free: the Qt
// menus (shell/qt/KavrenMenus.h) hold one Bindings for the application and
// one for each window that binds, and ask this code what to enable and what
// a chosen item runs.
//
// A window binds its commands and its enabling in one call, once it is built:
//
//   KavrenMenu::Bindings b;
//   b.on(Command::FileClose, [this] { return close(); });
//   b.on(Command::FileSaveRecord, [this] { return save(); });
//   b.enabling = [this](KavrenMenu::MenuState& s) { s.set(Command::FileSaveRecord, changed_); };
//   menus.bind(this, std::move(b));       // the application: menus.bind(nullptr, ...)
//
// Choosing an item runs the handler of the window in front when it bound
// one, else the application's. An item is enabled only where choosing it
// acts. The enabling is resolved in four steps:
//   1. every item by its automatic enabling,
//   2. the application's enabling,
//   3. the front window's enabling: where it sets an item, its setting is
//      the one that holds, for the application's commands as for its own
//      (the live view and a trial window offer the device commands only
//      while both links are ready; with any other window in front they stay
//      as the automatic enabling left them, disabled),
//   4. an item that neither the application nor the window in front has
//      bound (a window's command with another window in front, or one whose
//      window is not built yet) stays disabled whatever the steps said: it
//      is shown, and does nothing.

#include <functional>
#include <vector>

#include "shell/MenuModel.h"

namespace KavrenMenu {

// A command's handler: what choosing the item does. Answers whether it acted.
using Run = std::function<bool()>;
// A party's share of the enabling: it sets the items it has a say on.
using Enabling = std::function<void(MenuState&)>;

// What one party (the application, or one window) binds.
struct Bindings {
    struct Entry {
        Command command;
        Run run;
    };
    std::vector<Entry> commands;
    Enabling enabling;

    // Binds what a command runs, in place of what it ran before.
    void on(Command command, Run run);
    // The handler bound to a command; null for none.
    const Run* handler(Command command) const;
    bool binds(Command command) const { return handler(command) != nullptr; }
    // The commands bound, in the order they were bound.
    std::vector<Command> bound() const;
};

// The four steps, for the application's bindings and those of the window in
// front (null when the window in front bound nothing).
MenuState resolveEnabling(const Bindings& application, const Bindings* front);

// What choosing `command` runs under the resolved enabling: the front
// window's handler, else the application's; null when the item is disabled
// or neither bound it.
const Run* handlerFor(Command command, const MenuState& resolved, const Bindings& application, const Bindings* front);

} // namespace KavrenMenu
