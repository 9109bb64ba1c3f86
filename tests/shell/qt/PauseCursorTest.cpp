// The wait cursor of the link's pauses: shown while a pause of the
// computer's clock runs, over whatever cursor was shown, which is back after.
#include <QtTest>

#include <QCursor>
#include <QGuiApplication>

#include <optional>

#include "shell/Clock.h"
#include "shell/qt/QtHost.h"

namespace {

std::optional<Qt::CursorShape> shownCursor()
{
    if (const QCursor* c = QGuiApplication::overrideCursor())
        return c->shape();
    return std::nullopt;
}

} // namespace

class PauseCursorTest : public QObject {
    Q_OBJECT

private slots:
    void aPauseShowsTheWaitCursorAndPutsBackTheOneBefore()
    {
        const std::optional<Qt::CursorShape> befores[] = {std::nullopt, Qt::PointingHandCursor, Qt::WaitCursor};
        for (const auto& before : befores) {
            if (before)
                QGuiApplication::setOverrideCursor(QCursor(*before));
            SteadyClock clock;
            std::optional<Qt::CursorShape> during;
            clock.setPauseIndicator([&](bool pausing) {
                showPauseCursor(pausing);
                if (pausing)
                    during = shownCursor();
            });
            clock.wait(5);
            QCOMPARE(during, std::optional<Qt::CursorShape>(Qt::WaitCursor));
            QCOMPARE(shownCursor(), before);
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
        }
    }
};

QTEST_MAIN(PauseCursorTest)
#include "PauseCursorTest.moc"
