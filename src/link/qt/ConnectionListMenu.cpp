/*
 * Shows a ConnectionList in a combo box. BuildMenu refills the rows from the model's menu, with
 * each row's tag as item data (none when the tag is empty), then sets whether the list is enabled
 * and which row is selected. Every change of row is passed to the model as its index.
 */
#include "link/qt/ConnectionListMenu.h"

#include <QSignalBlocker>
#include <QStandardPaths>

namespace fs = std::filesystem;

ConnectionListMenu::ConnectionListMenu(const Parts& parts, QWidget* parent, Clock* clock)
    : QComboBox(parent), model_(parts.prefs, parts.host, parts.aliasFolder, parts.ports, clock)
{
    connect(this, &QComboBox::currentIndexChanged, this, &ConnectionListMenu::Event_Change);
}

WindowBuilder::Make ConnectionListMenu::factory(const Parts& parts, ConnectionListMenu*& made, Clock* clock)
{
    // Both `parts` and `made` are captured by reference, so the pointer variable must also outlive
    // the factory.
    return [&parts, &made, clock](const ControlTable::Row&, QWidget* parent) {
        return made = new ConnectionListMenu(parts, parent, clock);
    };
}

fs::path ConnectionListMenu::defaultAliasFolder()
{
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return fs::path(generic.toStdString()) / PortAliases::kFolderName;
}

void ConnectionListMenu::BuildMenu()
{
    {
        // Emptying and filling are no choice of the user's; the saved port must
        // still be the one to select afterwards.
        const QSignalBlocker quiet(this);
        clear();
        const PortList::Menu& menu = model_.build();
        for (const auto& row : menu.rows)
            addItem(QString::fromStdString(row.text),
                    row.tag.empty() ? QVariant() : QVariant(QString::fromStdString(row.tag)));
        setEnabled(menu.enabled);
        setCurrentIndex(menu.selected);
    }
    // Signals were blocked above, so this single call is the one change the model hears, whether
    // or not the index moved.
    Event_Change();
}

bool ConnectionListMenu::updatePortName(const std::string& alias)
{
    if (!model_.updatePortName(currentIndex(), alias))
        return false;
    BuildMenu();
    return true;
}

void ConnectionListMenu::Event_Change() { model_.choose(currentIndex()); }
