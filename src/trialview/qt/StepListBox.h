#pragma once
// The step list of a trial window: two columns (a check box, the step's
// name) sharing the list's width 20 % to 80 %, no heading, rows 16 pixels
// high, each row filled with its own colour and written in its own, a
// selected row too. Setting a check box from code is silent: only the user's
// change of a box raises boxChanged.

#include <QColor>
#include <QTableWidget>

class StepListBox : public QTableWidget {
    Q_OBJECT
public:
    explicit StepListBox(QWidget* parent = nullptr);

    void deleteAllRows();
    // Appends a row with `text` in column 1 and an empty column 0, filled
    // with `background` and written in `foreground`.
    void addRow(const QString& text, const QColor& background, const QColor& foreground);
    // Makes column 0 a column of check boxes.
    void makeCheckColumn();
    bool cellCheck(int row) const;
    // Silent: raises nothing.
    void setCellCheck(int row, bool checked);

signals:
    // The user changed the check box of a row.
    void boxChanged(int row, int column);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void fitColumns();
};
