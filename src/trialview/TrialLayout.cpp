/*
 * Defines the trial window's controls as one constant table of rows. Each row names its control,
 * kind, parent page or group box, rectangle, resize lock, look and text, and popup items, initial
 * states and pictures are added through withItems, withState and withPicture. The looks, lock
 * masks and item lists above the table are shared by its rows, and controls() hands out the whole
 * table.
 */
#include "trialview/TrialLayout.h"

#include "texts/LocalizationStrings.h"

namespace TrialLayout {

namespace {

namespace LS = LocalizationStrings;
using namespace ControlTable;
// Short names for the lock edges so that rows can combine them: L | B makes a control keep its
// left and bottom edges as the window is resized; A sets all four edges and None sets none.
constexpr unsigned L = Lock::left, T = Lock::top, R = Lock::right, B = Lock::bottom, A = Lock::all, None = Lock::none;

// The desktop's text size where the layout gives none, in pixels.
constexpr int kText = 13;
constexpr std::uint32_t kNavy = 0x000080;

// Look arguments are positional: text size, bold, an optional text colour, horizontal alignment,
// vertical alignment, then a last flag that the Wrapped looks, kTitle, kSmall and kValueCentred
// set; a look that gives fewer arguments leaves the rest at Look's defaults.
constexpr Look kPlain{kText};
constexpr Look kBold{kText, true};
constexpr Look kCentred{kText, false, std::nullopt, Across::centre};
constexpr Look kBoldCentred{kText, true, std::nullopt, Across::centre};
constexpr Look kBoldWrapped{kText, true, std::nullopt, Across::left, Down::top, true};
// The navy looks colour the Walking page's direction words (APfld1, APfld2 and the left and right
// labels) and its time and angle captions.
constexpr Look kNavyText{kText, false, kNavy};
constexpr Look kNavyCentred{kText, false, kNavy, Across::centre};
constexpr Look kNavyWrapped{kText, false, kNavy, Across::left, Down::top, true};
constexpr Look kNavy12{12, false, kNavy};
// kValue and kValueWrapped, 12 point bold, carry the numbers the window fills in, such as lrfld,
// lrMinfld, axfld, momentfld and the anterior-posterior extremes.
constexpr Look kValue{12, true};
constexpr Look kValueWrapped{12, true, std::nullopt, Across::left, Down::top, true};
constexpr Look kValueCentred{12, true, std::nullopt, Across::centre, Down::top, true};
// kTitle is used by the two titles of the Standing page; kSmall by the Setup page's small captions
// beside the height, offset and angle fields.
constexpr Look kTitle{16, true, std::nullopt, Across::left, Down::top, true};
constexpr Look kSmall{10, false, std::nullopt, Across::left, Down::top, true};
// kUnits is the 9 point look of the cm and kg unit labels beside the Setup fields.
constexpr Look kUnits{9};
// kNumber centres the Setup page's numeric fields: body weight, height, the two offsets and the
// angle.
constexpr Look kNumber{12, false, std::nullopt, Across::centre};

// The tab items are in the same order as the page rows in the table: Setup, Standing, Walking.
constexpr Text kTabs[] = {LS::SetupStr, LS::StandingStr, LS::WalkingStr};
constexpr Text kPhases[] = {LS::StanceplotStr, LS::SwingPlotStr};
// Item 0 is weight units and item 1 is share of body weight, the same order that
// TrialLabels::axial reads as its weight choice.
constexpr Text kWeightRows[] = {LS::WeightStr, LS::PercentBodyStr};
// Each item list fills one pop-up in array order: kFunctionLevels fills functionpop, kSuspensions
// suspensionpop, kKnees kneepop and kFeet footpop.
constexpr Text kFunctionLevels[] = {LS::k1str, LS::k2Str, LS::k3Str, LS::k4Str};
constexpr Text kSuspensions[] = {LS::AnatStr, LS::strapStr, LS::SleeveStr, LS::PinStr, LS::SuctionStr, LS::VacStr};
constexpr Text kKnees[] = {LS::SAFStr, LS::SAPStr, LS::SAHStr, LS::PFStr, LS::PPStr, LS::PHStr};
constexpr Text kFeet[] = {LS::SACHStr, LS::SAStr, LS::MAStr, LS::DYnStr};
// kLevels and kSides fill levelpop and sidepop in the required information box.
constexpr Text kLevels[] = {LS::ttStr, LS::tfStr};
constexpr Text kSides[] = {LS::LeftStr, LS::rightstr};

// Page and group box names serve as the parent column of later rows.
constexpr std::string_view kSetup = "setupPage", kStanding = "standingPage", kWalking = "walkingPage";
// kDetails is the prosthesis details box and kRequired is the required information box. The
// details box spans x 408 to 766, and its controls lie from x 417 to 745, inside it.
constexpr std::string_view kDetails = "GroupBox2", kRequired = "GroupBox1";

// Each parent row comes before every row that names it as parent: the tab panel before its pages,
// each page before its controls and each group box before its contents. Positions are in
// content-area pixels even inside pages and boxes. For example, kneepop at x 471 with width 274
// ends at 745, short of the details box's right edge at 408 + 358 = 766. lrfld spans x 335 to 435
// and lrMinfld starts at 453, 18 pixels clear of it. Every control inside the two group boxes uses
// None, while the boxes themselves keep their left and top edges.
constexpr Row kControls[] = {
    // The tab panel, and the Walking and Standing pages.
    Row{"modePanel", Kind::custom, "", {8, -4, 780, 516}, A, {}, {}, "Trial Tabs"}.withItems(kTabs),
    {kSetup, Kind::page, "modePanel", {}, None, {}, LS::SetupStr},
    {kStanding, Kind::page, "modePanel", {}, None, {}, LS::StandingStr},
    {kWalking, Kind::page, "modePanel", {}, None, {}, LS::WalkingStr},
    // The medial-lateral extremes: wide enough for "-88.8 ft-lb", and still
    // clear of each other where the window places them.
    {"lrfld", Kind::label, kWalking, {335, 275, 100, 20}, B, kValue, "LRM", "Largest Medial-Lateral Moment"},
    {"StaticText3", Kind::label, kWalking, {156, 274, 39, 20}, L | B, kNavyCentred, LS::LeftStr},
    {"StaticText4", Kind::label, kWalking, {588, 274, 44, 20}, R | B, kNavyText, LS::rightstr},
    // Its top is placed by the window, clear of the largest moment (TrialPlacement.h).
    {"APfld1", Kind::label, kWalking, {28, 32, 100, 22}, L, kNavyWrapped, LS::ToeStr,
     "Direction of Positive Moments"},
    {"APfld2", Kind::label, kWalking, {32, 256, 100, 17}, L | B, kNavyText, LS::heelstr,
     "Direction of Negative Moments"},
    Row{"displayphasePop", Kind::popup, kWalking, {644, 480, 131, 22}, R | B, kPlain, {}, "Stance or Swing Graph"}
        .withItems(kPhases),
    {"axfld", Kind::label, kStanding, {87, 89, 143, 20}, L | T, kValue, LS::WeightStr, "Largest Axial Force"},
    {"axgraph", Kind::custom, kStanding, {87, 121, 143, 333}, L | T | B, {}, {}, LS::WtDistStr},
    {"COPGraph", Kind::custom, kStanding, {302, 121, 429, 333}, A, {}, {}, LS::MomentBalanceStr},
    {"StaticText10", Kind::label, kStanding, {364, 469, 90, 20}, L | B, kPlain, LS::AntbalStr},
    {"StaticText11", Kind::label, kStanding, {527, 469, 90, 20}, L | B, kPlain, LS::LatBalStr},
    {"StaticText12", Kind::label, kStanding, {302, 37, 429, 40}, L | T | R, kTitle, LS::MomentBalanceStr},
    {"StaticText13", Kind::label, kStanding, {18, 37, 272, 47}, L | T, kTitle, LS::WtDistStr},
    {"lrgraph", Kind::custom, kWalking, {156, 300, 476, 202}, L | R | B, {}, {}, LS::CoronalStr},
    {"stanceGraph", Kind::custom, kWalking, {644, 300, 131, 168}, R | B, {}, {}, "Stance and Swing Time"},
    {"lrfld12", Kind::label, kWalking, {674, 275, 61, 20}, R | B, kNavy12, LS::timestr},
    Row{"wtpop", Kind::popup, kStanding, {87, 469, 143, 20}, L | B, kPlain, {}, LS::WeightStr}.withItems(kWeightRows),
    {"antbiasdisplay", Kind::label, kStanding, {455, 469, 58, 20}, L | B, kPlain, "0.0", LS::AntbalStr},
    {"latbiasdisplay", Kind::label, kStanding, {611, 469, 57, 20}, L | B, kPlain, "0.0", LS::LatBalStr},
    {"apgraph", Kind::custom, kWalking, {156, 31, 619, 234}, A, {}, {}, LS::sagittalstr},
    {"angleGraph", Kind::custom, kWalking, {40, 300, 82, 82}, L | B, {}, {}, LS::AngleToLOPStr},
    {"lrfld121", Kind::label, kWalking, {40, 281, 45, 20}, L | B, kNavy12, LS::AngleStr},
    {"anglefld", Kind::label, kWalking, {80, 283, 48, 16}, L | B, kValueCentred, "Angle", "Vizudad Angle"},
    {"steplist", Kind::custom, kWalking, {20, 387, 124, 115}, L | B, {}, {}, "Step List"},
    {"momentfld", Kind::label, kStanding, {302, 89, 429, 20}, L | T | R, kValue, LS::MomentStr},

    // The prosthesis details: offered once the set-up display is built.
    Row{kDetails, Kind::group, kSetup, {408, 35, 358, 410}, L | T, kBold, LS::proDetailStr}.withState(State::disabled),
    {"StaticText18", Kind::label, kDetails, {417, 330, 90, 20}, None, kPlain, LS::SuspensionStr},
    Row{"functionpop", Kind::popup, kDetails, {445, 407, 285, 20}, None, kPlain, {}, LS::FunctionLevelStr}
        .withItems(kFunctionLevels),
    {"StaticText22", Kind::label, kDetails, {417, 353, 78, 20}, None, kCentred, LS::NotesStr},
    {"suspensionNote", Kind::field, kDetails, {507, 353, 238, 22}, None, kPlain, {}, {LS::SuspensionStr, " ", LS::NotesStr}},
    Row{"suspensionpop", Kind::popup, kDetails, {507, 329, 238, 20}, None, kPlain, {}, LS::SuspensionStr}
        .withItems(kSuspensions),
    {"StaticText21", Kind::label, kDetails, {417, 298, 78, 20}, None, kCentred, LS::NotesStr},
    {"kneenote", Kind::field, kDetails, {507, 299, 238, 22}, None, kPlain, {}, {LS::kneeStr, " ", LS::NotesStr}},
    {"boxStanceFlexion", Kind::check, kDetails, {494, 258, 251, 20}, None, kPlain, LS::StanceFlexStr},
    {"boxElectronicControlKnee", Kind::check, kDetails, {494, 277, 251, 20}, None, kPlain, LS::ECStr,
     {LS::kneeStr, " ", LS::ECStr}},
    {"boxManualLock", Kind::check, kDetails, {494, 220, 251, 20}, None, kPlain, LS::ManLockStr},
    {"boxSwingAndStance", Kind::check, kDetails, {494, 239, 251, 20}, None, kPlain, LS::SNSStr},
    Row{"kneepop", Kind::popup, kDetails, {471, 196, 274, 20}, None, kPlain, {}, LS::kneeStr}.withItems(kKnees),
    {"StaticText17", Kind::label, kDetails, {417, 197, 50, 20}, None, kPlain, LS::kneeStr},
    {"StaticText20", Kind::label, kDetails, {417, 163, 78, 20}, None, kCentred, LS::NotesStr},
    {"boxVerticalShock", Kind::check, kDetails, {494, 80, 251, 20}, None, kPlain, LS::VSStr},
    {"boxTorsionAdapter", Kind::check, kDetails, {494, 101, 251, 20}, None, kPlain, LS::TorStr},
    {"boxDynamicPylon", Kind::check, kDetails, {494, 122, 251, 20}, None, kPlain, LS::DynPylStr},
    {"boxElectronicControlFoot", Kind::check, kDetails, {494, 143, 251, 20}, None, kPlain, LS::ECStr,
     {LS::FootShortStr, " ", LS::ECStr}},
    Row{"footpop", Kind::popup, kDetails, {471, 56, 274, 20}, None, kPlain, {}, LS::FootShortStr}.withItems(kFeet),
    {"footnote", Kind::field, kDetails, {507, 163, 238, 22}, None, kPlain, {}, {LS::FootShortStr, " ", LS::NotesStr}},
    {"StaticText19", Kind::label, kDetails, {417, 382, 313, 21}, None, kPlain, LS::FunctionLevelStr},
    {"StaticText16", Kind::label, kDetails, {417, 57, 50, 20}, None, kPlain, LS::FootShortStr},
    // On the box's top edge, beside its caption: a control of the page, so it
    // can be clicked while the box is disabled.
    {"includebox", Kind::check, kSetup, {602, 27, 143, 20}, None, kPlain, LS::includeStr},

    // The required information.
    {kRequired, Kind::group, kSetup, {35, 33, 351, 412}, L | T, kBold, LS::RequiredInfoStr},
    {"StaticText9", Kind::label, kRequired, {43, 64, 119, 15}, None, kBoldWrapped, LS::IDStr},
    {"idfld", Kind::field, kRequired, {151, 63, 221, 22}, None, kCentred, "Client ID", LS::IDStr},
    Row{"ClientWtFld", Kind::field, kRequired, {151, 92, 46, 22}, None, kNumber, "80", LS::BodyWtStr}
        .withState(State::readOnly),
    {"cSensorAngleGraph", Kind::custom, kRequired, {296, 322, 80, 80}, None, {}, {}, LS::AngleToLOPStr},
    Row{"canglefld", Kind::field, kRequired, {296, 298, 79, 22}, L | T, kNumber, "+0°", LS::AngleToLOPStr}
        .withState(State::readOnly),
    Row{"pyramidupdn", Kind::picture, kRequired, {80, 188, 79, 44}, None, {}, {}, "Vizudad Orientation"}
        .withPicture("frontDnsmall2"),
    {"cDirBtnUp", Kind::radio, kRequired, {173, 182, 188, 27}, None, kPlain, LS::PyrUpStr},
    Row{"cDirBtnDn", Kind::radio, kRequired, {173, 219, 188, 27}, None, kPlain, LS::PyrDnStr}.withState(State::checked),
    {"StaticText1", Kind::label, kRequired, {291, 258, 91, 35}, L | T, kSmall, LS::AngleToLOPStr},
    {"cHtFld", Kind::field, kRequired, {128, 265, 34, 22}, L, kNumber, "30", LS::DVHtStr},
    {"StaticText14", Kind::label, kRequired, {43, 123, 105, 20}, None, kBoldCentred, LS::levelStr},
    Row{"levelpop", Kind::popup, kRequired, {151, 122, 170, 20}, None, kPlain, {}, LS::levelStr}.withItems(kLevels),
    Row{"sidepop", Kind::popup, kRequired, {151, 151, 113, 21}, None, kPlain, {}, LS::sideStr}.withItems(kSides),
    {"StaticText15", Kind::label, kRequired, {43, 152, 105, 20}, None, kBoldCentred, LS::sideStr},
    {"StaticText7", Kind::label, kRequired, {43, 91, 105, 22}, L | T, kBoldCentred, LS::BodyWtStr},
    {"DateFld", Kind::label, kRequired, {201, 29, 185, 20}, T | R, kCentred, LS::DateStr},
    Row{"PushButton1", Kind::button, kRequired, {240, 415, 136, 20}, None, kPlain, LS::savebtnstr}
        .withState(State::defaultButton),
    {"StaticText5", Kind::label, kRequired, {184, 257, 104, 39}, None, kSmall, LS::DVHtStr},
    Row{"htdiagram", Kind::picture, kRequired, {43, 258, 80, 174}, None, {}, {}, LS::DVHtStr}.withPicture("ttlimbhtsmall"),
    {"capfld", Kind::field, kRequired, {128, 306, 34, 22}, L, kNumber, "0", LS::APPyrOffsetStr},
    {"StaticText51", Kind::label, kRequired, {184, 298, 104, 39}, None, kSmall, LS::APPyrOffsetStr},
    {"StaticText511", Kind::label, kRequired, {184, 345, 104, 39}, None, kSmall, LS::MLPyrOffsetStr},
    {"cLRFld", Kind::field, kRequired, {128, 353, 34, 22}, L, kNumber, "0", LS::MLPyrOffsetStr},
    {"apunits", Kind::label, kRequired, {164, 306, 19, 20}, L | T, kUnits, "cm", "Anterior Posterior Offset Units"},
    {"lrunits", Kind::label, kRequired, {164, 354, 19, 20}, L | T, kUnits, "cm", "Medial Lateral Offset Units"},
    {"htunits", Kind::label, kRequired, {164, 266, 19, 20}, L | T, kUnits, "cm", "Height Units"},
    {"wtunits", Kind::label, kRequired, {202, 92, 19, 20}, L | T, kUnits, "kg", "Weight Units"},

    // The prosthesis picture with its two values, and the smallest medial-lateral value.
    {"prosthCanvas", Kind::picture, kWalking, {20, 51, 124, 212}, L, {}, {}, "Prosthesis"},
    // Made over the picture; the window places them above and below it.
    {"APfld", Kind::label, kWalking, {28, 61, 109, 18}, L, kValueWrapped, "APMax", "Largest Anterior-Posterior Moment"},
    {"APMinFld", Kind::label, kWalking, {27, 245, 109, 18}, L, kValueWrapped, "APMin",
     "Smallest Anterior-Posterior Moment"},
    {"lrMinfld", Kind::label, kWalking, {453, 275, 100, 20}, B, kValue, "LRM", "Smallest Medial-Lateral Moment"},
};

} // namespace

// Returns the single constant table on each call, so every caller sees the same rows in the same
// order.
ControlTable::Rows controls()
{
    return kControls;
}

} // namespace TrialLayout
