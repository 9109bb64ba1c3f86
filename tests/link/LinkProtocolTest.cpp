/*
 * Pins down the text rules of the serial link. It covers how a reply is cut from an answer, which
 * marks end an answer, and how the banner and identity are read. It also covers the exact command
 * strings, when a block read holds all its bytes, how codes and complaints become error messages,
 * and how hex, decimal and count replies are parsed. Each test feeds literal strings to one free
 * function and compares the result with a fixed value, mostly through a table of cases.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "link/LinkProtocol.h"

using namespace std::string_literals;

// The reply starts after the first opening parenthesis and runs to the first closing one after it,
// or to the end when none follows; with no opening parenthesis it is empty.
TEST(LinkProtocol, ReplyIsTheTextBetweenTheFirstParentheses)
{
    struct Case {
        std::string answer;
        std::string value;
    };
    const Case cases[] = {
        {"E4F(1A)\r\n>", "1A"},
        {"B(200>", "200>"},   // no closing parenthesis: the rest, marks included
        {"OK>", ""},          // no opening parenthesis
        {"x(a)(b)", "a"},     // the first pair only
        {"x(a(b)c)", "a(b"},  // up to the first closing one
        {"()", ""},
        {"(", ""},
        {"M(2048 2047 12)\r\n>", "2048 2047 12"},
        {"K12 1(\x00\x01)\r\n>"s, "\x00\x01"s}, // bytes stay bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkProtocol::reply(c.answer), c.value) << c.answer;
}

TEST(LinkProtocol, EndMarksAnywhereInTheAnswer)
{
    struct Case {
        std::string answer;
        bool ends;
    };
    // Either '>' or ')' anywhere ends an answer, and so does "xRuzoy", though "Ruz" alone does
    // not; a lone '(' or CR does not.
    const Case cases[] = {
        {">", true},  {"abc)", true}, {"xRuzoy", true}, {"B(200", false},
        {"Ruz", false}, {"", false},  {"(\r", false},   {"No Pyramid", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkProtocol::hasEndMark(c.answer), c.ends) << c.answer;
}

TEST(LinkProtocol, FirmwareIsTheBannersSecondLine)
{
    // The firmware is the text between the first CR LF and the next CR LF or the end; bare LFs are
    // not line ends, and a missing second line gives an empty string.
    EXPECT_EQ(LinkProtocol::bannerFirmware("A\r\nFW 2.0\r\nB"), "FW 2.0");
    EXPECT_EQ(LinkProtocol::bannerFirmware("A\r\nFW 2.0"), "FW 2.0");
    EXPECT_EQ(LinkProtocol::bannerFirmware("only\r\n"), "");
    EXPECT_EQ(LinkProtocol::bannerFirmware("only"), "");
    EXPECT_EQ(LinkProtocol::bannerFirmware("A\nB\nC"), ""); // lines end in CR LF only
    EXPECT_EQ(LinkProtocol::bannerFirmware(""), "");
}

TEST(LinkProtocol, IdentityTellsTheTwoMasterUnitsApart)
{
    using Id = LinkProtocol::Identity;
    // An answer holding "Command", even inside parentheses, gives unit 1 named by the port path;
    // any other gives unit 2 named by its reply, empty when there are no parentheses.
    EXPECT_EQ(LinkProtocol::identify("Command?\r\n>", "/dev/ttyS1"), (Id{1, "/dev/ttyS1"}));
    EXPECT_EQ(LinkProtocol::identify("U(KVM2-7)\r\n>", "/dev/ttyS1"), (Id{2, "KVM2-7"}));
    EXPECT_EQ(LinkProtocol::identify("U\r\n>", "/dev/ttyS1"), (Id{2, ""}));
    EXPECT_EQ(LinkProtocol::identify("U(Command 2)>", "p"), (Id{1, "p"}));
}

TEST(LinkProtocol, CommandForms)
{
    struct Case {
        int64_t address;
        int64_t length;
        std::optional<std::string> command;
    };
    // The form is K, the address in hex, a space, then the length less one in hex: 65535 bytes at
    // 0x3E8 gives "K3E8 FFFE". A zero length or a negative address gives no command.
    const Case cases[] = {
        {0x0F, 1, "KF 0"},  {0x12, 2, "K12 1"},      {0x1E, 7, "K1E 6"}, {0x3E8, 65535, "K3E8 FFFE"},
        {0, 1, "K0 0"},     {0x14, 0, std::nullopt}, {-1, 4, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkProtocol::blockReadCommand(c.address, c.length), c.command) << c.address << "/" << c.length;
    EXPECT_EQ(LinkProtocol::byteReadCommand(0), "E0");
    EXPECT_EQ(LinkProtocol::byteReadCommand(0x0A), "EA");
    EXPECT_EQ(LinkProtocol::byteReadCommand(0x4F), "E4F");
    EXPECT_EQ(LinkProtocol::sampleRateCommand(6), "R6");
    EXPECT_EQ(LinkProtocol::hexDigits(0), "0");
    EXPECT_EQ(LinkProtocol::hexDigits(0x1FFFF), "1FFFF");
    EXPECT_EQ(LinkProtocol::blockTimeOutMs(7), 10007.0);
}

TEST(LinkProtocol, BlockReadWaitsForTheDataAndThreeMoreBytes)
{
    using Scan = LinkProtocol::BlockScan;
    // The echo is the block command followed by '('. The scan reports whether the echo was found,
    // whether the data and three more bytes have arrived, and where the data starts after the
    // first echo.
    const std::string echo = "KF 0(";
    struct Case {
        std::string waiting;
        Scan scan;
    };
    // With the echo at 0 and one data byte, completion needs 5 + 1 + 3 = 9 bytes, so the
    // eight-byte case is not complete and adding LF completes it. Four stale bytes move the data
    // start to 9.
    const Case cases[] = {
        {"", {false, false, 0}},
        {"KF 0", {false, false, 0}},
        {"KF 0(\x02)\r", {true, false, 5}},    // three bytes after the echo: not yet
        {"KF 0(\x02)\r\n", {true, true, 5}},   // four: done
        {"xx)>KF 0(\x07)\r\n>", {true, true, 9}}, // stale bytes before the echo
        {"KF 0(KF 0()\r\n", {true, true, 5}},  // the echo inside the data: the first counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkProtocol::scanBlock(c.waiting, echo, 1), c.scan) << c.waiting;
    // blockData gives the length bytes after the echo once the scan is complete, and nothing
    // before.
    EXPECT_EQ(LinkProtocol::blockData("xx)>KF 0(\x07)\r\n>", echo, 1), "\x07");
    EXPECT_EQ(LinkProtocol::blockData("KF 0(\x07)\r", echo, 1), std::nullopt);
    // An empty echo is never found, and offset plus the largest length must not wrap round into a
    // completed scan.
    EXPECT_FALSE(LinkProtocol::scanBlock("abc", "", 1).echoFound);
    EXPECT_FALSE(LinkProtocol::scanBlock("K(", "K(", std::numeric_limits<std::size_t>::max()).complete);
}

TEST(LinkProtocol, ErrorsAreNamedByCodeThenByTheUnitsComplaint)
{
    using E = LinkProtocol::LinkError;
    struct Case {
        int64_t code;
        std::string received;
        E error;
    };
    // The codes 100 to 103 and 1000 take their own messages whatever the unit sent. Otherwise "No
    // P" in the received text gives 1001, and it is checked before "XDucer", which gives 1002.
    // Anything else keeps its code with an empty message.
    const Case cases[] = {
        {100, "No P", {100, "Bluetooth access denied."}},
        {101, "", {101, "Bluetooth not found."}},
        {102, "", {102, "Bluetooth device invalid."}},
        {103, "XDucer", {103, "User Cancelled."}},
        {1000, "", {1000, "Communication time out."}},
        {0, "No Pyramid", {1001, "Dorvan not connected."}},
        {7, "bad XDucer", {1002, "Dorvan not connected."}},
        {0, "No P XDucer", {1001, "Dorvan not connected."}},
        {0, "B(2", {0, ""}},
        {42, "", {42, ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkProtocol::mapError(c.code, c.received), c.error) << c.code << " " << c.received;
}

TEST(LinkProtocol, NumbersInReplies)
{
    // hexValue skips leading spaces, reads hex digits in either case up to the first other byte,
    // gives 0 when there are none, and stops at the largest int64_t.
    EXPECT_EQ(LinkProtocol::hexValue("1A"), 26);
    EXPECT_EQ(LinkProtocol::hexValue("ff"), 255);
    EXPECT_EQ(LinkProtocol::hexValue(" 07x"), 7);
    EXPECT_EQ(LinkProtocol::hexValue(""), 0);
    EXPECT_EQ(LinkProtocol::hexValue("zz"), 0);
    EXPECT_EQ(LinkProtocol::hexValue("FFFFFFFFFFFFFFFFFFFF"), std::numeric_limits<int64_t>::max());
    // decimalValue gives 0 for empty text, for not-a-number and for a value too large for a
    // double.
    EXPECT_EQ(LinkProtocol::decimalValue("25.5"), 25.5);
    EXPECT_EQ(LinkProtocol::decimalValue("-0.0021"), -0.0021);
    EXPECT_EQ(LinkProtocol::decimalValue("nan"), 0);
    EXPECT_EQ(LinkProtocol::decimalValue("1e999"), 0);
    EXPECT_EQ(LinkProtocol::decimalValue(""), 0);
}

TEST(LinkProtocol, WriteCommandsCarryTheirAddressCountAndGuard)
{
    struct Case {
        int64_t address, count;
        int digits;
        std::string command;
    };
    // The form is L, the address in hex padded with zeros to the given digits, the count less one
    // in hex, and A5. For example, 1000 becomes 0003E8 and 4999 becomes 1387, and padding never
    // cuts a wider address.
    const Case cases[] = {
        {1000, 5000, 6, "L0003E8 1387 A5"}, // a stored trial: six digits
        {0x1F000, 1, 6, "L01F000 0 A5"},
        {0x123456, 2, 6, "L123456 1 A5"},   // more digits than asked for stay
        {80, 3, 1, "L50 2 A5"},             // directory fields: no leading zeros
        {83, 2, 1, "L53 1 A5"},
        {260, 3, 1, "L104 2 A5"},
        {263, 2, 1, "L107 1 A5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkProtocol::bulkWriteCommand(c.address, c.count, c.digits), c.command) << c.command;
    EXPECT_EQ(LinkProtocol::bulkWriteCommand(1000, 0, 6), std::nullopt) << "no empty write";
    EXPECT_EQ(LinkProtocol::bulkWriteCommand(-1, 5, 6), std::nullopt);
    // A byte write is W, the address in hex, optionally padded, and the value as two hex digits:
    // 184 is B8 and '.' is 2E.
    EXPECT_EQ(LinkProtocol::byteWriteCommand(0x4F, 1), "W4F 01");
    EXPECT_EQ(LinkProtocol::byteWriteCommand(0x4F, 184), "W4F B8");
    // The unit's low cells as its service writes them: two digits of address.
    EXPECT_EQ(LinkProtocol::byteWriteCommand(0x0F, 2, 2), "W0F 02");
    EXPECT_EQ(LinkProtocol::byteWriteCommand(0x08, 0x19, 2), "W08 19");
    EXPECT_EQ(LinkProtocol::byteWriteCommand(0x12, 1, 2), "W12 01");
    EXPECT_EQ(LinkProtocol::byteWriteCommand(0x14, '.'), "W14 2E");
    // A calibration text counts its bytes in two digits, as the unit's service
    // writes them; the other bulk writes keep their own forms above.
    EXPECT_EQ(LinkProtocol::bulkWriteCommand(0x14, 7, 1, LinkProtocol::kCalibrationCountDigits), "L14 06 A5");
    EXPECT_EQ(LinkProtocol::bulkWriteCommand(0x50, 7, 1, LinkProtocol::kCalibrationCountDigits), "L50 06 A5");
    EXPECT_EQ(LinkProtocol::bulkWriteCommand(0x14, 17, 1, 2), "L14 10 A5");
    EXPECT_EQ(LinkProtocol::bulkWriteCommand(0x14, 300, 1, 2), "L14 12B A5") << "a wider count keeps its digits";
}

TEST(LinkProtocol, BulkWriteAnswers)
{
    struct Case {
        std::string answer;
        bool accepted, stored, refused;
    };
    // Acceptance needs '(' followed by CR, and storing needs ')' followed by CR. A '?' is a
    // refusal even after the end mark. The three are judged apart, so one answer can show more
    // than one.
    const Case cases[] = {
        {"L50 2 A5(\r\n", true, false, false},
        {"L50 2 A5\r\n?\r\n>", false, false, true},
        {")\r\n>", false, true, false},
        {"?\r\n>", false, false, true},
        {")\r\n>?", false, true, true}, // both: the caller counts the end first
        {"(", false, false, false},     // the carriage return has not come yet
        {")", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkProtocol::hasBulkAcceptance(c.answer), c.accepted) << c.answer;
        EXPECT_EQ(LinkProtocol::hasBulkEnd(c.answer), c.stored) << c.answer;
        EXPECT_EQ(LinkProtocol::refused(c.answer), c.refused) << c.answer;
    }
}

TEST(LinkProtocol, AStopsAnswerIsReadAfterItsEchoWhateverTheFramesBeforeItHold)
{
    using A = LinkProtocol::EchoedAnswer;
    struct Case {
        std::string waiting;
        A answer;
    };
    // These bytes hold "SF0?>" with no CR LF after the echo, so they neither accept nor refuse.
    // Only an echo followed by CR LF counts; after it, '>' accepts and '?' CR LF '>' refuses.
    const std::string frame("\x00\x00?>)SF0\x3F\x3E", 11);
    const Case cases[] = {
        {"SF0\r\n>", A::accepted},
        {frame + "SF0\r\n>", A::accepted},
        {frame + "SF0\r\n?\r\n>", A::refused},
        {frame, A::pending},             // only frames so far
        {frame + "SF0\r\n", A::pending}, // the echo without its prompt
        {frame + "SF0\r\n?", A::pending},
        {"SD0\r\n>", A::pending}, // another command's echo
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkProtocol::echoedAnswer(c.waiting, "SF0"), c.answer) << c.waiting;
}

TEST(LinkProtocol, AByteReplyIsOneOrTwoHexDigitsAndNothingElse)
{
    struct Case {
        std::string reply;
        std::optional<int64_t> value;
    };
    // Surrounding spaces are trimmed, then exactly one or two hex digits in either case make a
    // byte; three digits or any other byte give nothing.
    const Case cases[] = {
        {"03", 3}, {"FF", 255}, {"b8", 184}, {"0", 0}, {" 1A ", 26},
        {"", std::nullopt}, {"1A2", std::nullopt}, {"1G", std::nullopt}, {"?", std::nullopt},
        {"No Pyramid", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkProtocol::hexByte(c.reply), c.value) << c.reply;
}

TEST(LinkProtocol, AStoredTrialIsGivenTheProgressWindowsOwnPaceAndTenSecondsMore)
{
    // At the write pace of 510 bytes a second, 5100 bytes take 10000 ms, and 10000 more give
    // 20000; zero bytes get only the extra 10000.
    EXPECT_EQ(LinkProtocol::storeTimeOutMs(0), 10000.0);
    EXPECT_EQ(LinkProtocol::storeTimeOutMs(5100), 20000.0);
    // Never less than a block transfer of the same size.
    for (int64_t n : {1, 100, 20000, 65535})
        EXPECT_GT(LinkProtocol::storeTimeOutMs(n), LinkProtocol::blockTimeOutMs(n)) << n;
}

TEST(LinkProtocol, APolledReadingIsThreeWholeCountsInRangeOrNothing)
{
    using FrameCodec::RawSample;
    struct Case {
        std::string value;
        std::optional<RawSample> counts;
    };
    // A reading is exactly three decimal counts from 0 to 4095, separated by single spaces.
    // Leading zeros and surrounding whitespace are allowed. A sign, an exponent, an extra field or
    // an embedded zero byte gives nothing.
    const Case cases[] = {
        {"2048 2048 2148", RawSample{2048, 2048, 2148}},
        {"0 4095 0017", RawSample{0, 4095, 17}},
        {" 2051 2043 1960\r\n", RawSample{2051, 2043, 1960}},
        // A count lost on the line, or a byte of one garbled.
        {"2051 2043", std::nullopt},
        {"2051 2043 ", std::nullopt},
        {"2051", std::nullopt},
        {"", std::nullopt},
        {"2051 2043 19@7", std::nullopt},
        {"2051 2043 19", RawSample{2051, 2043, 19}}, // a whole count, however small
        {"20x1 2043 1960", std::nullopt},
        {"2051 2043 1960 7", std::nullopt},
        {"2051  2043 1960", std::nullopt},
        {"2051 2043 1960abc", std::nullopt},
        // Beyond what the converters give, signed, or not decimal.
        {"4096 2048 2048", std::nullopt},
        {"2048 2048 99999999999999999999", std::nullopt},
        {"-1 2048 2048", std::nullopt},
        {"+2048 2048 2048", std::nullopt},
        {"2048 2048 2.5e3", std::nullopt},
        {"No Pyramid", std::nullopt},
        {std::string("2048 2048\0 2048", 15), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkProtocol::measuredCounts(c.value), c.counts) << LinkProtocol::shownBytes(c.value);
}

TEST(LinkProtocol, BytesAreShownPrintableOrAsTheirHexadecimalCode)
{
    EXPECT_EQ(LinkProtocol::shownBytes("2051 2043 19@7"), "2051 2043 19@7");
    // Printable bytes stay, except the backslash, which, like CR, LF and other unprintable bytes,
    // becomes \x and two upper-case hex digits.
    EXPECT_EQ(LinkProtocol::shownBytes(std::string("20\r\n\x01\\\xff", 7)), "20\\x0D\\x0A\\x01\\x5C\\xFF");
}
