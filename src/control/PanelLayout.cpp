/*
 * Holds the control tables of the control panel and of the connect dialog as constant arrays of
 * ControlTable::Row, and answers lookups into them by name. It also places the panel on the screen
 * and picks the window to close next when the panel closes. Rows are built with brace
 * initialisers, and chained with* calls add pictures, help, items and state flags. controls() and
 * geometryOf() read the same array, so a row added there is seen by both.
 */
#include "control/PanelLayout.h"

#include "texts/LocalizationStrings.h"

namespace {

namespace LS = LocalizationStrings;
using namespace ControlTable;

} // namespace

namespace ControlPanel {

namespace {

// The tab panel's two captions, listed in the same order as the livePage and trialPage rows below.
constexpr Text kTabs[] = {LS::livestr, LS::TrialStr};

// The link states' lines: dark blue-grey, 12 pixels.
constexpr Look kStatus{12, false, 0x0C1E38};
// The captions of the bevel buttons and the notes' title.
constexpr Look kBold12{12, true};
// Shorthand for a disabled control. Rows combine it with other State flags, e.g. checkable | kOff
// for Laser and Play.
constexpr unsigned kOff = State::disabled;

// Each parent row comes before the rows that name it: controltabs before its pages, and each page
// before its controls. Rects read left, top, width, height. The tab panel's {6, -6, 189, 511} ends
// at -6 + 511 = 505, which is where the header's {30, 505, 142, 40} begins, and the header in turn
// ends at 545, where debug starts.
constexpr Row kControls[] = {
    Row{"controltabs", Kind::custom, "", {6, -6, 189, 511}, Lock::all, {}, {}, LS::ControlPanelStr}.withItems(kTabs),
    {"livePage", Kind::page, "controltabs", {}, Lock::none, {}, LS::livestr},
    {"trialPage", Kind::page, "controltabs", {}, Lock::none, {}, LS::TrialStr},
    Row{"connectbtn", Kind::bevel, "livePage", {9, 56, 182, 48}, Lock::none, kBold12, LS::ConnectStr}
        .withPicture("kavrenquarter60")
        .withHelp(LS::HelpBTStr),
    Row{"zerobtn", Kind::bevel, "livePage", {9, 238, 182, 48}, Lock::none, kBold12, LS::ZeroStr}
        .withPicture("quorvel601")
        .withHelp(LS::helpresetnoload)
        .withState(kOff),
    {"masterindicator", Kind::custom, "livePage", {10, 34, 15, 15}, Lock::none, {}, {}, "Master link lamp"},
    {"dataindicator", Kind::custom, "livePage", {10, 294, 15, 15}, Lock::none, {}, {}, "Data lamp"},
    {"sensorindicator", Kind::custom, "livePage", {10, 215, 15, 15}, Lock::none, {}, {}, "Sensor link lamp"},
    Row{"batteryimg", Kind::custom, "livePage", {42, 109, 42, 19}, Lock::none, {}, {}, "Battery Condition"}
        .withHelp("Battery Condition"),
    Row{"recbtn", Kind::bevel, "livePage", {140, 317, 50, 50}}
        .withPicture("clapper")
        .withHelp(LS::helpAction)
        .withState(kOff),
    {"statuspyramid", Kind::label, "livePage", {27, 212, 171, 22}, Lock::none, kStatus, LS::PyramidStatusStr},
    {"StatusMaster", Kind::label, "livePage", {27, 31, 171, 22}, Lock::none, kStatus, LS::ConnectionStr},
    // Shown only when the preferences offer analysis.
    Row{"analyzebtn", Kind::bevel, "trialPage", {11, 61, 179, 66}, Lock::none, kBold12, LS::AnalyzeStr}
        .withPicture("brain_icon_white")
        .withState(kOff | State::hidden),
    Row{"Saveasbtn", Kind::bevel, "trialPage", {11, 132, 179, 66}, Lock::none, kBold12, LS::savebtnstr}
        .withPicture("DATAICON60")
        .withState(kOff),
    Row{"Printbtn", Kind::bevel, "trialPage", {11, 204, 179, 66}, Lock::none, kBold12, LS::PrintStr}
        .withPicture("printer")
        .withState(kOff),
    Row{"BTINDICATOR", Kind::picture, "livePage", {18, 107, 15, 21}, Lock::none, {}, {}, "Bluetooth"}
        .withPicture("BLUETOOTH20disabled")
        .withState(kOff),
    // The notes grow with the trial page.
    {"notefld", Kind::notes, "trialPage", {11, 388, 179, 111}, Lock::left | Lock::top | Lock::bottom, {10}, {},
     LS::NotesStr},
    {"filefld", Kind::label, "trialPage", {11, 27, 179, 33}, Lock::none,
     {10, false, 0x004080, Across::left, Down::top, true}, LS::FileStr},
    {"statusdata", Kind::label, "livePage", {27, 291, 171, 22}, Lock::none, kStatus, LS::GaitStatusStr},
    {"StaticText1", Kind::label, "trialPage", {11, 368, 100, 20}, Lock::none, kBold12, LS::NotesStr},
    Row{"correctoffsetsbox", Kind::check, "trialPage", {13, 336, 172, 27}, Lock::none, {}, "Correct For Offsets"}
        .withState(State::checked),
    Row{"laserbtn", Kind::bevel, "livePage", {91, 107, 90, 21}, Lock::none, kBold12, LS::laserstr}
        .withHelp(LS::HelpLaserStr)
        .withState(State::checkable | kOff),
    Row{"playbtn", Kind::bevel, "livePage", {76, 317, 50, 50}}
        .withPicture("AIM")
        .withHelp(LS::helpstreamdata)
        .withState(State::checkable | kOff),
    Row{"pausebtn", Kind::bevel, "livePage", {9, 318, 50, 50}}
        .withPicture("Stop")
        .withHelp(LS::helpstopstream)
        .withState(State::checkable | State::checked | kOff),
    Row{"processbtn", Kind::bevel, "livePage", {9, 371, 182, 48}, Lock::none, kBold12, LS::processStr}
        .withPicture("gears")
        .withHelp(LS::HelpProcessStepsStr)
        .withState(kOff),
    Row{"magnifybox", Kind::check, "trialPage", {13, 279, 172, 32}, Lock::none, {}, LS::AutoScaleStr}
        .withState(State::checked),
    Row{"setupbtn", Kind::bevel, "livePage", {9, 158, 182, 48}, Lock::none, kBold12, LS::SetupStr}
        .withPicture("Prosthesis40")
        .withHelp(LS::HelpSetupStr),
    {"StatusSetup", Kind::label, "livePage", {27, 132, 171, 22}, Lock::none, kStatus, LS::DefinitionStr},
    {"setupindicator", Kind::custom, "livePage", {10, 135, 15, 15}, Lock::none, {}, {}, "Prosthesis definition lamp"},
    // The marker of the master unit's Check button, hidden.
    Row{"btnstatus", Kind::label, "livePage", {182, -6, 13, 17}, Lock::none, {}, ".", "Check button"}
        .withState(State::hidden),
    Row{"showgreenbox", Kind::check, "trialPage", {13, 308, 172, 27}, Lock::none, {}, LS::greenzonestr}
        .withState(State::checked),
    // The logo and the diagnostic line keep their distance from the bottom.
    // The logo stands 6 pixels higher than the design's 511, in the gap
    // between the tab panel (down to 505) and the line (from 545): at 511 its
    // last 6 rows lay under the line, which paints its own background.
    Row{"header", Kind::picture, "", {30, 505, 142, 40}, Lock::left | Lock::bottom, {}, {}, "Kavren"}
        .withPicture("KavrenLogoTiny"),
    {"debug", Kind::label, "", {6, 545, 185, 15}, Lock::left | Lock::bottom, {}, "-", "Diagnostics"},
};

} // namespace

// Returns kControls itself, converted to ControlTable::Rows; the array is a namespace-scope
// constant that lives for the whole program.
ControlTable::Rows controls()
{
    return kControls;
}

// Searches the same table that controls() returns, so a null result means no row carries that
// name.
const ControlTable::Row* geometryOf(std::string_view name)
{
    return ControlTable::find(kControls, name);
}

Globals::Rect placement(const Globals::Rect& available)
{
    // The frame starts 17 pixels down and loses those 17 from its height, so its bottom stays on
    // the available area's bottom. For example, a top of 23 and a height of 800 give a top of 40
    // and a height of 783. The width is always the design width.
    return Globals::Rect{available.left, available.top + 17, kDesignWidth, available.height - 17};
}

} // namespace ControlPanel

