/*
 * Gives each sensor-memory window its shared frame and places it on screen. `centre` reads the
 * size that `apply` fixed, so `apply` must run first.
 */
#include "link/qt/StorageDialogFrame.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

namespace StorageDialogFrame {

void apply(QDialog& dialog, int width, int height)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFixedSize(width, height);
    QFont f = QApplication::font();
    f.setPixelSize(kSystemTextSize);
    dialog.setFont(f);
    QPalette pal = dialog.palette();
    pal.setColor(QPalette::Window, Qt::white);
    dialog.setPalette(pal);
    dialog.setAutoFillBackground(true);
}

void centre(QDialog& dialog, const QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Without a screen, the window stays where it stands.
    if (!screen)
        return;
    // setGeometry places the content area, not the outer frame.
    QRect content(QPoint(0, 0), dialog.size());
    content.moveCenter(screen->availableGeometry().center());
    dialog.setGeometry(content);
}

} // namespace StorageDialogFrame
