#include "live/StanceGraph.h"

#include <cmath>
#include <utility>

#include "shell/MaskFormat.h"
#include "texts/LocalizationStrings.h"

namespace Live {

namespace {

// A bar from `top` down to the bottom edge; nothing when it would not reach
// above the bottom edge.
std::optional<Drawing::Rect> barTo(int x, int top, int width, int H)
{
    if (top >= H)
        return std::nullopt;
    return Drawing::Rect{x, top, width, H - top};
}

} // namespace

StanceGraphPicture stanceGraph(int W, int H, double bodywt, std::span<const double> ax, Globals::amputationside side,
                               std::string_view decimalPoint)
{
    StanceGraphPicture p;
    p.c = W / 3 - 5;
    p.x2 = (2 * W) / 3 - 10;
    if (side == Globals::amputationside::left) {
        p.xP = p.c;
        p.xC = p.x2;
    } else {
        p.xP = p.x2;
        p.xC = p.c;
    }

    if (std::isfinite(bodywt) && bodywt > 0) {
        const double k = static_cast<double>(H - 20) / bodywt;
        p.band = Drawing::Rect{0, H + 1 - Drawing::pixel(0.55 * bodywt * k), W, Drawing::pixel(0.1 * bodywt * k)};

        // Each sample paints its bar from the bottom up, nothing cleared in
        // between: what shows is the highest top of the nine.
        std::optional<int> prosthesisTop, oppositeTop;
        for (std::size_t i = 1; i <= 9 && i < ax.size(); ++i) {
            const double load = ax[i];
            if (std::isnan(load))
                continue;
            const int yP = H - Drawing::pixel(load * k);
            double v = bodywt - load;
            if (v > bodywt)
                v = bodywt;
            const int yC = H - Drawing::pixel(v * k);
            if (!prosthesisTop || yP < *prosthesisTop)
                prosthesisTop = yP;
            if (!oppositeTop || yC < *oppositeTop)
                oppositeTop = yC;
        }
        if (prosthesisTop)
            p.prosthesisBar = barTo(p.xP, *prosthesisTop, p.c, H);
        if (oppositeTop)
            p.oppositeBar = barTo(p.xC, *oppositeTop, p.c, H);
    }

    for (int n = 1; n <= 3; ++n) {
        const int y = (n * (H - 20)) / 4 + 20;
        auto& s = p.lines[static_cast<std::size_t>(n - 1)];
        s.line = Line{0, y, W - 5, y};
        s.label = TextItem{Globals::formatMask((100.0 - 25.0 * n) / 100.0, "0%", decimalPoint), 0, y + 10, p.c};
    }

    p.prosthesisCaption = TextItem{LocalizationStrings::ProsthesisAbbrev(), p.xP, 12, p.c};
    p.oppositeCaption = TextItem{LocalizationStrings::ContralateralAbbrev(), p.xC, 12, p.c};
    return p;
}

Drawing::DrawList stanceGraphDrawing(int W, int H, double bodywt, std::span<const double> ax,
                                     Globals::amputationside side, std::string_view decimalPoint)
{
    using C = StanceGraphColours;
    constexpr int kTextSize = 12;
    const StanceGraphPicture p = stanceGraph(W, H, bodywt, ax, side, decimalPoint);
    Drawing::DrawList g;
    g.add(Drawing::FillRect{0, 0, W, H, C::background});
    addBar(g, p.band, C::band);
    addBar(g, p.prosthesisBar, C::prosthesis);
    addBar(g, p.oppositeBar, C::opposite);
    for (const auto& s : p.lines) {
        g.add(nibLine(s.line, C::scale));
        g.add(label(s.label, kTextSize, C::scale));
    }
    // A load above the body weight runs its bar past the top edge, under
    // its caption of the same colour: the captions stand on the background.
    for (auto [caption, colour] : {std::pair{p.prosthesisCaption, C::prosthesis}, std::pair{p.oppositeCaption, C::opposite}}) {
        Drawing::Text t = label(caption, kTextSize, colour);
        t.plate = C::background;
        g.add(std::move(t));
    }
    g.add(Drawing::FrameRect{0, 0, W, H, Drawing::kDarkBevel});
    return g;
}

} // namespace Live
