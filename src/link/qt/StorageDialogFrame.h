#pragma once
// The frame the sensor-memory windows share: a fixed-size application-modal
// window with a title bar and a minimise box (no close box: the window's own
// buttons end it), white, in the desktop's 13-pixel text.

class QDialog;
class QWidget;

namespace StorageDialogFrame {

inline constexpr int kSystemTextSize = 13;

void apply(QDialog& dialog, int width, int height);

// Puts the window at the centre of the available area of `parent`'s screen
// (the primary screen without a parent), by its content: the desktop's
// frame goes around it where it stands, so the window does not move once
// the frame is known (by its title bar's height, on X11).
void centre(QDialog& dialog, const QWidget* parent);

} // namespace StorageDialogFrame
