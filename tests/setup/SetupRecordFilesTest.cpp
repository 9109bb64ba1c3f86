// A set-up stored into a trial by its Setup tab travels with the trial: every
// record version that holds a set-up gives back each of its fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/RecordFiles.h"
#include "setup/SetupForm.h"
#include "support/RecordBuilder.h"
#include "support/RecordFixture.h"
#include "support/TempDir.h"

namespace {

using Globals::amputationlevel;
using Globals::amputationside;
using Globals::myunits;
using Globals::pyramidorientation;
using Setup::Surface;

// A trial of six steps whose set-up the tab changes in every field. The
// values are exact in tenths, as a text record keeps them.
void storeASetup(cData& trial)
{
    RecordBuilder::fillSixSteps(trial);
    trial.amplevel = amputationlevel::transtibial;
    trial.ampside = amputationside::left;
    trial.Porientation = pyramidorientation::down;
    trial.FLAGstring = "x";
    trial.bodywt = 80;
    trial.gAngleCorrection = -7.3;
    const Setup::SetupDisplay shown = Setup::showSetup(trial, myunits::metric, Surface::trialTab, ".");
    Setup::SetupEntry e = Setup::entryOf(shown);
    e.id = "A17 Smith";
    e.levelRow = 1;
    e.sideRow = 1;
    e.pyramidDown = false;
    e.measures = {"80", "44.5", "-1.5", "2.5"};
    e.included = true;
    e.components.footType = 3;
    e.components.footBoxes = {true, false, true, true};
    e.components.footNote = "carbon, size 27";
    e.components.kneeType = 5;
    e.components.kneeBoxes = {false, true, false, true};
    e.components.kneeNote = "hydraulic\x1f" "knee"; // a separator typed into a note
    e.components.suspensionType = 5;
    e.components.suspensionNote = "liner";
    e.components.functionLevel = 3;
    ASSERT_TRUE(Setup::storeSetup(trial, shown, e, Surface::trialTab, ".").stored());
}

struct Version {
    const char* name;
    bool (*save)(cData&, const std::filesystem::path&, FileShared&);
    bool (*read)(cData&, const std::filesystem::path&, std::string*);
    bool offsets; // binary version 3 came before the pyramid offsets
};

TEST(SetupRecordFiles, EveryVersionGivesBackTheSetupFieldForField)
{
    const Version versions[] = {
        {"v5.KVB", SaveBinary5, readBinary, true},
        {"v4.KVB", SaveBinary4, readBinary, true},
        {"v3.KVB", SaveBinary3, readBinary, false},
        {"v4.XLS", SaveText4, readtext, true},
        {"v3.XLS", SaveText3, readtext, true},
    };
    for (const Version& v : versions) {
        SCOPED_TRACE(v.name);
        RecordFixture f;
        cData& trial = f.record();
        storeASetup(trial);
        EXPECT_EQ(trial.sensorHt, 44.5);
        EXPECT_EQ(trial.pyrAPOffset, -1.5);
        EXPECT_EQ(trial.pyrLROffset, 2.5);
        // The note keeps its place: the separator typed into it is a blank.
        EXPECT_EQ(trial.KNEEstring, std::string("5\x1f" "10\x1f" "hydraulic knee"));

        TempDir dir;
        int64_t trialID = 0;
        std::filesystem::path lastDir;
        FileShared shared{trialID, lastDir};
        ASSERT_TRUE(v.save(trial, dir / v.name, shared));
        cData& back = f.record();
        std::string why;
        ASSERT_TRUE(v.read(back, dir / v.name, &why)) << why;

        EXPECT_EQ(back.id, trial.id);
        EXPECT_EQ(back.amplevel, amputationlevel::transfemoral);
        EXPECT_EQ(back.ampside, amputationside::right);
        EXPECT_EQ(back.Porientation, pyramidorientation::up);
        EXPECT_NEAR(back.bodywt, trial.bodywt, 1e-4);
        EXPECT_NEAR(back.sensorHt, trial.sensorHt, 1e-4);
        EXPECT_NEAR(back.pyrAPOffset, v.offsets ? trial.pyrAPOffset : 0, 1e-4);
        EXPECT_NEAR(back.pyrLROffset, v.offsets ? trial.pyrLROffset : 0, 1e-4);
        EXPECT_NEAR(back.gAngleCorrection, trial.gAngleCorrection, 1e-4);
        EXPECT_EQ(back.FLAGstring, "i");
        EXPECT_EQ(back.FOOTstring, trial.FOOTstring);
        EXPECT_EQ(back.KNEEstring, trial.KNEEstring);
        EXPECT_EQ(back.SUSPENSIONstring, trial.SUSPENSIONstring);

        // The tab of a window on the read trial shows what was stored.
        const Setup::SetupDisplay d = Setup::showSetup(back, myunits::us, Surface::trialTab, ".");
        EXPECT_EQ(d.levelRow, 1);
        EXPECT_EQ(d.sideRow, 1);
        EXPECT_FALSE(d.pyramidDown);
        EXPECT_EQ(d.measures.height, "17.5");
        EXPECT_EQ(d.measures.apOffset, v.offsets ? "-0.6" : "0.0");
        EXPECT_EQ(d.angle, "-7.3\xC2\xB0");
        ASSERT_TRUE(d.components);
        EXPECT_EQ(d.components->kneeNote, "hydraulic knee");
        EXPECT_EQ(d.components->functionLevel, 3);
    }
}

} // namespace
