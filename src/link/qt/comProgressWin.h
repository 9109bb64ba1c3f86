#pragma once
// The transfer progress window of the two long transfers with the sensor
// unit's memory (reading a stored trial, storing one): "Please Wait...", a
// picture, a bar and a count of bytes. It has no buttons and no close box:
// the transfer opens it, writes its bar and count as it goes, and closes it
// when it ends. A read in progress, and the wait for the unit to store a
// trial, are cancelled with the cancel keystroke.

#include <QDialog>

class BackdropCanvas;
class QLabel;
class QProgressBar;

class comProgressWin final : public QDialog {
    Q_OBJECT
public:
    explicit comProgressWin(QWidget* parent = nullptr);

    static constexpr int kWidth = 302;
    static constexpr int kHeight = 158;

    QLabel* StaticText1;
    BackdropCanvas* Canvas1;
    QProgressBar* ProgressBar1;
    QLabel* bytes;

    // The count and the bar (held within 0 to 100), shown at once unless
    // `paint` is false (the caller paints them when it sees fit).
    void setBytes(const QString& text, bool paint = true);
    void setBar(int value, bool paint = true);

public slots:
    // Neither Escape nor the window manager closes it; only its transfer does.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
};
