#include "link/qt/ConnectionListMenu.h"

#include <QSignalBlocker>
#include <QStandardPaths>

#include <system_error>

#include "shell/AtomicFile.h"
#include "shell/Host.h"
#include "texts/LocalizationStrings.h"
#include "shell/cPrefs.h"

namespace fs = std::filesystem;

ConnectionListMenu::ConnectionListMenu(cPrefs& prefs, Host& host, fs::path aliasFolder, PortSource ports,
                                       QWidget* parent)
    : QComboBox(parent), prefs_(prefs), host_(host), folder_(std::move(aliasFolder)), source_(std::move(ports))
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
    PortList::Menu menu;
    {
        // Emptying and filling are no choice of the user's; the saved port must
        // still be the one to select afterwards.
        const QSignalBlocker quiet(this);
        clear();
        GetPortNames();
        menu = PortList::build(ports_, prefs_.pPortname);
        for (const auto& row : menu.rows)
            addItem(QString::fromStdString(row.text),
                    row.tag.empty() ? QVariant() : QVariant(QString::fromStdString(row.tag)));
        setEnabled(menu.enabled);
        setCurrentIndex(menu.selected);
    }
    Event_Change();
}

void ConnectionListMenu::GetPortNames()
{
    const std::vector<std::string> names = PortList::gather(source_ ? source_() : std::vector<std::string>{}, "",
                                                            prefs_.pPortname, {});
    const bool loaded = LoadSavedPortNames();
    ports_ = PortList::shownNames(names, loaded ? &savedPorts_ : nullptr);
}

bool ConnectionListMenu::LoadSavedPortNames()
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

bool ConnectionListMenu::SavePortNames()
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
    std::vector<std::string> rowTexts;
    for (int i = 0; i < count(); ++i)
        rowTexts.push_back(itemText(i).toStdString());
    PortList::takeNewAliases(ports_, rowTexts, savedPorts_);
    if (!writeFileAtomically(file, PortAliases::serialise(savedPorts_))) {
        host_.alert(1, "Port Aliases not writeable");
        return false;
    }
    return true;
}

bool ConnectionListMenu::updatePortName(const std::string& alias)
{
    const int row = currentIndex();
    if (row >= 0 && static_cast<std::size_t>(row) < ports_.size())
        ports_.set(ports_.entries()[static_cast<std::size_t>(row)].key, PortAliases::cleanAlias(alias));
    if (SavePortNames()) {
        BuildMenu();
        return true;
    }
    host_.messageBox("Sorry, I was unable to save that alias.");
    return false;
}

void ConnectionListMenu::Event_Change()
{
    const int row = currentIndex();
    prefs_.pPortname = row < 0 ? std::string() : itemData(row).toString().toStdString();
}
