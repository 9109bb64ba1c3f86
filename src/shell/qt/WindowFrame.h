#pragma once
// A top-level window's frame as the desktop draws it (title bar and borders
// around the window's geometry), and placing a window by its frame so that
// all of it lies on the screen's available area.

#include <QSize>

#include "shell/WindowPlacement.h"

class QWidget;

// The height the frame adds above and below the window's content: what it
// adds now; for a window not yet shown, which has no frame on X11, the
// style's title-bar height, so that a window placed before it is first shown
// still fits the place it is given.
int frameDecorationHeight(const QWidget& window);

// What the frame adds on each side: as the window manager drew it, or for a
// window not yet framed the style's title bar above and nothing else.
Globals::Margins frameMargins(const QWidget& window);

// The main screen's available area (without the desktop's panels); empty
// without a screen.
Globals::Rect availableArea();

// The window's frame now (estimated as frameMargins() says before it is framed).
Globals::Rect frameOf(const QWidget& window);
// The smallest frame the window can be given: its minimum size with the frame around it.
Globals::Size smallestFrame(const QWidget& window);

// Gives the window the frame `frame`: its geometry is what lies inside.
void setFrame(QWidget& window, const Globals::Rect& frame);
// The same for a window not yet framed that the window manager will frame as
// it framed one like it, whose margins are `like`.
void setFrame(QWidget& window, const Globals::Rect& frame, const Globals::Margins& like);
// Places the window by its frame at `frame`, fitted onto the available area.
void placeFrameOnScreen(QWidget& window, const Globals::Rect& frame);
// Places the window at its present size beside the control panel, as the
// document windows stand, fitted onto the available area.
void placeBesidePanel(QWidget& window);
// Moves, and where it is larger than the area shrinks, the window so that its
// frame lies on the available area; nothing when it already does. A window
// given a frame before it was framed gets that frame now that its margins are
// known.
void keepOnScreen(QWidget& window);
// False while a window given a frame before it was framed still waits for
// its frame; keepOnScreen() is then best asked again a little later.
bool framedAsAsked(const QWidget& window);

// The smallest size at which a window's content still reads (its labels
// clear of one another), where that is larger than the size it can be made;
// what tiling gives it at least.
void setReadableSize(QWidget& window, QSize content);
// That size with the window's frame around it (and its menu bar), never less
// than smallestFrame().
Globals::Size readableFrame(const QWidget& window);
