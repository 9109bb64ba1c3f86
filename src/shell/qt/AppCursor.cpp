/*
 * Keeps at most one application override cursor in place: set changes an existing override's shape
 * rather than pushing another, and current maps the shape back, answering standard for no override
 * or for any shape it does not map.
 */
#include "shell/qt/AppCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace AppCursor {

namespace {
Qt::CursorShape shapeOf(Kind kind)
{
    switch (kind) {
    case Kind::wait: return Qt::WaitCursor;
    case Kind::pointingFinger: return Qt::PointingHandCursor;
    case Kind::standard: break;
    }
    return Qt::ArrowCursor;
}
} // namespace

void set(Kind kind)
{
    if (kind == Kind::standard) {
        // Overrides stack in Qt, so this loops; a single restore could leave an older override in
        // place, even one pushed elsewhere.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(kind)));
    else
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(kind)));
}

Kind current()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    if (!c)
        return Kind::standard;
    switch (c->shape()) {
    case Qt::WaitCursor: return Kind::wait;
    case Qt::PointingHandCursor: return Kind::pointingFinger;
    default: return Kind::standard;
    }
}

} // namespace AppCursor
