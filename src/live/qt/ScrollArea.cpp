#include "live/qt/ScrollArea.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cstring>
#include <span>

#include "link/cMaster.h"
#include "live/qt/LivePainting.h"
#include "record/cData.h"
#include "shell/StepStyle.h"
#include "shell/cPrefs.h"
#include "texts/LocalizationStrings.h"

using namespace LivePainting;
using C = Live::StripColours;

ScrollArea::ScrollArea(const cData& live, const cMaster& master, const cPrefs& prefs, QWidget* parent)
    : QWidget(parent), live_(live), master_(master), prefs_(prefs)
{
    setFocusPolicy(Qt::NoFocus);
    init();
}

void ScrollArea::init()
{
    if (width() <= 0 || height() <= 0) {
        CurrFrame_ = QImage();
        return;
    }
    CurrFrame_ = QImage(size(), QImage::Format_RGB32);
    CurrFrame_.fill(colour(C::background));
}

void ScrollArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    init();
}

Live::StripScale ScrollArea::calcScale() const
{
    if (Direction == Live::apStrip)
        return Live::calcScaleAP(width(), height(), live_.MAXAPmax, timescale, master_.sampleTime);
    return Live::calcScaleML(width(), height(), live_.MAXLRmax, timescale, master_.sampleTime);
}

void ScrollArea::calcScaleText()
{
    if (Direction == Live::apStrip && debugText)
        debugText(Live::samplesAcrossText(timescale, master_.sampleTime));
}

std::optional<Live::StripScale> ScrollArea::drawingScale() const
{
    if (!(Direction == Live::apStrip || Direction == Live::mlStrip) || !master_.isStreaming() || CurrFrame_.isNull())
        return std::nullopt;
    const Live::StripScale s = calcScale();
    if (!s.usable)
        return std::nullopt;
    return s;
}

