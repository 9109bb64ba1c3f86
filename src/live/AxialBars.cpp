/*
 * Lays out the axial-force control as plain geometry, turns it into a draw list, and formats the
 * load readout separately. axialBars splits the width into columns and scales kg to pixels so that
 * the top edge is 125 % of body weight. It then places the two bars, the standing band and four
 * labelled scale lines, and captions the columns by amputation side. axialBarsDrawing paints that
 * picture in a fixed order, and axialReadout applies the same unit rules to a single load.
 */
#include "live/AxialBars.h"

#include <algorithm>
#include <cmath>

#include "shell/MaskFormat.h"
#include "texts/LocalizationStrings.h"

namespace Live {

namespace {

constexpr double kPoundsPerKg = 2.2;
// The captions over the bars, and the size of every text of the control.
constexpr int kCaptionBaseline = 20;
constexpr int kCaptionSize = 9;

bool usableWeight(double bodywt) { return std::isfinite(bodywt) && bodywt > 0; }

} // namespace

AxialBarsPicture axialBars(const AxialBarsInput& in, std::string_view decimalPoint)
{
    using Globals::formatMask;
    const int W = in.W;
    const int H = in.H;
    AxialBarsPicture p;
    p.w0 = 0;
    // Worked example for W = 300: w1 = 100 - 5 = 95, w2 = 200 - 10 = 190 and w3 = 295. Each bar is
    // w1 wide, so the bars start at x 95 and x 190.
    p.w1 = Drawing::pixel(W / 3.0) - 5;
    p.w2 = Drawing::pixel(2.0 * W / 3.0) - 10;
    p.w3 = W - 5;
    p.scalemax = 1.25 * in.bodywt;
    // With bodywt 80, scalemax is 100 kg, and a 200-pixel control gets 2 pixels per kg. A weight
    // that is not a positive number gives no usable scale, so the bars and labels below are
    // skipped.
    p.scale = H / p.scalemax;

    const bool left = in.side == Globals::amputationside::left;
    const int prosthesisColumn = left ? p.w1 : p.w2;
    const int oppositeColumn = left ? p.w2 : p.w1;
    const bool scaled = usableWeight(in.bodywt);

    if (scaled) {
        // A load past the top of the scale (or near it, on a short control)
        // stops under the captions: the readout says how much it is.
        const int ceiling = Drawing::belowCaption(kCaptionBaseline, kCaptionSize);
        // Worked example with H 200 and scale 2: a 35 kg load gives a top of 201 - 70 = 131, and
        // the bar is 200 - 131 = 69 pixels tall.
        const auto top = [&](double v) { return (H + 1) - Drawing::pixel(v * p.scale); };
        const auto bar = [&](int x, double v) -> std::optional<Drawing::Rect> {
            if (std::isnan(v))
                return std::nullopt;
            const int t = top(v);
            // A zero or negative load gives no bar, rather than an empty or inverted rectangle.
            if (H - t <= 0)
                return std::nullopt;
            return Drawing::cutAt(Drawing::Rect{x, t, p.w1, H - t}, ceiling);
        };
        const double a = in.load;
        p.prosthesisBar = bar(prosthesisColumn, a);
        // The band is 3 pixels tall around the snapshot's load and is never placed above the
        // caption ceiling; an AXstanding of 0 means no snapshot.
        if (in.AXstanding != 0 && std::isfinite(in.AXstanding))
            p.standingBand = Drawing::Rect{prosthesisColumn, std::max(top(in.AXstanding) - 1, ceiling), p.w1, 3};
        // The opposite leg carries what the prosthesis does not: with 80 kg and 35 kg on the
        // prosthesis it gets 45. A non-positive or NaN load fails the comparison and gives the
        // whole body weight.
        p.oppositeBar = bar(oppositeColumn, a > 0 ? in.bodywt - a : in.bodywt);
    }

    for (int i = 1; i <= 4; ++i) {
        auto& s = p.lines[static_cast<std::size_t>(i - 1)];
        // The four lines sit at one to four fifths of the height, top down. Each stands for
        // scalemax minus i fifths, so with scalemax 100 they read 80, 60, 40 and 20 kg.
        const int y = (H * i) / 5;
        s.line = Line{0, y, p.w3, y};
        if (!scaled)
            continue;
        std::optional<std::string> text;
        if (in.row == WeightRow::percentBodyWeight) {
            // This reduces to 1.25 * (1 - i/5), giving 1.0, 0.75, 0.5 and 0.25 for i = 1 to 4
            // whatever the weight.
            const double share = (1.25 * p.scalemax - 1.25 * p.scalemax / 5 * i) / p.scalemax;
            text = formatMask(share, "-0%", decimalPoint);
        } else {
            const double v = p.scalemax - p.scalemax / 5 * i;
            // A unit other than metric or US leaves text empty, so that line gets no label.
            if (in.units == Globals::myunits::metric)
                text = formatMask(v, "-0.0", decimalPoint) + " kg";
            else if (in.units == Globals::myunits::us)
                text = formatMask(kPoundsPerKg * v, "-0", decimalPoint) + " lb";
        }
        if (text)
            s.label = TextItem{*text, 10, y + 10, p.w1};
    }

    const std::string prosth = LocalizationStrings::ProsthesisAbbrev();
    const std::string contra = LocalizationStrings::ContralateralAbbrev();
    // The prosthesis caption goes over the first column on the left side and over the second
    // otherwise; the first column's caption starts one pixel left of w1.
    if (left) {
        p.prosthesisCaption = TextItem{prosth, p.w1 - 1, kCaptionBaseline, 40};
        p.oppositeCaption = TextItem{contra, p.w2, kCaptionBaseline, 40};
    } else {
        p.oppositeCaption = TextItem{contra, p.w1 - 1, kCaptionBaseline, 40};
        p.prosthesisCaption = TextItem{prosth, p.w2, kCaptionBaseline, 40};
    }
    return p;
}

Drawing::DrawList axialBarsDrawing(const AxialBarsInput& in, std::string_view decimalPoint)
{
    using C = AxialBarsColours;
    constexpr int kTextSize = kCaptionSize;
    const AxialBarsPicture p = axialBars(in, decimalPoint);
    Drawing::DrawList g;
    // Painted back to front: background, prosthesis bar, band, opposite bar, then lines and
    // labels, then captions, and the frame last.
    g.add(Drawing::FillRect{0, 0, in.W, in.H, C::background});
    addBar(g, p.prosthesisBar, C::prosthesis);
    addBar(g, p.standingBand, C::standing);
    addBar(g, p.oppositeBar, C::opposite);
    for (const auto& s : p.lines) {
        g.add(nibLine(s.line, C::scaleLine, 2, 2));
        if (s.label)
            g.add(label(*s.label, kTextSize, C::text));
    }
    g.add(label(p.prosthesisCaption, kTextSize, C::prosthesis));
    g.add(label(p.oppositeCaption, kTextSize, C::opposite));
    g.add(Drawing::RoundedRect{0, 0, static_cast<double>(in.W), static_cast<double>(in.H), 5, Drawing::kDarkBevel, 5});
    return g;
}

std::optional<std::string> axialReadout(double load, double bodywt, WeightRow row, Globals::myunits units,
                                        std::string_view decimalPoint)
{
    using Globals::formatMask;
    // NaN and negative loads read as 0. For 35 kg this gives "35.0 kg" in metric or 2.2 x 35 = 77
    // lb in US units; against 70 kg of body weight, 35 / 70 = 0.5 goes to the share mask.
    const double a = std::isnan(load) || load < 0 ? 0.0 : load;
    if (row == WeightRow::percentBodyWeight) {
        if (!usableWeight(bodywt))
            return std::string();
        return formatMask(a / bodywt, "0%", decimalPoint);
    }
    if (units == Globals::myunits::metric)
        return formatMask(a, "0.0", decimalPoint) + " kg";
    if (units == Globals::myunits::us)
        return formatMask(kPoundsPerKg * a, "0", decimalPoint) + " lb";
    return std::nullopt;
}

} // namespace Live
