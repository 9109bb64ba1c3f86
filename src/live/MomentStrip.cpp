/*
 * Computes the AP and ML strips' scales, their scrolling traces and their fixed axes as plain
 * geometry and drawing lists. A StripScale comes from the strip's size, the live maxima, the time
 * span and the sample time. addFrame combines that scale with a StripTrace's carried fraction and
 * last point to turn ten samples into a pixel shift and ten joined segments, which traceDrawing
 * draws. The axes, labels and value texts come from the same scale and are drawn over the trace.
 */
#include "live/MomentStrip.h"

#include <cmath>

#include "shell/MaskFormat.h"
#include "shell/Numbers.h"

namespace Live {

namespace {

// Foot-pounds in one newton-metre, used for every ft-lb figure here.
constexpr double kFootPoundsPerNm = 0.7376;

// Samples across the strip are the time span over the sample time: 4 s at 0.01 s gives 400. usable
// goes false and the count 0 when the span or sample time is not a positive finite number. The
// same happens when the quotient overflows to infinity, as with a sample time near the smallest
// double.
double samplesAcrossOf(int timescale, double sampleTime, bool& usable)
{
    usable = std::isfinite(sampleTime) && sampleTime > 0 && timescale > 0;
    if (!usable)
        return 0;
    const double n = timescale / sampleTime;
    usable = std::isfinite(n) && n > 0;
    return usable ? n : 0;
}

// A moment in the unit shown: Nm, or ft-lb; nothing for an unknown unit.
std::optional<double> inUnits(double nm, Globals::myunits units)
{
    if (units == Globals::myunits::metric)
        return nm;
    if (units == Globals::myunits::us)
        return nm * kFootPoundsPerNm;
    return std::nullopt;
}

} // namespace

// Since scale x range is 0.65 H, the zero line sits at 65 % of the height whatever the maxima: for
// H = 316 it is about 205. A MAXAPmax of 100 gives range 120, while 40, a NaN or an infinity give
// 60. Rows at 0.25, 0.5 and 0.75 of baselineY stand for 0.75, 0.5 and 0.25 of range above zero;
// rows at 1.25 and 1.5 stand for 0.25 and 0.5 below. With W = 734, 4 s and 0.01 s, each sample
// moves (734 - 24) / 400 = 1.775 pixels.
StripScale calcScaleAP(int W, int H, double MAXAPmax, int timescale, double sampleTime)
{
    StripScale s;
    s.range = 1.2 * MAXAPmax;
    if (!(s.range >= 60) || !std::isfinite(s.range))
        s.range = 60;
    s.scale = H * 0.65 / s.range;
    s.baselineY = Drawing::pixel(s.scale * s.range);
    s.w1 = 24;
    s.h1 = Drawing::pixel(s.baselineY * 0.25);
    s.h2 = Drawing::pixel(s.baselineY * 0.5);
    s.h3 = Drawing::pixel(s.baselineY * 0.75);
    s.H4 = Drawing::pixel(s.baselineY * 1.25);
    s.h5 = Drawing::pixel(s.baselineY * 1.5);
    s.samplesAcross = samplesAcrossOf(timescale, sampleTime, s.usable);
    if (s.usable)
        s.plotstepH = (W - s.w1) / s.samplesAcross;
    return s;
}

// Across, scale x fullrange is W / 2, so zero stays in the middle, and w1 and w3 stand for plus
// and minus half of fullrange. A MAXLRmax of 30 gives fullrange 39; a result of 20 or less, a NaN
// or an infinity give 20. With H = 201 and 400 samples, each sample moves (201 - 12) / 400 =
// 0.4725 pixels down.
StripScale calcScaleML(int W, int H, double MAXLRmax, int timescale, double sampleTime)
{
    StripScale s;
    s.h1 = 12;
    s.samplesAcross = samplesAcrossOf(timescale, sampleTime, s.usable);
    if (s.usable)
        s.plotstepV = (H - s.h1) / s.samplesAcross;
    s.w1 = Drawing::pixel(W * 0.25);
    s.w2 = Drawing::pixel(W * 0.5);
    s.w3 = Drawing::pixel(W * 0.75);
    s.fullrange = 1.3 * MAXLRmax;
    if (!(s.fullrange > 20) || !std::isfinite(s.fullrange))
        s.fullrange = 20;
    s.scale = W / (2 * s.fullrange);
    s.baselineX = Drawing::pixel(s.scale * s.fullrange);
    return s;
}

// Gives an empty string whenever samplesAcrossOf finds no usable count.
std::string samplesAcrossText(int timescale, double sampleTime)
{
    bool usable = false;
    const double n = samplesAcrossOf(timescale, sampleTime, usable);
    return usable ? Globals::Str(n) : std::string();
}

// A moment far off the scale stays far off it, beyond any screen, yet far inside int.
constexpr double kTraceRange = 1 << 24;

// y grows downwards, so a positive moment rises above the zero line. With scale 1.71 and baselineY
// 205, a moment of 60 lands near y 102.
int apMomentY(const StripScale& s, double moment) { return Drawing::pixel(s.baselineY - moment * s.scale, kTraceRange); }
// A positive ML moment lies left of the middle, on the side whose label carries the plus sign.
int mlMomentX(const StripScale& s, double moment) { return Drawing::pixel(s.baselineX - moment * s.scale, kTraceRange); }

// Here is the carry at 1.775 pixels a sample, so 17.75 a frame: four frames shift 17, 18, 18 and
// 18, leaving 0.75, 0.5, 0.25 and 0. They move exactly 71 pixels in all. An unusable scale drops
// the carry and gives shift 0, which puts all ten segments on the entry edge.
StripTrace::FrameStep StripTrace::addFrame(StripDirection direction, const StripScale& s,
                                           std::span<const double> samples)
{
    FrameStep f;
    const bool ap = direction == apStrip;
    const double exact = 10 * (ap ? s.plotstepH : s.plotstepV);
    if (s.usable && std::isfinite(exact) && exact > 0) {
        carry_ += exact;
        // Steps that add up to a whole pixel count as one, whatever the
        // rounding of the sum.
        const double whole = std::floor(carry_ + 1e-9);
        // A step wider than any screen moves the whole trace out at once.
        f.shift = Drawing::pixel(std::min(whole, 1e6));
        // The whole amount is subtracted, not the capped shift, so the carry always stays below
        // one pixel.
        carry_ -= whole;
    } else {
        carry_ = 0;
    }
    // The ten samples span exactly the pixels the old trace moved, so that
    // the newest frame joins the one before.
    const double step = f.shift / 10.0;
    // Each new point is stored as the loop goes, so afterwards last holds the newest sample's
    // point for the next frame.
    int& last = ap ? lastY : lastx;
    if (last == 0)
        last = ap ? s.baselineY : s.baselineX;
    // Sample i sits u = 9 - i steps from the entry edge. The earliest, at 9 steps, joins the
    // previous frame's newest point, which is now 10 steps (the shift) away once the picture has
    // moved. The newest sample lands on the edge itself. Samples missing from a short span read as
    // a moment of 0.
    for (int i = 0; i < 10; ++i) {
        const double value = static_cast<std::size_t>(i) < samples.size() ? samples[static_cast<std::size_t>(i)] : 0.0;
        const int u = 9 - i;
        auto& seg = f.segments[static_cast<std::size_t>(i)];
        if (ap) {
            const int newY = apMomentY(s, value);
            seg = LineF{s.w1 + u * step, static_cast<double>(newY), s.w1 + (u + 1) * step, static_cast<double>(last)};
            last = newY;
        } else {
            const int newX = mlMomentX(s, value);
            seg = LineF{static_cast<double>(newX), s.h1 + u * step, static_cast<double>(last), s.h1 + (u + 1) * step};
            last = newX;
        }
    }
    return f;
}

TextItem apZeroLabel(const StripScale& s) { return TextItem{"0", 5, s.baselineY + 4, 30}; }

// With range 120 in Nm the rows read 90, 60, 30, -30 and -60. An unknown unit returns an empty
// list, dropping any rows already made. The rows below zero start at x 2 instead of 5, and in
// ft-lb they get 40 pixels of wrap instead of 30.
std::vector<TextItem> apMomentLabels(const StripScale& s, Globals::myunits units, std::string_view decimalPoint)
{
    std::vector<TextItem> out;
    const bool metric = units == Globals::myunits::metric;
    struct Row {
        int y;
        double fraction;
    };
    const Row rows[] = {{s.h1, 0.75}, {s.h2, 0.5}, {s.h3, 0.25}, {s.H4, -0.25}, {s.h5, -0.5}};
    for (const Row& r : rows) {
        const auto v = inUnits(r.fraction * s.range, units);
        if (!v)
            return {};
        if (r.fraction > 0)
            out.push_back(TextItem{Globals::formatMask(*v, "0", decimalPoint), 5, r.y + 4, 30});
        else if (metric)
            out.push_back(TextItem{Globals::formatMask(*v, "-0", decimalPoint), 2, r.y + 4, 30});
        else
            out.push_back(TextItem{Globals::formatMask(*v, "+0", decimalPoint), 2, r.y + 4, 40});
    }
    return out;
}

// Only spans of 1 and 4 s are labelled, at x 14, W / 2 and W - 50. The half second goes through
// formatMask, so it takes the decimal point, while the right-hand 1 s label is written as "1 Sec".
std::vector<TextItem> apTimeLabels(int W, int timescale, std::string_view secStr, std::string_view decimalPoint)
{
    const std::string sec(secStr);
    if (timescale == 1)
        return {TextItem{"0 " + sec, 14, 11, 50},
                TextItem{Globals::formatMask(0.5, "0.0", decimalPoint) + " " + sec, W / 2, 11, 70},
                TextItem{"1 Sec", W - 50, 10, 50}};
    if (timescale == 4)
        return {TextItem{"0 " + sec, 14, 11, 50}, TextItem{"2 " + sec, W / 2, 11, 70}, TextItem{"4 " + sec, W - 50, 10, 50}};
    return {};
}

TextItem mlZeroLabel(const StripScale& s) { return TextItem{"0", s.w2 - 3, 10, s.w1}; }

// With fullrange 20, the left label reads +10 at w1 and the right reads -10 at w3, the same points
// mlMomentX gives for those moments. Each label is set 12 pixels left of its column.
std::vector<TextItem> mlMomentLabels(const StripScale& s, Globals::myunits units, std::string_view decimalPoint)
{
    const auto left = inUnits(0.5 * s.fullrange, units);
    const auto right = inUnits(-0.5 * s.fullrange, units);
    if (!left || !right)
        return {};
    return {TextItem{Globals::formatMask(*left, "+0", decimalPoint), s.w1 - 12, 11, s.w1},
            TextItem{Globals::formatMask(*right, "+0", decimalPoint), s.w3 - 12, 11, s.w1}};
}

// The newest time, 0 s, sits just under the top band at h1 + 15. The oldest sits at the bottom,
// its baseline 3 pixels above the edge.
std::vector<TextItem> mlTimeLabels(const StripScale& s, int H, int timescale)
{
    if (timescale == 1)
        return {TextItem{"1 s", 3, H - 3, 0}, TextItem{".5 s", 3, H / 2 + 7, 0}, TextItem{"0 s", 3, s.h1 + 15, 0}};
    if (timescale == 4)
        return {TextItem{"4 s", 3, H - 3, 0}, TextItem{"2 s", 3, H / 2 + 7, 0}, TextItem{"0 s", 3, s.h1 + 15, 0}};
    return {};
}

std::optional<std::string> apValueText(double moment, Globals::myunits units, std::string_view decimalPoint)
{
    if (units == Globals::myunits::metric)
        return Globals::formatMask(moment, "+0.0", decimalPoint) + "\n Nm";
    if (units == Globals::myunits::us)
        return Globals::formatMask(moment * kFootPoundsPerNm, "+0.0", decimalPoint) + "\n ft-lb";
    return std::nullopt;
}

// Works like apValueText but on one line, with a space before the unit.
std::optional<std::string> lrValueText(double moment, Globals::myunits units, std::string_view decimalPoint)
{
    if (units == Globals::myunits::metric)
        return Globals::formatMask(moment, "+0.0", decimalPoint) + " Nm";
    if (units == Globals::myunits::us)
        return Globals::formatMask(moment * kFootPoundsPerNm, "+0.0", decimalPoint) + " ft-lb";
    return std::nullopt;
}

namespace {
constexpr int kStripTextSize = 12;
} // namespace

// Items paint in the order they are added: the label band and zero line first, then the grid rows
// and the labels, and the frame last. The zero line is drawn two pixels above baselineY with a nib
// 3 pixels tall. The top band is blanked only when there are time labels.
Drawing::DrawList apAxes(const StripScale& s, int W, int H, int timescale, Globals::myunits units,
                         std::string_view secStr, std::string_view decimalPoint)
{
    using C = StripColours;
    Drawing::DrawList g;
    g.add(Drawing::FillRect{0, 0, s.w1, H, C::background});
    g.add(Drawing::nibLine(s.w1, s.baselineY - 2, W, s.baselineY - 2, C::zeroLine, 1, 3));
    for (int y : {s.h1, s.h2, s.h3, s.H4, s.h5})
        g.add(Drawing::nibLine(s.w1, y, W, y, C::grid, 1, 2));
    g.add(label(apZeroLabel(s), kStripTextSize, C::text));
    const auto times = apTimeLabels(W, timescale, secStr, decimalPoint);
    if (!times.empty()) {
        g.add(Drawing::FillRect{1, 1, W, 10, C::background});
        for (const auto& t : times)
            g.add(label(t, kStripTextSize, C::text));
    }
    for (const auto& t : apMomentLabels(s, units, decimalPoint))
        g.add(label(t, kStripTextSize, C::text));
    g.add(Drawing::FrameRect{0, 0, W, H, C::grid});
    return g;
}

// The 29-pixel left band is filled after the zero and moment labels, over the full height. The two
// grid columns are drawn after it, from under the top band down.
Drawing::DrawList mlAxes(const StripScale& s, int W, int H, int timescale, Globals::myunits units,
                         std::string_view decimalPoint)
{
    using C = StripColours;
    Drawing::DrawList g;
    g.add(Drawing::FillRect{0, 0, W, s.h1, C::background});
    g.add(Drawing::nibLine(s.baselineX - 2, s.h1, s.baselineX - 2, H, C::zeroLine, 3, 1));
    g.add(label(mlZeroLabel(s), kStripTextSize, C::text));
    for (const auto& t : mlMomentLabels(s, units, decimalPoint))
        g.add(label(t, kStripTextSize, C::text));
    g.add(Drawing::FillRect{0, 0, kMlTimeBand, H, C::background});
    for (const auto& t : mlTimeLabels(s, H, timescale))
        g.add(label(t, kStripTextSize, C::text));
    g.add(Drawing::nibLine(s.w1, s.h1, s.w1, H, C::grid));
    g.add(Drawing::nibLine(s.w3, s.h1, s.w3, H, C::grid));
    g.add(Drawing::FrameRect{0, 0, W, H, C::grid});
    return g;
}

// Draws one line per segment, ten in all, each 3 pixels wide with square caps.
Drawing::DrawList traceDrawing(const StripTrace::FrameStep& step, Drawing::Rgb colour)
{
    Drawing::DrawList g;
    for (const LineF& seg : step.segments)
        g.add(Drawing::Line{seg.x1, seg.y1, seg.x2, seg.y2, colour, kTracePen, kTracePen, Drawing::Stroke::squareCap});
    return g;
}

// An AP strip with top 36 and height 316 puts its value's top at 194; an ML strip at left 174 and
// width 440 puts its value's left at 349.
int apValueTop(int stripTop, int stripHeight) { return stripTop + stripHeight / 2; }
int lrValueLeft(int stripLeft, int stripWidth) { return stripLeft - 45 + stripWidth / 2; }

} // namespace Live
