#include "batch/BatchLayout.h"

#include "batch/BatchReview.h"

namespace BatchLayout {

namespace {

using namespace ControlTable;

constexpr Row kControls[] = {
    {"ProgressBar1", Kind::custom, "", {54, 179, 296, 20}, Lock::left | Lock::top, {}, {}, "Batch progress"},
    Row{"runbtn", Kind::button, "", {270, 232, 125, 20}, Lock::left | Lock::top, {}, kRunCaption}
        .withState(State::disabled),
    {"cancelbtn", Kind::button, "", {19, 232, 80, 20}, Lock::left | Lock::top, {}, "Cancel"},
    {"folderpathfld", Kind::notes, "", {100, 14, 295, 80}, Lock::left | Lock::top, {10, false, 0x000000}, kNoFolder,
     "Batch Input Folder"},
    {"StaticText1", Kind::label, "", {9, 14, 78, 43}, Lock::left | Lock::top,
     {0, false, 0x000000, Across::left, Down::top, true}, "Batch Input  Folder:"},
    {"statusfld", Kind::label, "", {9, 140, 394, 34}, Lock::left | Lock::top,
     {0, false, kStatusColour, Across::centre, Down::top, true}, kStartStatus},
    Row{"Separator2", Kind::custom, "", {66, 211, 273, 9}, Lock::left | Lock::top, {}, {}, "Separator"}
        .withState(State::disabled),
    Row{"reviewbtn", Kind::button, "", {99, 106, 152, 20}, Lock::left | Lock::top, {}, Batch::kReviewCaption}
        .withState(State::disabled),
    Row{"prevbtn", Kind::bevel, "", {263, 106, 60, 22}, Lock::left | Lock::top, {12}, "Previous"}
        .withState(State::disabled),
    Row{"nextbtn", Kind::bevel, "", {335, 106, 60, 22}, Lock::left | Lock::top, {12}, "Next"}
        .withState(State::disabled),
};

} // namespace

ControlTable::Rows controls() { return kControls; }

} // namespace BatchLayout
