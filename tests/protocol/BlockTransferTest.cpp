// The block transfers of the sensor unit's memory over the in-memory port on
// the stepped clock: the progress window of a long read and of a bulk write,
// the cancel keystroke of a read, and how every wait of a write ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "LinkFixture.h"
#include "link/LinkProtocol.h"

namespace {

using emulator::FaultKind;

std::vector<int> bars(const LinkFixture& f)
{
    std::vector<int> out;
    for (const std::string& p : f.observer.progress)
        if (p.rfind("bar ", 0) == 0)
            out.push_back(std::stoi(p.substr(4)));
    return out;
}

std::vector<std::string> texts(const LinkFixture& f)
{
    std::vector<std::string> out;
    for (const std::string& p : f.observer.progress)
        if (p.rfind("text ", 0) == 0)
            out.push_back(p.substr(5));
    return out;
}

bool says(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

TEST(BlockRead, TheProgressWindowCountsTheBytesAsTheyArrive)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    const std::string block(5234, 'x');
    f.device.poke(1000, block);
    ASSERT_TRUE(f.link.Bluetooth.getData(1000, 5234, true));
    EXPECT_EQ(f.link.Bluetooth.datareply, block);
    const auto& p = f.observer.progress;
    ASSERT_GE(p.size(), 4u);
    EXPECT_EQ(p.front(), "open");
    EXPECT_EQ(p.back(), "close");
    EXPECT_EQ(std::count(p.begin(), p.end(), "open"), 1);
    EXPECT_EQ(std::count(p.begin(), p.end(), "close"), 1);
    // At the line's speed the count is seen growing, never past the length.
    const auto t = texts(f);
    EXPECT_GT(t.size(), 10u);
    EXPECT_EQ(t.back(), "5234 / 5234 bytes.");
    const auto b = bars(f);
    EXPECT_TRUE(std::is_sorted(b.begin(), b.end()));
    EXPECT_EQ(b.back(), 100);
    EXPECT_LE(*std::max_element(b.begin(), b.end()), 100);
}

TEST(BlockRead, WithoutProgressNoWindowOpens)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    const int waits = f.observer.cancellableWaits;
    const int asks = f.observer.cancelAsks;
    ASSERT_TRUE(f.link.Bluetooth.getData(0x4F, 1));
    EXPECT_TRUE(f.observer.progress.empty());
    // It can still be cancelled: its wait asks for the keystroke.
    EXPECT_EQ(f.observer.cancellableWaits, waits + 1);
    EXPECT_EQ(f.observer.cancellableWaitsEnded, waits + 1);
    EXPECT_GT(f.observer.cancelAsks, asks);
}

TEST(BlockRead, TheCancelKeystrokeEndsAReadThatNeverComes)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.device.fault(aimedAt(FaultKind::noReply, "K3E8 1387"));
    const double start = f.port.nowMs();
    // The user presses the keystroke a second into the wait.
    f.observer.cancel = [&] { return f.port.nowMs() - start > 1000; };
    EXPECT_FALSE(f.link.Bluetooth.getData(1000, 5000, true));
    EXPECT_EQ(f.link.Bluetooth.errorcode, LinkProtocol::kCancelled);
    EXPECT_EQ(f.boxes(), Strings{"User Cancelled."});
    EXPECT_TRUE(f.link.Bluetooth.datareply.empty());
    EXPECT_EQ(f.observer.progress.back(), "close");
    EXPECT_EQ(f.observer.cancellableWaitsEnded, f.observer.cancellableWaits);
    EXPECT_LT(f.port.nowMs() - start, 1500);
    // What comes next reports its own failure, never the cancel again.
    f.observer.cancel = nullptr;
    f.device.fault("noreply B");
    EXPECT_FALSE(f.link.Bluetooth.cmd("B"));
    EXPECT_EQ(f.link.Bluetooth.errorcode, 0);
    EXPECT_EQ(f.boxes(), Strings{"User Cancelled."});
}

TEST(BlockRead, TheRestOfACancelledBlockIsNotTakenForTheNextAnswer)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    // Bytes that end a command's wait, all through the block.
    f.device.poke(1000, std::string(20000, ')'));
    f.observer.cancel = [&] { return f.port.peekAll().size() > 2000; };
    EXPECT_FALSE(f.link.Bluetooth.getData(1000, 20000, true));
    EXPECT_EQ(f.boxes(), Strings{"User Cancelled."});
    f.observer.cancel = nullptr;
    ASSERT_TRUE(f.link.Bluetooth.cmd("E4F"));
    EXPECT_EQ(f.link.Bluetooth.reply(), "00");
    EXPECT_EQ(f.link.Bluetooth.lastStr, "E4F(00)\r\n>");
}

