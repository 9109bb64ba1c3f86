#pragma once
// A dialog that stands at the centre of a screen each time it is shown: the
// screen of its parent window, or of the window in front of it as it opens
// (the primary screen when there is neither).

#include <QDialog>

class CentredDialog : public QDialog {
    Q_OBJECT
public:
    enum class Over { parentWindow, frontWindow };

    explicit CentredDialog(Over over, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Over over_;
};
