#pragma once
// The pop-up list from which the user chooses the master unit's serial port.
// A row shows the port's alias, or its system name when it has none; its tag
// (item data) is the system name, which the preferences keep as the port.
// Aliases live in the file "Port Aliases" of the maker's shared folder.

#include <QComboBox>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "link/PortAliases.h"

class Host;
class cPrefs;

class ConnectionListMenu : public QComboBox {
    Q_OBJECT
public:
    using PortSource = std::function<std::vector<std::string>()>;

    // `aliasFolder` is the maker's shared folder ("Velmora" in the generic
    // configuration folder); `ports` lists the computer's serial ports.
    ConnectionListMenu(cPrefs& prefs, Host& host, std::filesystem::path aliasFolder, PortSource ports,
                       QWidget* parent = nullptr);

    // The maker's shared folder of this account.
    static std::filesystem::path defaultAliasFolder();

    // Fills the list anew and selects the saved port's row (row 0 when none
    // is saved); the selection is taken as a change of row.
    void BuildMenu();
    // Gives the selected row's port a new alias; true when it was saved and
    // the list rebuilt.
    bool updatePortName(const std::string& alias);

    void GetPortNames();
    bool LoadSavedPortNames();
    bool SavePortNames();

    const PortTable& ports() const { return ports_; }
    const PortTable& savedPorts() const { return savedPorts_; }
    std::filesystem::path aliasFile() const { return folder_ / PortAliases::kFileName; }

public slots:
    // The saved port follows the selected row (the preferences file is not written here).
    void Event_Change();

private:
    cPrefs& prefs_;
    Host& host_;
    std::filesystem::path folder_;
    PortSource source_;
    PortTable ports_;
    PortTable savedPorts_;
    // The alias file exists but could not be read: saving would lose it.
    bool aliasesUnreadable_ = false;
};
