#include "shell/qt/CentredDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

CentredDialog::CentredDialog(Over over, QWidget* parent) : QDialog(parent), over_(over) {}

void CentredDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QWidget* over = parentWidget();
    if (over_ == Over::frontWindow) {
        over = QApplication::activeWindow();
        if (over == this)
            over = nullptr;
    }
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // By the frame as it stands, so that the title bar is centred with the rest.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}
