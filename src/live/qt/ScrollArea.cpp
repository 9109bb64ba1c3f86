#include "live/qt/ScrollArea.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cstring>
#include <span>

#include "drawing/qt/Painter.h"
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
    CurrFrame_.fill(Drawing::qcolour(C::background));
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
        Drawing::paint(p, Live::traceDrawing(step, Globals::phasecolor(live_.PHASEval[0])));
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
    const QRgb white = Drawing::qcolour(C::background).rgb();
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
    const std::string dp = decimalPoint();
    QPainter p(this);
    p.drawImage(0, 0, CurrFrame_);
    if (Direction == Live::apStrip)
        Drawing::paint(p, Live::apAxes(s, width(), height(), timescale, prefs_.pUnits, LocalizationStrings::SecStr(), dp));
    else
        Drawing::paint(p, Live::mlAxes(s, width(), height(), timescale, prefs_.pUnits, dp));
}
