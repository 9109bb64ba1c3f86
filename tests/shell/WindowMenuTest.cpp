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

TEST(WindowTiling, PlacesOneToFourWindowsAsInTheWorkedExample)
{
    const Rect area{0, 22, 1280, 778};
    using R = Rect;
    const std::vector<std::vector<R>> expected{
        {R{192, 44, 1088, 756}},
        {R{192, 44, 542, 756}, R{738, 44, 542, 756}},
        {R{192, 44, 540, 758}, R{734, 44, 540, 376}, R{734, 442, 540, 376}},
        {R{192, 44, 540, 376}, R{734, 44, 540, 376}, R{192, 442, 540, 376}, R{734, 442, 540, 376}},
    };
    for (size_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const auto rects = tileRects(n, area);
        ASSERT_EQ(rects.size(), n);
        for (size_t k = 0; k < n; ++k) {
            ASSERT_TRUE(rects[k].has_value());
            EXPECT_EQ(*rects[k], expected[n - 1][k]);
        }
    }
    EXPECT_TRUE(tileRects(0, area).empty());
}

TEST(WindowTiling, FromFiveOnWholeGroupsOfFourStackAndARemainderStays)
{
    const Rect area{0, 22, 1280, 778};
    const auto four = tileRects(4, area);
    const auto five = tileRects(5, area);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(five[k], four[k]);
    EXPECT_FALSE(five[4].has_value());

    const auto eight = tileRects(8, area);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(eight[k + 4], eight[k]);

    const auto eleven = tileRects(11, area);
    EXPECT_TRUE(eleven[7].has_value());
    EXPECT_FALSE(eleven[8].has_value());
    EXPECT_FALSE(eleven[10].has_value());
}

TEST(WindowTiling, TilesStandBesideTheControlPanelsRealFrame)
{
    const Rect area{0, 22, 1280, 778};
    struct Case {
        const char* what;
        std::optional<int> panelFrameRight;
        int tileBorder;
        int leftFree;
    };
    const Case cases[] = {
        {"no panel shown", std::nullopt, 1, 192},
        {"a panel within the room left free", 180, 1, 192},
        // 201 pixels of content and a border of 1 each side: the frame ends at 202.
        {"the panel's frame under a window manager", 202, 1, 206},
        {"no frame at all", 200, 0, 203},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int leftFree = tileLeftFree(area, c.panelFrameRight, c.tileBorder);
        EXPECT_EQ(leftFree, c.leftFree);
        const auto rects = tileRects(2, area, leftFree);
        // The front tile's frame starts beside the panel's; both tiles fill the rest alike.
        EXPECT_EQ(rects[0]->left, leftFree);
        if (c.panelFrameRight) {
            EXPECT_GT(rects[0]->left - c.tileBorder, *c.panelFrameRight);
        }
        EXPECT_EQ(rects[0]->width, (1280 - leftFree) / 2 - 2);
        EXPECT_EQ(rects[1]->left, leftFree + rects[0]->width + 4);
    }
    // The panel's frame further right, on an area that starts right of the screen's edge.
    EXPECT_EQ(tileLeftFree(Rect{100, 0, 1000, 700}, 302, 1), 206);
}

TEST(WindowTiling, TheLowerRowFollowsTheAvailableHeight)
{
    const auto rects = tileRects(4, Rect{10, 30, 1000, 877});
    ASSERT_TRUE(rects[2].has_value());
    EXPECT_EQ(rects[2]->height, 425);
    EXPECT_EQ(rects[2]->top, 30 + 22 + 425 + 22);
    EXPECT_EQ(rects[0]->left, 10 + 192);
}
