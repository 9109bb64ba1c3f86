#include "live/qt/ScrollArea.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <span>
#include <utility>

#include "drawing/qt/Painter.h"
#include "link/cMaster.h"
#include "live/qt/LivePainting.h"
#include "record/cData.h"
#include "shell/StepStyle.h"
#include "shell/cPrefs.h"
#include "texts/LocalizationStrings.h"

using namespace LivePainting;
using C = Live::StripColours;

namespace {
// Far more texts than a session's values bring.
constexpr qsizetype kMeasuredTexts = 4096;
} // namespace

ScrollArea::ScrollArea(const cData& live, const cMaster& master, const cPrefs& prefs, QWidget* parent)
    : QWidget(parent), live_(live), master_(master), prefs_(prefs)
{
    setFocusPolicy(Qt::NoFocus);
    // A paint covers every pixel it is asked for: nothing under the strip is
    // painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    init();
}

StripRing::Axis ScrollArea::axis() const
{
    return Direction == Live::mlStrip ? StripRing::Axis::down : StripRing::Axis::across;
}

void ScrollArea::init() { ring_.reset(size(), axis(), Drawing::qcolour(C::background).rgb()); }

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
    if (Direction != Live::apStrip || !debugText)
        return;
    toldScale_ = std::pair(timescale, master_.sampleTime);
    debugText(Live::samplesAcrossText(timescale, master_.sampleTime));
}

void ScrollArea::tellChangedScaleText()
{
    if (toldScale_ != std::pair(timescale, master_.sampleTime))
        calcScaleText();
}

std::optional<Live::StripScale> ScrollArea::drawingScale() const
{
    if (!(Direction == Live::apStrip || Direction == Live::mlStrip) || ring_.isNull())
        return std::nullopt;
    const Live::StripScale s = calcScale();
    if (!s.usable)
        return std::nullopt;
    return s;
}

void ScrollArea::addFrame()
{
    tellChangedScaleText();
    if (!master_.isStreaming())
        return;
    const std::optional<Live::StripScale> scale = drawingScale();
    if (!scale)
        return;
    const Live::StripScale& s = *scale;
    const bool ap = Direction == Live::apStrip;

    const auto& values = ap ? live_.APval : live_.LRval;
    const auto step = trace_.addFrame(ap ? Live::apStrip : Live::mlStrip, s, std::span<const double>(values.data(), 10));
    ring_.setAxis(axis());
    ring_.scroll(step.shift);
    // The whole frame takes the colour of its first sample's phase. Its
    // segments, with their pen, lie at the entry edge.
    QRectF bounds;
    for (const Live::LineF& seg : step.segments)
        bounds |= QRectF(QPointF(seg.x1, seg.y1), QPointF(seg.x2, seg.y2)).normalized();
    const double pen = Live::kTracePen;
    ring_.draw(Live::traceDrawing(step, Globals::phasecolor(live_.PHASEval[0])),
               bounds.adjusted(-pen, -pen, pen, pen));
    placeValueLabel();
    // What the strip shows changes only where the trace was or is now, as
    // long as the axes stay as they were painted; the rest of the strip is
    // white under the same axes, and is not painted again.
    if (axesOf(s).ops() != shownAxes_.ops()) {
        update();
        return;
    }
    toPaint_ |= shownTrace_ | ring_.drawnBounds();
    if (!toPaint_.isEmpty())
        update(toPaint_);
}

Drawing::DrawList ScrollArea::axesOf(const Live::StripScale& s) const
{
    const std::string dp = decimalPoint();
    if (Direction == Live::apStrip)
        return Live::apAxes(s, width(), height(), timescale, prefs_.pUnits, LocalizationStrings::SecStr(), dp);
    return Live::mlAxes(s, width(), height(), timescale, prefs_.pUnits, dp);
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
    QPoint place = label->pos();
    if (Direction == Live::apStrip)
        place.setY(Live::apValueTop(topLeft.y(), container->height()));
    else
        place.setX(Live::lrValueLeft(topLeft.x(), container->width()));
    if (place != label->pos())
        label->move(place);
    showValue(Direction == Live::apStrip ? live_.APval[0] : live_.LRval[0]);
}

void ScrollArea::followUnits()
{
    if (shownMoment_)
        showValue(*shownMoment_);
    update();
}

void ScrollArea::showValue(double moment)
{
    QLabel* label = valueLabel_;
    if (!label)
        return;
    const std::string dp = decimalPoint();
    const std::optional<std::string> t = Direction == Live::apStrip ? Live::apValueText(moment, prefs_.pUnits, dp)
                                                                    : Live::lrValueText(moment, prefs_.pUnits, dp);
    if (!t)
        return;
    shownMoment_ = moment;
    const QString value = text(*t);
    // A value the label shows already needs no measuring.
    if (!showText(label, value))
        return;
    // The value and its unit are wider than the label's first text: the
    // label grows to show them whole. Its size is asked again when the text's
    // length changes or the text is wider than any measured so far (digits
    // and signs differ in width), not on every new text; and each text is
    // measured once, since a walk shows the same values again and again.
    if (label->font() != measuredFont_) {
        advances_.clear();
        measuredFont_ = label->font();
    }
    auto known = advances_.constFind(value);
    if (known == advances_.constEnd()) {
        if (advances_.size() >= kMeasuredTexts)
            advances_.clear();
        known = advances_.insert(value, label->fontMetrics().size(0, value).width());
    }
    const int advance = *known;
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
    QPainter p(this);
    toPaint_ = QRect();
    if (!scale) {
        shownAxes_.clear();
        shownTrace_ = QRect();
        Drawing::DrawList blank;
        blank.add(Drawing::FillRect{0, 0, width(), height(), C::background});
        Drawing::paint(p, blank);
        return;
    }
    // Painted only where the paint is asked for; the rest stays as painted before.
    shownAxes_ = axesOf(*scale);
    shownTrace_ = ring_.drawnBounds();
    ring_.show(p);
    Drawing::paint(p, shownAxes_);
}
