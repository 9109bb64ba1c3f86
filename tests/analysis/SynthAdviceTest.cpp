// Walks of the synthetic client with known alignments, streamed as frames
// through the frame reader into a live record, handed to a trial record through
// the transfer file as Process does, and analysed: the advice must point the
// way the alignment leans.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <utility>
#include <string>

#include "analysis/AlignmentAnalysis.h"
#include "files/RecordFiles.h"
#include "support/SynthStreaming.h"
#include "support/TempDir.h"

namespace {

// One synthetic walk. Positive sagittalCm is expected to make the foot read too anterior, and
// positive coronalCm too lateral.
struct Walk {
    const char* name;
    synth::AmputationLevel level;
    synth::Side side;
    synth::PyramidOrientation orientation;
    double sagittalCm;
    double coronalCm;
    double bodyWeightKg;
};


// One recording: the client's stream into the live record, and the folder of
// the transfer file.
class Recording : public SynthStreaming {
public:
    // The frames are sampled at 100 Hz, which matches the 0.01 s sampleSeconds that gaitOf sets.
    explicit Recording(const Walk& w)
        : SynthStreaming(gaitOf(w), synth::typicalCalibration(), w.orientation, Globals::rate::r100Hz)
    {
    }

    static synth::Gait gaitOf(const Walk& w)
    {
        synth::Gait g;
        g.bodyWeightKg = w.bodyWeightKg;
        g.sampleSeconds = 0.01;
        g.side = w.side;
        g.level = w.level;
        g.alignment.sagittalCm = w.sagittalCm;
        g.alignment.coronalCm = w.coronalCm;
        return g;
    }

    // Six steps and more: nine of the client's cycles.
    void walkSixSteps()
    {
        // The client starts walking before the cycle length is read from its stance and swing
        // sample counts.
        stream.client().walk();
        const double cycle =
            static_cast<double>(stream.client().stanceSamples() + stream.client().swingSamples()) * 0.01;
        // Cycle seconds are divided by 0.1 to count ticks, and the count is rounded up so the
        // ninth cycle is never cut short.
        runTicks(static_cast<int>(std::ceil(9 * cycle / 0.1)));
    }

    // Process: the live record's include flags and symmetry, the hand-over
    // through the transfer file as a binary record, and the trial window's
    // own record read back from it, as the control panel and the trial
    // window do it.
    cData& handOver()
    {
        // These run on the live record before it is written to the transfer file, in the same
        // order as Process.
        live->initincludelist();
        live->logsymmetry();
        const auto transfer = folder.path() / RecordFiles::kTransferFileName;
        // With EXPECT, a failed write or read is reported, but the test still goes on and analyses
        // whatever the trial record holds.
        EXPECT_TRUE(SaveBinary5HandOver(*live, transfer));
        cData& trial = record();
        EXPECT_TRUE(readBinary(trial, transfer));
        return trial;
    }

