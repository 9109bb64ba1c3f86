#pragma once
// The pop-up list from which the user chooses the master unit's serial port.
// A row shows the port's alias, or its system name when it has none; its tag
// (item data) is the system name, which the preferences keep as the port.
// What the rows are, and the alias file, belong to the list's model
// (link/ConnectionList); this widget shows it.

#include <QComboBox>

#include <filesystem>
#include <string>

#include "link/ConnectionList.h"
#include "shell/qt/WindowBuilder.h"

class Clock;
class Host;
class cPrefs;

class ConnectionListMenu : public QComboBox {
    Q_OBJECT
public:
    // What a window that offers the list hands it: the preferences that
    // keep the chosen port, the host that reports trouble, the maker's shared
    // folder holding the aliases ("Velmora" in the generic configuration
    // folder), and the computer's serial ports.
    struct Parts {
        cPrefs& prefs;
        Host& host;
        std::filesystem::path aliasFolder;
        ConnectionList::PortSource ports;
    };

    // `clock` paces the wait for the alias file's lock while another copy of
    // Kavren holds it (none: not waited for).
    explicit ConnectionListMenu(const Parts& parts, QWidget* parent = nullptr, Clock* clock = nullptr);

    // The factory of a window's port-list row: it makes the list from
    // `parts` (which must outlive it) and keeps it in `made`.
    static WindowBuilder::Make factory(const Parts& parts, ConnectionListMenu*& made, Clock* clock = nullptr);

    // The maker's shared folder of this account.
    static std::filesystem::path defaultAliasFolder();

    // Fills the list anew and selects the saved port's row (row 0 when it is
    // not offered); the selection is taken as a change of row.
    void BuildMenu();
    // Gives the selected row's port a new alias; true when it was saved and
    // the list rebuilt.
    bool updatePortName(const std::string& alias);

    const ConnectionList& model() const { return model_; }

public slots:
    // The saved port follows the selected row (the preferences file is not written here).
    void Event_Change();

private:
    ConnectionList model_;
};
