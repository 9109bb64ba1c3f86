/*
 * Holds the batch window's control table as one constant array, and places the trial window under
 * review beside the batch window without overlapping it.
 */
#include "batch/BatchLayout.h"

#include "batch/BatchReview.h"

namespace BatchLayout {

namespace {

using namespace ControlTable;

// Rows built with withState start disabled, so run, review, previous, next and the separator stay
// inactive until code elsewhere enables them.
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

Globals::Rect reviewFrame(const Globals::Rect& available, const Globals::Rect& batch, Globals::Size readable,
                          Globals::Size smallest)
{
    using Globals::Rect;
    const Rect beside = Globals::besideControlPanel(available);
    // The room on the right begins kReviewGap past the batch window's right edge and runs to the
    // far right and bottom of the space beside the control panel.
    Rect rightOf{batch.right() + kReviewGap, beside.top, 0, 0};
    rightOf.width = beside.right() - rightOf.left;
    rightOf.height = beside.bottom() - rightOf.top;
    // The room below spans the full width of that space, starting kReviewGap under the batch
    // window.
    Rect below{beside.left, batch.bottom() + kReviewGap, beside.width, 0};
    below.height = beside.bottom() - below.top;
    // A room with no positive width or height counts as zero area, so it can never be the larger;
    // long long keeps the product from overflowing int.
    const auto area = [](const Rect& r) {
        return r.width > 0 && r.height > 0 ? static_cast<long long>(r.width) * r.height : 0LL;
    };
    // On equal areas the room on the right wins.
    const Rect& larger = area(rightOf) >= area(below) ? rightOf : below;
    // For example, with readable 800x600, smallest 400x300, right 500x900 and below 1200x400:
    // neither holds readable, both hold smallest, and areas of 450000 against 480000 pick below.
    for (const Globals::Size& size : {readable, smallest}) {
        const auto holds = [&](const Rect& r) { return r.width >= size.width && r.height >= size.height; };
        if (holds(rightOf) && holds(below))
            return larger;
        if (holds(rightOf) || holds(below))
            return holds(rightOf) ? rightOf : below;
    }
    return Globals::fitFrame(larger, available, smallest);
}

} // namespace BatchLayout
