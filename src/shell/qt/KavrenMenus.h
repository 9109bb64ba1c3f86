#pragma once
// The menus of every window: the four menus of the menu model, built once as
// shared QMenus whose actions are named after their items, and put in the
// menu bar of each window that has one (Linux has no global menu bar).
//
// Handlers are bound by item name, ignoring case: the application binds its
// own, and a window binds its own when it is built. Choosing an item runs
// the handler of the window in front if it bound one, else the application's.
//
// The enabling is recomputed before a menu opens and whenever refresh() is
// called (a link state, the data mode, the front window changed), because a
// disabled action's shortcut does not fire:
//   1. every item by its automatic enabling,
//   2. the application's enabling (it rebuilds the Window menu's list),
//   3. the front window's enabling, which holds over the application's;
// an item that only the application handles and has not bound (its window
// is not built yet) stays disabled whatever the steps say.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shell/MenuModel.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class WindowTracker;

class KavrenMenus : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool()>;
    using Enabling = std::function<void(KavrenMenu::MenuState&)>;

    explicit KavrenMenus(WindowTracker& tracker, QObject* parent = nullptr);
    ~KavrenMenus() override;

    // A menu bar holding the shared menus, owned by `window`.
    QMenuBar* createMenuBar(QWidget* window);

    // The item or menu title of that name (ignoring case); null for a name
    // the menu model does not hold.
    QAction* item(std::string_view name) const;
    QMenu* menu(std::string_view name) const;

    // The application's handler of an item, and a window's own.
    void bindApplication(std::string_view name, Handler handler);
    void bindWindow(QWidget* window, std::string_view name, Handler handler);
    // The names the application has bound.
    std::vector<std::string> applicationBindings() const;

    // Step 2 of the enabling, and a window's step 3 while it is in front.
    void setApplicationEnabling(Enabling enabling);
    void setWindowEnabling(QWidget* window, Enabling enabling);

    // Rebuilds the Window menu's list from the tracker and sets Tile Windows
    // in `state`: the application's enabling calls it.
    void rebuildWindowMenu(KavrenMenu::MenuState& state);

    // Recomputes every item's enabled state now.
    void refresh();
    // Choosing an item: runs the handler that applies, if the item is enabled.
    // Answers the handler's answer, false when none ran.
    bool run(std::string_view name);

    // The window whose handlers and enabling apply: the active window, else
    // the one last activated.
    QWidget* frontWindow() const;

    const KavrenMenu::MenuState& state() const { return state_; }

private:
    struct WindowBinding {
        QPointer<QWidget> window;
        std::map<std::string, Handler> handlers;
        Enabling enabling;
    };
    WindowBinding* bindingOf(QWidget* window);
    void build();

    WindowTracker& tracker_;
    std::vector<QMenu*> menus_;
    std::map<std::string, QAction*> actions_; // by canonical name, menu titles included
    std::map<std::string, Handler> appHandlers_;
    std::vector<WindowBinding> windows_;
    Enabling appEnabling_;
    std::vector<QAction*> windowEntries_;
    KavrenMenu::MenuState state_;
    bool refreshing_ = false;
};
