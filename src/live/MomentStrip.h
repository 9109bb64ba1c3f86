#pragma once
// The scrolling moment strips of the walking page.
//
// The anterior-posterior (AP) strip runs time across: the newest samples
// enter at its left, after a band of moment labels, and move right; the
// moment runs up and down, zero at 65 % of the height and 1.2 x MAXAPmax (at
// least 60 Nm) at the top edge. The medial-lateral (ML) strip runs time down:
// the newest samples enter under a band of labels at the top and move down;
// the moment runs across, zero in the middle, +1.3 x MAXLRmax (at least
// 20 Nm) at the left edge and its opposite at the right edge.
//
// The trace is kept only as a picture, which every new frame of ten samples
// moves ten sample steps away from the entry edge before it draws the new
// samples there. The steps are fractional; the picture moves by whole pixels,
// and the fraction left over is carried to the next frame, so that the trace
// keeps time with the axis and each frame joins the last point of the one
// before.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "live/LiveGeometry.h"
#include "shell/GlobalsEnums.h"

namespace Live {

// Which moment a strip shows.
enum StripDirection : int { apStrip = 1, mlStrip = 2 };

struct StripColours {
    static constexpr Drawing::Rgb background = 0xFFFFFF;
    static constexpr Drawing::Rgb zeroLine = 0x000000;
    static constexpr Drawing::Rgb grid = 0x4D4D4D;
    static constexpr Drawing::Rgb text = 0x000000;
};

// The scale and grid of a strip of W x H pixels, derived again at every
// frame and paint from the live record's maxima, the time span and the
// master unit's sample time.
struct StripScale {
    // False when the sample time or the time span is not a positive number:
    // the strip then has no time axis and draws nothing.
    bool usable = false;
    double scale = 1.0;     // pixels per Nm
    double range = 0;       // AP: the moment at the top edge
    double fullrange = 0;   // ML: the moment at the left edge
    int baselineY = 0;      // AP: y of the zero moment
    int baselineX = 0;      // ML: x of the zero moment
    double plotstepH = 1.0; // AP: pixels per sample across
    double plotstepV = 1.0; // ML: pixels per sample down
    int w1 = 0, w2 = 0, w3 = 0;           // AP: w1 the label band's width; ML: the grid columns
    int h1 = 0, h2 = 0, h3 = 0, H4 = 0, h5 = 0; // AP: the grid rows; ML: h1 the label band's height
    double samplesAcross = 0; // samples that span the strip
};

StripScale calcScaleAP(int W, int H, double MAXAPmax, int timescale, double sampleTime);
StripScale calcScaleML(int W, int H, double MAXLRmax, int timescale, double sampleTime);

// The number of samples across the AP strip as the control panel's debug
// label shows it: "400" for 4 s at 0.01 s a sample; "" without a sample time.
std::string samplesAcrossText(int timescale, double sampleTime);

// The position of one moment in the strip: y in the AP strip, x in the ML strip.
int apMomentY(const StripScale& s, double moment);
int mlMomentX(const StripScale& s, double moment);

// The trace's memory between frames: the last plotted point and the fraction
// of a pixel not yet moved.
class StripTrace {
public:
    struct FrameStep {
        // Whole pixels by which the trace drawn so far moves away from the entry edge.
        int shift = 0;
        // The new samples, as segments from each sample back to the one before;
        // the first joins the last point of the previous frame.
        std::array<LineF, 10> segments{};
    };

    // The ten samples (element 0 the earliest) of a new frame in a strip of
    // `direction` with scale `s`.
    FrameStep addFrame(StripDirection direction, const StripScale& s, std::span<const double> samples);

    // The last plotted point: y in the AP strip, x in the ML strip; 0 while
    // there is none (the next frame then starts from the zero line).
    int lastY = 0;
    int lastx = 0;

private:
    double carry_ = 0;
};

// --- Axes: the parts that do not scroll ---

// The AP strip's "0" beside the zero line.
TextItem apZeroLabel(const StripScale& s);
// The AP strip's moment labels at the grid rows, in Nm or ft-lb; none for an
// unknown unit.
std::vector<TextItem> apMomentLabels(const StripScale& s, Globals::myunits units, std::string_view decimalPoint = ".");
// The AP strip's time labels from left (now) to right (the span ago); none
// for a span other than 1 or 4 seconds, which also leaves the top band unfilled.
std::vector<TextItem> apTimeLabels(int W, int timescale, std::string_view secStr, std::string_view decimalPoint = ".");

// The ML strip's "0" over the zero line.
TextItem mlZeroLabel(const StripScale& s);
// The ML strip's moment labels over its grid columns; none for an unknown unit.
std::vector<TextItem> mlMomentLabels(const StripScale& s, Globals::myunits units, std::string_view decimalPoint = ".");
// The ML strip's time labels from bottom (the span ago) to top (now); none
// for a span other than 1 or 4 seconds.
std::vector<TextItem> mlTimeLabels(const StripScale& s, int H, int timescale);

// Width of the ML strip's left band, which covers the time labels.
inline constexpr int kMlTimeBand = 29;

// The axes a W x H strip shows over its trace: the label bands, the zero
// line, the grid, the labels (12 pixels) and a one-pixel frame.
Drawing::DrawList apAxes(const StripScale& s, int W, int H, int timescale, Globals::myunits units,
                         std::string_view secStr, std::string_view decimalPoint = ".");
Drawing::DrawList mlAxes(const StripScale& s, int W, int H, int timescale, Globals::myunits units,
                         std::string_view decimalPoint = ".");

// The width of the trace's lines, which reach half of it past their ends.
inline constexpr double kTracePen = 3;

// A frame's new samples as the trace keeps them: lines 3 pixels wide in the
// colour of the frame's gait phase, not smoothed, so the picture they are
// drawn on moves on by whole pixels of one colour.
Drawing::DrawList traceDrawing(const StripTrace::FrameStep& step, Drawing::Rgb colour);

// --- The moment values beside the strips ---

// The AP value: the moment on one line, its unit on the next ("+30.0\n Nm",
// "+22.1\n ft-lb"). Nothing for an unknown unit (the text stays as it was).
std::optional<std::string> apValueText(double moment, Globals::myunits units, std::string_view decimalPoint = ".");
// The ML value on one line ("-5.0 Nm", "-3.7 ft-lb").
std::optional<std::string> lrValueText(double moment, Globals::myunits units, std::string_view decimalPoint = ".");
// Where the value labels go, in the window: the AP label's top level with the
// middle of its strip, the ML label's left 45 pixels before the strip's middle.
int apValueTop(int stripTop, int stripHeight);
int lrValueLeft(int stripLeft, int stripWidth);

} // namespace Live
