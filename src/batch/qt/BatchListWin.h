#pragma once
// The files the batch passed over, named together in one window with a title
// of its own (what they are, and the folder's), so that the window list and a
// screen reader tell it from the batch window: a heading
// that says what they are (the records a run skipped, the items of a folder
// that could not be examined), then one line for each, with why. However
// long the list, the window keeps its size and the list scrolls. It stands
// on its own, without holding up the work, and goes when OK or its close box
// is pressed.

#include <QDialog>

class BackdropCanvas;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class BatchListWin : public QDialog {
    Q_OBJECT
public:
    BatchListWin(const QString& title, const QString& heading, const QString& lines, QWidget* parent = nullptr);

    BackdropCanvas* picturefld = nullptr;
    QLabel* headingfld = nullptr;
    QPlainTextEdit* listfld = nullptr;
    QPushButton* okbtn = nullptr;

    static constexpr int kWidth = 460;
    static constexpr int kHeight = 280;
};
