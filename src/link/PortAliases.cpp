/*
 * Keeps the ordered port-to-text tables behind the port list and their alias file. PortTable is a
 * vector searched linearly with case-insensitive keys. parse and serialise convert it to and from
 * tab-separated lines, with cleanAlias stripping separators on the way out. PortList gathers the
 * offered ports, shownNames maps each to its alias or name, and build turns that table into menu
 * rows with a selection. takeNewAliases compares the shown table with row texts by position, so
 * the rows must stay in the table's order.
 */
#include "link/PortAliases.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "shell/AtomicFile.h"
#include "shell/GlobalsHelpers.h"

using Globals::equalsIgnoringCase;

const std::string* PortTable::find(std::string_view key) const
{
    // Because set never adds a second key differing only in case, the first match is the only one.
    for (const Entry& e : entries_)
        if (equalsIgnoringCase(e.key, key))
            return &e.value;
    return nullptr;
}

void PortTable::set(std::string_view key, std::string value)
{
    for (Entry& e : entries_) {
        if (equalsIgnoringCase(e.key, key)) {
            e.value = std::move(value);
            return;
        }
    }
    // A new key keeps the caller's spelling: set("COM3") then set("com3") leaves one entry spelled
    // "COM3".
    entries_.push_back({std::string(key), std::move(value)});
}

namespace PortAliases {

PortTable parse(std::string_view text)
{
    PortTable aliases;
    forEachLine(text, [&](std::string_view line) {
        const std::size_t tab = line.find('\t');
        // Without a tab, substr(0, npos) takes the whole line as the name and the alias stays
        // empty.
        std::string_view name = line.substr(0, tab);
        // A byte-order mark (written by some editors) is never part of a name.
        while (name.substr(0, 3) == "\xEF\xBB\xBF")
            name.remove_prefix(3);
        if (name.empty())
            return;
        std::string_view alias;
        if (tab != std::string_view::npos) {
            alias = line.substr(tab + 1);
            // A third column, if any, is dropped.
            alias = alias.substr(0, alias.find('\t'));
        }
        // set makes a later line for the same name overwrite the earlier value in its first place.
        aliases.set(name, std::string(alias));
    });
    return aliases;
}

std::string serialise(const PortTable& aliases)
{
    std::string out;
    for (const auto& e : aliases.entries()) {
        // An empty key would write a line that parse skips, so it is left out.
        if (e.key.empty())
            continue;
        // The key is cleaned too, so a name holding a tab cannot push the alias into a third
        // column.
        out += cleanAlias(e.key);
        out += '\t';
        out += cleanAlias(e.value);
        out += '\n';
    }
    return out;
}

std::string cleanAlias(std::string_view alias)
{
    std::string out;
    out.reserve(alias.size());
    for (char c : alias)
        if (c != '\t' && c != '\r' && c != '\n')
            out.push_back(c);
    return out;
}

} // namespace PortAliases

namespace PortList {

namespace {
bool contains(const std::vector<std::string>& ports, std::string_view name)
{
    return std::any_of(ports.begin(), ports.end(), [&](const std::string& p) { return equalsIgnoringCase(p, name); });
}
} // namespace

bool deviceExists(const std::string& path)
{
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing.
    return !path.empty() && std::filesystem::exists(path, ec);
}

std::vector<std::string> gather(const std::vector<std::string>& platform, std::string_view extraPaths,
                                std::string_view saved, const std::function<bool(const std::string&)>& exists)
{
    std::vector<std::string> ports;
    // The paths the environment names come first: they are the device meant
    // for this session (the emulator of run.sh), so a first start with no
    // saved port selects it.
    while (!extraPaths.empty()) {
        const std::size_t colon = extraPaths.find(':');
        const std::string path(extraPaths.substr(0, colon));
        // When no colon remains the whole remainder is consumed and the loop ends; "a::b" yields
        // a, an empty path that is skipped, then b.
        extraPaths.remove_prefix(colon == std::string_view::npos ? extraPaths.size() : colon + 1);
        // A null `exists` rejects every extra path and the saved port, while platform ports are
        // kept regardless.
        if (!path.empty() && !contains(ports, path) && exists && exists(path))
            ports.push_back(path);
    }
    for (const std::string& p : platform)
        if (!p.empty() && !contains(ports, p))
            ports.push_back(p);
    if (!saved.empty() && !contains(ports, saved) && exists && exists(std::string(saved)))
        ports.emplace_back(saved);
    return ports;
}

std::optional<std::string> choose(const std::vector<std::string>& ports, std::string_view wanted)
{
    if (wanted.empty())
        return std::nullopt;
    std::optional<std::string> chosen;
    for (const std::string& p : ports)
        if (equalsIgnoringCase(p, wanted))
            chosen = p;
    return chosen;
}

PortTable shownNames(const std::vector<std::string>& ports, const PortTable* aliases)
{
    PortTable shown;
    for (const std::string& p : ports) {
        // A port listed twice under different case keeps only its first row.
        if (shown.find(p))
            continue;
        // A null alias table shows every port by its own name.
        const std::string* alias = aliases ? aliases->find(p) : nullptr;
        shown.set(p, alias ? *alias : p);
    }
    return shown;
}

Menu build(const PortTable& shown, std::string_view preferred)
{
    Menu menu;
    if (shown.empty()) {
        menu.rows.push_back({"None Found.", ""});
        menu.enabled = false;
        menu.selected = 0;
        return menu;
    }
    int k = 0;
    int i = 0;
    for (const auto& e : shown.entries()) {
        menu.rows.push_back({e.value, e.key});
        // Without a break the last matching row wins; an empty or unknown `preferred` leaves row 0
        // selected.
        if (equalsIgnoringCase(e.key, preferred))
            k = i;
        ++i;
    }
    menu.enabled = true;
    menu.selected = k;
    return menu;
}

bool takeNewAliases(const PortTable& shown, const std::vector<std::string>& rowTexts, PortTable& aliases)
{
    bool changed = false;
    const auto& entries = shown.entries();
    // Rows and entries are paired by position; anything beyond the shorter of the two is ignored.
    for (std::size_t i = 0; i < entries.size() && i < rowTexts.size(); ++i) {
        // Exact comparison: an alias that only changes letter case is still the user's change.
        if (entries[i].value != rowTexts[i]) {
            aliases.set(entries[i].key, PortAliases::cleanAlias(entries[i].value));
            changed = true;
        }
    }
    return changed;
}

} // namespace PortList
