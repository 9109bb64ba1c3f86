#include "trialview/qt/StepListBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

constexpr int kRowHeight = 16;

// Every cell filled with its row's colour and written in its row's text
// colour, its check box white; selection shows no highlight of its own.
class StepRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (const QVariant fill = index.data(Qt::BackgroundRole); fill.isValid())
            p->fillRect(option.rect, fill.value<QBrush>());
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
            // A white box that reads on every step colour, where the style takes clicks on it.
            const QWidget* view = opt.widget;
            const QStyle* style = view ? view->style() : QApplication::style();
            const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view)
                                  .adjusted(1, 1, -1, -1);
            p->save();
            p->setRenderHint(QPainter::Antialiasing, true);
            p->setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
            p->setBrush(Qt::white);
            p->drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
            if (opt.checkState == Qt::Checked) {
                p->setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                const QRectF r = QRectF(box).adjusted(2.5, 2.5, -2.5, -2.5);
                const QPointF tick[] = {{r.left(), r.center().y()},
                                        {r.left() + r.width() * 0.4, r.bottom()},
                                        {r.right(), r.top()}};
                p->drawPolyline(tick, 3);
            }
            p->restore();
            return;
        }
        opt.state &= ~QStyle::State_Selected;
        opt.state &= ~QStyle::State_HasFocus;
        opt.backgroundBrush = Qt::NoBrush;
        if (const QVariant text = index.data(Qt::ForegroundRole); text.isValid()) {
            const QColor c = text.value<QBrush>().color();
            opt.palette.setColor(QPalette::Text, c);
            opt.palette.setColor(QPalette::HighlightedText, c);
        }
        QStyledItemDelegate::paint(p, opt, index);
    }
};

} // namespace

StepListBox::StepListBox(QWidget* parent) : QTableWidget(0, 2, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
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
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setItemDelegate(new StepRowDelegate(this));
    fitColumns();
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item)
            emit boxChanged(item->row(), item->column());
    });
}

void StepListBox::deleteAllRows()
{
    const QSignalBlocker quiet(this);
    setRowCount(0);
}

void StepListBox::addRow(const QString& text, const QColor& background, const QColor& foreground)
{
    const QSignalBlocker quiet(this);
    const int row = rowCount();
    insertRow(row);
    auto* box = new QTableWidgetItem(QString());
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
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* box = item(r, 0)) {
            box->setFlags(box->flags() | Qt::ItemIsUserCheckable);
            box->setCheckState(Qt::Unchecked);
        }
}

bool StepListBox::cellCheck(int row) const
{
    const QTableWidgetItem* box = item(row, 0);
    return box && box->checkState() == Qt::Checked;
}

void StepListBox::setCellCheck(int row, bool checked)
{
    const QSignalBlocker quiet(this);
    if (QTableWidgetItem* box = item(row, 0))
        box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void StepListBox::resizeEvent(QResizeEvent* e)
{
    QTableWidget::resizeEvent(e);
    fitColumns();
}

void StepListBox::fitColumns()
{
    const int w = viewport()->width();
    const int first = w * 20 / 100;
    setColumnWidth(0, first);
    setColumnWidth(1, w - first);
}
