/*
 * Draws and serves a two-column step table. A delegate paints every cell in its row's own colours
 * and draws a white check box. Two accessible interfaces present the table to a screen reader as a
 * flat list of rows. The constructor installs the accessible factory once per run, so every
 * StepListBox gets StepListAccessible, which hands out StepRowAccessible children by row number
 * and keeps their registered ids. The row-building calls block signals, so boxChanged comes only
 * from itemChanged raised by a click on a box or by toggleCellCheck. announceCheck and the
 * overridden currentChanged and selectionChanged send events numbered by row.
 */
#include "trialview/qt/StepListBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

// Used as the default and the minimum section size, so the fixed vertical header never draws a row
// shorter than this, and set again on each row in addRow.
constexpr int kRowHeight = 16;

// Every cell filled with its row's colour and written in its row's text
// colour, its check box white; selection shows no highlight of its own.
class StepRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Fill first, so the check-box branch, which draws only the box and returns, still has the
        // row colour around it.
        if (const QVariant fill = index.data(Qt::BackgroundRole); fill.isValid())
            p->fillRect(option.rect, fill.value<QBrush>());
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Only column 0 has an indicator, once makeCheckColumn has run. Its text is empty, so
        // drawing the box alone and skipping the style's own paint loses nothing.
        if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
            // A white box that reads on every step colour, where the style takes clicks on it.
            const QWidget* view = opt.widget;
            const QStyle* style = view ? view->style() : QApplication::style();
            // Shrunk by one pixel a side. The further half-pixel inset below puts the 1 px pen on
            // pixel centres, so the outline stays sharp under antialiasing.
            const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view)
                                  .adjusted(1, 1, -1, -1);
            p->save();
            p->setRenderHint(QPainter::Antialiasing, true);
            p->setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
            p->setBrush(Qt::white);
            p->drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
            if (opt.checkState == Qt::Checked) {
                p->setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                // The tick runs from the middle of the left edge down to 40 % across the bottom,
                // then up to the top-right corner, inside a 2.5 px margin: an 11 px box gives r 6
                // px wide and the low point 2.4 px in.
                const QRectF r = QRectF(box).adjusted(2.5, 2.5, -2.5, -2.5);
                const QPointF tick[] = {{r.left(), r.center().y()},
                                        {r.left() + r.width() * 0.4, r.bottom()},
                                        {r.right(), r.top()}};
                p->drawPolyline(tick, 3);
            }
            p->restore();
            return;
        }
        // With the selected and focus states cleared the style paints no highlight, so a selected
        // row keeps its step colours. The background brush is dropped because the fill above
        // already painted it.
        opt.state &= ~QStyle::State_Selected;
        opt.state &= ~QStyle::State_HasFocus;
        opt.backgroundBrush = Qt::NoBrush;
        // Both palette roles get the row's text colour, so the text keeps it whichever role the
        // style reads.
        if (const QVariant text = index.data(Qt::ForegroundRole); text.isValid()) {
            const QColor c = text.value<QBrush>().color();
            opt.palette.setColor(QPalette::Text, c);
            opt.palette.setColor(QPalette::HighlightedText, c);
        }
        QStyledItemDelegate::paint(p, opt, index);
    }
};

