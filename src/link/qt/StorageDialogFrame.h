#pragma once
// The frame the sensor-memory windows share: a fixed-size application-modal
// window with a title bar and a minimise box (no close box: the window's own
// buttons end it), white, in the desktop's 13-pixel text.

class QDialog;

namespace StorageDialogFrame {

inline constexpr int kSystemTextSize = 13;

void apply(QDialog& dialog, int width, int height);

} // namespace StorageDialogFrame