void ScrollArea::addFrame()
{
    calcScaleText();
    const std::optional<Live::StripScale> scale = drawingScale();
    if (!scale)
        return;
    const Live::StripScale& s = *scale;
    const bool ap = Direction == Live::apStrip;

    const auto& values = ap ? live_.APval : live_.LRval;
    const auto step = trace_.addFrame(ap ? Live::apStrip : Live::mlStrip, s, std::span<const double>(values.data(), 10));
    shiftTrace(step.shift);
    {
        QPainter p(&CurrFrame_);
        // The whole frame takes the colour of its first sample's phase.
        p.setPen(QPen(colour(Globals::phasecolor(live_.PHASEval[0])), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        for (const Live::LineF& seg : step.segments)
            p.drawLine(QLineF(seg.x1, seg.y1, seg.x2, seg.y2));
    }
    placeValueLabel();
    update();
}

void ScrollArea::shiftTrace(int pixels)
{
    if (pixels <= 0)
        return;
    const int W = CurrFrame_.width();
    const int H = CurrFrame_.height();
    const QRgb white = colour(C::background).rgb();
    if (Direction == Live::apStrip) {
        if (pixels >= W) {
            CurrFrame_.fill(white);
            return;
        }
        for (int y = 0; y < H; ++y) {
            auto* row = reinterpret_cast<QRgb*>(CurrFrame_.scanLine(y));
            std::memmove(row + pixels, row, static_cast<std::size_t>(W - pixels) * sizeof(QRgb));
            std::fill(row, row + pixels, white);
        }
    } else {
        if (pixels >= H) {
            CurrFrame_.fill(white);
            return;
        }
        const auto bpl = static_cast<std::size_t>(CurrFrame_.bytesPerLine());
        uchar* bits = CurrFrame_.bits();
        std::memmove(bits + static_cast<std::size_t>(pixels) * bpl, bits, static_cast<std::size_t>(H - pixels) * bpl);
        for (int y = 0; y < pixels; ++y) {
            auto* row = reinterpret_cast<QRgb*>(CurrFrame_.scanLine(y));
            std::fill(row, row + W, white);
        }
    }
}

void ScrollArea::keepValueLabelWide()
{
    if (valueLabel_ && neededWidth_ > valueLabel_->width())
        valueLabel_->resize(neededWidth_, valueLabel_->height());
}

void ScrollArea::keepValueLabelInPlace()
{
    QLabel* label = valueLabel_;
    QWidget* container = parentWidget();
    if (!label || !container || !label->parentWidget())
        return;
    // The anchors hold the anterior-posterior label by its left edge alone:
    // once it shows a value, its height follows the strip's middle here. The
    // medial-lateral label's place after a resize is the window's own rule.
    if (Direction == Live::apStrip && measuredLength_ >= 0) {
        const QPoint topLeft = label->parentWidget()->mapFromGlobal(container->mapToGlobal(QPoint(0, 0)));
        label->move(label->x(), Live::apValueTop(topLeft.y(), container->height()));
    }
    keepValueLabelWide();
}

void ScrollArea::placeValueLabel()
{
    QLabel* label = valueLabel_;
    QWidget* container = parentWidget();
    if (!label || !container || !label->parentWidget())
        return;
    const QPoint topLeft = label->parentWidget()->mapFromGlobal(container->mapToGlobal(QPoint(0, 0)));
    const std::string dp = decimalPoint();
    std::optional<std::string> t;
    if (Direction == Live::apStrip) {
        label->move(label->x(), Live::apValueTop(topLeft.y(), container->height()));
        t = Live::apValueText(live_.APval[0], prefs_.pUnits, dp);
    } else {
        label->move(Live::lrValueLeft(topLeft.x(), container->width()), label->y());
        t = Live::lrValueText(live_.LRval[0], prefs_.pUnits, dp);
    }
    if (!t)
        return;
    const QString value = text(*t);
    label->setText(value);
    // The value and its unit are wider than the label's first text: the
    // label grows to show them whole. Its size is asked again when the text's
    // length changes or the text is wider than any measured so far (digits
    // and signs differ in width), not on every frame.
    const int advance = label->fontMetrics().size(0, value).width();
    if (value.size() != measuredLength_ || advance > widestAdvance_) {
        measuredLength_ = value.size();
        widestAdvance_ = std::max(widestAdvance_, advance);
        neededWidth_ = std::max(neededWidth_, label->sizeHint().width());
    }
    keepValueLabelWide();
}

void ScrollArea::paintEvent(QPaintEvent*)
{
    const std::optional<Live::StripScale> scale = drawingScale();
    if (!scale)
        return;
    const Live::StripScale& s = *scale;
    const bool ap = Direction == Live::apStrip;
    QPainter p(this);
    p.drawImage(0, 0, CurrFrame_);
    if (ap)
        drawHaxes(p, s);
    else
        drawVaxes(p, s);
}

void ScrollArea::drawHaxes(QPainter& p, const Live::StripScale& s)
{
    const int W = width();
    const int H = height();
    const std::string dp = decimalPoint();
    p.fillRect(0, 0, s.w1, H, colour(C::background));
    penLine(p, s.w1, s.baselineY - 2, W, s.baselineY - 2, 1, 3, colour(C::zeroLine));
    for (int y : {s.h1, s.h2, s.h3, s.H4, s.h5})
        penLine(p, s.w1, y, W, y, 1, 2, colour(C::grid));

    p.setPen(colour(C::text));
    p.setFont(pixelFont(12));
    baselineText(p, Live::apZeroLabel(s));
    const auto times = Live::apTimeLabels(W, timescale, LocalizationStrings::SecStr(), dp);
    if (!times.empty()) {
        p.fillRect(1, 1, W, 10, colour(C::background));
        for (const auto& t : times)
            baselineText(p, t);
    }
    for (const auto& t : Live::apMomentLabels(s, prefs_.pUnits, dp))
        baselineText(p, t);

    p.setPen(colour(C::grid));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, W - 1, H - 1);
}

void ScrollArea::drawVaxes(QPainter& p, const Live::StripScale& s)
{
    const int W = width();
    const int H = height();
    const std::string dp = decimalPoint();
    p.fillRect(0, 0, W, s.h1, colour(C::background));
    penLine(p, s.baselineX - 2, s.h1, s.baselineX - 2, H, 3, 1, colour(C::zeroLine));

    p.setPen(colour(C::text));
    p.setFont(font()); // the surface's own size for the zero mark
    baselineText(p, Live::mlZeroLabel(s));
    p.setFont(pixelFont(12));
    for (const auto& t : Live::mlMomentLabels(s, prefs_.pUnits, dp))
        baselineText(p, t);

    p.fillRect(0, 0, Live::kMlTimeBand, H, colour(C::background));
    p.setPen(colour(C::text));
    for (const auto& t : Live::mlTimeLabels(s, H, timescale))
        baselineText(p, t);

    penLine(p, s.w1, s.h1, s.w1, H, 1, 1, colour(C::grid));
    penLine(p, s.w3, s.h1, s.w3, H, 1, 1, colour(C::grid));
    p.setPen(colour(C::grid));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, W - 1, H - 1);
}
