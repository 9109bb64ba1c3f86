#pragma once
// The medial-lateral moment graph on a trial window's Walking tab. It draws
// the record of its window, with the control panel's settings read at every
// paint, through the Qt-free graph (graphs/cLRGraph.h), and keeps the scale
// and extremes of that paint.
//
// The printed report and the records export draw the graph onto surfaces of
// their own, in the phase and at the size they ask for, through a graph of
// their own: drawing off screen changes nothing the window shows.
//
//   QImage st = Graphs::lrPicture(rec, false, QSize(1000, 400), settings);   // the export's stance picture
//   win->lrgraph->stanceMe(painter, QSize(476, 202));                         // the report's page

#include <QImage>
#include <QSize>
#include <QWidget>

#include <functional>

#include "drawing/qt/Painter.h"
#include "graphs/GraphSettings.h"
#include "graphs/cLRGraph.h"
#include "shell/qt/Pictures.h"

class cData;
class QPainter;

namespace Graphs {

// The stance (swing false) or swing graph of `rec` as a picture of `size`
// pixels, one drawing unit a pixel.
QImage lrPicture(const cData& rec, bool swing, QSize size, const GraphSettings& settings,
                 const Drawing::PictureLookup& pictures = Pictures::lookup());

} // namespace Graphs

class cLRGraphCanvas : public QWidget {
    Q_OBJECT
public:
    explicit cLRGraphCanvas(QWidget* parent = nullptr);

    // The record it draws (its window's, which lives as long as the window)
    // and where it reads the settings. Without a record it draws white.
    void setRecord(const cData* record) { record_ = record; }
    const cData* record() const { return record_; }
    void setSettingsSource(std::function<Graphs::GraphSettings()> source) { settings_ = std::move(source); }
    void setPictures(Drawing::PictureLookup pictures) { pictures_ = std::move(pictures); }

    // 0 the stance graph, any other value the swing graph: what the paint shows.
    int displayphase() const { return graph_.displayphase; }
    void setDisplayphase(int phase) { graph_.displayphase = phase; }

    // The extremes of the most recent paint on screen.
    double plotLRMax() const { return graph_.plotLRMax; }
    double plotLRMin() const { return graph_.plotLRMin; }

    // The stance or swing graph over a surface of `size`, onto `p`, whatever
    // the window shows.
    void stanceMe(QPainter& p, QSize size) const;
    void swingMe(QPainter& p, QSize size) const;
    // The same as a picture of its own (white without a record).
    QImage picture(bool swing, QSize size) const;

    // The graph of the screen: its scale, band and extremes.
    const cLRGraph& graph() const { return graph_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Graphs::GraphSettings settings() const { return settings_ ? settings_() : Graphs::GraphSettings{}; }
    void drawOffScreen(QPainter& p, QSize size, bool swing) const;

    cLRGraph graph_;
    const cData* record_ = nullptr;
    std::function<Graphs::GraphSettings()> settings_;
    Drawing::PictureLookup pictures_ = Pictures::lookup();
};
