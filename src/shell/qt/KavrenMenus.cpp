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

KavrenMenus::KavrenMenus(WindowTracker& tracker, QObject* parent) : QObject(parent), tracker_(tracker)
{
    build();
    state_ = autoEnabled();
    connect(&tracker_, &WindowTracker::changed, this, &KavrenMenus::refresh);
}

KavrenMenus::~KavrenMenus()
{
    for (QMenu* m : menus_)
        delete m;
}

void KavrenMenus::build()
{
    for (const MenuDef& menuDef : menus()) {
        auto* m = new QMenu(QString::fromStdString(caption(menuDef.title)));
        m->setObjectName(QString::fromUtf8(menuDef.title.name.data(), static_cast<int>(menuDef.title.name.size())));
        m->menuAction()->setObjectName(m->objectName());
        actions_[canonicalName(menuDef.title.name)] = m->menuAction();
        for (const ItemDef& i : menuDef.items) {
            QAction* a = i.kind == ItemKind::separator ? m->addSeparator() : m->addAction(QString::fromStdString(caption(i)));
            const QString name = QString::fromUtf8(i.name.data(), static_cast<int>(i.name.size()));
            a->setObjectName(name);
            a->setMenuRole(QAction::NoRole);
            if (!i.shortcut.empty())
                a->setShortcut(QKeySequence(QString::fromUtf8(i.shortcut.data(), static_cast<int>(i.shortcut.size()))));
            actions_[canonicalName(i.name)] = a;
            if (i.kind == ItemKind::windowItem) {
                windowEntries_.push_back(a);
            } else if (i.kind != ItemKind::separator) {
                connect(a, &QAction::triggered, this, [this, name] { run(name.toStdString()); });
            }
        }
        connect(m, &QMenu::aboutToShow, this, &KavrenMenus::refresh);
        menus_.push_back(m);
    }
}

QMenuBar* KavrenMenus::createMenuBar(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    bar->setNativeMenuBar(false);
    for (QMenu* m : menus_)
        bar->addMenu(m);
    return bar;
}

QAction* KavrenMenus::item(std::string_view name) const
{
    const auto it = actions_.find(canonicalName(name));
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* KavrenMenus::menu(std::string_view name) const
{
    for (QMenu* m : menus_)
        if (canonicalName(m->objectName().toStdString()) == canonicalName(name))
            return m;
    return nullptr;
}

void KavrenMenus::bindApplication(std::string_view name, Handler handler)
{
    appHandlers_[canonicalName(name)] = std::move(handler);
}

KavrenMenus::WindowBinding* KavrenMenus::bindingOf(QWidget* window)
{
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const WindowBinding& b) { return b.window.isNull(); }),
                   windows_.end());
    for (WindowBinding& b : windows_)
        if (b.window == window)
            return &b;
    if (!window)
        return nullptr;
    windows_.push_back(WindowBinding{window, {}, {}});
    return &windows_.back();
}

void KavrenMenus::bindWindow(QWidget* window, std::string_view name, Handler handler)
{
    if (WindowBinding* b = bindingOf(window))
        b->handlers[canonicalName(name)] = std::move(handler);
}

std::vector<std::string> KavrenMenus::applicationBindings() const
{
    std::vector<std::string> out;
    for (const auto& [name, handler] : appHandlers_)
        out.push_back(name);
    return out;
}

void KavrenMenus::setApplicationEnabling(Enabling enabling)
{
    appEnabling_ = std::move(enabling);
}

void KavrenMenus::setWindowEnabling(QWidget* window, Enabling enabling)
{
    if (WindowBinding* b = bindingOf(window))
        b->enabling = std::move(enabling);
}

QWidget* KavrenMenus::frontWindow() const
{
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return tracker_.activeWindow();
}

void KavrenMenus::rebuildWindowMenu(MenuState& state)
{
    QMenu* windows = menu("WindowsMenu");
    if (!windows)
        return;
    // The entries of the last rebuild go; an entry being chosen right now
    // is deleted once its signal has returned.
    for (QAction* a : windowEntries_) {
        windows->removeAction(a);
        if (a->objectName() == "UntitledItem")
            actions_.erase(canonicalName("UntitledItem"));
        a->deleteLater();
    }
    windowEntries_.clear();

    const std::vector<QWidget*> list = tracker_.frontToBack();
    const Globals::WindowMenu wm = Globals::buildwindowmenu(tracker_.windowInfos(), LocalizationStrings::nowinstr());
    for (const Globals::WindowMenuEntry& e : wm.entries) {
        auto* a = new QAction(QString::fromStdString(e.text), windows);
        a->setEnabled(e.enabled);
        a->setCheckable(e.checked);
        a->setChecked(e.checked);
        if (e.tag && *e.tag < list.size()) {
            QPointer<QWidget> target = list[*e.tag];
            connect(a, &QAction::triggered, this, [target] {
                if (!target)
                    return;
                target->show();
                target->raise();
                target->activateWindow();
            });
        }
        windows->addAction(a);
        windowEntries_.push_back(a);
    }
    state.set("WindowTileWindows", wm.tileEnabled);
}

void KavrenMenus::refresh()
{
    if (refreshing_)
        return;
    refreshing_ = true;
    MenuState s = autoEnabled();
    if (appEnabling_)
        appEnabling_(s);
    QWidget* front = frontWindow();
    for (const WindowBinding& b : windows_)
        if (b.window && b.window == front && b.enabling)
            b.enabling(s);
    // An item only the application handles, and has not bound, does nothing
    // wherever it is chosen: it stays disabled.
    KavrenMenu::disableUnbound(applicationBindings(), s);
    for (const auto& [name, action] : actions_)
        if (s.has(name))
            action->setEnabled(s.enabled(name));
    state_ = s;
    refreshing_ = false;
}

bool KavrenMenus::run(std::string_view name)
{
    refresh();
    if (!state_.enabled(name))
        return false;
    const std::string key = canonicalName(name);
    QWidget* front = frontWindow();
    for (const WindowBinding& b : windows_) {
        if (!b.window || b.window != front)
            continue;
        if (const auto it = b.handlers.find(key); it != b.handlers.end())
            return it->second ? it->second() : false;
    }
    if (const auto it = appHandlers_.find(key); it != appHandlers_.end())
        return it->second ? it->second() : false;
    return false;
}
