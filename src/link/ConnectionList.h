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
#include "shell/SharedFile.h"

class Clock;
class Host;
class cPrefs;

class ConnectionList {
public:
    // The computer's serial ports by system name, in the platform's order.
    using PortSource = std::function<std::vector<std::string>()>;

    // `aliasFolder` is the maker's shared folder ("Velmora"). The alias file
    // is shared by every copy of Kavren of every user: it is made and changed
    // only under its lock (SharedFile), for which `clock` paces a bounded
    // wait while another copy holds it (none: not waited for).
    ConnectionList(cPrefs& prefs, Host& host, std::filesystem::path aliasFolder, PortSource ports,
                   Clock* clock = nullptr);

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
    // Reads the alias file; a missing one is made empty, under the lock and
    // only while it is still missing, so that a file another copy made
    // meanwhile is read rather than emptied.
    bool LoadSavedPortNames();
    // Saves this copy's new aliases: under the lock the file is read again
    // and only the aliases typed here since the last build are set in what
    // it holds now, so the aliases other copies saved meanwhile stay. A file
    // that cannot be read whole is never replaced.
    bool SavePortNames();

    // The largest alias file read: a line for each port ever named.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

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
    SharedFile shared_;
};
