// The application's Window menu: tiling the windows beside the control panel.
#include "app/qt/App.h"

#include <optional>
#include <vector>

#include "control/qt/cControlWin.h"
#include "shell/WindowMenu.h"
#include "shell/qt/WindowFrame.h"
#include "shell/qt/WindowTracker.h"

// The Window menu's command the application handles.
void App::bindWindowsMenu(KavrenMenu::Bindings& m)
{
    using KavrenMenu::Command;
    m.on(Command::WindowTileWindows, [this] {
        organizewindows();
        return true;
    });
}

// --- Window tiling ---

void App::organizewindows()
{
    std::vector<QWidget*> tiles;
    for (QWidget* w : tracker_->frontToBack()) {
        const Globals::WindowInfo info{WindowTracker::kindOf(w), w->isVisible(), {}};
        if (!Globals::qualifies(info))
            continue;
        w->showNormal();
        tiles.push_back(w);
    }
    const Globals::Rect available = availableArea();
    if (available.width <= 0 || available.height <= 0)
        return;
    // The tiles stand beside the panel's frame as the window manager drew it,
    // so that neither hides the other's edge.
    std::optional<int> panelRight;
    if (controlWin_ && controlWin_->isVisible())
        panelRight = controlWin_->frameGeometry().right();
    std::vector<Globals::Size> readable;
    for (const QWidget* w : tiles)
        readable.push_back(readableFrame(*w));
    const auto frames = Globals::tileFrames(readable, available, Globals::tileLeftFree(available, panelRight));
    for (size_t k = 0; k < tiles.size(); ++k)
        setFrame(*tiles[k], frames[k]);
}
