#include "live/qt/StripPlot.h"

StripPlot::StripPlot(const cData& live, const cMaster& master, const cPrefs& prefs, QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto* plot = new ScrollArea(live, master, prefs, this);
    plot->setObjectName(QStringLiteral("PlotArea"));
    // A container no owner has touched holds a one-second strip scrolling down.
    plot->Direction = Live::mlStrip;
    plot->displayscale = 1;
    plot->timescale = 1;
    plot->setGeometry(rect());
}

void StripPlot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (ScrollArea* plot = PlotArea())
        plot->setGeometry(rect());
}