// A row of the list to a screen reader: a check box named by its step (a
// plain item before the list has its boxes). It stands for the row by its
// number, so a list rebuilt with other steps never leaves it pointing at an
// item that is gone.
class StepRowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Holds only the list and a row number, and every query reads the list afresh, so the
    // interface follows whatever item now sits at that row.
    StepRowAccessible(StepListBox* list, int row) : list_(list), row_(row) {}

    // Valid only while the list exists and the row is below its current row count. text, rect,
    // role, state and actionNames check this before touching items.
    bool isValid() const override { return list_ && row_ >= 0 && row_ < list_->rowCount(); }
    // A row has no QObject; in this code its interface is made only by StepListAccessible::child.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    // A row is a leaf: it has no children, and every child query answers empty.
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        // The name is the step text in column 1; column 0 holds an empty string or a check box.
        const QTableWidgetItem* name = list_->item(row_, 1);
        return name ? name->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The row's area is the union of its two cells in viewport coordinates. Only the top-left
        // corner needs mapping to screen coordinates, since the size is unchanged.
        const QModelIndex first = list_->model()->index(row_, 0);
        const QModelIndex last = list_->model()->index(row_, 1);
        const QRect r = list_->visualRect(first).united(list_->visualRect(last));
        return QRect(list_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override
    {
        // A row is a CheckBox once makeCheckColumn has given its box ItemIsUserCheckable, and a
        // ListItem before that.
        return isValid() && list_->hasCellCheck(row_) ? QAccessible::CheckBox : QAccessible::ListItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!isValid()) {
            st.invalid = true;
            return st;
        }
        st.selectable = true;
        st.focusable = true;
        // Selection is by whole rows, so asking for the row under the root index matches the
        // table's one selected row.
        st.selected = list_->selectionModel()->isRowSelected(row_, QModelIndex());
        st.focused = list_->hasFocus() && list_->currentRow() == row_;
        st.disabled = !list_->isEnabled();
        // The name cell's rect is tested against the viewport, so a row scrolled out of view reads
        // as offscreen.
        const QRect shown = list_->visualRect(list_->model()->index(row_, 1));
        st.invisible = !list_->isVisible();
        st.offscreen = !list_->viewport()->rect().intersects(shown);
        // A row without a box leaves checkable and checked unset, so no unchecked state is read
        // out for it.
        if (list_->hasCellCheck(row_)) {
            st.checkable = true;
            st.checked = list_->cellCheck(row_);
        }
        return st;
    }

    // Only the action interface is exposed; every other interface type gives null.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || !list_->isEnabled())
            return {};
        // A disabled or invalid row offers nothing; an enabled row offers SetFocus, with Toggle
        // ahead of it when the row has a box.
        QStringList names{setFocusAction()};
        if (list_->hasCellCheck(row_))
            names.prepend(toggleAction());
        return names;
    }
    void doAction(const QString& name) override
    {
        // Checking against the names offered now refuses, for example, Toggle on a row that has no
        // box, or any action while the list is disabled.
        if (!actionNames().contains(name))
            return;
        if (name == toggleAction()) {
            list_->toggleCellCheck(row_);
        } else if (name == setFocusAction()) {
            list_->setFocus(Qt::OtherFocusReason);
            // Moving to the row's name cell goes through currentChanged, which announces the
            // focused row by its number.
            list_->setCurrentCell(row_, 1);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Lets indexOfChild check that a row interface belongs to this list.
    const StepListBox* list() const { return list_.data(); }
    int row() const { return row_; }

private:
    QPointer<StepListBox> list_;
    int row_;
};

// The list to a screen reader: its children are its rows, and only those.
class StepListAccessible final : public QAccessibleWidget {
public:
    // Given the List role, not a table's, so the widget is read as a list of steps.
    explicit StepListAccessible(StepListBox* list) : QAccessibleWidget(list, QAccessible::List) {}
    // Row interfaces are registered with QAccessible and kept in rows_. They are deleted here, so
    // none outlives the list's interface.
    ~StepListAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(rows_))
            QAccessible::deleteAccessibleInterface(id);
    }

    // One child per row; headers and cells are never children.
    int childCount() const override { return list()->rowCount(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A row number already asked for returns the same registered interface. It stays right
        // across rebuilds, because a row interface holds only its number.
        if (const auto it = rows_.constFind(index); it != rows_.constEnd())
            return QAccessible::accessibleInterface(*it);
        // First query for this row: the interface is made and registered (QAccessible then owns
        // it), and its id is kept for the destructor.
        auto* row = new StepRowAccessible(list(), index);
        rows_.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only a still-valid row interface of this same list gets its number; anything else, such
        // as a row now past the end, gives -1.
        const auto* row = dynamic_cast<const StepRowAccessible*>(child);
        return row && row->list() == list() && row->isValid() ? row->row() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The screen point is mapped into the viewport, where indexAt works; a point on no cell
        // gives no child.
        const QModelIndex at = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(at.row()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        // A focus child exists only while the list has focus and a current row, and it is the
        // cached row interface.
        return list()->hasFocus() && list()->currentRow() >= 0 ? child(list()->currentRow()) : nullptr;
    }

private:
    StepListBox* list() const { return static_cast<StepListBox*>(widget()); }

    // Mutable because child() is const yet fills the cache on demand.
    mutable QHash<int, QAccessible::Id> rows_;
};

// The factory installed by the constructor. It answers only for widgets whose class name is
// StepListBox and returns null for anything else, leaving it to other factories.
QAccessibleInterface* stepListAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("StepListBox") || !object || !object->isWidgetType())
        return nullptr;
    return new StepListAccessible(static_cast<StepListBox*>(object));
}

} // namespace

StepListBox::StepListBox(QWidget* parent) : QTableWidget(0, 2, parent)
{
    // A function-local static, so installFactory runs once, on the first list built, however many
    // lists follow.
    static const bool accessibleAsList = (QAccessible::installFactory(stepListAccessible), true);
    (void)accessibleAsList;
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed sections keep the user from resizing; fitColumns sets the widths instead.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(false);
    // Cells are never edited: a box changes only through its indicator, toggleCellCheck or
    // setCellCheck.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setItemDelegate(new StepRowDelegate(this));
    fitColumns();
    // This class's own changes run with signals blocked, so what reaches here is a click on a box
    // or toggleCellCheck. The screen reader is told first, then boxChanged carries the row and
    // column.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!item)
            return;
        announceCheck(item->row());
        emit boxChanged(item->row(), item->column());
    });
}

