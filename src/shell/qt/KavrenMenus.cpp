/*
 * Builds the shared menus once from the menu table and keeps each item's action in an array
 * indexed by its command. Every chosen item goes through run. Enabling flows through refresh:
 * resolveEnabling combines the application's bindings with the front window's, and the result sets
 * each action's enabled state and is kept in state_, which run consults through handlerFor. The
 * tracker's changed signal and each menu's aboutToShow both start a refresh. The Window menu's
 * entries are made again as new actions whenever rebuildWindowMenu is called.
 */
#include "shell/qt/KavrenMenus.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>

#include "shell/qt/WindowTracker.h"
#include "texts/LocalizationStrings.h"

using namespace KavrenMenu;

namespace {
// A string_view carries no terminator, so its length is passed explicitly.
QString qName(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<int>(name.size())); }
} // namespace

KavrenMenus::KavrenMenus(WindowTracker& tracker, QObject* parent) : QObject(parent), tracker_(tracker)
{
    build();
    // state_ starts as the automatic enabling, so state() has an answer before the first refresh.
    state_ = autoEnabled();
    connect(&tracker_, &WindowTracker::changed, this, &KavrenMenus::refresh);
}

KavrenMenus::~KavrenMenus()
{
    // The menus are made without a parent and the bars that show them do not own them, so they are
    // deleted here.
    for (const auto& [id, m] : menus_)
        delete m;
}

void KavrenMenus::build()
{
    for (const MenuDef& menuDef : menus()) {
        auto* m = new QMenu(QString::fromStdString(caption(menuDef.title)));
        m->setObjectName(qName(menuDef.title.name));
        m->menuAction()->setObjectName(m->objectName());
        // A menu's title action shares the array with the items and is indexed by the title's
        // command.
        actions_[indexOf(menuDef.title.id)] = m->menuAction();
        for (const ItemDef& i : menuDef.items) {
            // Separators also get an action and a slot in the array, but no handler.
            QAction* a = i.kind == ItemKind::separator ? m->addSeparator() : m->addAction(QString::fromStdString(caption(i)));
            a->setObjectName(qName(i.name));
            // NoRole stops Qt from moving an item elsewhere by guessing its role from its text.
            a->setMenuRole(QAction::NoRole);
            if (!i.shortcut.empty())
                a->setShortcut(QKeySequence(qName(i.shortcut)));
            actions_[indexOf(i.id)] = a;
            if (i.kind == ItemKind::windowItem) {
                // The table's window item runs no command; it sits among the entries that the next
                // rebuild of the Window menu removes.
                windowEntries_.push_back(a);
            } else if (i.kind != ItemKind::separator) {
                // Only the command is captured; run decides at trigger time whose handler applies.
                connect(a, &QAction::triggered, this, [this, id = i.id] { run(id); });
            }
        }
        // Recomputing before a menu opens keeps its items current even when nobody called refresh.
        connect(m, &QMenu::aboutToShow, this, &KavrenMenus::refresh);
        menus_.emplace_back(menuDef.title.id, m);
    }
}

QMenuBar* KavrenMenus::createMenuBar(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    // Each window gets its own bar inside it rather than a native one.
    bar->setNativeMenuBar(false);
    for (const auto& [id, m] : menus_)
        bar->addMenu(m);
    return bar;
}

void KavrenMenus::addShortcuts(QWidget* window)
{
    // Slots left null by a Window menu rebuild are skipped.
    for (QAction* a : actions_)
        if (a && !a->shortcut().isEmpty())
            window->addAction(a);
}

QAction* KavrenMenus::item(Command command) const
{
    return actions_[indexOf(command)];
}

QMenu* KavrenMenus::menu(Command command) const
{
    for (const auto& [id, m] : menus_)
        if (id == command)
            return m;
    return nullptr;
}

QAction* KavrenMenus::item(std::string_view name) const
{
    const ItemDef* i = findItem(name);
    return i ? item(i->id) : nullptr;
}

