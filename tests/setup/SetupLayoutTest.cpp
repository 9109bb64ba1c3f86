// The control tables of the set-up window and its two measurement windows:
// every control where the set-up's layout puts it, in its group box, in the
// order the window makes them, and no fault the table checker knows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/SetupLayout.h"

namespace {

using ControlTable::Kind;

// One expected control: its name, the name of the group box holding it ("" for the window itself),
// and its bounds.
struct Place {
    const char* name;
    const char* in;
    int left, top, width, height;
};

// The table must pass the checker, have exactly as many rows as expected, and match row by row, so
// a control moved in the list fails even if its bounds are right.
void expectPlaces(ControlTable::Rows rows, const std::vector<Place>& want)
{
    // The message after << is built only when the check fails, so front() is reached only on a
    // non-empty problem list.
    EXPECT_TRUE(ControlTable::problems(rows).empty()) << ControlTable::problems(rows).front();
    // An assert, so a count mismatch ends the function before rows[i] is read past its end.
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Place& p = want[i];
        const ControlTable::Row& r = rows[i];
        SCOPED_TRACE(p.name);
        // Made in this order, which is also their keyboard order.
        EXPECT_EQ(r.name, p.name);
        EXPECT_EQ(r.in, p.in);
        // The extra parentheses keep the braced initializer's commas from splitting the macro's
        // arguments.
        EXPECT_EQ(r.bounds, (ControlTable::Bounds{p.left, p.top, p.width, p.height}));
        // Every row, static text included, must carry a non-empty accessible name.
        EXPECT_FALSE(r.accessibleName().empty());
    }
}

TEST(SetupLayout, TheSetupWindowsControlsStandWhereItsLayoutPutsThem)
{
    // The two boxes are rows of their own with "" as container, and each row listed after one
    // names it in `in`.
    const char* one = "GroupBox1";
    const char* two = "GroupBox2";
    // The list is creation order, not screen order: wtunits (left 183) comes before ClientWtFld
    // (left 123), and accept comes before cancel though it stands to its right. Bounds use the
    // window's coordinates, not the box's: GroupBox2 and StaticText10 share left 331.
    expectPlaces(SetupLayout::setupWindow(),
                 {
                     {"acceptbtn", "", 539, 452, 96, 20},
                     {"cancelbtn", "", 438, 452, 90, 20},
                     {"GroupBox1", "", 9, 2, 304, 475},
                     {"StaticText9", one, 9, 28, 101, 15},
                     {"idfld", one, 122, 26, 184, 22},
                     {"wtunits", one, 183, 54, 18, 20},
                     {"ClientWtFld", one, 123, 54, 53, 22},
                     {"StaticText8", one, 9, 46, 103, 34},
                     // The body-weight measurement's button, beside the weight.
                     {"weighbtn", one, 226, 54, 73, 22},
                     {"StaticText6", one, 20, 112, 90, 20},
                     {"levelpop", one, 122, 82, 177, 20},
                     {"StaticText5", one, 9, 82, 101, 20},
                     {"sidepop", one, 122, 111, 131, 20},
                     {"StaticText1", one, 27, 143, 272, 20},
                     {"pyramidupdn", one, 27, 168, 79, 44},
                     {"cDirBtnUp", one, 126, 166, 180, 22},
                     {"cDirBtnDn", one, 126, 194, 180, 18},
                     {"anglebtn", one, 226, 262, 73, 22},
                     {"htunits1", one, 175, 262, 43, 20},
                     {"canglefld", one, 122, 262, 49, 22},
                     {"StaticText7", one, 122, 234, 180, 26},
                     {"cSensorAngleGraph", one, 27, 218, 80, 80},
                     {"StaticText4", one, 194, 303, 112, 41},
                     {"htdiagram", one, 28, 303, 80, 174},
                     {"cHtFld", one, 122, 305, 49, 22},
                     {"htunits", one, 175, 304, 26, 20},
                     {"cAPFld", one, 122, 349, 49, 22},
                     {"APunits", one, 175, 348, 26, 20},
                     {"StaticText41", one, 194, 347, 112, 41},
                     {"cLRFld", one, 122, 392, 49, 22},
                     {"StaticText411", one, 194, 390, 112, 41},
                     {"LRUnits", one, 175, 391, 26, 20},
                     {"GroupBox2", "", 331, 2, 304, 446},
                     {"StaticText10", two, 331, 25, 66, 20},
                     {"boxVerticalShock", two, 413, 54, 207, 20},
                     {"suspensionpop", two, 428, 325, 198, 20},
                     {"footpop", two, 404, 24, 216, 20},
                     {"StaticText12", two, 340, 175, 61, 20},
                     {"StaticText13", two, 340, 326, 79, 20},
                     {"StaticText14", two, 350, 391, 271, 21},
                     {"boxDynamicPylon", two, 413, 96, 202, 20},
                     {"kneepop", two, 409, 175, 216, 20},
                     {"boxStanceFlexion", two, 413, 240, 212, 20},
                     {"boxTorsionAdapter", two, 413, 75, 207, 20},
                     {"boxElectronicControlKnee", two, 413, 259, 212, 20},
                     {"boxElectronicControlFoot", two, 413, 117, 207, 20},
                     {"boxManualLock", two, 413, 202, 212, 20},
                     {"boxSwingAndStance", two, 413, 221, 212, 20},
                     {"functionpop", two, 341, 417, 285, 20},
                     {"footnote", two, 430, 141, 195, 22},
                     {"StaticText15", two, 349, 142, 69, 20},
                     {"kneenotehead", two, 349, 288, 69, 20},
                     {"kneenote", two, 430, 287, 195, 22},
                     {"StaticText17", two, 349, 357, 69, 20},
                     {"suspensionNote", two, 430, 356, 195, 22},
                     {"includebox", "", 331, 452, 87, 17},
                 });
}

