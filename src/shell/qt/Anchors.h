#pragma once
// Lock edges of the controls of a resizable window: a control locked to an
// edge keeps its distance to that edge of its parent while the parent changes
// size. Locked left and right, it stretches; locked right only, it moves; the
// same for top and bottom. A control locked to neither side of a direction
// keeps its place in that direction.
//
//   Anchors anchors;                         // a member of the window
//   anchors.lock(modePanel, Anchors::all);   // after the controls are placed
//   anchors.lock(lrgraph, Anchors::left | Anchors::right | Anchors::bottom);
//   void resizeEvent(QResizeEvent*) override { anchors.apply(); ... }
//
// The distances are taken when a control is locked, from its geometry and its
// parent's size at that moment (the design size).

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

class Anchors {
public:
    enum Edge : unsigned { none = 0, left = 1, top = 2, right = 4, bottom = 8, all = 15 };

    // Locks `control` to `edges` of its parent, as both stand now.
    void lock(QWidget* control, unsigned edges)
    {
        if (!control || !control->parentWidget())
            return;
        entries_.push_back({control, edges, control->geometry(), control->parentWidget()->size()});
    }

    // Moves and stretches every locked control for its parent's present size.
    void apply() const
    {
        for (const Entry& e : entries_) {
            if (!e.control || !e.control->parentWidget())
                continue;
            e.control->setGeometry(placed(e.design, e.parentDesign, e.control->parentWidget()->size(), e.edges));
        }
    }

    // Where a control of geometry `design` in a parent of size `parentDesign`
    // stands in a parent of size `parent`, locked to `edges`.
    static QRect placed(const QRect& design, const QSize& parentDesign, const QSize& parent, unsigned edges)
    {
        const int dw = parent.width() - parentDesign.width();
        const int dh = parent.height() - parentDesign.height();
        QRect r = design;
        if ((edges & left) && (edges & right))
            r.setWidth(design.width() + dw);
        else if (edges & right)
            r.moveLeft(design.left() + dw);
        if ((edges & top) && (edges & bottom))
            r.setHeight(design.height() + dh);
        else if (edges & bottom)
            r.moveTop(design.top() + dh);
        return r;
    }

private:
    struct Entry {
        QPointer<QWidget> control;
        unsigned edges;
        QRect design;
        QSize parentDesign;
    };
    std::vector<Entry> entries_;
};
