// One showing of the set-up window over the live record: the stream stopped
// when it shows, Save's steps, and what Cancel and the close box put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/FakeSetupServices.h"
#include "setup/SetupRules.h"
#include "setup/SetupSession.h"
#include "support/RecordFixture.h"

namespace {

using Globals::amputationlevel;
using Globals::myunits;
using Globals::pyramidorientation;
using Setup::SetupDisplay;
using Setup::SetupEntry;
using Setup::Surface;
using Log = std::vector<std::string>;

class SetupSessionTest : public ::testing::Test {
protected:
    RecordFixture fixture;
    cData& live = fixture.record();
    FakeSetupServices services{live};
    Setup::SetupSession session{live, services};

    SetupDisplay show()
    {
        session.shown();
        return Setup::showSetup(live, myunits::metric, Surface::setupWindow, ".");
    }
};

TEST_F(SetupSessionTest, ShowingStopsTheStreamAndKeepsTheLaser)
{
    struct Case {
        bool streaming, laser;
        const char* stop;
    };
    for (const Case c : {Case{true, true, "stopData laser"}, Case{true, false, "stopData dark"},
                         Case{false, true, "stopData laser"}}) {
        RecordFixture f;
        cData& rec = f.record();
        FakeSetupServices s(rec);
        Setup::SetupSession session(rec, s);
        s.streaming = c.streaming;
        s.laser = c.laser;
        session.shown();
        EXPECT_EQ(s.log, (Log{c.stop}));
        EXPECT_EQ(session.wasstreaming(), c.streaming);
        EXPECT_FALSE(s.streaming);
        EXPECT_EQ(s.laser, c.laser);
    }
}

TEST_F(SetupSessionTest, SaveStoresDefinesTheProsthesisRestartsTheStepsAndTheStream)
{
    for (const bool streaming : {true, false}) {
        services.log.clear();
        services.streaming = streaming;
        const SetupDisplay shown = show();
        SetupEntry e = Setup::entryOf(shown);
        e.measures.weight = "70";
        e.measures.height = "45";
        e.levelRow = 1;
        const Setup::StoreOutcome r = session.save(shown, e, ".");
        ASSERT_TRUE(r.stored());
        EXPECT_FALSE(session.isOpen());
        Log want{"stopData dark", "refreshLiveAngle", "prosthesisDefined", "ResetSteps"};
        if (streaming)
            want.push_back("startData true");
        EXPECT_EQ(services.log, want);
        EXPECT_EQ(live.amplevel, amputationlevel::transfemoral);
        // The weight and the height are stored, and the record's reset keeps them.
        EXPECT_EQ(live.bodywt, 70);
        EXPECT_EQ(live.sensorHt, 45);
    }
}

TEST_F(SetupSessionTest, ARefusedSaveChangesNothingAndKeepsTheWindowOpen)
{
    live.sensorHt = 31;
    const SetupDisplay shown = show();
    services.log.clear();
    SetupEntry e = Setup::entryOf(shown);
    e.measures.height = "1e999";
    e.id = "B02";
    const Setup::StoreOutcome r = session.save(shown, e, ".");
    ASSERT_FALSE(r.stored());
    EXPECT_EQ(r.refused->field, Setup::Field::height);
    EXPECT_TRUE(services.log.empty());
    EXPECT_TRUE(session.isOpen());
    EXPECT_EQ(live.sensorHt, 31);
    EXPECT_EQ(live.id, "");
}

TEST_F(SetupSessionTest, CancelPutsBackWhatTheModelsAndMomentsReadButKeepsTheIdentifier)
{
    live.amplevel = amputationlevel::transtibial;
    live.Porientation = pyramidorientation::down;
    live.gAngleCorrection = 4;
    live.bodywt = 72;
    live.StanceComplete = 5;
    for (const bool streaming : {true, false}) {
        services.streaming = streaming;
        show();
        services.log.clear();
        // What the window writes at once, and what a measurement stores.
        Setup::setupIdentifierChanged(live, "B02");
        Setup::setupLevelChanged(live, 1);
        Setup::setupOrientationChanged(live, false);
        live.gAngleCorrection = -9.5;
        live.bodywt = 81;
        session.cancel();
        EXPECT_EQ(live.amplevel, amputationlevel::transtibial);
        EXPECT_EQ(live.Porientation, pyramidorientation::down);
        EXPECT_EQ(live.gAngleCorrection, 4);
        EXPECT_EQ(live.bodywt, 72);
        EXPECT_EQ(live.id, "B02");
        // The steps and the lamp stay; the stream runs again only if it ran.
        EXPECT_EQ(live.StanceComplete, 5);
        Log want{"refreshLiveAngle"};
        if (streaming)
            want.push_back("startData true");
        EXPECT_EQ(services.log, want);
        // A second Cancel (the close box after Cancel) does nothing more.
        services.log.clear();
        session.cancel();
        EXPECT_TRUE(services.log.empty());
    }
}

// Cancel and Save ask for the stream only through the link's gate: refused
// there (a cell written meanwhile left in doubt), the stream stays stopped,
// once asked for, and the session no longer takes it for one that ran.
TEST_F(SetupSessionTest, AStreamRefusedAtTheGateIsNotAskedForAgain)
{
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save" : "Cancel");
        RecordFixture f;
        cData& rec = f.record();
        FakeSetupServices s(rec);
        Setup::SetupSession session(rec, s);
        s.streaming = true;
        session.shown();
        s.refuseStream = true;
        s.log.clear();
        if (save) {
            const SetupDisplay shown = Setup::showSetup(rec, myunits::metric, Surface::setupWindow, ".");
            ASSERT_TRUE(session.save(shown, Setup::entryOf(shown), ".").stored());
        } else {
            session.cancel();
        }
        EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "startData true"), 1);
        EXPECT_FALSE(s.streaming);
        EXPECT_FALSE(session.wasstreaming());
    }
}

TEST_F(SetupSessionTest, ShownAgainWhileOpenStopsAStreamStartedMeanwhile)
{
    services.streaming = false;
    show();
    live.amplevel = amputationlevel::transfemoral;
    services.streaming = true; // Play pressed on the control panel
    services.log.clear();
    session.shown();
    EXPECT_EQ(services.log, (Log{"stopData dark"}));
    EXPECT_TRUE(session.wasstreaming());
    services.log.clear();
    session.cancel();
    // What was kept at the first showing comes back.
    EXPECT_EQ(live.amplevel, amputationlevel::transtibial);
    EXPECT_EQ(services.log, (Log{"refreshLiveAngle", "startData true"}));
}

} // namespace
