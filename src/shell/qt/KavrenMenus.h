#pragma once
// The menus of every window: the four menus of the menu table, built once as
// shared QMenus whose actions are named after their items, and put in the
// menu bar of each window that has one (Linux has no global menu bar).
//
// The application and each window bind their commands and their enabling
// by Command in one call, bind() (shell/MenuBindings.h has an example).
// Choosing an item runs the handler of the window in front if it bound one,
// else the application's.
//
// The enabling is recomputed before a menu opens and whenever refresh() is
// called (a link state, the data mode, the front window changed), because a
// disabled action's shortcut does not fire: every item by its automatic
// enabling, then the application's enabling (it rebuilds the Window menu's
// list), then the front window's, whose setting holds where it sets an item;
// an item that neither the application nor the window in front has bound
// stays disabled.

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/MenuBindings.h"
#include "shell/MenuModel.h"

class QAction;
class QMenu;
class QMenuBar;
struct QMetaObject;
class QWidget;
class WindowTracker;

class KavrenMenus : public QObject {
    Q_OBJECT
public:
    explicit KavrenMenus(WindowTracker& tracker, QObject* parent = nullptr);
    ~KavrenMenus() override;

    // A menu bar holding the shared menus, owned by `window`.
    QMenuBar* createMenuBar(QWidget* window);
    // The menus' shortcuts in a window that shows no menu bar (the batch
    // window keeps its size): they work while it is the active window, as
    // in a window with the menus, under the same enabling.
    void addShortcuts(QWidget* window);

    // An item's action and a menu; null for a Window menu entry gone in a rebuild.
    QAction* item(KavrenMenu::Command command) const;
    QMenu* menu(KavrenMenu::Command command) const;
    // The same found by the name an action carries as its objectName, ignoring
    // case, as a person's tools find it; null for a name the bar does not hold.
    QAction* item(std::string_view name) const;
    QMenu* menu(std::string_view name) const;

    // The commands `window` runs and its enabling while it is in front, in
    // place of what it bound before; a null window binds the application's.
    // A window binds once it is built, and its bindings go with it: from the
    // moment its destruction begins neither its handlers nor its enabling are
    // asked.
    void bind(QWidget* window, KavrenMenu::Bindings bindings);

    // Rebuilds the Window menu's list from the tracker and sets Tile Windows
    // in `state`: the application's enabling calls it.
    void rebuildWindowMenu(KavrenMenu::MenuState& state);

    // Recomputes every item's enabled state now.
    void refresh();
    // Choosing an item: runs the handler that applies, if the item is enabled.
    // Answers the handler's answer, false when none ran.
    bool run(KavrenMenu::Command command);

    // The window whose handlers and enabling apply: the active window, else
    // the one last activated.
    QWidget* frontWindow() const;

    const KavrenMenu::MenuState& state() const { return state_; }

private:
    struct WindowBindings {
        QPointer<QWidget> window;
        // The window's class when it bound: while it is being destroyed it answers another.
        const QMetaObject* whole = nullptr;
        KavrenMenu::Bindings bindings;
    };
    // The bindings of the window in front, while it is whole; null for none.
    const KavrenMenu::Bindings* frontBindings() const;
    void build();

    WindowTracker& tracker_;
    std::vector<std::pair<KavrenMenu::Command, QMenu*>> menus_;
    std::array<QAction*, KavrenMenu::kCommandCount> actions_{}; // menu titles included
    KavrenMenu::Bindings application_;
    std::vector<WindowBindings> windows_;
    std::vector<QAction*> windowEntries_;
    KavrenMenu::MenuState state_;
    bool refreshing_ = false;
};
