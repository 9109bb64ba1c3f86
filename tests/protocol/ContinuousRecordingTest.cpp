// Continuous recording to disk over the link: a stream started again goes
// on only in the file the recording began in, and a lost link ends the
// recording with every line on disk and the file closed, and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "LinkFixture.h"
#include "files/SpoolFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Globals::DAQmode;

struct FixedTime final : Globals::LocalTimeSource {
    Globals::DateTime localNow() override { return Globals::DateTime{2024, 3, 5, 14, 7, 9}; }
};

// Connected, recording continuously into walk.xls as the live view's
// command starts it, the stream running for a second.
struct Recording {
    bool start()
    {
        if (!f.connected())
            return false;
        f.reopenSpool = resumeSpoolFile;
        f.link.master.setdatamode(DAQmode::collecting);
        if (!startSpoolFile(f.live, shared, [this](const std::string&) { return file; }, time))
            return false;
        f.link.master.setdatamode(DAQmode::spooling);
        f.link.master.startData(true);
        f.stream(1000);
        f.forget();
        return f.live.packets > 0;
    }
    // The sample lines in the file (every line after the header).
    int64_t sampleLines() const
    {
        const std::string text = dir.read("walk.xls");
        return std::max<int64_t>(0, std::count(text.begin(), text.end(), '\n') - 13);
    }

    LinkFixture f;
    TempDir dir;
    fs::path file = dir / "walk.xls";
    int64_t trial = 1;
    fs::path lastDir;
    FileShared shared{trial, lastDir};
    FixedTime time;
};

// The stream stops and starts again while recording continuously (the laser
// switched, the set-up window open and closed): the lines go on in the same
// file. Removed meanwhile, the file is not made again: the recording ends,
// says so without stopping the data, and the stream runs collecting steps.
TEST(ContinuousRecording, AStreamStartedAgainGoesOnOnlyInTheFileItBeganIn)
{
    Recording r;
    ASSERT_TRUE(r.start());
    LinkFixture& f = r.f;
    const int64_t first = r.sampleLines();
    EXPECT_EQ(first, 10 * f.live.packets);

    f.link.master.stopData(false, false);
    f.link.master.startData(true);
    f.stream(1000);
    EXPECT_EQ(f.datamode, DAQmode::spooling);
    EXPECT_EQ(r.sampleLines(), first + 10 * f.live.packets);
    EXPECT_TRUE(f.host.messages.empty());

    f.link.master.stopData(false, false);
    fs::remove(r.file);
    f.forget();
    EXPECT_TRUE(f.link.master.startData(true));
    f.stream(1000);
    EXPECT_FALSE(fs::exists(r.file)) << "no file is made under its name";
    EXPECT_EQ(f.datamode, DAQmode::collecting);
    EXPECT_EQ(f.live.spoolTOS, nullptr);
    EXPECT_TRUE(f.link.streamer.isActive());
    EXPECT_GT(f.live.packets, 0);
    EXPECT_EQ(f.host.messages,
              (std::vector<FakeHost::Message>{{"popupmessage", 1, spoolStoppedText(r.file, "was removed")}}));
    EXPECT_NE(f.observer.last("data"), "data 2 Recording to disk");
}

// The link lost while recording continuously, wherever the loss is found:
// every line recorded until then is in the file, the file is closed (another
// copy may record into it), the recording has ended, and both the loss and
// the end of the recording are said.
struct LossCase {
    const char* name;
    std::function<void(LinkFixture&)> lose;
    const char* said;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class LinkLostWhileRecording : public ::testing::TestWithParam<LossCase> {};

TEST_P(LinkLostWhileRecording, EndsTheRecordingWithEveryLineOnDisk)
{
    const LossCase& c = GetParam();
    Recording r;
    ASSERT_TRUE(r.start());
    LinkFixture& f = r.f;
    const int64_t lines = r.sampleLines();
    c.lose(f);
    EXPECT_FALSE(f.link.Bluetooth.connected);
    EXPECT_EQ(f.live.spoolTOS, nullptr);
    EXPECT_EQ(f.datamode, DAQmode::collecting);
    EXPECT_EQ(f.boxes(), (Strings{c.said, spoolEndedByLinkText(r.file)}));
    EXPECT_TRUE(std::none_of(f.host.messages.begin(), f.host.messages.end(),
                             [](const FakeHost::Message& m) { return m.kind == "alert"; }));
    EXPECT_EQ(r.sampleLines(), lines);
    EXPECT_EQ(lines, 10 * f.live.packets) << "every frame decoded is on disk";
    FileSpoolStream::Refusal refusal = FileSpoolStream::Refusal::none;
    EXPECT_NE(FileSpoolStream::open(r.file, FileSpoolStream::Mode::append, f.host, &refusal), nullptr)
        << "the file is closed";
    EXPECT_EQ(spoolEndedByLinkText("/home/a/walk.xls"),
              "Recording to disk stopped when the link was lost. What was recorded until then is in "
              "\"/home/a/walk.xls\".");
}

INSTANTIATE_TEST_SUITE_P(
    ContinuousRecording, LinkLostWhileRecording,
    ::testing::Values(LossCase{"thePortGoesDuringTheStream",
                               [](LinkFixture& f) {
                                   f.port.vanish();
                                   f.stream(100);
                               },
                               "Bluetooth not found."},
                      LossCase{"aCommandFindsThePortGone",
                               [](LinkFixture& f) {
                                   f.port.vanish();
                                   f.link.master.checkBattery();
                               },
                               "Bluetooth not found."},
                      LossCase{"theUnitIsGivenUpAsSilent", [](LinkFixture& f) { f.link.Bluetooth.lostUnit(); },
                               "Communication time out."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
