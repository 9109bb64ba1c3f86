// The continuous spool file: its header, its sample lines, its name, and what
// happens when the file cannot be made or written.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/RecordFixture.h"
#include "files/SpoolFile.h"
#include "support/TempDir.h"

using Msg = FakeHost::Message;

namespace {

struct FixedTime final : Globals::LocalTimeSource {
    Globals::DateTime t{2024, 3, 5, 14, 7, 9};
    Globals::DateTime localNow() override { return t; }
};

class SpoolFileTest : public ::testing::Test {
protected:
    SpoolFileTest()
    {
        f.sensor.lrcorrection = -0.1234;
        f.sensor.apcorrection = 0.5;
        f.sensor.axcorrection = 1.25;
        cData& r = f.record();
        r.id = "A17";
        r.ampside = Globals::amputationside::right;
        r.Porientation = Globals::pyramidorientation::up;
        r.sensorHt = 30;
        r.bodywt = 70;
        r.gAngleCorrection = 2.5;
        r.sampleTime = 0.01;
    }
    cData& live() { return *f.records.front(); }

    // Starts a spool file, answering `chosen` to the dialog and noting the name it proposed.
    bool start(const std::filesystem::path& chosen)
    {
        return startSpoolFile(live(), shared,
                              [&](const std::string& name) {
                                  proposed = name;
                                  return chosen;
                              },
                              clock);
    }

    RecordFixture f;
    TempDir dir;
    FixedTime clock;
    int64_t trialID = 2;
    std::filesystem::path lastDir;
    FileShared shared{trialID, lastDir};
    std::string proposed;
};

const char* const kHeader = "1\nA17\n1\n0\n30.0\n70.0\n-0.1234\n+0.5000\n+1.2500\n+2.5000\n0.010\n"
                            "2024-03-05 14:07:09\nLRM\tAPM\tAxial\tRadians\n";

} // namespace

TEST_F(SpoolFileTest, StartingWritesTheHeaderUnderTheProposedName)
{
    ASSERT_TRUE(start(dir / "A17-3.xls"));
    EXPECT_EQ(proposed, "A17-3.xls");
    EXPECT_EQ(trialID, 3);
    EXPECT_EQ(live().spoolfile, dir / "A17-3.xls");
    ASSERT_NE(live().spoolTOS, nullptr);
    EXPECT_EQ(dir.read("A17-3.xls"), kHeader);
    EXPECT_EQ(live().StartTime, 3792492429.0);
}

TEST_F(SpoolFileTest, EachDecodedSampleAddsOneLineWhileRecordingContinuously)
{
    ASSERT_TRUE(start(dir / "s.xls"));
    f.datamode = Globals::DAQmode::spooling;
    for (int frame = 0; frame < 3; ++frame)
        for (int i = 0; i < 10; ++i)
            live().calcMF(i);
    f.datamode = Globals::DAQmode::collecting;
    live().calcMF(0);
    live().spoolTOS.reset();

    const std::string text = dir.read("s.xls");
    ASSERT_EQ(text.substr(0, std::strlen(kHeader)), kHeader);
    const std::string samples = text.substr(std::strlen(kHeader));
    EXPECT_EQ(std::count(samples.begin(), samples.end(), '\n'), 30);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), '\t'), 90);
}

TEST_F(SpoolFileTest, SampleLinesAreWrittenAsTheyCome)
{
    auto stream = FileSpoolStream::open(dir / "l.xls", FileSpoolStream::Mode::replace, f.host);
    ASSERT_NE(stream, nullptr);
    stream->writeLine("-3.46\t+12.30\t+61.07\t+0.00");
    EXPECT_EQ(dir.read("l.xls"), "-3.46\t+12.30\t+61.07\t+0.00\n") << "on disk before the stream closes";
}

TEST_F(SpoolFileTest, DefaultNameCannotLeadIntoAnotherFolder)
{
    EXPECT_EQ(spoolDefaultName("A17", 3), "A17-3.xls");
    EXPECT_EQ(spoolDefaultName("../x/y", 12), ".._x_y-12.xls");
    EXPECT_EQ(spoolDefaultName("a\tb\nc", 1), "a_b_c-1.xls");
    EXPECT_EQ(spoolDefaultName("", -1), "--1.xls");
}

TEST_F(SpoolFileTest, CancellingKeepsTheEarlierStream)
{
    ASSERT_TRUE(start(dir / "first.xls"));
    const auto earlier = live().spoolTOS;
    EXPECT_FALSE(start({}));
    EXPECT_EQ(trialID, 4) << "the trial number rises also when the user cancels";
    EXPECT_TRUE(live().spoolfile.empty());
    EXPECT_EQ(live().spoolTOS, earlier);
    EXPECT_TRUE(f.host.messages.empty());
}

