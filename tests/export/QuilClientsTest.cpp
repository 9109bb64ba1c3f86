// What the records product handed over (each prescription and its client),
// kept in a file that outlives the run and that every copy of Kavren shares:
// read again at every look, changed only over what it holds then, a damaged
// line costing only itself, and its size bounded.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/QuilClients.h"
#include "support/FakeClock.h"
#include "support/OtherCopysLock.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Kind = QUIL::ClientHandovers::Lookup::Kind;

namespace {

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

fs::path lockOf(const fs::path& file)
{
    fs::path lock = file;
    lock += ".lock";
    return lock;
}

} // namespace

// The fault this file mends: the client a prescription was handed over with
// lived in one run's memory. Handed over in one run (or one copy), it is
// known in the next run and in every other copy, each reading the file
// afresh; two copies handing over in turn keep each other's.
TEST(QuilClients, WhatWasHandedOverOutlivesTheRunAndIsSharedByCopies)
{
    TempDir prefs;
    {
        QUIL::ClientHandovers firstRun(prefs.path());
        EXPECT_TRUE(firstRun.handedOver(4321, "CLX-1", 1000));
    }
    const QUIL::ClientHandovers nextRun(prefs.path()); // a fresh start, nothing in memory
    const auto after = nextRun.clientOf(4321);
    EXPECT_EQ(after.kind, Kind::known);
    EXPECT_EQ(after.client, "CLX-1");
    EXPECT_EQ(nextRun.clientOf(77).kind, Kind::unknown);

    // Two copies at once: each sees the other's hand-over as soon as it is
    // made, and neither undoes the other's.
    QUIL::ClientHandovers one(prefs.path()), two(prefs.path());
    EXPECT_TRUE(two.handedOver(77, "ZZZ-9", 1001));
    EXPECT_EQ(one.clientOf(77).client, "ZZZ-9");
    EXPECT_TRUE(one.handedOver(4321, "CLY-2", 1002)); // the same prescription, later, for another client
    EXPECT_EQ(two.clientOf(4321).client, "CLY-2");
    EXPECT_EQ(nextRun.clientOf(4321).client, "CLY-2");
    EXPECT_EQ(contents(prefs / "Kavren QUIL Clients"), "77#1001#ZZZ-9\n4321#1002#CLY-2\n");

    // A copy whose own hand-over is older than the file's: the file's, the
    // later, is the truth.
    QUIL::ClientHandovers late(prefs.path());
    late.handedOver(4321, "OLD-0", 900);
    EXPECT_EQ(late.clientOf(4321).client, "CLY-2");
    EXPECT_EQ(contents(prefs / "Kavren QUIL Clients"), "77#1001#ZZZ-9\n4321#1002#CLY-2\n");
}

// The file as people, a disk or a copy ended part way may leave it: each
// line that cannot be read costs only itself; a file that cannot be read at
// all makes every prescription's client unknown, and says why, unless this
// copy itself handed it over; nothing is written over such a file.
TEST(QuilClients, ADamagedOrUnreadableFileCostsOnlyWhatCannotBeRead)
{
    TempDir prefs;
    const fs::path file = prefs / "Kavren QUIL Clients";
    put(file, std::string("garbage\r\n"
                          "4321#1000#CLX-1\r\n"
                          "0#1000#NO-NUMBER\n"
                          "12x4#1000#LETTERS\n"
                          "55#yesterday#NO-TIME\n"
                          "56#1000#BAD%2\n"
                          "57#1000#RAW\tTAB\n"
                          "\x01\xff\xfe binary\n"
                          "58#") +
                   std::string(2000, 'x') + "\n" +
                   "77#1000#ZZZ-9\n"
                   "88#1000#half writ");
    const QUIL::ClientHandovers reader(prefs.path());
    EXPECT_EQ(reader.clientOf(4321).client, "CLX-1");
    EXPECT_EQ(reader.clientOf(77).client, "ZZZ-9");
    EXPECT_EQ(reader.clientOf(88).client, "half writ"); // a last line without its end is a line
    for (int64_t lost : {55, 56, 57, 58, 12})
        EXPECT_EQ(reader.clientOf(lost).kind, Kind::unknown) << lost;

    // The next hand-over keeps every line that was read and drops the rest
    // (the oldest first; of the same time, the lower number first).
    QUIL::ClientHandovers writer(prefs.path());
    EXPECT_TRUE(writer.handedOver(99, "NEW-1", 2000));
    EXPECT_EQ(contents(file), "77#1000#ZZZ-9\n88#1000#half writ\n4321#1000#CLX-1\n99#2000#NEW-1\n");

    // Unreadable: a folder, a pipe (never opened, so nothing hangs), a file
    // this account may not read.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* said;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(file); }, "folder"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.make();
        QUIL::ClientHandovers copy(prefs.path());
        const auto looked = copy.clientOf(4321);
        EXPECT_EQ(looked.kind, Kind::unreadable);
        EXPECT_NE(looked.why.find(c.said), std::string::npos) << looked.why;
        std::string why;
        EXPECT_FALSE(copy.handedOver(4321, "CLX-1", 3000, &why));
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        // This copy knows what it was handed; a fresh one does not.
        EXPECT_EQ(copy.clientOf(4321).client, "CLX-1");
        EXPECT_EQ(QUIL::ClientHandovers(prefs.path()).clientOf(4321).kind, Kind::unreadable);
    }
    fs::remove_all(file);
    EXPECT_EQ(QUIL::ClientHandovers(prefs.path()).clientOf(4321).kind, Kind::unknown); // missing
}