void StepListBox::deleteAllRows()
{
    // Blocked, so clearing the rows raises no itemChanged.
    const QSignalBlocker quiet(this);
    setRowCount(0);
}

void StepListBox::addRow(const QString& text, const QColor& background, const QColor& foreground)
{
    const QSignalBlocker quiet(this);
    // Appended, so rows are numbered in the order they are added.
    const int row = rowCount();
    insertRow(row);
    auto* box = new QTableWidgetItem(QString());
    // Neither cell is checkable yet. makeCheckColumn adds that later, and until then the row is a
    // ListItem to a screen reader.
    box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    auto* name = new QTableWidgetItem(text);
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    for (QTableWidgetItem* cell : {box, name}) {
        cell->setBackground(background);
        cell->setForeground(foreground);
    }
    setItem(row, 0, box);
    setItem(row, 1, name);
    setRowHeight(row, kRowHeight);
}

void StepListBox::makeCheckColumn()
{
    const QSignalBlocker quiet(this);
    // Every existing box starts unchecked, so callers set the real states afterwards; rows added
    // later get no box.
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* box = item(r, 0)) {
            box->setFlags(box->flags() | Qt::ItemIsUserCheckable);
            box->setCheckState(Qt::Unchecked);
        }
}

bool StepListBox::cellCheck(int row) const
{
    // item() gives null for a row out of range or with no item, and that reads as unchecked.
    const QTableWidgetItem* box = item(row, 0);
    return box && box->checkState() == Qt::Checked;
}

void StepListBox::setCellCheck(int row, bool checked)
{
    {
        // The blocker's scope ends before announceCheck, so the change raises no itemChanged and
        // no boxChanged, yet a screen reader is still told. A row without an item changes nothing.
        const QSignalBlocker quiet(this);
        if (QTableWidgetItem* box = item(row, 0))
            box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    announceCheck(row);
}

bool StepListBox::hasCellCheck(int row) const
{
    const QTableWidgetItem* box = item(row, 0);
    // A row counts as having a box only when its item carries ItemIsUserCheckable, whatever its
    // check state.
    return box && (box->flags() & Qt::ItemIsUserCheckable);
}

void StepListBox::toggleCellCheck(int row)
{
    // An out-of-range row fails hasCellCheck, so box below is never null.
    if (!hasCellCheck(row) || !isEnabled())
        return;
    // Not silent: itemChanged raises boxChanged, as the click's change does.
    QTableWidgetItem* box = item(row, 0);
    box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void StepListBox::announceCheck(int row)
{
    // Nothing happens while no screen reader is active. The range check keeps child() from being
    // asked for a row that is gone.
    if (!QAccessible::isActive() || row < 0 || row >= rowCount())
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    if (QAccessibleInterface* step = list ? list->child(row) : nullptr) {
        QAccessible::State changed;
        // Only the checked flag is marked as changed; the reader takes the value from the row's
        // state().
        changed.checked = true;
        QAccessibleStateChangeEvent event(step, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void StepListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The table's own announcement numbers cells past this list's children.
    QAbstractItemView::currentChanged(current, previous);
    // Announced only while the list has focus, so a current row set in an unfocused list is
    // silent. The child is the row number, matching the list's children.
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
}

void StepListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The base item view's call, not the table's, so no cell-numbered selection events go out
    // either.
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    const auto tell = [this](const QItemSelection& rows, QAccessible::Event what) {
        // Only the first index of each range is told; with single whole-row selection that is the
        // one row. An empty range sends nothing.
        const QModelIndex first = rows.indexes().value(0);
        // A row at or past the current count, as while the list is cleared, is skipped.
        if (!first.isValid() || first.row() >= rowCount())
            return;
        QAccessibleEvent event(this, what);
        event.setChild(first.row());
        QAccessible::updateAccessibility(&event);
    };
    tell(selected, QAccessible::SelectionAdd);
    tell(deselected, QAccessible::SelectionRemove);
}

void StepListBox::resizeEvent(QResizeEvent* e)
{
    // Base resize first, so the viewport width read by fitColumns is the new one.
    QTableWidget::resizeEvent(e);
    fitColumns();
}

void StepListBox::fitColumns()
{
    const int w = viewport()->width();
    // Integer division gives the box column 20 % and the name column the rest, so together they
    // fill the viewport exactly: 301 px gives 60 and 241.
    const int first = w * 20 / 100;
    setColumnWidth(0, first);
    setColumnWidth(1, w - first);
}
