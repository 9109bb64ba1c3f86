#pragma once
// The port list's model, behind the pop-up from which the user chooses the
// master unit's serial port: which ports are offered, the text each row
// shows (its alias, else its system name), the row of the saved port, and
// the alias file "Port Aliases" in the maker's shared folder.
//
// The pop-up (link/qt/ConnectionListMenu) shows the rows of build() and
// passes the user's choices back; everything it decides is here.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "link/PortAliases.h"

class Host;
class cPrefs;

class ConnectionList {
public:
    // The computer's serial ports by system name, in the platform's order.
    using PortSource = std::function<std::vector<std::string>()>;

    // `aliasFolder` is the maker's shared folder ("Velmora").
    ConnectionList(cPrefs& prefs, Host& host, std::filesystem::path aliasFolder, PortSource ports);

    // Gathers the ports and their aliases anew and answers the rows, the row
    // of the saved port (row 0 when it is not offered) and whether the list
    // is enabled. The saved port itself is not changed here: the pop-up's
    // selection of that row does it (choose).
    const PortList::Menu& build();
    // The user (or a build) selected a row: the saved port becomes its tag;
    // "" for no row (-1) and for a row without one ("None Found.").
    void choose(int row);
    // Gives the port of `row` a new alias and saves the file. True when it
    // was saved (the caller then builds the list again); otherwise says
    // "Sorry, I was unable to save that alias." and answers false.
    bool updatePortName(int row, const std::string& alias);

    // The steps of a build and of a save.
    void GetPortNames();
    bool LoadSavedPortNames();
    bool SavePortNames();

    const PortTable& ports() const { return ports_; }
    const PortTable& savedPorts() const { return savedPorts_; }
    const PortList::Menu& menu() const { return menu_; }
    std::filesystem::path aliasFile() const { return folder_ / PortAliases::kFileName; }

private:
    cPrefs& prefs_;
    Host& host_;
    std::filesystem::path folder_;
    PortSource source_;
    PortTable ports_;
    PortTable savedPorts_;
    PortList::Menu menu_;
    // The alias file exists but could not be read: saving would lose it.
    bool aliasesUnreadable_ = false;
};
