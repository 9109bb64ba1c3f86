#include "shell/WindowMenu.h"

#include <algorithm>
#include <utility>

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

int tileLeftFree(const Rect& available, std::optional<int> panelFrameRight)
{
    if (!panelFrameRight)
        return kTileLeftFree;
    return std::max(kTileLeftFree, *panelFrameRight + 1 + kTileGap - available.left);
}

namespace {

// A tile's place along one axis: cell `index` of `count` cells that share a
// room of `room` pixels from `start`.
struct Cell {
    int index = 0, count = 1;
};

// The start and length of a tile along one axis for a window that needs
// `need` pixels to read: its cell, or where the cell is too small, `need`
// (no more than the room) with the tiles spread over the room.
std::pair<int, int> along(Cell c, int start, int room, int need)
{
    const int cell = (room - (c.count - 1) * kTileGap) / c.count;
    if (need <= cell)
        return {start + c.index * (cell + kTileGap), cell};
    if (c.count == 1)
        return {start, std::min(need, room)};
    // Tiles as large as the room would lie exactly over each other: each is
    // kept a title bar's height short of it (down to half the room), so that
    // every one of them can still be seen and taken.
    const int length = std::min(need, std::max(room - (c.count - 1) * kTileStagger, (room + 1) / 2));
    return {start + static_cast<int>(static_cast<long long>(c.index) * (room - length) / (c.count - 1)), length};
}

// The columns of the grid for n windows whose tiles come closest to `need`:
// the most of the smaller of the two ratios of tile to need.
int gridColumns(size_t n, int roomWidth, int roomHeight, Size need)
{
    int best = 1;
    double bestFit = -1;
    for (int cols = 1; cols <= static_cast<int>(n); ++cols) {
        const int rows = static_cast<int>((n + cols - 1) / cols);
        const double w = double(roomWidth - (cols - 1) * kTileGap) / cols;
        const double h = double(roomHeight - (rows - 1) * kTileGap) / rows;
        const double fit = std::min(w / std::max(1, need.width), h / std::max(1, need.height));
        if (fit > bestFit) {
            bestFit = fit;
            best = cols;
        }
    }
    return best;
}

} // namespace

std::vector<Rect> tileFrames(const std::vector<Size>& readable, const Rect& a, int leftFree)
{
    const size_t n = readable.size();
    std::vector<Rect> out;
    if (n == 0)
        return out;
    leftFree = std::clamp(leftFree, 0, std::max(0, a.width - 1));
    const int left = a.left + leftFree;
    const int roomWidth = a.width - leftFree;
    const int roomHeight = a.height;

    // The column and row cell of each window.
    std::vector<std::pair<Cell, Cell>> cells;
    if (n == 3) {
        cells = {{{0, 2}, {0, 1}}, {{1, 2}, {0, 2}}, {{1, 2}, {1, 2}}};
    } else {
        Size need;
        for (const Size& s : readable)
            need = Size{std::max(need.width, s.width), std::max(need.height, s.height)};
        const int cols = n == 4 ? 2 : n <= 2 ? static_cast<int>(n) : gridColumns(n, roomWidth, roomHeight, need);
        const int rows = static_cast<int>((n + cols - 1) / cols);
        for (size_t k = 0; k < n; ++k)
            cells.push_back({{static_cast<int>(k) % cols, cols}, {static_cast<int>(k) / cols, rows}});
    }
    for (size_t k = 0; k < n; ++k) {
        const auto [x, w] = along(cells[k].first, left, roomWidth, readable[k].width);
        const auto [y, h] = along(cells[k].second, a.top, roomHeight, readable[k].height);
        out.push_back(Rect{x, y, w, h});
    }
    return out;
}

} // namespace Globals
