#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "shell/WindowMenu.h"

using namespace Globals;

namespace {

WindowInfo trial(const char* title, bool visible = true)
{
    return WindowInfo{WindowKind::trialWindow, visible, title};
}

std::vector<std::string> texts(const WindowMenu& m)
{
    std::vector<std::string> out;
    for (const WindowMenuEntry& e : m.entries)
        out.push_back(e.text);
    return out;
}

} // namespace

TEST(WindowMenu, ListsVisibleDocumentWindowsBackToFrontWithTheFrontOneChecked)
{
    // The control panel and a hidden live view are in the list too.
    const std::vector<WindowInfo> list{trial("A"), {WindowKind::other, true, "Control Panel"}, trial("B"),
                                       {WindowKind::liveView, false, "Live"}, trial("C")};
    const WindowMenu m = buildwindowmenu(list, "No Windows Open");
    EXPECT_EQ(texts(m), (std::vector<std::string>{"C", "B", "A"}));
    ASSERT_EQ(m.entries.size(), 3u);
    EXPECT_FALSE(m.entries[0].checked);
    EXPECT_FALSE(m.entries[1].checked);
    EXPECT_TRUE(m.entries[2].checked);
    EXPECT_EQ(m.entries[2].tag, std::optional<size_t>(0));
    EXPECT_EQ(m.entries[0].tag, std::optional<size_t>(4));
    EXPECT_TRUE(m.tileEnabled);
}

TEST(WindowMenu, OneWindowIsCheckedAndCannotBeTiledAndAnEmptyTitleReadsUntitled)
{
    const WindowMenu one = buildwindowmenu({{WindowKind::setupWindow, true, ""}}, "No Windows Open");
    ASSERT_EQ(one.entries.size(), 1u);
    EXPECT_EQ(one.entries[0], (WindowMenuEntry{"Untitled", 0, true, true}));
    EXPECT_FALSE(one.tileEnabled);
}

TEST(WindowMenu, WithoutDocumentWindowsOneDisabledEntrySaysSo)
{
    const WindowMenu none =
        buildwindowmenu({{WindowKind::other, true, "Control Panel"}, {WindowKind::liveView, false, "Live"}},
                        "No Windows Open");
    ASSERT_EQ(none.entries.size(), 1u);
    EXPECT_EQ(none.entries[0], (WindowMenuEntry{"No Windows Open", std::nullopt, false, false}));
    EXPECT_FALSE(none.tileEnabled);
}

TEST(WindowMenu, FrontWindowLookupsPassOverWhatDoesNotQualify)
{
    const std::vector<WindowInfo> list{{WindowKind::other, true, "Control Panel"},
                                       {WindowKind::liveView, true, "Live"},
                                       trial("hidden", false),
                                       trial("T1"),
                                       trial("T2")};
    EXPECT_EQ(getfrontwindow(list), std::optional<size_t>(1));
    EXPECT_EQ(getdocumentWindow(list), std::optional<size_t>(3));
    EXPECT_EQ(getfrontwindow({{WindowKind::other, true, "panel"}}), std::nullopt);
    EXPECT_EQ(getdocumentWindow({{WindowKind::liveView, true, "Live"}}), std::nullopt);
}