TEST_F(SpoolFileTest, AFileThatCannotBeMadeEndsTheEarlierStreamAndSaysSo)
{
    ASSERT_TRUE(start(dir / "first.xls"));
    std::filesystem::create_directory(dir / "taken.xls");
    EXPECT_FALSE(start(dir / "taken.xls"));
    EXPECT_THAT(f.host.messages, ::testing::ElementsAre(Msg{"alert", 1, "The file could not be opened."}));
    EXPECT_EQ(live().spoolTOS, nullptr) << "no sample of the new recording goes into the first file";
    EXPECT_TRUE(live().spoolfile.empty());
    EXPECT_FALSE(reopenSpoolFile(live()));
}

TEST_F(SpoolFileTest, AWriteFailureIsReportedOnceAndLaterLinesAreDropped)
{
    // Every write to /dev/full fails as on a full disk.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    auto stream = FileSpoolStream::open("/dev/full", FileSpoolStream::Mode::append, f.host);
    ASSERT_NE(stream, nullptr);
    live().spoolTOS = stream;
    stream.reset();
    f.datamode = Globals::DAQmode::spooling;
    for (int i = 0; i < 10; ++i)
        live().calcMF(i);
    EXPECT_THAT(f.host.messages,
                ::testing::ElementsAre(Msg{"alert", 1, "Error saving data to file. /dev/full: the disk is full."}));
}

TEST_F(SpoolFileTest, AStreamRestartAppendsToTheSameFile)
{
    ASSERT_TRUE(start(dir / "s.xls"));
    live().spoolTOS.reset(); // paused: the stream was closed
    ASSERT_TRUE(reopenSpoolFile(live()));
    live().spoolTOS->writeLine("+1.00\t+2.00\t+3.00\t+0.00");
    live().spoolTOS.reset();
    EXPECT_EQ(dir.read("s.xls"), std::string(kHeader) + "+1.00\t+2.00\t+3.00\t+0.00\n");

    live().spoolfile.clear();
    EXPECT_FALSE(reopenSpoolFile(live()));
}

// In the application an alert ends continuous recording, which lets go of the
// stream from inside its own failed write.
TEST_F(SpoolFileTest, AnAlertThatEndsRecordingDuringAFailedWriteIsSafe)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    struct StoppingHost final : Host {
        cData* rec = nullptr;
        int alerts = 0;
        void alert(int, const std::string&) override
        {
            ++alerts;
            rec->spoolTOS.reset();
        }
        void modalalert(int, const std::string&) override {}
        void popupmessage(int, const std::string&) override {}
        void messageBox(const std::string&) override {}
        void beep() override {}
    } host;
    f.datamode = Globals::DAQmode::spooling;
    cData& rec = f.record(host);
    host.rec = &rec;
    rec.spoolTOS = FileSpoolStream::open("/dev/full", FileSpoolStream::Mode::append, host);
    ASSERT_NE(rec.spoolTOS, nullptr);
    for (int i = 0; i < 10; ++i)
        rec.calcMF(i);
    EXPECT_EQ(host.alerts, 1);
    EXPECT_EQ(rec.spoolTOS, nullptr);
}

// Two copies of Kavren recording continuously into one file: the second is
// refused, naming the file, before it empties or writes anything, and the
// first goes on alone. This copy choosing its own file again starts it anew;
// once the first copy has stopped, the file is the other's to record into.
TEST_F(SpoolFileTest, TwoCopiesNeverRecordIntoOneFile)
{
    const std::filesystem::path file = dir / "s.xls";
    ASSERT_TRUE(start(file));
    live().spoolTOS->writeLine("+1.00\t+2.00\t+3.00\t+0.00");

    FakeHost otherHost;
    cData& other = f.record(otherHost);
    int64_t otherTrial = 7;
    std::filesystem::path otherDir;
    FileShared otherShared{otherTrial, otherDir};
    const auto chooseTheSameFile = [&](const std::string&) { return file; };
    EXPECT_FALSE(startSpoolFile(other, otherShared, chooseTheSameFile, clock));
    EXPECT_THAT(otherHost.messages, ::testing::ElementsAre(Msg{"alert", 1, recordedByAnotherText(file)}));
    EXPECT_EQ(recordedByAnotherText(file), "Another copy of Kavren is recording into \"" + file.string() +
                                               "\". Nothing was written to it: choose another file to record into.");
    EXPECT_EQ(other.spoolTOS, nullptr);
    EXPECT_TRUE(other.spoolfile.empty());
    live().spoolTOS->writeLine("+4.00\t+5.00\t+6.00\t+0.00");
    EXPECT_EQ(dir.read("s.xls"), std::string(kHeader) + "+1.00\t+2.00\t+3.00\t+0.00\n+4.00\t+5.00\t+6.00\t+0.00\n");

    // This copy's own file chosen again: a new recording in it.
    ASSERT_TRUE(start(file));
    EXPECT_EQ(dir.read("s.xls"), kHeader);

    // Stopped here: the other copy may record into it now.
    live().spoolTOS.reset();
    otherHost.messages.clear();
    EXPECT_TRUE(startSpoolFile(other, otherShared, chooseTheSameFile, clock));
    EXPECT_TRUE(otherHost.messages.empty());
    EXPECT_NE(other.spoolTOS, nullptr);
}