namespace ControlPanel {

std::optional<size_t> nextToClose(const std::vector<bool>& floatingFrontToBack)
{
    const size_t n = floatingFrontToBack.size();
    // An empty list or a lone window gives nothing, even when that window is not floating.
    if (n < 2)
        return std::nullopt;
    // The last entry is the backmost. When it is floating, the one in front of it is chosen
    // instead: [false, false, true] gives 1, and [false, true, false] gives 2. Only the last flag
    // is read.
    return floatingFrontToBack[n - 1] ? n - 2 : n - 1;
}

} // namespace ControlPanel

namespace ConnectDialog {

namespace {

// In creation order; the picture reaches past the window's left, top and bottom edges.
constexpr Row kControls[] = {
    Row{"alerticon", Kind::picture, "", {-3, -4, 216, 300}, Lock::none, {}, {}, LS::str6}.withPicture("pushthebtn"),
    Row{"PushButton1", Kind::button, "", {325, 266, 287, 20}, Lock::none, {}, LS::ReadyStr}
        .withState(State::defaultButton),
    {"alertfld", Kind::label, "", {244, 14, 348, 175}, Lock::none,
     {14, false, std::nullopt, Across::left, Down::top, true}, {LS::str6, "\n\n", LS::str7}},
    {"PushButton2", Kind::button, "", {219, 266, 100, 20}, Lock::none, {}, LS::Cancelstr},
    {"portfld", Kind::label, "", {325, 201, 284, 21}, Lock::none, {}, {LS::ConnectToStr, ": "}},
    {"LiveConnectionPop", Kind::custom, "", {325, 227, 287, 27}, Lock::none, {}, {}, {LS::ConnectToStr, ": "}},
};

} // namespace

// Returns the dialog's own kControls, a separate array from the panel's; each sits in its own
// namespace's unnamed namespace.
ControlTable::Rows controls()
{
    return kControls;
}

// Searches only the dialog's rows, so a panel control's name gives null here.
const ControlTable::Row* geometryOf(std::string_view name)
{
    return ControlTable::find(kControls, name);
}

} // namespace ConnectDialog
