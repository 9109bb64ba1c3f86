#pragma once
// The message window: a level picture at the left, the message, and OK.
// Each message makes a new one, which deletes itself when closed. It is
// titled with the application's name, and a screen reader meets it as an
// alert, announced when it shows.

#include <QDialog>

#include "shell/ResourceTable.h"

class BackdropCanvas;
class QLabel;
class QPushButton;

class alertWin : public QDialog {
    Q_OBJECT
public:
    explicit alertWin(QWidget* parent = nullptr);

    // The picture at the left (the clock until a message function sets another).
    void setPicture(Resources::PictureId id);
    // The message, exactly as given. A message too long for the text area at
    // the usual size is set smaller, so that all of it shows.
    void setMessage(const QString& message);

    BackdropCanvas* alerticon;
    QPushButton* PushButton1;
    QLabel* alertfld;

    Resources::PictureId picture() const { return picture_; }

    // The title of every message window and message box of the application.
    static QString title();

    static constexpr int kWidth = 300;
    static constexpr int kHeight = 150;

public slots:
    void PushButton1_Action();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Resources::PictureId picture_ = Resources::PictureId::smallclock1;
};
