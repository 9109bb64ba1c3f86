// The port list: its rows from the ports and the alias file, the saved port
// it selects, and the saving of a new alias.
#include <QtTest>

#include <filesystem>
#include <fstream>

#include "link/qt/ConnectionListMenu.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"
#include "shell/cPrefs.h"

namespace fs = std::filesystem;

namespace {
struct ListFixture {
    ListFixture() : prefs("/nonexistent-prefs-folder", host), menu(prefs, host, folder(), [this] { return ports; }) {}

    fs::path folder() const { return dir.path() / "Velmora"; }
    void writeAliases(const std::string& text)
    {
        fs::create_directories(folder());
        std::ofstream(folder() / "Port Aliases", std::ios::binary) << text;
    }
    std::string aliasFile() const
    {
        std::ifstream in(folder() / "Port Aliases", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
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

class ConnectionListMenuTest : public QObject {
    Q_OBJECT

private slots:
    void rowsAndSelection_data();
    void rowsAndSelection();
    void theUserChoosesAnotherPort();
    void aMissingFolderIsNotCreatedByLooking();
    void aMissingFileIsCreatedEmpty();
    void savingANewAlias();
    void aLetterCaseChangeIsSaved();
    void anAliasCannotSplitTheFile();
    void anUnreadableFileIsNeverOverwritten();
    void aFolderThatCannotBeMadeFailsTheSave();
};

void ConnectionListMenuTest::rowsAndSelection_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("aliases");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("portname");

    QTest::newRow("no port") << QStringList{} << "" << "" << QStringList{"None Found."} << 0 << false << "";
    QTest::newRow("the saved port in another letter case")
        << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << "" << "/DEV/TTYUSB0"
        << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << 1 << true << "/dev/ttyUSB0";
    QTest::newRow("aliases, and one of an absent port")
        << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"} << "/dev/ttyUSB0\tMaster\n/dev/gone\tOld\n/dev/ttyS0\n" << ""
        << QStringList{"", "Master"} << 0 << true << "/dev/ttyS0";
    QTest::newRow("a saved port that has gone keeps its row")
        << QStringList{"/dev/ttyS0"} << "/dev/ttyACM9\tLab unit\n" << "/dev/ttyACM9"
        << QStringList{"/dev/ttyS0", "Lab unit"} << 1 << true << "/dev/ttyACM9";
}

void ConnectionListMenuTest::rowsAndSelection()
{
    QFETCH(QStringList, ports);
    QFETCH(QString, aliases);
    QFETCH(QString, saved);
    QFETCH(QStringList, rows);
    QFETCH(int, selected);
    QFETCH(bool, enabled);
    QFETCH(QString, portname);

    ListFixture f;
    for (const auto& p : ports)
        f.ports.push_back(p.toStdString());
    if (!aliases.isEmpty())
        f.writeAliases(aliases.toStdString());
    f.prefs.pPortname = saved.toStdString();
    f.menu.BuildMenu();
    QCOMPARE(f.rows(), rows);
    QCOMPARE(f.menu.currentIndex(), selected);
    QCOMPARE(f.menu.isEnabled(), enabled);
    QCOMPARE(QString::fromStdString(f.prefs.pPortname), portname);
    QVERIFY(f.host.messages.empty());
}

void ConnectionListMenuTest::theUserChoosesAnotherPort()
{
    ListFixture f;
    f.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    f.menu.BuildMenu();
    f.menu.setCurrentIndex(1);
    QCOMPARE(f.prefs.pPortname, std::string("/dev/ttyUSB0"));
    f.menu.setCurrentIndex(-1);
    QCOMPARE(f.prefs.pPortname, std::string());
}

void ConnectionListMenuTest::aMissingFolderIsNotCreatedByLooking()
{
    ListFixture f;
    f.ports = {"/dev/ttyS0"};
    f.menu.BuildMenu();
    QVERIFY(!fs::exists(f.folder()));
    QCOMPARE(f.rows(), QStringList{"/dev/ttyS0"});
    // The first alias makes the folder and the file.
    QVERIFY(f.menu.updatePortName("Bench"));
    QCOMPARE(f.aliasFile(), std::string("/dev/ttyS0\tBench\n"));
    QCOMPARE(f.rows(), QStringList{"Bench"});
}

void ConnectionListMenuTest::aMissingFileIsCreatedEmpty()
{
    ListFixture f;
    fs::create_directories(f.folder());
    f.menu.BuildMenu();
    QVERIFY(fs::exists(f.folder() / "Port Aliases"));
    QCOMPARE(f.aliasFile(), std::string());
}

void ConnectionListMenuTest::savingANewAlias()
{
    ListFixture f;
    f.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
    f.writeAliases("/dev/gone\tOld\n/dev/ttyUSB0\tMaster\n/dev/ttyUSB0\tMaster 2\n");
    f.prefs.pPortname = "/dev/ttyUSB0";
    f.menu.BuildMenu();
    QCOMPARE(f.rows(), (QStringList{"/dev/ttyS0", "Master 2"}));
    QVERIFY(f.menu.updatePortName("Clinic"));
    // One line per port; the absent port's alias is kept.
    QCOMPARE(f.aliasFile(), std::string("/dev/gone\tOld\n/dev/ttyUSB0\tClinic\n"));
    QCOMPARE(f.rows(), (QStringList{"/dev/ttyS0", "Clinic"}));
    QCOMPARE(f.menu.currentIndex(), 1);
    QCOMPARE(f.prefs.pPortname, std::string("/dev/ttyUSB0"));
}

void ConnectionListMenuTest::aLetterCaseChangeIsSaved()
{
    ListFixture f;
    f.ports = {"/dev/ttyUSB0"};
    f.writeAliases("/dev/ttyUSB0\tMaster\n");
    f.menu.BuildMenu();
    QVERIFY(f.menu.updatePortName("master"));
    QCOMPARE(f.aliasFile(), std::string("/dev/ttyUSB0\tmaster\n"));
    QCOMPARE(f.rows(), QStringList{"master"});
}

void ConnectionListMenuTest::anAliasCannotSplitTheFile()
{
    ListFixture f;
    f.ports = {"/dev/ttyUSB0"};
    f.menu.BuildMenu();
    QVERIFY(f.menu.updatePortName("Lab\tone\nttyFAKE\tx"));
    QCOMPARE(f.aliasFile(), std::string("/dev/ttyUSB0\tLabonettyFAKEx\n"));
}

void ConnectionListMenuTest::anUnreadableFileIsNeverOverwritten()
{
    ListFixture f;
    f.ports = {"/dev/ttyUSB0"};
    // A folder where the file should be: it cannot be read as a file.
    fs::create_directories(f.folder() / "Port Aliases");
    f.menu.BuildMenu();
    QCOMPARE(f.rows(), QStringList{"/dev/ttyUSB0"});
    QVERIFY(!f.menu.updatePortName("Lab"));
    QVERIFY(fs::is_directory(f.folder() / "Port Aliases"));
    QCOMPARE(f.host.messages, (std::vector<FakeHost::Message>{{"alert", 1, "Port Aliases not writeable"},
                                                             {"box", 0, "Sorry, I was unable to save that alias."}}));
}

void ConnectionListMenuTest::aFolderThatCannotBeMadeFailsTheSave()
{
    TempDir dir;
    FakeHost host;
    cPrefs prefs("/nonexistent-prefs-folder", host);
    std::ofstream(dir.path() / "plain file") << "x";
    ConnectionListMenu menu(prefs, host, dir.path() / "plain file" / "Velmora",
                            [] { return std::vector<std::string>{"/dev/ttyS0"}; });
    menu.BuildMenu();
    QVERIFY(!menu.updatePortName("Lab"));
    QCOMPARE(host.messages, (std::vector<FakeHost::Message>{{"alert", 1, "The file could not be opened."},
                                                           {"box", 0, "Sorry, I was unable to save that alias."}}));
}

QTEST_MAIN(ConnectionListMenuTest)
#include "ConnectionListMenuTest.moc"
