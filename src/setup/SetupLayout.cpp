/*
 * Holds, as constant tables, the controls of three windows: the prosthesis set-up window, the
 * angle measurement and the weight measurement. Each Row gives a control's name, its kind, the
 * group it sits in (empty for the window itself), its rectangle as x, y, width and height, its
 * lock, its look, its text and an optional second text. Chained calls add a starting state, pop-up
 * items, a picture or help. Three functions hand the tables out as ControlTable::Rows.
 */
#include "setup/SetupLayout.h"

#include "texts/LocalizationStrings.h"

namespace SetupLayout {

namespace {

namespace LS = LocalizationStrings;
using namespace ControlTable;
// No lock flags; every row in these tables uses this.
constexpr unsigned None = Lock::none;

// The desktop's text size where the layout gives none, in pixels.
constexpr int kText = 13;

// The looks give, in order: text size, bold, colour, horizontal alignment, vertical alignment and
// wrapping; members left out take their defaults.
constexpr Look kPlain{kText};
constexpr Look kBold{kText, true};
constexpr Look kRight{kText, false, std::nullopt, Across::right};
constexpr Look kRightWrapped{kText, false, std::nullopt, Across::right, Down::top, true};
constexpr Look kCentred{kText, false, std::nullopt, Across::centre};
constexpr Look kBoldCentred{kText, true, std::nullopt, Across::centre};
// Ten-pixel text, centred and wrapped, used for the captions beside the set-up window's angle,
// height and offset fields.
constexpr Look kSmallCentredWrapped{10, false, std::nullopt, Across::centre, Down::top, true};
constexpr Look kSmall{10};
// Twelve-pixel centred text for the weight and angle fields; the height and offset fields use
// kCentred at the thirteen-pixel size instead.
constexpr Look kNumber{12, false, std::nullopt, Across::centre};
constexpr Look kWrapped{kText, false, std::nullopt, Across::left, Down::top, true};
constexpr Look kWrapped12{12, false, std::nullopt, Across::left, Down::top, true};
// Nine-pixel text, used only by the angle window's debug label.
constexpr Look kTiny{9};
// The only look with a colour, used by the weight window's reading.
constexpr Look kReading{kText, true, kReadingColour, Across::centre};

// Pop-up items are in row order. SetupDisplay's levelRow and sideRow are rows of these pop-ups, so
// reordering an array changes which stored value a row stands for.
constexpr Text kLevels[] = {LS::ttStr, LS::tfStr};
constexpr Text kSides[] = {LS::LeftStr, LS::rightstr};
constexpr Text kFeet[] = {LS::SACHStr, LS::SAStr, LS::MAStr, LS::DYnStr};
constexpr Text kKnees[] = {LS::SAFStr, LS::SAPStr, LS::SAHStr, LS::PFStr, LS::PPStr, LS::PHStr};
constexpr Text kSuspensions[] = {LS::AnatStr, LS::strapStr, LS::SleeveStr, LS::PinStr, LS::SuctionStr, LS::VacStr};
constexpr Text kFunctionLevels[] = {LS::k1str, LS::k2Str, LS::k3Str, LS::k4Str};

// Parent names: a row naming one of these sits inside that group, with the required information on
// the left and the prosthesis details on the right.
constexpr std::string_view kRequired = "GroupBox1", kDetails = "GroupBox2";

// Help text of the Weigh button, which starts disabled.
constexpr const char* kWeighHelp = "Weigh the client with the sensor unit. You must have a live connection first.";

// Save is the default button. The required group spans x 9 to 313 and the details group x 331 to
// 635, ending at y 448; Save, Cancel and the include box sit below it at y 452. The include box
// has no parent, so it lies outside the details group. That group starts disabled, as do the knee
// pop-up, the knee note and four of its check boxes; the Weigh and Measure buttons also start
// disabled.
constexpr Row kSetup[] = {
    // Save and Cancel, below the components.
    Row{"acceptbtn", Kind::button, "", {539, 452, 96, 20}, None, kPlain, LS::savebtnstr}.withState(State::defaultButton),
    {"cancelbtn", Kind::button, "", {438, 452, 90, 20}, None, kPlain, LS::Cancelstr},

    // The client and the pyramid.
    {kRequired, Kind::group, "", {9, 2, 304, 475}, None, kBold, LS::RequiredInfoStr},
    {"StaticText9", Kind::label, kRequired, {9, 28, 101, 15}, None, kRightWrapped, LS::IDStr},
    {"idfld", Kind::field, kRequired, {122, 26, 184, 22}, None, kPlain, "Client ID", LS::IDStr},
    {"wtunits", Kind::label, kRequired, {183, 54, 18, 20}, None, kPlain, "lb", "Weight Units"},
    {"ClientWtFld", Kind::field, kRequired, {123, 54, 53, 22}, None, kNumber, "100", LS::BodyWtStr},
    {"StaticText8", Kind::label, kRequired, {9, 46, 103, 34}, None, kRight, LS::BodyWtStr},
    Row{"weighbtn", Kind::bevel, kRequired, {226, 54, 73, 22}, None, kPlain, LS::MeasureStr, LS::WeighStr}
        .withHelp(kWeighHelp)
        .withState(State::disabled),
    {"StaticText6", Kind::label, kRequired, {20, 112, 90, 20}, None, kRight, LS::sideStr},
    Row{"levelpop", Kind::popup, kRequired, {122, 82, 177, 20}, None, kPlain, {}, LS::levelStr}.withItems(kLevels),
    {"StaticText5", Kind::label, kRequired, {9, 82, 101, 20}, None, kRight, LS::levelStr},
    Row{"sidepop", Kind::popup, kRequired, {122, 111, 131, 20}, None, kPlain, {}, LS::sideStr}.withItems(kSides),
    {"StaticText1", Kind::label, kRequired, {27, 143, 272, 20}, None, kBoldCentred, LS::dvMountStr},
    Row{"pyramidupdn", Kind::custom, kRequired, {27, 168, 79, 44}, None, {}, {}, LS::dvMountStr}
        .withPicture("frontDnsmall2"),
    {"cDirBtnUp", Kind::radio, kRequired, {126, 166, 180, 22}, None, kSmall, LS::PyrUpStr},
    Row{"cDirBtnDn", Kind::radio, kRequired, {126, 194, 180, 18}, None, kSmall, LS::PyrDnStr}.withState(State::checked),
    Row{"anglebtn", Kind::bevel, kRequired, {226, 262, 73, 22}, None, kPlain, LS::MeasureStr,
        {LS::MeasureStr, " ", LS::AngleToLOPStr}}
        .withHelp(LS::measureHelpStr)
        .withState(State::disabled),
    {"htunits1", Kind::label, kRequired, {175, 262, 43, 20}, None, kPlain, LS::DegStr},
    {"canglefld", Kind::field, kRequired, {122, 262, 49, 22}, None, kNumber, "+0", LS::AngleToLOPStr},
    {"StaticText7", Kind::label, kRequired, {122, 234, 180, 26}, None, kSmallCentredWrapped, LS::AngleToLOPStr},
    {"cSensorAngleGraph", Kind::custom, kRequired, {27, 218, 80, 80}, None, {}, {}, "Dorvan Angle Picture"},
    {"StaticText4", Kind::label, kRequired, {194, 303, 112, 41}, None, kSmallCentredWrapped, LS::DVHtStr},
    Row{"htdiagram", Kind::picture, kRequired, {28, 303, 80, 174}, None, {}, {}, LS::DVHtStr}
        .withPicture("ttlimbhtsmall"),
    {"cHtFld", Kind::field, kRequired, {122, 305, 49, 22}, None, kCentred, "10", LS::DVHtStr},
    {"htunits", Kind::label, kRequired, {175, 304, 26, 20}, None, kPlain, "in", "Height Units"},
    {"cAPFld", Kind::field, kRequired, {122, 349, 49, 22}, None, kCentred, "0", LS::APPyrOffsetStr},
    {"APunits", Kind::label, kRequired, {175, 348, 26, 20}, None, kPlain, "in", "Anterior Posterior Offset Units"},
    {"StaticText41", Kind::label, kRequired, {194, 347, 112, 41}, None, kSmallCentredWrapped, LS::APPyrOffsetStr},
    {"cLRFld", Kind::field, kRequired, {122, 392, 49, 22}, None, kCentred, "0", LS::MLPyrOffsetStr},
    {"StaticText411", Kind::label, kRequired, {194, 390, 112, 41}, None, kSmallCentredWrapped, LS::MLPyrOffsetStr},

    // The components.
    {"LRUnits", Kind::label, kRequired, {175, 391, 26, 20}, None, kPlain, "in", "Medial Lateral Offset Units"},
    Row{kDetails, Kind::group, "", {331, 2, 304, 446}, None, kBold, LS::proDetailStr}.withState(State::disabled),
    {"StaticText10", Kind::label, kDetails, {331, 25, 66, 20}, None, kCentred, LS::FootShortStr},
    {"boxVerticalShock", Kind::check, kDetails, {413, 54, 207, 20}, None, kPlain, LS::VSStr},
    Row{"suspensionpop", Kind::popup, kDetails, {428, 325, 198, 20}, None, kPlain, {}, LS::SuspensionStr}
        .withItems(kSuspensions),
    Row{"footpop", Kind::popup, kDetails, {404, 24, 216, 20}, None, kPlain, {}, LS::FootShortStr}.withItems(kFeet),
    {"StaticText12", Kind::label, kDetails, {340, 175, 61, 20}, None, kCentred, LS::kneeStr},
    {"StaticText13", Kind::label, kDetails, {340, 326, 79, 20}, None, kCentred, LS::SuspensionStr},
    {"StaticText14", Kind::label, kDetails, {350, 391, 271, 21}, None, kPlain, LS::FunctionLevelStr},
    {"boxDynamicPylon", Kind::check, kDetails, {413, 96, 202, 20}, None, kPlain, LS::DynPylStr},
    Row{"kneepop", Kind::popup, kDetails, {409, 175, 216, 20}, None, kPlain, {}, LS::kneeStr}
        .withItems(kKnees)
        .withState(State::disabled),
    Row{"boxStanceFlexion", Kind::check, kDetails, {413, 240, 212, 20}, None, kPlain, LS::StanceFlexStr}.withState(
        State::disabled),
    {"boxTorsionAdapter", Kind::check, kDetails, {413, 75, 207, 20}, None, kPlain, LS::TorStr},
    Row{"boxElectronicControlKnee", Kind::check, kDetails, {413, 259, 212, 20}, None, kPlain, LS::ECStr,
        {LS::kneeStr, " ", LS::ECStr}}
        .withState(State::disabled),
    {"boxElectronicControlFoot", Kind::check, kDetails, {413, 117, 207, 20}, None, kPlain, LS::ECStr,
     {LS::FootShortStr, " ", LS::ECStr}},
    Row{"boxManualLock", Kind::check, kDetails, {413, 202, 212, 20}, None, kPlain, LS::ManLockStr}.withState(
        State::disabled),
    Row{"boxSwingAndStance", Kind::check, kDetails, {413, 221, 212, 20}, None, kPlain, LS::SNSStr}.withState(
        State::disabled),
    Row{"functionpop", Kind::popup, kDetails, {341, 417, 285, 20}, None, kPlain, {}, LS::FunctionLevelStr}
        .withItems(kFunctionLevels),
    {"footnote", Kind::field, kDetails, {430, 141, 195, 22}, None, kPlain, {}, {LS::FootShortStr, " ", LS::NotesStr}},
    {"StaticText15", Kind::label, kDetails, {349, 142, 69, 20}, None, kCentred, LS::NotesStr},
    {"kneenotehead", Kind::label, kDetails, {349, 288, 69, 20}, None, kCentred, LS::NotesStr},
    Row{"kneenote", Kind::field, kDetails, {430, 287, 195, 22}, None, kPlain, {}, {LS::kneeStr, " ", LS::NotesStr}}
        .withState(State::disabled),
    {"StaticText17", Kind::label, kDetails, {349, 357, 69, 20}, None, kCentred, LS::NotesStr},
    {"suspensionNote", Kind::field, kDetails, {430, 356, 195, 22}, None, kPlain, {},
     {LS::SuspensionStr, " ", LS::NotesStr}},
    {"includebox", Kind::check, "", {331, 452, 87, 17}, None, kSmall, LS::includeStr},
};

// Done is the angle window's default button but starts disabled. pyramidangle, like the set-up
// window's cSensorAngleGraph, is 80 by 80, so sensorAngleDrawing's centre (40, 40) falls at the
// control's middle. The label named debug shows an asterisk and carries Complete Steps as its
// second text.
constexpr Row kAngle[] = {
    Row{"donebtn", Kind::button, "", {171, 269, 116, 20}, None, kPlain, LS::DoneStr}.withState(State::defaultButton |
                                                                                               State::disabled),
    {"instruction", Kind::label, "", {11, 8, 276, 82}, None, kWrapped12, LS::aligndvinstructions},
    {"cancelbtn", Kind::button, "", {53, 269, 104, 20}, None, kPlain, LS::Cancelstr},
    {"Separator1", Kind::custom, "", {35, 257, 208, 4}, None, {}, {}, "Separator"},
    {"angleunits1", Kind::label, "", {169, 173, 116, 64}, None, kWrapped, LS::LOPoffsetStr},
    {"topBottomfld", Kind::label, "", {66, 217, 79, 20}, None, kCentred, LS::TopViewStr},
    {"StaticText5", Kind::label, "", {13, 115, 184, 17}, None, kCentred, LS::LOPStr},
    {"pyramidangle", Kind::custom, "", {65, 138, 80, 80}, None, {}, {}, "Dorvan Angle Picture"},
    {"debug", Kind::label, "", {7, 269, 27, 20}, None, kTiny, "*", "Complete Steps"},
    {"tempanglefld", Kind::label, "", {201, 144, 52, 20}, None, kPlain, {}, LS::MeasureDVAngleStr},
};

// In the weight window, Done is again the default button and starts disabled. The reading uses
// kReading, and its unit label starts as lb.
constexpr Row kWeight[] = {
    Row{"donebtn", Kind::button, "", {200, 257, 80, 20}, None, kPlain, "Done"}.withState(State::defaultButton |
                                                                                          State::disabled),
    {"instruction", Kind::label, "", {20, 20, 260, 102}, None, kWrapped, LS::weightInstructions},
    {"cancelbtn", Kind::button, "", {110, 257, 80, 20}, None, kPlain, "Cancel"},
    {"Separator1", Kind::custom, "", {46, 240, 208, 4}, None, {}, {}, "Separator"},
    // The steps counted so far tell the clinician why no weight shows yet.
    {"progress", Kind::label, "", {20, 208, 260, 20}, None, kCentred, LS::waitingstepstr},
    // No weight until one is measured.
    {"wtfld", Kind::label, "", {103, 152, 53, 20}, None, kReading, {}, LS::BodyWtStr},
    {"wtunits", Kind::label, "", {159, 152, 31, 20}, None, kPlain, "lb", "Weight Units"},
};

} // namespace

// Each function hands out its whole table; the tables are constexpr arrays at namespace scope, so
// they live for the whole program.
ControlTable::Rows setupWindow() { return kSetup; }
ControlTable::Rows angleMeasurement() { return kAngle; }
ControlTable::Rows weightMeasurement() { return kWeight; }

} // namespace SetupLayout
