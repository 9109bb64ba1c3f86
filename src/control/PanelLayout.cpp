#include "control/PanelLayout.h"

#include <array>

namespace ControlPanel {

namespace {

using P = Place;

// In creation order.
constexpr std::array<ControlGeometry, 31> kControls{{
    {"controltabs", P::window, 6, -6, 189, 511},
    {"connectbtn", P::livePage, 9, 56, 182, 48},
    {"zerobtn", P::livePage, 9, 238, 182, 48},
    {"masterindicator", P::livePage, 10, 34, 15, 15},
    {"dataindicator", P::livePage, 10, 294, 15, 15},
    {"sensorindicator", P::livePage, 10, 215, 15, 15},
    {"batteryimg", P::livePage, 42, 109, 42, 19},
    {"recbtn", P::livePage, 140, 317, 50, 50},
    {"statuspyramid", P::livePage, 27, 212, 171, 22},
    {"StatusMaster", P::livePage, 27, 31, 171, 22},
    {"analyzebtn", P::trialPage, 11, 61, 179, 66},
    {"Saveasbtn", P::trialPage, 11, 132, 179, 66},
    {"Printbtn", P::trialPage, 11, 204, 179, 66},
    {"BTINDICATOR", P::livePage, 18, 107, 15, 21},
    {"notefld", P::trialPage, 11, 388, 179, 111},
    {"filefld", P::trialPage, 11, 27, 179, 33},
    {"statusdata", P::livePage, 27, 291, 171, 22},
    {"StaticText1", P::trialPage, 11, 368, 100, 20},
    {"correctoffsetsbox", P::trialPage, 13, 336, 172, 27},
    {"laserbtn", P::livePage, 91, 107, 90, 21},
    {"playbtn", P::livePage, 76, 317, 50, 50},
    {"pausebtn", P::livePage, 9, 318, 50, 50},
    {"processbtn", P::livePage, 9, 371, 182, 48},
    {"magnifybox", P::trialPage, 13, 279, 172, 32},
    {"setupbtn", P::livePage, 9, 158, 182, 48},
    {"StatusSetup", P::livePage, 27, 132, 171, 22},
    {"setupindicator", P::livePage, 10, 135, 15, 15},
    {"btnstatus", P::livePage, 182, -6, 13, 17},
    {"showgreenbox", P::trialPage, 13, 308, 172, 27},
    {"header", P::window, 30, 511, 142, 40},
    {"debug", P::window, 6, 545, 185, 15},
}};

} // namespace

std::span<const ControlGeometry> controls()
{
    return kControls;
}

const ControlGeometry* geometryOf(std::string_view name)
{
    for (const ControlGeometry& c : kControls)
        if (c.name == name)
            return &c;
    return nullptr;
}

Globals::Rect placement(const Globals::Rect& available)
{
    return Globals::Rect{available.left, available.top + 17, kDesignWidth, available.height - 17};
}

} // namespace ControlPanel

namespace ControlPanel {

std::optional<size_t> nextToClose(const std::vector<bool>& floatingFrontToBack)
{
    const size_t n = floatingFrontToBack.size();
    if (n < 2)
        return std::nullopt;
    return floatingFrontToBack[n - 1] ? n - 2 : n - 1;
}

} // namespace ControlPanel

namespace ConnectDialog {

namespace {

// In creation order; the picture reaches past the window's left, top and bottom edges.
constexpr std::array<ControlGeometry, 6> kControls{{
    {"alerticon", -3, -4, 216, 300},
    {"PushButton1", 325, 266, 287, 20},
    {"alertfld", 244, 14, 348, 175},
    {"PushButton2", 219, 266, 100, 20},
    {"portfld", 325, 201, 284, 21},
    {"LiveConnectionPop", 325, 227, 287, 27},
}};

} // namespace

std::span<const ControlGeometry> controls()
{
    return kControls;
}

const ControlGeometry* geometryOf(std::string_view name)
{
    for (const ControlGeometry& c : kControls)
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace ConnectDialog
