/*
 * Holds the live window's whole layout as one constant table of rows, which controls() hands out
 * unchanged. Each row names a control, its kind and its parent by name (empty for the window
 * itself). It then gives the rectangle at design size, the edges the control keeps on resize, a
 * look and its texts. The one-letter lock names and the shared looks above the table keep the rows
 * short.
 */
#include "live/LiveLayout.h"

#include "texts/LocalizationStrings.h"

namespace Live {

namespace {

namespace LS = LocalizationStrings;
using namespace ControlTable;
// One-letter aliases of the Lock edges, OR-ed together in the rows: L | R | B keeps a control's
// left, right and bottom edges, A keeps all four, and None keeps none (the two pages and the
// snapshot button).
constexpr unsigned L = Lock::left, T = Lock::top, R = Lock::right, B = Lock::bottom, A = Lock::all, None = Lock::none;

// Navy in 0xRRGGBB order, the colour of the walking page's side, toe, heel and unit captions.
constexpr std::uint32_t kNavy = 0x000080;

// The labels' texts stand at their tops.
constexpr Look kPlain{0, false, std::nullopt, Across::left, Down::top};
constexpr Look kNavyText{0, false, kNavy, Across::left, Down::top};
constexpr Look kNavyCentred{0, false, kNavy, Across::centre, Down::top};
constexpr Look kNavyWrapped{0, false, kNavy, Across::left, Down::top, true};
constexpr Look kNavy12{12, false, kNavy, Across::left, Down::top};
// The bold 12-pixel looks are used only by the value fields lrfld, anglefld, axfld, APfld, ProFld
// and momentfld. Their rows carry a starting text such as "LRM" or "0%".
constexpr Look kValue{12, true, std::nullopt, Across::left, Down::top};
constexpr Look kValueCentred{12, true, std::nullopt, Across::centre, Down::top, true};
constexpr Look kTitle{16, true, std::nullopt, Across::left, Down::top, true};

// The tabs follow the order of kStandingPage (0) and kWalkingPage (1).
constexpr Text kPages[] = {LS::StandingStr, LS::WalkingStr};
constexpr Text kWeightRows[] = {LS::WeightStr, LS::PercentBodyStr};
// The display span's two choices, one second then four, are the only spans that apTimeLabels and
// mlTimeLabels label.
constexpr Text kTimeRows[] = {LS::onesecondscalestr, LS::foursecondscalestr};

// Parents come before the rows that name them: the mode panel first, its two pages next, then each
// page's controls. Rows written as Row{...} add items, a state or a picture through chained calls.
// Rectangles are x, y, width and height in design-size pixels of the window's content, even for
// the pages' controls. For example, lrgraph at {174, 386, 440, 201} is the strip whose middle,
// 394, lrfld moves to.
constexpr Row kControls[] = {
    Row{"modePanel", Kind::custom, "", {6, 0, 786, 594}, A, {}, {}, {LS::StandingStr, " / ", LS::WalkingStr}}
        .withItems(kPages),
    {"standingPage", Kind::page, "modePanel", {}, None, {}, LS::StandingStr},
    {"walkingPage", Kind::page, "modePanel", {}, None, {}, LS::WalkingStr},
    // Created at 380; the first sizing of the window puts it at the middle of its strip.
    {"lrfld", Kind::label, "walkingPage", {380, 361, 39, 20}, L | R | B, kValue, "LRM", "Medial-Lateral Moment"},
    {"StaticText3", Kind::label, "walkingPage", {183, 361, 39, 20}, L | B, kNavyCentred, LS::LeftStr},
    {"StaticText4", Kind::label, "walkingPage", {562, 360, 44, 20}, R | B, kNavyText, LS::rightstr},
    {"anglefld", Kind::label, "walkingPage", {89, 365, 48, 16}, L | B, kValueCentred, "Angle", "Vizudad Angle"},
    {"APfld1", Kind::label, "walkingPage", {15, 42, 32, 20}, L | T, kNavyWrapped, LS::ToeStr},
    {"APfld11", Kind::label, "walkingPage", {15, 332, 32, 17}, L | B, kNavyText, LS::heelstr},
    {"axfld", Kind::label, "standingPage", {67, 93, 143, 20}, L | T, kValue, LS::wtStr},
    {"axgraph", Kind::custom, "standingPage", {57, 125, 162, 411}, L | T | B, {}, {}, LS::WtDistStr},
    {"angleGraph", Kind::custom, "walkingPage", {46, 386, 82, 82}, L | B, {}, {}, LS::AngleStr},
    {"anglebox", Kind::check, "walkingPage", {9, 474, 161, 42}, L | B, {12}, LS::tracklive},
    {"StaticText10", Kind::label, "standingPage", {370, 551, 90, 20}, L | B, kPlain, LS::AntbalStr},
    {"StaticText11", Kind::label, "standingPage", {544, 550, 90, 20}, L | B, kPlain, LS::LatBalStr},
    {"StaticText12", Kind::label, "standingPage", {370, 43, 397, 45}, L | T | R, kTitle, LS::MomentBalanceStr},
    {"StaticText13", Kind::label, "standingPage", {24, 43, 228, 45}, L | T, kTitle, LS::WtDistStr},
    {"lrgraph", Kind::custom, "walkingPage", {174, 386, 440, 201}, L | R | B, {}, {}, {LS::MomentStr, " LRM"}},
    {"lrfld121", Kind::label, "walkingPage", {46, 363, 43, 20}, L | B, kNavy12, LS::AngleStr},
    Row{"wtpop", Kind::popup, "standingPage", {67, 549, 143, 20}, L | B, {}, {}, LS::wtStr}
        .withItems(kWeightRows)
        .withState(State::fitText),
    {"antbiasdisplay", Kind::label, "standingPage", {464, 551, 58, 20}, L | B, kPlain, {}, LS::AntbalStr},
    {"latbiasdisplay", Kind::label, "standingPage", {631, 550, 57, 20}, L | B, kPlain, {}, LS::LatBalStr},
    {"APfld", Kind::label, "walkingPage", {8, 178, 42, 33}, L, kValueCentred, "APM  ", "Anterior-Posterior Moment"},
    Row{"displayscalePop", Kind::popup, "walkingPage", {14, 565, 157, 22}, L | B, {}, {}, LS::foursecondscalestr}
        .withItems(kTimeRows)
        .withState(State::fitText),
    {"stanceGraph", Kind::custom, "walkingPage", {626, 386, 153, 201}, R | B, {}, {},
     {LS::ProsthesisAbbrev, " / ", LS::ContralateralAbbrev}},
    {"lrfld12", Kind::label, "walkingPage", {661, 361, 78, 20}, R | B, kNavy12, LS::wtStr},
    {"ProFld", Kind::label, "walkingPage", {741, 364, 38, 16}, R | B, kValueCentred, "0%",
     "Prosthesis Share of Body Weight"},
    Row{"snapshotbtn", Kind::bevel, "standingPage", {253, 125, 79, 102}, None, {}, LS::SnapshotStr}
        .withPicture("camera60")
        .withState(State::iconAbove),
    {"apgraph", Kind::custom, "walkingPage", {53, 36, 734, 316}, A, {}, {}, {LS::MomentStr, " APM"}},
    {"momentfld", Kind::label, "standingPage", {344, 93, 435, 20}, L | T | R, kValue, LS::MomentStr},
    {"COPGraph", Kind::custom, "standingPage", {370, 125, 397, 411}, A, {}, {}, LS::MomentBalanceStr},
};

} // namespace

// Hands out the compile-time table above, so every call sees the same rows in the same order.
ControlTable::Rows controls()
{
    return kControls;
}

} // namespace Live
