#pragma once
// The splash at start-up and the About window: the banner, the product's
// title line, a picture, the hint to click or press a key, and the about text
// with the version. The first key press or click anywhere in it closes it.
//
// At launch start-up shows it modally and waits (showModal); Help > About
// shows a new one each time without waiting (showAbout).

#include <QDialog>

#include "shell/AboutText.h"

class BackdropCanvas;
class QLabel;

class Splash : public QDialog {
    Q_OBJECT
public:
    explicit Splash(const AppVersion& version = AppVersion{}, QWidget* parent = nullptr);

    // Shows a splash and returns when the user has dismissed it.
    static void showModal(const AppVersion& version = AppVersion{});
    // Shows a new About window and returns at once; it deletes itself when closed.
    static Splash* showAbout(const AppVersion& version = AppVersion{});

    // Created in this order.
    BackdropCanvas* pyramid;
    QLabel* StaticText4;
    BackdropCanvas* header;
    QLabel* abouttext;
    QLabel* Label1;

    static constexpr int kWidth = 563;
    static constexpr int kHeight = 508;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
