#pragma once
// Counts the paint events each watched widget receives, so a test can tell
// a widget painted again from one left as it was.

#include <QEvent>
#include <QObject>

#include <map>

class PaintCounter : public QObject {
public:
    void watch(QObject* widget) { widget->installEventFilter(this); }
    int operator[](const QObject* widget) const
    {
        const auto it = counts_.find(widget);
        return it == counts_.end() ? 0 : it->second;
    }
    void reset() { counts_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts_[watched];
        return false;
    }

private:
    std::map<const QObject*, int> counts_;
};
