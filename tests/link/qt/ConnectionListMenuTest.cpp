// The port pop-up shows its model's rows: texts, tags and the enabled state,
// and the saved port follows every change of the selected row.
#include <QtTest>

#include <filesystem>
#include <fstream>

#include "link/qt/ConnectionListMenu.h"
#include "shell/cPrefs.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

class ConnectionListMenuTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheRowsAndTags();
    void noPortIsOneDisabledRow();
    void theSavedPortFollowsTheSelection();
    void aNewAliasRebuildsTheList();
};

namespace {
struct ListFixture {
    // Members are built in declaration order, so dir, host and prefs exist before menu uses them;
    // the lambda reads ports at each call, so tests fill ports after construction and before
    // BuildMenu.
    ListFixture() : prefs("/nonexistent-prefs-folder", host), menu({prefs, host, dir.path() / "Velmora", [this] { return ports; }})
    {
    }
    // Collects each row's displayed text in row order, so an aliased port shows as its alias.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < menu.count(); ++i)
            out << menu.itemText(i);
        return out;
    }
    TempDir dir;
    FakeHost host;
    cPrefs prefs;
    std::vector<std::string> ports;
    ConnectionListMenu menu;
};
} // namespace

void ConnectionListMenuTest::showsTheRowsAndTags()
{
    ListFixture f;
    f.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    fs::create_directories(f.dir.path() / "Velmora");
    // The alias file maps a system name to a shown name with a tab, so row 1 shows "Master" while
    // its item data keeps "/dev/ttyUSB0".
    std::ofstream(f.dir.path() / "Velmora" / "Port Aliases") << "/dev/ttyUSB0\tMaster\n";
    // Differs from the offered port only in letter case, yet the test expects row 1 selected and
    // the saved name rewritten to the offered spelling.
    f.prefs.pPortname = "/dev/ttyusb0";
    f.menu.BuildMenu();
    QCOMPARE(f.rows(), (QStringList{"/dev/ttyS0", "Master"}));
    QCOMPARE(f.menu.itemData(1).toString(), QString("/dev/ttyUSB0"));
    QCOMPARE(f.menu.currentIndex(), 1);
    QVERIFY(f.menu.isEnabled());
    // The build's selection counts as a change: the stored name is the system's spelling.
    QCOMPARE(f.prefs.pPortname, std::string("/dev/ttyUSB0"));
}

void ConnectionListMenuTest::noPortIsOneDisabledRow()
{
    ListFixture f;
    // With no ports offered, the saved name matches nothing, so the list holds one placeholder row
    // without data and the saved port is cleared.
    f.prefs.pPortname = "/dev/kavren-gone";
    f.menu.BuildMenu();
    QCOMPARE(f.rows(), QStringList{"None Found."});
    QCOMPARE(f.prefs.pPortname, std::string());
    QVERIFY(!f.menu.itemData(0).isValid());
    QVERIFY(!f.menu.isEnabled());
}

void ConnectionListMenuTest::theSavedPortFollowsTheSelection()
{
    ListFixture f;
    f.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    f.menu.BuildMenu();
    f.menu.setCurrentIndex(1);
    QCOMPARE(f.prefs.pPortname, std::string("/dev/ttyUSB0"));
    // An index of -1 (no row selected) leaves the saved port empty.
    f.menu.setCurrentIndex(-1);
    QCOMPARE(f.prefs.pPortname, std::string());
}

void ConnectionListMenuTest::aNewAliasRebuildsTheList()
{
    ListFixture f;
    f.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    f.menu.BuildMenu();
    f.menu.setCurrentIndex(1);
    // Gives the selected row a new alias; the rebuilt list keeps row 1 selected, and the saved
    // port stays the system name.
    QVERIFY(f.menu.updatePortName("Clinic"));
    QCOMPARE(f.rows(), (QStringList{"/dev/ttyS0", "Clinic"}));
    QCOMPARE(f.menu.currentIndex(), 1);
    QCOMPARE(f.prefs.pPortname, std::string("/dev/ttyUSB0"));
}

QTEST_MAIN(ConnectionListMenuTest)
#include "ConnectionListMenuTest.moc"
