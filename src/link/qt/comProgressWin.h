#pragma once
// The transfer progress window of the two long transfers with the sensor
// unit's memory (reading a stored trial, storing one): "Please Wait...", a
// picture, a bar, a count of bytes and a Cancel button. It has no close box:
// the transfer opens it, writes its bar and count as it goes, and closes it
// when it ends. A read in progress, and the wait for the unit to store a
// trial, are cancelled with the cancel keystroke or with Cancel, which shows
// only while such a wait runs (never while the bytes of a store go out,
// which must not be broken off).

#include <QDialog>

class BackdropCanvas;
class QLabel;
class QProgressBar;
class QPushButton;

class comProgressWin final : public QDialog {
    Q_OBJECT
public:
    explicit comProgressWin(QWidget* parent = nullptr);

    static constexpr int kWidth = 302;
    // The count's row, then a row for Cancel.
    static constexpr int kHeight = 180;

    QLabel* StaticText1;
    BackdropCanvas* Canvas1;
    QProgressBar* ProgressBar1;
    QLabel* bytes;
    QPushButton* cancelbtn;

    // Cancel shows (painted at once) while the wait can be cancelled.
    void setCancellable(bool on);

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
