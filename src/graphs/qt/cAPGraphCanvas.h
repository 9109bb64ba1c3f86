#pragma once
// The anterior-posterior moment graph on a trial window's Walking tab. It
// draws the record of its window, with the control panel's settings read at
// every paint, through the Qt-free graph (graphs/cAPGraph.h). The printed
// report and the records export draw it onto pictures of their own through
// stanceMe and swingMe, with a graph of their own: drawing off screen changes
// nothing the window shows.

#include <QWidget>

#include <functional>

#include "graphs/GraphSettings.h"
#include "graphs/cAPGraph.h"
#include "drawing/qt/Painter.h"
#include "shell/qt/Pictures.h"

class cData;
class QPainter;

class cAPGraphCanvas : public QWidget {
    Q_OBJECT
public:
    explicit cAPGraphCanvas(QWidget* parent = nullptr);

    // The record it draws (its window's, which lives as long as the window)
    // and where it reads the settings. Without a record it draws nothing.
    void setRecord(const cData* record) { record_ = record; }
    void setSettingsSource(std::function<Graphs::GraphSettings()> source) { settings_ = std::move(source); }
    void setPictures(Drawing::PictureLookup pictures) { pictures_ = std::move(pictures); }

    // 0 the stance graph, any other value the swing graph.
    int displayphase() const { return graph_.displayphase; }
    void setDisplayphase(int phase) { graph_.displayphase = phase; }

    // The extremes of the most recent paint on screen.
    double plotAPMax() const { return graph_.plotAPMax; }
    double plotAPMin() const { return graph_.plotAPMin; }

    // The stance or swing graph over a surface of `size`, onto `p`, whatever
    // the window shows.
    void stanceMe(QPainter& p, QSize size) const;
    void swingMe(QPainter& p, QSize size) const;

    // The graph of the screen: its scale, bands and extremes.
    const cAPGraph& graph() const { return graph_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Graphs::GraphSettings settings() const { return settings_ ? settings_() : Graphs::GraphSettings{}; }

    cAPGraph graph_;
    const cData* record_ = nullptr;
    std::function<Graphs::GraphSettings()> settings_;
    Drawing::PictureLookup pictures_ = Pictures::lookup();
};