TEST(BlockRead, TheCancelReachesTheConnectionsReadsToo)
{
    LinkFixture f;
    f.device.fault(aimedAt(FaultKind::noReply, "KF 0"));
    f.observer.cancel = [&] { return f.observer.cancelAsks > 3; };
    EXPECT_FALSE(f.connect());
    EXPECT_EQ(f.observer.last("sensor"), "sensor 4 ID Error");
    EXPECT_EQ(f.boxes(), Strings{"User Cancelled."});
    EXPECT_LT(f.port.nowMs(), 5000) << "no time-out was waited for";
}

// How a bulk write's command and data end, scripted byte for byte.
struct WriteCase {
    const char* name;
    bool command; // the command ("L…"), else the data
    std::string answer;
    double afterMs;
    bool ok;
    int64_t errorcode;
    Strings boxes;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class BulkWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(BulkWrites, EndOnTheirMarkOrTimeOut)
{
    const WriteCase& c = GetParam();
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.scriptOnly();
    const std::string data(200, 'd');
    f.port.onCommand = [&](const std::string&) { f.port.arrive(c.answer, c.afterMs); };
    const std::size_t before = f.port.written.size();
    const double start = f.port.nowMs();
    const int waits = f.observer.cancellableWaits;
    const int asks = f.observer.cancelAsks;
    bool ok = false;
    if (c.command) {
        ok = f.link.Bluetooth.writeDataCmd("L0003E8 C7 A5");
        EXPECT_EQ(f.port.written.substr(before), "L0003E8 C7 A5\r");
    } else {
        // After the pause and the flush that come before the data.
        f.port.arrive(c.answer, 50 + c.afterMs);
        ok = f.link.Bluetooth.writeDataQuiet(data);
        EXPECT_EQ(f.port.written.substr(before), data) << "the bytes as they are, no carriage return";
    }
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(f.link.Bluetooth.errorcode, c.errorcode);
    EXPECT_EQ(f.boxes(), c.boxes);
    // These short writes are no user's to break off: a directory entry
    // written half would be worse than one not written.
    EXPECT_EQ(f.observer.cancellableWaits, waits);
    EXPECT_EQ(f.observer.cancelAsks, asks);
    // A silent unit is given 10 s (plus 1 ms a byte of data), no more.
    const double took = f.port.nowMs() - start;
    EXPECT_LE(took, 50 + 10000 + 200 + 60);
    if (c.errorcode == LinkProtocol::kTimeOut) {
        EXPECT_GE(took, 10000);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Link, BulkWrites,
    ::testing::Values(
        WriteCase{"accepted", true, "L0003E8 C7 A5(\r\n", 5, true, 0, {}},
        WriteCase{"acceptedLate", true, "L0003E8 C7 A5(\r\n", 9000, true, 0, {}},
        WriteCase{"refused", true, "L0003E8 C7 A5\r\n?\r\n>", 5, false, 0, {}},
        WriteCase{"aParenthesisWithoutItsReturnIsNoAcceptance", true, "L0003E8 C7 A5(", 5, false,
                  LinkProtocol::kTimeOut, {"Communication time out."}},
        WriteCase{"silentOnTheCommand", true, "", 0, false, LinkProtocol::kTimeOut, {"Communication time out."}},
        WriteCase{"noPyramid", true, "L0003E8 C7 A5\r\nNo Pyramid?", 5, false, LinkProtocol::kNoPyramid,
                  {"Dorvan not connected."}},
        WriteCase{"stored", false, ")\r\n>", 30, true, 0, {}},
        WriteCase{"notStored", false, "?\r\n>", 30, false, 0, {}},
        WriteCase{"theEndMarkCountsBeforeARefusal", false, ")\r\n?\r\n>", 30, true, 0, {}},
        WriteCase{"silentOnTheData", false, "", 0, false, LinkProtocol::kTimeOut, {"Communication time out."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BulkWrite, TheAcceptanceIsConsumedSoTheDataStartOnAnEmptyPort)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    const std::string text = "3\nstored\n";
    const auto command = LinkProtocol::bulkWriteCommand(1000, static_cast<int64_t>(text.size()), 6);
    ASSERT_TRUE(f.link.Bluetooth.writeDataCmd(*command));
    EXPECT_EQ(f.link.Bluetooth.lastStr, *command + "(\r\n");
    ASSERT_TRUE(f.link.Bluetooth.writeData(text));
    EXPECT_EQ(f.link.Bluetooth.lastStr, ")\r\n>");
    EXPECT_EQ(f.device.device.memory().read(1000, static_cast<uint32_t>(text.size())), text);
    EXPECT_EQ(f.clock.waits, (std::vector<double>{50, 50, 50, 50}));
}

TEST(BulkWrite, TheProgressWindowCountsTheBytesSentAndItsBarEstimatesTheStoring)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.scriptOnly();
    // A unit that takes as long as the window assumes, and a little more.
    const std::string data(5000, 'd');
    f.port.arrive(")\r\n>", 10000);
    const int asks = f.observer.cancelAsks;
    ASSERT_TRUE(f.link.Bluetooth.writeData(data));
    const auto t = texts(f);
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(f.observer.progress.front(), "open");
    EXPECT_EQ(t.front(), "Saving");
    // From the first pass on, the count says what left the port (all of it,
    // at once, on this port); "stored" only once the unit said so.
    for (std::size_t i = 1; i + 1 < t.size(); ++i)
        ASSERT_EQ(t[i], "5000 / 5000 bytes sent.") << i;
    EXPECT_EQ(t.back(), "5000 / 5000 bytes stored.");
    // The bar grows with the time, at the pace of a unit's storing.
    const auto b = bars(f);
    EXPECT_TRUE(std::is_sorted(b.begin(), b.end()));
    EXPECT_GT(std::count_if(b.begin(), b.end(), [](int v) { return v > 0 && v < 100; }), 10);
    EXPECT_EQ(b.back(), 100);
    EXPECT_EQ(f.observer.progress.back(), "close");
    // The user may end the wait: it asks for the keystroke as it goes.
    EXPECT_GT(f.observer.cancelAsks, asks);
}

// Whatever becomes of a write, the window's count never calls a byte
// stored that the unit did not say it stored; it says how many went out.
TEST(BulkWrite, TheCountCallsBytesStoredOnlyWhenTheUnitSaidItStoredThem)
{
    struct Case {
        const char* name;
        std::function<void(LinkFixture&)> arrange;
        bool ok;
        std::string counted; // the count while the write waited
        std::string last;    // the window's last count
    };
    const Case cases[] = {
        {"stored", [](LinkFixture&) {}, true, "5000 / 5000 bytes sent.", "5000 / 5000 bytes stored."},
        // The link drops as the data go out: everything left the port,
        // nothing more is heard.
        {"theLinkDrops", [](LinkFixture& f) { f.device.fault("drop after 150ms L"); }, false,
         "5000 / 5000 bytes sent.", "5000 / 5000 bytes sent."},
        {"refused", [](LinkFixture& f) { f.device.fault("refuse data"); }, false, "5000 / 5000 bytes sent.",
         "5000 / 5000 bytes sent."},
        // Once the command is taken, nothing more leaves the port.
        {"theOutputStalls",
         [](LinkFixture& f) { f.port.onCommand = [&f](const std::string&) { f.port.stallOutput = true; }; }, false,
         "0 / 5000 bytes sent.", "0 / 5000 bytes sent."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        ASSERT_TRUE(f.connected());
        const std::string text(5000, 't');
        c.arrange(f);
        ASSERT_TRUE(f.link.Bluetooth.writeDataCmd(*LinkProtocol::bulkWriteCommand(1000, 5000, 6)));
        EXPECT_EQ(f.link.Bluetooth.writeData(text), c.ok);
        const auto t = texts(f);
        ASSERT_GE(t.size(), 3u);
        EXPECT_EQ(t[1], c.counted);
        EXPECT_EQ(t.back(), c.last);
        const auto stored = std::count_if(t.begin(), t.end(), [](const std::string& x) { return says(x, "stored"); });
        EXPECT_EQ(stored, c.ok ? 1 : 0);
    }
}

TEST(BulkWrite, TheCancelKeystrokeEndsTheWaitForASlowStoreWithTheWindowShowingItsProgress)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    // A unit that takes 30 s to say it has stored the text.
    f.device.fault("late 30s data");
    const std::string text(5000, 't');
    ASSERT_TRUE(f.link.Bluetooth.writeDataCmd(*LinkProtocol::bulkWriteCommand(1000, 5000, 6)));
    const double start = f.port.nowMs();
    const int waits = f.observer.cancellableWaits;
    // The user presses the keystroke twelve seconds into the wait.
    f.observer.cancel = [&] { return f.port.nowMs() - start > 12000; };
    EXPECT_FALSE(f.link.Bluetooth.writeData(text));
    const double took = f.port.nowMs() - start;
    EXPECT_GE(took, 12000);
    EXPECT_LT(took, 12500) << "ended at once";
    EXPECT_EQ(f.link.Bluetooth.errorcode, LinkProtocol::kCancelled);
    EXPECT_EQ(f.boxes(), Strings{"User Cancelled."});
    EXPECT_EQ(f.observer.cancellableWaits, waits + 1);
    EXPECT_EQ(f.observer.cancellableWaitsEnded, waits + 1);
    // The window went on right up to the keystroke, never saying the unit
    // stored what it did not say it stored, and closed.
    const auto t = texts(f);
    ASSERT_GE(t.size(), 100u);
    EXPECT_EQ(t.back(), "5000 / 5000 bytes sent.");
    EXPECT_EQ(bars(f).back(), 100) << "the storing's estimate ran out";
    EXPECT_EQ(f.observer.progress.back(), "close");
    // What comes next is the next command's own.
    f.observer.cancel = nullptr;
    ASSERT_TRUE(f.link.Bluetooth.cmd("E4F"));
    EXPECT_EQ(f.link.Bluetooth.reply(), "00");
}

TEST(BulkWrite, AnEarlyEndFillsTheBarAndAFailureClosesTheWindowBeforeSayingSo)
{
    for (const bool stored : {true, false}) {
        LinkFixture f;
        ASSERT_TRUE(f.connected());
        f.scriptOnly();
        f.port.arrive(stored ? ")\r\n>" : "XDucer Fault ?", 100);
        std::size_t messagesAtClose = 99;
        f.observer.onProgress = [&](const std::string& call) {
            if (call == "close")
                messagesAtClose = f.host.messages.size();
        };
        EXPECT_EQ(f.link.Bluetooth.writeData(std::string(5000, 'd')), stored);
        const auto b = bars(f);
        ASSERT_GE(b.size(), 2u);
        EXPECT_EQ(b.back(), 100);
        EXPECT_LT(b[b.size() - 2], 10) << "ended long before the estimate ran out";
        EXPECT_EQ(texts(f).back(), stored ? "5000 / 5000 bytes stored." : "5000 / 5000 bytes sent.");
        EXPECT_EQ(f.observer.progress.back(), "close");
        EXPECT_EQ(messagesAtClose, 0u) << "closed before any message";
        EXPECT_EQ(f.boxes(), stored ? Strings{} : Strings{"Dorvan not connected."});
    }
}

TEST(BulkWrite, AStalledStoreIsGivenTheWindowsEstimateAndTenSecondsMore)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.device.fault("stall L");
    const std::string text(5100, 't');
    ASSERT_TRUE(f.link.Bluetooth.writeDataCmd(*LinkProtocol::bulkWriteCommand(1000, 5100, 6)));
    const double start = f.port.nowMs();
    EXPECT_FALSE(f.link.Bluetooth.writeData(text));
    const double took = f.port.nowMs() - start;
    EXPECT_GE(took, 20000);
    EXPECT_LE(took, 20000 + 200);
    EXPECT_EQ(f.boxes(), Strings{"Communication time out."});
    EXPECT_EQ(f.observer.progress.back(), "close");
}

TEST(BulkWrite, AVanishedPortEndsAWriteAtOnce)
{
    LinkFixture f;
    ASSERT_TRUE(f.connected());
    f.port.onCommand = [&](const std::string&) { f.port.vanish(); };
    const double start = f.port.nowMs();
    EXPECT_FALSE(f.link.Bluetooth.writeDataCmd("L50 2 A5"));
    EXPECT_LT(f.port.nowMs() - start, 200);
    EXPECT_EQ(f.boxes(), Strings{"Bluetooth not found."});
    EXPECT_FALSE(f.link.Bluetooth.writeData("abc"));
    EXPECT_EQ(f.boxes().size(), 1u) << "said once";
}

} // namespace
