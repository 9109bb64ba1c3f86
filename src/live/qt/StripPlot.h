#pragma once
// The container of one scrolling strip chart: it holds the strip "PlotArea",
// edge to edge, and keeps it the container's size. A resize gives the strip
// new, empty frames.

#include <QWidget>

#include "live/qt/ScrollArea.h"

class StripPlot : public QWidget {
    Q_OBJECT
public:
    StripPlot(const cData& live, const cMaster& master, const cPrefs& prefs, QWidget* parent = nullptr);

    ScrollArea* PlotArea() const { return findChild<ScrollArea*>(QStringLiteral("PlotArea")); }

protected:
    void resizeEvent(QResizeEvent* event) override;
};
