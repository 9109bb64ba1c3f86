#pragma once
// What a screen reader reads of a control: its name and description as the
// desktop's accessibility reports them (not the widget's own properties: a
// label reads as its text).
#include <QAccessible>
#include <QString>
#include <QWidget>

inline QString accessibleText(QWidget* w, QAccessible::Text which)
{
    QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return a ? a->text(which) : QString();
}

inline QString accessibleName(QWidget* w) { return accessibleText(w, QAccessible::Name); }
inline QString accessibleDescription(QWidget* w) { return accessibleText(w, QAccessible::Description); }

// Whether a screen reader has something to say of the control: its name, or,
// for a label that shows nothing for now, what it is about.
inline bool readable(QWidget* w) { return !accessibleName(w).isEmpty() || !accessibleDescription(w).isEmpty(); }
