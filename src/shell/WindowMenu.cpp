#include "shell/WindowMenu.h"

#include <algorithm>

namespace Globals {

bool qualifies(const WindowInfo& w)
{
    return w.visible && w.kind != WindowKind::other;
}

WindowMenu buildwindowmenu(const std::vector<WindowInfo>& frontToBack, const std::string& noWindowsText)
{
    WindowMenu menu;
    for (size_t i = 0; i < frontToBack.size(); ++i) {
        const WindowInfo& w = frontToBack[i];
        if (!qualifies(w))
            continue;
        // Each new entry goes to the top of the list, so the front window ends last.
        menu.entries.insert(menu.entries.begin(), WindowMenuEntry{w.title.empty() ? "Untitled" : w.title, i, true, false});
    }
    if (menu.entries.empty())
        menu.entries.push_back(WindowMenuEntry{noWindowsText, std::nullopt, false, false});
    else
        menu.entries.back().checked = true;
    const size_t count = menu.entries.front().tag ? menu.entries.size() : 0;
    menu.tileEnabled = count >= 2;
    return menu;
}

std::optional<size_t> getfrontwindow(const std::vector<WindowInfo>& frontToBack)
{
    for (size_t i = 0; i < frontToBack.size(); ++i)
        if (qualifies(frontToBack[i]))
            return i;
    return std::nullopt;
}

std::optional<size_t> getdocumentWindow(const std::vector<WindowInfo>& frontToBack)
{
    for (size_t i = 0; i < frontToBack.size(); ++i)
        if (qualifies(frontToBack[i]) && frontToBack[i].kind == WindowKind::trialWindow)
            return i;
    return std::nullopt;
}

int tileLeftFree(const Rect& available, std::optional<int> panelFrameRight, int tileBorder)
{
    if (!panelFrameRight)
        return kTileLeftFree;
    constexpr int gap = 2;
    return std::max(kTileLeftFree, *panelFrameRight + 1 + gap + std::max(0, tileBorder) - available.left);
}

std::vector<std::optional<Rect>> tileRects(size_t n, const Rect& a, int leftFree)
{
    std::vector<std::optional<Rect>> out(n);
    const int L = a.left + leftFree;
    const int T = a.top + 22;
    const int AW = a.width;
    const int AH = a.height;
    if (n == 1) {
        out[0] = Rect{L, T, AW - leftFree, AH - 22};
        return out;
    }
    if (n == 2) {
        const int W2 = (AW - leftFree) / 2 - 2;
        out[0] = Rect{L, T, W2, AH - 22};
        out[1] = Rect{L + W2 + 4, T, W2, AH - 22};
        return out;
    }
    if (n < 3)
        return out;
    const int W = (AW - leftFree) / 2 - 4;
    const int H = (AH - 22) / 2 - 2;
    const int T2 = T + H + 22;
    if (n == 3) {
        out[0] = Rect{L, T, W, AH - 20};
        out[1] = Rect{L + W + 2, T, W, H};
        out[2] = Rect{L + W + 2, T2, W, H};
        return out;
    }
    // Four and more: whole groups of four take the quarters; a last group
    // of one to three stays where it is.
    const Rect quarters[4] = {{L, T, W, H}, {L + W + 2, T, W, H}, {L, T2, W, H}, {L + W + 2, T2, W, H}};
    for (size_t k = 0; k + 4 <= n; k += 4)
        for (size_t q = 0; q < 4; ++q)
            out[k + q] = quarters[q];
    return out;
}

} // namespace Globals
