/*
 * Checks the port table, the alias file and the port list built on them. The table matches keys
 * regardless of letter case and keeps entries in the order first set. The alias file holds one
 * port per line, with a tab before its alias. The port list gathers ports to offer, picks one to
 * open, pairs each with its shown name, builds menu rows and takes edited texts back into the
 * aliases.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "link/PortAliases.h"

namespace {
// Builds the table through set, so repeated keys follow set's own merging.
PortTable table(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    PortTable t;
    for (const auto& [k, v] : entries)
        t.set(k, v);
    return t;
}
} // namespace

TEST(PortTable, KeysIgnoreCaseAndKeepTheirPlace)
{
    PortTable t;
    t.set("/dev/ttyUSB0", "a");
    t.set("/dev/ttyS0", "b");
    // Setting a key again in another case replaces the value but keeps the first spelling and
    // place.
    t.set("/DEV/TTYUSB0", "c");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.entries()[0], (PortTable::Entry{"/dev/ttyUSB0", "c"}));
    EXPECT_EQ(t.entries()[1], (PortTable::Entry{"/dev/ttyS0", "b"}));
    ASSERT_NE(t.find("/dev/ttys0"), nullptr);
    EXPECT_EQ(*t.find("/dev/ttys0"), "b");
    EXPECT_EQ(t.find("/dev/ttyS1"), nullptr);
}

TEST(PortAliasFile, Reading)
{
    struct Case {
        const char* what;
        std::string text;
        PortTable aliases;
    };
    // Lines end at LF, CR or CR LF. A leading byte-order mark is dropped, a line with an empty
    // port name is skipped, and the alias ends at a second tab.
    const Case cases[] = {
        {"one alias", "ttyUSB0\tMaster\n", table({{"ttyUSB0", "Master"}})},
        {"a line without a tab has an empty alias", "ttyS0\n", table({{"ttyS0", ""}})},
        {"the later of two lines wins", "a\tone\na\ttwo\n", table({{"a", "two"}})},
        {"text after a second tab is dropped", "ttyS1\tA\tB\n", table({{"ttyS1", "A"}})},
        {"empty lines name no port", "\n\n\tlost\nx\ty\n", table({{"x", "y"}})},
        {"every line end", "a\t1\r\nb\t2\rc\t3", table({{"a", "1"}, {"b", "2"}, {"c", "3"}})},
        {"a byte-order mark is not part of a name", "\xEF\xBB\xBF" "a\t1\n", table({{"a", "1"}})},
        {"UTF-8 aliases stay as they are", "a\tMa\xC3\xAEtre\n", table({{"a", "Ma\xC3\xAEtre"}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortAliases::parse(c.text), c.aliases) << c.what;
}

TEST(PortAliasFile, WritingReadsBackTheSame)
{
    const PortTable aliases = table({{"/dev/ttyUSB0", "Master"}, {"/dev/gone", "Old one"}, {"/dev/ttyS0", ""}});
    const std::string text = PortAliases::serialise(aliases);
    // Each entry is written as port, tab, alias, LF in table order. cleanAlias strips tabs, CRs
    // and LFs, so the text parses back to the same table.
    EXPECT_EQ(text, "/dev/ttyUSB0\tMaster\n/dev/gone\tOld one\n/dev/ttyS0\t\n");
    EXPECT_EQ(PortAliases::parse(text), aliases);
    // An alias can never split a line.
    const std::string hostile = PortAliases::serialise(table({{"p", "a\tb\nc\rd"}}));
    EXPECT_EQ(hostile, "p\tabcd\n");
    EXPECT_EQ(PortAliases::cleanAlias("Lab\t1\r\n"), "Lab1");
}

TEST(PortList, GatheringOffersEachPortOnceTheEnvironmentsDevicesFirst)
{
    const std::set<std::string> existing{"/dev/pts/4", "/dev/pts/5"};
    auto exists = [&](const std::string& p) { return existing.count(p) > 0; };
    using V = std::vector<std::string>;
    // Ports from the colon-separated second argument come first, skipping empty fields and any the
    // check says are absent. The platform's ports follow with case-blind duplicates dropped. With
    // no check given, none of the colon-separated ports is offered.
    EXPECT_EQ(PortList::gather({"/dev/ttyS0", "/dev/TTYS0"}, "", "", exists), (V{"/dev/ttyS0"}));
    EXPECT_EQ(PortList::gather({"/dev/ttyS0"}, "/dev/pts/4:/dev/pts/9::/dev/pts/5", "", exists),
              (V{"/dev/pts/4", "/dev/pts/5", "/dev/ttyS0"}));
    // The saved port is offered when it is a device that exists (a
    // pseudo-terminal the platform does not list); one that has gone is not.
    EXPECT_EQ(PortList::gather({"/dev/ttyS0"}, "", "/dev/pts/9", exists), (V{"/dev/ttyS0"}));
    EXPECT_EQ(PortList::gather({"/dev/ttyS0"}, "", "/dev/pts/4", exists), (V{"/dev/ttyS0", "/dev/pts/4"}));
    EXPECT_EQ(PortList::gather({}, "", "/dev/pts/9", exists), V{});
    EXPECT_EQ(PortList::gather({"/dev/ttyS0"}, "", "/DEV/TTYS0", exists), (V{"/dev/ttyS0"}));
    EXPECT_EQ(PortList::gather({}, "/dev/pts/4", "", {}), V{});
}

TEST(PortList, ChoosingThePortToOpen)
{
    const std::vector<std::string> ports{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/TTYUSB0"};
    // Matching ignores case, the last matching port wins and its listed spelling is returned; an
    // empty or unknown name gives nothing.
    EXPECT_EQ(PortList::choose(ports, "/dev/ttys0"), "/dev/ttyS0");
    EXPECT_EQ(PortList::choose(ports, "/dev/ttyusb0"), "/dev/TTYUSB0"); // the later of two
    EXPECT_EQ(PortList::choose(ports, "/dev/ttyACM0"), std::nullopt);
    EXPECT_EQ(PortList::choose(ports, ""), std::nullopt);
}

TEST(PortList, RowsAndTheSelectedOne)
{
    using Menu = PortList::Menu;
    const PortTable aliases = table({{"/dev/ttyUSB0", "Master"}, {"/dev/absent", "Never shown"}});
    // Each port shows its alias when it has one and otherwise its own name; aliases of absent
    // ports are left out, and a null table shows plain names.
    const PortTable shown = PortList::shownNames({"/dev/ttyS0", "/dev/ttyUSB0"}, &aliases);
    EXPECT_EQ(shown, table({{"/dev/ttyS0", "/dev/ttyS0"}, {"/dev/ttyUSB0", "Master"}}));
    EXPECT_EQ(PortList::shownNames({"/dev/ttyUSB0"}, nullptr), table({{"/dev/ttyUSB0", "/dev/ttyUSB0"}}));

    struct Case {
        const char* what;
        PortTable shown;
        std::string preferred;
        Menu menu;
    };
    // A menu is its rows of shown text and port, a flag for whether any port exists, and the
    // selected index. With no ports there is one "None Found." row; otherwise the preferred port
    // is matched in any case, or row 0 is chosen.
    const Case cases[] = {
        {"no port", {}, "", {{{"None Found.", ""}}, false, 0}},
        {"the saved port, in any case", shown, "/DEV/TTYUSB0",
         {{{"/dev/ttyS0", "/dev/ttyS0"}, {"Master", "/dev/ttyUSB0"}}, true, 1}},
        {"no saved port: the first", shown, "", {{{"/dev/ttyS0", "/dev/ttyS0"}, {"Master", "/dev/ttyUSB0"}}, true, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortList::build(c.shown, c.preferred), c.menu) << c.what;
}

TEST(PortList, NewAliasesAreTheTextsThatChanged)
{
    struct Case {
        const char* what;
        PortTable shown;
        std::vector<std::string> rows;
        bool changed;
        PortTable aliases;
    };
    const PortTable before = table({{"/dev/absent", "Kept"}});
    // For each entry, a row differing from its shown text, even in letter case only, sets that
    // port's alias to the shown text and makes the result true; other ports' aliases stay.
    const Case cases[] = {
        {"a new alias", table({{"a", "Lab"}, {"b", "b"}}), {"a", "b"}, true, table({{"/dev/absent", "Kept"}, {"a", "Lab"}})},
        {"only the letter case", table({{"a", "master"}}), {"Master"}, true,
         table({{"/dev/absent", "Kept"}, {"a", "master"}})},
        {"the port's own name", table({{"a", "a"}}), {"Lab"}, true, table({{"/dev/absent", "Kept"}, {"a", "a"}})},
        {"nothing changed", table({{"a", "a"}}), {"a"}, false, before},
    };
    for (const auto& c : cases) {
        PortTable aliases = before;
        EXPECT_EQ(PortList::takeNewAliases(c.shown, c.rows, aliases), c.changed) << c.what;
        EXPECT_EQ(aliases, c.aliases) << c.what;
    }
}
