#include "link/qt/cDVDirectoryWin.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "link/qt/StorageDialogFrame.h"
#include "shell/qt/ModalRun.h"
#include "texts/LocalizationStrings.h"

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

} // namespace

cDVDirectoryWin::cDVDirectoryWin(const std::vector<TrialDirectory::Row>& rows, std::array<int64_t, 3>& selected,
                                 Erase erase, QWidget* parent)
    : QDialog(parent), selected_(selected), erase_(std::move(erase))
{
    StorageDialogFrame::apply(*this, kWidth, kHeight);

    // Created in tab order: the list, Read, Cancel, Erase All.
    trialList = new QTableWidget(this);
    trialList->setGeometry(13, 14, 403, 143);
    PushButton1 = new QPushButton(this);
    PushButton1->setGeometry(305, 169, 111, 20);
    PushButton2 = new QPushButton(this);
    PushButton2->setGeometry(186, 169, 100, 20);
    PushButton3 = new QPushButton(this);
    PushButton3->setGeometry(13, 169, 101, 20);
    unreadNote = new QLabel(this);
    unreadNote->setGeometry(trialList->geometry());
    unreadNote->setWordWrap(true);
    unreadNote->setAlignment(Qt::AlignCenter);
    unreadNote->setText(qs(TrialDirectory::kListUnread));
    unreadNote->setAccessibleName(unreadNote->text());
    unreadNote->hide();

    setWindowTitle(qs(LocalizationStrings::str3()));
    setAccessibleName(windowTitle());
    PushButton1->setText(qs(LocalizationStrings::ReadStr()));
    PushButton2->setText(qs(LocalizationStrings::Cancelstr()));
    PushButton3->setText(qs(LocalizationStrings::EraseAllStr()));
    for (QPushButton* b : {PushButton1, PushButton2, PushButton3}) {
        b->setAccessibleName(b->text());
        b->setAutoDefault(false);
    }
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);

    // One column of names, no heading, lines between the rows, one row
    // selectable and none required.
    trialList->setAccessibleName(windowTitle());
    trialList->setColumnCount(1);
    trialList->horizontalHeader()->hide();
    trialList->verticalHeader()->hide();
    trialList->horizontalHeader()->setStretchLastSection(true);
    trialList->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    trialList->setShowGrid(true);
    trialList->setSelectionBehavior(QAbstractItemView::SelectRows);
    trialList->setSelectionMode(QAbstractItemView::SingleSelection);
    trialList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    trialList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    trialList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    trialList->setTextElideMode(Qt::ElideRight);
    trialList->setWordWrap(false);
    trialList->setTabKeyNavigation(false);
    fill(rows);
    setTabOrder(trialList, PushButton1);
    setTabOrder(PushButton1, PushButton2);
    setTabOrder(PushButton2, PushButton3);

    connect(PushButton1, &QPushButton::clicked, this, &cDVDirectoryWin::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &cDVDirectoryWin::PushButton2_Action);
    connect(PushButton3, &QPushButton::clicked, this, &cDVDirectoryWin::PushButton3_Action);

    StorageDialogFrame::centre(*this, parent);
}

void cDVDirectoryWin::fill(const std::vector<TrialDirectory::Row>& rows)
{
    trialList->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* item = new QTableWidgetItem(qs(rows[i].name));
        item->setData(Qt::UserRole, qs(rows[i].tag));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        trialList->setItem(static_cast<int>(i), 0, item);
    }
    trialList->clearSelection();
    trialList->setCurrentItem(nullptr);
}

void cDVDirectoryWin::choose(const std::vector<TrialDirectory::Row>& rows, std::array<int64_t, 3>& selected,
                             Erase erase, QWidget* parent)
{
    // Nothing is chosen when `parent` goes meanwhile.
    ModalRun(new cDVDirectoryWin(rows, selected, std::move(erase), parent), parent).exec();
}

void cDVDirectoryWin::PushButton1_Action()
{
    const int row = trialList->currentRow();
    const bool chosen = row >= 0 && trialList->selectionModel()->isRowSelected(row, QModelIndex());
    const QTableWidgetItem* item = chosen ? trialList->item(row, 0) : nullptr;
    const std::string tag = item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
    TrialDirectory::chooseRead(selected_, item ? row : -1, tag);
    accept();
}

void cDVDirectoryWin::PushButton2_Action()
{
    reject();
}

void cDVDirectoryWin::PushButton3_Action()
{
    // Every stored trial is lost at once: ask first. The texts stay in
    // memory, but nothing the application offers reads them back.
    if (!confirmErase())
        return;
    if (!erase_) {
        reject();
        return;
    }
    // The report of the erase is a message box of its own, under which this
    // window may be closed or deleted.
    const QPointer<cDVDirectoryWin> self(this);
    const TrialDirectory::Erasure e = erase_();
    if (!self)
        return;
    // Only a count read back as 0 closes the window as done.
    if (e.result == TrialDirectory::Erasure::Result::erased) {
        reject();
        return;
    }
    // The list shown is of another unit than the one under the link, or
    // of none known: nothing more can be read or erased from it.
    if (e.result == TrialDirectory::Erasure::Result::notSent) {
        showNote(qs(e.why));
        return;
    }
    showReadBack(e.rows);
}

void cDVDirectoryWin::showReadBack(const std::optional<std::vector<TrialDirectory::Row>>& rows)
{
    if (!rows) {
        // Nothing can be read or erased from a list that could not be read.
        showNote(qs(TrialDirectory::kListUnread));
        return;
    }
    fill(*rows);
    trialList->setVisible(true);
    unreadNote->setVisible(false);
    PushButton1->setEnabled(true);
    PushButton3->setEnabled(true);
    PushButton1->setDefault(true);
}

void cDVDirectoryWin::showNote(const QString& text)
{
    fill({});
    trialList->setVisible(false);
    unreadNote->setText(text);
    unreadNote->setAccessibleName(text);
    unreadNote->setVisible(true);
    PushButton1->setEnabled(false);
    PushButton3->setEnabled(false);
    PushButton2->setDefault(true);
    PushButton2->setFocus();
}

bool cDVDirectoryWin::confirmErase()
{
    const auto trials = static_cast<std::size_t>(std::max(0, trialList->rowCount()));
    // Nothing is erased when this window is closed or deleted while the
    // question waits.
    auto* question = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kavren"),
                                     qs(TrialDirectory::eraseAllQuestion(trials)),
                                     QMessageBox::Discard | QMessageBox::Cancel, this);
    question->setTextFormat(Qt::PlainText);
    question->button(QMessageBox::Discard)->setText(qs(LocalizationStrings::EraseAllStr()));
    question->button(QMessageBox::Cancel)->setText(qs(LocalizationStrings::Cancelstr()));
    for (QAbstractButton* b : question->buttons())
        b->setAccessibleName(b->text());
    question->setDefaultButton(QMessageBox::Cancel);
    question->setEscapeButton(QMessageBox::Cancel);
    question->setAccessibleName(question->text());
    // Nothing is erased when this window went meanwhile.
    ModalRun run(question, this);
    return run.exec() && run.result() == QMessageBox::Discard;
}

void cDVDirectoryWin::reject()
{
    TrialDirectory::chooseNothing(selected_);
    QDialog::reject();
}
