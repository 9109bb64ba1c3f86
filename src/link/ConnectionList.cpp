#include "link/ConnectionList.h"

#include <optional>
#include <system_error>

#include "shell/AtomicFile.h"
#include "shell/Host.h"
#include "shell/cPrefs.h"
#include "texts/LocalizationStrings.h"

namespace fs = std::filesystem;

namespace {
const char* const kNotWriteable = "Port Aliases not writeable";
} // namespace

ConnectionList::ConnectionList(cPrefs& prefs, Host& host, fs::path aliasFolder, PortSource ports, Clock* clock)
    : prefs_(prefs),
      host_(host),
      folder_(std::move(aliasFolder)),
      source_(std::move(ports)),
      shared_(folder_ / PortAliases::kFileName, clock)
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
    std::error_code ec;
    if (!fs::is_directory(folder_, ec))
        return false;
    SharedFile::Current now = shared_.read(kMaxFileBytes);
    if (now.missing) {
        // Made empty only while it is still missing: the change sees what the
        // file holds under the lock, and leaves a file another copy made.
        const SharedFile::Outcome made = shared_.update(kMaxFileBytes, [](const SharedFile::Current& c) {
            return c.missing ? std::optional<std::string>(std::string()) : std::nullopt;
        });
        if (made.before.missing)
            return false;
        now = made.before;
    }
    if (!now.readable || now.cut)
        return false;
    savedPorts_ = PortAliases::parse(now.bytes);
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
    if (!isWritableFile(file)) {
        host_.alert(1, kNotWriteable);
        return false;
    }
    // This copy's change: the aliases that differ from what their rows show
    // since the last build (the new one, and any whose save failed).
    std::vector<std::string> rowTexts;
    for (const auto& row : menu_.rows)
        rowTexts.push_back(row.text);
    PortTable mine;
    PortList::takeNewAliases(ports_, rowTexts, mine);
    // Applied to what the file holds now; an alias file that cannot be read
    // whole would lose what could not be read: it is left as it is.
    bool unreadable = false;
    PortTable merged;
    const SharedFile::Outcome done = shared_.update(kMaxFileBytes, [&](const SharedFile::Current& now) {
        unreadable = !now.missing && (!now.readable || now.cut);
        if (unreadable)
            return std::optional<std::string>();
        merged = now.readable ? PortAliases::parse(now.bytes) : PortTable();
        for (const auto& e : mine.entries())
            merged.set(e.key, e.value);
        return std::optional<std::string>(PortAliases::serialise(merged));
    });
    if (unreadable || !done.settled) {
        // Why, where it is known: another copy kept the lock, something in
        // the lock file's place, the disk full.
        const bool known = !unreadable && !done.why.empty();
        host_.alert(1, known ? std::string(kNotWriteable) + ": " + done.why + "." : std::string(kNotWriteable));
        return false;
    }
    savedPorts_ = std::move(merged);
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
