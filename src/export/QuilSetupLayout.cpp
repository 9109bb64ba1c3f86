/*
 * Holds the fixed table of the setup window's controls. Each row gives a control's name, kind,
 * rectangle and caption. controls() hands the table to the window builder, and QUILSetup then
 * looks each control up by its name.
 */
#include "export/QuilSetupLayout.h"

#include "export/QuilSettings.h"

namespace QuilSetupLayout {

namespace {

using namespace ControlTable;

// The names in these rows are the keys QUILSetup passes to WindowBuilder::get, so renaming a row
// means renaming its lookup there too.
constexpr Row kControls[] = {
    Row{"Canvas1", Kind::picture, "", {38, 18, 452, 193}, Lock::none, {}, {}, "QUIL"}.withPicture(
        "QUILSoftwareLogoHorizontalSmall"),
    {"StaticText1", Kind::label, "", {30, 273, 428, 20}, Lock::none, {18}, QUIL::kPathCaption},
    {"PathFld", Kind::field, "", {30, 296, 452, 22}, Lock::none, {}, {}, QUIL::kPathCaption},
    {"PushButton1", Kind::button, "", {402, 330, 80, 20}, Lock::none, {}, "Browse"},
    {"PushButton2", Kind::button, "", {311, 380, 80, 20}, Lock::none, {}, "Cancel"},
    {"PushButton3", Kind::button, "", {410, 380, 80, 20}, Lock::none, {}, "Save"},
    {"quilenablecheck", Kind::check, "", {173, 223, 201, 20}, Lock::none, {}, QUIL::kEnableCaption},
};

} // namespace

// kControls has static storage, so the rows handed out refer to data that lasts as long as the
// program.
ControlTable::Rows controls() { return kControls; }

} // namespace QuilSetupLayout