namespace {

bool inside(const Rect& r, const Rect& area)
{
    return r.left >= area.left && r.top >= area.top && r.right() <= area.right() && r.bottom() <= area.bottom();
}

bool overlap(const Rect& a, const Rect& b)
{
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// The room right of the panel on a 1280 x 1024 screen with a panel frame of 203 pixels.
const Rect kScreen{0, 0, 1280, 1024};
constexpr int kPanelRoom = 205;

} // namespace

TEST(WindowTiling, OneToFourWindowsShareTheRoomBesideThePanelWithoutOverlapping)
{
    const Rect room{kPanelRoom, 0, 1280 - kPanelRoom, 1024};
    using R = Rect;
    // Each tile 2 pixels from the next; the lower row ends at the area's bottom edge.
    const std::vector<std::vector<R>> expected{
        {R{205, 0, 1075, 1024}},
        {R{205, 0, 536, 1024}, R{743, 0, 536, 1024}},
        {R{205, 0, 536, 1024}, R{743, 0, 536, 511}, R{743, 513, 536, 511}},
        {R{205, 0, 536, 511}, R{743, 0, 536, 511}, R{205, 513, 536, 511}, R{743, 513, 536, 511}},
    };
    for (size_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const auto frames = tileFrames(std::vector<Size>(n, Size{400, 300}), kScreen, kPanelRoom);
        EXPECT_EQ(frames, expected[n - 1]);
        for (const Rect& f : frames)
            EXPECT_TRUE(inside(f, room));
    }
    EXPECT_TRUE(tileFrames({}, kScreen, kPanelRoom).empty());
}

// Every window the command covers gets a tile of its own on the screen; the
// tiles overlap only where the windows would not read at a smaller size.
TEST(WindowTiling, EveryWindowGetsATileOnTheScreenAtASizeThatReads)
{
    struct Case {
        const char* what;
        Rect area;
        size_t n;
        Size readable;
        bool overlapping;
    };
    const Case cases[] = {
        {"six small windows in a grid", kScreen, 6, Size{300, 300}, false},
        {"five small windows", kScreen, 5, Size{300, 300}, false},
        {"nine small windows", kScreen, 9, Size{300, 300}, false},
        {"six windows too large for a grid", kScreen, 6, Size{520, 480}, true},
        {"four windows wider than a quarter", kScreen, 4, Size{700, 480}, true},
        {"twelve windows on a small screen", Rect{0, 24, 1024, 744}, 12, Size{520, 400}, true},
        {"windows larger than the whole room", Rect{0, 0, 800, 600}, 5, Size{900, 700}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int leftFree = tileLeftFree(c.area, 202);
        const Rect room{c.area.left + leftFree, c.area.top, c.area.width - leftFree, c.area.height};
        const auto frames = tileFrames(std::vector<Size>(c.n, c.readable), c.area, leftFree);
        ASSERT_EQ(frames.size(), c.n);
        bool anyOverlap = false;
        for (size_t k = 0; k < c.n; ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(inside(frames[k], room));
            // The size it reads at, or, where even the room is smaller, no less than half of it.
            EXPECT_GE(frames[k].width, std::min(c.readable.width, room.width / 2));
            EXPECT_GE(frames[k].height, std::min(c.readable.height, room.height / 2));
            for (size_t j = 0; j < k; ++j) {
                anyOverlap = anyOverlap || overlap(frames[j], frames[k]);
                // Overlapping or not, no tile lies exactly over another.
                EXPECT_FALSE(frames[j].left == frames[k].left && frames[j].top == frames[k].top) << j;
            }
        }
        EXPECT_EQ(anyOverlap, c.overlapping);
    }
}

TEST(WindowTiling, ATileIsAsLargeAsItsOwnWindowNeeds)
{
    // A live view that reads smaller than the trial windows keeps its cell.
    const auto frames = tileFrames({Size{700, 480}, Size{400, 300}}, kScreen, kPanelRoom);
    EXPECT_EQ(frames[0], (Rect{205, 0, 700, 1024}));
    EXPECT_EQ(frames[1], (Rect{743, 0, 536, 1024}));
}

TEST(WindowTiling, TilesStandBesideTheControlPanelsRealFrame)
{
    const Rect area{0, 22, 1280, 778};
    struct Case {
        const char* what;
        std::optional<int> panelFrameRight;
        int leftFree;
    };
    const Case cases[] = {
        {"no panel shown", std::nullopt, 192},
        {"a panel within the room left free", 180, 192},
        // 201 pixels of content and a border of 1 each side: the frame ends at 202.
        {"the panel's frame under a window manager", 202, 205},
        {"a wider panel", 240, 243},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int leftFree = tileLeftFree(area, c.panelFrameRight);
        EXPECT_EQ(leftFree, c.leftFree);
        const auto frames = tileFrames(std::vector<Size>(2, Size{400, 300}), area, leftFree);
        EXPECT_EQ(frames[0].left, leftFree);
        if (c.panelFrameRight) {
            EXPECT_GT(frames[0].left, *c.panelFrameRight);
        }
    }
    // The panel's frame further right, on an area that starts right of the screen's edge.
    EXPECT_EQ(tileLeftFree(Rect{100, 0, 1000, 700}, 302), 205);
}
