/*
 * Describes the preferences window's controls as one constant table, which controls() hands out
 * for the window to build from. Each row names a control, its kind, the group box it sits in
 * (empty for the window itself), its rectangle, its anchoring, look and texts. Some rows also
 * carry pop-up items, help text or a starting state. Rows are listed in the order the window
 * creates its controls, which is also the keyboard focus order, so moving a row changes the tab
 * order.
 */
#include "prefs/PrefsLayout.h"

#include "texts/LocalizationStrings.h"

namespace PrefsLayout {

namespace {

namespace LS = LocalizationStrings;
using namespace ControlTable;

// The row order must match PrefsForm::ListIndexbyUnits: row 0 metric, row 1 US.
constexpr Text kUnits[] = {LS::MetricStr, LS::USStr};
// These are the three fixed texts of kRateRows, in the row order ListIndexbyRate expects: 50, 100,
// then 150 Hz.
constexpr Text kRates[] = {kRateRows[0], kRateRows[1], kRateRows[2]};
// Row 0 is NiMH and row 1 alkaline, matching ListIndexbyBattery.
constexpr Text kBatteries[] = {LS::NIMHStr, LS::AlkStr};

constexpr Look kCentred{0, false, std::nullopt, Across::centre};
// Used only for the "Slow" and "Fast" captions under the stance-time slider.
constexpr Look kSmall{9, false, std::nullopt, Across::left, Down::top, true};
// Every row is pinned to the left and top edges; the window has a fixed size, so no control moves
// or stretches.
constexpr unsigned kFixed = Lock::left | Lock::top;

// Each rectangle is in window coordinates, even inside a group: autoRotBox at x 20 lies within
// GroupBox2, which spans x 13 to 294. Custom rows such as cadenceslider and ConnectionPop get
// their widgets from prefWin. cadencefld starts as ".87", the label for the slider's built value
// of 87, and prefWin rewrites it from the slider.
constexpr Row kControls[] = {
    {"GroupBox2", Kind::group, "", {13, 10, 281, 268}, kFixed, {}, LS::DataStr},
    {"StaticText1", Kind::label, "GroupBox2", {20, 43, 102, 20}, kFixed, kCentred, LS::UnitsStr},
    Row{"unitpop", Kind::popup, "GroupBox2", {126, 43, 119, 20}, kFixed, {}, {}, LS::UnitsStr}.withItems(kUnits),
    {"StaticText2", Kind::label, "GroupBox2", {20, 82, 102, 20}, kFixed, kCentred, LS::SampleStr},
    Row{"ratepop", Kind::popup, "GroupBox2", {126, 81, 119, 20}, kFixed, {}, {}, LS::SampleStr}
        .withItems(kRates)
        .withHelp(LS::SampleRateHelpStr),
    Row{"autoRotBox", Kind::check, "GroupBox2", {20, 114, 267, 33}, kFixed, {}, LS::CorrectAngleStr}
        .withHelp(LS::CorrectAngleHelpStr)
        .withState(State::checked),
    Row{"cadenceslider", Kind::custom, "GroupBox2", {172, 197, 100, 16}, kFixed, {}, {}, LS::StanceTimeStr}
        .withHelp(LS::StanceTimeHelpStr),
    Row{"StaticText5", Kind::label, "GroupBox2", {20, 191, 108, 20}, kFixed, kCentred, LS::StanceTimeStr}
        .withHelp(LS::StanceTimeHelpStr),
    // "Slow" under the slider's high end, "Fast" under its low end.
    {"StaticText6", Kind::label, "GroupBox2", {222, 223, 65, 20}, kFixed, kSmall, LS::SlowStr},
    {"StaticText7", Kind::label, "GroupBox2", {135, 223, 82, 20}, kFixed, kSmall, LS::FastStr},
    Row{"cadencefld", Kind::label, "GroupBox2", {135, 191, 43, 20}, kFixed, {}, ".87", LS::StanceTimeStr}
        .withHelp(LS::StanceTimeHelpStr),
    Row{"autoZeroBox", Kind::check, "GroupBox2", {20, 151, 267, 36}, kFixed, {}, LS::AutoZeroAxStr}
        .withHelp(LS::AutoResetHelpStr)
        .withState(State::checked),
    {"analysischeck", Kind::check, "GroupBox2", {35, 246, 252, 20}, kFixed, {}, LS::enableAnalysisStr},

    {"GroupBox1", Kind::group, "", {306, 10, 298, 106}, kFixed, {}, LS::BTStr},
    {"StaticText3", Kind::label, "GroupBox1", {324, 31, 260, 20}, kFixed, {}, LS::portStr},
    {"PushButton4", Kind::button, "GroupBox1", {324, 85, 260, 20}, kFixed, {}, LS::EditPortName},
    {"ConnectionPop", Kind::custom, "GroupBox1", {324, 54, 260, 27}, kFixed, {}, {}, LS::portStr},

    Row{"savebtn", Kind::button, "", {463, 409, 141, 20}, kFixed, {}, LS::savebtnstr}.withState(State::defaultButton),
    {"cancelbtn", Kind::button, "", {306, 409, 138, 20}, kFixed, {}, LS::Cancelstr},

    {"GroupBox3", Kind::group, "", {306, 297, 293, 107}, kFixed, {}, LS::StandBalStr},
    {"antbiasfld", Kind::field, "GroupBox3", {504, 329, 80, 22}, kFixed, {}, {}, LS::AntbalStr},
    {"LatBiasFld", Kind::field, "GroupBox3", {504, 363, 80, 22}, kFixed, {}, {}, LS::LatBalStr},
    {"StaticText8", Kind::label, "GroupBox3", {324, 331, 168, 20}, kFixed, kCentred, LS::AntbalStr},
    {"StaticText9", Kind::label, "GroupBox3", {324, 365, 168, 20}, kFixed, kCentred, LS::LatBalStr},

    {"GroupBox4", Kind::group, "", {306, 128, 298, 63}, kFixed, {}, LS::BattStr},
    {"StaticText4", Kind::label, "GroupBox4", {324, 159, 45, 20}, kFixed, kCentred, LS::typeStr},
    Row{"battPop", Kind::popup, "GroupBox4", {390, 159, 179, 20}, kFixed, {}, {}, LS::BattStr}
        .withItems(kBatteries)
        .withHelp(LS::battTypeStr),

    {"pyramidoptions", Kind::group, "", {306, 214, 298, 64}, kFixed, {}, LS::DVStr},
    {"PushButton3", Kind::button, "pyramidoptions", {336, 246, 233, 20}, kFixed, {}, LS::VerifyConfigStr},

    {"GroupBox6", Kind::group, "", {13, 290, 281, 50}, kFixed, {}, LS::LanguageStr},
    {"StaticText10", Kind::label, "GroupBox6", {52, 314, 193, 20}, kFixed, {}, LS::AALangNameStr},

    {"GroupBox7", Kind::group, "", {13, 352, 279, 64}, kFixed, {}, LS::ProgExtStr},
    {"PushButton1", Kind::button, "GroupBox7", {58, 379, 88, 20}, kFixed, {}, "QUIL"},
    // Reserved for another program; it never does anything.
    Row{"PushButton2", Kind::button, "GroupBox7", {156, 378, 89, 21}, kFixed, {}, "Sestrel"}.withState(
        State::disabled),
};

} // namespace

// The table is a namespace-scope constant, so the rows it refers to stay valid for the life of the
// program.
ControlTable::Rows controls() { return kControls; }

} // namespace PrefsLayout
