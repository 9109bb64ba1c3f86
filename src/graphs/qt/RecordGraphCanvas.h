#pragma once
// A trial graph on a trial window: a canvas that replays, at every paint,
// what its Qt-free graph draws from the window's record over the canvas's
// own size, on white as its pictures are. It reads the settings afresh at
// each paint and changes nothing outside itself; without a record it is white.

#include <QWidget>

#include <functional>

#include "drawing/qt/Painter.h"
#include "graphs/GraphSettings.h"

class cData;

class RecordGraphCanvas : public QWidget {
    Q_OBJECT
public:
    explicit RecordGraphCanvas(QWidget* parent = nullptr);

    // The record drawn (its window's, which outlives the canvas).
    void setRecord(const cData* record) { record_ = record; }
    const cData* record() const { return record_; }
    // Where the control panel's and the preferences' settings are read.
    void setSettingsSource(std::function<Graphs::GraphSettings()> source) { settings_ = std::move(source); }
    Graphs::GraphSettings settings() const { return settings_ ? settings_() : Graphs::GraphSettings{}; }
    // The pictures drawn by name (the application's by default).
    void setPictures(Drawing::PictureLookup pictures) { pictures_ = std::move(pictures); }
    const Drawing::PictureLookup& pictures() const { return pictures_; }

    // What the canvas shows of `rec` over a width x height surface.
    virtual Drawing::DrawList drawing(const cData& rec, int width, int height) const = 0;

protected:
    void paintEvent(QPaintEvent*) override;
    // What a paint on screen draws; a graph that keeps the scale of what it
    // shows draws through it here.
    virtual Drawing::DrawList screenDrawing(const cData& rec, int width, int height)
    {
        return drawing(rec, width, height);
    }

private:
    const cData* record_ = nullptr;
    std::function<Graphs::GraphSettings()> settings_;
    Drawing::PictureLookup pictures_;
};