// Start-up state is read from the same table, with State as a bit set tested by &.
TEST(SetupLayout, TheSetupWindowStartsWithTheKneeAndMeasuresUnavailable)
{
    const ControlTable::Rows rows = SetupLayout::setupWindow();
    // The pointer from find is dereferenced directly, so every name looked up must be in the
    // table.
    const auto state = [&](const char* name) { return ControlTable::find(rows, name)->state; };
    // The whole knee side and both measurement buttons start disabled.
    for (const char* off : {"GroupBox2", "kneepop", "boxManualLock", "boxSwingAndStance", "boxStanceFlexion",
                            "boxElectronicControlKnee", "kneenote", "anglebtn", "weighbtn"})
        EXPECT_TRUE(state(off) & ControlTable::State::disabled) << off;
    // The knee note's heading stays enabled while the note it heads is disabled.
    EXPECT_FALSE(state("kneenotehead") & ControlTable::State::disabled);
    EXPECT_TRUE(state("cDirBtnDn") & ControlTable::State::checked);
    EXPECT_TRUE(state("acceptbtn") & ControlTable::State::defaultButton);
    // The angle button is a bevel whose help text gives the reason it is unavailable.
    EXPECT_EQ(ControlTable::find(rows, "anglebtn")->kind, Kind::bevel);
    EXPECT_EQ(ControlTable::find(rows, "anglebtn")->help.str(),
              "You must have a live connection before you can use the system to measure the angle.");
    // The two "Electronic Control" boxes are told apart by a screen reader.
    EXPECT_EQ(ControlTable::find(rows, "boxElectronicControlFoot")->accessibleName(), "Foot Electronic Control");
    EXPECT_EQ(ControlTable::find(rows, "boxElectronicControlKnee")->accessibleName(), "Knee Electronic Control");
    // The weigh button's spoken name is a phrase, not its control name.
    EXPECT_EQ(ControlTable::find(rows, "weighbtn")->accessibleName(), "Weigh Client");
}

// This window has no group box, so every control's container is "".
TEST(SetupLayout, TheAngleMeasurementsControlsStandWhereItsLayoutPutsThem)
{
    expectPlaces(SetupLayout::angleMeasurement(), {
                                                      {"donebtn", "", 171, 269, 116, 20},
                                                      {"instruction", "", 11, 8, 276, 82},
                                                      {"cancelbtn", "", 53, 269, 104, 20},
                                                      {"Separator1", "", 35, 257, 208, 4},
                                                      {"angleunits1", "", 169, 173, 116, 64},
                                                      {"topBottomfld", "", 66, 217, 79, 20},
                                                      {"StaticText5", "", 13, 115, 184, 17},
                                                      {"pyramidangle", "", 65, 138, 80, 80},
                                                      {"debug", "", 7, 269, 27, 20},
                                                      {"tempanglefld", "", 201, 144, 52, 20},
                                                  });
    // A fresh table is built for each lookup, so the returned rows come from separate calls to
    // angleMeasurement().
    const ControlTable::Row* done = ControlTable::find(SetupLayout::angleMeasurement(), "donebtn");
    // Done is the default button, offered once the measurement is complete.
    EXPECT_EQ(done->state, ControlTable::State::defaultButton | ControlTable::State::disabled);
    // The instruction text is set at 12 pixels.
    EXPECT_EQ(ControlTable::find(SetupLayout::angleMeasurement(), "instruction")->look.pixels, 12);
}

TEST(SetupLayout, TheWeightMeasurementsControlsStandWhereItsLayoutPutsThem)
{
    // As in the angle window, cancel comes after done in the list though it stands to its left.
    expectPlaces(SetupLayout::weightMeasurement(), {
                                                       {"donebtn", "", 200, 257, 80, 20},
                                                       {"instruction", "", 20, 20, 260, 102},
                                                       {"cancelbtn", "", 110, 257, 80, 20},
                                                       {"Separator1", "", 46, 240, 208, 4},
                                                       {"progress", "", 20, 208, 260, 20},
                                                       {"wtfld", "", 103, 152, 53, 20},
                                                       {"wtunits", "", 159, 152, 31, 20},
                                                   });
    const ControlTable::Rows rows = SetupLayout::weightMeasurement();
    // The steps counted show; no weight shows before one is measured.
    EXPECT_FALSE(ControlTable::find(rows, "progress")->state & ControlTable::State::hidden);
    // The reading field starts with an empty caption and is styled bold in the layout's reading
    // colour.
    const ControlTable::Row* reading = ControlTable::find(rows, "wtfld");
    EXPECT_EQ(reading->caption.str(), "");
    EXPECT_TRUE(reading->look.bold);
    EXPECT_EQ(reading->look.colour, SetupLayout::kReadingColour);
}

} // namespace
