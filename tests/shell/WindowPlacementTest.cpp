#include <gtest/gtest.h>

#include "shell/WindowPlacement.h"

using namespace Globals;

TEST(WindowPlacement, AFrameIsFittedOntoTheAvailableArea)
{
    const Rect area{0, 24, 1280, 1000};
    const Size smallest{502, 345};
    struct Case {
        const char* what;
        Rect frame;
        Rect fitted;
    };
    const Case cases[] = {
        {"already on the area", Rect{208, 46, 800, 600}, Rect{208, 46, 800, 600}},
        {"one pixel past the right and bottom edges", Rect{208, 46, 1073, 979}, Rect{207, 45, 1073, 979}},
        {"taller than the area", Rect{208, 46, 1073, 1100}, Rect{207, 24, 1073, 1000}},
        {"off the left and top", Rect{-50, 0, 600, 400}, Rect{0, 24, 600, 400}},
        {"wider than the area", Rect{100, 100, 2000, 400}, Rect{0, 100, 1280, 400}},
        {"smaller than the window can be, past the edge", Rect{900, 800, 300, 200}, Rect{778, 679, 502, 345}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitFrame(c.frame, area, smallest), c.fitted);
    }
    // A window that cannot be made small enough keeps its title bar on the area.
    EXPECT_EQ(fitFrame(Rect{300, 300, 600, 500}, Rect{0, 0, 640, 480}, Size{700, 520}), (Rect{0, 0, 700, 520}));
}

TEST(WindowPlacement, BesideThePanelAWindowKeepsItsSizeWhereItFits)
{
    EXPECT_EQ(besideControlPanel(Rect{0, 0, 1280, 1024}, Size{552, 505}, Size{552, 505}), (Rect{208, 22, 552, 505}));
    // On a short screen it rises rather than running off the bottom, and shrinks where it can.
    EXPECT_EQ(besideControlPanel(Rect{0, 24, 1024, 500}, Size{552, 505}, Size{552, 505}), (Rect{208, 24, 552, 505}));
    EXPECT_EQ(besideControlPanel(Rect{0, 24, 1024, 500}, Size{552, 505}, Size{300, 200}), (Rect{208, 24, 552, 500}));
}

TEST(WindowPlacement, NewWindowsCascadeFromTheLastAndStayOnTheArea)
{
    const Rect area{0, 0, 1280, 1024};
    const Rect first{208, 22, 1072, 1002};
    const Size smallest{802, 570};
    Rect last = first;
    int restarts = 0;
    for (int k = 1; k <= 30; ++k) {
        SCOPED_TRACE(k);
        const Rect next = cascadeFrame(last, first, area, 25, smallest);
        if (next == first) {
            ++restarts;
        } else {
            EXPECT_EQ(next.left, last.left + 25);
            EXPECT_EQ(next.top, last.top + 25);
        }
        EXPECT_GE(next.width, smallest.width);
        EXPECT_GE(next.height, smallest.height);
        EXPECT_LE(next.right(), area.right());
        EXPECT_LE(next.bottom(), area.bottom());
        last = next;
    }
    EXPECT_GE(restarts, 1);
    // A window the user made smaller cascades at its own size.
    EXPECT_EQ(cascadeFrame(Rect{300, 100, 802, 600}, first, area, 25, smallest), (Rect{325, 125, 802, 600}));
    // One dragged off the area starts the cascade again.
    EXPECT_EQ(cascadeFrame(Rect{1300, 100, 802, 600}, first, area, 25, smallest), first);
}