    // The folder is a member so that the transfer file stays on disk for as long as the recording
    // object lives.
    TempDir folder;
};

// Checks that nine cycles leave exactly six completed stances and that the analysis raised no
// message. It then returns the analysis for the case to judge.
Analysis::AlignmentAnalysis analyse(const Walk& w)
{
    Recording r(w);
    r.walkSixSteps();
    EXPECT_EQ(r.live->StanceComplete, 6) << w.name;
    cData& trial = r.handOver();
    Analysis::AlignmentAnalysis a = Analysis::analyzeAlignment(trial, r.host);
    EXPECT_TRUE(r.host.messages.empty()) << w.name;
    return a;
}

using Level = synth::AmputationLevel;
using Side = synth::Side;
using Orientation = synth::PyramidOrientation;

// What one row of the advice must say: its flag and a phrase of its text.
struct Expect {
    int64_t flag;
    const char* phrase;
};

struct Case {
    Walk walk;
    Expect ap, ml, third;
};

// Makes gtest print a failing parameter by its walk name instead of as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.walk.name; }

class SynthAdvice : public ::testing::TestWithParam<Case> {};

TEST_P(SynthAdvice, PointsTheWayTheAlignmentLeans)
{
    const Case& c = GetParam();
    const Analysis::AlignmentAnalysis a = analyse(c.walk);
    ASSERT_TRUE(a.completed);
    // The rows are paired with the case's expectations in the order anterior-posterior,
    // medial-lateral, third, which is the same order as the fields of Case.
    const std::pair<const Analysis::AdviceRow*, Expect> rows[] = {
        {&a.rows.anteriorPosterior, c.ap}, {&a.rows.medialLateral, c.ml}, {&a.rows.third, c.third}};
    // Each row needs the exact flag and the phrase anywhere in its text. The full text is printed
    // on failure.
    for (const auto& [row, want] : rows) {
        EXPECT_EQ(row->flag, want.flag) << row->text;
        EXPECT_NE(row->text.find(want.phrase), std::string::npos) << row->text;
    }
}

constexpr const char* kAdequate = "adequately aligned";
// An adequate row carries flag 1; every other expected verdict in the cases below carries flag 0.
constexpr Expect ok{1, kAdequate};

// Transtibial walk with a default body weight of 70 kg.
Walk tt(const char* name, Side side, Orientation o, double sagittal, double coronal, double kg = 70)
{
    return Walk{name, Level::transtibial, side, o, sagittal, coronal, kg};
}
Walk tf(const char* name, Side side, Orientation o, double sagittal, double coronal, double kg = 70)
{
    return Walk{name, Level::transfemoral, side, o, sagittal, coronal, kg};
}

// A 3 cm offset must be caught for either side and either pyramid orientation. Anterior or
// posterior offsets also flag the foot angle in the third row, while lateral and medial offsets
// leave that row adequate. The neutral walks at 40 kg and 110 kg must still read as adequate.
INSTANTIATE_TEST_SUITE_P(
    Transtibial, SynthAdvice,
    ::testing::Values(
        Case{tt("neutral_right_up", Side::right, Orientation::up, 0, 0), ok, ok, ok},
        Case{tt("neutral_left_down", Side::left, Orientation::down, 0, 0), ok, ok, ok},
        Case{tt("neutral_light", Side::right, Orientation::down, 0, 0, 40), ok, ok, ok},
        Case{tt("neutral_heavy", Side::left, Orientation::up, 0, 0, 110), ok, ok, ok},
        Case{tt("anterior_right_up", Side::right, Orientation::up, 3, 0), {0, "Foot is too Anterior."}, ok,
             {0, "Foot is too Plantarflexed."}},
        Case{tt("anterior_left_down", Side::left, Orientation::down, 3, 0), {0, "translate the foot Posterior"}, ok,
             {0, "Plantarflexed"}},
        Case{tt("posterior_right_down", Side::right, Orientation::down, -3, 0), {0, "Foot is too Posterior."}, ok,
             {0, "Foot is too Dorsiflexed."}},
        Case{tt("posterior_left_up", Side::left, Orientation::up, -3, 0), {0, "tighten Anterior screw"}, ok,
             {0, "Dorsiflexed"}},
        Case{tt("lateral_right_up", Side::right, Orientation::up, 0, 3), ok,
             {0, "Foot is too Lateral.\nLoosen Lateral Kavren screw"}, ok},
        Case{tt("lateral_left_down", Side::left, Orientation::down, 0, 3), ok, {0, "translate the foot Medial"}, ok},
        Case{tt("medial_right_down", Side::right, Orientation::down, 0, -3), ok,
             {0, "Foot is too Medial.\nLoosen Medial Kavren screw"}, ok},
        Case{tt("medial_left_up", Side::left, Orientation::up, 0, -3), ok, {0, "translate the foot Lateral"}, ok}),
    [](const auto& info) { return std::string(info.param.walk.name); });

// Phrases from the transfemoral knee and socket texts, each with flag 0.
constexpr Expect kneeTooStable{0, "excessive flexion moment to initiate swing"};
constexpr Expect kneeFlexion{0, "The knee has a flexion moment in early stance."};
constexpr Expect brim{0, "anterior brim pressure"};

// Here the sagittal offset moves the knee verdict instead of the foot. 2.5 cm anterior makes the
// knee too stable, and 6 cm adds anterior brim pressure. 3 cm posterior gives a flexion moment in
// early stance. The coronal cases use larger offsets than the transtibial ones: 5 cm lateral and 8
// cm medial.
INSTANTIATE_TEST_SUITE_P(
    Transfemoral, SynthAdvice,
    ::testing::Values(Case{tf("neutral_right_up", Side::right, Orientation::up, 0, 0), ok, ok, ok},
                      Case{tf("neutral_left_down", Side::left, Orientation::down, 0, 0), ok, ok, ok},
                      Case{tf("neutral_light", Side::left, Orientation::up, 0, 0, 30), ok, ok, ok},
                      Case{tf("stable_right_up", Side::right, Orientation::up, 2.5, 0), ok, ok, kneeTooStable},
                      Case{tf("brim_left_down", Side::left, Orientation::down, 6, 0), brim, ok, kneeTooStable},
                      Case{tf("flexion_right_down", Side::right, Orientation::down, -3, 0), ok, ok, kneeFlexion},
                      Case{tf("lateral_left_down", Side::left, Orientation::down, 0, 5), ok,
                           {0, "Foot is too Lateral."}, ok},
                      Case{tf("lateral_right_up", Side::right, Orientation::up, 0, 5), ok,
                           {0, "Foot is too Lateral."}, ok},
                      Case{tf("medial_right_up", Side::right, Orientation::up, 0, -8), ok, {0, "Foot is too Medial."},
                           ok},
                      Case{tf("medial_left_down", Side::left, Orientation::down, 0, -8), ok,
                           {0, "Foot is too Medial."}, ok}),
    [](const auto& info) { return std::string(info.param.walk.name); });

} // namespace
