// The rules the set-up's controls follow: rows, pictures, the turned sensor
// picture, enabling, and what a change writes into which record at once.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "setup/SetupRules.h"
#include "support/RecordFixture.h"

namespace {

using Globals::amputationlevel;
using Globals::amputationside;
using Globals::linkstatus;
using Globals::pyramidorientation;
using Resources::PictureId;
using Setup::ChangeSource;
constexpr auto up = pyramidorientation::up;
constexpr auto down = pyramidorientation::down;
// Values cast from plain integers that these tests treat as having no row, no picture and no turn:
// levelOfRow, rowOfLevel and the picture choosers give nothing or -1 for unknownLevel, and the
// angle picture turns by 0 for unknownOrientation.
const auto unknownOrientation = static_cast<pyramidorientation>(3);
const auto unknownLevel = static_cast<amputationlevel>(2);

TEST(SetupRows, RowsStandForLevelsAndSides)
{
    // Rows 0 and 1 map one-to-one onto levels and sides. Any other row, negative or past the end,
    // gives an empty result rather than a clamped one. The reverse maps give -1 for a value with
    // no row.
    EXPECT_EQ(Setup::levelOfRow(0), amputationlevel::transtibial);
    EXPECT_EQ(Setup::levelOfRow(1), amputationlevel::transfemoral);
    EXPECT_EQ(Setup::sideOfRow(0), amputationside::left);
    EXPECT_EQ(Setup::sideOfRow(1), amputationside::right);
    for (const int row : {-1, 2, 100}) {
        EXPECT_FALSE(Setup::levelOfRow(row)) << row;
        EXPECT_FALSE(Setup::sideOfRow(row)) << row;
    }
    EXPECT_EQ(Setup::rowOfLevel(amputationlevel::transfemoral), 1);
    EXPECT_EQ(Setup::rowOfLevel(unknownLevel), -1);
    EXPECT_EQ(Setup::rowOfSide(amputationside::left), 0);
    EXPECT_EQ(Setup::rowOfSide(static_cast<amputationside>(-1)), -1);
    // The argument is the checked state of the "down" button: true gives down, false gives up.
    EXPECT_EQ(Setup::orientationOf(true), down);
    EXPECT_EQ(Setup::orientationOf(false), up);
}

TEST(SetupPictures, ChosenByLevelAndOrientation)
{
    // Each chooser gives an empty result for a level with no picture, so a caller can leave the
    // shown picture as it is.
    EXPECT_EQ(Setup::heightPicture(amputationlevel::transtibial), PictureId::ttlimbhtsmall);
    EXPECT_EQ(Setup::heightPicture(amputationlevel::transfemoral), PictureId::tflimbhtsmall);
    EXPECT_EQ(Setup::heightPicture(unknownLevel), std::nullopt);
    EXPECT_EQ(Setup::frontPicture(false), PictureId::frontUpsmall2);
    EXPECT_EQ(Setup::frontPicture(true), PictureId::frontDnsmall2);
    EXPECT_EQ(Setup::prosthesisPicture(amputationlevel::transtibial), PictureId::TTMoment);
    EXPECT_EQ(Setup::prosthesisPicture(amputationlevel::transfemoral), PictureId::TFMoment);
    EXPECT_EQ(Setup::prosthesisPicture(unknownLevel), std::nullopt);
}

TEST(SetupPictures, AnglePictureTurnsByTheTypedAngle)
{
    struct Case {
        const char* text;
        pyramidorientation orientation;
        const char* mark;
        double radians;
    };
    // The turn is the typed angle divided by 57.2958, negated when the pyramid points down. For
    // example, "90" up gives 90 / 57.2958 ≈ 1.5707958. Text that a Save would refuse gives 0:
    // trailing letters, a comma when the mark is ".", or an overflow.
    const Case cases[] = {
        {"90", up, ".", 1.5707958}, // 90 / 57.2958, not 90 / (180 / pi)
        {"90", down, ".", -1.5707958},
        {"+12.5\xC2\xB0", up, ".", 0.218166},
        {"12,5\xC2\xB0", down, ",", -0.218166},
        {"abc", up, ".", 0},
        {"", down, ".", 0},
        // A text Save would refuse turns nothing, rather than the angle it begins with.
        {"12abc", up, ".", 0},
        {"12,5", up, ".", 0},
        {"1e999", up, ".", 0},
        {"45", unknownOrientation, ".", 0},
    };
    // A tolerance of 5e-7 covers the seven-digit radians in the table. The check below pins the
    // exact divisor with 1e-15.
    for (const Case& c : cases)
        EXPECT_NEAR(Setup::anglePictureRotation(c.text, c.orientation, c.mark), c.radians, 5e-7) << c.text;
    EXPECT_NEAR(Setup::anglePictureRotation("90", up, "."), 90 / 57.2958, 1e-15);
}

TEST(SetupEnabling, ComponentsFollowTheIncludeBoxAndTheLevel)
{
    struct Case {
        bool included;
        int levelRow;
        Setup::ComponentEnabling want;
    };
    // Components follow the include box alone. When the row names a level, the knee is enabled
    // only if the box is checked and the row is transfemoral (1). Otherwise the knee's state is
    // nullopt, meaning left untouched.
    const Case cases[] = {
        {false, 0, {false, false}},
        {false, 1, {false, false}},
        {true, 0, {true, false}},
        {true, 1, {true, true}},
        {true, -1, {true, std::nullopt}}, // a level with no row: the knee controls are left as they are
        {false, 7, {false, std::nullopt}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Setup::componentEnabling(c.included, c.levelRow), c.want) << c.included << " " << c.levelRow;
}

TEST(SetupEnabling, MeasureFollowsBothLinks)
{
    // All sixteen master and sensor pairs are checked; only ready with ready enables measuring.
    const linkstatus all[] = {linkstatus::off, linkstatus::busy, linkstatus::ready, linkstatus::error};
    for (const linkstatus master : all)
        for (const linkstatus sensor : all)
            EXPECT_EQ(Setup::measureEnabled(master, sensor),
                      master == linkstatus::ready && sensor == linkstatus::ready)
                << static_cast<int>(master) << " " << static_cast<int>(sensor);
}

TEST(SetupWrites, TheSetupWindowWritesTheLiveRecordAtOnce)
{
    RecordFixture f;
    cData& live = f.record();
    // The identifier is stored untrimmed, leading blank included.
    Setup::setupIdentifierChanged(live, " A17");
    EXPECT_EQ(live.id, " A17");
    Setup::setupLevelChanged(live, 1);
    EXPECT_EQ(live.amplevel, amputationlevel::transfemoral);
    Setup::setupLevelChanged(live, -1); // no row chosen: nothing happens
    EXPECT_EQ(live.amplevel, amputationlevel::transfemoral);
    Setup::setupOrientationChanged(live, false);
    EXPECT_EQ(live.Porientation, up);
    Setup::setupOrientationChanged(live, true);
    EXPECT_EQ(live.Porientation, down);
}

// The fixture gives two distinct records here: the trial's side changes while live keeps left.
TEST(SetupWrites, TrialTabWritesTheLiveRecordOnlyForTheUser)
{
    RecordFixture f;
    cData& live = f.record();
    cData& trial = f.record();
    live.id = "B02";
    live.amplevel = amputationlevel::transtibial;

    // Opening or refreshing a transfemoral trial of A17 fills the tab.
    Setup::trialIdentifierChanged(live, "A17", ChangeSource::fill);
    Setup::trialLevelChanged(live, 1, ChangeSource::fill);
    EXPECT_EQ(live.id, "B02");
    EXPECT_EQ(live.amplevel, amputationlevel::transtibial);

    // The user's own choices there set up the next recording.
    Setup::trialIdentifierChanged(live, "A17", ChangeSource::user);
    Setup::trialLevelChanged(live, 1, ChangeSource::user);
    EXPECT_EQ(live.id, "A17");
    EXPECT_EQ(live.amplevel, amputationlevel::transfemoral);

    // The side goes into the trial at once.
    Setup::trialSideChanged(trial, 1);
    EXPECT_EQ(trial.ampside, amputationside::right);
    Setup::trialSideChanged(trial, -1);
    EXPECT_EQ(trial.ampside, amputationside::right);
    EXPECT_EQ(live.ampside, amputationside::left);
}

} // namespace
