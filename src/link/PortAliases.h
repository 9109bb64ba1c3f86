#pragma once
// The serial ports offered for the master unit, and the names the user gives
// them: the ordered table of ports, the alias file "Port Aliases" (one line
// per port: its system name, a tab, the alias), and the rows of the port list.
//
// Port names are compared without regard to letter case everywhere; aliases
// are the user's words and are compared exactly.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A table from port name to text that keeps its keys in the order they were
// first added; replacing a value never moves its key.
class PortTable {
public:
    struct Entry {
        std::string key;
        std::string value;
        bool operator==(const Entry&) const = default;
    };

    // The value of a key (ignoring case); null when absent.
    const std::string* find(std::string_view key) const;
    // Replaces the value of an existing key, keeping the key's first spelling
    // and place; otherwise adds the entry at the end.
    void set(std::string_view key, std::string value);
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool operator==(const PortTable&) const = default;

private:
    std::vector<Entry> entries_;
};

namespace PortAliases {

constexpr const char* kFolderName = "Velmora";
constexpr const char* kFileName = "Port Aliases";

// The aliases of a file's text (UTF-8, lines ended by CR, LF or CRLF): the
// name before the first tab, the alias up to the second tab (empty without a
// tab); a later line for a name replaces an earlier one. Lines with an empty
// name are skipped: they name no port.
PortTable parse(std::string_view text);
// The file's text: one line per entry, name, tab, alias, LF.
std::string serialise(const PortTable& aliases);

// An alias as it can be stored: tabs, carriage returns and line feeds would
// split the file's lines, so they are dropped.
std::string cleanAlias(std::string_view alias);

} // namespace PortAliases

namespace PortList {

// Whether a device path names something that exists ("/dev/pts/3").
bool deviceExists(const std::string& path);

// The ports offered, in order, each once (names compared ignoring case): the
// device paths of `extraPaths` (colon-separated, as in KAVREN_PORTS) that
// exist; the platform's serial ports; and the saved port `saved` when it is a
// device that exists but is not among them (a pseudo-terminal). A saved port
// that has gone is not offered: the list then selects another row, and the
// link opens nothing in its place.
std::vector<std::string> gather(const std::vector<std::string>& platform, std::string_view extraPaths,
                                std::string_view saved, const std::function<bool(const std::string&)>& exists);

// The port named `wanted` (ignoring case), as the list spells it; of two
// matches the later one; nothing when none matches or `wanted` is empty.
std::optional<std::string> choose(const std::vector<std::string>& ports, std::string_view wanted);

// The table the list shows: each port's alias when it has one, else its name.
PortTable shownNames(const std::vector<std::string>& ports, const PortTable* aliases);

struct Row {
    std::string text;
    std::string tag; // the port's system name; empty for "None Found."
    bool operator==(const Row&) const = default;
};
struct Menu {
    std::vector<Row> rows;
    bool enabled = false;
    int selected = 0;
    bool operator==(const Menu&) const = default;
};
// The rows of the list: one per port in the table's order, the row of
// `preferred` (ignoring case) selected, else row 0; without ports one
// disabled row "None Found." with no tag.
Menu build(const PortTable& shown, std::string_view preferred);

// The aliases to save after the user renamed a port: every port whose shown
// text (`shown`) differs from its row's text (`rowTexts`, by position) gets
// that text as its alias in `aliases`. Answers whether anything changed.
bool takeNewAliases(const PortTable& shown, const std::vector<std::string>& rowTexts, PortTable& aliases);

} // namespace PortList
