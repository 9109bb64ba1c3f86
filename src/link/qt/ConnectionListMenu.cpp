#include "link/qt/ConnectionListMenu.h"

#include <QSignalBlocker>
#include <QStandardPaths>

namespace fs = std::filesystem;

ConnectionListMenu::ConnectionListMenu(cPrefs& prefs, Host& host, fs::path aliasFolder,
                                       ConnectionList::PortSource ports, QWidget* parent)
    : QComboBox(parent), model_(prefs, host, std::move(aliasFolder), std::move(ports))
{
    connect(this, &QComboBox::currentIndexChanged, this, &ConnectionListMenu::Event_Change);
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
