#pragma once
// The height the desktop's frame adds above and below a top-level window's
// content (its title bar and borders).

class QWidget;

// What the frame adds now; for a window not yet shown, which has no frame on
// X11, the style's title-bar height, so that a window placed before it is
// first shown still fits the place it is given.
int frameDecorationHeight(const QWidget& window);