// The spool file changed while the stream was stopped (paused and played
// again, the laser switched, the set-up window open): at the stream's next
// start the recording goes on only in the very file it wrote, as long as it
// left it. Otherwise nothing is opened or written, not even a new file under
// its name, the recording's stream is let go and the file forgotten, and why
// is said, naming the file.
TEST_F(SpoolFileTest, ARestartGoesOnOnlyInTheFileItWrote)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&, TempDir&)> change;
        const char* became; // nothing: the recording goes on
    };
    const Case cases[] = {
        {"unchanged", [](const fs::path&, TempDir&) {}, nullptr},
        {"removed", [](const fs::path& file, TempDir&) { fs::remove(file); }, "was removed"},
        {"replaced by another file",
         [](const fs::path& file, TempDir& d) { fs::rename(d.write("theirs.xls", "theirs\n"), file); },
         "was replaced by another file"},
        {"written to by another program",
         [](const fs::path& file, TempDir&) { std::ofstream(file, std::ios::app) << "theirs\n"; },
         "was written to by another program or copy of Kavren"},
        {"rewritten in place",
         [](const fs::path& file, TempDir&) { std::ofstream(file, std::ios::trunc) << "1\ntheirs\n"; },
         "was written to by another program or copy of Kavren"},
    };
    const std::string line = "+1.00\t+2.00\t+3.00\t+0.00";
    for (const bool paused : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (paused ? ", the stream closed" : ", the stream held open"));
            const fs::path file = dir / (std::string(c.name) + (paused ? "-paused" : "-held") + ".xls");
            ASSERT_TRUE(start(file));
            live().spoolTOS->writeLine(line);
            if (paused)
                live().spoolTOS.reset();
            c.change(file, dir);
            const bool existed = fs::exists(file);
            const std::string before = existed ? dir.read(file.filename().string()) : std::string();
            std::string why;
            const bool goesOn = reopenSpoolFile(live(), &why);
            if (live().spoolTOS)
                live().spoolTOS->writeLine(line);
            if (!c.became) {
                EXPECT_TRUE(goesOn);
                EXPECT_TRUE(why.empty());
                EXPECT_EQ(dir.read(file.filename().string()), std::string(kHeader) + line + "\n" + line + "\n");
                live().spoolTOS.reset();
                continue;
            }
            EXPECT_FALSE(goesOn);
            EXPECT_EQ(why, spoolStoppedText(file, c.became));
            EXPECT_EQ(live().spoolTOS, nullptr);
            EXPECT_TRUE(live().spoolfile.empty()) << "no later start touches that file";
            EXPECT_EQ(fs::exists(file), existed) << "no file is made under its name";
            if (existed) {
                EXPECT_EQ(dir.read(file.filename().string()), before) << "nothing is written into it";
            }
            EXPECT_FALSE(reopenSpoolFile(live()));
        }
    }
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(spoolStoppedText("/home/a/A17-3.xls", "was removed"),
              "Recording to disk stopped: while the data was stopped, \"/home/a/A17-3.xls\" was removed. Nothing "
              "more is recorded into it.");
}

// Another copy recording into the file this one paused: this copy's next
// start finds it changed (or held) and records nothing more into it.
TEST_F(SpoolFileTest, ARestartNeverRecordsIntoAFileAnotherCopyTookOver)
{
    const std::filesystem::path file = dir / "s.xls";
    ASSERT_TRUE(start(file));
    live().spoolTOS->writeLine("+1.00\t+2.00\t+3.00\t+0.00");
    live().spoolTOS.reset();
    FakeHost otherHost;
    cData& other = f.record(otherHost);
    int64_t otherTrial = 7;
    std::filesystem::path otherDir;
    FileShared otherShared{otherTrial, otherDir};
    ASSERT_TRUE(startSpoolFile(other, otherShared, [&](const std::string&) { return file; }, clock));
    const std::string theirs = dir.read("s.xls");
    std::string why;
    EXPECT_FALSE(reopenSpoolFile(live(), &why));
    EXPECT_EQ(why, spoolStoppedText(file, "was written to by another program or copy of Kavren"));
    other.spoolTOS->writeLine("+7.00\t+8.00\t+9.00\t+0.00");
    EXPECT_EQ(dir.read("s.xls"), theirs + "+7.00\t+8.00\t+9.00\t+0.00\n");
}