// Another copy holding the file's lock is waited for a bounded time; then
// the hand-over is not noted in the file (said), the file stays as it was,
// and this copy still knows it.
TEST(QuilClients, AFileLockedByAnotherCopyIsWaitedForThenLeftAsItWas)
{
    TempDir prefs;
    const fs::path file = prefs / "Kavren QUIL Clients";
    put(file, "77#1000#ZZZ-9\n");
    FakeClock clock;
    QUIL::ClientHandovers copy(prefs.path(), &clock);
    OtherCopysLock other(lockOf(file));
    ASSERT_TRUE(other.locked());
    std::string why;
    EXPECT_FALSE(copy.handedOver(4321, "CLX-1", 2000, &why));
    EXPECT_NE(why.find("another copy of Kavren kept it locked"), std::string::npos) << why;
    EXPECT_FALSE(clock.waits.empty());
    EXPECT_EQ(contents(file), "77#1000#ZZZ-9\n");
    EXPECT_EQ(copy.clientOf(4321).client, "CLX-1");
    EXPECT_EQ(copy.clientOf(77).client, "ZZZ-9"); // read while locked: a file is replaced whole
    EXPECT_EQ(QUIL::ClientHandovers(prefs.path()).clientOf(4321).kind, Kind::unknown);
}

// Whatever the identifier holds, it keeps its one line and reads back as it
// was; the file keeps the latest hand-overs only, so its size is bounded.
TEST(QuilClients, EveryIdentifierKeepsItsLineAndTheFileStaysSmall)
{
    TempDir prefs;
    QUIL::ClientHandovers copy(prefs.path());
    const std::string odd[] = {"A#B#C", "50%", "two\nlines", "cr\rhere", "tab\t", "", "Ünïcode-7", "%41"};
    int64_t number = 10;
    for (const std::string& id : odd)
        EXPECT_TRUE(copy.handedOver(number++, id, 5000));
    const QUIL::ClientHandovers fresh(prefs.path());
    number = 10;
    for (const std::string& id : odd) {
        const auto looked = fresh.clientOf(number++);
        EXPECT_EQ(looked.kind, Kind::known) << id;
        EXPECT_EQ(looked.client, id);
    }
    std::string why;
    EXPECT_FALSE(copy.handedOver(99, std::string(QUIL::kMaxClientLine, 'L'), 5000, &why));
    EXPECT_NE(why.find("too long"), std::string::npos) << why;

    std::vector<QUIL::HandedOver> many;
    for (int64_t i = 1; i <= static_cast<int64_t>(QUIL::kMaxClients) + 5; ++i)
        many.push_back({i, 100 + i, "C" + std::to_string(i)});
    const std::string text = QUIL::clientsText(many);
    const auto kept = QUIL::readClients(text);
    ASSERT_EQ(kept.size(), QUIL::kMaxClients);
    EXPECT_EQ(kept.front().prescriptionID, 6); // the oldest five went
    EXPECT_LE(text.size(), QUIL::kMaxClientsBytes);

    // A file grown past what the reader takes: its whole lines are read.
    const auto cut = QUIL::readClients("1#1#A\n2#1#B\n3#1#PART", true);
    EXPECT_EQ(cut, (std::vector<QUIL::HandedOver>{{1, 1, "A"}, {2, 1, "B"}}));
}

// The question before a trial is filed under a prescription: none for the
// client it was handed over with; naming both clients for another; saying
// that Kavren does not know the client (and why) where it cannot tell.
TEST(QuilClients, TheQuestionNamesWhatIsKnownOfThePrescriptionsClient)
{
    using Lookup = QUIL::ClientHandovers::Lookup;
    const std::string ask = " Save it to QUIL under prescription 4321 all the same?";
    const struct {
        const char* name;
        Lookup handedOver;
        std::string trialClient;
        std::string question; // empty: none
    } rows[] = {
        {"the client handed over", {Kind::known, "CLX-1", {}}, "CLX-1", ""},
        {"another client",
         {Kind::known, "CLX-1", {}},
         "CLY-2",
         "This trial is of client \"CLY-2\", but QUIL handed prescription 4321 over for client \"CLX-1\"." + ask},
        {"another client, the trial without identifier",
         {Kind::known, "CLX-1", {}},
         "",
         "This trial has no client identifier, but QUIL handed prescription 4321 over for client \"CLX-1\"." + ask},
        {"handed over without identifier",
         {Kind::known, "", {}},
         "CLY-2",
         "This trial is of client \"CLY-2\", but QUIL handed prescription 4321 over with no client identifier." + ask},
        {"never handed over here",
         {Kind::unknown, "", {}},
         "CLY-2",
         "This trial is of client \"CLY-2\", but Kavren does not know which client prescription 4321 belongs to: it "
         "has no note of QUIL handing that prescription over on this computer." +
             ask},
        {"the file unreadable",
         {Kind::unreadable, "", "it is a folder"},
         "CLY-2",
         "This trial is of client \"CLY-2\", but Kavren does not know which client prescription 4321 belongs to: the "
         "file that keeps what QUIL handed over, \"Kavren QUIL Clients\" in the preferences folder, cannot be read "
         "(it is a folder)." +
             ask},
    };
    for (const auto& r : rows) {
        const auto q = QUIL::otherClientQuestion(4321, r.trialClient, r.handedOver);
        EXPECT_EQ(q.value_or(""), r.question) << r.name;
    }
}