QMenu* KavrenMenus::menu(std::string_view name) const
{
    const ItemDef* i = findItem(name);
    return i ? menu(i->id) : nullptr;
}

void KavrenMenus::bind(QWidget* window, Bindings bindings)
{
    if (!window) {
        application_ = std::move(bindings);
        return;
    }
    // Bindings of windows already deleted are dropped at the same time, so the list does not grow
    // as windows come and go.
    std::erase_if(windows_, [window](const WindowBindings& b) { return b.window.isNull() || b.window == window; });
    windows_.push_back(WindowBindings{window, window->metaObject(), std::move(bindings)});
}

const Bindings* KavrenMenus::frontBindings() const
{
    const QWidget* front = frontWindow();
    if (!front)
        return nullptr;
    for (const WindowBindings& b : windows_)
        if (b.window == front && b.window->metaObject() == b.whole)
            return &b.bindings;
    return nullptr;
}

QWidget* KavrenMenus::frontWindow() const
{
    // A window being hidden may still be the active one for a moment.
    if (QWidget* w = QApplication::activeWindow(); w && w->isVisible())
        return w;
    return tracker_.activeWindow();
}

void KavrenMenus::rebuildWindowMenu(MenuState& state)
{
    QMenu* windows = menu(Command::WindowsMenu);
    if (!windows)
        return;
    // The entries of the last rebuild go; an entry being chosen right now
    // is deleted once its signal has returned.
    for (QAction* a : windowEntries_) {
        windows->removeAction(a);
        // The table's window item may still be among the entries; clearing its slot stops item()
        // from answering a deleted action.
        if (a == actions_[indexOf(Command::UntitledItem)])
            actions_[indexOf(Command::UntitledItem)] = nullptr;
        a->deleteLater();
    }
    windowEntries_.clear();

    // An entry's tag indexes this front-to-back list; a tag past its end gets no handler.
    const std::vector<QWidget*> list = tracker_.frontToBack();
    const Globals::WindowMenu wm = Globals::buildwindowmenu(tracker_.windowInfos(), LocalizationStrings::nowinstr());
    for (const Globals::WindowMenuEntry& e : wm.entries) {
        auto* a = new QAction(QString::fromStdString(e.text), windows);
        a->setEnabled(e.enabled);
        // Only the checked entry is made checkable, which is what shows its mark.
        a->setCheckable(e.checked);
        a->setChecked(e.checked);
        if (e.tag && *e.tag < list.size()) {
            // Held through a QPointer, so choosing an entry whose window has gone since does
            // nothing.
            QPointer<QWidget> target = list[*e.tag];
            connect(a, &QAction::triggered, this, [target] {
                if (target)
                    WindowTracker::bringForward(target);
            });
        }
        windows->addAction(a);
        windowEntries_.push_back(a);
    }
    state.set(Command::WindowTileWindows, wm.tileEnabled);
}

void KavrenMenus::refresh()
{
    // A refresh started while one is running returns at once.
    if (refreshing_)
        return;
    refreshing_ = true;
    const MenuState s = resolveEnabling(application_, frontBindings());
    // An item that s holds no setting for keeps its current enabled state.
    for (const ItemDef& i : allItems())
        if (QAction* a = actions_[indexOf(i.id)]; a && s.has(i.id))
            a->setEnabled(s.enabled(i.id));
    state_ = s;
    refreshing_ = false;
}

bool KavrenMenus::run(Command command)
{
    // A shortcut can fire without any menu opening, so refreshing first makes state_ match the
    // window in front at this moment.
    refresh();
    // Null when neither the application nor the front window has a handler that applies under the
    // current state.
    const Run* handler = handlerFor(command, state_, application_, frontBindings());
    if (!handler)
        return false;
    // A handler may bind again or close its window: it runs from a copy of its own.
    const Run run = *handler;
    return run();
}
