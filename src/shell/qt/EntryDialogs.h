#pragma once
// The two small modal dialogs that ask for one line of text:
// - EnterFileNameWin, the name under which a trial is stored on the sensor
//   unit (its OK adds five blanks and the date);
// - UserEntry, a new alias of a serial port.
//
// The caller makes the dialog on the heap, fills the field (and, for
// UserEntry, the prompt) and asks with ask(), which answers myName. OK and
// Cancel hide the dialog, so that myName can still be read; an empty answer
// (Cancel, Escape, the close box, or the window it belongs to closed or
// deleted meanwhile) means that nothing is to be done.

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>

#include "shell/qt/ModalRun.h"

class QLabel;
class QLineEdit;
class QPushButton;

class EntryDialog : public QDialog {
    Q_OBJECT
public:
    QString myName;

    QPushButton* PushButton1; // OK
    QPushButton* PushButton2; // Cancel
    QLineEdit* filenamefld;

    // Shows `dialog` modally, deletes it and answers its myName: empty when
    // the window it belongs to (`owner` or the window of the command that
    // asks, and the window of its parent) was closed or deleted before it
    // was answered.
    static QString ask(EntryDialog* dialog, QWidget* owner = nullptr);
    static QString ask(EntryDialog* dialog, ModalRun::OfCommand);

    static constexpr int kWidth = 347;
    static constexpr int kHeight = 131;

public slots:
    void PushButton1_Action();
    void PushButton2_Action();
    // Escape and the close box cancel.
    void reject() override;

protected:
    explicit EntryDialog(QWidget* parent);
    // The label above the field, created last.
    QLabel* makeLabel();
    void connectButtons();
    void showEvent(QShowEvent* event) override;
    // myName as OK forms it from the field's text.
    virtual QString okResult() const = 0;
};

class EnterFileNameWin final : public EntryDialog {
    Q_OBJECT
public:
    explicit EnterFileNameWin(QWidget* parent = nullptr);

    QLabel* StaticText1;
    // The date at the moment OK is pressed; tests set a fixed one.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

protected:
    QString okResult() const override;
};

class UserEntry final : public EntryDialog {
    Q_OBJECT
public:
    explicit UserEntry(QWidget* parent = nullptr);

    QLabel* prompt;

protected:
    QString okResult() const override;
};
