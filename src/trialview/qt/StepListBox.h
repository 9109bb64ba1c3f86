#pragma once
// The step list of a trial window: two columns (a check box, the step's
// name) sharing the list's width 20 % to 80 %, no heading, rows 16 pixels
// high, each row filled with its own colour and written in its own, a
// selected row too. Setting a check box from code is silent: only the user's
// change of a box raises boxChanged.
//
// To a screen reader it is a list of its steps, each a check box named by its
// step (a table's cells and hidden headings would be read as noise, and
// numbered past the rows a rebuilt list holds); a check box's Toggle action
// is the user's change of the box, as a click on it.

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
    // The user's change of a row's check box (a screen reader's Toggle): the
    // box turns over and boxChanged is raised, as a click on it does.
    // Nothing for a row without a box.
    void toggleCellCheck(int row);
    bool hasCellCheck(int row) const;

signals:
    // The user changed the check box of a row.
    void boxChanged(int row, int column);

protected:
    void resizeEvent(QResizeEvent* e) override;
    // A screen reader is told of the row that has the focus, and of the row
    // selected, by the list's numbering of its children (its rows).
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void fitColumns();
    // Tells a screen reader that a row's box changed.
    void announceCheck(int row);
};
