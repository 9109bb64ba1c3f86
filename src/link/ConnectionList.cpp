#include "link/ConnectionList.h"

#include <system_error>

#include "shell/AtomicFile.h"
#include "shell/Host.h"
#include "shell/cPrefs.h"
#include "texts/LocalizationStrings.h"

namespace fs = std::filesystem;

ConnectionList::ConnectionList(cPrefs& prefs, Host& host, fs::path aliasFolder, PortSource ports)
    : prefs_(prefs), host_(host), folder_(std::move(aliasFolder)), source_(std::move(ports))
{
}

const PortList::Menu& ConnectionList::build()
{
    GetPortNames();
    menu_ = PortList::build(ports_, prefs_.pPortname);
    return menu_;
}

void ConnectionList::choose(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= menu_.rows.size())
        prefs_.pPortname.clear();
    else
        prefs_.pPortname = menu_.rows[static_cast<std::size_t>(row)].tag;
}

void ConnectionList::GetPortNames()
{
    const std::vector<std::string> names = PortList::gather(source_ ? source_() : std::vector<std::string>{}, "",
                                                            prefs_.pPortname, PortList::deviceExists);
    const bool loaded = LoadSavedPortNames();
    ports_ = PortList::shownNames(names, loaded ? &savedPorts_ : nullptr);
}

bool ConnectionList::LoadSavedPortNames()
{
    savedPorts_ = PortTable();
    aliasesUnreadable_ = false;
    std::error_code ec;
    if (!fs::is_directory(folder_, ec))
        return false;
    const fs::path file = aliasFile();
    if (!fs::exists(file, ec)) {
        writeFileAtomically(file, "");
        return false;
    }
    const auto text = readWholeFile(file);
    if (!text) {
        aliasesUnreadable_ = true;
        return false;
    }
    savedPorts_ = PortAliases::parse(*text);
    return true;
}

bool ConnectionList::SavePortNames()
{
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) {
        fs::create_directories(folder_, ec);
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    if (!isWritableFolder(folder_)) {
        host_.alert(1, LocalizationStrings::filenotopenstr());
        return false;
    }
    const fs::path file = aliasFile();
    // An alias file that could not be read would be replaced by the few
    // aliases known now: it is left as it is.
    if (aliasesUnreadable_ || !isWritableFile(file)) {
        host_.alert(1, "Port Aliases not writeable");
        return false;
    }
    // The new alias is the one that differs from what its row shows since
    // the last build.
    std::vector<std::string> rowTexts;
    for (const auto& row : menu_.rows)
        rowTexts.push_back(row.text);
    PortList::takeNewAliases(ports_, rowTexts, savedPorts_);
    if (!writeFileAtomically(file, PortAliases::serialise(savedPorts_))) {
        host_.alert(1, "Port Aliases not writeable");
        return false;
    }
    return true;
}

bool ConnectionList::updatePortName(int row, const std::string& alias)
{
    if (row >= 0 && static_cast<std::size_t>(row) < ports_.size())
        ports_.set(ports_.entries()[static_cast<std::size_t>(row)].key, PortAliases::cleanAlias(alias));
    if (SavePortNames())
        return true;
    host_.messageBox("Sorry, I was unable to save that alias.");
    return false;
}
